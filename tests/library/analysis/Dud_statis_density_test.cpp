// Array percentile and kernel density estimate of Dud_statis: the selected
// order statistic and what it reorders, the status codes, the grid, the
// spacing walks at the ends, the extremes and the progress callback.

#include "Dud_statis.h"
#include "Dud_vector.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(StatisPercentile, SelectsTheOrderStatisticOfTheRangeOnly) {
    TDoubleArray data{9, 8, 7, 3, 5, 1, 0};
    double p = -1;
    EXPECT_EQ(PercentileOfArray(data, 0, 2, 4, p), 0);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(data[0], 9);
    EXPECT_EQ(data[1], 8);
    EXPECT_EQ(data[5], 1);
    EXPECT_EQ(data[6], 0);
    std::vector<double> range(data.begin() + 2, data.begin() + 5);
    std::sort(range.begin(), range.end());
    EXPECT_EQ(range, (std::vector<double>{3, 5, 7}));

    EXPECT_EQ(PercentileOfArray(data, 100, 0, 6, p), 0);
    EXPECT_EQ(p, 9);
    EXPECT_EQ(PercentileOfArray(data, 0, 0, 6, p), 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(PercentileOfArray(data, 50, 0, 6, p), 0); // k = Round(3.5) = 4
    EXPECT_EQ(p, 7);
}

TEST(StatisPercentile, RoundsTheRankHalfToEven) {
    // count 4: Prob 62.5 gives k = Round(2.5) = 2, Prob 87.5 gives Round(3.5) = 4 -> 3.
    TDoubleArray data{40, 10, 30, 20};
    double p = 0;
    ASSERT_EQ(PercentileOfArray(data, 62.5, 0, 3, p), 0);
    EXPECT_EQ(p, 30);
    ASSERT_EQ(PercentileOfArray(data, 37.5, 0, 3, p), 0); // Round(1.5) = 2
    EXPECT_EQ(p, 30);
    ASSERT_EQ(PercentileOfArray(data, 87.5, 0, 3, p), 0);
    EXPECT_EQ(p, 40);
}

TEST(StatisPercentile, StatusCodesOverrideInOrder) {
    TDoubleArray data{1, 2, 3};
    struct Case {
        double prob;
        int low, high, status;
    };
    const Case cases[] = {
        {50, 0, 3, -1},  {50, -1, 2, -1}, {50, 2, 1, -3}, {101, 0, 2, -2},
        {-1, 0, 2, -2},  {NAN, 0, 2, -2}, {50, 3, 1, -3}, // out of range and reversed: -3 wins
        {101, 5, 1, -2},                                  // all three: -2 wins
    };
    for (const Case& c : cases) {
        double p = 7;
        EXPECT_EQ(PercentileOfArray(data, c.prob, c.low, c.high, p), c.status)
            << c.prob << " " << c.low;
        EXPECT_EQ(p, 0);
    }
    EXPECT_EQ(data, (TDoubleArray{1, 2, 3}));
}

struct Progress {
    static inline std::vector<double> counts, percents;
    static void Record(TObject* sender, double count, double percent) {
        EXPECT_EQ(sender, nullptr);
        counts.push_back(count);
        percents.push_back(percent);
    }
};

TEST(StatisDensity, GridSizeKernelFactorAndProgress) {
    TVector data, density;
    data.Resize(3);
    data.SetElem(1, 3), data.SetElem(2, 1), data.SetElem(3, 2);
    int minIx = -5, maxIx = -5;
    Progress::counts.clear();
    Progress::percents.clear();
    EstimateProbDensity(data, density, 0, 4, 0, 0.5, 5, minIx, maxIx, &Progress::Record);
    EXPECT_EQ(density.NrOfElem(), 11);
    EXPECT_EQ(data.Elem(1), 1);
    EXPECT_EQ(data.Elem(3), 3);
    ASSERT_EQ(Progress::counts.size(), 3u + 11u);
    for (std::size_t i = 0; i < Progress::counts.size(); ++i)
        EXPECT_EQ(Progress::counts[i], double(i + 1));
    EXPECT_GT(Progress::percents.back(), 100);
    EXPECT_NEAR(Progress::percents.back(), 100.0 * 14 / 13, 1e-12);

    // Gaps of 1 >= Radius 0.5 and |x_1| >= 0.5: every width stays 0.5, times
    // factor 1 (0 given). Density at grid point 2.0 (element 6):
    const double c = 0.3989422804014327;
    const auto kernel = [&](double x, double xj) {
        return std::exp(-0.5 * std::pow((x - xj) / 0.5, 2)) / 0.5;
    };
    const double expect = c * (kernel(2, 1) + kernel(2, 2) + kernel(2, 3)) / 3;
    EXPECT_NEAR(density.Elem(6), expect, 1e-14);
    // Symmetric about 2: elements 1 and 11 are the equal minima, the first wins.
    EXPECT_EQ(minIx, 1);
    EXPECT_NEAR(density.Elem(1), density.Elem(11), 1e-15);

    TVector big;
    big.Resize(2);
    big.SetElem(1, 1), big.SetElem(2, 2);
    EstimateProbDensity(big, density, 0, 3, 1, 0.1, 20000, minIx, maxIx, nullptr);
    EXPECT_EQ(density.NrOfElem(), 10001);
}

TEST(StatisDensity, SpacingWalksStayOnTheData) {
    // Values far from 0 with a Radius wider than the data: the widths are the
    // mean neighbour spacing, never the distance to a phantom 0 at the ends.
    TVector data, density;
    data.Resize(3);
    data.SetElem(1, 100), data.SetElem(2, 101), data.SetElem(3, 102);
    int minIx = 0, maxIx = 0;
    EstimateProbDensity(data, density, 98, 104, 1, 10, 10, minIx, maxIx, nullptr);
    // Every point's walks only cross gaps of 1, so every width is 1.
    const double c = 0.3989422804014327;
    for (int s = 0; s <= 10; ++s) {
        const double x = 98 + s * 0.6;
        double sum = 0;
        for (const double xj : {100.0, 101.0, 102.0})
            sum += std::exp(-0.5 * (x - xj) * (x - xj));
        EXPECT_NEAR(density.Elem(s + 1), c * sum / 3, 1e-14) << s;
    }
    EXPECT_EQ(maxIx, 6); // x = 101
    EXPECT_EQ(minIx, 1);
}

TEST(StatisDensity, FirstOfEqualExtremesWin) {
    TVector data, density;
    data.Resize(2);
    data.SetElem(1, 8), data.SetElem(2, 2);
    int minIx = 0, maxIx = 0;
    // Grid 0, 1, ..., 10, widths 1: equal peaks at 2 and 8 (elements 3 and 9).
    EstimateProbDensity(data, density, 0, 10, 1, 1, 10, minIx, maxIx, nullptr);
    ASSERT_EQ(density.Elem(3), density.Elem(9));
    EXPECT_EQ(maxIx, 3);
    EXPECT_EQ(minIx, 6);

    // One point at 5: equal minima at both ends (elements 1 and 11).
    data.Resize(1);
    data.SetElem(1, 5);
    EstimateProbDensity(data, density, 0, 10, 1, 1, 10, minIx, maxIx, nullptr);
    ASSERT_EQ(density.Elem(1), density.Elem(11));
    EXPECT_EQ(minIx, 1);
    EXPECT_EQ(maxIx, 6);
}

} // namespace
