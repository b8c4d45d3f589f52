// Kolmogorov-Smirnov and Lilliefors distributions of Dud_statis: the exact
// p-value against Steck's determinant, the asymptotic branch, the critical
// values and their iteration, the Lilliefors approximations; bounded work.

#include "Dud_statis.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// P(D_n >= d) by Steck's determinant (an independent exact method):
// P(a_i < U_(i) < b_i) = n! det[(b_i - a_j)_+^(j-i+1) / (j-i+1)!], with
// a_i = i/n - d and b_i = (i-1)/n + d clipped to 0..1. Good to about 1e-15 for n <= 12.
double SteckPValue(int n, double d) {
    using Real = long double;
    std::vector<std::vector<Real>> m(n, std::vector<Real>(n, 0));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const int e = j - i + 1;
            if (e < 0)
                continue;
            if (e == 0) {
                m[i - 1][j - 1] = 1;
                continue;
            }
            const Real b = std::min<Real>(1, Real(i - 1) / n + d);
            const Real a = std::max<Real>(0, Real(j) / n - d);
            if (b <= a)
                continue;
            Real v = 1;
            for (int t = 1; t <= e; ++t)
                v = v * (b - a) / t;
            m[i - 1][j - 1] = v;
        }
    Real det = 1;
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        if (m[pivot][c] == 0)
            return 1;
        if (pivot != c) {
            std::swap(m[pivot], m[c]);
            det = -det;
        }
        det *= m[c][c];
        for (int r = c + 1; r < n; ++r) {
            const Real f = m[r][c] / m[c][c];
            for (int k = c; k < n; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    for (int t = 2; t <= n; ++t)
        det *= t;
    return static_cast<double>(1 - det);
}

TEST(StatisKS, PValueEqualsTheExactDistributionForSmallSamples) {
    for (int n = 1; n <= 12; ++n)
        for (double d : {0.03, 0.1, 0.17, 0.25, 0.3333, 0.42, 0.5, 0.61, 0.75, 0.9, 0.99}) {
            if (n * d * d > 7.24)
                continue; // the asymptotic branch
            EXPECT_NEAR(KSPValue(n, d), SteckPValue(n, d), 1e-12) << "n " << n << ", d " << d;
        }
}

TEST(StatisKS, PValueBranches) {
    for (int n : {1, 7, 99, 100, 5000})
        EXPECT_EQ(KSPValue(n, 0), 1) << n;
    // n d^2 = 4 > 3.76 with n >= 100: the asymptotic form.
    EXPECT_DOUBLE_EQ(KSPValue(100, 0.2), 2 * std::exp(-(2.000071 + 0.0331 + 0.01409) * 4));
    // n = 99 stays with the matrix: the exact value (Steck's determinant in
    // rational arithmetic) is 6.018712428205793e-4.
    EXPECT_NEAR(KSPValue(99, 0.2), 6.018712428205793e-4, 1e-14);
    // n d^2 > 7.24 is asymptotic for every n.
    EXPECT_DOUBLE_EQ(
        KSPValue(8, 0.96),
        2 * std::exp(-(2.000071 + 0.331 / std::sqrt(8.0) + 1.409 / 8) * 8 * 0.96 * 0.96));
}

TEST(StatisKS, PValueOfInvalidArguments) {
    EXPECT_EQ(KSPValue(10, -0.3), 1);
    EXPECT_EQ(KSPValue(1, -2), 1);
    EXPECT_EQ(KSPValue(0, 0.2), 1);
    EXPECT_EQ(KSPValue(-5, 0.2), 1);
    EXPECT_TRUE(std::isnan(KSPValue(10, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_NEAR(KSPValue(10, HUGE_VAL), 0, 1e-300);
}

TEST(StatisKS, LargeSamplesUseTheLimitingDistribution) {
    // Just below and above n d = 200, where the matrix would pass 400 rows,
    // the exact and the limiting forms agree.
    const int n = 11000;
    const double below = KSPValue(n, 199.999 / n), above = KSPValue(n, 200.001 / n);
    EXPECT_NEAR(below, above, 1e-5);
    // Samples far beyond the matrix method's reach get an answer at once.
    for (int big : {1000000, 2147483647}) {
        const double p = KSPValue(big, 1.0 / std::sqrt(double(big)));
        EXPECT_NEAR(p, 0.27, 0.005) << big; // Kolmogorov's Q(1) = 0.26999967
        // The critical value tends to 1.358 / sqrt n.
        EXPECT_NEAR(KSQuantile(big, Dot05) * std::sqrt(double(big)), 1.358, 0.002) << big;
    }
    // Kolmogorov's Q(lambda) on both sides of the switch between its two
    // series, and a tiny statistic of a huge sample (n d = 107 would still fit
    // the matrix).
    const double n6 = 1e6, shift = 1 / 6e3; // sqrt n and Vrbik's shift
    const std::pair<double, double> q[] = {{0.3, 0.9999906941986655},
                                           {0.5, 0.9639452436648751},
                                           {0.8, 0.5441424115741981},
                                           {1.17, 0.12939004218561884},
                                           {1.19, 0.11774229287977167}};
    for (const auto& [lambda, value] : q)
        EXPECT_NEAR(KSPValue(1000000, (lambda - shift) / std::sqrt(n6)), value, 1e-6) << lambda;
    EXPECT_NEAR(KSPValue(2147483647, 5e-8), 1, 1e-12);
}

TEST(StatisKS, CriticalValues) {
    EXPECT_EQ(KolmogSmir1SampleTestStat(20, Dot05), 0.294);
    EXPECT_EQ(KolmogSmir1SampleTestStat(1, Dot01), 0.995);
    EXPECT_EQ(KolmogSmir1SampleTestStat(7, Dot15), 0.405);
    EXPECT_DOUBLE_EQ(KolmogSmir1SampleTestStat(21, Dot05), 1.358 / std::sqrt(21.0));
    EXPECT_DOUBLE_EQ(KolmogSmir1SampleTestStat(400, Dot20), 1.073 / 20);
    EXPECT_EQ(KolmogSmir1SampleTestStat(10, static_cast<TSignifLevel>(5)), -1);
    EXPECT_EQ(KolmogSmir1SampleTestStat(0, Dot05), -1);
    EXPECT_EQ(KolmogSmir1SampleTestStat(-3, Dot05), -1);
}

TEST(StatisKS, QuantileMeetsItsLevel) {
    const std::pair<TSignifLevel, double> levels[] = {
        {Dot20, 0.20}, {Dot15, 0.15}, {Dot10, 0.10}, {Dot05, 0.05}, {Dot01, 0.01}};
    for (int n : {3, 20, 60, 150})
        for (const auto& [level, alpha] : levels)
            EXPECT_NEAR(KSPValue(n, KSQuantile(n, level)), alpha, 2e-4)
                << "n " << n << ", alpha " << alpha;
    EXPECT_NEAR(KSQuantile(20, Dot05), 0.294, 1e-3);
    EXPECT_EQ(KSQuantile(20, static_cast<TSignifLevel>(7)), -1);
    EXPECT_EQ(KSQuantile(0, Dot05), -1);
}

TEST(StatisKS, Lilliefors) {
    for (double d : {0.0, 0.2, 0.5}) {
        EXPECT_EQ(LillieforsPValue(5, d), -1);
        EXPECT_EQ(LillieforsPValue(-1, d), -1);
    }
    for (double d : {0.05, 0.08, 0.12}) {
        EXPECT_DOUBLE_EQ(LillieforsPValue(200, d), LillieforsPValue(100, d * std::pow(2.0, 0.49)));
        EXPECT_DOUBLE_EQ(LillieforsPValue(400, d), LillieforsPValue(100, d * std::pow(4.0, 0.49)));
    }
    // Small statistics are capped at p = 1; the p-value falls as d grows.
    EXPECT_EQ(LillieforsPValue(6, 0), 1);
    EXPECT_GT(LillieforsPValue(30, 0.15), LillieforsPValue(30, 0.2));
    // The critical values follow Lilliefors' 5 % table, and the p-value fit
    // gives about 5 % there.
    const std::pair<int, double> table[] = {{10, 0.258}, {20, 0.190}, {30, 0.161}};
    for (const auto& [n, d] : table) {
        const double q = LillieforsQuantile(n, 0.05);
        EXPECT_NEAR(q, d, 0.006) << n;
        EXPECT_NEAR(LillieforsPValue(n, q), 0.05, 0.003) << n;
    }
}

} // namespace
