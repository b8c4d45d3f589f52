#include "RtlExceptions.h"
#include "RtlNumText.h"

#include "TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct TPictureCase {
    const char16_t* format;
    double value;
    const char16_t* expected;
};

TEST(FormatFloat, Pictures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TPictureCase cases[] = {
        // '#' shows only significant digits: zero under "#" is empty
        {u"#", 0, u""},
        {u"##.##", 0, u""},
        {u"####", 0.4, u""},
        {u"###.#", 0.04, u""},
        {u"#", 5, u"5"},
        // halves go away from zero, on the decimal value
        {u"#0", 2.5, u"3"},
        {u"#0", -2.5, u"-3"},
        {u"0.0", 0.15, u"0.2"},
        {u"0.00", 1.005, u"1.01"},
        {u"0", 999.5, u"1000"},
        // a value that rounds to zero has no sign
        {u"#0.00", -0.004, u"0.00"},
        {u"#0.00", -0.005, u"-0.01"},
        // fixed decimals and leading zeros
        {u"#0.00", 3.14159, u"3.14"},
        {u"#0.00", 0.5, u"0.50"},
        {u"#0.0", 12.25, u"12.3"},
        {u"#0", 0, u"0"},
        {u"#000.00", 5.5, u"005.50"},
        {u"#00.00", 5.5, u"05.50"},
        {u"00.00", -5.5, u"-05.50"},
        {u"#00.0000", -7.5, u"-07.5000"},
        {u"00.0000", 45.123456, u"45.1235"},
        {u"###0", 12345.6, u"12346"},
        {u"###0.00", 0, u"0.00"},
        {u"#######", 1234567.5, u"1234568"},
        {u"#####", 2700000, u"2700000"},
        // optional decimals: trailing zeros and a bare point are dropped
        {u"##.##", 12.5, u"12.5"},
        {u"##.##", 0.25, u".25"},
        {u"##.##", 123.456, u"123.46"},
        {u"##.00", 0.5, u".50"},
        {u"#.#", 0.25, u".3"},
        {u"#.##", 29.0, u"29"},
        {u"0.##", 2.0, u"2"},
        {u".00", 12.5, u"12.50"},
        // thousands separators
        {u"#,##0.00", 1234567.891, u"1,234,567.89"},
        {u"#,##0.00", 999.999, u"1,000.00"},
        {u"#,##0", -1234567, u"-1,234,567"},
        {u",0", 1234, u"1,234"},
        // scientific notation
        {u"0.00E+00", 0.000123, u"1.23E-04"},
        {u"0.#E+0", 12345, u"1.2E+4"},
        {u"0.#E+0", 10000, u"1E+4"},
        {u"0.#E+0", 0, u"0E+0"},
        {u"#E+0", 2700000, u"3E+6"},
        {u"#.#E+0", 0.000271, u"2.7E-4"},
        {u"0.0E+0", 9.99, u"1.0E+1"},
        {u"0.0E-00", 1234, u"1.2E03"},
        {u"0.00e+00", -1234, u"-1.23e+03"},
        // literals and sections
        {u"\"$\"#,##0.00", 1234.5, u"$1,234.50"},
        {u"'Lat: '00.0000", 45.5, u"Lat: 45.5000"},
        {u"0.00;(0.00)", -1.5, u"(1.50)"},
        {u"0.00;(0.00)", 1.5, u"1.50"},
        {u"0.00;(0.00);\"zero\"", 0, u"zero"},
        {u"0.00;;\"zero\"", -0.001, u"zero"},
        {u"0.00;;\"zero\"", -2, u"-2.00"},
        // empty picture and values without digits
        {u"", 1.5, u"1.5"},
        {u"#0.00", nan, u"NAN"},
        {u"#0.00", -inf, u"-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QStringView(c.format), c.value), QString::fromUtf16(c.expected))
            << "picture " << QString::fromUtf16(c.format).toStdString() << " value " << c.value;
}

TEST(FormatFloat, TakesPicturesOfEveryTextType) {
    EXPECT_EQ(FormatFloat("#0.00", 1.5), "1.50");
    EXPECT_EQ(FormatFloat(QStringLiteral("#0.00"), 1.5), "1.50");
    EXPECT_EQ(FormatFloat(u"#0.00", 1.5), "1.50");
    EXPECT_EQ(FormatFloat("0.0\"°\"", 1.25), "1.3°");
}

TEST(FloatToStr, ShortestGeneralText) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {2460384.5, "2460384.5"},
        {static_cast<double>(2460384.5f), "2460384.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-60 / 60.0, "-1"},
        {-1.5, "-1.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-10, "1.5E-10"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(FloatToStrExact, ShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* expected;
        const char* why;
    } cases[] = {
        {0.1 + 0.2, "0.30000000000000004", "15 digits read back as 0.3"},
        {1.0 / 3, "0.3333333333333333", "16 digits"},
        {2460384.5, "2460384.5", "FloatToStr's text where 15 digits suffice"},
        {1e20, "1E20", "FloatToStr's exponent form"},
        {-1.5e-10, "-1.5E-10", "small magnitudes"},
        {123456789012345678.0, "1.2345678901234568E17", "17 digits in the exponent form"},
        {std::numeric_limits<double>::denorm_min(), "5E-324", "the smallest subnormal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString text = FloatToStrExact(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
        EXPECT_EQ(StrToFloat(text), c.value);
    }
    // A single gets the digits of its own precision.
    EXPECT_EQ(FloatToStrExact(0.1f), "0.1");
    EXPECT_EQ(FloatToStrExact(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatGeneral, SixSignificantDigitsOfTheTextFiles) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1420.40575, "1420.41"}, {2000000, "2e+06"},
        {0.55, "0.55"},          {10, "10"},
        {3000, "3000"},          {0.23, "0.23"},
        {43.0891, "43.0891"},    {1e-07, "1e-07"},
        {23.456789, "23.4568"},  {2345678.9, "2.34568e+06"},
        {1420.4, "1420.4"},      {-0.0001234567, "-0.000123457"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(FormatGeneral(1420.40575, 9), "1420.40575");
    // What is written reads back with StrToFloat.
    EXPECT_DOUBLE_EQ(StrToFloat(FormatGeneral(2345678.9)), 2345680);
}

TEST(StrToFloat, AcceptsTheStrictGrammarOnly) {
    const struct {
        const char* text;
        double expected;
    } good[] = {
        {"1.5", 1.5},
        {"  1.5  ", 1.5},
        {"-1.5", -1.5},
        {"+2", 2},
        {"1.", 1},
        {".5", 0.5},
        {"1e3", 1000},
        {"2e+06", 2e6},
        {"1E-07", 1e-7},
        {"0", 0},
        {"2.34568e+06", 2345680},
        {"1e-400", 0},
        {"007", 7},
    };
    for (const auto& c : good) {
        double v = -99;
        EXPECT_TRUE(TryStrToFloat(QString::fromLatin1(c.text), v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
    }
    const char* bad[] = {"1,5", "",    " ",   "abc",  "1.5x",  "1e",    "1e+",   ".",      "-",
                         "1 5", "inf", "nan", "0x10", "1.5.2", "1e999", "\t1.5", "1,250.5"};
    for (const char* text : bad) {
        double v = -99;
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(text), v)) << text;
        EXPECT_EQ(v, -99) << text;
    }
    try {
        StrToFloat(u"1,5");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1,5' is not a valid floating point value");
    }
}

// Single precision: the grammar of StrToFloat; a number too large for a float, or for a double,
// is out of range rather than no number.
TEST(StrToSingle, TellsNumbersOutOfRangeFromOtherTexts) {
    EXPECT_EQ(StrToSingle(u" 1.5 "), 1.5f);
    EXPECT_EQ(StrToSingle(u"-3.4e38"), -3.4e38f);
    EXPECT_EQ(StrToSingle(u"1e-50"), 0.0f);
    const struct {
        const char* Text;
        const char* Says;
    } refused[] = {
        {"1e39", "is out of range"},
        {"-4e38", "is out of range"},
        {"1e999", "is out of range"},
        {"1x2", "is not a valid floating point value"},
        {"", "is not a valid floating point value"},
        {"1e", "is not a valid floating point value"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Text);
        try {
            StrToSingle(QString::fromLatin1(c.Text));
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' %2").arg(c.Text, c.Says));
        }
    }
}

TEST(StrToFloat, IgnoresProcessAndQtLocale) {
    const QLocale savedQt;
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // A machine without a comma-decimal locale gets one built for this test.
    QTemporaryDir localeDir;
    const QByteArray savedLocPath = qgetenv("LOCPATH");
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && localeDir.isValid() &&
        QProcess::execute("localedef",
                          {"-i", "de_DE", "-f", "UTF-8", localeDir.filePath("de_DE.UTF-8")}) == 0)
        qputenv("LOCPATH", QFile::encodeName(localeDir.path()));
    std::setlocale(LC_ALL, "C");
    int commaLocales = 0;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8"}) {
        qputenv("LC_ALL", name);
        if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',')
            ++commaLocales; // otherwise missing on this machine, and C stays
        EXPECT_DOUBLE_EQ(StrToFloat(u"1.5"), 1.5) << name;
        EXPECT_THROW(StrToFloat(u"1,5"), EConvertError) << name;
        EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5), "1,234.50") << name;
        EXPECT_EQ(FloatToStr(1.5), "1.5") << name;
        EXPECT_EQ(FormatGeneral(1.5), "1.5") << name;
    }
    qunsetenv("LC_ALL");
    std::setlocale(LC_ALL, savedC.c_str());
    if (savedLocPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", savedLocPath);
    QLocale::setDefault(savedQt);
    if (commaLocales == 0)
        GTEST_SKIP() << "no comma-decimal C locale could be set; only Qt's locale was tried";
}

TEST(StrToInt, DecimalAndHexadecimal) {
    const struct {
        const char* text;
        std::int32_t expected;
    } good[] = {
        {"42", 42},
        {"  42", 42},
        {"-42", -42},
        {"+7", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$000000010", 16},
    };
    for (const auto& c : good) {
        std::int32_t v = -99;
        EXPECT_TRUE(TryStrToInt(QString::fromLatin1(c.text), v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    const char* bad[] = {"42 ",         "",    "  ",  "$",          "0x",  "-",  "2147483648",
                         "-2147483649", "1.0", "abc", "$1FFFFFFFF", "1e3", "4 2"};
    for (const char* text : bad) {
        std::int32_t v = -99;
        EXPECT_FALSE(TryStrToInt(QString::fromLatin1(text), v)) << text;
    }
    try {
        StrToInt(u"12x");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12x' is not a valid integer value");
    }
    EXPECT_EQ(StrToInt64(u"9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
}

TEST(StrToBool, WordsAndNumbers) {
    EXPECT_TRUE(StrToBool(u"true"));
    EXPECT_TRUE(StrToBool(u"TRUE"));
    EXPECT_FALSE(StrToBool(u"False"));
    EXPECT_FALSE(StrToBool(u"0"));
    EXPECT_TRUE(StrToBool(u"-1"));
    EXPECT_TRUE(StrToBool(u"2.5"));
    try {
        StrToBool(u"yes");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'yes' is not a valid boolean value");
    }
}

} // namespace
