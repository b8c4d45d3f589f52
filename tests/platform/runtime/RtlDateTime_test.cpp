#include "RtlDateTime.h"
#include "RtlExceptions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include <QTimeZone>

TEST(RtlDateTime, CalendarRules) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
    EXPECT_EQ(DaysInMonth(2023, 0), 0);
}

TEST(RtlDateTime, EncodingCountsDaysSince18991230) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000);
    EXPECT_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), 36526.5);
    // Before day 0 the time of day is the magnitude of the fraction.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(RtlDateTime, ImpossibleDatesAndTimesRaise) {
    EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2021, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2021, 0, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2021, 4, 31), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, -1, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    TDateTime keep = 7;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, keep));
    EXPECT_EQ(keep, 7);
    try {
        EncodeDate(2021, 2, 30);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
}

TEST(RtlDateTime, DecodeInvertsEncodeOverTheWholeCalendar) {
    for (int day = -693593; day <= 2958465; day += 37) {
        int y = 0, m = 0, d = 0;
        DecodeDate(day < 0 ? day - 0.75 : day + 0.75, y, m, d); // 18:00 of that day
        ASSERT_EQ(EncodeDate(y, m, d), day) << y << "-" << m << "-" << d;
    }
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    const TDateTime t = EncodeDateTime(2021, 3, 4, 17, 5, 9, 123);
    DecodeDate(t, y, m, d);
    DecodeTime(t, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}),
              (std::vector<int>{2021, 3, 4, 17, 5, 9, 123}));
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n}), (std::vector<int>{1899, 12, 29, 6, 0}));
    // A hair before midnight rounds to midnight of the next day in both.
    const TDateTime late = EncodeDate(2021, 3, 4) + 0.9999999999;
    DecodeDate(late, y, m, d);
    DecodeTime(late, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2021, 3, 5, 0, 0, 0, 0}));
    DecodeDate(std::nan(""), y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{0, 0, 0}));
}

TEST(RtlDateTime, DayOfWeekStartsOnSunday) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2021, 3, 4)), 5);       // Thursday
    EXPECT_EQ(DayOfWeek(EncodeDate(2021, 3, 7) + 0.9), 1); // Sunday
    EXPECT_EQ(DayOfWeek(0), 7);                            // 1899-12-30, Saturday
    EXPECT_EQ(DayOfWeek(-1.25), 6);                        // Friday
    EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);          // Monday
}

TEST(RtlDateTime, FormatDateTimeCodes) {
    const TDateTime t = EncodeDateTime(2021, 3, 4, 17, 5, 9, 45);
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss", "2021-03-04 17:05:09"},
        {"yyyy-MM-dd hh:mm:ss", "2021-03-04 17:05:09"}, // m after h is the minute
        {"d.m.yy h:n:s", "4.3.21 17:5:9"},
        {"dddd, d mmmm yyyy", "Thursday, 4 March 2021"},
        {"ddd mmm", "Thu Mar"},
        {"h:nn am/pm", "5:05 pm"},
        {"hh AM/PM", "05 PM"},
        {"h a/p", "5 p"},
        {"h ampm", "5 pm"},
        {"ss.zzz ss.z", "09.045 09.45"},
        {"c", "2021-03-04 17:05:09"},
        {"ddddd|dddddd", "2021-03-04|Thursday, March 4, 2021"},
        {"t|tt", "17:05|17:05:09"},
        {"\"day\" d 'of' mmmm", "day 4 of March"},
        {"'unclosed d", "unclosed d"},
        {"[yyyy]", "[2021]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, t), c.expected) << c.format;
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2021, 3, 4)), "2021-03-04");
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(12, 30, 0, 0)), "12 pm");
}

TEST(RtlDateTime, AscTimeIsTheCLibraryText) {
    struct Case {
        TDateTime value;
        const char* text;
    };
    const Case cases[] = {
        {EncodeDateTime(2024, 3, 31, 14, 5, 9, 999), "Sun Mar 31 14:05:09 2024\n"},
        {EncodeDateTime(2025, 12, 1, 0, 0, 0, 0), "Mon Dec  1 00:00:00 2025\n"},
        {EncodeDateTime(1999, 12, 31, 23, 59, 59, 999) + 0.4 / 86400000,
         "Fri Dec 31 23:59:59 1999\n"},
        {EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), "Fri Dec 29 06:00:00 1899\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AscTime(c.value), QString::fromLatin1(c.text)) << c.text;
    // The wall-clock fields of a date-time in any zone.
    const QDateTime rome(QDate(2024, 7, 4), QTime(9, 8, 7, 600), QTimeZone(7200));
    EXPECT_EQ(AscTime(rome), "Thu Jul  4 09:08:07 2024\n");
}

TEST(RtlDateTime, ClockCanBeReplaced) {
    SetClock([] { return 44000.25; });
    EXPECT_EQ(Now(), 44000.25);
    SetClock({});
    // The system clock again: local time of the process, to the millisecond.
    const std::time_t before = std::time(nullptr);
    const TDateTime now = Now();
    std::tm local{};
    localtime_r(&before, &local);
    const TDateTime expected =
        EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, std::min(local.tm_sec, 59), 0);
    EXPECT_NEAR(now, expected, 5.0 / 86400);
}
