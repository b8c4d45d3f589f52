// Tests of TPLSModel: properties and names, the model and its predictions,
// discriminant thresholds, cross-validation, the model file and the text
// summary.

#include "Dud_math2.h"
#include "Dud_matrix.h"
#include "Dud_statis.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_vector.h"
#include "Math2TestSupport.h"

#include "RtlExceptions.h"
#include "RtlRandom.h"
#include "RtlTextFile.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using math2_test::RaisedMessage;

// A new matrix of random cells in -2..2 (the model takes it over).
TMatrix* RandomMatrix(int cols, int rows, unsigned seed) {
    auto* m = new TMatrix;
    math2_test::FillRandom(*m, cols, rows, seed);
    return m;
}

TMatrix* ColumnMatrix(const std::vector<double>& values) {
    auto* m = new TMatrix;
    m->Resize(1, static_cast<int>(values.size()));
    for (std::size_t r = 0; r < values.size(); ++r)
        m->SetVal(1, static_cast<int>(r) + 1, values[r]);
    return m;
}

QByteArray FileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PLSModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbortMathProc = false;
        SetRandSeed(2024);
        ASSERT_TRUE(Dir.isValid());
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    // Three predictors of different scales and two responses, 15 objects.
    void FillRegressionData(TPLSModel& model) {
        TMatrix* x = RandomMatrix(3, 15, 7);
        for (int r = 1; r <= 15; ++r)
            x->SetVal(2, r, 100 * x->GetVal(2, r));
        model.SetXMat(x);
        model.SetYMat(RandomMatrix(2, 15, 8));
    }

    // One predictor, classes -1 / +1 by its value (and a little overlap).
    void FillClassData(TPLSModel& model) {
        model.SetXMat(ColumnMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        model.SetYMat(ColumnMatrix({-1, -1, -1, -1, 1, -1, 1, 1, 1, 1}));
        model.SetNFactors(1);
        model.SetIsDiscriminantModel(true);
    }

    QTemporaryDir Dir;
};

TEST_F(PLSModelTest, StartsWithThreeFactorsAndEmptyNames) {
    TPLSModel model;
    EXPECT_EQ(model.Factors(), 3);
    EXPECT_EQ(model.MaxFactors(), 1);
    EXPECT_EQ(model.NamePredictor(1), QString());
    EXPECT_FALSE(model.IsDiscriminantModel());
    EXPECT_EQ(model.ScalingMode(), scmCenter);
    model.SetNFactors(-2);
    EXPECT_EQ(model.Factors(), 0);
}

TEST_F(PLSModelTest, NamesAreStoredOnlyForExistingColumnsAndCutTo50Characters) {
    TPLSModel model;
    model.SetXMat(RandomMatrix(2, 4, 1));
    model.SetNamePredictor(1, QStringLiteral("first"));
    model.SetNamePredictor(3, QStringLiteral("third"));
    EXPECT_EQ(model.NamePredictor(3), QString());
    EXPECT_EQ(model.NamePredictor(1), QStringLiteral("first"));

    model.SetXMat(RandomMatrix(5, 4, 2));
    model.SetNamePredictor(3, QStringLiteral("third"));
    EXPECT_EQ(model.NamePredictor(3), QStringLiteral("third"));
    EXPECT_EQ(model.NamePredictor(5), QString());
    EXPECT_EQ(model.NamePredictor(6), QString());
    const QString sixty = QString(60, u'n');
    model.SetNamePredictor(5, sixty);
    EXPECT_EQ(model.NamePredictor(5), sixty.left(50));

    model.SetYMat(RandomMatrix(1, 4, 3));
    model.SetNameResponse(1, QStringLiteral("y"));
    model.SetNameResponse(2, QStringLiteral("none"));
    EXPECT_EQ(model.NameResponse(1), QStringLiteral("y"));
    EXPECT_EQ(model.NameResponse(2), QString());
}

TEST_F(PLSModelTest, AssignedMatricesAreTakenOverAndReplacedOnesFreed) {
    TPLSModel model;
    QObject owner;
    QPointer<TMatrix> first = RandomMatrix(2, 3, 1);
    first->setParent(&owner);
    TMatrix* y = model.YMat();
    model.SetXMat(first);
    EXPECT_EQ(model.XMat(), first.data());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(model.YMat(), y);
    model.SetXMat(first); // the same matrix again: kept
    model.SetXMat(nullptr);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(model.XMat(), first.data());
    model.SetXMat(RandomMatrix(1, 1, 2));
    EXPECT_TRUE(first.isNull());
}

TEST_F(PLSModelTest, CalculateModelStandardizesForScmStandardize) {
    TPLSModel model;
    FillRegressionData(model);
    model.SetNFactors(2);
    for (const TPLSSclMode mode : {scmCenter, scmStandardize}) {
        SCOPED_TRACE(int(mode));
        model.SetScalingMode(mode);
        model.CalculateModel();
        TMatrix sx, sy, lx, ly, w, o, b;
        TVector vx, vy;
        SimPLS(model.XMat(), model.YMat(), 2, mode == scmStandardize, &sx, &sy, &lx, &ly, &w, &o,
               &vx, &vy, &b);
        ASSERT_EQ(model.RegCoeff()->NrOfRows(), 4);
        for (int c = 1; c <= 2; ++c)
            for (int r = 1; r <= 4; ++r)
                EXPECT_EQ(model.RegCoeff()->GetVal(c, r), b.GetVal(c, r));
        EXPECT_EQ(model.ClassifThreshold()->NrOfElem(), 2);
        EXPECT_EQ(model.ClassifThreshold()->GetVal(1), 0.0);
    }
    model.SetNFactors(4);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { model.CalculateModel(); }),
              QStringLiteral("number of factors too high (max=3)"));
}

TEST_F(PLSModelTest, PredictionsUseTheCoefficientsAndIgnoreExtraColumns) {
    TPLSModel model;
    FillRegressionData(model);
    model.CalculateModel();
    const TMatrix& B = *model.RegCoeff();
    // The data with a fourth column, which must not meet the intercept row.
    TMatrix data;
    data.Clone(model.XMat());
    data.Resize(4, 15);
    for (int r = 1; r <= 15; ++r)
        data.SetVal(4, r, 1000);
    TMatrix yHat;
    model.Predict(&data, &yHat);
    ASSERT_EQ(yHat.NrOfColumns(), 2);
    ASSERT_EQ(yHat.NrOfRows(), 15);
    for (int r = 1; r <= 15; ++r) {
        TDoubleArray row = {data.GetVal(1, r), data.GetVal(2, r), data.GetVal(3, r), 1000};
        TDoubleArray y;
        model.Predict(row, y);
        ASSERT_EQ(y.size(), 2u);
        for (int c = 1; c <= 2; ++c) {
            const double expected = B.GetVal(c, 4) + B.GetVal(c, 1) * row[0] +
                                    B.GetVal(c, 2) * row[1] + B.GetVal(c, 3) * row[2];
            EXPECT_NEAR(yHat.GetVal(c, r), expected, 1e-12);
            EXPECT_NEAR(y[std::size_t(c) - 1], expected, 1e-12);
        }
    }
}

TEST_F(PLSModelTest, DiscriminantThresholdsFollowTheScan) {
    // Least squares line through x = 1..6 and classes -1 -1 -1 1 1 1: slope
    // 9 / 17.5, predictions slope * (x - 3.5). The scan separates best after
    // the third object: (p2 + p3 + p4) / 3 = -slope / 2.
    TPLSModel model;
    model.SetXMat(ColumnMatrix({1, 2, 3, 4, 5, 6}));
    model.SetYMat(ColumnMatrix({-1, -1, -1, 1, 1, 1}));
    model.SetNFactors(1);
    model.SetIsDiscriminantModel(true);
    model.CalculateModel();
    EXPECT_NEAR(model.ClassifThreshold()->GetVal(1), -9 / 17.5 / 2, 1e-12);

    // No members: every prediction is -1 and the best split is the last row,
    // whose successor reads 0: (-1 - 1 + 0) / 3.
    model.SetYMat(ColumnMatrix({-1, -1, -1, -1, -1, -1}));
    model.CalculateModel();
    EXPECT_NEAR(model.ClassifThreshold()->GetVal(1), -2.0 / 3, 1e-12);
}

TEST_F(PLSModelTest, CrossValidationOfClassesGivesRates) {
    TPLSModel model;
    FillClassData(model);
    int progress = 0;
    model.OnPercentDone = [&](TObject* sender, int) {
        EXPECT_EQ(sender, &model);
        ++progress;
    };
    const double rmsep = model.CrossValidateModel(2);
    EXPECT_GE(rmsep, 0);
    EXPECT_GT(progress, 0);
    ASSERT_EQ(model.CvdTPRate()->NrOfElem(), 1);
    for (const TVector* rate : {model.CvdTPRate(), model.CvdFPRate()}) {
        EXPECT_GE(rate->GetVal(1), 0);
        EXPECT_LE(rate->GetVal(1), 1);
    }
    EXPECT_DOUBLE_EQ(model.CvdRmsEP()->GetVal(1), rmsep);
}

TEST_F(PLSModelTest, CrossValidationEndsWithMinusOneOnAbortOrWhenNoModelCanBeBuilt) {
    struct Case {
        bool Abort;
        int Factors;
        const char* Why;
    } const cases[] = {
        {true, 1, "OnCheckCVDAbort asks to stop"},
        {false, 2, "one predictor allows one factor, so no round builds a model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TPLSModel model;
        FillClassData(model);
        model.SetNFactors(c.Factors);
        if (c.Abort)
            model.OnCheckCVDAbort = [](TObject*, bool& abort) { abort = true; };
        EXPECT_EQ(model.CrossValidateModel(5), -1);
        for (const TVector* v : {model.CvdRmsEP(), model.CvdTPRate(), model.CvdFPRate()}) {
            ASSERT_EQ(v->NrOfElem(), 1);
            EXPECT_EQ(v->GetVal(1), -1);
        }
    }
}

// ---------------------------------------------------------------------------
// Model file

class PLSModelFileTest : public PLSModelTest {
protected:
    // A discriminant model of two predictors and two responses, with names.
    void MakeModel(TPLSModel& model) {
        model.SetXMat(RandomMatrix(2, 12, 31));
        TMatrix* y = new TMatrix;
        y->Resize(2, 12);
        for (int r = 1; r <= 12; ++r) {
            y->SetVal(1, r, model.XMat()->GetVal(1, r) > 0 ? 1 : -1);
            y->SetVal(2, r, model.XMat()->GetVal(2, r) + model.XMat()->GetVal(1, r) > 0.3 ? 1 : -1);
        }
        model.SetYMat(y);
        model.SetNFactors(2);
        model.SetIsDiscriminantModel(true);
        model.SetNamePredictor(1, QStringLiteral("flux"));
        model.SetNamePredictor(2, QStringLiteral("width"));
        model.SetNameResponse(1, QStringLiteral("class A"));
        model.SetNameResponse(2, QStringLiteral("class B"));
        model.CalculateModel();
    }
};

TEST_F(PLSModelFileTest, SaveThenLoadRestoresTheModel) {
    TPLSModel saved;
    MakeModel(saved);
    TMatrix before;
    saved.Predict(saved.XMat(), &before);
    const QString file = Path("model.pls");
    saved.SaveModelCoefficients(file, QStringLiteral("pulsar classes"));

    TPLSModel loaded;
    QString comment;
    ASSERT_EQ(loaded.LoadModelCoefficients(file, comment), 0);
    EXPECT_EQ(comment, QStringLiteral("pulsar classes"));
    EXPECT_EQ(loaded.Factors(), 2);
    EXPECT_TRUE(loaded.IsDiscriminantModel());
    EXPECT_EQ(loaded.NamePredictor(2), QStringLiteral("width"));
    EXPECT_EQ(loaded.NameResponse(1), QStringLiteral("class A"));
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(loaded.ClassifThreshold()->GetVal(c), saved.ClassifThreshold()->GetVal(c));
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(loaded.RegCoeff()->GetVal(c, r), saved.RegCoeff()->GetVal(c, r));
    }
    // XMat now holds the column statistics.
    ASSERT_EQ(loaded.XMat()->NrOfColumns(), 2);
    ASSERT_EQ(loaded.XMat()->NrOfRows(), 4);
    for (int c = 1; c <= 2; ++c) {
        double lo = 0, hi = 0, mean = 0, var = 0;
        saved.XMat()->MinMax(c, 1, c, 12, lo, hi);
        saved.XMat()->MeanVar(c, 1, c, 12, mean, var);
        EXPECT_EQ(loaded.XMat()->GetVal(c, 1), lo);
        EXPECT_EQ(loaded.XMat()->GetVal(c, 2), hi);
        EXPECT_EQ(loaded.XMat()->GetVal(c, 3), mean);
        EXPECT_EQ(loaded.XMat()->GetVal(c, 4), std::sqrt(var));
    }
    TMatrix after;
    loaded.Predict(saved.XMat(), &after);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 12; ++r)
            EXPECT_EQ(after.GetVal(c, r), before.GetVal(c, r));
}

TEST_F(PLSModelFileTest, FileLayoutIsHeaderVariablesCoefficientsFlagThresholds) {
    TPLSModel model;
    MakeModel(model);
    const QString file = Path("layout.pls");
    model.SaveModelCoefficients(file, QStringLiteral("note"));
    QByteArray bytes = FileBytes(file);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    EXPECT_EQ(in.read(10), QByteArray("#DLABPLS\r\n"));
    bool error = false;
    for (const std::int32_t expected : {3, 2, 2, 2})
        EXPECT_EQ(ReadLongintFromStream(in, error), expected);
    EXPECT_EQ(in.read(6), QByteArray("note\r\n"));
    for (const char* name : {"flux\r\n", "width\r\n", "class A\r\n", "class B\r\n"}) {
        EXPECT_EQ(in.read(qint64(qstrlen(name))), QByteArray(name));
        for (int k = 0; k < 4; ++k)
            ReadExtendedFromStream(in, error);
    }
    TMatrix coeffs;
    ASSERT_TRUE(coeffs.LoadFromStream(&in, true));
    EXPECT_EQ(coeffs.NrOfColumns(), 2);
    EXPECT_EQ(coeffs.NrOfRows(), 3);
    EXPECT_EQ(ReadLongintFromStream(in, error), 1);
    TVector thresholds;
    ASSERT_TRUE(thresholds.LoadFromStream(&in, true));
    EXPECT_EQ(thresholds.NrOfElem(), 2);
    EXPECT_FALSE(error);
    EXPECT_TRUE(in.atEnd());
}

// A model file written by hand: magic, version, one predictor and one
// response, the factor count from version 2 on, the coefficients 2 x + 5 (or
// the block CoeffBlock in their place).
QByteArray HandMadeModel(std::int32_t version, const QByteArray& CoeffBlock = {}) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteLnStream(out, QStringLiteral("#DLABPLS"));
    for (const std::int32_t v : {version, 1, 1})
        WriteLongintToStream(out, v);
    if (version > 1)
        WriteLongintToStream(out, 1);
    WriteLnStream(out, QStringLiteral("old model"));
    for (const char* name : {"x", "y"}) {
        WriteLnStream(out, QString::fromLatin1(name));
        for (const Extended v : {0.0L, 10.0L, 5.0L, 3.0L})
            WriteExtendedToStream(out, v);
    }
    TMatrix coeffs;
    coeffs.Resize(1, 2);
    coeffs.SetVal(1, 1, 2);
    coeffs.SetVal(1, 2, 5);
    if (CoeffBlock.isEmpty())
        coeffs.SaveToStream(static_cast<QIODevice*>(&out), 0, 0, 0, 0);
    else
        out.write(CoeffBlock);
    if (version > 2) {
        WriteLongintToStream(out, 0);
        TVector t;
        t.SaveToStream(static_cast<QIODevice*>(&out), 1, 1);
    }
    return bytes;
}

TEST_F(PLSModelFileTest, VersionOneAndTwoFilesLoad) {
    for (const std::int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        const QString file = Path("old.pls");
        WriteBytes(file, HandMadeModel(version));
        TPLSModel model;
        QString comment;
        ASSERT_EQ(model.LoadModelCoefficients(file, comment), 0);
        EXPECT_EQ(comment, QStringLiteral("old model"));
        EXPECT_EQ(model.Factors(), version == 1 ? 0 : 1);
        EXPECT_FALSE(model.IsDiscriminantModel());
        EXPECT_EQ(model.NamePredictor(1), QStringLiteral("x"));
        EXPECT_EQ(model.XMat()->GetVal(1, 2), 10.0);
        TDoubleArray y;
        model.Predict(TDoubleArray{4}, y);
        ASSERT_EQ(y.size(), 1u);
        EXPECT_EQ(y[0], 13.0);
    }
}

// A coefficient block of the bounds LoR, HiR, LoC, HiC and Cells values.
QByteArray CoeffBlock(std::initializer_list<Extended> Bounds, int Cells) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    for (const Extended b : Bounds)
        WriteExtendedToStream(out, b);
    for (int k = 0; k < Cells; ++k)
        WriteExtendedToStream(out, 7.0L);
    return bytes;
}

TEST_F(PLSModelFileTest, ModelsWithoutCoefficientCellsLoadAndTheirSavedCopiesLoadAgain) {
    // Blocks whose matrix holds no cells give the empty coefficient matrix,
    // whatever their other count; the file spends no byte on that count. Spare
    // bytes at the end once let 0 x 64 load, while the saved copy was refused.
    struct Case {
        QByteArray Block;
        QByteArray Spare;
        const char* Why;
    } const cases[] = {
        {CoeffBlock({1, 64, 1, 0}, 0), QByteArray(64, 'x'), "0 x 64 with room to spare"},
        {CoeffBlock({1, 64, 1, 0}, 0), {}, "0 x 64 without"},
        {CoeffBlock({1, 2147483647, 1, 0}, 0), {}, "0 x 2^31-1"},
        {CoeffBlock({1, 0, 1, 5}, 0), {}, "5 x 0"},
        {CoeffBlock({1, 2, -1, 0}, 4), {}, "0 x 2 listing 2 x 2 cells outside the matrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const QString file = Path("empty.pls");
        WriteBytes(file, HandMadeModel(3, c.Block) + c.Spare);
        TPLSModel model;
        QString comment;
        ASSERT_EQ(model.LoadModelCoefficients(file, comment), 0);
        EXPECT_EQ(model.RegCoeff()->NrOfColumns(), 0);
        EXPECT_EQ(model.RegCoeff()->NrOfRows(), 0);
        EXPECT_EQ(model.Factors(), 1);
        EXPECT_EQ(model.ClassifThreshold()->NrOfElem(), 1);
        TDoubleArray y;
        model.Predict(TDoubleArray{4}, y);
        EXPECT_TRUE(y.empty());

        const QString copy = Path("copy.pls");
        model.SaveModelCoefficients(copy, comment);
        TPLSModel again;
        ASSERT_EQ(again.LoadModelCoefficients(copy, comment), 0);
        EXPECT_EQ(again.Factors(), 1);
        EXPECT_FALSE(again.IsDiscriminantModel());
        EXPECT_EQ(again.RegCoeff()->NrOfColumns(), 0);
        EXPECT_EQ(again.RegCoeff()->NrOfRows(), 0);
    }
    // Cells listed outside the matrix must still be in the file.
    const QString file = Path("short.pls");
    WriteBytes(file, HandMadeModel(2, CoeffBlock({1, 2, -1, 0}, 4)).chopped(1));
    TPLSModel model;
    QString comment;
    EXPECT_EQ(model.LoadModelCoefficients(file, comment), -1);
}

TEST_F(PLSModelFileTest, DamagedFilesGiveTheirCodesAndLeaveTheModelAlone) {
    TPLSModel good;
    MakeModel(good);
    const QString goodFile = Path("good.pls");
    good.SaveModelCoefficients(goodFile, QStringLiteral("c"));
    const QByteArray whole = FileBytes(goodFile);
    // Offsets: magic 10, four integers 16, comment 3, then the variables.
    const int header = 10 + 16 + 3;
    const int variables = 6 + 40 + 7 + 40 + 9 + 40 + 9 + 40;
    QByteArray negative = whole;
    negative[14] = '\xFF', negative[15] = '\xFF', negative[16] = '\xFF', negative[17] = '\xFF';
    QByteArray huge = whole;
    huge[16] = '\x00', huge[17] = '\x10';

    struct Case {
        QByteArray Bytes;
        int Expected;
        const char* Why;
    } const cases[] = {
        {"#DLABPLS \r\n" + whole.mid(10), -2, "a blank after the magic text"},
        {"#dlabpls\r\n" + whole.mid(10), -2, "the magic text in lower case"},
        {QByteArray(), -2, "an empty file"},
        {whole.left(10 + 16), -3, "the file ends after the header integers"},
        {whole.left(header + 3), -1, "ends inside the first name"},
        {whole.left(header + 6 + 20), -1, "ends inside the statistics"},
        {whole.left(header + variables + 30), -1, "ends inside the coefficients"},
        {whole.left(whole.size() - 2 * 10 - 2 * 10 - 2), -1, "ends inside the flag"},
        {whole.left(whole.size() - 5), -1, "ends inside the thresholds"},
        {negative, -1, "a negative predictor count"},
        {huge, -1, "more predictors than the file can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TPLSModel model;
        MakeModel(model);
        TMatrix coeffs;
        coeffs.Clone(model.RegCoeff());
        const QString file = Path("bad.pls");
        WriteBytes(file, c.Bytes);
        QString comment;
        EXPECT_EQ(model.LoadModelCoefficients(file, comment), c.Expected);
        EXPECT_EQ(model.Factors(), 0);
        EXPECT_FALSE(model.IsDiscriminantModel());
        EXPECT_EQ(model.XMat()->NrOfRows(), 12);
        EXPECT_EQ(model.RegCoeff()->GetVal(1, 1), coeffs.GetVal(1, 1));
    }
    TPLSModel model;
    QString comment;
    EXPECT_EQ(model.LoadModelCoefficients(Path("missing.pls"), comment), -1);
    EXPECT_EQ(LoadPLSModelComment(Path("missing.pls"), comment), -1);
}

TEST_F(PLSModelFileTest, CommentReaderStopsAfterTheComment) {
    const QString file = Path("header.pls");
    WriteBytes(file, HandMadeModel(3).left(10 + 16 + 11));
    QString comment;
    EXPECT_EQ(LoadPLSModelComment(file, comment), 0);
    EXPECT_EQ(comment, QStringLiteral("old model"));
    TPLSModel model;
    EXPECT_EQ(model.LoadModelCoefficients(file, comment), -1);
    WriteBytes(file, HandMadeModel(3).left(10 + 16 + 5));
    EXPECT_EQ(LoadPLSModelComment(file, comment), -3);
}

TEST_F(PLSModelFileTest, LineBreaksInTheCommentAreSavedAsBlanks) {
    TPLSModel model;
    MakeModel(model);
    const QString file = Path("breaks.pls");
    model.SaveModelCoefficients(file, QStringLiteral("two\r\nlines"));
    TPLSModel loaded;
    QString comment;
    ASSERT_EQ(loaded.LoadModelCoefficients(file, comment), 0);
    EXPECT_EQ(comment, QStringLiteral("two  lines"));
    EXPECT_EQ(loaded.NamePredictor(1), QStringLiteral("flux"));
}

TEST_F(PLSModelFileTest, SaveIntoAMissingFolderRaises) {
    TPLSModel model;
    EXPECT_THROW(model.SaveModelCoefficients(Path("no/such/folder/m.pls"), QString()), EInOutError);
}

// ---------------------------------------------------------------------------
// Text summary

TEST_F(PLSModelFileTest, SummaryListsVariablesThresholdsAndCoefficients) {
    TPLSModel model;
    model.SetXMat(ColumnMatrix({1, 2, 3, 4, 5, 6}));
    model.SetYMat(ColumnMatrix({-1, -1, -1, 1, 1, 1}));
    model.SetNFactors(1);
    model.SetNamePredictor(1, QStringLiteral("x"));
    model.SetNameResponse(1, QStringLiteral("class"));
    const QString file = Path("summary.txt");
    for (const bool discriminant : {false, true}) {
        SCOPED_TRACE(discriminant);
        model.SetIsDiscriminantModel(discriminant);
        model.CalculateModel();
        TTextFile f(file);
        f.Rewrite();
        model.AppendModelParamsToFile(f, QStringLiteral("summary"));
        f.Close();
        const auto E = [](double x) { return strffFull(x, 16, -2); };
        const double sd = std::sqrt(3.5);
        QStringList expected = {
            QStringLiteral("#COMMENT summary"),
            QStringLiteral("#VERSION 3"),
            QStringLiteral("#NFACT 1"),
            QStringLiteral("#XVARS 1"),
            QStringLiteral("0001 ") + E(1) + ' ' + E(6) + ' ' + E(3.5) + ' ' + E(sd) + " x",
            QStringLiteral("#YVARS 1"),
            QStringLiteral("0001 ") + E(-1) + ' ' + E(1) + ' ' + E(0) + ' ' + E(std::sqrt(1.2)) +
                " class",
        };
        if (discriminant) {
            expected << QStringLiteral("#ISDISCRIM TRUE") << QStringLiteral("#CFTHRESH 1")
                     << E(model.ClassifThreshold()->GetVal(1));
        } else {
            expected << QStringLiteral("#ISDISCRIM FALSE");
        }
        expected << QStringLiteral("#COEFFS 1 2") << E(model.RegCoeff()->GetVal(1, 1)) + ' '
                 << E(model.RegCoeff()->GetVal(1, 2)) + ' ';
        EXPECT_EQ(QString::fromLatin1(FileBytes(file)),
                  expected.join(QStringLiteral("\r\n")) + "\r\n");
    }
    TTextFile closed(file);
    EXPECT_THROW(model.AppendModelParamsToFile(closed, QString()), EInOutError);
}

} // namespace
