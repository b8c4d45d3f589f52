#include "Dud_math1.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Installs a fixed clock for the test and restores the system clock after it.
class FixedClock {
public:
    explicit FixedClock(TDateTime now) {
        SetClock([now] { return now; });
    }
    ~FixedClock() { SetClock({}); }
};

TDateTime Scan(const QString& text, const QString& format, int& error,
               TLanguage language = lgEnglish) {
    return ScanDateTime(text, format, language, error);
}

struct DegreeCase {
    const char* text;
    bool geographic;
    double value;
    int error;
    int position;
};

} // namespace

TEST(ScanDateTime, CodesAndLiterals) {
    int error = 99;
    EXPECT_EQ(Scan("2021-03-04 17:05:09", "yyyy-MM-dd HH:mm:ss", error),
              EncodeDateTime(2021, 3, 4, 17, 5, 9, 0));
    EXPECT_EQ(error, 0);
    // The 12-hour clock with "am" assumed: 12 is 0, 13..23 stay.
    EXPECT_EQ(Scan("2021-03-04 12:05:09", "yyyy-MM-dd hh:mm:ss", error),
              EncodeDateTime(2021, 3, 4, 0, 5, 9, 0));
    EXPECT_EQ(Scan("2021-03-04 17:05:09", "yyyy-MM-dd hh:mm:ss", error),
              EncodeDateTime(2021, 3, 4, 17, 5, 9, 0));
    EXPECT_EQ(Scan("3:15 PM", "h:mm tt", error), EncodeTime(15, 15, 0, 0));
    EXPECT_EQ(Scan("12:15 a", "h:mm t", error), EncodeTime(0, 15, 0, 0));
    EXPECT_EQ(Scan("12:15 pm", "h:mm tt", error), EncodeTime(12, 15, 0, 0));
    // Fields read by the decimal scanner take blanks and a sign before the digits.
    EXPECT_EQ(Scan("4/ 3/2021", "d/M/yyyy", error), EncodeDate(2021, 3, 4));
    EXPECT_EQ(error, 0);
    // A time alone is a fraction of a day.
    const TDateTime t = Scan("9:30", "H:mm", error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t, EncodeTime(9, 30, 0, 0));
    EXPECT_LT(t, 1);
    // Names, ignoring case; the weekday is read but not used.
    EXPECT_EQ(Scan("friday, 5 MARCH 2021", "dddd, d MMMM yyyy", error), EncodeDate(2021, 3, 5));
    EXPECT_EQ(Scan("Mon 05 mar 2021", "ddd dd MMM yyyy", error), EncodeDate(2021, 3, 5));
    EXPECT_EQ(Scan("4. März 2021", "d. MMMM yyyy", error, lgGerman), EncodeDate(2021, 3, 4));
    EXPECT_EQ(Scan("M07 2000-1", "MMMM yyyy-d", error, lgUnknown), EncodeDate(2000, 7, 1));
    // Quoted literals, '' standing for a quote.
    EXPECT_EQ(Scan("at 10 o'clock", "'at 'HH' o''clock'", error), EncodeTime(10, 0, 0, 0));
    EXPECT_EQ(error, 0);
    // Text after the last token is ignored.
    EXPECT_EQ(Scan("2021-03-04T10", "yyyy-MM-dd", error), EncodeDate(2021, 3, 4));
    EXPECT_EQ(error, 0);
}

TEST(ScanDateTime, ErrorCodes) {
    struct {
        const char* text;
        const char* format;
        int error;
    } cases[] = {
        {"5 March 21", "d MMM yy", -1}, // "ch" left where the blank is expected
        {"9:30", "HH:mm", -3},          // "9:" is not an integer
        {"2021", "yyy", -2},
        {"10", "HHH", -2},
        {"xx 10", "'at 'HH", -1},
        {"10", "''HH", -1}, // an empty quoted literal never matches
        {"x", "d", -1},     // no digit: the code's own letter must follow
        {"abcd-01-01", "yyyy-MM-dd", -3},
        {"Smarch 1", "MMMM d", -3},
        {"Fre 1", "ddd d", -3},
        {"xx-03-04", "yy-MM-dd", -3}, // an unreadable two-digit year is an error
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(Scan(c.text, c.format, error), 0) << c.format;
        EXPECT_EQ(error, c.error) << c.text << " / " << c.format;
    }
}

TEST(ScanDateTime, ImpossibleDatesRaiseConversionError) {
    int error = 0;
    EXPECT_THROW(Scan("2021-02-30", "yyyy-MM-dd", error), EConvertError);
    EXPECT_THROW(Scan("2021-13-01", "yyyy-MM-dd", error), EConvertError);
    EXPECT_THROW(Scan("2021-04-31", "yyyy-MM-dd", error), EConvertError);
    EXPECT_THROW(Scan("24:00", "HH:mm", error), EConvertError);
    EXPECT_THROW(Scan("2021-03", "yyyy-MM", error), EConvertError); // no day
}

TEST(ScanDateTime, TwoDigitYearsFollowTheCenturyWindow) {
    int error = 0;
    {
        FixedClock clock(EncodeDate(2024, 6, 1));
        EXPECT_EQ(Scan("5 March 21", "d MMMM yy", error), EncodeDate(2021, 3, 5));
        EXPECT_EQ(Scan("1.1.80", "d.M.yy", error), EncodeDate(1980, 1, 1));
        EXPECT_EQ(Scan("1.1.73", "d.M.yy", error), EncodeDate(2073, 1, 1));
        EXPECT_EQ(Scan("1.1.74", "d.M.yy", error), EncodeDate(1974, 1, 1));
    }
    {
        FixedClock clock(EncodeDate(2090, 1, 1));
        EXPECT_EQ(Scan("5 March 21", "d MMMM yy", error), EncodeDate(2121, 3, 5));
        EXPECT_EQ(Scan("1.1.45", "d.M.yy", error), EncodeDate(2045, 1, 1));
    }
    {
        FixedClock clock(EncodeDate(2024, 6, 1));
        const int saved = TwoDigitYearCenturyWindow;
        TwoDigitYearCenturyWindow = 0; // plain "this century"
        EXPECT_EQ(Scan("1.1.99", "d.M.yy", error), EncodeDate(2099, 1, 1));
        TwoDigitYearCenturyWindow = saved;
    }
}

TEST(ScanDegrees, GeographicAndPlainAngles) {
    const QString deg(QChar(0x00B0));
    const DegreeCase cases[] = {
        {"12°30'N", true, 12.5, 0, 8},
        {"12°30'S", true, -12.5, 0, 8},
        {"-12°30'N", true, 12.5, 0, 9}, // the hemisphere wins
        {"12°30'", true, 0, -7, 7},
        {"12°30'15\"w", true, -(12 + 30.0 / 60 + 15.0 / 3600), 0, 11},
        {" 12.5° E rest", true, 12.5, 0, 9},
        {"12N", true, 12, 0, 4},
        {"12.5°30'N", true, 0, -3, 7},
        {"12°30.5'15\"N", true, 0, -5, 10},
        {"12°30'x", true, 0, -7, 8},
        {"12°30'15\"", true, 0, -7, 10},
        {"12.5° 30'", false, 12.5, 0, 8}, // fractional degrees end the angle
        {"12°75'", false, 0, -8, 7},
        {"12°30'75\"", false, 0, -9, 10},
        {"-12°30'15\" x", false, -(12 + 30.0 / 60 + 15.0 / 3600), 0, 12},
        {"12°", false, 12, 0, 4},
        {"12°x", false, 12, 0, 5},
        {".5°", false, 0.5, 0, 4},
        {"12° .5'", false, 12 + 0.5 / 60, 0, 8},
        {"12", false, 0, -2, 3},
        {"x", false, 0, -1, 2},
        {"  °", false, 0, -1, 4},
        {"1-2°", false, 0, -2, 3},
        {"12°3x'", false, 0, -4, 6},
        {"12°30'5x", false, 0, -6, 9},
        {"12°.5.'", false, 0, -4, 7}, // a second point in the minutes
        {"12°75x", false, 0, -8, 7},  // the range checks replace earlier codes
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int pos = 1, error = 99;
        const double v = ScanDegrees(text, pos, c.geographic, error);
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(pos, c.position) << c.text;
    }
    int pos = 4, error = 0;
    EXPECT_EQ(ScanDegrees("", pos, true, error), 0);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(pos, 4);
    pos = 3;
    EXPECT_DOUBLE_EQ(ScanDegrees("a=12°S", pos, true, error), -12);
    EXPECT_EQ(error, 0);
}

TEST(DegreeToStr, AllFormats) {
    const QString d(QChar(0x00B0));
    EXPECT_EQ(DegreeToStr(12.5, dfDegMin, 0), "12" + d + "  30'");
    EXPECT_EQ(DegreeToStr(-0.5, dfDegMin, 1), "-0" + d + " 30.0'");
    EXPECT_EQ(DegreeToStr(-12.5, dfDegMin, 1), "-12" + d + " 30.0'");
    EXPECT_EQ(DegreeToStr(12.5, dfDeg, 2), "12.50" + d);
    EXPECT_EQ(DegreeToStr(12.5, dfNumeric, 2), "12.50");
    EXPECT_EQ(DegreeToStr(12.5, dfNumeric, 12), "12.50000000");
    EXPECT_EQ(DegreeToStr(12.5125, dfDegMinSec, 1), "12" + d + " 30' 45.0\"");
    EXPECT_EQ(DegreeToStr(12.5, dfDegMinSec, 0), "12" + d + " 30'   0\"");
    EXPECT_EQ(DegreeToStr(12.99999, dfDegMin, 0), "13" + d + "   0'");
    EXPECT_EQ(DegreeToStr(1.0 / 3, dfDegMinSec, 2), "0" + d + " 20'  0.00\"");
    EXPECT_EQ(DegreeToStr(-0.0001, dfDegMinSec, 1), "-0" + d + "  0'  0.4\"");
}

TEST(ConvertDegrees, LayoutsAndRangeErrors) {
    double d = 12.5, m = 0, s = 0;
    ConvertDegrees(d, m, s, dfDeg, dfDegMinSec);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 0);
    d = 12, m = 30.5, s = 0;
    ConvertDegrees(d, m, s, dfDegMin, dfDegMinSec);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 30);
    d = 12, m = 30, s = 30;
    ConvertDegrees(d, m, s, dfDegMinSec, dfDegMin);
    EXPECT_EQ(m, 30.5);
    EXPECT_EQ(s, 0);
    ConvertDegrees(d, m, s, dfDegMin, dfDeg);
    EXPECT_DOUBLE_EQ(d, 12 + 30.5 / 60);
    EXPECT_EQ(m, 0);
    d = 7.25, m = 10, s = 5;
    ConvertDegrees(d, m, s, dfNumeric, dfDeg);
    EXPECT_EQ(d, 7.25);
    EXPECT_EQ(m, 10);

    const auto message = [](double m, double s) {
        double d = 1;
        try {
            ConvertDegrees(d, m, s, dfNumeric, dfNumeric);
        } catch (const EDudMath1Error& e) {
            return e.Message();
        }
        return QString("no error");
    };
    EXPECT_EQ(message(61, 0), "ConvertDegrees: invalid range of minutes");
    EXPECT_EQ(message(-1, 0), "ConvertDegrees: invalid range of minutes");
    EXPECT_EQ(message(60, 60), "no error");
    EXPECT_EQ(message(0, 60.5), "ConvertDegrees: invalid range of seconds");
    EXPECT_EQ(message(61, 61), "ConvertDegrees: invalid range of minutes");
}

TEST(ConvertDegrees, NegativeAnglesSurviveARoundTrip) {
    for (double angle : {-12.5, -0.5, -179.99, 12.5}) {
        for (TDegreeFormat via : {dfDegMin, dfDegMinSec}) {
            double d = angle, m = 0, s = 0;
            ConvertDegrees(d, m, s, dfDeg, via);
            EXPECT_GE(m, 0);
            ConvertDegrees(d, m, s, via, dfDeg);
            EXPECT_NEAR(d, angle, 1e-12) << angle << " via " << via;
        }
    }
    double d = -0.0, m = 30, s = 0; // -0° 30' is half a degree south
    ConvertDegrees(d, m, s, dfDegMin, dfDeg);
    EXPECT_EQ(d, -0.5);
}
