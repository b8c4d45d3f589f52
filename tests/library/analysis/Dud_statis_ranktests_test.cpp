// Rank, runs, t and variance tests of Dud_statis: the Wilcoxon table against
// an exact enumeration, the Mann-Whitney distribution against a count of
// arrangements, runs probabilities against a count of sequences, the t-tests
// and the analysis of variance against GSL.

#include "Dud_statis.h"
#include "Dud_statis_detail.h"

#include "Dud_dstruct.h"
#include "Dud_vector.h"
#include "Math2TestSupport.h"
#include "TestSupport.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

using math2_test::RaisedMessage;

void Fill(TVector& v, std::initializer_list<double> values) {
    v.Resize(int(values.size()));
    int i = 0;
    for (const double x : values)
        v.SetElem(++i, x);
}

using math2_test::Fill;

// --- Wilcoxon ---------------------------------------------------------------------

TEST(StatisWilcoxon, TableEqualsExactEnumeration) {
    const double levels[5] = {0.10, 0.05, 0.02, 0.01, 0.001};
    for (int n = 8; n <= 100; ++n) {
        // Signed-rank sums: number of subsets of 1..n with each sum, exactly.
        const int maxT = n * (n + 1) / 2;
        std::vector<unsigned __int128> count(std::size_t(maxT) + 1, 0);
        count[0] = 1;
        for (int r = 1; r <= n; ++r)
            for (int t = maxT; t >= r; --t)
                count[std::size_t(t)] += count[std::size_t(t - r)];
        for (int c = 0; c < 5; ++c) {
            // Largest T with 2 cum(T) <= level 2^n, compared in exact integers
            // (level scaled by 1000 is an integer).
            const auto scaled = (unsigned __int128)std::llround(levels[c] * 1000);
            int expect = 0;
            unsigned __int128 cum = 0;
            for (int t = 0; t <= maxT; ++t) {
                cum += count[std::size_t(t)];
                if (2 * cum * 1000 <= scaled * ((unsigned __int128)1 << n))
                    expect = t;
                else
                    break;
            }
            EXPECT_EQ(statis_detail::kWilcoxonTable[n - 8][c], expect)
                << "n " << n << " level " << levels[c];
        }
    }
}

TEST(StatisWilcoxon, QuantileFitsTheRowAndLimits) {
    EXPECT_EQ(WilcoxonSRQuantile(7, 0.05, true), -1);
    EXPECT_EQ(WilcoxonSRQuantile(8, 0.05, true), 3);
    EXPECT_EQ(WilcoxonSRQuantile(8, 0.025, false), 3);
    EXPECT_EQ(WilcoxonSRQuantile(8, 0.25, true), -1);
    EXPECT_EQ(WilcoxonSRQuantile(8, 0.0004, true), -1);
    EXPECT_EQ(WilcoxonSRQuantile(1000001, 0.05, true), -1);
    EXPECT_EQ(WilcoxonSRQuantile(8, 0.1, true), 5);
    // n = 101: the normal approximation.
    const double n = 101;
    const double z = gsl_cdf_ugaussian_Qinv(0.025);
    EXPECT_EQ(WilcoxonSRQuantile(101, 0.05, true),
              int(std::nearbyint(n * (n + 1) / 4 - z * std::sqrt(n * (n + 1) * (2 * n + 1) / 24))));
    EXPECT_EQ(WilcoxonSRQuantile(101, 0.025, false), WilcoxonSRQuantile(101, 0.05, true));
    // A critical value just within 32 bits, and beyond them the
    // error value (n = 94,000 needs 2,192,717,302; it gave -2147483648).
    const double m = 93000;
    EXPECT_EQ(WilcoxonSRQuantile(93000, 0.05, true),
              std::nearbyint(m * (m + 1) / 4 - z * std::sqrt(m * (m + 1) * (2 * m + 1) / 24)));
    for (const int big : {94000, 500000, 1000000})
        EXPECT_EQ(WilcoxonSRQuantile(big, 0.05, true), -1) << big;
}

// --- Mann-Whitney ------------------------------------------------------------------

// Arrangements of n1 and n2 values with each U (count of pairs where the
// second sample's value comes first): f(n1, n2, u) = f(n1 - 1, n2, u - n2) + f(n1, n2 - 1, u).
std::vector<double> CountArrangements(int n1, int n2) {
    std::vector<std::vector<std::vector<double>>> f(
        std::size_t(n1) + 1, std::vector<std::vector<double>>(std::size_t(n2) + 1));
    for (int a = 0; a <= n1; ++a)
        for (int b = 0; b <= n2; ++b) {
            auto& cell = f[std::size_t(a)][std::size_t(b)];
            cell.assign(std::size_t(a * b) + 1, 0);
            if (a == 0 || b == 0) {
                cell[0] = 1;
                continue;
            }
            const auto& left = f[std::size_t(a - 1)][std::size_t(b)];
            const auto& down = f[std::size_t(a)][std::size_t(b - 1)];
            for (int u = 0; u <= a * b; ++u) {
                if (u - b >= 0 && u - b < int(left.size()))
                    cell[std::size_t(u)] += left[std::size_t(u - b)];
                if (u < int(down.size()))
                    cell[std::size_t(u)] += down[std::size_t(u)];
            }
        }
    return f[std::size_t(n1)][std::size_t(n2)];
}

TEST(StatisMannWhitney, DensityEqualsCountOfArrangements) {
    for (int n1 = 1; n1 <= 12; ++n1)
        for (int n2 = 1; n2 <= 12; ++n2) {
            const std::vector<double> f = CountArrangements(n1, n2);
            double total = 0;
            for (const double c : f)
                total += c;
            double cum = 0;
            for (int u = 0; u <= n1 * n2; ++u) {
                cum += f[std::size_t(u)];
                ASSERT_NEAR(UDistriDensity(u, n1, n2), f[std::size_t(u)] / total, 1e-15)
                    << n1 << " " << n2 << " " << u;
                ASSERT_NEAR(UDistriIntegral(u, n1, n2), cum / total, 1e-14)
                    << n1 << " " << n2 << " " << u;
            }
        }
}

TEST(StatisMannWhitney, SmallCasesQuantileAndErrors) {
    EXPECT_DOUBLE_EQ(UDistriIntegral(0, 3, 3), 0.05);
    EXPECT_DOUBLE_EQ(UDistriDensity(9, 3, 3), 0.05);
    EXPECT_DOUBLE_EQ(UDistriIntegral(9, 3, 3), 1);
    EXPECT_EQ(UDistriQuantile(3, 3, 0.05), -1);
    EXPECT_EQ(UDistriQuantile(3, 3, 0.06), 0);
    EXPECT_EQ(UDistriQuantile(3, 3, 1), 8);
    EXPECT_GT(UDistriIntegral(45000, 300, 300), 0.5); // the largest sizes stay finite
    EXPECT_LT(UDistriIntegral(45000, 300, 300), 0.52);

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[] { UDistriDensity(10, 3, 3); },
         "UDistriDensity: wrong U statistic (allowed range: 0..9)"},
        {[] { UDistriDensity(-1, 3, 3); },
         "UDistriDensity: wrong U statistic (allowed range: 0..9)"},
        {[] { UDistriDensity(0, 0, 3); }, "UDistriDensity: number of data points is too low"},
        {[] { UDistriDensity(0, 3, 301); }, "UDistriDensity: number of data points is too high"},
        {[] { UDistriIntegral(13, 3, 4); },
         "UDistriIntegral: wrong U statistic (allowed range: 0..12)"},
        {[] { UDistriIntegral(0, 3, -1); }, "UDistriIntegral: number of data points is too low"},
        {[] { UDistriIntegral(0, 301, 3); }, "UDistriIntegral: number of data points is too high"},
        {[] { UDistriQuantile(0, 3, 0.05); }, "UDistriQuantil: number of data points is too low"},
        {[] { UDistriQuantile(3, 301, 0.05); },
         "UDistriQuantil: number of data points is too high"},
        {[] { UDistriQuantile(3, 3, 1.5); }, "UDistriQuantil: wrong level of significance"},
        {[] { UDistriQuantile(3, 3, -0.1); }, "UDistriQuantil: wrong level of significance"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedMessage<EDudStatisError>(c.call), QString::fromLatin1(c.message));
}

TEST(StatisMannWhitney, TestRanksTiesAndCapsTheTwoSidedP) {
    TVector a, b;
    Fill(a, {1, 2, 3});
    Fill(b, {4, 5, 6});
    double U = -1;
    EXPECT_DOUBLE_EQ(PerformMannWhitneyUTest(a, b, true, U), 0.05);
    EXPECT_EQ(U, 0);
    EXPECT_DOUBLE_EQ(PerformMannWhitneyUTest(b, a, false, U), 0.1);
    EXPECT_EQ(U, 0);

    // Tie at 2: ranks 1, 2.5, 2.5, 4; U = 0.5 rounds to 0 (half to even).
    Fill(a, {1, 2});
    Fill(b, {2, 3});
    EXPECT_DOUBLE_EQ(PerformMannWhitneyUTest(a, b, true, U), 1.0 / 6);
    EXPECT_EQ(U, 0.5);
    // U = 2.5 rounds to 2: ranks of {1, 2, 4} are 1, 2.5, 5 and of {2, 3, 5} 2.5, 4, 6.
    Fill(a, {1, 2, 4});
    Fill(b, {2, 3, 5});
    EXPECT_DOUBLE_EQ(PerformMannWhitneyUTest(a, b, true, U), UDistriIntegral(2, 3, 3));
    EXPECT_EQ(U, 2.5);

    // Equal samples: P(U' <= 2) = 4/6 for 2 and 2; two-sided it is capped at 1.
    Fill(a, {1, 2});
    Fill(b, {1, 2});
    EXPECT_DOUBLE_EQ(PerformMannWhitneyUTest(a, b, true, U), 4.0 / 6);
    EXPECT_EQ(PerformMannWhitneyUTest(a, b, false, U), 1.0);
}

TEST(StatisMannWhitney, ANaNGivesNoUAndNoP) {
    // Once ranked by a sort that a NaN leaves without an order (undefined; an
    // ordinary U and p came out).
    std::vector<double> x(40), y(40);
    for (int i = 0; i < 40; ++i) {
        x[std::size_t(i)] = i % 13;
        y[std::size_t(i)] = i % 7 + 0.5;
    }
    x[17] = std::numeric_limits<double>::quiet_NaN();
    TVector a, b;
    a.Resize(40);
    b.Resize(40);
    a.CopyFromArray(x, 1);
    b.CopyFromArray(y, 1);
    double U = 0;
    EXPECT_TRUE(std::isnan(PerformMannWhitneyUTest(a, b, false, U)));
    EXPECT_TRUE(std::isnan(U));
    EXPECT_TRUE(std::isnan(PerformMannWhitneyUTest(b, a, true, U)));
    // The sizes are still checked first.
    TVector big;
    big.Resize(301);
    try {
        PerformMannWhitneyUTest(a, big, false, U);
        ADD_FAILURE();
    } catch (const EDudStatisError& e) {
        EXPECT_EQ(e.Message(), "UDistriIntegral: number of data points is too high");
    }
}

// --- Runs ------------------------------------------------------------------------------------

// P(R <= r) by counting sequences of n1 ones and n2 zeros with each number of runs.
double CountRunsProbability(int n1, int n2, int r) {
    // dp[a][b][last][runs]
    const int maxRuns = n1 + n2;
    std::vector<double> dp(std::size_t((n1 + 1) * (n2 + 1) * 2 * (maxRuns + 1)), 0);
    const auto at = [&](int a, int b, int last, int runs) -> double& {
        return dp[std::size_t(((a * (n2 + 1) + b) * 2 + last) * (maxRuns + 1) + runs)];
    };
    if (n1 > 0)
        at(1, 0, 1, 1) = 1;
    if (n2 > 0)
        at(0, 1, 0, 1) = 1;
    for (int a = 0; a <= n1; ++a)
        for (int b = 0; b <= n2; ++b)
            for (int last = 0; last < 2; ++last)
                for (int runs = 1; runs <= maxRuns; ++runs) {
                    const double c = at(a, b, last, runs);
                    if (c == 0)
                        continue;
                    if (a < n1)
                        at(a + 1, b, 1, runs + (last != 1)) += c;
                    if (b < n2)
                        at(a, b + 1, 0, runs + (last != 0)) += c;
                }
    double hit = 0, total = 0;
    for (int last = 0; last < 2; ++last)
        for (int runs = 1; runs <= maxRuns; ++runs) {
            total += at(n1, n2, last, runs);
            if (runs <= r && runs >= 2)
                hit += at(n1, n2, last, runs);
        }
    return hit / total;
}

TEST(StatisRuns, ExactProbabilityEqualsCountOfSequences) {
    EXPECT_DOUBLE_EQ(ExactRunsTest(5, 5, 2), 2.0 / 252);
    const double p = ExactRunsTest(20, 20, 10);
    EXPECT_GT(p, 0);
    EXPECT_LT(p, 1);
    EXPECT_EQ(ExactRunsTest(5, 5, 1), 0);
    EXPECT_EQ(ExactRunsTest(5, 5, 2000000000), 1.0);
    struct Case {
        int n1, n2, r;
    };
    const Case cases[] = {{20, 20, 10}, {25, 25, 30}, {3, 12, 5},   {12, 3, 6},  {1, 9, 2},
                          {25, 7, 9},   {60, 60, 50}, {70, 65, 60}, {90, 40, 70}};
    for (const Case& c : cases)
        EXPECT_NEAR(ExactRunsTest(c.n1, c.n2, c.r), CountRunsProbability(c.n1, c.n2, c.r), 1e-12)
            << c.n1 << " " << c.n2 << " " << c.r;
}

TEST(StatisRuns, BitSequencesAndSerialData) {
    TBitFld bits;
    bits.SetSize(9); // bits 0..9
    for (int i = 0; i <= 9; ++i)
        bits.SetBit(i, i % 2 == 1);
    double p = 0;
    EXPECT_FALSE(RunsTest(bits, p));
    EXPECT_EQ(p, 1.0); // R = 10, the most possible
    for (int i = 0; i <= 9; ++i)
        bits.SetBit(i, i >= 5);
    EXPECT_TRUE(RunsTest(bits, p));
    EXPECT_DOUBLE_EQ(p, 2.0 / 252); // R = 2

    // 60 alternating bits: the normal approximation, far in the upper tail.
    bits.SetSize(59);
    for (int i = 0; i <= 59; ++i)
        bits.SetBit(i, i % 2 == 0);
    EXPECT_TRUE(RunsTest(bits, p));
    const double sigma = std::sqrt(2.0 * 30 * 30 * (2.0 * 30 * 30 - 60) / (60.0 * 60 * 59));
    EXPECT_NEAR(p, gsl_cdf_ugaussian_Q((60 - 31) / sigma), 1e-12);

    TVector empty;
    EXPECT_FALSE(RunsTestSerial(empty, p));
    EXPECT_EQ(p, -1);
    TVector series;
    Fill(series, {1, 9, 2, 8, 3, 7, 4, 6}); // median 5: low, high alternate
    EXPECT_FALSE(RunsTestSerial(series, p));
    EXPECT_EQ(p, 1.0);
    Fill(series, {1, 2, 3, 4, 6, 7, 8, 9});
    EXPECT_TRUE(RunsTestSerial(series, p) || p >= 0.05);
    EXPECT_DOUBLE_EQ(p, ExactRunsTest(4, 4, 2));
}

// --- t-tests -----------------------------------------------------------------------------------

struct TResult {
    double p, meanX, meanY, sdX, sdY, meanDiff, sdDiff, t;
    int df;
};

TResult RunT(const std::vector<double>& x, const std::vector<double>& y, TtTestVersion version,
             bool oneSided) {
    TVector a, b;
    Fill(a, x);
    Fill(b, y);
    TResult r{};
    r.p = Perform2SampleTTest(a, b, version, oneSided, r.meanX, r.meanY, r.sdX, r.sdY, r.meanDiff,
                              r.sdDiff, r.t, r.df);
    return r;
}

TEST(StatisRunsTest, SerialTestOfDataWithANaNReportsNaN) {
    // Once "not random" with p = 0.0095.
    TVector v;
    v.Resize(30);
    for (int i = 1; i <= 30; ++i)
        v.SetVal(i, i % 7);
    v.SetVal(11, std::numeric_limits<double>::quiet_NaN());
    double p = 0;
    EXPECT_FALSE(RunsTestSerial(v, p));
    EXPECT_TRUE(std::isnan(p));
}

TEST(StatisTTest, VersionsEqualGsl) {
    const std::vector<double> x{5.1, 4.9, 6.3, 5.8, 6.1, 5.5, 4.7, 6.0};
    const std::vector<double> y{5.9, 6.2, 6.8, 6.1, 7.0, 6.4, 5.6, 6.6};
    const std::vector<double> z{3.2, 8.8, 1.0, 9.5, 6.0}; // another size and spread
    const std::size_t nx = x.size(), nz = z.size();

    // Paired.
    std::vector<double> d(nx);
    for (std::size_t i = 0; i < nx; ++i)
        d[i] = x[i] - y[i];
    TResult r = RunT(x, y, ttPaired, false);
    const double tp = std::sqrt(double(nx)) * std::fabs(gsl_stats_mean(d.data(), 1, nx)) /
                      gsl_stats_sd(d.data(), 1, nx);
    EXPECT_NEAR(r.t, tp, 1e-7);
    EXPECT_EQ(r.df, int(nx) - 1);
    EXPECT_NEAR(r.p, 2 * gsl_cdf_tdist_Q(tp, double(nx - 1)), 1e-7);
    EXPECT_NEAR(r.meanDiff, gsl_stats_mean(d.data(), 1, nx), 1e-12);
    EXPECT_NEAR(r.sdDiff, gsl_stats_sd(d.data(), 1, nx), 1e-12);
    EXPECT_NEAR(r.sdX, gsl_stats_sd(x.data(), 1, nx), 1e-12);

    // Pooled (signed t).
    r = RunT(x, z, ttHomoScedastic, true);
    const double vx = gsl_stats_variance(x.data(), 1, nx), vz = gsl_stats_variance(z.data(), 1, nz);
    const double mx = gsl_stats_mean(x.data(), 1, nx), mz = gsl_stats_mean(z.data(), 1, nz);
    const double sp = std::sqrt(((nx - 1) * vx + (nz - 1) * vz) / double(nx + nz - 2));
    const double th = (mx - mz) / (sp * std::sqrt(1.0 / nx + 1.0 / nz));
    EXPECT_NEAR(r.t, th, 1e-7);
    EXPECT_EQ(r.df, int(nx + nz) - 2);
    EXPECT_NEAR(r.p, gsl_cdf_tdist_Q(std::fabs(th), double(nx + nz - 2)), 1e-7);
    EXPECT_NEAR(r.meanY, mz, 1e-12);
    EXPECT_NEAR(r.sdY, std::sqrt(vz), 1e-12);

    // Welch.
    r = RunT(x, z, ttHeteroScedastic, false);
    const double v = vx / nx + vz / nz;
    const double tw = std::fabs(mx - mz) / std::sqrt(v);
    const double dfw =
        std::trunc(v * v / ((vx / nx) * (vx / nx) / (nx - 1) + (vz / nz) * (vz / nz) / (nz - 1)));
    EXPECT_NEAR(r.t, tw, 1e-7);
    EXPECT_EQ(r.df, int(dfw));
    EXPECT_NEAR(r.p, 2 * gsl_cdf_tdist_Q(tw, dfw), 1e-7);
}

TEST(StatisTTest, WelchDegreesOfFreedomStayInTheirRange) {
    // Variances whose squares underflow (1e-100: 0/0) or overflow (1e100:
    // inf/inf) once made a degree of freedom no integer can hold.
    for (const double scale : {1e-100, 1e100}) {
        const TResult r = RunT({scale, 2 * scale, 4 * scale},
                               {scale, 3 * scale, 3 * scale, 5 * scale}, ttHeteroScedastic, false);
        EXPECT_GE(r.df, 2) << scale;
        EXPECT_LE(r.df, 5) << scale;
        const TResult unit = RunT({1, 2, 4}, {1, 3, 3, 5}, ttHeteroScedastic, false);
        EXPECT_EQ(r.df, unit.df) << scale;
        EXPECT_NEAR(r.p, unit.p, 1e-9) << scale;
    }
}

TEST(StatisTTest, SmallSamplesAndIdenticalSamples) {
    // Identical samples with spread: t 0, p 1.
    TResult r = RunT({1, 2, 3, 4}, {1, 2, 3, 4}, ttHomoScedastic, false);
    EXPECT_EQ(r.t, 0);
    EXPECT_DOUBLE_EQ(r.p, 1);
    // Two values a sample: sample deviations sqrt(2)/2 and sqrt(8)/2.
    r = RunT({1, 2}, {4, 6}, ttHomoScedastic, false);
    EXPECT_DOUBLE_EQ(r.sdX, std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(r.sdY, std::sqrt(2.0));
    EXPECT_NEAR(r.t, (1.5 - 5) / (std::sqrt(1.25) * 1.0), 1e-12);
    EXPECT_EQ(r.df, 2);
    // Two varying pairs: differences -3 and -4.
    r = RunT({1, 2}, {4, 6}, ttPaired, false);
    EXPECT_DOUBLE_EQ(r.sdDiff, std::sqrt(0.5));
    EXPECT_NEAR(r.t, std::sqrt(2.0) * 3.5 / std::sqrt(0.5), 1e-12);
    EXPECT_EQ(r.df, 1);
    // One value against several in a pooled test is fine.
    r = RunT({2}, {1, 2, 4}, ttHomoScedastic, false);
    EXPECT_EQ(r.df, 2);
    EXPECT_EQ(r.sdX, 0);
}

TEST(StatisTTest, Errors) {
    struct Case {
        std::vector<double> x, y;
        TtTestVersion version;
        const char* message;
    };
    const Case cases[] = {
        {{1, 2, 3},
         {1, 2},
         ttPaired,
         "Perform2SampleTTest: paired t-test requires equal number of data points"},
        {{1, 2, 3},
         {2, 3, 4},
         ttPaired,
         "Perform2SampleTTest: standard deviation of paired is zero"},
        {{5}, {7}, ttPaired, "Perform2SampleTTest: standard deviation of paired is zero"},
        {{3, 3, 3},
         {3, 3},
         ttHomoScedastic,
         "Perform2SampleTTest: pooled standard deviation is zero"},
        {{3, 3},
         {4, 4, 4},
         ttHeteroScedastic,
         "Perform2SampleTTest: pooled standard deviation is zero"},
        {{1}, {2}, ttHomoScedastic, "Perform2SampleTTest: pooled standard deviation is zero"},
        {{1},
         {2, 5, 9},
         ttHeteroScedastic,
         "Perform2SampleTTest: pooled standard deviation is zero"},
    };
    for (const Case& c : cases) {
        TVector a, b;
        Fill(a, c.x);
        Fill(b, c.y);
        EXPECT_EQ(
            RaisedMessage<EDudStatisError>([&] { Perform2SampleTTest(a, b, c.version, false); }),
            QString::fromLatin1(c.message));
    }
}

// --- Analysis of variance -------------------------------------------------------------------

double Anova(const std::vector<double>& x, const std::vector<int>& g, double& F, int& dfB, int& dfW,
             double& SSB) {
    TVector data;
    Fill(data, x);
    TIntVector groups;
    groups.Resize(int(g.size()));
    for (std::size_t i = 0; i < g.size(); ++i)
        groups.SetElem(int(i) + 1, g[i]);
    double SSW = -9, SST = -9;
    int dfT = -9;
    return Anova1F(data, groups, SSB, SSW, SST, dfB, dfW, dfT, F);
}

TEST(StatisAnova, StatusesAndGslAgreement) {
    double F = -9, SSB = -9;
    int dfB = -9, dfW = -9;
    EXPECT_EQ(Anova({1, 2, 3}, {4, 4, 4}, F, dfB, dfW, SSB), -1);
    EXPECT_EQ(Anova({1, 2, 3}, {1, 2, 3}, F, dfB, dfW, SSB), -2);
    EXPECT_EQ(F, -9);
    EXPECT_EQ(dfB, -9);
    EXPECT_EQ(Anova({2, 2, 2, 2}, {1, 1, 2, 2}, F, dfB, dfW, SSB), -3);
    EXPECT_EQ(F, 0);
    EXPECT_EQ(Anova({2, 2, 5, 5}, {1, 1, 2, 2}, F, dfB, dfW, SSB), 0);
    EXPECT_EQ(F, 1.7e38);

    const std::vector<double> x{6.1, 5.8, 7.0, 6.6, 7.9, 8.3, 7.4, 5.2, 5.9, 6.0, 4.8};
    const std::vector<int> g{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
    const double p = Anova(x, g, F, dfB, dfW, SSB);
    // Reference: between and within sums of squares from the group means.
    double grand = 0;
    for (const double v : x)
        grand += v;
    grand /= double(x.size());
    double ssb = 0, ssw = 0;
    for (int label = 1; label <= 3; ++label) {
        std::vector<double> members;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (g[i] == label)
                members.push_back(x[i]);
        const double m = gsl_stats_mean(members.data(), 1, members.size());
        ssb += double(members.size()) * (m - grand) * (m - grand);
        ssw += gsl_stats_variance(members.data(), 1, members.size()) * double(members.size() - 1);
    }
    const double fRef = (ssb / 2) / (ssw / 8);
    EXPECT_EQ(dfB, 2);
    EXPECT_EQ(dfW, 8);
    EXPECT_NEAR(SSB, ssb, 1e-10);
    EXPECT_LT(math2_test::RelDiff(F, fRef), 1e-6);
    EXPECT_LT(std::fabs(p - gsl_cdf_fdist_Q(fRef, 2, 8)) / gsl_cdf_fdist_Q(fRef, 2, 8), 1e-6);
}

} // namespace
