#include "Dud_math1.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
const double MaxDouble = static_cast<double>(uc_MaxDouble);

struct ScanCase {
    const char* text;
    bool allowExponent;
    int mode;
    int start;
    double value;
    int position;
};
} // namespace

TEST(IntegerText, FixedWidthDigitsInFourBases) {
    EXPECT_EQ(Decimal(-42, 4), "-0042");
    EXPECT_EQ(Decimal(98, 1), "8");
    EXPECT_EQ(Decimal(7, 0), "7");
    EXPECT_EQ(Decimal(0, 3), "000");
    EXPECT_EQ(Decimal(123, 12), "000000000123");
    EXPECT_EQ(Decimal(INT_MIN, 10), "-2147483648");
    EXPECT_EQ(Hex(-1, 8), "FFFFFFFF");
    EXPECT_EQ(Hex(255, 1), "F");
    EXPECT_EQ(Hex(255, 0), "F");
    EXPECT_EQ(Hex(255, 12), "000000FF");
    EXPECT_EQ(Hex(0xABC, 4), "0ABC");
    EXPECT_EQ(Octal(8, 3), "010");
    EXPECT_EQ(Octal(-1, 11), "37777777777");
    EXPECT_EQ(Octal(-1, 20), "37777777777");
    EXPECT_EQ(Bin(5, 4), "0101");
    EXPECT_EQ(Bin(5, 0), "1");
    EXPECT_EQ(Bin(INT_MIN, 40), "1" + QString(31, u'0'));
}

TEST(IntegerText, Scanners) {
    int pos = 1;
    EXPECT_EQ(ScanDecimal("  -17x", pos), -17);
    EXPECT_EQ(pos, 6);
    pos = 1;
    EXPECT_EQ(ScanDecimal("   ", pos), 0);
    EXPECT_EQ(pos, 3); // the last blank is not skipped
    pos = 7;
    EXPECT_EQ(ScanDecimal("", pos), 0);
    EXPECT_EQ(pos, 7);
    pos = 3;
    EXPECT_EQ(ScanDecimal("a;+25", pos), 25);
    EXPECT_EQ(pos, 6);
    pos = 1;
    EXPECT_EQ(ScanDecimal("4294967297", pos), 1); // wraps modulo 2^32
    pos = 1;
    EXPECT_EQ(ScanDecimal("-", pos), 0);
    EXPECT_EQ(pos, 2);

    pos = 1;
    EXPECT_EQ(ScanHex("$1f", pos), 31);
    EXPECT_EQ(pos, 4);
    pos = 1;
    EXPECT_EQ(ScanHex("A$1", pos), 10);
    EXPECT_EQ(pos, 2);
    pos = 1;
    EXPECT_EQ(ScanHex(" $1", pos), 0); // '$' only at position 1
    EXPECT_EQ(pos, 2);
    pos = 1;
    EXPECT_EQ(ScanHex("-1", pos), 0); // no sign outside decimal
    EXPECT_EQ(pos, 1);
    pos = 1;
    EXPECT_EQ(ScanHex("FFFFFFFF", pos), -1);
    pos = 1;
    EXPECT_EQ(ScanBin("1012", pos), 5);
    EXPECT_EQ(pos, 4);
    pos = 1;
    EXPECT_EQ(ScanOctal(" 778", pos), 63);
    EXPECT_EQ(pos, 4);
    pos = 0; // before the text: read from its start
    EXPECT_EQ(ScanDecimal("12", pos), 12);
    EXPECT_EQ(pos, 3);
}

TEST(IntegerText, Validators) {
    EXPECT_FALSE(IsValidDecInt(""));
    EXPECT_FALSE(IsValidDecInt("+"));
    EXPECT_FALSE(IsValidDecInt("-"));
    EXPECT_TRUE(IsValidDecInt("+5"));
    EXPECT_TRUE(IsValidDecInt("7"));
    EXPECT_TRUE(IsValidDecInt("-0012"));
    EXPECT_FALSE(IsValidDecInt("5 "));
    EXPECT_FALSE(IsValidDecInt(" 5"));
    EXPECT_FALSE(IsValidDecInt("1-2"));
    EXPECT_TRUE(IsValidHex("aF09"));
    EXPECT_FALSE(IsValidHex(""));
    EXPECT_FALSE(IsValidHex("$1"));
    EXPECT_FALSE(IsValidHex("G"));
    EXPECT_TRUE(IsValidOct("0717"));
    EXPECT_FALSE(IsValidOct("8"));
    EXPECT_TRUE(IsValidBin("0110"));
    EXPECT_FALSE(IsValidBin("102"));
}

TEST(ScanFPNum, GrammarValuesAndStopPositions) {
    const ScanCase cases[] = {
        {"1,5e3;", true, 3, 1, 1500, 6},
        {"1,250.5", true, 3, 1, 0, 6}, // fails on the second separator
        {"- 5", true, 3, 1, 0, 2},
        {"1e 5", true, 3, 1, 0, 3},
        {"2E5", false, 3, 1, 2, 2},
        {"3,5", true, 1, 1, 3, 2},
        {"3.5", true, 0, 1, 3, 2},
        {"  -12.5e-3 x", true, 1, 1, -0.0125, 11},
        {"+7", true, 1, 1, 7, 3},
        {"12 kg", true, 1, 1, 12, 3},
        {"12-3", true, 1, 1, 12, 3},
        {"ab 7.25", true, 1, 3, 7.25, 8},
        {"5.", true, 1, 1, 5, 3},
        {".5", true, 1, 1, 0.5, 3},
        {".", true, 1, 1, 0, 2},
        {"1.5.", true, 1, 1, 0, 4},
        {"3E", true, 1, 1, 3, 3},
        {"3E-x", true, 1, 1, 3, 4},
        {"4e2.", true, 1, 1, 400, 4},
        {"e5", true, 1, 1, 0, 1},
        {"", true, 1, 1, 0, 1},
        {"   ", true, 1, 1, 0, 4},
        {"-0", true, 1, 1, 0, 3},
        {"1e-400", true, 1, 1, 0, 7},
        {"1e999", true, 1, 1, MaxDouble, 6},
        {"-1e999", true, 1, 1, -MaxDouble, 7},
        {"1e5000", true, 1, 1, MaxDouble, 7},
        {"1.75e308", true, 1, 1, MaxDouble, 9},
        {"1e00000000000000000003", true, 1, 1, 1000, 23},
        {"0.1E-0", true, 1, 1, 0.1, 7},
        {"123456789012345678901234567890", true, 1, 1, 1.2345678901234568e29, 31},
    };
    for (const auto& c : cases) {
        int pos = c.start;
        const double v = ScanFPNum(QString::fromLatin1(c.text), c.allowExponent, c.mode, pos);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(pos, c.position) << c.text;
    }
}

TEST(ScanFPNum, ExponentCutAndLongMantissas) {
    int pos = 1;
    // The exponent keeps its longest prefix not above 4200: 1E500.
    EXPECT_EQ(ScanFPNum("1e5000", true, 1, pos), MaxDouble);
    pos = 1;
    EXPECT_EQ(ScanFPNum("1e-42009", true, 1, pos), 0.0); // 1E-4200
    EXPECT_EQ(pos, 9);
    // A mantissa far longer than any inline buffer.
    const QString tiny = "0." + QString(400, u'0') + "15e401";
    pos = 1;
    EXPECT_DOUBLE_EQ(ScanFPNum(tiny, true, 1, pos), 1.5);
    EXPECT_EQ(pos, tiny.size() + 1);
    const QString huge = "-" + QString(500, u'9');
    pos = 1;
    EXPECT_EQ(ScanFPNum(huge, false, 1, pos), -MaxDouble);
    // Results are correctly rounded doubles.
    pos = 1;
    EXPECT_EQ(ScanFPNum("0.1", true, 1, pos), 0.1);
    pos = 1;
    EXPECT_EQ(ScanFPNum("2.2250738585072014e-308", true, 1, pos), 2.2250738585072014e-308);
}

TEST(ScanFPNum, ValuesAreCorrectlyRounded) {
    // Texts on both sides of the short-number path (19 digits, 2^53, 10^22).
    const char* texts[] = {"9007199254740992",
                           "9007199254740993",
                           "1e22",
                           "1e23",
                           "1234567890123456789",
                           "12345678901234567891",
                           "0.3",
                           "123456.789e-27",
                           "4.9e-324",
                           "2.4703282292062328e-324",
                           "1.6999999999999999e308",
                           "0.1e-22",
                           "17976931348623157e-308"};
    for (const char* text : texts) {
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        int pos = 1;
        EXPECT_EQ(ScanFPNum(text, true, 1, pos), expected) << text;
    }
    // Shortest round-trip texts of random doubles read back bit for bit.
    std::mt19937_64 gen(42);
    for (int i = 0; i < 20000; ++i) {
        double x = std::bit_cast<double>(gen());
        if (!std::isfinite(x) || std::fabs(x) > MaxDouble)
            continue;
        char buf[40];
        const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
        int pos = 1;
        const double back = ScanFPNum(QString::fromLatin1(buf, end - buf), true, 1, pos);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(x))
            << std::string(buf, end);
    }
}

TEST(ScanFPNum, ValidatorsOfTheSameGrammar) {
    EXPECT_TRUE(IsValidDouble("12abc", true, dsDot));
    EXPECT_TRUE(IsValidDouble("7 kg", true, dsDot));
    EXPECT_FALSE(IsValidDouble("", true, dsDot));
    EXPECT_FALSE(IsValidDouble("   ", true, dsDot));
    EXPECT_FALSE(IsValidDouble("1e4201", true, dsDot));
    EXPECT_TRUE(IsValidDouble("1e4200", true, dsDot));
    EXPECT_TRUE(IsValidDouble("1e42000", false, dsDot)); // no exponent: "1" then other
    EXPECT_FALSE(IsValidDouble("1e 5", true, dsDot));
    EXPECT_FALSE(IsValidDouble("abc", true, dsDot));
    EXPECT_TRUE(IsValidDouble(" -1,5", true, dsComma));
    EXPECT_FALSE(IsValidDouble("1,5,", true, dsComma));
    EXPECT_TRUE(IsValidDouble("1.5", true, dsSystem));
    EXPECT_FALSE(IsValidDouble("1.5.", true, dsBoth));

    EXPECT_TRUE(IsValidFPNum("-", dsDot));
    EXPECT_TRUE(IsValidFPNum(".", dsDot));
    EXPECT_TRUE(IsValidFPNum("5.", dsDot));
    EXPECT_TRUE(IsValidFPNum("-12.50", dsDot));
    EXPECT_FALSE(IsValidFPNum("", dsDot));
    EXPECT_FALSE(IsValidFPNum("1e5", dsDot));
    EXPECT_FALSE(IsValidFPNum(" 1", dsDot));
    EXPECT_FALSE(IsValidFPNum("1,5", dsDot));
    EXPECT_FALSE(IsValidFPNum("1.2.3", dsDot));
    EXPECT_FALSE(IsValidFPNum("+-1", dsDot));
    EXPECT_TRUE(IsValidFPNum("1,5", dsComma));
    EXPECT_FALSE(IsValidFPNum("1.5", dsComma));
    EXPECT_TRUE(IsValidFPNum("1,5", dsBoth));
}

TEST(RealText, StrfMakeEFormatEEngStrRoman) {
    EXPECT_EQ(strf(314.5, 10, -2), " 3.145E+02");
    EXPECT_EQ(strf(1e200, 10, -2), "**********");
    EXPECT_EQ(strf(3.14159, 8, 2), "    3.14");
    EXPECT_EQ(strf(3.14159, -8, 2), "3.14"); // no zero padding in strf
    EXPECT_EQ(strf(2.5, -3, -2), " 2.5E+00");

    EXPECT_EQ(MakeEFormat(314.5, 12, 4), "  0.3145E+03");
    EXPECT_EQ(MakeEFormat(0, 10, 3), " 0.000E+00");
    EXPECT_EQ(MakeEFormat(-0.00123, 8, 2), "-0.12E-02");
    EXPECT_EQ(MakeEFormat(0.5, 1, 1), " 0.50E+00"); // width 8, digits 2
    EXPECT_EQ(MakeEFormat(9.99, 10, 2), "  0.10E+02");
    // Exponents beyond two digits are written in full, not cut to two.
    EXPECT_EQ(MakeEFormat(1e150, 12, 4), " 0.1000E+151");
    EXPECT_EQ(MakeEFormat(-2e-120, 8, 2), "-0.20E-119");

    EXPECT_EQ(EEngStr(4700, -2), "4k7");
    EXPECT_EQ(EEngStr(4700, 2), "4.7k");
    EXPECT_EQ(EEngStr(4700, 4), "4.700k");
    EXPECT_EQ(EEngStr(0.0012, 3), "1.20m");
    EXPECT_EQ(EEngStr(2.2e-6, -2), "2u2");
    EXPECT_EQ(EEngStr(-15, 2), "-15");
    EXPECT_EQ(EEngStr(1000, 1), "1k");
    EXPECT_EQ(EEngStr(0, 3), "0.00");
    EXPECT_EQ(EEngStr(0, -3), "0.00");
    EXPECT_EQ(EEngStr(150e6, -3), "150M");
    EXPECT_EQ(EEngStr(4.7e-18, 2), "4.7a");
    EXPECT_EQ(EEngStr(3.3e15, 2), "3300T");

    EXPECT_EQ(Roman(0), "");
    EXPECT_EQ(Roman(30000), "");
    EXPECT_EQ(Roman(1994), "MCMXCIV");
    EXPECT_EQ(Roman(4), "IV");
    EXPECT_EQ(Roman(29999), QString(29, u'M') + "CMXCIX");
}

TEST(RealText, HexImagesRoundTripBitForBit) {
    EXPECT_EQ(FPNumToHex(1.0), "3FF0000000000000");
    EXPECT_EQ(FPNumToHex(-2.0f), "C0000000");
    EXPECT_EQ(FPNumToHex(1.0L), "3FFF8000000000000000");
    const double doubles[] = {0.0, -0.0,     Inf,    -Inf,
                              0.1, -123.456, 5e-324, std::numeric_limits<double>::max()};
    for (double x : doubles) {
        const double back = HexToDouble(FPNumToHex(x));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(x)) << x;
    }
    const double nan = std::bit_cast<double>(0x7FF8000000000123ull);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(HexToDouble(FPNumToHex(nan))), 0x7FF8000000000123ull);
    EXPECT_EQ(HexToDouble("3ff0000000000000"), 1.0);
    for (Extended x : {-0.0L, uc_e, -uc_MaxExtended, std::numeric_limits<Extended>::infinity()}) {
        const Extended back = HexToExtended(FPNumToHex(x));
        EXPECT_EQ(ExtendedToBytes(back), ExtendedToBytes(x));
    }
    for (float x : {-0.0f, 1.5f, -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(HexToSingle(FPNumToHex(x))),
                  std::bit_cast<std::uint32_t>(x));
}

TEST(RealText, BadHexImagesRaiseWithTheText) {
    const auto message = [](auto convert, const QString& text) {
        try {
            convert(text);
        } catch (const EDudError& e) {
            return e.Message();
        }
        return QString("no error");
    };
    EXPECT_EQ(message(HexToDouble, "XYZ"), "HexToDouble: invalid hex string \"XYZ\"");
    EXPECT_EQ(message(HexToDouble, "3FF000000000000G"),
              "HexToDouble: invalid hex string \"3FF000000000000G\"");
    EXPECT_EQ(message(HexToDouble, "3FF00000000000000"),
              "HexToDouble: invalid hex string \"3FF00000000000000\"");
    EXPECT_EQ(message(HexToExtended, ""), "HexToExtended: invalid hex string \"\"");
    EXPECT_EQ(message(HexToSingle, "3F80 000"), "HexToSingle: invalid hex string \"3F80 000\"");
}

TEST(OtherConversions, StrToIntDefaultAndConvertEndian) {
    EXPECT_EQ(StrToIntDefault("", 9), 9);
    EXPECT_EQ(StrToIntDefault("  -12", 9), -12);
    EXPECT_EQ(StrToIntDefault("+7", 9), 7);
    EXPECT_EQ(StrToIntDefault("$FF", 9), 255);
    EXPECT_EQ(StrToIntDefault("0x1a", 9), 26);
    EXPECT_EQ(StrToIntDefault("-$10", 9), -16);
    EXPECT_EQ(StrToIntDefault("$FFFFFFFF", 9), -1);
    EXPECT_EQ(StrToIntDefault("2147483647", 9), INT_MAX);
    EXPECT_EQ(StrToIntDefault("-2147483648", 9), INT_MIN);
    EXPECT_EQ(StrToIntDefault("2147483648", 9), 9);
    EXPECT_EQ(StrToIntDefault("12a", 9), 9);
    EXPECT_EQ(StrToIntDefault("12 ", 9), 9);
    EXPECT_EQ(StrToIntDefault("$", 9), 9);
    EXPECT_EQ(StrToIntDefault("-", 9), 9);

    EXPECT_EQ(ConvertEndian(0x01020304), 0x04030201);
    EXPECT_EQ(ConvertEndian(std::uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ConvertEndian(1.0f)), 0x0000803Fu);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ConvertEndian(1.0)), 0x000000000000F03Full);
    EXPECT_EQ(ConvertEndian(ConvertEndian(-123.456)), -123.456);
}
