// The clock of sky tracking: UTC and local readings in a zone with and without daylight rules,
// the ephemeris's time fields and the zone texts.

#include "SkyClock.h"

#include "Astral.h"
#include "SkyTestZones.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

// UTC and the wall clock are two types: a reading on one does not compile where the other is
// wanted; the two meet in UtcOf and LocalOf.
using std::chrono::local_seconds;
using std::chrono::sys_seconds;
static_assert(!std::is_convertible_v<local_seconds, sys_seconds>);
static_assert(std::is_invocable_v<decltype(SetAstralTime), Astral&, sys_seconds>);
static_assert(!std::is_invocable_v<decltype(SetAstralTime), Astral&, local_seconds>);
static_assert(std::is_invocable_v<decltype(SkyClockAt), sys_seconds, const TTimeZone&>);
static_assert(!std::is_invocable_v<decltype(SkyClockAt), local_seconds, const TTimeZone&>);
static_assert(
    std::is_invocable_r_v<sys_seconds, decltype(UtcOf), local_seconds, std::chrono::seconds>);
static_assert(!std::is_invocable_v<decltype(UtcOf), sys_seconds, std::chrono::seconds>);

namespace {
std::chrono::sys_seconds Utc(int year, int month, int day, int hour, int minute, int second) {
    return UtcSeconds(year, month, day, hour, minute, second);
}
} // namespace

TEST(SkyClock, LocalClockFollowsTheZoneStateAtTheInstant) {
    const TRuleTimeZone europe(CentralEuropeanZoneInformation());
    const TRuleTimeZone noRules(ZoneInformationWithoutRules());
    const struct {
        const TTimeZone* Zone;
        std::chrono::sys_seconds At;
        const char* Local;
        TTimeZoneState State;
        const char* ZoneLine;
    } cases[] = {
        {&europe, Utc(2025, 2, 21, 10, 0, 0), "Fri Feb 21 11:00:00 2025\n", tzsStandard,
         "Current Time Zone Name : W. Europe Standard Time (Not DST)"},
        {&europe, Utc(2024, 7, 1, 12, 0, 0), "Mon Jul  1 14:00:00 2024\n", tzsDaylight,
         "Current Time Zone Name : W. Europe Daylight Time (DST)"},
        // The bias alone, and the default text, in a zone without daylight rules.
        {&noRules, Utc(2024, 7, 1, 12, 0, 0), "Mon Jul  1 13:00:00 2024\n", tzsUnknown,
         "PC 'Set time zone automatically' is disabled"},
    };
    for (const auto& c : cases) {
        const TSkyClock clock = SkyClockAt(c.At, *c.Zone);
        EXPECT_EQ(ClockText(clock.Local), c.Local);
        EXPECT_EQ(clock.ZoneState, c.State);
        EXPECT_EQ(ZoneStateText(clock.ZoneState, clock.Zone), c.ZoneLine);
        EXPECT_EQ(clock.UtcOf(clock.Local), c.At);
    }
}

TEST(SkyClock, RunTimeClockIsCutToWholeSeconds) {
    EXPECT_EQ(ClockSecondsOf(EncodeDateTime(1970, 1, 1, 0, 0, 0, 0)), std::chrono::sys_seconds{});
    EXPECT_EQ(ClockSecondsOf(EncodeDateTime(2025, 2, 21, 10, 0, 0, 999)),
              Utc(2025, 2, 21, 10, 0, 0));
    EXPECT_EQ(ClockText(Utc(2025, 2, 21, 10, 0, 0)), "Fri Feb 21 10:00:00 2025\n");
    EXPECT_EQ(ClockText(Utc(1969, 12, 31, 23, 59, 59)), "Wed Dec 31 23:59:59 1969\n");
}

TEST(SkyClock, EphemerisTakesTheBrokenDownUtcInstant) {
    Astral sky;
    SetAstralTime(sky, Utc(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(sky.UtcSecond, 58);
    EXPECT_EQ(sky.UtcMinute, 59);
    EXPECT_EQ(sky.UtcHour, 23);
    EXPECT_EQ(sky.UtcDay, 29);
    EXPECT_EQ(sky.UtcMonth, 1);
    EXPECT_EQ(sky.UtcYear, 124);
    EXPECT_EQ(StartOfNextDay(Utc(2024, 2, 29, 23, 59, 58)), Utc(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(StartOfNextDay(Utc(2024, 12, 31, 0, 0, 0)), Utc(2025, 1, 1, 0, 0, 0));
}

TEST(SkyClock, ObserverOnTheEquatorOrMeridianIsNudged) {
    double latitude = 0.0, longitude = 0.0;
    NudgeObserverPosition(latitude, longitude);
    EXPECT_EQ(latitude, 1e-7);
    EXPECT_EQ(longitude, 1e-7);
    NudgeObserverPosition(latitude, longitude); // stays
    EXPECT_EQ(latitude, 1e-7);
    double south = -0.5, west = -1e-9;
    NudgeObserverPosition(south, west);
    EXPECT_EQ(south, -0.5);
    EXPECT_EQ(west, -1e-9);
}

TEST(SkyClock, CulminationWindowZoneTexts) {
    const TTimeZoneInformation europe = CentralEuropeanZoneInformation();
    EXPECT_EQ(DaylightStartText(europe), "Daylight Saving starts on the Fifth Sunday of March");
    EXPECT_EQ(DaylightEndText(europe), "Daylight Saving ends on the Fifth Sunday of October");
    EXPECT_EQ(ZoneBiasText(europe), "Current time Zone Bias : -1 hours");
    EXPECT_EQ(CulminationZoneNameText(tzsStandard, europe),
              "Current Time Zone Name: W. Europe Standard Time (Not DST)");
    EXPECT_EQ(CulminationZoneNameText(tzsDaylight, europe),
              "Current Time Zone Name: W. Europe Daylight Time (DST)");
    EXPECT_EQ(CulminationZoneNameText(tzsUnknown, europe), "");
    EXPECT_EQ(CulminationDaylightNote(tzsStandard),
              "Please note that above table is calculated assuming DST NOT ACTIVE");
    EXPECT_EQ(CulminationDaylightNote(tzsDaylight),
              "Please note that above table is calculated assuming DST ACIIVE");
    EXPECT_EQ(TableDaylightNote(tzsDaylight),
              "Please note that above table is calculated assuming DST ACTIVE");
    EXPECT_EQ(TableDaylightNote(tzsUnknown), "");

    TTimeZoneInformation other = europe;
    other.Bias = 330; // five and a half hours west
    other.DaylightDate = {4, 1, 6, 2, 0};
    other.StandardDate = {9, 3, 1, 3, 0};
    EXPECT_EQ(DaylightStartText(other), "Daylight Saving starts on the First Saturday of April");
    EXPECT_EQ(DaylightEndText(other), "Daylight Saving ends on the Third Monday of September");
    EXPECT_EQ(ZoneBiasText(other), "Current time Zone Bias : 5.5 hours");

    // No transition rules: no daylight saving to describe.
    const TTimeZoneInformation none = ZoneInformationWithoutRules();
    EXPECT_EQ(DaylightStartText(none), "Daylight Saving is not used in this time zone");
    EXPECT_EQ(DaylightEndText(none), "Daylight Saving is not used in this time zone");
}
