#include "TrackingTables.h"

#include "RtlDateTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {
// The station of the sky tests, on a clock one hour east of Greenwich.
const TObserver Station{52.8119, 6.39639};
constexpr std::chrono::seconds ZoneOffset{-3600};

const TSkyTarget& TargetOf(int Code) {
    return PlanObjects[static_cast<std::size_t>(Code - 1)].Target;
}

// A clock reading at a local date and time on that clock.
TSkyClock ReadingAt(const QDate& Date, const QTime& Time) {
    TSkyClock clock;
    clock.Local = LocalStartOfDate(Date) + std::chrono::seconds{Time.msecsSinceStartOfDay() / 1000};
    clock.Utc = UtcOf(clock.Local, ZoneOffset);
    return clock;
}

struct TColumn {
    std::map<int, QString> Times;
    std::map<int, QString> Cells;
};

TColumn ColumnOf(int Code, const QDate& Start, int Rows, int Interval) {
    TColumn column;
    ComputeTrackingColumn(TargetOf(Code), Station, TRadioHorizon(), Start, Rows, Interval,
                          ZoneOffset, [&](int row, const QString& time, const QString& cell) {
                              column.Times[row] = time;
                              column.Cells[row] = cell;
                          });
    return column;
}
} // namespace

TEST(DriftScan, CellsAndHeadersAtLocalEleven) {
    const TSkyClock now = ReadingAt(QDate(2025, 2, 21), QTime(11, 0, 0));
    const char* const headers[] = {"+10min.(11:10:00)", "+20min.(11:20:00)", "+30min.(11:30:00)",
                                   "+40min.(11:40:00)", "+60min.(12:00:00)", "+120min.(13:00:00)"};
    std::map<int, std::array<QString, 6>> cells;
    for (int code : {2, 4, 6}) {
        for (std::size_t c = 0; c < DriftScanMinutes.size(); ++c) {
            const TDriftScanCell cell = ComputeDriftScanCell(
                TargetOf(code), Station, TRadioHorizon(), now, DriftScanMinutes[c]);
            EXPECT_EQ(DriftScanHeaderText(DriftScanMinutes[c], cell.LocalTime),
                      QString::fromLatin1(headers[c]));
            cells[code][c] = cell.Text;
        }
    }
    EXPECT_EQ(cells[2][0], QStringLiteral("153.62 : 23.41"));
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(cells[4][c].isEmpty()) << c;
    EXPECT_EQ(cells[4][4], QStringLiteral("052.63 : 00.60"));
    // An elevation that rounds to 0 is above the flat horizon.
    EXPECT_EQ(cells[6][0], QStringLiteral("217.13 : -00.06"));
}

TEST(DriftScan, HeaderRunsPastMidnight) {
    const TSkyClock now = ReadingAt(QDate(2025, 2, 21), QTime(23, 55, 31));
    const TDriftScanCell cell =
        ComputeDriftScanCell(TargetOf(3), Station, TRadioHorizon(), now, 10);
    EXPECT_EQ(DriftScanHeaderText(10, cell.LocalTime), QStringLiteral("+10min.(00:05:31)"));
    EXPECT_EQ(DriftScanHeaderText(120, QTime(16, 15, 31)), QStringLiteral("+120min.(16:15:31)"));
}

TEST(TrackingPlanner, SpanChecksAndRowCounts) {
    struct Case {
        QDate Start, Stop;
        int Days;
        const char* Error;
    };
    const Case cases[] = {
        {{2025, 2, 21}, {2025, 2, 21}, 1, ""},
        {{2025, 2, 21}, {2025, 2, 20}, 0, StopBeforeStartMessage},
        {{2025, 1, 1}, {2025, 12, 31}, 365, ""},
        {{2024, 1, 1}, {2024, 12, 31}, 366, TrackingSpanTooLongMessage},
        {{2024, 3, 1}, {2025, 2, 28}, 365, ""},
    };
    for (const Case& c : cases) {
        const int days = TrackingDayCount(c.Start, c.Stop);
        EXPECT_EQ(days, c.Days);
        EXPECT_EQ(TrackingSpanError(days), QString::fromLatin1(c.Error));
    }
    EXPECT_EQ(TrackingRowsOf(1, 60), 24);
    EXPECT_EQ(TrackingRowsOf(365, 1), 525600);
    EXPECT_EQ(TrackingRowsOf(3, 30), 144);
    EXPECT_EQ(TrackingRowsOf(1, 1440), 1);
}

TEST(TrackingPlanner, OneDayHourlyColumn) {
    const TColumn sun = ColumnOf(2, QDate(2025, 2, 21), 24, 60);
    ASSERT_EQ(sun.Times.size(), 24u);
    EXPECT_EQ(sun.Times.at(1), QStringLiteral("Fri Feb 21 00:00:00 2025\n"));
    EXPECT_EQ(sun.Times.at(13), QStringLiteral("Fri Feb 21 12:00:00 2025\n"));
    EXPECT_EQ(sun.Times.at(24), QStringLiteral("Fri Feb 21 23:00:00 2025\n"));
    EXPECT_EQ(sun.Cells.at(1), QStringLiteral("-"));
    EXPECT_EQ(sun.Cells.at(13), QStringLiteral("167 : 26"));
}

TEST(TrackingPlanner, LocalTextsRunOnAcrossDaysAndDaylightChange) {
    // 29-31 March 2025 holds the change to daylight time; the rows keep the offset of the press.
    const TColumn column = ColumnOf(3, QDate(2025, 3, 29), 72, 60);
    ASSERT_EQ(column.Times.size(), 72u);
    const TDateTime start = EncodeDate(2025, 3, 29);
    for (int row = 1; row <= 72; ++row)
        EXPECT_EQ(column.Times.at(row), AscTime(start + (row - 1) / 24.0)) << row;
    EXPECT_EQ(column.Times.at(27), QStringLiteral("Sun Mar 30 02:00:00 2025\n"));

    const TColumn minutes = ColumnOf(3, QDate(2025, 12, 31), 1441, 1);
    EXPECT_EQ(minutes.Times.at(2), QStringLiteral("Wed Dec 31 00:01:00 2025\n"));
    EXPECT_EQ(minutes.Times.at(1440), QStringLiteral("Wed Dec 31 23:59:00 2025\n"));
    EXPECT_EQ(minutes.Times.at(1441), QStringLiteral("Thu Jan  1 00:00:00 2026\n"));
}

TEST(TrackingPlanner, CellsFollowTheHorizon) {
    TRadioHorizon horizon;
    EXPECT_EQ(TrackingCellText(horizon, 247.4, 11.6), QStringLiteral("247 : 12"));
    EXPECT_EQ(TrackingCellText(horizon, 247.4, -0.6), QStringLiteral("-"));
    EXPECT_EQ(TrackingCellText(horizon, 359.7, 3), QStringLiteral("0 : 3"));
    horizon.HorizonMinElevations[8] = 15; // 240-270 degrees
    EXPECT_EQ(TrackingCellText(horizon, 247.4, 11.6), QStringLiteral("-"));
    horizon.HorizonMinElevations[3] = -5; // 90-120 degrees
    EXPECT_EQ(TrackingCellText(horizon, 100.2, -3.5), QStringLiteral("100 : -4"));
    EXPECT_EQ(TrackingCellText(horizon, 0.4, 90), QStringLiteral("0 : 90"));
}

// The columns computed on worker threads give, cell by cell, the texts of a fresh ephemeris and
// TrackingCellText per row, on one thread or several; a raised sector and a horizon below 0
// degrees give "-" and negative elevations.
TEST(TrackingPlanner, ColumnsOnThreadsEqualCellByCellComputation) {
    TRadioHorizon horizon;
    horizon.HorizonMinElevations[3] = 20;
    horizon.HorizonMinElevations[9] = -4;
    const QDate start(2025, 3, 29);
    constexpr int rows = 3 * 288; // three days at 5 minutes
    constexpr int interval = 5;
    std::array<TSkyTarget, PlanObjectCount> targets;
    for (int code = 1; code <= PlanObjectCount; ++code)
        targets[static_cast<std::size_t>(code - 1)] = TargetOf(code);

    std::vector<std::vector<QString>> expected(PlanObjectCount);
    for (int code = 1; code <= PlanObjectCount; ++code) {
        for (int row = 1; row <= rows; ++row) {
            const Astral sky = ComputeSkyTarget(
                TargetOf(code), Station.Latitude, Station.Longitude,
                UtcOf(LocalStartOfDate(start) + std::chrono::minutes{(row - 1) * interval},
                      ZoneOffset));
            expected[static_cast<std::size_t>(code - 1)].push_back(
                TrackingCellText(horizon, sky.Azimuth, sky.Elevation));
        }
    }
    bool negative = false;
    for (const auto& column : expected)
        for (const QString& cell : column)
            negative = negative || cell.contains(QStringLiteral(": -"));
    EXPECT_TRUE(negative);

    for (int threads : {1, 4, 11}) {
        std::vector<int> order;
        TTrackingCellBuffer buffer;
        ComputeTrackingColumns(
            targets, Station, horizon, start, rows, interval, ZoneOffset, threads,
            [&](int index, std::vector<TTrackingCell>& cells) {
                order.push_back(index);
                ASSERT_EQ(cells.size(), static_cast<std::size_t>(rows));
                for (int row = 0; row < rows; ++row)
                    ASSERT_EQ(
                        TrackingCellText(cells[static_cast<std::size_t>(row)], buffer),
                        expected[static_cast<std::size_t>(index)][static_cast<std::size_t>(row)])
                        << threads << ' ' << index << ' ' << row;
            });
        EXPECT_EQ(order, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << threads;
    }
}
