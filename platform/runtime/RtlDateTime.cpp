// Date and time services: calendar arithmetic on TDateTime, encoders and
// decoders, FormatDateTime and the replaceable clock.

#include "RtlDateTime.h"

#include "RtlExceptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

int TwoDigitYearCenturyWindow = 50;

namespace {

constexpr std::int64_t MSecsPerDay = 86400000;
// Days from 1970-01-01 back to 1899-12-30, the day 0 of TDateTime.
constexpr std::int64_t UnixDateDelta = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The value split into a day number (days since 1899-12-30, truncated towards
// zero) and the milliseconds of the time of day, after rounding to the nearest
// millisecond. False for values no calendar can hold.
bool SplitDateTime(TDateTime dt, std::int64_t& dayNumber, std::int64_t& msOfDay) {
    if (!std::isfinite(dt) || std::fabs(dt) >= 1e11)
        return false;
    const std::int64_t total = std::llround(std::fabs(dt) * static_cast<double>(MSecsPerDay));
    dayNumber = total / MSecsPerDay;
    if (dt < 0)
        dayNumber = -dayNumber;
    msOfDay = total % MSecsPerDay;
    return true;
}

const char* const ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
// Indexed by DayOfWeek - 1 (Sunday first).
const char* const ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

const QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
const QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
const QString ShortTimeFormat = QStringLiteral("hh:nn");
const QString LongTimeFormat = QStringLiteral("hh:nn:ss");

inline char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

inline bool AsciiLetter(char16_t c) {
    const char16_t u = AsciiUpper(c);
    return u >= u'A' && u <= u'Z';
}

bool StartsWithNoCase(const QString& s, qsizetype at, const char* word) {
    for (qsizetype k = 0; word[k] != 0; ++k) {
        if (at + k >= s.size() || AsciiUpper(s[at + k].unicode()) != AsciiUpper(word[k]))
            return false;
    }
    return true;
}

void AppendNumber(QString& out, std::int64_t value, int minDigits) {
    QString digits = QString::number(value);
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), u'0'));
    out += digits;
}

// True when the format holds one of the 12-hour codes outside quoted text.
bool UsesTwelveHourClock(const QString& f) {
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char16_t c = f[i].unicode();
        if (c == u'"' || c == u'\'') {
            const qsizetype close = f.indexOf(QChar(c), i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if ((c == u'a' || c == u'A') &&
                   (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
                    StartsWithNoCase(f, i, "ampm"))) {
            return true;
        }
    }
    return false;
}

// A value taken apart; all zero (no names) for a value no calendar can hold.
struct TBrokenDown {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0, WeekDay = 0;
    bool HasTime = false;
};

void AppendFormatted(QString& out, const QString& f, const TBrokenDown& t) {
    const bool twelve = UsesTwelveHourClock(f);
    char16_t lastLetter = 0;
    qsizetype i = 0;
    while (i < f.size()) {
        const char16_t c = f[i].unicode();
        if (c == u'"' || c == u'\'') {
            qsizetype close = f.indexOf(QChar(c), i + 1);
            if (close < 0)
                close = f.size();
            out += f.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (!AsciiLetter(c)) {
            out += QChar(c);
            ++i;
            continue;
        }
        char16_t code = AsciiUpper(c);
        if (code == u'A') {
            if (StartsWithNoCase(f, i, "am/pm")) {
                out += f.mid(t.Hour >= 12 ? i + 3 : i, 2);
                i += 5;
            } else if (StartsWithNoCase(f, i, "a/p")) {
                out += f[t.Hour >= 12 ? i + 2 : i];
                i += 3;
            } else if (StartsWithNoCase(f, i, "ampm")) {
                out += t.Hour >= 12 ? QStringLiteral("pm") : QStringLiteral("am");
                i += 4;
            } else {
                out += QChar(c);
                ++i;
            }
            lastLetter = code;
            continue;
        }
        qsizetype count = 1;
        while (i + count < f.size() && AsciiUpper(f[i + count].unicode()) == code)
            ++count;
        if (code == u'M' && lastLetter == u'H')
            code = u'N';
        switch (code) {
        case u'D':
            if (count <= 2)
                AppendNumber(out, t.Day, static_cast<int>(count));
            else if (count == 3)
                out += QLatin1String(t.WeekDay > 0 ? ShortDayNames[t.WeekDay - 1] : "");
            else if (count == 4)
                out += QLatin1String(t.WeekDay > 0 ? LongDayNames[t.WeekDay - 1] : "");
            else
                AppendFormatted(out, count == 5 ? ShortDateFormat : LongDateFormat, t);
            break;
        case u'M':
            if (count <= 2)
                AppendNumber(out, t.Month, static_cast<int>(count));
            else if (t.Month >= 1)
                out += QLatin1String(count == 3 ? ShortMonthNames[t.Month - 1]
                                                : LongMonthNames[t.Month - 1]);
            break;
        case u'Y':
            if (count <= 2)
                AppendNumber(out, t.Year % 100, 2);
            else
                AppendNumber(out, t.Year, 4);
            break;
        case u'H': {
            int hour = t.Hour;
            if (twelve) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            AppendNumber(out, hour, count >= 2 ? 2 : 1);
            break;
        }
        case u'N':
            AppendNumber(out, t.Min, count >= 2 ? 2 : 1);
            break;
        case u'S':
            AppendNumber(out, t.Sec, count >= 2 ? 2 : 1);
            break;
        case u'Z':
            AppendNumber(out, t.MSec, count >= 3 ? 3 : 1);
            break;
        case u'T':
            AppendFormatted(out, count == 1 ? ShortTimeFormat : LongTimeFormat, t);
            break;
        case u'C':
            AppendFormatted(out, ShortDateFormat, t);
            if (t.HasTime) {
                out += u' ';
                AppendFormatted(out, LongTimeFormat, t);
            }
            break;
        default:
            out += f.mid(i, count);
            break;
        }
        lastLetter = code;
        i += count;
    }
}

TClockFunction& InstalledClock() {
    static TClockFunction clock;
    return clock;
}

} // namespace

bool IsLeapYear(int Year) {
    return (Year % 4 == 0) && ((Year % 100 != 0) || (Year % 400 == 0));
}

int DaysInMonth(int Year, int Month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return (Month == 2 && IsLeapYear(Year)) ? 29 : days[Month - 1];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > DaysInMonth(Year, Month))
        return false;
    Result = static_cast<TDateTime>(DaysFromCivil(Year, Month, Day) + UnixDateDelta);
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 ||
        MSec > 999)
        return false;
    const std::int64_t ms = ((Hour * 60LL + Min) * 60 + Sec) * 1000 + MSec;
    Result = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime result = 0;
    if (!TryEncodeDate(Year, Month, Day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime result = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec) {
    const TDateTime date = EncodeDate(Year, Month, Day);
    const TDateTime time = EncodeTime(Hour, Min, Sec, MSec);
    return date < 0 ? date - time : date + time;
}

void DecodeDate(TDateTime DateTime, int& Year, int& Month, int& Day) {
    std::int64_t dayNumber = 0, msOfDay = 0;
    if (!SplitDateTime(DateTime, dayNumber, msOfDay)) {
        Year = Month = Day = 0;
        return;
    }
    CivilFromDays(dayNumber - UnixDateDelta, Year, Month, Day);
}

void DecodeTime(TDateTime DateTime, int& Hour, int& Min, int& Sec, int& MSec) {
    std::int64_t dayNumber = 0, msOfDay = 0;
    if (!SplitDateTime(DateTime, dayNumber, msOfDay))
        msOfDay = 0;
    MSec = static_cast<int>(msOfDay % 1000);
    Sec = static_cast<int>(msOfDay / 1000 % 60);
    Min = static_cast<int>(msOfDay / 60000 % 60);
    Hour = static_cast<int>(msOfDay / 3600000);
}

int DayOfWeek(TDateTime DateTime) {
    std::int64_t dayNumber = 0, msOfDay = 0;
    if (!SplitDateTime(DateTime, dayNumber, msOfDay))
        return 0;
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7) + 1;
}

QString FormatDateTime(const QString& Format, TDateTime DateTime) {
    TBrokenDown t;
    std::int64_t dayNumber = 0, msOfDay = 0;
    if (SplitDateTime(DateTime, dayNumber, msOfDay)) {
        CivilFromDays(dayNumber - UnixDateDelta, t.Year, t.Month, t.Day);
        t.WeekDay = DayOfWeek(DateTime);
        t.HasTime = msOfDay != 0;
        t.MSec = static_cast<int>(msOfDay % 1000);
        t.Sec = static_cast<int>(msOfDay / 1000 % 60);
        t.Min = static_cast<int>(msOfDay / 60000 % 60);
        t.Hour = static_cast<int>(msOfDay / 3600000);
    }
    QString out;
    AppendFormatted(out, Format, t);
    return out;
}

namespace {
QString AscTimeOf(int year, int month, int day, int weekDay, int hour, int min, int sec) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  weekDay >= 1 && weekDay <= 7 ? ShortDayNames[weekDay - 1] : "",
                  month >= 1 && month <= 12 ? ShortMonthNames[month - 1] : "", day, hour, min, sec,
                  year);
    return QString::fromLatin1(text);
}
} // namespace

QString AscTime(TDateTime DateTime) {
    int year, month, day, hour, min, sec, msec;
    DecodeDate(DateTime, year, month, day);
    DecodeTime(DateTime, hour, min, sec, msec);
    return AscTimeOf(year, month, day, DayOfWeek(DateTime), hour, min, sec);
}

QString AscTime(const QDateTime& dateTime) {
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    return AscTimeOf(d.year(), d.month(), d.day(), d.dayOfWeek() % 7 + 1, t.hour(), t.minute(),
                     t.second());
}

void SetClock(TClockFunction Clock) {
    InstalledClock() = std::move(Clock);
}

TDateTime Now() {
    const TClockFunction& clock = InstalledClock();
    return clock ? clock() : SystemClockNow();
}

TDateTime SystemClockNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms % 1000));
}
