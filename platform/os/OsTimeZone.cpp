// The computer's time zone, captured through QTimeZone, and zones given by
// their rules.

#include "OsTimeZone.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

namespace {

QDateTime StartOfYear(int year) {
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
}

// One change of offset: the instant and the offsets before and after it.
struct TChange {
    QDateTime atUtc;
    int before = 0; // seconds ahead of UTC
    int after = 0;
};

std::vector<TChange> ChangesInYear(const QTimeZone& zone, int year) {
    std::vector<TChange> changes;
    const QDateTime from = StartOfYear(year);
    for (const auto& t : zone.transitions(from, StartOfYear(year + 1).addMSecs(-1))) {
        const int before = zone.offsetFromUtc(t.atUtc.addSecs(-1));
        if (t.offsetFromUtc != before)
            changes.push_back({t.atUtc, before, t.offsetFromUtc});
    }
    return changes;
}

// The local clock just before a change, as a date and time.
QDateTime LocalBefore(const TChange& c) {
    return c.atUtc.addSecs(c.before).toUTC();
}

bool IsLastWeekdayOfMonth(const QDate& d) {
    return d.day() + 7 > d.daysInMonth();
}

// The rule of a change in `year`. A date that is the last such weekday of its
// month is "week 5" when it is the last one in the following years as well
// (a "fourth Sunday" rule only looks like "last Sunday" in some years).
TTransitionRule RuleOf(const TChange& c, const QTimeZone& zone, int year, bool intoDaylight) {
    const QDateTime local = LocalBefore(c);
    const QDate d = local.date();
    TTransitionRule rule;
    rule.Month = d.month();
    rule.DayOfWeek = d.dayOfWeek() % 7;
    rule.Week = (d.day() - 1) / 7 + 1;
    rule.Hour = local.time().hour();
    rule.Minute = local.time().minute();
    if (rule.Week == 4 && IsLastWeekdayOfMonth(d)) {
        bool alwaysLast = true;
        for (int y = year + 1; y <= year + 6 && alwaysLast; ++y)
            for (const TChange& other : ChangesInYear(zone, y)) {
                const QDate od = LocalBefore(other).date();
                if ((other.after > other.before) == intoDaylight && od.month() == rule.Month)
                    alwaysLast = IsLastWeekdayOfMonth(od);
            }
        if (alwaysLast)
            rule.Week = 5;
    }
    return rule;
}

QString NameAt(const QTimeZone& zone, const QDateTime& instant) {
    return zone.displayName(instant, QTimeZone::LongName, QLocale::c());
}

// The date of a rule in a year: the Week-th DayOfWeek of the month, week 5
// (or a week past the month's end) meaning the last one.
QDate RuleDate(int year, const TTransitionRule& rule) {
    QDate d(year, rule.Month, 1);
    d = d.addDays((rule.DayOfWeek - d.dayOfWeek() % 7 + 7) % 7);
    d = d.addDays(7 * (std::clamp(rule.Week, 1, 5) - 1));
    while (d.month() != rule.Month)
        d = d.addDays(-7);
    return d;
}

bool RuleValid(const TTransitionRule& r) {
    return r.Month >= 1 && r.Month <= 12;
}

std::mutex GZoneLock;
std::shared_ptr<const TTimeZone> GInjected;

} // namespace

// ---------------------------------------------------------------------------

int TTimeZone::BiasAt(const QDateTime& instant) const {
    const TTimeZoneInformation info = Information();
    return StateAt(instant) == tzsDaylight ? info.Bias + info.DaylightBias : info.Bias;
}

QDateTime TTimeZone::LocalTimeAt(const QDateTime& instant) const {
    return instant.toOffsetFromUtc(-60 * BiasAt(instant));
}

// ---------------------------------------------------------------------------

TQtTimeZone::TQtTimeZone(const QTimeZone& zone, int year) : FZone(zone) {
    if (!FZone.isValid())
        FZone = QTimeZone::utc();
    const std::vector<TChange> changes = ChangesInYear(FZone, year);
    std::optional<TChange> intoDaylight, intoStandard;
    for (const TChange& c : changes) {
        auto& slot = c.after > c.before ? intoDaylight : intoStandard;
        if (!slot)
            slot = c;
    }
    FHasDaylight = intoDaylight && intoStandard;
    if (FHasDaylight) {
        FStandardOffset = std::min(intoStandard->after, intoDaylight->before);
        const int daylightOffset = std::max(intoDaylight->after, intoStandard->before);
        FInfo.Bias = -FStandardOffset / 60;
        FInfo.DaylightBias = -(daylightOffset - FStandardOffset) / 60;
        FInfo.StandardName = NameAt(FZone, intoStandard->atUtc);
        FInfo.DaylightName = NameAt(FZone, intoDaylight->atUtc);
        FInfo.StandardDate = RuleOf(*intoStandard, FZone, year, false);
        FInfo.DaylightDate = RuleOf(*intoDaylight, FZone, year, true);
    } else {
        const QDateTime reference = year == QDate::currentDate().year()
                                        ? QDateTime::currentDateTimeUtc()
                                        : QDateTime(QDate(year, 7, 1), QTime(12, 0), Qt::UTC);
        FStandardOffset = FZone.offsetFromUtc(reference);
        FInfo.Bias = -FStandardOffset / 60;
        FInfo.StandardName = NameAt(FZone, reference);
        FInfo.DaylightName = FInfo.StandardName;
    }
}

TTimeZoneState TQtTimeZone::StateAt(const QDateTime& instant) const {
    if (!FHasDaylight)
        return tzsUnknown;
    return FZone.offsetFromUtc(instant) > FStandardOffset ? tzsDaylight : tzsStandard;
}

// ---------------------------------------------------------------------------

TTimeZoneState TRuleTimeZone::StateAt(const QDateTime& instant) const {
    if (!RuleValid(FInfo.DaylightDate) || !RuleValid(FInfo.StandardDate))
        return tzsUnknown;
    const QDateTime utc = instant.toUTC();
    const int year = utc.addSecs(-60 * FInfo.Bias).date().year();
    auto transition = [&](const TTransitionRule& rule, int biasMinutes) {
        const QDateTime local(RuleDate(year, rule), QTime(rule.Hour, rule.Minute), Qt::UTC);
        return local.addSecs(60 * biasMinutes);
    };
    // Daylight time starts on the standard clock and ends on the daylight one.
    const QDateTime start = transition(FInfo.DaylightDate, FInfo.Bias);
    const QDateTime end = transition(FInfo.StandardDate, FInfo.Bias + FInfo.DaylightBias);
    const bool daylight = start < end ? (utc >= start && utc < end) : (utc >= start || utc < end);
    return daylight ? tzsDaylight : tzsStandard;
}

// ---------------------------------------------------------------------------

const TTimeZone& SystemTimeZone() {
    static const TQtTimeZone zone = [] {
        QTimeZone system = QTimeZone::systemTimeZone();
        if (!system.isValid()) // an unknown zone name: keep at least its offset
            system = QTimeZone(QDateTime::currentDateTime().offsetFromUtc());
        return TQtTimeZone(system);
    }();
    return zone;
}

void CaptureSystemTimeZone() {
    SystemTimeZone();
}

void SetProcessTimeZoneToUtc() {
    CaptureSystemTimeZone();
    qputenv("TZ", "UTC");
    tzset();
}

const TTimeZone& CurrentTimeZone() {
    std::lock_guard lock(GZoneLock);
    if (GInjected)
        return *GInjected;
    return SystemTimeZone();
}

void SetTimeZone(std::shared_ptr<const TTimeZone> zone) {
    std::lock_guard lock(GZoneLock);
    GInjected = std::move(zone);
}

TTimeZoneState GetTimeZoneInformation(TTimeZoneInformation& info, const QDateTime& instant) {
    const TTimeZone& zone = CurrentTimeZone();
    info = zone.Information();
    return zone.StateAt(instant);
}
