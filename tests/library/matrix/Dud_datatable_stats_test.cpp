#include "Dud_datatable.h"

#include "Dud_univconst.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A one-column table of the values.
void Column(TDataTable& t, const std::vector<double>& values) {
    t.Resize(1, static_cast<int>(values.size()));
    for (size_t r = 0; r < values.size(); ++r)
        t.SetElem(1, static_cast<int>(r + 1), values[r]);
}

template <class E> void ExpectMessage(const std::function<void()>& f, const QString& text) {
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), text);
    }
}

TEST(DataTableStats, MeansAndVariances) {
    struct TCase {
        std::vector<double> values;
        double mean, variance;
    };
    const TCase cases[] = {
        {{1, 3}, 2, 1}, {{1, 2, 3}, 2, 1}, {{1, 2, 3, 4}, 2.5, 5.0 / 3}, {{}, 0, 1}};
    for (const TCase& c : cases) {
        TDataTable t;
        Column(t, c.values.empty() ? std::vector<double>{7} : c.values);
        if (c.values.empty())
            t.SetIsEmpty(1, 1, true);
        double mean = -1, variance = -1;
        EXPECT_EQ(t.MeanVarOfNumCells(0, 0, 0, 0, mean, variance),
                  static_cast<int>(c.values.size()));
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_DOUBLE_EQ(variance, c.variance);
    }
}

// Numeric statistics leave out nominal columns and empty or invalid cells;
// the counts and the marked-cell forms choose by the states.
TEST(DataTableStats, WhichCellsCount) {
    TDataTable t;
    t.Resize(3, 3);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            t.SetElem(c, r, 10 * c + r);
    t.SetMScaleType(2, stNominal);
    t.NumericData->SetVal(2, 1, 2.6); // a nominal cell, rounded where valid cells are taken
    t.SetCellState(1, 1, csEmpty);
    t.SetCellState(1, 2, csNoNumber | csImputed);
    t.SetCellState(3, 1, csMark1);
    t.SetCellState(3, 2, csMark2 | csImputed);
    t.SetCellState(2, 2, csMark1);

    EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 4);
    EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 7);
    EXPECT_EQ(t.CountEmptyCells(0, 0, 0, 0), 1);
    EXPECT_EQ(t.CountImputedCells(0, 0, 0, 0), 2);
    EXPECT_EQ(t.CountNumCells(3, 3, 1, 1), 4); // reversed bounds are put in order
    int n = 0;
    EXPECT_EQ(t.SumOfNumCells(0, 0, 0, 0, n), 13 + 31 + 32 + 33);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(t.SumOfMarkedCells(0, 0, 0, 0, csMark1 | csEmpty, n), 31);
    EXPECT_EQ(n, 1);
    double mean = 0, variance = 0;
    EXPECT_EQ(t.MeanVarOfMarkedCells(0, 0, 0, 0, csMark1 | csMark2, mean, variance), 2);
    EXPECT_EQ(mean, 31.5);

    double lo = 0, hi = 0;
    EXPECT_EQ(t.MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 4);
    EXPECT_EQ(lo, 13);
    EXPECT_EQ(hi, 33);
    // Marked cells of every level, with their stored numbers.
    EXPECT_EQ(t.MinMaxOfMarkedCells(0, 0, 0, 0, csMark1, lo, hi), 2);
    EXPECT_EQ(lo, 22);
    EXPECT_EQ(hi, 31);
    EXPECT_EQ(t.MinMaxOfValidCells(2, 1, 2, 1, lo, hi), 1);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 3);

    TVector v;
    EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 255, &v), 7);
    EXPECT_EQ(v.NrOfElem(), 7);
    EXPECT_EQ(v.GetVal(1), 13);
    EXPECT_EQ(v.GetVal(2), 2.6);
    EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, csMark1, &v), 2);
    EXPECT_EQ(v.NrOfElem(), 2);
    EXPECT_EQ(v.GetVal(1), 22);
    EXPECT_EQ(v.GetVal(2), 31);
    EXPECT_EQ(t.CopyCellsToVector(1, 1, 1, 2, 255, &v), 0);
    EXPECT_EQ(v.NrOfElem(), 2); // a vector cannot be sized to 0
}

TEST(DataTableStats, ExtremesStartFromTheFirstValue) {
    TDataTable t;
    Column(t, {1e300, 2e300});
    double lo = 0, hi = 0;
    EXPECT_EQ(t.MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 2);
    EXPECT_EQ(lo, 1e300);
    EXPECT_EQ(hi, 2e300);
    EXPECT_EQ(t.MinMaxOfValidCells(0, 0, 0, 0, lo, hi), 2);
    EXPECT_EQ(lo, 1e300);
    Column(t, {-1e300});
    t.SetCellState(1, 1, csMark1);
    EXPECT_EQ(t.MinMaxOfMarkedCells(0, 0, 0, 0, csMark1, lo, hi), 1);
    EXPECT_EQ(hi, -1e300);
    t.SetIsEmpty(1, 1, true);
    EXPECT_EQ(t.MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 0);
    EXPECT_EQ(lo, static_cast<double>(uc_MaxReal));
    EXPECT_EQ(hi, -static_cast<double>(uc_MaxReal));
}

TEST(DataTableStats, OrderStatistics) {
    struct TCase {
        std::vector<double> values;
        double q1, q2, q3;
    };
    const TCase quartiles[] = {{{7, 1, 6, 2, 5, 3, 4}, 2, 4, 6},
                               {{4, 3, 2, 1}, 1.25, 2.5, 3.75},
                               {{1, 2, 3}, 1, 2, 3},
                               {{20, 10}, 10, 15, 20},
                               {{8}, 8, 8, 8}};
    for (const TCase& c : quartiles) {
        TDataTable t;
        Column(t, c.values);
        double q1 = -1, q2 = -1, q3 = -1;
        int n = 0;
        EXPECT_TRUE(t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n));
        EXPECT_EQ(n, static_cast<int>(c.values.size()));
        EXPECT_DOUBLE_EQ(q1, c.q1);
        EXPECT_DOUBLE_EQ(q2, c.q2);
        EXPECT_DOUBLE_EQ(q3, c.q3);
    }

    TDataTable t;
    Column(t, {3, 1, 4, 2});
    int n = 0;
    const double percentiles[][2] = {{50, 2.5}, {100, 4}, {150, 4}, {-5, 1}, {10, 1.3}};
    for (const auto& p : percentiles)
        EXPECT_DOUBLE_EQ(t.PercentileOfNumCells(p[0], 0, 0, 0, 0, n), p[1]) << p[0];
    EXPECT_EQ(n, 4);
    t.SetCellState(1, 1, csMark2);
    t.SetCellState(1, 3, csMark2);
    EXPECT_EQ(t.PercentileOfMarkedCells(50, 0, 0, 0, 0, csMark2, n), 3.5);
    EXPECT_EQ(n, 2);
    t.SetMScaleType(1, stNominal);
    double q1 = -1, q2 = -1, q3 = -1;
    EXPECT_TRUE(t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(q2, 0);
    EXPECT_EQ(t.PercentileOfNumCells(50, 0, 0, 0, 0, n), 0);
}

TEST(DataTableStats, GeometricAndHarmonicMeans) {
    TDataTable t;
    t.SetName("T");
    Column(t, {2, 8});
    int n = 0;
    EXPECT_DOUBLE_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 4);
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), 3.2);
    Column(t, {2, 8, 0});
    EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0);
    EXPECT_EQ(n, 2);
    ExpectMessage<EDudMatrixError>(
        [&] { t.HarmonicMeanOfNumCells(0, 0, 0, 0, n); },
        "Component \"T\": negative or zero argument passed to HarmonicMean");
    t.SetElem(1, 3, -1);
    ExpectMessage<EDudMatrixError>([&] { t.GeometricMeanOfNumCells(0, 0, 0, 0, n); },
                                   "Component \"T\": negative argument passed to GeometricMean");
    // Without a usable cell: 0 from no cells.
    t.SetAllCellStates(csEmpty);
    EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), 0);
    EXPECT_EQ(n, 0);
}

TEST(DataTableStats, ColumnTests) {
    TDataTable t;
    double v1 = -1, v2 = -1;
    EXPECT_FALSE(t.CheckDichotomousColumn(1, v1, v2));
    EXPECT_EQ(v1, 0);
    Column(t, {3, 3, 5, 3, 5});
    t.SetIsEmpty(1, 3, true); // states are ignored
    EXPECT_TRUE(t.CheckDichotomousColumn(1, v1, v2));
    EXPECT_EQ(v1, 3);
    EXPECT_EQ(v2, 5);
    t.SetElem(1, 5, 6);
    EXPECT_FALSE(t.CheckDichotomousColumn(1, v1, v2));
    EXPECT_FALSE(t.IsConstantColumn(1));
    Column(t, {2, 2, 2});
    EXPECT_FALSE(t.CheckDichotomousColumn(1, v1, v2));
    EXPECT_TRUE(t.IsConstantColumn(1));
    EXPECT_FALSE(t.IsConstantColumn(2));
}

TEST(DataTableStats, Transformations) {
    TDataTable t;
    t.Resize(3, 3);
    for (int r = 1; r <= 3; ++r) {
        t.SetElem(1, r, r);      // mean 2, variance 1
        t.SetElem(2, r, 5);      // variance 0: left as it is
        t.SetElem(3, r, 10 * r); // nominal: untouched
    }
    t.SetMScaleType(3, stNominal);
    TVector means, sds;
    means.Resize(3);
    sds.Resize(3);
    t.StandardizeNumCellColumns(&means, &sds);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_DOUBLE_EQ(t.Elem(1, r), r - 2);
        EXPECT_EQ(t.Elem(2, r), 5);
        EXPECT_EQ(t.Elem(3, r), 10 * r);
    }
    EXPECT_EQ(means.GetVal(1), 2);
    EXPECT_EQ(sds.GetVal(1), 1);
    EXPECT_EQ(means.GetVal(2), 5);
    EXPECT_EQ(sds.GetVal(2), 0);
    t.MeanCenterNumCellColumns(nullptr);
    EXPECT_EQ(t.Elem(2, 1), 0);

    ExpectMessage<EDudDataTableError>(
        [&] { t.StandardizeNumCellRows(nullptr, nullptr); },
        "standardization of rows is not possible with nominal or ordinal variables");
    ExpectMessage<EDudDataTableError>(
        [&] { t.MeanCenterNumCellRows(nullptr); },
        "mean centering of rows is not possible with nominal or ordinal variables");

    t.SetMScaleType(3, stRatio);
    t.SetIsEmpty(2, 2, true);
    t.MeanCenterNumCellRows(&means);
    // Row 2: 0, (empty), 20 -> mean 10.
    EXPECT_EQ(means.GetVal(2), 10);
    EXPECT_EQ(t.Elem(1, 2), -10);
    EXPECT_EQ(t.Elem(3, 2), 10);
    EXPECT_EQ(t.NumericData->GetVal(2, 2), 0);
    t.StandardizeNumCellRows(nullptr, &sds);
    EXPECT_EQ(sds.GetVal(2), 1); // fewer than 3 values: variance 1
}

TEST(DataTableStats, CovarianceAndCorrelation) {
    TDataTable t;
    t.Resize(4, 4);
    for (int r = 1; r <= 4; ++r) {
        t.SetElem(1, r, r);
        t.SetElem(2, r, r);
        t.SetElem(3, r, 7);
        t.SetElem(4, r, 2 * r);
    }
    TMatrix m;
    m.Resize(3, 3);
    ASSERT_TRUE(t.CalcCovar(&m, 1, 3, 1, 4, 2));
    EXPECT_EQ(m.GetVal(1, 1), 1);
    EXPECT_EQ(m.GetVal(1, 2), 1);
    EXPECT_EQ(m.GetVal(2, 1), 1);
    EXPECT_EQ(m.GetVal(3, 3), 1);
    EXPECT_EQ(m.GetVal(1, 3), 0); // a constant column correlates with nothing
    EXPECT_EQ(m.GetVal(3, 2), 0);

    ASSERT_TRUE(t.CalcCovar(&m, 1, 2, 1, 4, 1));
    EXPECT_DOUBLE_EQ(m.GetVal(1, 2), 5.0 / 3);
    ASSERT_TRUE(t.CalcCovar(&m, 1, 2, 1, 4, 4));
    EXPECT_EQ(m.GetVal(1, 2), 0);
    EXPECT_EQ(m.GetVal(3, 3), 1); // beyond n x n: untouched

    // The validity of a pair is judged on the columns whose values are used:
    // an empty cell of column 3 leaves column 1 alone.
    t.SetIsEmpty(3, 1, true);
    t.SetIsEmpty(4, 2, true);
    ASSERT_TRUE(t.CalcCovar(&m, 3, 4, 1, 4, 0));
    // Column 3 with itself: rows 2..4 (3 x 49 / 2); 4 with itself: rows 1, 3, 4.
    EXPECT_DOUBLE_EQ(m.GetVal(1, 1), 147.0 / 2);
    EXPECT_DOUBLE_EQ(m.GetVal(2, 2), (4.0 + 36 + 64) / 2);
    EXPECT_DOUBLE_EQ(m.GetVal(1, 2), (7.0 * 6 + 7 * 8) / 1); // rows 3, 4 only
    t.SetIsEmpty(4, 3, true);
    ASSERT_TRUE(t.CalcCovar(&m, 3, 4, 1, 4, 0));
    EXPECT_EQ(m.GetVal(1, 2), 0); // one common valid row: no division by zero

    // Ranges outside the table and a too small matrix write nothing.
    m.Fill(9);
    EXPECT_FALSE(t.CalcCovar(&m, 0, 2, 1, 4, 1));
    EXPECT_FALSE(t.CalcCovar(&m, 2, 5, 1, 4, 1));
    EXPECT_FALSE(t.CalcCovar(&m, 2, 1, 1, 4, 1));
    EXPECT_FALSE(t.CalcCovar(&m, 1, 2, 0, 4, 1));
    EXPECT_FALSE(t.CalcCovar(&m, 1, 2, 3, 5, 1));
    EXPECT_FALSE(t.CalcCovar(&m, 1, 4, 1, 4, 1));
    EXPECT_FALSE(t.CalcCovar(nullptr, 1, 1, 1, 4, 1));
    EXPECT_EQ(m.GetVal(1, 1), 9);

    // Stopped by the abort flag: false.
    FeedBackProcType saved = MathFeedBackProc;
    MathFeedBackProc = [](double) { AbortMathProc = true; };
    EXPECT_FALSE(t.CalcCovar(&m, 1, 2, 1, 4, 1));
    MathFeedBackProc = saved;
    AbortMathProc = false;
}

TEST(DataTableStats, Attributes) {
    TDataTable t;
    t.Resize(3, 3);
    t.SetColAttrib(2, 1);
    t.SetColAttrib(3, 1);
    t.SetRowAttrib(1, 5);
    t.SetRowAttrib(2, 3);
    t.SetRowAttrib(3, 5);
    EXPECT_EQ(t.ColAttribLevels(), 2);
    EXPECT_EQ(t.RowAttribLevels(), 2);
    int at = 0;
    EXPECT_EQ(t.MaxRowAttrib(0, 0, at), 5);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(t.MinRowAttrib(0, 0, at), 3);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(t.MaxRowAttrib(3, 2, at), 5);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(t.MaxColAttrib(0, 0, at), 1);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(t.MinColAttrib(2, 9, at), 1);
    EXPECT_EQ(at, 2);
}

} // namespace
