// Tests of the curve fitter's descriptive statistics and rank correlations.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

void Enter(TCurveFit& cf, const std::vector<double>& x, const std::vector<double>& y) {
    for (std::size_t i = 0; i < x.size(); ++i)
        cf.EnterStatValue(x[i], y[i]);
}

// Mid-ranks (1-based) of the values.
std::vector<double> MidRanks(const std::vector<double>& v) {
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        double below = 0, equal = 0;
        for (const double w : v) {
            below += w < v[i];
            equal += w == v[i];
        }
        r[i] = below + (equal + 1) / 2;
    }
    return r;
}

using math2_test::Pearson;

TEST(CurveFitStats, PerfectOrderGivesOneAndReverseMinusOne) {
    struct Case {
        std::vector<double> y;
        double r;
    };
    for (const Case& tc : {Case{{2, 4, 6}, 1}, Case{{6, 4, 2}, -1}}) {
        TCurveFit cf;
        Enter(cf, {1, 2, 3}, tc.y);
        double p = -1;
        EXPECT_NEAR(cf.CorrCoeff(), tc.r, 1e-15);
        EXPECT_EQ(cf.KendallsTau(p), tc.r);
        EXPECT_EQ(cf.KruskalGamma(), tc.r);
        EXPECT_EQ(cf.SpearmanRankCorr(), tc.r);
        EXPECT_GT(p, 0);
        EXPECT_LT(p, 1);
    }
}

TEST(CurveFitStats, SmallAndConstantDataGiveZero) {
    TCurveFit two;
    Enter(two, {1, 3}, {2, 7});
    double p = -1;
    EXPECT_EQ(two.MeanX(), 2);
    EXPECT_EQ(two.MeanY(), 4.5);
    EXPECT_EQ(two.MeanDiff(), -2.5);
    EXPECT_EQ(two.StdDevX(), 0);
    EXPECT_EQ(two.CorrCoeff(), 0);
    EXPECT_EQ(two.KendallsTau(p), 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(two.SpearmanRankCorr(), 0);

    TCurveFit flat;
    Enter(flat, {1, 2, 3, 4}, {5, 5, 5, 5});
    EXPECT_EQ(flat.CorrCoeff(), 0);
    EXPECT_EQ(flat.KendallsTau(p), 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(flat.KruskalGamma(), 0);

    TCurveFit one;
    one.EnterStatValue(4, 9);
    int n = 0;
    double mx = 0, my = 0, sx = 1, sy = 1, md = 0, sd = 1, r = 1;
    one.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(mx, 4);
    EXPECT_EQ(my, 9);
    EXPECT_EQ(md, -5);
    EXPECT_TRUE(sx == 0 && sy == 0 && sd == 0 && r == 0);

    TCurveFit none;
    double q1 = 1, q2 = 1, q3 = 1;
    EXPECT_FALSE(none.QuartilesX(q1, q2, q3));
    EXPECT_TRUE(q1 == 0 && q2 == 0 && q3 == 0);
    EXPECT_EQ(none.SkewnessX(), 0);
}

TEST(CurveFitStats, MomentsMatchDirectComputation) {
    const std::vector<double> x = {1.5, 2, 4, 7, 7.5, 9}, y = {3, 1, 4, 1, 5, 9};
    TCurveFit cf;
    Enter(cf, x, y);
    std::vector<double> diff(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        diff[i] = x[i] - y[i];
    auto sampleSd = [](const std::vector<double>& v) {
        const double m = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        double s = 0;
        for (const double e : v)
            s += (e - m) * (e - m);
        return std::sqrt(s / static_cast<double>(v.size() - 1));
    };
    int n = 0;
    double mx = 0, my = 0, sx = 0, sy = 0, md = 0, sd = 0, r = 0;
    cf.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
    EXPECT_EQ(n, 6);
    EXPECT_NEAR(mx, 31.0 / 6, 1e-14);
    EXPECT_NEAR(sx, sampleSd(x), 1e-13);
    EXPECT_NEAR(sy, sampleSd(y), 1e-13);
    EXPECT_NEAR(md, (31.0 - 23) / 6, 1e-14);
    EXPECT_NEAR(sd, sampleSd(diff), 1e-13);
    EXPECT_NEAR(r, Pearson(x, y), 1e-13);
    EXPECT_EQ(cf.StdDevDiff(), sd);
}

TEST(CurveFitStats, MeanAngleWrapsAroundNorth) {
    struct Case {
        std::vector<double> angles;
        double mean;
    };
    const Case cases[] = {
        {{350, 10}, 0}, // 0 or 360: the same direction
        {{80, 100}, 90},   {{170, 190}, 180},
        {{260, 280}, 270}, {{0, 180}, 90}, // the cosines cancel exactly, the sines do not
        {{0, -180}, 270},  {{}, 0},        // no data
    };
    for (const Case& tc : cases) {
        TCurveFit cf;
        for (const double a : tc.angles)
            cf.EnterStatValue(a, 0);
        const double m = cf.MeanAngleX();
        EXPECT_NEAR(std::remainder(m - tc.mean, 360), 0, 1e-9) << tc.angles.size();
        EXPECT_GE(m, 0);
        EXPECT_LE(m, 360);
    }
    TCurveFit y;
    y.EnterStatValue(0, 350);
    y.EnterStatValue(0, 20);
    EXPECT_NEAR(y.MeanAngleY(), 5, 1e-9);
}

TEST(CurveFitStats, TiesUseMidRanksAndTauB) {
    const std::vector<double> x = {1, 1, 2, 3, 3, 3, 4, 5}, y = {2, 1, 2, 5, 3, 3, 6, 2};
    TCurveFit cf;
    Enter(cf, x, y);
    EXPECT_NEAR(cf.SpearmanRankCorr(), Pearson(MidRanks(x), MidRanks(y)), 1e-14);

    // Kendall's tau-b and gamma counted pair by pair.
    double nc = 0, nd = 0, tiesY = 0, tiesX = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            const double h = (x[i] - x[j]) * (y[i] - y[j]);
            nc += h > 0;
            nd += h < 0;
            tiesY += h == 0 && x[i] != x[j];
            tiesX += h == 0 && y[i] != y[j];
        }
    const double tau = (nc - nd) / std::sqrt((nc + nd + tiesY) * (nc + nd + tiesX));
    const double n = static_cast<double>(x.size());
    const double z = tau / std::sqrt((4 * n + 10) / (9 * n * (n - 1)));
    double p = 0;
    EXPECT_NEAR(cf.KendallsTau(p), tau, 1e-15);
    EXPECT_NEAR(p, std::erfc(std::fabs(z) / std::sqrt(2.0)), 1e-6);
    EXPECT_NEAR(cf.KruskalGamma(), (nc - nd) / (nc + nd), 1e-15);
    // The counts follow new data.
    cf.EnterStatValue(6, 7);
    EXPECT_GT(cf.KruskalGamma(), (nc - nd) / (nc + nd));
}

} // namespace
