// Tests of the nearest-neighbour routines, the estimates from neighbours, the
// centre search, k-means clustering and the Gaussian kernels.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using math2_test::RaisedMessage;
using math2_test::SetElems;
using math2_test::SetRows;

using Knn = math2_test::MathGlobalsTest;
using KMeans = Knn;
using Centres = Knn;

TEST_F(Knn, MeanDistanceCountsTheObjectItselfAndStopsAtFifty) {
    TMatrix m;
    m.Resize(1, 60);
    for (int r = 1; r <= 60; ++r)
        m.SetVal(1, r, r);
    TVector md;
    md.Resize(60);
    md.Fill(-1);
    MeanDistanceKNN(&m, 1, 1, 60, &md);
    for (int r = 1; r <= 60; ++r)
        EXPECT_EQ(md.GetVal(r), 0.0) << r;

    // K 60 uses 50 neighbours: row 1 sees distances 0..49.
    MeanDistanceKNN(&m, 60, 1, 60, &md);
    EXPECT_DOUBLE_EQ(md.GetVal(1), 49.0 * 50 / 2 / 50);

    // A sub-range writes only its own rows, indexed by row number; a range
    // shorter than K counts the missing neighbours as 1.7e38.
    md.Fill(-1);
    MeanDistanceKNN(&m, 3, 12, 10, &md);
    EXPECT_EQ(md.GetVal(9), -1.0);
    EXPECT_EQ(md.GetVal(13), -1.0);
    EXPECT_DOUBLE_EQ(md.GetVal(11), 2.0 / 3);
    MeanDistanceKNN(&m, 3, 5, 6, &md);
    EXPECT_NEAR(md.GetVal(5), (0 + 1 + 1.7e38) / 3, 1e25);
}

TEST_F(Knn, NearestNeighboursOrderTiesAndFillMissingSlots) {
    TMatrix m, list;
    SetRows(m, {{0, 0}, {3, 4}, {0, 5}, {1, 0}, {9, 9}});
    TVector q;
    SetElems(q, {0, 0});
    list.Resize(2, 5);
    FindNearestNeighbors(5, &m, 1, 3, &q, &list, nullptr);
    // Rows 2 and 3 are both at 5: the later row comes first.
    const double expect[5][2] = {{1, 0}, {3, 5}, {2, 5}, {0, 1.7e38}, {0, 1.7e38}};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(list.GetVal(1, r), expect[r - 1][0]) << r;
        EXPECT_NEAR(list.GetVal(2, r), expect[r - 1][1], 1e24) << r;
    }

    // A distance function replaces the Euclidean distance.
    FindNearestNeighbors(2, &m, 1, 5, &q, &list, [](int ix) { return 10.0 - ix; });
    EXPECT_EQ(list.GetVal(1, 1), 5.0);
    EXPECT_EQ(list.GetVal(2, 1), 5.0);
    EXPECT_EQ(list.GetVal(1, 2), 4.0);
}

TEST_F(Knn, EstimatesByWeightingMode) {
    TMatrix m;
    SetRows(m, {{1, 1}, {1, 1}, {1, 1}, {5, 5}});
    TVector t, q;
    SetElems(t, {2, 4, 9, 100});
    SetElems(q, {1, 1});
    double est = -1, mean = -1;
    // Every neighbour at distance 0: Gaussian weights all 1, the plain mean.
    EstimateByKNN(&m, &t, 3, kwmGauss, 1.0, &q, est, mean);
    EXPECT_DOUBLE_EQ(est, 5.0);
    EXPECT_EQ(mean, 0.0);
    EstimateByKNN(&m, &t, 3, kwmAverage, 1.0, &q, est, mean);
    EXPECT_DOUBLE_EQ(est, 5.0);
    EstimateByKNN(&m, &t, 3, kwmMedian, 1.0, &q, est, mean);
    EXPECT_EQ(est, 4.0);
    // K 4: the median interpolates at (K + 1) / 2 = 2.5 of 2, 4, 9, 100.
    EstimateByKNN(&m, &t, 4, kwmMedian, 1.0, &q, est, mean);
    EXPECT_EQ(est, 6.5);

    // Linear weights: with a tiny width every weight is <= 0.
    SetElems(q, {2, 2});
    EstimateByKNN(&m, &t, 4, kwmLinear, 1e-9, &q, est, mean);
    EXPECT_EQ(est, 0.0);
    EstimateByKNN(&m, &t, 4, kwmLinear, 1.0, &q, est, mean);
    EXPECT_DOUBLE_EQ(est, 5.0); // the far row's weight is negative

    // K outside 1..min(100, rows) is clamped: no division by zero, no row 0.
    for (int k : {0, -3, 200}) {
        EstimateByKNN(&m, &t, k, kwmAverage, 1.0, &q, est, mean);
        EXPECT_TRUE(std::isfinite(est)) << k;
    }
    EstimateByKNN(&m, &t, 0, kwmAverage, 1.0, &q, est, mean);
    EXPECT_EQ(est, 9.0); // the nearest row, the later of equals
}

TEST_F(Knn, BiQuadReproducesAQuadraticAndFailsWithTooFewNeighbours) {
    auto f = [](double x, double y) { return 2 - x + 3 * y + 0.5 * x * x - y * y + 1.5 * x * y; };
    TMatrix m;
    TVector t, q;
    m.Resize(2, 25);
    t.Resize(25);
    int r = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            ++r;
            m.SetVal(1, r, i * 0.7);
            m.SetVal(2, r, j * 0.4 - 1);
            t.SetVal(r, f(i * 0.7, j * 0.4 - 1));
        }
    SetElems(q, {1.3, -0.2});
    double est = 0, mean = 0;
    EstimateByKNN(&m, &t, 12, kwmBiQuad, 1.0, &q, est, mean);
    EXPECT_NEAR(est, f(1.3, -0.2), 1e-10);
    // Six design columns, five neighbours: the regression fails.
    EstimateByKNN(&m, &t, 5, kwmBiQuad, 1.0, &q, est, mean);
    EXPECT_EQ(est, 0.0);
}

TEST_F(Centres, MergesAreWeightedAndTheInputStaysAsItWas) {
    TMatrix m, centres, before;
    SetRows(m, {{0, 0}, {10, 0}, {0.5, 0}, {10.5, 0}, {1, 0}, {-50, 50}});
    before.Clone(&m);
    centres.Resize(2, 2);
    double md = 0;
    FindCenters(&m, 1, 5, 2, &centres, md);
    // {0, 0.5, 1} and {10, 10.5}; row 6 lies outside the range.
    std::vector<double> xs = {centres.GetVal(1, 1), centres.GetVal(1, 2)};
    std::sort(xs.begin(), xs.end());
    EXPECT_DOUBLE_EQ(xs[0], 0.5);
    EXPECT_DOUBLE_EQ(xs[1], 10.25);
    EXPECT_DOUBLE_EQ(md, 9.75);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(m.GetVal(c, r), before.GetVal(c, r));

    // As many centres as rows: nothing merges.
    centres.Resize(2, 3);
    FindCenters(&m, 1, 3, 3, &centres, md);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(centres.GetVal(1, r), m.GetVal(1, r));
    EXPECT_DOUBLE_EQ(md, (0.5 + 0.5 + 9.5) / 3);

    // One centre: MeanDist 1e5. Widely spread data merges all the same
    // (squared distances far above 1e10) and reports its true distances.
    centres.Resize(2, 1);
    FindCenters(&m, 1, 6, 1, &centres, md);
    EXPECT_EQ(md, 1e5);
    SetRows(m, {{0, 0}, {1e6, 0}, {3e6, 0}});
    centres.Resize(2, 2);
    FindCenters(&m, 1, 3, 2, &centres, md);
    EXPECT_EQ(centres.GetVal(1, 1), 5e5);
    EXPECT_EQ(centres.GetVal(1, 2), 3e6);
    EXPECT_EQ(md, 2.5e6);
}

TEST_F(Centres, LeavesNoFileInTheWorkingFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TMatrix m, centres;
    SetRows(m, {{0}, {1}, {5}});
    centres.Resize(1, 2);
    double md = 0;
    FindCenters(&m, 1, 3, 2, &centres, md);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QDir::setCurrent(old);
    EXPECT_TRUE(left.isEmpty()) << left.join(",").toStdString();
    EXPECT_EQ(centres.GetVal(1, 1), 0.5);
}

// Three well-separated groups of 2, 5 and 3 points.
void Groups(TMatrix& m) {
    SetRows(m, {{10, 10},
                {0, 0},
                {0.1, 0},
                {10.2, 10},
                {5, -5},
                {0, 0.2},
                {10, 10.1},
                {5.1, -5},
                {0.1, 0.1},
                {0.2, 0.2}});
}

TEST_F(KMeans, ClustersAreRenumberedByDecreasingSize) {
    TMatrix m, centres;
    TIntVector assign, sizes;
    Groups(m);
    kMeansClustering(&m, 0, 0, 3, 0, &centres, &assign, &sizes);
    EXPECT_EQ(sizes.GetVal(1), 5);
    EXPECT_EQ(sizes.GetVal(2), 3);
    EXPECT_EQ(sizes.GetVal(3), 2);
    const int expect[] = {2, 1, 1, 2, 3, 1, 2, 3, 1, 1};
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(assign.GetVal(r), expect[r - 1]) << r;
    EXPECT_NEAR(centres.GetVal(1, 1), 0.08, 1e-12);
    EXPECT_NEAR(centres.GetVal(1, 2), 10.2 / 3 + 20.0 / 3, 1e-12);
    EXPECT_NEAR(centres.GetVal(2, 3), -5, 1e-12);
}

TEST_F(KMeans, AnEmptyClusterKeepsItsCentreAtTheOrigin) {
    TMatrix m, centres;
    TIntVector assign, sizes;
    // Rows 1 and 2 coincide: every row is equally near both start centres
    // and joins cluster 1.
    SetRows(m, {{1, 1}, {1, 1}, {3, 3}});
    kMeansClustering(&m, 0, 0, 2, 0, &centres, &assign, &sizes);
    EXPECT_EQ(sizes.GetVal(1), 3);
    EXPECT_EQ(sizes.GetVal(2), 0);
    EXPECT_DOUBLE_EQ(centres.GetVal(1, 1), 5.0 / 3);
    EXPECT_EQ(centres.GetVal(1, 2), 0.0);
    EXPECT_EQ(centres.GetVal(2, 2), 0.0);
}

TEST_F(KMeans, OneClusterGivesTheTotalSumOfSquaresAlsoOnASecondCall) {
    TMatrix m, centres;
    TIntVector assign;
    Groups(m);
    double mx = 0, my = 0;
    for (int r = 1; r <= 10; ++r)
        mx += m.GetVal(1, r) / 10, my += m.GetVal(2, r) / 10;
    double sst = 0;
    for (int r = 1; r <= 10; ++r)
        sst += std::pow(m.GetVal(1, r) - mx, 2) + std::pow(m.GetVal(2, r) - my, 2);
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_NEAR(kMeansClustering(&m, 0, 0, 1, &centres, &assign), sst, 1e-9);
        EXPECT_NEAR(centres.GetVal(1, 1), mx, 1e-12);
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(assign.GetVal(r), 1);
    }
}

TEST_F(KMeans, SeedsRepeatAndRefusalsRaise) {
    TMatrix m, c1, c2;
    TIntVector a1, a2, s1, s2;
    Groups(m);
    const double r1 = kMeansClustering(&m, 0, 0, 3, 17, &c1, &a1, &s1);
    const double r2 = kMeansClustering(&m, 0, 0, 3, 17, &c2, &a2, &s2);
    EXPECT_EQ(r1, r2);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(a1.GetVal(r), a2.GetVal(r));

    EXPECT_EQ(
        RaisedMessage<EDudMath2Error>([&] { kMeansClustering(&m, 0, 0, 11, 0, &c1, &a1, &s1); }),
        "kMeansClustering: number of clusters is greater than number of objects");
}

TEST_F(KMeans, AbortReturnsAfterThePass) {
    TMatrix m, c;
    TIntVector a, s;
    Groups(m);
    int passes = 0;
    MathFeedBackProc = [&](double) { ++passes; };
    AbortMathProc = true;
    kMeansClustering(&m, 0, 0, 3, 0, &c, &a, &s);
    EXPECT_EQ(passes, 1);
}

TEST_F(KMeans, EstimatedStepsAndGaussKernels) {
    EXPECT_EQ(kMeansEstimatedSteps(10, 2, 2), 20);
    const double a = 1e6, b = 4e4, c = 100;
    const double v = 0.18232 * std::sqrt(a * b) - 108 - 0.00092427 * a - 0.00017557 * a * c +
                     0.38775 * std::sqrt(a * c);
    EXPECT_EQ(kMeansEstimatedSteps(1000000, 40000, 100), static_cast<int>(std::nearbyint(v)));

    TVector v1, v2;
    SetElems(v1, {1, 2, 3});
    SetElems(v2, {1, 2, 3});
    EXPECT_EQ(CalcGaussKernel(&v1, &v2, 0.5), 1.0);
    SetElems(v2, {1, 2, 3 + std::sqrt(20.0) * 0.5});
    EXPECT_NEAR(CalcGaussKernel(&v1, &v2, 0.5), std::exp(-20.0), 1e-20);
    SetElems(v2, {1, 2, 300});
    EXPECT_EQ(CalcGaussKernel(&v1, &v2, 0.5), std::exp(-20.0));
    SetElems(v2, {1, 2, 4});
    EXPECT_DOUBLE_EQ(CalcGaussKernel(&v1, &v2, 2), std::exp(-0.25));

    TMatrix m;
    SetRows(m, {{0, 0, 0}, {1, 2, 4}});
    EXPECT_DOUBLE_EQ(CalcGaussKernelMat(&v1, &m, 2, 2), std::exp(-0.25));
}

} // namespace
