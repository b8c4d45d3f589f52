// The clock of sky tracking: readings, calendar fields, the ephemeris's UTC inputs and the
// zone texts.

#include "SkyClock.h"

#include "Astral.h"
#include "RtlDateTime.h"
#include "RtlNumText.h"

#include <chrono>

namespace {

using SysSeconds = std::chrono::sys_seconds;

SysSeconds SysOf(TClockSeconds t) {
    return SysSeconds{std::chrono::seconds{t}};
}

QDateTime UtcDateTimeOf(TClockSeconds t) {
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc());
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

TSkyClock SkyClockAt(TClockSeconds Utc, const TTimeZone& Zone) {
    const QDateTime instant = UtcDateTimeOf(Utc);
    TSkyClock clock;
    clock.Utc = Utc;
    clock.Zone = Zone.Information();
    clock.ZoneState = Zone.StateAt(instant);
    const int biasMinutes = clock.ZoneState == tzsDaylight
                                ? clock.Zone.Bias + clock.Zone.DaylightBias
                                : clock.Zone.Bias;
    clock.Local = Utc - 60 * static_cast<TClockSeconds>(biasMinutes);
    return clock;
}

TSkyClock ReadSkyClock() {
    return SkyClockAt(ClockSecondsOf(Now()), CurrentTimeZone());
}

TClockSeconds ClockSecondsOf(double DateTime) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(DateTime, year, month, day);
    DecodeTime(DateTime, hour, minute, second, msec);
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    return (date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}) / seconds{1};
}

TClockFields ClockFieldsOf(TClockSeconds t) {
    using namespace std::chrono;
    const SysSeconds time = SysOf(t);
    const sys_days date = floor<days>(time);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> clock{time - date};
    TClockFields fields;
    fields.Year = static_cast<int>(ymd.year());
    fields.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    fields.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.Hour = static_cast<int>(clock.hours().count());
    fields.Minute = static_cast<int>(clock.minutes().count());
    fields.Second = static_cast<int>(clock.seconds().count());
    return fields;
}

TClockSeconds StartOfNextDay(TClockSeconds t) {
    using namespace std::chrono;
    const sys_days next = floor<days>(SysOf(t)) + days{1};
    return duration_cast<seconds>(next.time_since_epoch()).count();
}

void SetAstralTime(Astral& Sky, TClockSeconds Utc) {
    const TClockFields f = ClockFieldsOf(Utc);
    Sky.UtcSecond = f.Second;
    Sky.UtcMinute = f.Minute;
    Sky.UtcHour = f.Hour;
    Sky.UtcDay = f.Day;
    Sky.UtcMonth = f.Month - 1;
    Sky.UtcYear = f.Year - 1900;
}

QString ClockText(TClockSeconds t) {
    return AscTime(UtcDateTimeOf(t));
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
