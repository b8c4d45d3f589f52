// Rows of the pulsar tracking and visibility tables.

#include "PulsarTables.h"

#include "SkyTestZones.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
constexpr double Latitude = 52.8119, Longitude = 6.39639; // Dwingeloo
// B0329+54, circumpolar at Dwingeloo; B0950+08, rising and setting.
constexpr double B0329RA = 53.247458 / 15, B0329Dec = 54.578767;
constexpr double B0950RA = 148.288792 / 15, B0950Dec = 7.926594;
} // namespace

TEST(PulsarTables, NextDayTrackingEveryHalfHour) {
    const TSkyClock start = CentralEuropeanClockAt(2025, 2, 21, 10);
    const std::vector<TSkyRow> rows =
        PulsarTableRows(Tracking24h, start, Latitude, Longitude, B0329RA, B0329Dec);
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(PulsarTableCells(rows[0]),
              QStringList(
                  {"Fri Feb 21 10:00:00 2025\n", "Fri Feb 21 11:00:00 2025\n", "42.00", "33.72"}));
    EXPECT_EQ(PulsarTableCells(rows[1]).mid(2), QStringList({"45.68", "36.86"}));
    EXPECT_EQ(PulsarTableCells(rows[47]),
              QStringList(
                  {"Sat Feb 22 09:30:00 2025\n", "Sat Feb 22 10:30:00 2025\n", "38.71", "31.16"}));
    for (std::size_t k = 1; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].Utc - rows[k - 1].Utc, std::chrono::seconds{1800});
}

TEST(PulsarTables, VisibilityKeepsTheInstantsAboveTheHorizon) {
    const TSkyClock start = CentralEuropeanClockAt(2025, 2, 21, 10);
    const std::vector<TSkyRow> rising =
        PulsarTableRows(Visibility24h, start, Latitude, Longitude, B0950RA, B0950Dec);
    ASSERT_EQ(rising.size(), 27u);
    EXPECT_EQ(PulsarTableCells(rising[0])[0], "Fri Feb 21 17:00:00 2025\n");
    for (const TSkyRow& row : rising)
        EXPECT_GT(row.Elevation, 0);

    // A circumpolar pulsar is always listed; one that never rises never is.
    EXPECT_EQ(PulsarTableRows(Visibility24h, start, Latitude, Longitude, B0329RA, B0329Dec).size(),
              48u);
    EXPECT_TRUE(PulsarTableRows(VisibilityMonth, start, Latitude, Longitude, B0329RA, -60).empty());
}

TEST(PulsarTables, MonthKeepsTheStartOffsetPastTheChangeOfDaylightTime) {
    const TSkyClock start = CentralEuropeanClockAt(2025, 3, 20, 12);
    // One instant at a time, every instant listed.
    TPulsarTableInstants instants(TrackingMonth, start, Latitude, Longitude, B0329RA, B0329Dec);
    std::vector<TSkyRow> rows;
    while (!instants.Done()) {
        const std::optional<TSkyRow> row = instants.Next();
        ASSERT_TRUE(row.has_value());
        rows.push_back(*row);
    }
    ASSERT_EQ(rows.size(), 720u);
    EXPECT_EQ(rows, PulsarTableRows(TrackingMonth, start, Latitude, Longitude, B0329RA, B0329Dec));
    // Daylight time begins on 30 March; the rows keep the standard-time offset of the start.
    EXPECT_EQ(PulsarTableCells(rows[719]),
              QStringList(
                  {"Sat Apr 19 11:00:00 2025\n", "Sat Apr 19 12:00:00 2025\n", "70.91", "69.71"}));
}
