// TRandGen of Dud_statis: resolution limits, table access, abscissae, the
// scaling methods and the distribution of the draws.

#include "Dud_statis.h"
#include "RtlRandom.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(StatisRandGen, ResolutionIsLimitedAndResetsTheTable) {
    TRandGen gen;
    EXPECT_EQ(gen.Resolution(), 500);
    EXPECT_EQ(gen.Probability(500), 1.0);
    gen.SetProbability(1, 0.25);
    gen.SetResolution(5);
    EXPECT_EQ(gen.Resolution(), 10);
    EXPECT_EQ(gen.Probability(1), 1.0);
    gen.SetProbability(1, 0.25);
    gen.SetResolution(5000);
    EXPECT_EQ(gen.Resolution(), 4000);
    EXPECT_EQ(gen.Probability(1), 1.0);
    EXPECT_EQ(gen.Probability(4000), 1.0);
}

TEST(StatisRandGen, ProbabilityClampsAndIgnoresOutsideIndices) {
    TRandGen gen;
    gen.SetResolution(10);
    gen.SetProbability(0, 0.5);
    gen.SetProbability(11, 0.5);
    EXPECT_EQ(gen.Probability(0), 0);
    EXPECT_EQ(gen.Probability(11), 0);
    EXPECT_EQ(gen.Probability(10), 1.0);
    gen.SetProbability(3, 1.5);
    EXPECT_EQ(gen.Probability(3), 1.0);
    gen.SetProbability(3, -2);
    EXPECT_EQ(gen.Probability(3), 0.0);
}

TEST(StatisRandGen, LambdaAndItsIndex) {
    TRandGen gen;
    gen.SetResolution(10);
    gen.SetLowBorder(0);
    gen.SetHighBorder(10);
    EXPECT_EQ(gen.Lambda(1), 0);
    EXPECT_EQ(gen.Lambda(10), 9);
    EXPECT_EQ(gen.Lambda(11), 10);
    EXPECT_EQ(gen.Lambda(0), 0);
    EXPECT_EQ(gen.IndexOfLambda(9.99), 10);
    EXPECT_EQ(gen.IndexOfLambda(10), 11);
    EXPECT_EQ(gen.IndexOfLambda(-0.1), 0);
    EXPECT_EQ(gen.IndexOfLambda(0), 1);
    EXPECT_EQ(gen.IndexOfLambda(3.5), 4);
}

TEST(StatisRandGen, StandardizeAndNormalize) {
    TRandGen gen;
    gen.SetResolution(10);
    for (int i = 1; i <= 10; ++i)
        gen.SetProbability(i, 0);
    EXPECT_FALSE(gen.Standardize());
    EXPECT_EQ(gen.Probability(5), 0);
    gen.SetProbability(4, 0.4);
    gen.SetProbability(5, 0.2);
    EXPECT_TRUE(gen.Standardize());
    EXPECT_EQ(gen.Probability(4), 1.0);
    EXPECT_DOUBLE_EQ(gen.Probability(5), 0.5);

    gen.UniformDistri();
    gen.Normalize();
    EXPECT_EQ(gen.Probability(1), 1.0);
    gen.SetProbability(1, 0.2);
    gen.SetProbability(2, 0.6);
    for (int i = 3; i <= 10; ++i)
        gen.SetProbability(i, 0.4);
    gen.Normalize();
    EXPECT_EQ(gen.Probability(1), 0);
    EXPECT_EQ(gen.Probability(2), 1);
    EXPECT_DOUBLE_EQ(gen.Probability(3), 0.5);
}

TEST(StatisRandGen, ShapesFollowTheDensities) {
    TRandGen gen;
    gen.SetResolution(20);
    gen.SetLowBorder(-2);
    gen.SetHighBorder(8);
    gen.NormalDistri(1, 2);
    EXPECT_NEAR(gen.Probability(7), 1.0, 1e-15); // Lambda(7) = 1
    EXPECT_NEAR(gen.Probability(1), std::exp(-0.5 * 9 / 4), 1e-15);
    gen.Chi2Distri(3);
    EXPECT_EQ(gen.Probability(1), 0);
    EXPECT_EQ(gen.Probability(9), Chi2DistriDensity(2, 3));
    gen.FDistri(3, 5);
    EXPECT_EQ(gen.Probability(5), 0); // x = 0
    EXPECT_EQ(gen.Probability(9), FDistriDensity(2, 3, 5));
    gen.tDistri(4);
    EXPECT_EQ(gen.Probability(1), tDistriDensity(-2, 4));
    gen.WeibullDistri(2, 3);
    EXPECT_EQ(gen.Probability(9), WeibullDensity(2, 2, 3));
}

// Draws against the sampled shape: within a bin the density is linear from
// the bin's entry to the next (to 0 in the last bin), so bin b holds the
// share (P[b] + P[b+1]) / 2 of the total.
TEST(StatisRandGen, DrawsFollowTheTableByChiSquare) {
    SetRandSeed(20261213);
    TRandGen gen;
    constexpr int kBins = 40;
    gen.SetResolution(kBins);
    gen.SetLowBorder(-4);
    gen.SetHighBorder(4);
    gen.NormalDistri(0, 1);
    std::vector<double> share(kBins);
    double total = 0;
    for (int b = 1; b <= kBins; ++b) {
        share[std::size_t(b - 1)] = (gen.Probability(b) + gen.Probability(b + 1)) / 2;
        total += share[std::size_t(b - 1)];
    }
    constexpr int kDraws = 100000;
    std::vector<int> counts(kBins, 0);
    for (int i = 0; i < kDraws; ++i) {
        const double x = gen.Random();
        ASSERT_GE(x, -4);
        ASSERT_LT(x, 4);
        ++counts[std::size_t(gen.IndexOfLambda(x) - 1)];
    }
    double chi2 = 0;
    for (int b = 0; b < kBins; ++b) {
        const double expected = kDraws * share[std::size_t(b)] / total;
        chi2 +=
            (counts[std::size_t(b)] - expected) * (counts[std::size_t(b)] - expected) / expected;
    }
    EXPECT_GT(1 - chi2DistriIntegral(chi2, kBins - 1), 0.001) << chi2;
}

TEST(StatisRandGen, DegenerateTablesAndBordersEnd) {
    SetRandSeed(7);
    TRandGen gen; // borders 0 and 0
    EXPECT_EQ(gen.Random(), 0);
    gen.SetLowBorder(2);
    gen.SetHighBorder(2);
    EXPECT_EQ(gen.Random(), 2);
    gen.SetHighBorder(3);
    gen.SetResolution(10);
    for (int i = 1; i <= 10; ++i)
        gen.SetProbability(i, 0);
    // Every draw is rejected: the 100,001st position is returned.
    const std::uint32_t seed = 11;
    SetRandSeed(seed);
    const double x = gen.Random();
    EXPECT_GE(x, 2);
    EXPECT_LT(x, 3);
    // Each draw takes three numbers (bin, position, acceptance).
    SetRandSeed(seed);
    for (int i = 0; i < 3 * 100001; ++i)
        Random();
    const std::uint32_t after = RandSeed();
    SetRandSeed(seed);
    gen.Random();
    EXPECT_EQ(RandSeed(), after);
}

} // namespace
