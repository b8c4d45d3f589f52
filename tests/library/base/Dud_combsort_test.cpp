#include "Dud_combsort.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(CombSort, GapSequenceFor100And5000) {
    std::vector<long long> gaps;
    for (long long g = CombSortNextGap(100);; g = CombSortNextGap(g)) {
        gaps.push_back(g);
        if (g == 1)
            break;
    }
    EXPECT_EQ(gaps, (std::vector<long long>{76, 58, 44, 33, 25, 19, 14, 10, 7, 5, 3, 2, 1}));
    // The matrix sorts start from last - first: 4999 for 5000 rows.
    EXPECT_EQ(CombSortNextGap(4999), 3845);
    EXPECT_EQ(CombSortNextGap(3845), 2957);
    EXPECT_EQ(CombSortNextGap(2957), 2274);
    for (long long g = 1; g < 100000; g += 7)
        EXPECT_EQ(CombSortNextGap(g), std::max(1LL, g * 10 / 13)) << g;
}

TEST(CombSort, SortsNeverExchangesEqualKeysAndCountsPasses) {
    std::vector<int> v = {3, 1, 2, 2, 5, 0};
    int exchanges = 0;
    ProcStat = 0;
    CombSort(
        0, static_cast<long long>(v.size()) - 1,
        [&](long long i, long long j) { return v[i] > v[j]; },
        [&](long long i, long long j) {
            EXPECT_NE(v[i], v[j]);
            std::swap(v[i], v[j]);
            ++exchanges;
        });
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 2, 3, 5}));
    EXPECT_GT(exchanges, 0);
    EXPECT_GE(ProcStat.load(), 4); // gaps 4, 3, 2, 1 at least

    ProcStat = 0;
    std::vector<int> one = {1};
    CombSort(
        0, 0, [&](long long, long long) { return false; }, [&](long long, long long) {});
    EXPECT_EQ(ProcStat.load(), 0);
    ProcStat = 0;
}
