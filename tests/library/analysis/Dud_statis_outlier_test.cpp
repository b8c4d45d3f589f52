// Outlier and normality tests of Dud_statis: the Dean-Dixon table and test,
// Grubbs' critical values against GSL's t quantile, the Kolmogorov-Smirnov and
// Lilliefors statistics, the Shapiro-Wilk statuses and p-values.

#include "Dud_statis.h"
#include "Dud_statis_detail.h"

#include "Dud_vector.h"
#include "Math2TestSupport.h"
#include "RtlRandom.h"
#include "TestSupport.h"

#include <gsl/gsl_cdf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

using math2_test::RaisedMessage;

using math2_test::Fill;

std::vector<double> Values(const TVector& v) {
    std::vector<double> r;
    for (int i = 1; i <= v.NrOfElem(); ++i)
        r.push_back(v.Elem(i));
    return r;
}

// Standard normal values from the seeded process generator (Box-Muller).
std::vector<double> NormalSample(int n, std::uint32_t seed) {
    SetRandSeed(seed);
    std::vector<double> r;
    while (int(r.size()) < n) {
        const double u1 = 1 - Random(), u2 = Random();
        r.push_back(std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2));
    }
    return r;
}

// --- Dean-Dixon -------------------------------------------------------------------

TEST(StatisDeanDixon, TableHoldsThePublishedRowsAndItsShape) {
    const std::vector<std::pair<int, std::vector<double>>> published{
        {3, {0.999, 0.998, 0.994, 0.988, 0.976, 0.941, 0.886, 0.782, 0.501}},
        {4, {0.964, 0.949, 0.921, 0.889, 0.847, 0.766, 0.679, 0.561, 0.324}},
        {7, {0.763, 0.731, 0.681, 0.636, 0.587, 0.507, 0.433, 0.344, 0.184}},
        {8, {0.799, 0.769, 0.724, 0.682, 0.633, 0.554, 0.480, 0.386, 0.211}},
        {10, {0.713, 0.683, 0.637, 0.597, 0.551, 0.477, 0.409, 0.325, 0.174}},
        {11, {0.770, 0.746, 0.708, 0.674, 0.636, 0.575, 0.518, 0.445, 0.304}},
        {13, {0.713, 0.687, 0.649, 0.617, 0.580, 0.522, 0.467, 0.399, 0.269}},
        {14, {0.732, 0.708, 0.672, 0.640, 0.603, 0.546, 0.491, 0.422, 0.287}},
        {20, {0.627, 0.604, 0.568, 0.538, 0.503, 0.450, 0.401, 0.339, 0.224}},
        {30, {0.539, 0.517, 0.484, 0.456, 0.425, 0.376, 0.332, 0.278, 0.179}},
        {50, {0.460, 0.439, 0.410, 0.384, 0.355, 0.312, 0.272, 0.226, 0.143}},
        {100, {0.387, 0.368, 0.341, 0.317, 0.292, 0.253, 0.219, 0.179, 0.111}},
    };
    for (const auto& [n, row] : published)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(DeanDixonCriticalValues(n, TSignifLevelEx(c)), row[std::size_t(c)])
                << n << " " << c;
    EXPECT_EQ(DeanDixonCriticalValues(5, Dot050), 0.643);
    EXPECT_EQ(DeanDixonCriticalValues(2, Dot050), -1);
    EXPECT_EQ(DeanDixonCriticalValues(101, Dot050), -1);

    for (int c = 0; c < 9; ++c) {
        const auto level = TSignifLevelEx(c);
        for (int n = 4; n <= 100; ++n) {
            const double here = DeanDixonCriticalValues(n, level);
            const double before = DeanDixonCriticalValues(n - 1, level);
            if (n == 8 || n == 11 || n == 14)
                EXPECT_GT(here, before) << "jump at " << n << " level " << c;
            else
                EXPECT_LE(here, before) << "rise at " << n << " level " << c;
        }
    }
    for (int n = 3; n <= 100; ++n)
        for (int c = 1; c < 9; ++c)
            EXPECT_LT(DeanDixonCriticalValues(n, TSignifLevelEx(c)),
                      DeanDixonCriticalValues(n, TSignifLevelEx(c - 1)))
                << n << " " << c;
    EXPECT_EQ(NumericSigLevel[Dot050], 0.05);
}

TEST(StatisDeanDixon, FindsTheOutlierInTheCallersOrder) {
    TVector v;
    double Q = -1;
    Fill(v, {1, 2, 3, 4, 100});
    EXPECT_EQ(DeanDixonTest(v, Dot050, Q), 5);
    EXPECT_DOUBLE_EQ(Q, 96.0 / 99);
    Fill(v, {100, 1, 2, 3, 4});
    EXPECT_EQ(DeanDixonTest(v, Dot050, Q), 1);
    EXPECT_EQ(Values(v), (std::vector<double>{100, 1, 2, 3, 4}));
    Fill(v, {-50, 1, 2, 3, 4}); // the low end
    EXPECT_EQ(DeanDixonTest(v, Dot050, Q), 1);
    EXPECT_DOUBLE_EQ(Q, 51.0 / 54);
    Fill(v, {7, 7, 7, 7, 7});
    EXPECT_EQ(DeanDixonTest(v, Dot050, Q), 0);
    EXPECT_EQ(Q, 0);
    Fill(v, {1, 2, 3, 4, 5.5}); // Q = 1.5/4.5, not significant
    EXPECT_EQ(DeanDixonTest(v, Dot050, Q), 0);
    EXPECT_DOUBLE_EQ(Q, 1.5 / 4.5);
    // r22 for 14 values: (x14 - x12)/(x14 - x3).
    std::vector<double> many{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 40};
    Fill(v, many);
    EXPECT_EQ(DeanDixonTest(v, Dot010, Q), 14);
    EXPECT_DOUBLE_EQ(Q, (40.0 - 12) / (40 - 3));

    Fill(v, {1, 2});
    EXPECT_EQ(RaisedMessage<EDudStatisError>([&] { DeanDixonTest(v, Dot050, Q); }),
              QStringLiteral("DeanDixonTest: number of data points is too low"));
    Fill(v, std::vector<double>(101, 1.0));
    Q = 5;
    EXPECT_EQ(RaisedMessage<EDudStatisError>([&] { DeanDixonTest(v, Dot050, Q); }),
              QStringLiteral("DeanDixonTest: number of data points is too high"));
    EXPECT_EQ(Q, 0);
}

// --- Grubbs --------------------------------------------------------------------------

TEST(StatisGrubbs, CriticalValuesEqualTheFormulaWithGslQuantile) {
    EXPECT_EQ(GrubbsCriticalValues(2, 0.05, true), -1);
    EXPECT_EQ(GrubbsCriticalValues(10, 0, true), -1);
    EXPECT_EQ(GrubbsCriticalValues(10, 1, false), -1);
    for (const int n : {3, 4, 7, 10, 25, 60, 200})
        for (const double alpha : {0.01, 0.05, 0.1})
            for (const bool twoSided : {true, false}) {
                const double t = gsl_cdf_tdist_Pinv(1 - alpha / ((twoSided ? 2 : 1) * n), n - 2);
                const double expect =
                    (n - 1) / std::sqrt(double(n)) * std::sqrt(t * t / (n - 2 + t * t));
                EXPECT_NEAR(GrubbsCriticalValues(n, alpha, twoSided), expect, 1e-6)
                    << n << " " << alpha;
            }
}

TEST(StatisGrubbs, TestAndItsErrors) {
    TVector v;
    double G = -1;
    Fill(v, {1, 2, 3});
    EXPECT_EQ(RaisedMessage<EDudStatisError>([&] { GrubbsTest(v, 0, G); }),
              QStringLiteral("GrubbsTest: invalid level of significance"));
    EXPECT_EQ(RaisedMessage<EDudStatisError>([&] { GrubbsTest(v, 0.05, G); }),
              QStringLiteral("GrubbsTest: number of data points is too low"));
    EXPECT_EQ(G, 0);
    Fill(v, {4, 4, 4, 4});
    EXPECT_EQ(GrubbsTest(v, 0.05, G), 0);
    EXPECT_EQ(G, 0);
    Fill(v, {2.1, 1.9, 2.0, 2.2, 1.8, 2.05, 9.0, 2.0});
    EXPECT_EQ(GrubbsTest(v, 0.05, G), 7);
    double mean = 0, var = 0;
    v.MeanVar(1, 8, mean, var);
    EXPECT_DOUBLE_EQ(G, (9.0 - mean) / std::sqrt(var));
    Fill(v, {2.1, 1.9, 2.0, 2.2, 1.8, 2.05, 2.3, 2.0});
    EXPECT_EQ(GrubbsTest(v, 0.05, G), 0);
    EXPECT_GT(G, 0);
}

// --- Kolmogorov-Smirnov and Lilliefors ---------------------------------------------------

double Distance(std::vector<double> x) {
    std::sort(x.begin(), x.end());
    const double n = double(x.size());
    double d = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double phi = gsl_cdf_ugaussian_P(x[i]);
        d = std::max({d, std::fabs((double(i) + 1) / n - phi), std::fabs(double(i) / n - phi)});
    }
    return d;
}

TEST(StatisOutliers, NaNOrInfinityGivesANaNStatisticAndNoOutlier) {
    // Once "no outlier" with G = 0 and Q = 0.125, as if the data were clean.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf}) {
        TVector v;
        Fill(v, {2.1, 1.9, 2.0, bad, 2.2, 1.8, 2.05, 9.0});
        double G = 0, Q = 0;
        EXPECT_EQ(GrubbsTest(v, 0.05, G), 0) << bad;
        EXPECT_TRUE(std::isnan(G)) << bad;
        EXPECT_EQ(DeanDixonTest(v, Dot050, Q), 0) << bad;
        EXPECT_TRUE(std::isnan(Q)) << bad;
    }
    // The normality statistics once skipped the NaN (an ordinary D over the others).
    for (const bool sorted : {false, true}) {
        TVector v;
        Fill(v, {0.3, -1.2, nan, 0.8, -0.4});
        EXPECT_TRUE(std::isnan(PerformKSNormalityTest(v, sorted))) << sorted;
        Fill(v, {0.3, -1.2, nan, 0.8, -0.4});
        EXPECT_TRUE(std::isnan(PerformLillieforsTest(v, sorted))) << sorted;
    }
}

TEST(StatisNormality, KsAndLillieforsSortAndStandardise) {
    const std::vector<double> raw{0.3, -1.2, 2.5, 0.8, -0.4, 1.1, 0.0, -2.1};
    TVector v;
    Fill(v, raw);
    const double d = PerformKSNormalityTest(v, false);
    std::vector<double> sorted = raw;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Values(v), sorted);
    EXPECT_NEAR(d, Distance(raw), 1e-7);

    // Given as sorted: not reordered.
    Fill(v, raw);
    PerformKSNormalityTest(v, true);
    EXPECT_EQ(Values(v), raw);

    std::vector<double> scaled;
    for (const double x : raw)
        scaled.push_back(10 + 3 * x);
    Fill(v, scaled);
    const double dl = PerformLillieforsTest(v, false);
    double mean = 0, sd = 0;
    for (const double x : scaled)
        mean += x;
    mean /= double(scaled.size());
    for (const double x : scaled)
        sd += (x - mean) * (x - mean);
    sd = std::sqrt(sd / double(scaled.size() - 1));
    std::vector<double> z;
    for (const double x : sorted)
        z.push_back((10 + 3 * x - mean) / sd);
    const std::vector<double> got = Values(v);
    for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(got[i], z[i], 1e-12);
    EXPECT_NEAR(dl, Distance(z), 1e-7);
}

// --- Shapiro-Wilk ---------------------------------------------------------------------------

TEST(StatisShapiroWilk, StatusCodes) {
    TVector v;
    double p = 0, W = 0;
    Fill(v, {1, 2});
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 1);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(W, 1);
    Fill(v, {3, 3, 3, 3, 3});
    W = -0.5; // a negative W is kept
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 6);
    EXPECT_EQ(W, -0.5);
    Fill(v, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    W = 0;
    EXPECT_EQ(ShapiroWilkTest(v, 1, p, W), 4);
    EXPECT_EQ(ShapiroWilkTest(v, -1, p, W), 4);
    EXPECT_EQ(ShapiroWilkTest(v, 41, p, W), 5);
    EXPECT_EQ(p, 1);

    Fill(v, NormalSample(5001, 99));
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 2);
    EXPECT_GT(W, 0.99);
    EXPECT_LE(W, 1);
    EXPECT_GT(p, 0);
    EXPECT_LE(p, 1);
    // Censored sample: the 30 smallest of 40.
    std::vector<double> s = NormalSample(40, 5);
    std::sort(s.begin(), s.end());
    s.resize(30);
    Fill(v, s);
    EXPECT_EQ(ShapiroWilkTest(v, 10, p, W), 0);
    EXPECT_GT(W, 0.8);
    EXPECT_GT(p, 0.001);
}

TEST(StatisShapiroWilk, PValuesOfThreeValuesAndOfSamples) {
    EXPECT_NEAR(1 - ShapiroWilkIntegral(0.75, 3, 0), 0, 1e-6);
    EXPECT_NEAR(1 - ShapiroWilkIntegral(1, 3, 0), 1, 1e-6);
    TVector v;
    double p = 0, W = 0;
    Fill(v, {1, 2, 3}); // evenly spaced: W = 1
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 0);
    EXPECT_NEAR(W, 1, 1e-12);
    EXPECT_NEAR(p, 1, 1e-6);
    Fill(v, {1, 1.0000001, 2}); // W at its least, 0.75
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 0);
    EXPECT_NEAR(W, 0.75, 1e-6);
    EXPECT_LT(p, 1e-3);

    std::vector<double> s = NormalSample(300, 12345);
    Fill(v, s);
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 0);
    EXPECT_GT(W, 0.98);
    EXPECT_GT(p, 0.01);
    s[17] = 25; // one extreme outlier
    Fill(v, s);
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 0);
    EXPECT_LT(W, 0.9);
    EXPECT_LT(p, 1e-6);
    // Small samples take the other branch of the p-value.
    Fill(v, {2.1, 1.9, 2.0, 2.2, 1.8, 2.05, 9.0, 2.0});
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 0);
    EXPECT_LT(p, 0.001);
    Fill(v, {-1.1, 0.2, 0.9, -0.3, 0.1, 1.4, -0.7, 0.5});
    EXPECT_EQ(ShapiroWilkTest(v, 0, p, W), 0);
    EXPECT_GT(p, 0.2);
}

} // namespace
