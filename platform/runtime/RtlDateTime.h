#pragma once
// Date and time services of the run time. A TDateTime counts days since
// 1899-12-30 00:00; its fraction is the time of day. For dates before that day
// the value is negative and the time of day is the magnitude of the fraction
// (-1.25 is 1899-12-29 06:00). Years run from 1 to 9999 on the proleptic
// Gregorian calendar. Impossible dates and times raise EConvertError.

#include <QDateTime>
#include <QString>

#include <functional>

using TDateTime = double;

// Two-digit years are placed in the hundred years that begin this many years
// before the current year.
extern int TwoDigitYearCenturyWindow;

bool IsLeapYear(int Year);
// Days of the month (1..12) in the year; 0 for a month outside 1..12.
int DaysInMonth(int Year, int Month);

// The encoders store the result in Result and return true, or return false
// for an impossible date or time and leave Result alone.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);

// The same, raising EConvertError for an impossible date or time.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
// Date and time of day together; negative dates keep the time of day as the
// magnitude of their fraction.
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec);

// Both decoders round the value to the nearest millisecond first, so a time a
// hair before midnight decodes as midnight of the next day in both of them.
void DecodeDate(TDateTime DateTime, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime DateTime, int& Hour, int& Min, int& Sec, int& MSec);

// Day of the week: 1 Sunday, 2 Monday ... 7 Saturday.
int DayOfWeek(TDateTime DateTime);

// The date and time formatted by a format string of codes, case-insensitive:
//   d dd          day of month without / with leading zero
//   ddd dddd      short / long English weekday name ("Sun", "Sunday")
//   ddddd dddddd  short date "yyyy-mm-dd" / long date "dddd, mmmm d, yyyy"
//   m mm          month without / with leading zero; directly after an h or hh
//                 code (literals in between do not count) they are minutes
//   mmm mmmm      short / long English month name ("Jan", "January")
//   yy yyyy       year in two / four digits
//   h hh          hour without / with leading zero (12-hour clock when the
//                 format holds am/pm, a/p or ampm)
//   n nn          minute without / with leading zero
//   s ss          second without / with leading zero
//   z zz zzz      milliseconds; zzz with three digits, z and zz without zeros
//   t tt          short time "hh:nn" / long time "hh:nn:ss"
//   c             the short date, then a blank and the long time when the
//                 time of day is not midnight
//   am/pm a/p     "am" or "pm" / "a" or "p", in the letter case of the code
//   ampm          "am" or "pm"
//   "..." '...'   literal text
// Every other character is copied as it stands.
QString FormatDateTime(const QString& Format, TDateTime DateTime);

// The C library's text form of a time: "Www Mmm dd hh:mm:ss yyyy" and a line
// feed, with English abbreviations, the day of month right-aligned in three
// places and whole seconds ("Sun Mar 31 14:05:09 2024\n", "Mon Jan  1 ...").
QString AscTime(TDateTime DateTime);
// The same for the date and time of day that dateTime shows (its wall-clock
// fields, whatever its zone or offset).
QString AscTime(const QDateTime& dateTime);
// The clock. Now() asks the installed clock function; with none installed (the
// default) it reads the system clock as local time of the process, which is
// UTC once the process has set TZ=UTC for itself; the computer's own wall
// clock then comes from the captured zone (OsTimeZone.h, LocalTimeAt).
using TClockFunction = std::function<TDateTime()>;
void SetClock(TClockFunction Clock); // an empty function restores the system clock
TDateTime Now();
TDateTime SystemClockNow();
