#pragma once
// The window-free part of the drift-scan and tracking planners: the drift scan's offsets, cells
// and headers; the tracking planner's date and interval checks, its row count and the texts of
// one object's column with the local time of each row.

#include "ObservationPlan.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// --- Drift scan ----------------------------------------------------------------------------

// Minutes from now of the drift scan's columns 1-6.
inline constexpr std::array<int, 6> DriftScanMinutes{10, 20, 30, 40, 60, 120};

// A drift-scan cell: azimuth "#000.00", " : ", elevation "#00.00" ("045.30 : 12.05") when the
// rounded position is above the horizon, else empty.
QString DriftScanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation);
// A drift-scan column header: "+" minutes "min.(" local hh:mm:ss ")" ("+10min.(14:25:31)").
QString DriftScanHeaderText(int Minutes, const QTime& LocalTime);

// One drift-scan instant: Minutes after the clock reading Now, with Now's offset.
struct TDriftScanCell {
    QTime LocalTime; // the instant on the local clock
    QString Text;    // the cell
};
TDriftScanCell ComputeDriftScanCell(const TSkyTarget& Target, const TObserver& Observer,
                                    const TRadioHorizon& Horizon, const TSkyClock& Now,
                                    int Minutes);

// --- Tracking planner ----------------------------------------------------------------------

inline constexpr char StopBeforeStartMessage[] = " ERROR : Stop Date must be after Start date";
inline constexpr char TrackingSpanTooLongMessage[] = " ERROR : Max 1 year time window allowed";
inline constexpr char NoIntervalMessage[] = "ERROR: Please use dropdown menu";

// The interval list's entries; entry i (1..5) is an interval of TrackingIntervalMinutes[i - 1].
inline constexpr std::array<const char*, 6> TrackingIntervalEntries{
    "Select interval", "1 minute", "5 minutes", "10 minutes", "30 minutes", "60 minutes"};
inline constexpr std::array<int, 5> TrackingIntervalMinutes{1, 5, 10, 30, 60};

// Days from Start to Stop, both included (0 or less when Stop is before Start).
int TrackingDayCount(const QDate& Start, const QDate& Stop);
// Why a span is refused: StopBeforeStartMessage, TrackingSpanTooLongMessage (366 days or
// more), or empty when it is accepted.
QString TrackingSpanError(int Days);
// Rows of a span: Days x 1440 / IntervalMinutes (integer division).
int TrackingRowsOf(int Days, int IntervalMinutes);

// A tracking cell: rounded azimuth " : " rounded elevation ("247 : 12") when above the
// horizon, else "-".
QString TrackingCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation);
// As wide as a tracking cell can be in digits and signs: the columns are at least this wide.
inline constexpr char TrackingCellSample[] = "000 : -00";

// A tracking cell before it becomes text: the rounded azimuth and elevation, or Azimuth ==
// BelowHorizon when the position is not above the radio horizon.
struct TTrackingCell {
    static constexpr std::int16_t BelowHorizon = INT16_MIN;
    std::int16_t Azimuth = BelowHorizon;
    std::int16_t Elevation = 0;
};
TTrackingCell TrackingCellOf(const TRadioHorizon& Horizon, double Azimuth, double Elevation);
// The text of a cell, as TrackingCellText, written into Buffer.
using TTrackingCellBuffer = std::array<char16_t, 16>;
QStringView TrackingCellText(TTrackingCell Cell, TTrackingCellBuffer& Buffer);

// Receives row r (1..RowCount) of a column: the local date-time text of the row (the standard
// date-time text, "Fri Feb 21 00:00:00 2025\n") and the object's cell.
using TTrackingRowSink =
    std::function<void(int Row, const QString& LocalText, const QString& Cell)>;

// One object's column: row r is local midnight of Start plus (r - 1) x IntervalMinutes, its UTC
// by Offset (UTC minus local time, as read when the calculation started).
void ComputeTrackingColumn(const TSkyTarget& Target, const TObserver& Observer,
                           const TRadioHorizon& Horizon, const QDate& Start, int RowCount,
                           int IntervalMinutes, std::chrono::seconds Offset,
                           const TTrackingRowSink& Sink);

// The local date-time texts of a tracking range, row by row: Text(r) is row r's (r from 1).
// Successive rows are cheapest; the text returned stays valid until the next call.
class TTrackingTimeTexts {
public:
    TTrackingTimeTexts(const QDate& Start, int IntervalMinutes);
    const QString& Text(int Row);

private:
    std::chrono::local_seconds FStart;
    int FInterval;
    int FDay = -1;
    QString FText;
};

// One object's cells, row r in Cells[r - 1] for r = 1 .. Cells.size(), on the rows and clock of
// ComputeTrackingColumn.
void ComputeTrackingCells(const TSkyTarget& Target, const TObserver& Observer,
                          const TRadioHorizon& Horizon, const QDate& Start, int IntervalMinutes,
                          std::chrono::seconds Offset, std::span<TTrackingCell> Cells);

// The cells of several objects' columns (RowCount rows each), computed on up to Threads threads
// (1: all on the calling thread). Each column is handed to OnColumn on the calling thread, in
// the order of Targets, as soon as it and those before it are done.
using TTrackingColumnSink = std::function<void(int Index, std::vector<TTrackingCell>& Cells)>;
void ComputeTrackingColumns(std::span<const TSkyTarget> Targets, const TObserver& Observer,
                            const TRadioHorizon& Horizon, const QDate& Start, int RowCount,
                            int IntervalMinutes, std::chrono::seconds Offset, int Threads,
                            const TTrackingColumnSink& OnColumn);
// Threads for the tracking planner's columns: the processors, at most one per object.
int TrackingThreadCount();
