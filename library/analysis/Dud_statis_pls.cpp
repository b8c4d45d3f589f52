// Dud_statis: TPLSModel, a partial least squares model built with SimPLS:
// names, prediction, discriminant thresholds and cross-validation.

#include "Dud_statis.h"

#include "Dud_datatable.h" // TDTNameStr, the library's 50-character name
#include "Dud_math2.h"
#include "Dud_matrix.h"
#include "Dud_vector.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A name as the model keeps it: 50 characters, one byte each.
QString ModelName(const QString& Name) {
    return TDTNameStr(Name).ToString();
}

QString NameAt(const std::vector<QString>& Names, int ix, const TMatrix& Data) {
    if (ix < 1 || ix > Data.NrOfColumns() || ix > static_cast<int>(Names.size()))
        return {};
    return Names[std::size_t(ix) - 1];
}

void SetNameAt(std::vector<QString>& Names, int ix, const TMatrix& Data, const QString& Name) {
    const int n = Data.NrOfColumns();
    if (ix < 1 || ix > n)
        return;
    if (static_cast<int>(Names.size()) != n)
        Names.resize(std::size_t(n));
    Names[std::size_t(ix) - 1] = ModelName(Name);
}

// Replaces *Owned by Value, taking it from any Qt owner; null keeps *Owned.
void HandOver(std::unique_ptr<TMatrix>& Owned, TMatrix* Value) {
    if (!Value || Value == Owned.get())
        return;
    Value->setParent(nullptr);
    Owned.reset(Value);
}

} // namespace

TPLSModel::TPLSModel(QObject* AOwner)
    : TComponent(AOwner), FScoreX(std::make_unique<TMatrix>()),
      FScoreY(std::make_unique<TMatrix>()), FLoadX(std::make_unique<TMatrix>()),
      FLoadY(std::make_unique<TMatrix>()), FWgtX(std::make_unique<TMatrix>()),
      FOrthoLd(std::make_unique<TMatrix>()), FVarX(std::make_unique<TVector>()),
      FVarY(std::make_unique<TVector>()), FCvdRmsEP(std::make_unique<TVector>()),
      FCvdFPRate(std::make_unique<TVector>()), FCvdTPRate(std::make_unique<TVector>()),
      FCfThresh(std::make_unique<TVector>()), FXMat(std::make_unique<TMatrix>()),
      FYMat(std::make_unique<TMatrix>()), FRegCoeffs(std::make_unique<TMatrix>()), FXNames(1),
      FYNames(1) {}

TPLSModel::~TPLSModel() = default;

void TPLSModel::SetNFactors(int a) {
    FNFact = a < 0 ? 0 : a;
}

void TPLSModel::SetXMat(TMatrix* value) {
    HandOver(FXMat, value);
}

void TPLSModel::SetYMat(TMatrix* value) {
    HandOver(FYMat, value);
}

QString TPLSModel::NamePredictor(int ix) const {
    return NameAt(FXNames, ix, *FXMat);
}

void TPLSModel::SetNamePredictor(int ix, const QString& Name) {
    SetNameAt(FXNames, ix, *FXMat, Name);
}

QString TPLSModel::NameResponse(int ix) const {
    return NameAt(FYNames, ix, *FYMat);
}

void TPLSModel::SetNameResponse(int ix, const QString& Name) {
    SetNameAt(FYNames, ix, *FYMat, Name);
}

int TPLSModel::MaxFactors() const {
    return std::min(FXMat->NrOfColumns(), FXMat->NrOfRows());
}

void TPLSModel::RunSimPLS(const TMatrix* X, const TMatrix* Y) {
    SimPLS(X, Y, FNFact, FScalMod == scmStandardize, FScoreX.get(), FScoreY.get(), FLoadX.get(),
           FLoadY.get(), FWgtX.get(), FOrthoLd.get(), FVarX.get(), FVarY.get(), FRegCoeffs.get());
}

void TPLSModel::CalculateModel() {
    RunSimPLS(FXMat.get(), FYMat.get());
    UpdateThresholds();
}

void TPLSModel::Predict(const TMatrix* XData, TMatrix* YHat) const {
    if (!XData || !YHat)
        return;
    const int ny = FRegCoeffs->NrOfColumns(), nr = FRegCoeffs->NrOfRows();
    // The last row is the intercept, never a predictor's coefficient.
    const int nx = std::min(XData->NrOfColumns(), nr - 1);
    const int rows = XData->NrOfRows();
    YHat->Resize(ny, rows);
    for (int c = 1; c <= ny; ++c)
        for (int r = 1; r <= rows; ++r) {
            double s = FRegCoeffs->GetVal(c, nr);
            for (int j = 1; j <= nx; ++j)
                s += FRegCoeffs->GetVal(c, j) * XData->GetVal(j, r);
            YHat->SetVal(c, r, s);
        }
}

void TPLSModel::Predict(const TDoubleArray& XData, TDoubleArray& YHat) const {
    const int ny = FRegCoeffs->NrOfColumns(), nr = FRegCoeffs->NrOfRows();
    const int nx = std::min(static_cast<int>(XData.size()), nr - 1);
    YHat.assign(std::size_t(std::max(ny, 0)), 0.0);
    for (int c = 1; c <= ny; ++c) {
        double s = FRegCoeffs->GetVal(c, nr);
        for (int i = 0; i < nx; ++i)
            s += FRegCoeffs->GetVal(c, i + 1) * XData[std::size_t(i)];
        YHat[std::size_t(c) - 1] = s;
    }
}

void TPLSModel::UpdateThresholds() {
    const int ny = FYMat->NrOfColumns();
    if (ny > 0)
        FCfThresh->Resize(ny);
    FCfThresh->Fill(0);
    if (!FIsDAModel)
        return;
    TMatrix yHat;
    Predict(FXMat.get(), &yHat);
    const int N = FYMat->NrOfRows();
    for (int c = 1; c <= ny; ++c) {
        // Column 1 the predictions, column 2 the observations, sorted by prediction.
        TMatrix pairs;
        pairs.Resize(2, N);
        int n0 = 0, n1 = 0;
        for (int r = 1; r <= N; ++r) {
            const double observed = FYMat->GetVal(c, r);
            pairs.SetVal(1, r, yHat.GetVal(c, r));
            pairs.SetVal(2, r, observed);
            (observed > 0 ? n1 : n0) += 1;
        }
        pairs.SortRows(1, true, 1, 1, 2, N);
        double best = 0, threshold = 0;
        int c0 = 0, c1 = 0;
        for (int r = 1; r <= N; ++r) {
            (pairs.GetVal(2, r) > 0 ? c1 : c0) += 1;
            const double d = n1 == 0   ? double(c0) / n0
                             : n0 == 0 ? double(c1) / n1
                                       : std::fabs(double(c1) / n1 - double(c0) / n0);
            if (d > best) {
                best = d;
                // Rows 0 and N + 1 lie outside the matrix and read 0.
                threshold =
                    (pairs.GetVal(1, r - 1) + pairs.GetVal(1, r) + pairs.GetVal(1, r + 1)) / 3;
            }
        }
        FCfThresh->SetVal(c, threshold);
    }
}

void TPLSModel::ModelCreateRequest(TObject* Sender, int PercentDone, const TIntArray& ObjectList,
                                   bool& Success) {
    (void)Sender;
    ProcStat = 0;
    const int m = static_cast<int>(ObjectList.size());
    const int nx = FXMat->NrOfColumns(), ny = FYMat->NrOfColumns();
    TMatrix x, y;
    x.Resize(nx, m);
    y.Resize(ny, m);
    for (int k = 0; k < m; ++k) {
        const int row = ObjectList[std::size_t(k)];
        for (int c = 1; c <= nx; ++c)
            x.SetVal(c, k + 1, FXMat->GetVal(c, row));
        for (int c = 1; c <= ny; ++c)
            y.SetVal(c, k + 1, FYMat->GetVal(c, row));
    }
    try {
        RunSimPLS(&x, &y);
        Success = true;
    } catch (const std::exception&) {
        // A training set that allows no model only fails its round.
        Success = false;
    }
    if (FIsDAModel && Success)
        UpdateThresholds();
    if (OnPercentDone)
        OnPercentDone(this, PercentDone);
}

void TPLSModel::ModelApplyRequest(TObject* Sender, int PercentDone, const TDoubleArray& Predictors,
                                  TDoubleArray& Response) {
    (void)Sender;
    Predict(Predictors, Response);
    if (FIsDAModel)
        for (std::size_t k = 0; k < Response.size(); ++k)
            Response[k] = FCfThresh->GetVal(static_cast<int>(k) + 1) > Response[k] ? -1.0 : 1.0;
    if (OnPercentDone)
        OnPercentDone(this, PercentDone);
}

void TPLSModel::CheckCVDAbort(TObject* Sender, bool& Abort) {
    if (OnCheckCVDAbort)
        OnCheckCVDAbort(Sender, Abort);
}

double TPLSModel::CrossValidateModel(int SizeTestSet) {
    TCrossValidator validator;
    validator.SetXMat(FXMat.get());
    validator.SetYMat(FYMat.get());
    validator.SetTestSize(SizeTestSet);
    validator.OnModelCreateRequest = std::bind_front(&TPLSModel::ModelCreateRequest, this);
    validator.OnModelApplyRequest = std::bind_front(&TPLSModel::ModelApplyRequest, this);
    validator.OnCheckAbort = std::bind_front(&TPLSModel::CheckCVDAbort, this);

    const int ny = FYMat->NrOfColumns();
    for (TVector* v : {FCvdRmsEP.get(), FCvdFPRate.get(), FCvdTPRate.get()}) {
        if (ny > 0)
            v->Resize(ny);
        v->Fill(-1);
    }
    if (!validator.Execute())
        return -1;
    double sum = 0;
    for (int ix = 1; ix <= ny; ++ix) {
        FCvdRmsEP->SetVal(ix, validator.RMSEP(ix));
        FCvdFPRate->SetVal(ix, validator.FPRate(ix));
        FCvdTPRate->SetVal(ix, validator.TPRate(ix));
        sum += validator.RMSEP(ix);
    }
    return ny > 0 ? sum / ny : 0.0;
}
