#include "RtlRandom.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

TEST(RtlRandom, LcgSequenceFromSeedZero) {
    SetRandSeed(0);
    int draws[5];
    for (int& d : draws)
        d = Random(256);
    EXPECT_EQ(std::vector<int>(draws, draws + 5), (std::vector<int>{0, 8, 220, 51, 69}));
    std::uint32_t state = 0;
    for (int i = 0; i < 5; ++i)
        state = state * 134775813u + 1u;
    EXPECT_EQ(RandSeed(), state);
}

TEST(RtlRandom, RealsAndBoundsStayInRange) {
    SetRandSeed(0);
    EXPECT_DOUBLE_EQ(Random(), 1.0 / 4294967296.0); // state 1 after the first step
    // The largest state: (2^32 - 1) / 2^32 is the largest real.
    SetRandSeed(0x4D60AE66u); // steps to 0xFFFFFFFF
    EXPECT_DOUBLE_EQ(Random(), 4294967295.0 / 4294967296.0);
    for (int i = 0; i < 20000; ++i) {
        const double u = Random();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    for (int i = 0; i < 2000; ++i) {
        const int v = Random(std::numeric_limits<std::int32_t>::max());
        ASSERT_GE(v, 0);
    }
    // A bound of 0 or below gives 0 and still steps the state.
    SetRandSeed(7);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(RandSeed(), (7u * 134775813u + 1u) * 134775813u + 1u);
}
