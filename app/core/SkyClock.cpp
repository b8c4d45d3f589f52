// The clock of sky tracking: readings, calendar fields, the ephemeris's UTC inputs and the
// zone texts.

#include "SkyClock.h"

#include "Astral.h"
#include "RtlDateTime.h"
#include "RtlNumText.h"

#include <chrono>

namespace {

using std::chrono::local_seconds;
using std::chrono::sys_seconds;

// A reading on either clock counts whole seconds from 1970-01-01 00:00 on its own clock, so the
// calendar of both is the same computation.
template <class Clock> using TReading = std::chrono::time_point<Clock, std::chrono::seconds>;

template <class Clock> TClockFields FieldsOf(TReading<Clock> t) {
    using namespace std::chrono;
    const auto date = floor<days>(t);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> clock{t - date};
    TClockFields fields;
    fields.Year = static_cast<int>(ymd.year());
    fields.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    fields.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.Hour = static_cast<int>(clock.hours().count());
    fields.Minute = static_cast<int>(clock.minutes().count());
    fields.Second = static_cast<int>(clock.seconds().count());
    return fields;
}

// The reading as a QDateTime whose UTC fields are the reading's calendar fields.
template <class Clock> QDateTime DateTimeOf(TReading<Clock> t) {
    return QDateTime::fromSecsSinceEpoch(t.time_since_epoch().count(), QTimeZone::utc());
}

template <class Clock> TReading<Clock> StartOf(const QDate& date) {
    static const QDate epoch(1970, 1, 1);
    return TReading<Clock>{std::chrono::days{epoch.daysTo(date)}};
}

template <class Clock> QDate DateOfReading(TReading<Clock> t) {
    const TClockFields fields = FieldsOf(t);
    return {fields.Year, fields.Month, fields.Day};
}

// Names of the transition rules: week 1-5, weekday 0 (Sunday) - 6, month 1-12.
const char* const RuleOrdinals[5] = {"First", "Second", "Third", "Fourth", "Fifth"};
const char* const RuleWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
const char* const RuleMonths[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

bool HasRule(const TTransitionRule& rule) {
    return rule.Month >= 1 && rule.Month <= 12 && rule.Week >= 1 && rule.Week <= 5 &&
           rule.DayOfWeek >= 0 && rule.DayOfWeek <= 6;
}

// "<lead> the Fifth Sunday of March"; the zone has daylight time only when both rules exist.
QString RuleText(const char* lead, const TTransitionRule& rule, const TTimeZoneInformation& zone) {
    if (!HasRule(zone.DaylightDate) || !HasRule(zone.StandardDate))
        return QLatin1String(DaylightNotUsedText);
    return QStringLiteral("%1 the %2 %3 of %4")
        .arg(QLatin1String(lead), QLatin1String(RuleOrdinals[rule.Week - 1]),
             QLatin1String(RuleWeekdays[rule.DayOfWeek]),
             QLatin1String(RuleMonths[rule.Month - 1]));
}

} // namespace

TSkyClock SkyClockAt(sys_seconds Utc, const TTimeZone& Zone) {
    const QDateTime instant = DateTimeOf(Utc);
    TSkyClock clock;
    clock.Utc = Utc;
    clock.Zone = Zone.Information();
    clock.ZoneState = Zone.StateAt(instant);
    const int biasMinutes = clock.ZoneState == tzsDaylight
                                ? clock.Zone.Bias + clock.Zone.DaylightBias
                                : clock.Zone.Bias;
    clock.Local = LocalOf(Utc, std::chrono::minutes{biasMinutes});
    return clock;
}

TSkyClock ReadSkyClock() {
    return SkyClockAt(ClockSecondsOf(Now()), CurrentTimeZone());
}

sys_seconds ClockSecondsOf(double DateTime) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(DateTime, year, month, day);
    DecodeTime(DateTime, hour, minute, second, msec);
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

TClockFields ClockFieldsOf(sys_seconds Utc) {
    return FieldsOf(Utc);
}

TClockFields ClockFieldsOf(local_seconds Local) {
    return FieldsOf(Local);
}

sys_seconds StartOfNextDay(sys_seconds Utc) {
    using namespace std::chrono;
    return floor<days>(Utc) + days{1};
}

sys_seconds UtcStartOfDate(const QDate& Date) {
    return StartOf<std::chrono::system_clock>(Date);
}

local_seconds LocalStartOfDate(const QDate& Date) {
    return StartOf<std::chrono::local_t>(Date);
}

QDate DateOf(sys_seconds Utc) {
    return DateOfReading(Utc);
}

QDate DateOf(local_seconds Local) {
    return DateOfReading(Local);
}

void SetAstralTime(Astral& Sky, sys_seconds Utc) {
    const TClockFields f = ClockFieldsOf(Utc);
    Sky.UtcSecond = f.Second;
    Sky.UtcMinute = f.Minute;
    Sky.UtcHour = f.Hour;
    Sky.UtcDay = f.Day;
    Sky.UtcMonth = f.Month - 1;
    Sky.UtcYear = f.Year - 1900;
}

QString ClockText(sys_seconds Utc) {
    return AscTime(DateTimeOf(Utc));
}

QString ClockText(local_seconds Local) {
    return AscTime(DateTimeOf(Local));
}

void NudgeObserverPosition(double& Latitude, double& Longitude) {
    if (Longitude == 0.0)
        Longitude += 1e-7;
    if (Latitude == 0.0)
        Latitude += 1e-7;
}

// --- Zone texts ---------------------------------------------------------------------------------

namespace {
// Lead + the name of the zone time in force + " (Not DST)" or " (DST)"; empty in another state.
QString ZoneNameText(const char* lead, TTimeZoneState state, const TTimeZoneInformation& zone) {
    switch (state) {
    case tzsStandard:
        return QLatin1String(lead) + zone.StandardName + QStringLiteral(" (Not DST)");
    case tzsDaylight:
        return QLatin1String(lead) + zone.DaylightName + QStringLiteral(" (DST)");
    default:
        return {};
    }
}

// The daylight note of a table; `active` is the word the window spells for daylight time.
QString DaylightNote(TTimeZoneState state, const char* active) {
    const QString lead = QStringLiteral("Please note that above table is calculated assuming DST ");
    switch (state) {
    case tzsStandard:
        return lead + QStringLiteral("NOT ACTIVE");
    case tzsDaylight:
        return lead + QLatin1String(active);
    default:
        return {};
    }
}
} // namespace

QString ZoneStateText(TTimeZoneState State, const TTimeZoneInformation& Zone) {
    const QString name = ZoneNameText("Current Time Zone Name : ", State, Zone);
    return name.isEmpty() ? QLatin1String(ZoneNotSetText) : name;
}

QString TableDaylightNote(TTimeZoneState State) {
    return DaylightNote(State, "ACTIVE");
}

QString DaylightStartText(const TTimeZoneInformation& Zone) {
    return RuleText("Daylight Saving starts on", Zone.DaylightDate, Zone);
}

QString DaylightEndText(const TTimeZoneInformation& Zone) {
    return RuleText("Daylight Saving ends on", Zone.StandardDate, Zone);
}

QString ZoneBiasText(const TTimeZoneInformation& Zone) {
    return QStringLiteral("Current time Zone Bias : ") + FloatToStr(Zone.Bias / 60.0) +
           QStringLiteral(" hours");
}

QString CulminationZoneNameText(TTimeZoneState State, const TTimeZoneInformation& Zone) {
    return ZoneNameText("Current Time Zone Name: ", State, Zone);
}

QString CulminationDaylightNote(TTimeZoneState State) {
    return DaylightNote(State, "ACIIVE"); // the window's own spelling
}
