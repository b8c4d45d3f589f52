// The planners without their windows: drift-scan cells and headers, the tracking planner's
// checks, row count and column texts.

#include "TrackingTables.h"

#include "Astral.h"
#include "RtlNumText.h"


// --- Drift scan ----------------------------------------------------------------------------

QString DriftScanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    if (!Horizon.AboveRadioHorizon(RoundDegrees(Azimuth), RoundDegrees(Elevation)))
        return {};
    return FormatFloat("#000.00", Azimuth) + QStringLiteral(" : ") +
           FormatFloat("#00.00", Elevation);
}

QString DriftScanHeaderText(int Minutes, const QTime& LocalTime) {
    return QStringLiteral("+%1min.(%2)").arg(Minutes).arg(LocalTime.toString(u"hh:mm:ss"));
}

TDriftScanCell ComputeDriftScanCell(const TSkyTarget& Target, const TObserver& Observer,
                                    const TRadioHorizon& Horizon, const TSkyClock& Now,
                                    int Minutes) {
    const TClockSeconds local = Now.Local + Minutes * 60;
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

QString TrackingCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    const int azimuth = RoundDegrees(Azimuth);
    const int elevation = RoundDegrees(Elevation);
    if (!Horizon.AboveRadioHorizon(azimuth, elevation))
        return QStringLiteral("-");
    return QString::number(azimuth) + QStringLiteral(" : ") + QString::number(elevation);
}

namespace {
// The standard date-time text of successive local instants on whole minutes: the text of a
// day is made once and its hours and minutes written in place ("Www Mmm dd hh:mm:ss yyyy\n").
class TLocalTimeTexts {
public:
    explicit TLocalTimeTexts(const QDate& Start) : FStart(StartOfDate(Start)) {}

    const QString& At(int MinutesFromStart) {
        const int day = MinutesFromStart / 1440;
        if (day != FDay) {
            FText = ClockText(FStart + day * SecondsPerDay);
            FDay = day;
        }
        const int minute = MinutesFromStart % 1440;
        QChar* text = FText.data(); // detaches from the copy the last row handed out
        Put(text + HourAt, minute / 60);
        Put(text + MinuteAt, minute % 60);
        return FText;
    }

private:
    static constexpr int HourAt = 11;
    static constexpr int MinuteAt = 14;
    static void Put(QChar* at, int value) {
        at[0] = QChar(u'0' + value / 10);
        at[1] = QChar(u'0' + value % 10);
    }
    TClockSeconds FStart;
    int FDay = -1;
    QString FText;
};
} // namespace

void ComputeTrackingColumn(const TSkyTarget& Target, const TObserver& Observer,
                           const TRadioHorizon& Horizon, const QDate& Start, int RowCount,
                           int IntervalMinutes, TClockSeconds Offset,
                           const TTrackingRowSink& Sink) {
    const TClockSeconds start = StartOfDate(Start);
    TLocalTimeTexts times(Start);
    for (int row = 1; row <= RowCount; ++row) {
        const int minutes = (row - 1) * IntervalMinutes;
        const Astral sky = ComputeSkyTarget(Target, Observer.Latitude, Observer.Longitude,
                                            start + TClockSeconds{minutes} * 60 + Offset);
        Sink(row, times.At(minutes), TrackingCellText(Horizon, sky.Azimuth, sky.Elevation));
    }
}
