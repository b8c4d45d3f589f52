#include "Dud_stringl.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

QString Blanks(int n) {
    return QString(n, u' ');
}

struct StrffCase {
    Extended x;
    int width;
    int decimals;
    const char* expected;
};
} // namespace

TEST(Strff, FixedExponentAndZeroPaddedForms) {
    const StrffCase cases[] = {
        {3.14159L, 8, 2, "    3.14"},
        {3.14159L, -8, 2, "00003.14"},
        {-3.14159L, -8, 2, "-0003.14"},
        {-1.5L, -7, 2, "-001.50"},
        {-1.5L, -5, 2, "-1.50"},
        {3.14159L, 1, 2, "3.14"},
        {0, 6, 0, "     0"},
        {0.5L, 1, 0, "1"},
        {-0.5L, 1, 0, "-1"},
        {0.04L, 1, 1, "0.0"},
        {0.05L, 1, 1, "0.1"},
        {99.95L, 1, 1, "100.0"},
        {123456789012.0L, 1, 0, "123456789012"},
        {1.5L, 1, 20, "1.50000000000000000000"},
        // Halves go away from zero on the decimal digits, not to even.
        {0.125L, 1, 2, "0.13"},
        {2.5L, 1, 0, "3"},
        {-2.5L, 1, 0, "-3"},
        {static_cast<double>(0.125), 1, 2, "0.13"},
        // Exponent forms.
        {0.000123L, 12, -2, " 1.23000E-04"},
        {123.456L, 12, -2, " 1.23456E+02"},
        {1, 5, -2, " 1.0E+00"},
        {1.5e123L, 12, -2, "************"},
        {1e200L, 12, -2, "************"},
        {-1.5e-7L, 10, -2, "-1.500E-07"},
        {123.456L, 12, -1, " 1.235E+0002"},
        {123.456L, -12, -1, "01.235E+0002"},
        {-123.456L, 3, -5, "-1.2E+0002"},
        {0, 12, -1, " 0.000E+0000"},
        {9.9999L, 10, -1, " 1.0E+0001"},
        {1, 30, -1, "     1.00000000000000000E+0000"},
        // Beyond the fixed range the exponent form takes over.
        {1e36L, 12, 2, " 1.000E+0036"},
        {1e-37L, 12, 2, " 1.000E-0037"},
        {6e35L, 1, 0, "600000000000000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strff(c.x, c.width, c.decimals), QString::fromLatin1(c.expected))
            << static_cast<double>(c.x) << " " << c.width << " " << c.decimals;
}

TEST(Strff, NonFiniteValuesAndNegativeZero) {
    EXPECT_EQ(strff(Inf, 6, 2), "  +Inf");
    EXPECT_EQ(strff(-Inf, 1, 2), "-Inf");
    EXPECT_EQ(strff(NaN, 5, -1), "  Nan");
    EXPECT_EQ(strff(Inf, 10, -2), "      +Inf");
    // No zero padding of the words: "0000+Inf" would be no number at all.
    EXPECT_EQ(strff(Inf, -8, 2), "    +Inf");
    EXPECT_EQ(strff(-0.0L, 1, 2), "0.00");
    EXPECT_EQ(strff(-0.001L, 1, 2), "-0.00");
}

TEST(Strff, FullFormKeepsWideExponentsForFileWriters) {
    EXPECT_EQ(strffFull(1.5e123L, 12, -2), " 1.50000E+123");
    EXPECT_EQ(strffFull(-2.5e-1234L, 12, -2), "-2.50000E-1234");
    EXPECT_EQ(strffFull(123.456L, 12, -2), " 1.23456E+02");
    EXPECT_EQ(strffFull(3.14159L, -8, 2), "00003.14");
}

TEST(Strff, ForcePlus) {
    EXPECT_EQ(strffForcePlus(3.14159L, 8, 2), "   +3.14");
    EXPECT_EQ(strffForcePlus(0, 1, 1), "+0.0");
    EXPECT_EQ(strffForcePlus(2, -6, 1), "+002.0");
    EXPECT_EQ(strffForcePlus(-2, 6, 1), "  -2.0");
    EXPECT_EQ(strffForcePlus(12.5L, 1, 1), "+12.5");
    EXPECT_EQ(strffForcePlus(1, 10, -1), "+1.0E+0000");
    EXPECT_EQ(strffForcePlus(Inf, 1, 1), "+Inf");
    EXPECT_EQ(strffForcePlus(5, -3, 0), "+05");
    // A lone "0" is the value itself, not padding: the sign goes in front.
    EXPECT_EQ(strffForcePlus(0, -1, 0), "+0");
}

TEST(FormatData, FixedWhileItFitsElseTwoDigitExponent) {
    EXPECT_EQ(FormatData(2345.6789, 10, 2), "   2345.68");
    EXPECT_EQ(FormatData(0, 10, 2), "      0.00");
    EXPECT_EQ(FormatData(0.001, 10, 2), " 1.000000000E-03"); // strff(x, 16, -2)
    EXPECT_EQ(FormatData(999999.99, 1, 2), "999999.99");
    EXPECT_EQ(FormatData(1000000, 1, 2), strff(1000000, 7, -2));
    EXPECT_EQ(FormatData(0.01, 1, 2), "0.01");
    EXPECT_EQ(FormatData(-0.5, 1, 8), "-0.50000000");
    EXPECT_EQ(FormatData(1, 1, 8), strff(1, 7, -2));
    EXPECT_EQ(FormatData(5, 4, 9), strff(5, 10, -2));
    EXPECT_EQ(FormatData(5, 4, -1), strff(5, 10, -2));
}

TEST(SigDigStr, SignificantDigitsInAField) {
    EXPECT_EQ(SigDigStr(123.456, 10, 4), Blanks(5) + "123.5");
    EXPECT_EQ(SigDigStr(0.0023456, 10, 3), Blanks(3) + "0.00235");
    EXPECT_EQ(SigDigStr(123.456, 10, 4, true), "123.5");
    EXPECT_EQ(SigDigStr(0, 8, 3), "    0.00");
    EXPECT_EQ(SigDigStr(-1, 6, 1), "    -1");
    // More integer digits than significant ones: fixed without decimals while
    // the field holds them, exponent form beyond.
    EXPECT_EQ(SigDigStr(123456789, 10, 3), " 123456789");
    EXPECT_EQ(SigDigStr(123456789, 8, 3), strff(123456789, 9, -2));
    // Too small for the field: exponent form of at least digits + 6.
    EXPECT_EQ(SigDigStr(1.5e-9, 8, 2, true), "1.5E-09");
    EXPECT_EQ(SigDigStr(Inf, 8, 3, true), "+Inf");
    EXPECT_EQ(SigDigStr(NaN, 8, 3, true), "Nan");
}

TEST(AutoFormatData, SignificantDigitsWithoutBlanks) {
    EXPECT_EQ(AutoFormatData(123.456, 4), "123.5");
    EXPECT_EQ(AutoFormatData(0.00002345, 3), "2.35E-05");
    EXPECT_EQ(AutoFormatData(0, 3), "0.00");
    EXPECT_EQ(AutoFormatData(0.5, 3), "0.50");
    EXPECT_EQ(AutoFormatData(-1234.5, 3), "-1.23E+03");
    EXPECT_EQ(AutoFormatData(1.5, 3, true), "1,50");
    EXPECT_EQ(AutoFormatData(1.5, 0), "1.5");                // digits limited to 2
    EXPECT_EQ(AutoFormatData(1.5, 40), "1.500000000000000"); // and to 16
}

TEST(CreateParList, BracketedLists) {
    EXPECT_EQ(CreateParList(TIntArray{1, 2, 3}, false, 0), "[1,2,3]");
    EXPECT_EQ(CreateParList(TIntArray{1, 2, 3}, false, 2), "[1,2,...]");
    EXPECT_EQ(CreateParList(TIntArray{1, 2, 3}, false, 3), "[1,2,3]");
    EXPECT_EQ(CreateParList(TIntArray{1, 2, 3}, true, 0), "[1,2,3],");
    EXPECT_EQ(CreateParList(TIntArray{}, false, 0), "[]");
    EXPECT_EQ(CreateParList({-4, 5}, false), "[-4,5]");
    EXPECT_EQ(CreateParList(TDoubleArray{1.5, 2.25, 1e-7}, false, 2, 4), "[1.500,2.250,...]");
    EXPECT_EQ(CreateParList({1.5, 1e-7}, true), "[1.50,1.00E-07],");
}

TEST(TruthTexts, StylesAndTriState) {
    const char* trueTexts[] = {"TRUE", "T", ".T.", "1", "-1", "FF", "YES", "GOOD", "TRUE"};
    const char* falseTexts[] = {"FALSE", "F", ".F.", "0", "0", "00", "NO", "BAD", "FALSE"};
    for (int style = 0; style <= 8; ++style) {
        EXPECT_EQ(BoolToStr(true, style), trueTexts[style]) << style;
        EXPECT_EQ(BoolToStr(false, style), falseTexts[style]) << style;
    }
    EXPECT_EQ(BoolToStr(true, -1), "TRUE");

    for (const char* t : {"true", " TRUE ", "1", "+1", "Yes"})
        EXPECT_EQ(StrToTriState(t), tsTrue) << t;
    for (const char* t : {"false", "-1", "NO  "})
        EXPECT_EQ(StrToTriState(t), tsFalse) << t;
    for (const char* t : {"", "0", "maybe", "\ttrue"})
        EXPECT_EQ(StrToTriState(t), tsUndefined) << t;

    EXPECT_EQ(TriStateToStr(tsFalse, 1), "-1");
    EXPECT_EQ(TriStateToStr(tsTrue, 1), "1");
    EXPECT_EQ(TriStateToStr(tsUndefined, 1), "0");
    EXPECT_EQ(TriStateToStr(tsUndefined, 2), "unknown");
    EXPECT_EQ(TriStateToStr(tsTrue, 2), "yes");
    EXPECT_EQ(TriStateToStr(tsFalse, 7), "false");
    EXPECT_EQ(TriStateToStr(tsUndefined, 0), "");

    EXPECT_EQ(BinString(true, "on", "off"), "on");
    EXPECT_EQ(BinString(false, "on", "off"), "off");
}

TEST(TimeString, AllFormats) {
    EXPECT_EQ(TimeString(3723.5, 0), "01:02:03.50");
    EXPECT_EQ(TimeString(3723.5, 1), "01:02:03");
    EXPECT_EQ(TimeString(3723.5, 2), " 1h02");
    EXPECT_EQ(TimeString(3723.5, 3), " 1h02'03\"");
    EXPECT_EQ(TimeString(3723.5, 4), "01:02");
    EXPECT_EQ(TimeString(3723.5, 5), " 1:02a");
    EXPECT_EQ(TimeString(3723.5, 6), "");
    EXPECT_EQ(TimeString(3723.5, 255), "");
    EXPECT_EQ(TimeString(-5, 0), "00:00:00.00");
    EXPECT_EQ(TimeString(NaN, 1), "00:00:00");
    EXPECT_EQ(TimeString(0, 5), "12:00a");
    EXPECT_EQ(TimeString(12 * 3600, 5), "12:00p");
    EXPECT_EQ(TimeString(13 * 3600 + 60, 5), " 1:01p");
    EXPECT_EQ(TimeString(36000, 2), "10h00");
    EXPECT_EQ(TimeString(0.999, 0), "00:00:00.99");
}

TEST(TimeString, LongDurationsKeepTheirHours) {
    // An unsigned 16-bit hour count would show 65536 hours as 0.
    EXPECT_EQ(TimeString(65536.0 * 3600 + 61, 1), "65536:01:01");
    EXPECT_EQ(TimeString(123.0 * 3600, 2), "123h00");
    // The 12-hour clock shows the hour of the day.
    EXPECT_EQ(TimeString(25.0 * 3600, 5), " 1:00a");
}
