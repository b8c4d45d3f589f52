// The culmination search.

#include "Culminations.h"

#include "SkyTestZones.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

// The ephemeris and a sampled path take UTC: a wall-clock reading does not compile there.
static_assert(!std::is_invocable_v<TSkySampler, std::chrono::local_seconds>);
static_assert(!std::is_invocable_v<decltype(ComputeSkyTarget), const TSkyTarget&, double, double,
                                   std::chrono::local_seconds>);
static_assert(std::is_invocable_v<decltype(ComputeSkyTarget), const TSkyTarget&, double, double,
                                  std::chrono::sys_seconds>);

namespace {
constexpr double Latitude = 52.8119, Longitude = 6.39639; // Dwingeloo

// 2025-02-21 10:00:00 UTC, one hour east of Greenwich (standard time).
TSkyClock Start() {
    return CentralEuropeanClockAt(2025, 2, 21, 10);
}
} // namespace

TEST(Culminations, SearchStartsAtLocalMidnightAfterTodaysUtcDate) {
    EXPECT_EQ(ClockText(FirstCulminationSample(Start())), "Sat Feb 22 00:00:00 2025\n");
}

TEST(Culminations, CygnusAComesAboutFourMinutesEarlierEachDay) {
    const TCulminationList list =
        FindCulminations(SkyObjects::CygnusA, Latitude, Longitude, Start(), 3);
    // Source: ERFA 2.0.0's apparent place (eraAtco13, as in ApparentPlaceTest) puts the transits
    // at 09:24:33.4, 09:20:37.6 and 09:16:41.7 UTC, elevation 77.985; a row is the first whole
    // second past this ephemeris's maximum. With the J2000 position used as it stands, before
    // positions were carried to the date, the first row read 09:23:43.
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_FALSE(list.GaveUp);
    EXPECT_EQ(CulminationCells(list.Rows[0]),
              QStringList(
                  {"Sat Feb 22 09:24:33 2025\n", "Sat Feb 22 10:24:33 2025\n", "180.01", "77.99"}));
    EXPECT_EQ(CulminationCells(list.Rows[1])[0], "Sun Feb 23 09:20:37 2025\n");
    EXPECT_EQ(CulminationCells(list.Rows[2])[0], "Mon Feb 24 09:16:41 2025\n");
}

TEST(Culminations, SunOnceADayNearLocalNoon) {
    std::vector<TSkyRow> reported;
    const TCulminationList list =
        FindCulminations(SkyObjects::Sun, Latitude, Longitude, Start(), CulminationCount,
                         [&](const TSkyRow& row) { reported.push_back(row); });
    ASSERT_EQ(list.Rows.size(), 30u);
    EXPECT_EQ(reported.size(), 30u);
    // Source: this ephemeris's own Sun (its distance from libnova: docs/ephemeris-accuracy.md).
    EXPECT_EQ(CulminationCells(list.Rows[0]),
              QStringList(
                  {"Sat Feb 22 11:48:12 2025\n", "Sat Feb 22 12:48:12 2025\n", "180.10", "27.19"}));
    for (std::size_t k = 1; k < list.Rows.size(); ++k) {
        const std::chrono::seconds gap = list.Rows[k].Utc - list.Rows[k - 1].Utc;
        EXPECT_NEAR(static_cast<double>(gap.count()), 86400.0, 60.0) << k;
        EXPECT_EQ(list.Rows[k].Utc, UtcOf(list.Rows[k].Local, std::chrono::seconds{-3600}))
            << k; // the start's offset
    }
}

TEST(Culminations, CircumpolarObjectGivesItsUpperCulminations) {
    const TCulminationList list = FindCulminations(SkyObjects::CassiopeiaA, 60, Longitude, Start());
    ASSERT_EQ(list.Rows.size(), 30u);
    for (const TSkyRow& row : list.Rows)
        EXPECT_EQ(CulminationCells(row)[3], "88.97");
}

TEST(Culminations, ObjectThatNeverRisesEndsTheSearchAfterAYear) {
    const TCulminationList list =
        FindCulminations(SkyObjects::SagittariusA, 70, Longitude, Start());
    EXPECT_TRUE(list.Rows.empty());
    EXPECT_TRUE(list.GaveUp);

    // Near the limit, declinations whose highest elevation is -1.5, -0.5 and +0.5 degrees seen
    // from 70 N (the first known at once, the second after a year's search): the same list as the
    // year's search of the ephemeris itself, row for row.
    for (double highest : {-1.5, -0.5, 0.5}) {
        const TSkyTarget target = TSkyTarget::Fixed(17.768, highest - 20);
        const TSkySampler sample = [&](std::chrono::sys_seconds utc) {
            const Astral sky = ComputeSkyTarget(target, 70, Longitude, utc);
            return TSkyPosition{sky.Azimuth, sky.Elevation};
        };
        const TCulminationList searched = FindCulminations(sample, Start(), 3);
        const TCulminationList found = FindCulminations(target, 70, Longitude, Start(), 3);
        EXPECT_EQ(found.GaveUp, searched.GaveUp) << highest;
        EXPECT_EQ(found.GaveUp, highest < 0) << highest;
        ASSERT_EQ(found.Rows.size(), searched.Rows.size()) << highest;
        for (std::size_t i = 0; i < found.Rows.size(); ++i)
            EXPECT_EQ(CulminationCells(found.Rows[i]), CulminationCells(searched.Rows[i]));
    }
}

TEST(Culminations, EqualElevationsMoveTheSearchOn) {
    using std::chrono::seconds;
    const TSkyClock start = Start();
    const std::chrono::sys_seconds first = start.UtcOf(FirstCulminationSample(start));
    // A path that rises for an hour, stays level for ten seconds and falls again, each day.
    const std::chrono::sys_seconds peak = first + seconds{7200};
    const auto plateau = [peak](std::chrono::sys_seconds utc) {
        const seconds day = std::chrono::days{1};
        const seconds half = day / 2; // x: seconds from the nearest peak
        const seconds x = ((utc - peak) % day + day + half) % day - half;
        const seconds off = std::max(seconds{0}, std::chrono::abs(x) - seconds{5});
        return TSkyPosition{180, 50.0 - static_cast<double>(off.count()) / 100};
    };
    const TCulminationList list = FindCulminations(plateau, start, 2);
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0].Utc, peak + seconds{6}); // the first sample past the level top
    EXPECT_EQ(list.Rows[1].Utc, peak + std::chrono::days{1} + seconds{6});

    // A path that never changes has no culmination: the search gives up after a year.
    const TCulminationList level = FindCulminations(
        [](std::chrono::sys_seconds) {
            return TSkyPosition{0, 45};
        },
        start);
    EXPECT_TRUE(level.Rows.empty());
    EXPECT_TRUE(level.GaveUp);
}
