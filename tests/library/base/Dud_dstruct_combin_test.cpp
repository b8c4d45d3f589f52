#include "Dud_dstruct.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TCombination Make(std::initializer_list<int> items) {
    TCombination c{};
    c[0] = std::uint8_t(items.size());
    int i = 1;
    for (int v : items)
        c[std::size_t(i++)] = std::uint8_t(v);
    return c;
}

std::vector<int> Items(const TCombination& c) {
    return std::vector<int>(c.begin() + 1, c.begin() + 1 + c[0]);
}

} // namespace

TEST(NextCombination, VisitsEverySubsetInOrder) {
    TCombination c = Make({1, 2});
    std::vector<std::vector<int>> seen{Items(c)};
    while (NextCombination(c, 4))
        seen.push_back(Items(c));
    EXPECT_EQ(seen,
              (std::vector<std::vector<int>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
    EXPECT_EQ(Items(c), (std::vector<int>{3, 4}));

    c = Make({1, 2, 3});
    int results = 0;
    while (NextCombination(c, 5))
        ++results;
    EXPECT_EQ(results, 9);
    EXPECT_EQ(Items(c), (std::vector<int>{3, 4, 5}));
    c = Make({1, 2, 3});
    EXPECT_FALSE(NextCombination(c, 3));
    EXPECT_EQ(Items(c), (std::vector<int>{1, 2, 3}));
    c = Make({1});
    EXPECT_FALSE(NextCombination(c, 1));
}

TEST(NextCombination, RefusesInputOutsideItsLimits) {
    for (const auto& [comb, n] : std::vector<std::pair<TCombination, int>>{{Make({}), 5},
                                                                           {Make({1, 2}), 1},
                                                                           {Make({0, 2}), 5},
                                                                           {Make({2, 2}), 5},
                                                                           {Make({3, 1}), 5},
                                                                           {Make({1, 9}), 5},
                                                                           {Make({1, 2}), 256},
                                                                           {Make({1, 2}), -1}}) {
        TCombination c = comb;
        EXPECT_FALSE(NextCombination(c, n));
        EXPECT_EQ(c, comb);
    }
    TCombination full{};
    full[0] = 255;
    for (int i = 1; i <= 255; ++i)
        full[std::size_t(i)] = std::uint8_t(i);
    EXPECT_FALSE(NextCombination(full, 255));
}

TEST(NextPermutation, SweepingOrderAndCounts) {
    TCombination p = Make({1, 2, 3});
    std::vector<std::vector<int>> seen{Items(p)};
    while (NextPermutation(p))
        seen.push_back(Items(p));
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{
                        {1, 2, 3}, {2, 1, 3}, {2, 3, 1}, {1, 3, 2}, {3, 1, 2}, {3, 2, 1}}));
    EXPECT_EQ(Items(p), (std::vector<int>{3, 2, 1}));

    for (const auto& [m, count] :
         std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {4, 23}, {6, 719}}) {
        TCombination q{};
        q[0] = std::uint8_t(m);
        for (int i = 1; i <= m; ++i)
            q[std::size_t(i)] = std::uint8_t(i);
        int results = 0;
        while (NextPermutation(q))
            ++results;
        EXPECT_EQ(results, count) << m;
    }
}

TEST(NextPermutation, RefusesWhatIsNoPermutation) {
    for (const TCombination& bad :
         {Make({}), Make({1, 1}), Make({0, 1}), Make({1, 3}), Make({2, 9, 1})}) {
        TCombination p = bad;
        EXPECT_FALSE(NextPermutation(p));
        EXPECT_EQ(p, bad);
    }
}

TEST(IndexOfNearestArrayValue, FirstOfTheNearest) {
    EXPECT_EQ(IndexOfNearestArrayValue(2.5, TDoubleArray{1, 2, 3}), 1);
    EXPECT_EQ(IndexOfNearestArrayValue(2.5, TDoubleArray{}), -1);
    EXPECT_EQ(IndexOfNearestArrayValue(-7.0, TDoubleArray{5, -6.5, -7.5, 100}), 1);
    EXPECT_EQ(IndexOfNearestArrayValue(0.0, TDoubleArray{HUGE_VAL, -HUGE_VAL}), -1);
    EXPECT_EQ(IndexOfNearestArrayValue(10, TIntArray{7, 13, 10}), 2);
    EXPECT_EQ(IndexOfNearestArrayValue(10, TIntArray{}), -1);
    // Differences beyond 32 bits: INT_MIN is far from INT_MAX, 0 is nearer.
    EXPECT_EQ(IndexOfNearestArrayValue(INT_MAX, TIntArray{INT_MIN, 0}), 1);
    EXPECT_EQ(IndexOfNearestArrayValue(INT_MIN, TIntArray{INT_MAX, -5}), 1);
}
