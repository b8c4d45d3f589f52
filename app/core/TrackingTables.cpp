// The planners without their windows: drift-scan cells and headers, the tracking planner's
// checks, row count and column texts.

#include "TrackingTables.h"

#include "Astral.h"
#include "RtlNumText.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

// --- Drift scan ----------------------------------------------------------------------------

QString DriftScanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    if (!Horizon.AboveRadioHorizon(WholeAzimuth(Azimuth), RoundDegrees(Elevation)))
        return {};
    return AzimuthText("#000.00", Azimuth) + QStringLiteral(" : ") +
           FormatFloat("#00.00", Elevation);
}

QString DriftScanHeaderText(int Minutes, const QTime& LocalTime) {
    return QStringLiteral("+%1min.(%2)").arg(Minutes).arg(LocalTime.toString(u"hh:mm:ss"));
}

TDriftScanCell ComputeDriftScanCell(const TSkyTarget& Target, const TObserver& Observer,
                                    const TRadioHorizon& Horizon, const TSkyClock& Now,
                                    int Minutes) {
    const std::chrono::local_seconds local = Now.Local + std::chrono::minutes{Minutes};
    const Astral sky =
        ComputeSkyTarget(Target, Observer.Latitude, Observer.Longitude, Now.UtcOf(local));
    const TClockFields fields = ClockFieldsOf(local);
    return {QTime(fields.Hour, fields.Minute, fields.Second),
            DriftScanCellText(Horizon, sky.Azimuth, sky.Elevation)};
}

// --- Tracking planner ----------------------------------------------------------------------

int TrackingDayCount(const QDate& Start, const QDate& Stop) {
    return static_cast<int>(Start.daysTo(Stop)) + 1;
}

QString TrackingSpanError(int Days) {
    if (Days < 1)
        return QString::fromLatin1(StopBeforeStartMessage);
    if (Days >= 366)
        return QString::fromLatin1(TrackingSpanTooLongMessage);
    return {};
}

int TrackingRowsOf(int Days, int IntervalMinutes) {
    return Days * 1440 / IntervalMinutes;
}

TTrackingCell TrackingCellOf(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    const int azimuth = WholeAzimuth(Azimuth);
    const int elevation = RoundDegrees(Elevation);
    if (!Horizon.AboveRadioHorizon(azimuth, elevation))
        return {};
    return {static_cast<std::int16_t>(azimuth), static_cast<std::int16_t>(elevation)};
}

namespace {
// Writes the decimal digits of value (with a minus sign when negative) at `at`; returns the end.
char16_t* PutInteger(char16_t* at, int value) {
    if (value < 0) {
        *at++ = u'-';
        value = -value;
    }
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}
} // namespace

QStringView TrackingCellText(TTrackingCell Cell, TTrackingCellBuffer& Buffer) {
    char16_t* at = Buffer.data();
    if (Cell.Azimuth == TTrackingCell::BelowHorizon) {
        *at++ = u'-';
    } else {
        at = PutInteger(at, Cell.Azimuth);
        for (char16_t c : u" : ")
            if (c)
                *at++ = c;
        at = PutInteger(at, Cell.Elevation);
    }
    return QStringView(Buffer.data(), at - Buffer.data());
}

QString TrackingCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    TTrackingCellBuffer buffer;
    return TrackingCellText(TrackingCellOf(Horizon, Azimuth, Elevation), buffer).toString();
}

// The standard date-time text of successive rows: the text of a day is made once and its hours
// and minutes written in place ("Www Mmm dd hh:mm:ss yyyy\n"); rows fall on whole minutes.
TTrackingTimeTexts::TTrackingTimeTexts(const QDate& Start, int IntervalMinutes)
    : FStart(LocalStartOfDate(Start)), FInterval(IntervalMinutes) {}

const QString& TTrackingTimeTexts::Text(int Row) {
    constexpr int HourAt = 11;
    constexpr int MinuteAt = 14;
    const auto put = [](QChar* at, int value) {
        at[0] = QChar(u'0' + value / 10);
        at[1] = QChar(u'0' + value % 10);
    };
    const int minutes = (Row - 1) * FInterval;
    const int day = minutes / 1440;
    if (day != FDay) {
        FText = ClockText(FStart + std::chrono::days{day});
        FDay = day;
    }
    const int minute = minutes % 1440;
    QChar* text = FText.data(); // detaches from a copy the caller kept
    put(text + HourAt, minute / 60);
    put(text + MinuteAt, minute % 60);
    return FText;
}

void ComputeTrackingCells(const TSkyTarget& Target, const TObserver& Observer,
                          const TRadioHorizon& Horizon, const QDate& Start, int IntervalMinutes,
                          std::chrono::seconds Offset, std::span<TTrackingCell> Cells) {
    const std::chrono::sys_seconds start = UtcOf(LocalStartOfDate(Start), Offset);
    const std::chrono::minutes interval{IntervalMinutes};
    Astral sky;
    sky.Latitude = Observer.Latitude;
    sky.Longitude = Observer.Longitude;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        ComputeSkyDirection(sky, Target, start + static_cast<std::int64_t>(i) * interval);
        Cells[i] = TrackingCellOf(Horizon, sky.Azimuth, sky.Elevation);
    }
}

void ComputeTrackingColumn(const TSkyTarget& Target, const TObserver& Observer,
                           const TRadioHorizon& Horizon, const QDate& Start, int RowCount,
                           int IntervalMinutes, std::chrono::seconds Offset,
                           const TTrackingRowSink& Sink) {
    std::vector<TTrackingCell> cells(static_cast<std::size_t>(std::max(0, RowCount)));
    ComputeTrackingCells(Target, Observer, Horizon, Start, IntervalMinutes, Offset, cells);
    TTrackingTimeTexts times(Start, IntervalMinutes);
    TTrackingCellBuffer buffer;
    for (int row = 1; row <= RowCount; ++row)
        Sink(row, times.Text(row),
             TrackingCellText(cells[static_cast<std::size_t>(row - 1)], buffer).toString());
}

void ComputeTrackingColumns(std::span<const TSkyTarget> Targets, const TObserver& Observer,
                            const TRadioHorizon& Horizon, const QDate& Start, int RowCount,
                            int IntervalMinutes, std::chrono::seconds Offset, int Threads,
                            const TTrackingColumnSink& OnColumn) {
    const int count = static_cast<int>(Targets.size());
    const auto rows = static_cast<std::size_t>(std::max(0, RowCount));
    const auto compute = [&](int index, std::vector<TTrackingCell>& cells) {
        cells.resize(rows);
        ComputeTrackingCells(Targets[static_cast<std::size_t>(index)], Observer, Horizon, Start,
                             IntervalMinutes, Offset, cells);
    };
    const int workers = std::clamp(Threads, 1, std::max(count, 1));
    if (workers == 1) {
        std::vector<TTrackingCell> cells;
        for (int index = 0; index < count; ++index) {
            compute(index, cells);
            OnColumn(index, cells);
        }
        return;
    }

    // Workers take the columns in order; the calling thread hands them on as they finish.
    struct TShared {
        std::mutex Lock;
        std::condition_variable Done;
        std::vector<std::vector<TTrackingCell>> Columns;
        std::vector<char> Finished;
        std::exception_ptr Failure;
        std::atomic<int> Next{0};
    } shared;
    shared.Columns.resize(static_cast<std::size_t>(count));
    shared.Finished.assign(static_cast<std::size_t>(count), 0);
    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(workers));
        for (int w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                for (int index = shared.Next++; index < count; index = shared.Next++) {
                    std::vector<TTrackingCell> cells;
                    std::exception_ptr failure;
                    try {
                        compute(index, cells);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    const std::lock_guard lock(shared.Lock);
                    shared.Columns[static_cast<std::size_t>(index)] = std::move(cells);
                    shared.Finished[static_cast<std::size_t>(index)] = 1;
                    if (failure && !shared.Failure)
                        shared.Failure = failure;
                    shared.Done.notify_all();
                }
            });
        }
        for (int index = 0; index < count; ++index) {
            std::vector<TTrackingCell> cells;
            {
                std::unique_lock lock(shared.Lock);
                shared.Done.wait(lock, [&] {
                    return shared.Finished[static_cast<std::size_t>(index)] != 0 || shared.Failure;
                });
                if (shared.Failure) {
                    shared.Next = count; // the workers stop after the column they are on
                    break;
                }
                cells = std::move(shared.Columns[static_cast<std::size_t>(index)]);
            }
            OnColumn(index, cells);
        }
    } // the workers are joined here
    if (shared.Failure)
        std::rethrow_exception(shared.Failure);
}

int TrackingThreadCount() {
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, PlanObjectCount);
}
