// Dud_scale: the date-time walk (ticks on hundredths of seconds, seconds, minutes, hours, days,
// months or years, with date lines under time-of-day labels), its two messages, and the date
// and time label texts.

#include "Dud_scale.h"
#include "Dud_scale_detail.h"

#include "RtlDateTime.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

using namespace dud_scale_detail;

namespace {

// The valid range: 1 January of year 1 .. day 3000000.
constexpr double FirstValidDay = -693593;
constexpr double LastValidDay = 3000000;
// Ticks up to this far beyond RangeHigh still belong to the range.
constexpr double EndTolerance = 1e-8;

// What one tick interval covers (days) decides the walk. Vertical scales have the hundredths
// walk (mode 4) and exact thresholds; horizontal scales stop at seconds, with shorter decimal
// thresholds.
struct TWalkThresholds {
    double TooShort;   // at or below: the "below 1 second" message
    double Hundredths; // at or below: mode 4 (0 when the scale has no mode 4)
    double Seconds;
    double Minutes;
};
constexpr TWalkThresholds VerticalThresholds{1.1574074074074074e-07, 1.1574074074074073e-05,
                                             0.0006944444444444445, 0.041667};
constexpr TWalkThresholds HorizontalThresholds{1.1574e-05, 0, 0.00069444, 0.041667};
constexpr double DayWalkLimit = 1;
constexpr double MonthWalkLimit = 30;
constexpr double YearWalkLimit = 366;

// Steps of the sub-day walk, in units of the row (units per day), with their short steps.
struct TSubDayRow {
    double PerDay;
    std::array<int, 6> Main;
    std::array<int, 6> Short;
};
constexpr TSubDayRow HourRow{24, {1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}};
constexpr TSubDayRow MinuteRow{1440, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr TSubDayRow SecondRow{86400, {1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr TSubDayRow HundredthRow{8640000, {1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}};
constexpr std::array<int, 6> DaySteps{1, 2, 3, 7, 14, 28};
constexpr std::array<int, 6> MonthSteps{1, 2, 3, 4, 6, 12};

enum class TSubDayMode { Hours = 1, Minutes, Seconds, Hundredths };

QString Quoted(QChar c) {
    return u'"' + QString(c) + u'"';
}

// «M» and «Y» of the date templates.
QString MonthCode(bool MonthName) {
    return MonthName ? QStringLiteral("mmm") : QStringLiteral("mm");
}
QString YearCode(TYearLength YearLength) {
    switch (YearLength) {
    case ylYY:
        return QStringLiteral("yy");
    case ylYYYY:
        return QStringLiteral("yyyy");
    case ylNone:
        break;
    }
    return {};
}

// Day, month and year in the order of DateOrder, each part followed by the separator but the
// last (the day walk keeps both separators when the year is empty).
QString FullDateFormat(bool MonthName, TYearLength YearLength, TDateOrder DateOrder, QChar Sep) {
    const QString s = Quoted(Sep);
    const QString m = MonthCode(MonthName);
    const QString y = YearCode(YearLength);
    const QString d = QStringLiteral("dd");
    switch (DateOrder) {
    case doDDMMYY:
        return d + s + m + s + y;
    case doYYMMDD:
        return y + s + m + s + d;
    case doMMDDYY:
        break;
    }
    return m + s + d + s + y;
}

// The continuous day count v in the run time's date-time convention, where a negative value's
// fraction is the time forward from its day's midnight.
double AsDateTime(double v) {
    if (std::fabs(v) < 1e-8)
        return 0;
    if (v >= 0)
        return v;
    // A hair below a negative midnight is that midnight, not the end of the day before.
    const double whole = std::round(v);
    if (std::fabs(v - whole) < 1e-8)
        return whole;
    const double frac = v - std::trunc(v); // keeps the sign of v
    return frac <= -1e-8 ? std::floor(v) - frac - 1 : std::floor(v) - frac;
}

struct TCalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

TCalendarDate CalendarDateOf(double v) {
    TCalendarDate c;
    DecodeDate(AsDateTime(v), c.Year, c.Month, c.Day);
    return c;
}

// The largest step not above x, or the first.
int LargestStepNotAbove(const std::array<int, 6>& Steps, double x) {
    int chosen = 0;
    for (std::size_t j = 0; j < Steps.size(); ++j)
        if (Steps[j] <= x)
            chosen = int(j);
    return chosen;
}

// Collects the ticks of one walk and counts its candidates.
class TWalk {
public:
    TWalk(double Lo, double Hi, bool ShortTicks, const TDTLabel& Format)
        : Lo(Lo), Hi(Hi), ShortTicks(ShortTicks), Format(Format) {}

    // True while F lies within the range's upper end and the candidate bound is not spent.
    bool Continues(double F) { return F - Hi < EndTolerance && ++FCandidates <= MaxWalkSteps; }
    void Short(double v) { Result.Ticks.push_back({v, false, {}, false, {}}); }
    TDateTimeTick& Long(double v, QString Label) {
        Result.Ticks.push_back({v, true, std::move(Label), false, {}});
        return Result.Ticks.back();
    }

    const double Lo;
    const double Hi;
    const bool ShortTicks;
    const TDTLabel& Format;
    TDateTimeTicks Result;

private:
    int FCandidates = 0;
};

// Time label format of a sub-day mode.
QString TimeLabelFormat(TSubDayMode Mode, TTimeFormat TimeFormat, QChar TimeSeparator) {
    const QString s = Quoted(TimeSeparator);
    switch (TimeFormat) {
    case tfHHhMM:
        switch (Mode) {
        case TSubDayMode::Hours:
            return QStringLiteral("h\"h\"");
        case TSubDayMode::Minutes:
            return QStringLiteral("h\"h\"nn");
        case TSubDayMode::Seconds:
            return QStringLiteral("h\"h\"nn") + s + QStringLiteral("ss");
        case TSubDayMode::Hundredths:
            return QStringLiteral("h\"h\"nn") + s + QStringLiteral("ss.zz");
        }
        break;
    case tfAMPM:
        switch (Mode) {
        case TSubDayMode::Hours:
            return QStringLiteral("ham/pm");
        case TSubDayMode::Minutes:
            return QStringLiteral("h") + s + QStringLiteral("nnam/pm");
        case TSubDayMode::Seconds:
            return QStringLiteral("h") + s + QStringLiteral("nn\".\"ssam/pm");
        case TSubDayMode::Hundredths:
            return QStringLiteral("h") + s + QStringLiteral("nn\".\"ss.zzam/pm");
        }
        break;
    case tfHHMMSS:
        break;
    }
    switch (Mode) {
    case TSubDayMode::Hours:
    case TSubDayMode::Minutes:
        return QStringLiteral("hh") + s + QStringLiteral("nn");
    case TSubDayMode::Seconds:
        return QStringLiteral("hh") + s + QStringLiteral("nn") + s + QStringLiteral("ss");
    case TSubDayMode::Hundredths:
        break;
    }
    return QStringLiteral("hh") + s + QStringLiteral("nn") + s + QStringLiteral("ss.zz");
}

// Whether a labelled tick of the sub-day walk gets a date line; LastDay is the day of month of
// the last date line, -1 before the first.
bool WantsDateLine(TDateForTime Rule, int Day, int LastDay) {
    switch (Rule) {
    case dtOnePerChart:
        return LastDay < 0;
    case dtOnePerDay:
        return Day != LastDay;
    case dtAllTicks:
        return true;
    case dtNone:
        break;
    }
    return false;
}

void SubDayWalk(TWalk& w, TSubDayMode Mode, double d) {
    const TSubDayRow& row = Mode == TSubDayMode::Hours     ? HourRow
                            : Mode == TSubDayMode::Minutes ? MinuteRow
                            : Mode == TSubDayMode::Seconds ? SecondRow
                                                           : HundredthRow;
    const double U = row.PerDay;
    const int j = LargestStepNotAbove(row.Main, d * U);
    const int M = row.Main[std::size_t(j)];
    const double Main = M / U;
    const double Sub = row.Short[std::size_t(j)] / U;

    // First tick: the first instant at or after RangeLow whose unit count since midnight is a
    // multiple of M. The day is counted from the midnight at or below RangeLow, so a negative
    // whole-day RangeLow starts on its own day.
    const double D0 = std::floor(w.Lo);
    const double f = w.Lo - D0;
    const double c = std::ceil(U * f);
    double e = c == 0 ? 0 : M - std::fmod(c, M);
    if (e == M)
        e = 0;
    double F = D0 + std::ceil(U * f + e) / U;
    if (w.ShortTicks)
        for (int k = 0; k < MaxWalkSteps && F > w.Lo; ++k)
            F -= Sub;

    const QString timeFormat =
        TimeLabelFormat(Mode, w.Format.TimeFormat(), w.Format.TimeSeparator());
    int lastDay = -1;
    while (w.Continues(F)) {
        if (F >= w.Lo) {
            const double r = F / Main;
            if (!w.ShortTicks || std::fabs(r - std::nearbyint(r)) <= 0.1) {
                TDateTimeTick& tick = w.Long(F, DateTimeLabelStr(timeFormat, F));
                const int day = CalendarDateOf(F).Day;
                if (WantsDateLine(w.Format.DateForTime(), day, lastDay)) {
                    tick.WithDate = true;
                    tick.DateLabel =
                        DateLabelStr(w.Format.MonthName(), w.Format.YearLength(),
                                     w.Format.DateOrder(), w.Format.DateSeparator(), F);
                    lastDay = day;
                }
            } else {
                w.Short(F);
            }
        }
        F += w.ShortTicks ? Sub : Main;
    }
}

void DayWalk(TWalk& w, double d) {
    const int M = DaySteps[std::size_t(LargestStepNotAbove(DaySteps, d))];
    const int Sub = M <= 7 ? 1 : 7;
    TDateTime Y0 = 0;
    // Years past 9999 have no calendar here.
    if (!TryEncodeDate(CalendarDateOf(w.Lo).Year, 1, 1, Y0))
        return;
    const auto daysIn = static_cast<std::int64_t>(std::trunc(w.Lo - Y0));
    double F = Y0 + double(M * (daysIn / M));
    const std::int64_t phase = std::llround(F) % M;
    const TDTLabel& fm = w.Format;
    const QString format =
        FullDateFormat(fm.MonthName(), fm.YearLength(), fm.DateOrder(), fm.DateSeparator());
    while (w.Continues(F)) {
        if (F >= w.Lo) {
            if (w.ShortTicks && std::llround(F) % M != phase)
                w.Short(F);
            else
                w.Long(F, DateTimeLabelStr(format, F));
        }
        F += w.ShortTicks ? Sub : M;
    }
}

void MonthWalk(TWalk& w, int MinTicks) {
    const double t = (w.Hi - w.Lo) / 30.4375 / MinTicks;
    const int M = MonthSteps[std::size_t(LargestStepNotAbove(MonthSteps, t))];
    const TCalendarDate start = CalendarDateOf(w.Lo);
    int year = start.Year;
    int month = start.Month;
    auto advance = [&](int months) {
        month += months;
        year += (month - 1) / 12;
        month = (month - 1) % 12 + 1;
    };
    // Without short ticks the walk starts at the first month of a step; the start month counts
    // when it is one (its first day may still lie before RangeLow, then the next step is first).
    if (M > 1 && !w.ShortTicks)
        while (month % M != 1)
            advance(1);

    const TDTLabel& fm = w.Format;
    const QString m = MonthCode(fm.MonthName());
    const QString y = YearCode(fm.YearLength());
    const QString s = Quoted(fm.DateSeparator());
    const QString format = fm.DateOrder() == doYYMMDD ? y + s + m : m + s + y;
    for (;;) {
        TDateTime F = 0;
        if (!TryEncodeDate(year, month, 1, F) || !w.Continues(F))
            break;
        if (F >= w.Lo) {
            if (w.ShortTicks && M != 1 && month % M != 1)
                w.Short(F);
            else
                w.Long(F, DateTimeLabelStr(format, F));
        }
        advance(w.ShortTicks ? 1 : M);
    }
}

QString YearLabel(TYearLength YearLength, double F) {
    switch (YearLength) {
    case ylYY:
        return DateTimeLabelStr(QStringLiteral("yy"), F);
    case ylYYYY: {
        QString text = DateTimeLabelStr(QStringLiteral("yyyy"), F);
        while (text.startsWith(u'0'))
            text.remove(0, 1);
        return text;
    }
    case ylNone:
        break;
    }
    return {};
}

void YearWalk(TWalk& w, int MinTicks) {
    const double a = std::max((w.Hi - w.Lo) / 365.25 / MinTicks, 1.0);
    const double r = std::log10(a);
    const double mantissa = std::pow(10.0, r - std::trunc(r));
    const int g = mantissa < 2 ? 1 : mantissa < 5 ? 2 : 5;
    const int L = static_cast<int>(std::nearbyint(std::trunc(std::pow(10.0, std::trunc(r))) * g));
    int Y = L;
    if (w.ShortTicks && L > 1)
        Y = static_cast<int>(std::nearbyint(L / (g == 5 ? 5.0 : 2.0)));

    const TCalendarDate start = CalendarDateOf(w.Lo);
    int year = ((start.Year - 1) / Y + 1) * Y;
    TDateTime newYear = 0;
    if (year == start.Year && TryEncodeDate(year, 1, 1, newYear) && w.Lo > newYear)
        year += Y;

    constexpr int LastYear = 9999;
    for (;;) {
        // The calendar ends on 31 December 9999: a walk that reaches past it ends there.
        const bool last = year > LastYear;
        if (last)
            year = LastYear;
        const TDateTime F = last ? EncodeDate(LastYear, 12, 31) : EncodeDate(year, 1, 1);
        if (!w.Continues(F))
            break;
        if (F >= w.Lo) {
            if (w.ShortTicks && year % L != 0)
                w.Short(F);
            else
                w.Long(F, YearLabel(w.Format.YearLength(), F));
        }
        if (last)
            break;
        year += Y;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Text routines

QString DateTimeLabelStr(const QString& Fmt, double v) {
    return FormatDateTime(Fmt, AsDateTime(v));
}

QString DateLabelStr(bool MonthName, TYearLength YearLength, TDateOrder DateOrder,
                     QChar DateSeparator, double v) {
    if (YearLength != ylNone)
        return DateTimeLabelStr(FullDateFormat(MonthName, YearLength, DateOrder, DateSeparator), v);
    const QString m = MonthCode(MonthName);
    const QString s = Quoted(DateSeparator);
    const QString d = QStringLiteral("dd");
    return DateTimeLabelStr(DateOrder == doDDMMYY ? d + s + m : m + s + d, v);
}

// ---------------------------------------------------------------------------
// The walk

TDateTimeTicks DateTimeTicks(double RangeLow, double RangeHigh, int MinTicks, bool Vertical,
                             bool ShortTicks, const TDTLabel& Format) {
    TWalk w(RangeLow, RangeHigh, ShortTicks, Format);
    // Written so that a NaN end is invalid too.
    if (!(RangeLow <= RangeHigh && RangeLow >= FirstValidDay && RangeHigh <= LastValidDay)) {
        w.Result.Message = Vertical ? QStringList{"invalid", "DateTime", "scale"}
                                    : QStringList{"invalid DateTime scale"};
        return w.Result;
    }
    // No tick count, no interval: no walk.
    if (MinTicks <= 0)
        return w.Result;
    const double d = (RangeHigh - RangeLow) / MinTicks;
    const TWalkThresholds& th = Vertical ? VerticalThresholds : HorizontalThresholds;
    if (d <= th.TooShort) {
        w.Result.Message = Vertical ? QStringList{"DateTime", "range is", "below 1", "second"}
                                    : QStringList{"DateTime range is below 1 second"};
    } else if (d <= th.Hundredths) {
        SubDayWalk(w, TSubDayMode::Hundredths, d);
    } else if (d <= th.Seconds) {
        SubDayWalk(w, TSubDayMode::Seconds, d);
    } else if (d <= th.Minutes) {
        SubDayWalk(w, TSubDayMode::Minutes, d);
    } else if (d <= DayWalkLimit) {
        SubDayWalk(w, TSubDayMode::Hours, d);
    } else if (d <= MonthWalkLimit) {
        DayWalk(w, d);
    } else if (d <= YearWalkLimit) {
        MonthWalk(w, MinTicks);
    } else {
        YearWalk(w, MinTicks);
    }
    return w.Result;
}

// ---------------------------------------------------------------------------
// On the scale

void TScale::DateTimeWalk(TTickWalk& w) const {
    TDateTimeTicks walk =
        DateTimeTicks(FRangeLow, FRangeHigh, FNumTicks, w.Vertical, FShortTicks, *FDTFormat);
    w.Result.Message = std::move(walk.Message);
    const int longLen = w.Vertical ? LongTickLenY : LongTickLenX;
    for (TDateTimeTick& t : walk.Ticks) {
        if (!t.Labelled) {
            AddTick(w, t.Value, /*Record=*/true, ShortTickLen, std::nullopt,
                    TTickEventOrder::LabelFirst);
            continue;
        }
        AddTick(w, t.Value, /*Record=*/true, longLen, std::move(t.Label),
                TTickEventOrder::LabelFirst);
        if (t.WithDate)
            w.Result.Ticks.back().DateLine = std::move(t.DateLabel);
    }
}
