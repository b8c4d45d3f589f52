// Tests of the agglomerative clustering: merge lists, heights and drawing
// positions of hand-worked cases, the update rules, ties, the distance
// handler's swap, progress and abort.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// One object per value, one column.
void SetColumn(TMatrix& m, const std::vector<double>& values) {
    m.Resize(1, static_cast<int>(values.size()));
    for (std::size_t r = 0; r < values.size(); ++r)
        m.SetVal(1, static_cast<int>(r) + 1, values[r]);
}

struct TResult {
    int Code = 0;
    std::vector<std::vector<int>> Rows;
    std::vector<double> Heights, Positions;
};

TResult Cluster(TMatrix& m, TClusterMethod method, double alpha, TDistMode mode = dmEuclid,
                const TFeedbackProc& feedBack = nullptr,
                const TOnCalcDistanceEvent& onDist = nullptr) {
    TIntMatrix dend;
    TVector heights, positions;
    TResult res;
    res.Code = AgglomClustering(nullptr, &m, mode, method, alpha, &dend, &heights, &positions,
                                feedBack, onDist);
    for (int r = 1; r <= dend.NrOfRows(); ++r)
        res.Rows.push_back({dend.GetVal(1, r), dend.GetVal(2, r), dend.GetVal(3, r)});
    for (int i = 1; i <= heights.NrOfElem(); ++i)
        res.Heights.push_back(heights.GetVal(i));
    for (int i = 1; i <= positions.NrOfElem(); ++i)
        res.Positions.push_back(positions.GetVal(i));
    return res;
}

using Clustering = math2_test::MathGlobalsTest;

TEST_F(Clustering, SingleLinkOnThreePointsGivesTheHandWorkedTree) {
    TMatrix m;
    SetColumn(m, {0, 1, 3});
    const TResult r = Cluster(m, cmSingleLink, 0);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Rows, (std::vector<std::vector<int>>{{1, 2, 4}, {4, 3, 5}}));
    EXPECT_EQ(r.Heights, (std::vector<double>{1, 2}));
    EXPECT_EQ(r.Positions, (std::vector<double>{2, 1, 3, 1.5, 2.25}));
}

TEST_F(Clustering, UpdateRulesGiveTheirHeights) {
    TMatrix m;
    SetColumn(m, {0, 1, 3});
    struct Case {
        TClusterMethod Method;
        double Alpha;
        double Second;
        const char* Why;
    };
    const Case cases[] = {
        {cmSingleLink, 0, 2, "min(3, 2)"},
        {cmCompleteLink, 0, 3, "max(3, 2)"},
        {cmAvgLink, 0, 2.5, "(3 + 2) / 2"},
        {cmUpgma, 0, 2.5, "(1 * 3 + 1 * 2) / 2"},
        {cmWard, 0, 3, "(2 * 3 + 2 * 2 - 1) / 3"},
        {cmFlexLink, 0.5, 2.5, "alpha 0.5 is the average link"},
        {cmFlexLink, 0.2, 2.5, "alpha below 0.5 acts as 0.5"},
        {cmFlexLink, NAN, 2.5, "alpha not comparable acts as 0.5"},
        {cmFlexLink, 0.75, 0.75 * 5 - 0.5, "alpha (3 + 2) + (1 - 2 alpha) 1"},
        {cmFlexLink, 3, 4, "alpha above 1 acts as 1: 5 - 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        const TResult r = Cluster(m, k.Method, k.Alpha);
        EXPECT_EQ(r.Heights, (std::vector<double>{1, k.Second}));
    }
    EXPECT_EQ(ClusterMethodID[cmSingleLink], "single linkage");
    EXPECT_EQ(ClusterMethodID[cmCompleteLink], "complete linkage");
    EXPECT_EQ(ClusterMethodID[cmWard], "Ward's method");
    EXPECT_EQ(ClusterMethodID[cmAvgLink], "average linkage");
    EXPECT_EQ(ClusterMethodID[cmFlexLink], "flexible strategy");
    EXPECT_EQ(ClusterMethodID[cmUpgma], "unweighted pair group");
}

TEST_F(Clustering, TiesMergeTheLowestSlotsFirst) {
    TMatrix m;
    SetColumn(m, {0, 1, 2, 3});
    const TResult r = Cluster(m, cmSingleLink, 0);
    EXPECT_EQ(r.Rows, (std::vector<std::vector<int>>{{1, 2, 5}, {5, 3, 6}, {6, 4, 7}}));
    EXPECT_EQ(r.Heights, (std::vector<double>{1, 1, 1}));
}

TEST_F(Clustering, LeavesTakeDistinctPositionsAndNodesLieMidway) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 10);
    TMatrix m;
    m.Resize(2, 15);
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 2; ++c)
            m.SetVal(c, r, u(rng));
    for (int method = cmSingleLink; method <= cmUpgma; ++method) {
        SCOPED_TRACE(method);
        const TResult r = Cluster(m, static_cast<TClusterMethod>(method), 0.6);
        ASSERT_EQ(r.Code, 0);
        ASSERT_EQ(r.Positions.size(), 29u);
        std::vector<double> leaves(r.Positions.begin(), r.Positions.begin() + 15);
        std::sort(leaves.begin(), leaves.end());
        for (int e = 0; e < 15; ++e)
            EXPECT_EQ(leaves[static_cast<std::size_t>(e)], e + 1);
        for (std::size_t h = 0; h < 14; ++h) {
            const auto& row = r.Rows[h];
            EXPECT_EQ(row[2], 16 + static_cast<int>(h));
            EXPECT_EQ(r.Positions[static_cast<std::size_t>(row[2] - 1)],
                      (r.Positions[static_cast<std::size_t>(row[0] - 1)] +
                       r.Positions[static_cast<std::size_t>(row[1] - 1)]) /
                          2);
        }
        EXPECT_EQ(r.Rows.back()[2], 29);
    }
}

TEST_F(Clustering, UserDistanceServesTheCallAndTheOldHandlerComesBack) {
    TMatrix m;
    SetColumn(m, {0, 1, 3});
    int oldCalls = 0;
    m.OnCalcDistance = [&](TObject*, int, int, double& d) {
        ++oldCalls;
        d = 1;
    };
    // Rows 1 and 3 are the closest by this distance.
    auto userDist = [](TObject*, int r1, int r2, double& d) { d = (r1 + r2 == 4) ? 0.5 : 2.0; };
    const TResult r = Cluster(m, cmSingleLink, 0, dmUserDef, nullptr, userDist);
    EXPECT_EQ(r.Rows.front(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(r.Heights.front(), 0.5);
    EXPECT_EQ(oldCalls, 0);
    double d = 0;
    ASSERT_TRUE(m.OnCalcDistance);
    m.OnCalcDistance(nullptr, 1, 2, d);
    EXPECT_EQ(oldCalls, 1);
}

TEST_F(Clustering, FeedBackRisesFromZeroAndAnAbortZeroesTheOutputs) {
    TMatrix m;
    SetColumn(m, {0, 1, 3, 7, 8});
    std::vector<double> seen;
    auto record = [&](TObject*, double, double pct) { seen.push_back(pct); };
    ASSERT_EQ(Cluster(m, cmAvgLink, 0, dmEuclid, record).Code, 0);
    EXPECT_EQ(seen, (std::vector<double>{0, 20, 40, 60, 80}));

    bool restored = false;
    m.OnCalcDistance = [&](TObject*, int, int, double&) { restored = true; };
    auto abortAtTwo = [](TObject*, double, double pct) {
        if (pct >= 40)
            AbortMathProc = true;
    };
    const TResult r = Cluster(m, cmAvgLink, 0, dmEuclid, abortAtTwo);
    EXPECT_EQ(r.Code, -1);
    EXPECT_EQ(r.Rows, std::vector<std::vector<int>>(4, {0, 0, 0}));
    EXPECT_EQ(r.Heights, std::vector<double>(4, 0.0));
    EXPECT_EQ(r.Positions, std::vector<double>(9, 0.0));
    double d = 0;
    m.OnCalcDistance(nullptr, 1, 2, d);
    EXPECT_TRUE(restored);
}

TEST_F(Clustering, FewerThanTwoRowsMergeNothing) {
    TMatrix m;
    SetColumn(m, {4});
    TResult r = Cluster(m, cmWard, 0);
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Rows.empty());
    EXPECT_EQ(r.Positions, std::vector<double>{1});
    m.Resize(1, 0);
    r = Cluster(m, cmWard, 0);
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Rows.empty());
    EXPECT_EQ(r.Positions, std::vector<double>{0});
}

TEST_F(Clustering, InfiniteDistancesStillCompleteTheTree) {
    TMatrix m;
    SetColumn(m, {0, 1, 2});
    auto inf = [](TObject*, int, int, double& d) { d = INFINITY; };
    const TResult r = Cluster(m, cmSingleLink, 0, dmUserDef, nullptr, inf);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Rows, (std::vector<std::vector<int>>{{1, 2, 4}, {4, 3, 5}}));
}

} // namespace
