// TMatrix statistics: moments, order statistics, histogram, correlation, edge
// vectors, centring and normalisation, searches.

#include "Dud_matrix.h"

#include "Dud_vector.h"
#include "MatrixValuesTestSupport.h"
#include "TestSupport.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using namespace matrix_values;

// The message of the EDudMatrixError that f raises.
template <class F> QString ErrorOf(F f) {
    try {
        f();
    } catch (const EDudMatrixError& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no exception>");
}

TEST(MatrixStats, MeanAndVariance) {
    const struct {
        std::initializer_list<double> cells;
        double mean, variance;
    } cases[] = {
        {{5}, 5, 1},
        {{1, 2}, 1.5, 1},
        {{1, 2, 3}, 2, 1},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 32.0 / 7},
        {{1e9 + 1, 1e9 + 2, 1e9 + 3}, 1e9 + 2, 1},
        {{3, 3, 3}, 3, 0},
    };
    for (const auto& c : cases) {
        double mean = -1, variance = -1;
        ColumnOf(c.cells)->MeanVar(0, 0, 0, 0, mean, variance);
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_DOUBLE_EQ(variance, c.variance);
    }
    // A range across columns, and sums.
    auto m = MatrixOfRows({{1, 2, 3}, {4, 5, 6}});
    double mean = 0, variance = 0;
    m->MeanVar(2, 1, 3, 2, mean, variance);
    EXPECT_DOUBLE_EQ(mean, 4);
    EXPECT_DOUBLE_EQ(variance, 10.0 / 3);
    EXPECT_EQ(m->Sum(0, 0, 0, 0), 21);
    EXPECT_EQ(m->Sum(3, 2, 2, 2), 11);
    EXPECT_EQ(m->Trace(), 0); // not square
    EXPECT_EQ(MatrixOfRows({{1, 9}, {9, 2}})->Trace(), 3);
}

TEST(MatrixStats, ExtremesStartFromTheFirstCell) {
    double lo = 0, hi = 0;
    ColumnOf({1e100})->MinMax(0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, 1e100);
    EXPECT_EQ(hi, 1e100);
    MatrixOfRows({{3, -2}, {8, 1}})->MinMax(0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 8);
}

TEST(MatrixStats, RangesWithoutCellsGiveNeutralResults) {
    TMatrix m;
    m.Resize(3, 0);
    double a = -1, b = -1, q1 = -1, q2 = -1, q3 = -1;
    m.MinMax(0, 0, 0, 0, a, b);
    EXPECT_FLOAT_EQ(a, 1.7e38);
    EXPECT_FLOAT_EQ(b, -1.7e38);
    m.MeanVar(0, 0, 0, 0, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
    EXPECT_EQ(q1 + q2 + q3, 0);
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0), 0);
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 5), 0);
    EXPECT_EQ(m.GeometricMean(0, 0, 0, 0), 0);
    EXPECT_EQ(m.HarmonicMean(0, 0, 0, 0), 0);
    m.SkewKurtSample(0, 0, 0, 0, a, b);
    EXPECT_EQ(a + b, 0);
    TVector means;
    m.MeanVec(dimX, &means);
    EXPECT_EQ(Values(means), (std::vector<double>{0, 0, 0}));
    m.EdgeVector(orHoriz, eopMean, &means);
    EXPECT_EQ(Values(means), (std::vector<double>{0, 0, 0}));
    m.StandardizeColumns(&means, nullptr);
    m.QNormalizeColumns(25, nullptr, nullptr);
    int col = -1, row = -1;
    m.Find(0, 0, 0, 0, 1, col, row);
    EXPECT_EQ(col + row, 0);
}

TEST(MatrixStats, QuartilesInterpolateBetweenOrderedCells) {
    const struct {
        std::initializer_list<double> cells;
        double q1, q2, q3;
    } cases[] = {
        {{1, 2}, 1, 1.5, 2},
        {{3, 1, 2}, 1, 2, 3},
        {{4, 1, 3, 2}, 1.25, 2.5, 3.75},
        {{7}, 7, 7, 7},
    };
    for (const auto& c : cases) {
        double q1 = 0, q2 = 0, q3 = 0;
        EXPECT_TRUE(ColumnOf(c.cells)->Quartiles(0, 0, 0, 0, q1, q2, q3));
        EXPECT_DOUBLE_EQ(q1, c.q1);
        EXPECT_DOUBLE_EQ(q2, c.q2);
        EXPECT_DOUBLE_EQ(q3, c.q3);
    }
}

TEST(MatrixStats, PercentileTakesTheRoundedRank) {
    auto four = MatrixOfRows({{40, 20}, {10, 30}});
    EXPECT_EQ(four->Percentile(50, 0, 0, 0, 0), 30);
    EXPECT_EQ(four->Percentile(100, 0, 0, 0, 0), 40);
    EXPECT_EQ(four->Percentile(250, 0, 0, 0, 0), 40);
    EXPECT_EQ(four->Percentile(0, 0, 0, 0, 0), 10);
    EXPECT_EQ(four->Percentile(-5, 0, 0, 0, 0), 10);
    EXPECT_EQ(four->Percentile(50, 2, 1, 2, 2), 30); // column 2 only: 20, 30
    EXPECT_EQ(ColumnOf({3, 1, 2})->Percentile(50, 0, 0, 0, 0), 3);
    EXPECT_EQ(ColumnOf({5, 1, 4, 2, 3})->Percentile(50, 0, 0, 0, 0), 3);
    EXPECT_EQ(ColumnOf({1, 2, 3, 4, 5, 6, 7, 8})->Percentile(31.25, 0, 0, 0, 0), 3); // 2.5 -> 2

    // A sample at least as large as the range, or 0, is the exact percentile.
    for (const int size : {0, 4, 100})
        EXPECT_EQ(four->Percentile(50, 0, 0, 0, 0, size), 30) << size;
    // Sampled: a constant range, and a percentile among the zeros.
    TMatrix flat;
    flat.Resize(40, 50);
    flat.Fill(2.5);
    EXPECT_EQ(flat.Percentile(70, 0, 0, 0, 0, 100), 2.5);
    flat.Fill(0);
    for (int c = 1; c <= 40; ++c)
        flat.SetVal(c, 1, -1); // 2 % negative
    EXPECT_EQ(flat.Percentile(60, 0, 0, 0, 0, 1000), 0);
    EXPECT_EQ(ErrorOf([&] { flat.Percentile(60, 0, 0, 0, 0, -3); }),
              "Component \"\": not enough memory on heap");
}

TEST(MatrixStats, GeometricAndHarmonicMeans) {
    EXPECT_EQ(ColumnOf({1, 0, 4})->GeometricMean(0, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(ColumnOf({1, 4})->GeometricMean(0, 0, 0, 0), 2);
    EXPECT_DOUBLE_EQ(MatrixOfRows({{1, 2}, {4, 8}})->GeometricMean(0, 0, 0, 0), std::sqrt(8.0));
    EXPECT_EQ(ErrorOf([] {
                  ColumnOf({0, -1})->GeometricMean(0, 0, 0, 0);
              }),
              "Component \"M\": negative argument passed to GeometricMean");
    EXPECT_DOUBLE_EQ(ColumnOf({1, 2, 4})->HarmonicMean(0, 0, 0, 0), 3 / 1.75);
    EXPECT_EQ(ErrorOf([] {
                  ColumnOf({1, 0})->HarmonicMean(0, 0, 0, 0);
              }),
              "Component \"M\": negative or zero argument passed to HarmonicMean");
}

TEST(MatrixStats, SkewnessAndKurtosis) {
    auto m = ColumnOf({2, 4, 4, 4, 5, 5, 7, 9});
    double g1 = 0, g2 = 0, G1 = 0, G2 = 0;
    int n = 0;
    m->SkewKurtIntern(0, 0, 0, 0, g1, g2, n);
    EXPECT_EQ(n, 8);
    // Sums of (x - 5)^k: 0, 32, 42, 356; s = sqrt(32 / 7).
    const double s = std::sqrt(32.0 / 7);
    EXPECT_NEAR(g1, 42.0 / 8 / (s * s * s), 1e-12);
    EXPECT_NEAR(g2, 356.0 / 8 / (s * s * s * s) - 3, 1e-12);
    m->SkewKurtSample(0, 0, 0, 0, G1, G2);
    EXPECT_NEAR(G1, 64 * g1 / (7 * 6), 1e-12);
    EXPECT_NEAR(G2, 64 * 9 * (g2 + 3) / (7 * 6 * 5) - 3 * 49 / 30.0, 1e-12);
    ColumnOf({1, 2, 3})->SkewKurtSample(0, 0, 0, 0, G1, G2);
    EXPECT_EQ(G1 + G2, 0);
    ColumnOf({4, 4, 4, 4})->SkewKurt(0, 0, 0, 0, g1, g2);
    EXPECT_EQ(g1 + g2, 0);
}

TEST(MatrixStats, HistogramBins) {
    auto m = ColumnOf({0.05, 1.05, 1.2, -0.01, 0.15, 0.19, std::nan("")});
    TIntVector histo;
    int under = -1, over = -1, maxCnt = -1;
    EXPECT_TRUE(m->Histogram(0, 0, 0, 0, 0, 1, 0.1, &histo, under, over, maxCnt));
    ASSERT_EQ(histo.NrOfElem(), 11);
    EXPECT_EQ(histo.Elem(1), 1);
    EXPECT_EQ(histo.Elem(2), 2);
    EXPECT_EQ(histo.Elem(11), 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(maxCnt, 2);

    // A span that is not a whole number of widths: round(2.5) + 1 = 3 bins
    // end at 1.2, and 1.3, below LastBin + BinWidth, overflows.
    EXPECT_TRUE(
        ColumnOf({1.3, 1.1})->Histogram(0, 0, 0, 0, 0, 1, 0.4, &histo, under, over, maxCnt));
    EXPECT_EQ(histo.NrOfElem(), 3);
    EXPECT_EQ(histo.Elem(3), 1);
    EXPECT_EQ(over, 1);

    // Refusals leave the outputs untouched.
    for (const auto& [last, width] : {std::pair{600.0, 1.0}, {1.0, 0.0}, {1.0, -0.1}}) {
        under = over = maxCnt = -7;
        EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 0, last, width, &histo, under, over, maxCnt));
        EXPECT_EQ(histo.NrOfElem(), 3);
        EXPECT_EQ(under + over + maxCnt, -21);
    }
}

TEST(MatrixStats, CountingThresholdingAndCorrelation) {
    auto m = MatrixOfRows({{1, 5}, {3, 7}, {4, 2}});
    TBool2DArray flags;
    EXPECT_EQ(m->Dichotomize(3, flags), 3);
    EXPECT_EQ(flags, (TBool2DArray{{0, 0, 1}, {1, 1, 0}}));
    EXPECT_EQ(m->CountValues(0, 0, 0, 0, 2, 4), 3);
    EXPECT_EQ(m->CountValues(2, 2, 1, 2, 5, 7), 2);

    EXPECT_DOUBLE_EQ(m->Correlate(m.get()), 1);
    auto negated = MatrixOfRows({{-1, -5}, {-3, -7}, {-4, -2}});
    EXPECT_DOUBLE_EQ(m->Correlate(negated.get()), -1);
    EXPECT_EQ(ColumnOf({1, 2})->Correlate(ColumnOf({1, 2}).get()), 0); // two cells
    EXPECT_EQ(ErrorOf([&] {
                  m->Correlate(ColumnOf({1, 2, 3}).get());
              }),
              "Component \"M\": matrices do not match");
}

TEST(MatrixStats, EdgeVectorsAndMeans) {
    auto m = MatrixOfRows({{1, 10}, {2, 20}, {3, 30}, {6, 40}});
    TVector v;
    m->EdgeVector(orHoriz, eopMean, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{3, 25}));
    m->EdgeVector(orHoriz, eopSum, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{12, 100}));
    m->EdgeVector(orVert, eopMax, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{10, 20, 30, 40}));
    m->EdgeVector(orVert, eopMin, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 6}));
    m->MeanVec(dimY, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{5.5, 11, 16.5, 23}));
    m->MeanVec(dimX, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{3, 25}));
    m->MeanVec(dimL, &v);
    EXPECT_EQ(Values(v), (std::vector<double>{3, 25}));
}

TEST(MatrixStats, CentringAndStandardising) {
    auto m = MatrixOfRows({{1, 10}, {3, 20}, {5, 60}});
    int changes = 0;
    m->OnChange = [&changes](TObject*) { ++changes; };
    TVector means;
    m->MeanCenterColumns(&means);
    EXPECT_EQ(Values(means), (std::vector<double>{3, 30}));
    EXPECT_EQ(m->Elem(1, 1), -2);
    EXPECT_EQ(m->Elem(2, 3), 30);
    EXPECT_EQ(changes, 1);
    m->MeanCenterRows(nullptr); // row 1 is now -2, -20
    EXPECT_EQ(m->Elem(1, 1), 9);
    EXPECT_EQ(m->Elem(2, 1), -9);

    auto s = MatrixOfRows({{1, 10}, {3, 20}, {5, 60}});
    TVector sd;
    means.Resize(1); // not resized: the second column's mean is dropped
    sd.Resize(2);
    s->StandardizeColumns(&means, &sd);
    EXPECT_EQ(Values(means), std::vector<double>{3});
    EXPECT_EQ(Values(sd), (std::vector<double>{2, std::sqrt(700.0)}));
    EXPECT_EQ(s->Elem(1, 3), 1);

    // Two rows: variance 1, so the column is only centred.
    auto two = MatrixOfRows({{1, 4}, {3, 8}});
    two->StandardizeColumns(nullptr, nullptr);
    EXPECT_EQ(two->Elem(1, 1), -1);
    EXPECT_EQ(two->Elem(2, 2), 2);
    two->StandardizeRows(nullptr, nullptr);
    EXPECT_EQ(two->Elem(1, 1), 0.5); // row 1 was -1, -2
}

TEST(MatrixStats, QuantileNormalisation) {
    auto m = MatrixOfRows({{1, 5}, {2, 5}, {3, 5}, {4, 5}, {10, 5}});
    TVector medians, diffs;
    medians.Resize(2);
    diffs.Resize(2);
    m->QNormalizeColumns(25, &medians, &diffs);
    // Column 1: rank round(1.25) = 1 -> 2, median rank round(2.5) = 2 -> 3.
    EXPECT_EQ(Values(medians), (std::vector<double>{3, 5}));
    EXPECT_EQ(Values(diffs), (std::vector<double>{1, 0}));
    EXPECT_EQ(m->Elem(1, 5), 7);
    EXPECT_EQ(m->Elem(2, 1), 5); // no spread: unchanged
    auto r = MatrixOfRows({{1, 2, 3, 4, 10}});
    r->QNormalizeRows(25, nullptr, nullptr);
    EXPECT_EQ(r->Elem(5, 1), 7);
}

TEST(MatrixStats, Searches) {
    auto col = ColumnOf({1, 3, 5, 7});
    EXPECT_EQ(col->FindInSortedColumn(1, true, 4), 3);
    EXPECT_EQ(col->FindInSortedColumn(1, true, 7), 4);
    EXPECT_EQ(col->FindInSortedColumn(1, true, 3), 2);
    EXPECT_EQ(col->FindInSortedColumn(1, true, -9), 1);
    EXPECT_EQ(col->FindInSortedColumn(2, true, 4), 0);
    EXPECT_EQ(col->FindInSortedColumn(0, true, 4), 0);
    auto down = ColumnOf({7, 5, 3, 1});
    EXPECT_EQ(down->FindInSortedColumn(1, false, 6), 2);
    EXPECT_EQ(down->FindInSortedColumn(1, false, 1.5), 4);

    auto m = MatrixOfRows({{9, 4}, {6, 9}});
    int c = 0, r = 0;
    m->Find(0, 0, 0, 0, 5, c, r);
    EXPECT_EQ(c, 1); // (1, 2) = 6 and (2, 1) = 4 are equally near: column 1 first
    EXPECT_EQ(r, 2);
    m->Find(2, 2, 0, 0, 5, c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
}

} // namespace
