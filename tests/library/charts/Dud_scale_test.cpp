// The axis scale's settings, transform and copying.

#include "Dud_scale.h"

#include <gtest/gtest.h>

TEST(ScaleSettings, NewScaleHasTheInitialSettings) {
    TScale scale;
    EXPECT_EQ(scale.Width(), 400);
    EXPECT_EQ(scale.Height(), 400);
    EXPECT_EQ(scale.RangeLow(), 0);
    EXPECT_EQ(scale.RangeHigh(), 100);
    EXPECT_EQ(scale.MinTicks(), 3);
    EXPECT_EQ(scale.DecPlaces(), -2);
    EXPECT_EQ(scale.ScaleType(), sctXB);
    EXPECT_EQ(scale.NumTicks(), 0);
}
