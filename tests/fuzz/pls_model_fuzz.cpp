// Fuzz target: the PLS model file (TPLSModel::LoadModelCoefficients and
// LoadPLSModelComment). No option byte: the input is the file. The two readers
// must agree on the header; a failed load leaves no factors and no
// discriminant model; a model that loads must predict its own summary rows and
// come back from a save with the same factors, flag and coefficients.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"
#include "Dud_statis.h"

#include <cstring>

namespace {

bool SameCells(const TMatrix& a, const TMatrix& b) {
    if (a.NrOfColumns() != b.NrOfColumns() || a.NrOfRows() != b.NrOfRows())
        return false;
    for (int c = 1; c <= a.NrOfColumns(); ++c)
        for (int r = 1; r <= a.NrOfRows(); ++r) {
            const double x = a.GetVal(c, r), y = b.GetVal(c, r);
            if (std::memcmp(&x, &y, sizeof x) != 0)
                return false;
        }
    return true;
}

} // namespace

SORVAN_FUZZ_TARGET(pls_model) {
    using sorvan_fuzz::Require;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString file = sorvan_fuzz::ScratchFile(bytes);

    QString headerComment;
    const int header = LoadPLSModelComment(file, headerComment);
    TPLSModel model;
    model.SetIsDiscriminantModel(true);
    QString comment;
    const int loaded = model.LoadModelCoefficients(file, comment);
    Require(loaded >= -3 && loaded <= 0);
    if (loaded == -2 || loaded == -3 || loaded == 0)
        Require(header == (loaded == 0 ? 0 : loaded));
    if (header == 0)
        Require(comment == headerComment);
    if (loaded != 0) {
        Require(model.Factors() == 0 && !model.IsDiscriminantModel());
        return 0;
    }

    // The variables each took bytes of the input.
    sorvan_fuzz::RequireBoundedSize(model.XMat()->NrOfColumns(), 0, bytes.size());
    sorvan_fuzz::RequireBoundedSize(model.YMat()->NrOfColumns(), 0, bytes.size());
    Require(model.XMat()->NrOfRows() == 4 && model.YMat()->NrOfRows() == 4);
    TMatrix yHat;
    model.Predict(model.XMat(), &yHat);

    // The copy goes to memory where it can (ScratchCopy): the save's flush to the disk would
    // set the pace of every run.
    const QString copy = sorvan_fuzz::ScratchCopy();
    model.SaveModelCoefficients(copy, comment);
    TPLSModel again;
    QString commentAgain;
    Require(again.LoadModelCoefficients(copy, commentAgain) == 0);
    Require(again.Factors() == model.Factors());
    Require(again.IsDiscriminantModel() == model.IsDiscriminantModel());
    Require(again.XMat()->NrOfColumns() == model.XMat()->NrOfColumns());
    Require(SameCells(*again.RegCoeff(), *model.RegCoeff()));
    return 0;
}
