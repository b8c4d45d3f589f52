#include "JulianDay.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(JulianDay, DatesAtZeroHours) {
    const struct {
        int Year, Month, Day;
        float JD;
    } cases[] = {
        {2024, 3, 15, 2460384.5f}, {2024, 1, 15, 2460324.5f},  {2024, 2, 15, 2460355.5f},
        {2000, 1, 6, 2451549.5f},  {2000, 1, 1, 2451544.5f},   {2024, 12, 31, 2460675.5f},
        {2100, 3, 1, 2488128.5f},  {1999, 12, 31, 2451543.5f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JulianDayOfDate(c.Year, c.Month, c.Day), c.JD)
            << c.Year << '-' << c.Month << '-' << c.Day;
}

TEST(JulianDay, MoonAge) {
    EXPECT_EQ(MoonAgeOfJulianDay(2451549.5f), 0.0f);
    EXPECT_NEAR(MoonAgeOfJulianDay(2451578.5f), 29.0, 1e-4);     // 0.982 of a lunation
    EXPECT_NEAR(MoonAgeOfJulianDay(2451579.5f), 1 - 0.53, 1e-3); // the next lunation
    // Before the reference new Moon the age counts from the lunation before it.
    EXPECT_NEAR(MoonAgeOfJulianDay(2451548.5f), 28.53, 1e-3);
    for (float jd = 2440000.5f; jd < 2470000.5f; jd += 7) {
        const float age = MoonAgeOfJulianDay(jd);
        EXPECT_GE(age, 0) << jd;
        EXPECT_LT(age, 29.53f) << jd;
    }
}
