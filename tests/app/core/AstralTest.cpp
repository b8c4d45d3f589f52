#include "Astral.h"

#include "ApparentPlace.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace {
struct Instant {
    int Year;  // calendar year
    int Month; // 1 to 12
    int Day;
    int Hour;
    int Minute;
    int Second;
};

Astral At(double latitude, double longitude, const Instant& t) {
    Astral a;
    a.Latitude = latitude;
    a.Longitude = longitude;
    a.UtcYear = t.Year - 1900;
    a.UtcMonth = t.Month - 1;
    a.UtcDay = t.Day;
    a.UtcHour = t.Hour;
    a.UtcMinute = t.Minute;
    a.UtcSecond = t.Second;
    return a;
}

// The place of date ComputeObject turns into an hour angle for a J2000 position at t.
TPlaceOfDate PlaceAt(const Instant& t, double ra, double dec) {
    const int mjd = static_cast<int>(AstralDayNumber(t.Year, t.Month, t.Day, 0)) + 51543;
    return PlaceOfDate(ApparentFrameOfHour(mjd, t.Hour + (t.Minute + t.Second / 60.0) / 60.0), ra,
                       dec);
}

void SetTime(Astral& a, const Instant& t) {
    a.UtcYear = t.Year - 1900;
    a.UtcMonth = t.Month - 1;
    a.UtcDay = t.Day;
    a.UtcHour = t.Hour;
    a.UtcMinute = t.Minute;
    a.UtcSecond = t.Second;
}

const Instant kSolstice{2024, 6, 21, 12, 0, 0};
} // namespace

TEST(Astral, WorkedExampleAt45North10East) {
    EXPECT_DOUBLE_EQ(AstralDayNumber(2024, 6, 21, 12.0), 8939.5);

    Astral sun = At(45, 10, kSolstice);
    EXPECT_TRUE(sun.ComputeSun());
    EXPECT_NEAR(sun.SiderealTime, 6.6788, 5e-5);
    EXPECT_NEAR(sun.Azimuth, 202.93, 0.005);
    EXPECT_NEAR(sun.Elevation, 67.08, 0.005);

    Astral moon = At(45, 10, kSolstice);
    moon.Frequency = 1296.0;
    EXPECT_FALSE(moon.ComputeMoon());
    EXPECT_NEAR(moon.Azimuth, 44.88, 0.005);
    EXPECT_NEAR(moon.Elevation, -68.48, 0.005);
    EXPECT_NEAR(moon.MoonDistance, 382394, 0.5);
    EXPECT_NEAR(moon.MoonRangeRate, -0.1303, 5e-5);
    EXPECT_NEAR(moon.Doppler, 1126.5, 0.05);
    EXPECT_NEAR(moon.Degradation, -1.32, 0.005);
    EXPECT_GE(moon.MoonHourAngle, -180);
    EXPECT_LE(moon.MoonHourAngle, 180);

    Astral object = At(45, 10, kSolstice);
    // Cygnus A's J2000 position carried to the date; taken as of the date it would stand at
    // azimuth 345.20, elevation -2.47.
    EXPECT_FALSE(object.ComputeObject(19.991, 40.733));
    EXPECT_NEAR(object.Azimuth, 345.05, 0.005);
    EXPECT_NEAR(object.Elevation, -2.37, 0.005);
    EXPECT_NEAR(object.SiderealTime, 6.6788, 5e-5);
}

TEST(Astral, ObjectAndSunClearTheMoonOutputs) {
    Astral a = At(45, 10, kSolstice);
    a.Frequency = 1296.0;
    a.ComputeMoon();
    ASSERT_NE(a.Doppler, 0);
    a.ComputeObject(19.991, 40.733);
    EXPECT_EQ(a.Doppler, 0);
    EXPECT_EQ(a.MoonDistance, 0);
    EXPECT_EQ(a.Degradation, 0);

    a.ComputeMoon();
    ASSERT_NE(a.MoonDistance, 0);
    a.ComputeSun();
    EXPECT_EQ(a.Doppler, 0);
    EXPECT_EQ(a.MoonDistance, 0);
    EXPECT_EQ(a.Degradation, 0);
}

// One object serving a whole table gives what fresh objects give, whatever
// the previous call or a preset output left in it.
TEST(Astral, ReusedObjectMatchesFreshObjects) {
    Astral reused = At(-33.9, 151.2, kSolstice);
    reused.Frequency = 432.0;
    reused.Elevation = 1e9;
    for (int step = 0; step < 48; ++step) {
        const Instant t{2024, 12, 31, step / 2, (step % 2) * 30 + step % 7, step % 60};
        for (int op = 0; op < 3; ++op) {
            Astral fresh = At(-33.9, 151.2, t);
            fresh.Frequency = 432.0;
            SetTime(reused, t);
            bool a = false;
            bool b = false;
            switch ((op + step) % 3) {
            case 0:
                a = reused.ComputeMoon();
                b = fresh.ComputeMoon();
                break;
            case 1:
                a = reused.ComputeSun();
                b = fresh.ComputeSun();
                break;
            default:
                a = reused.ComputeObject(5.5, -5.4);
                b = fresh.ComputeObject(5.5, -5.4);
            }
            EXPECT_EQ(a, b);
            EXPECT_EQ(reused.Azimuth, fresh.Azimuth) << step << ' ' << op;
            EXPECT_EQ(reused.Elevation, fresh.Elevation) << step << ' ' << op;
            EXPECT_EQ(reused.Doppler, fresh.Doppler);
            EXPECT_EQ(reused.MoonDistance, fresh.MoonDistance);
            EXPECT_EQ(reused.Degradation, fresh.Degradation);
            EXPECT_EQ(reused.SiderealTime, fresh.SiderealTime);
        }
    }
}

// The day number counts days without a gap over month and year ends,
// January and February included.
TEST(Astral, DayNumberIsContinuousFrom1950To2099) {
    using namespace std::chrono;
    EXPECT_EQ(AstralDayNumber(1999, 12, 31, 0), 0);
    EXPECT_EQ(AstralDayNumber(2000, 1, 1, 0), 1);
    const sys_days epoch = year_month_day{year{1999}, December, day{31}};
    for (sys_days d = sys_days{year_month_day{year{1950}, January, day{1}}};
         d < sys_days{year_month_day{year{2100}, January, day{1}}}; d += days{1}) {
        const year_month_day ymd{d};
        const double expected = (d - epoch).count();
        ASSERT_EQ(AstralDayNumber(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()), 0),
                  expected)
            << int(ymd.year()) << '-' << unsigned(ymd.month()) << '-' << unsigned(ymd.day());
    }
}

// The velocity comes from the position 100 s earlier; in the first 100 s of
// a day that is a negative universal time on the same date, which must be
// the end of the previous day.
TEST(Astral, MoonVelocityContinuousAcrossMidnightMonthAndYearEnds) {
    const struct {
        Instant Before;
        Instant After;
    } boundaries[] = {
        {{2024, 6, 20, 23, 59, 59}, {2024, 6, 21, 0, 0, 0}},
        {{2024, 1, 31, 23, 59, 59}, {2024, 2, 1, 0, 0, 0}},
        {{2024, 2, 29, 23, 59, 59}, {2024, 3, 1, 0, 0, 0}},
        {{2023, 2, 28, 23, 59, 59}, {2023, 3, 1, 0, 0, 0}},
        {{2024, 12, 31, 23, 59, 59}, {2025, 1, 1, 0, 0, 0}},
    };
    for (const auto& b : boundaries) {
        for (double latitude : {52.0, -20.0}) {
            Astral before = At(latitude, 5, b.Before);
            Astral after = At(latitude, 5, b.After);
            before.Frequency = after.Frequency = 1296;
            before.ComputeMoon();
            after.ComputeMoon();
            // The topocentric range rate turns with the Earth by a few 1e-5 km/s per second.
            EXPECT_NEAR(after.MoonRangeRate, before.MoonRangeRate, 1e-4)
                << b.After.Year << '-' << b.After.Month;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(after.MoonVel[axis], before.MoonVel[axis], 1e-4);
            EXPECT_NEAR(after.Doppler, before.Doppler, 1.0);
        }
        // 30 s into the day the earlier position is that of 23:58:50 the day before.
        Instant early = b.After;
        early.Second = 30;
        Astral a = At(45, 10, early);
        a.ComputeMoon();
        Instant previous = b.Before;
        previous.Minute = 58;
        previous.Second = 50;
        Astral p = At(45, 10, previous);
        p.ComputeMoon();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(a.MoonPosBefore[axis], p.MoonPos[axis], 1e-6);
    }
}

TEST(Astral, MoonOutputsStayInTheirRangesOverAMonth) {
    Astral a = At(60, -150, kSolstice);
    a.Frequency = 10368;
    for (int hour = 0; hour < 30 * 24; hour += 5) {
        SetTime(a, {2024, 3, 1 + hour / 24, hour % 24, 17, 3});
        const bool up = a.ComputeMoon();
        EXPECT_EQ(up, a.Elevation >= 0);
        EXPECT_GE(a.MoonHourAngle, -180);
        EXPECT_LE(a.MoonHourAngle, 180);
        EXPECT_GE(a.Azimuth, 0);
        EXPECT_LT(a.Azimuth, 360);
        EXPECT_GE(a.SiderealTime, 0);
        EXPECT_LT(a.SiderealTime, 24);
        EXPECT_GT(a.MoonDistance, 356000);
        EXPECT_LT(a.MoonDistance, 407000);
        // Doppler is positive exactly while the Moon approaches.
        EXPECT_EQ(a.Doppler > 0, a.MoonRangeRate < 0);
    }
}

// On the equator the general parallax formula divides zero by zero; its
// limit is used there, so the Moon is found and matches nearby latitudes.
TEST(Astral, MoonOnTheEquator) {
    for (int hour = 0; hour < 24; hour += 3) {
        const Instant t{2024, 9, 14, hour, 0, 0};
        Astral equator = At(0, 30, t);
        Astral near = At(1e-9, 30, t);
        equator.Frequency = near.Frequency = 144;
        equator.ComputeMoon();
        near.ComputeMoon();
        ASSERT_TRUE(std::isfinite(equator.Elevation)) << hour;
        ASSERT_TRUE(std::isfinite(equator.Azimuth)) << hour;
        EXPECT_NEAR(equator.MoonTopoDec, near.MoonTopoDec, 1e-6);
        EXPECT_NEAR(equator.Elevation, near.Elevation, 1e-6);
        EXPECT_NEAR(equator.Azimuth, near.Azimuth, 1e-6);
    }
}

// A position exactly at the zenith: elevation 90 (never not-a-number, which
// rounding past 1 in the sine of the elevation would give) and above the horizon.
TEST(Astral, ObjectAtTheZenith) {
    for (double latitude = -85; latitude <= 85; latitude += 0.37) {
        Astral a = At(latitude, 10, kSolstice);
        a.ComputeObject(0, 0);
        const double st = a.SiderealTime;
        // The J2000 position whose place of date is the zenith.
        double ra = st;
        double dec = latitude;
        for (int step = 0; step < 4; ++step) {
            const TPlaceOfDate place = PlaceAt(kSolstice, ra, dec);
            ra -= std::remainder(place.RightAscension - st, 24.0);
            dec -= place.Declination - latitude;
        }
        EXPECT_TRUE(a.ComputeObject(ra, dec)) << latitude;
        EXPECT_NEAR(a.Elevation, 90, 1e-4) << latitude;
        EXPECT_TRUE(std::isfinite(a.Azimuth)) << latitude;
        EXPECT_GE(a.Azimuth, 0);
        EXPECT_LT(a.Azimuth, 360);
    }
}

namespace {
// The fixed-position computation as it was when it took the sidereal time from the Moon
// theory: ComputeMoon leaves that sidereal time, and the hour angle goes to the horizon
// through the spherical transformation written out in full.
void ObjectThroughMoonTheory(Astral& a, double ra, double dec, double& azimuth, double& elevation) {
    a.Frequency = 1296.0;
    a.ComputeMoon();
    const double pi = 3.141592653589793;
    const double k = 180 / pi;
    const double H = (a.SiderealTime - ra) * 15;
    const double ao = pi;
    const double bo = pi / 2 - a.Latitude / k;
    const double ap = 0;
    const double bp = a.Latitude / k;
    const double a1 = H / k;
    const double b1 = dec / k;
    const double SB0 = std::sin(bo), CB0 = std::cos(bo), SBP = std::sin(bp), CBP = std::cos(bp);
    const double SB1 = std::sin(b1), CB1 = std::cos(b1);
    const double SB2 = SBP * SB1 + CBP * CB1 * std::cos(ap - a1);
    const double CB2 = std::sqrt(std::max(0.0, 1 - SB2 * SB2));
    const double b2 = std::atan(SB2 / CB2);
    const double SAA = std::sin(ap - a1) * CB1 / CB2;
    const double CAA = (SB1 - SB2 * SBP) / (CB2 * CBP);
    const double CBB = SB0 / CBP;
    const double SBB = std::sin(ap - ao) * CB0;
    const double SA2 = SAA * CBB - CAA * SBB;
    const double CA2 = CAA * CBB + SAA * SBB;
    double T = 0;
    if (CA2 <= 0)
        T = (1 - CA2) / SA2;
    if (CA2 > 0)
        T = SA2 / (1 + CA2);
    double a2 = 2 * std::atan(T);
    if (a2 < 0)
        a2 += 2 * pi;
    azimuth = a2 * k;
    elevation = b2 * k;
}
} // namespace

// ComputeObject takes the sidereal time without the Moon theory: over random instants (1950 to
// 2099), observers and positions its sidereal time, azimuth and elevation equal the Moon-theory
// route's, given the same place of date, to the last bit.
TEST(Astral, ObjectSiderealTimeWithoutMoonTheoryIsBitIdentical) {
    std::mt19937_64 random(20250101);
    std::uniform_int_distribution<int> year(1950, 2099), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), second(0, 59);
    std::uniform_real_distribution<double> latitude(-89.9, 89.9), longitude(-180, 180), ra(0, 24),
        dec(-90, 90);
    Astral reused; // one object over all samples, latitude changing each time
    for (int sample = 0; sample < 100000; ++sample) {
        const Instant t{year(random), month(random),  day(random),
                        hour(random), minute(random), second(random)};
        const double lat = latitude(random);
        const double lon = longitude(random);
        const double r = ra(random);
        const double d = dec(random);

        Astral old = At(lat, lon, t);
        double azimuth = 0;
        double elevation = 0;
        const TPlaceOfDate place = PlaceAt(t, r, d);
        ObjectThroughMoonTheory(old, place.RightAscension, place.Declination, azimuth, elevation);

        reused.Latitude = lat;
        reused.Longitude = lon;
        SetTime(reused, t);
        const bool above = reused.ComputeObject(r, d);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(reused.SiderealTime),
                  std::bit_cast<std::uint64_t>(old.SiderealTime))
            << sample;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(reused.Azimuth),
                  std::bit_cast<std::uint64_t>(azimuth))
            << sample;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(reused.Elevation),
                  std::bit_cast<std::uint64_t>(elevation))
            << sample;
        ASSERT_EQ(above, elevation >= 0);
    }
}

// The Moon's direction alone equals ComputeMoon's azimuth, elevation and distance to the last
// bit, and clears the echo outputs.
TEST(Astral, MoonDirectionEqualsComputeMoon) {
    std::mt19937_64 random(20250102);
    std::uniform_int_distribution<int> year(1950, 2099), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), second(0, 59);
    std::uniform_real_distribution<double> latitude(-89.9, 89.9), longitude(-180, 180);
    for (int sample = 0; sample < 10000; ++sample) {
        const Instant t{year(random), month(random),  day(random),
                        hour(random), minute(random), second(random)};
        Astral full = At(latitude(random), longitude(random), t);
        full.Frequency = 1296.0;
        Astral direction = full;
        const bool above = full.ComputeMoon();
        direction.Doppler = 1;
        direction.Degradation = 1;
        ASSERT_EQ(direction.ComputeMoonDirection(), above);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(direction.Azimuth),
                  std::bit_cast<std::uint64_t>(full.Azimuth))
            << sample;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(direction.Elevation),
                  std::bit_cast<std::uint64_t>(full.Elevation))
            << sample;
        ASSERT_EQ(direction.MoonDistance, full.MoonDistance);
        ASSERT_EQ(direction.Doppler, 0);
        ASSERT_EQ(direction.Degradation, 0);
    }
}
