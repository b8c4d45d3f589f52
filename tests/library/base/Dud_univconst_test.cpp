#include "Dud_univconst.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {
TExtendedBytes Bytes(std::uint16_t se, std::uint64_t m) {
    TExtendedBytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(m >> (8 * i));
    b[8] = static_cast<std::uint8_t>(se);
    b[9] = static_cast<std::uint8_t>(se >> 8);
    return b;
}
} // namespace

TEST(UnivConst, TenByteImageOfOneAndRoundTrip) {
    const TExtendedBytes one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(ExtendedToBytes(1.0L), one);
    EXPECT_EQ(ExtendedFromBytes(one), 1.0L);
    for (Extended x : {0.0L, -0.0L, -2.5L, uc_MaxExtended, uc_MinExtended, uc_e,
                       std::numeric_limits<Extended>::infinity()}) {
        const Extended back = ExtendedFromBytes(ExtendedToBytes(x));
        EXPECT_EQ(ExtendedToBytes(back), ExtendedToBytes(x));
        EXPECT_EQ(std::signbit(back), std::signbit(x));
    }
}

TEST(UnivConst, ImagesMatchTheTable) {
    struct Row {
        Extended value;
        std::uint16_t se;
        std::uint64_t m;
        long double decimal;
    };
    const Row rows[] = {
        {uc_e, 0x4000, 0xADF85458A2BB4A9A, 2.71828182845904523521E+0L},
        {uc_ln10, 0x4000, 0x935D8DDDAAA8AC17, 2.30258509299404568404E+0L},
        {uc_PiH, 0x3FFF, 0xC90FDAA22168C235, 1.57079632679489661926E+0L},
        {uc_sqrt2, 0x3FFF, 0xB504F333F9DE6485, 1.41421356237309504887E+0L},
        {uc_MaxDouble, 0x43FE, 0xF2168983B9DBB273, 1.69999999999999999993E+308L},
        {uc_MaxReal, 0x407D, 0xFFC99E3C66FD68D2, 1.69999999999999999999E+38L},
        {uc_MinDouble, 0x3BCD, 0x818995CE7AA0E1B2, 4.99999999999999999976E-324L},
        {uc_MaxExtended, 0x7FFE, 0xECB12AED7F5875E1, 1.09999999999999999997E+4932L},
        {uc_lnMinDouble, 0xC008, 0xBA1B6684AC474500, -7.44428132217636701284E+2L},
        {uc_lnMinExtended, 0xC00C, 0xB21B457D80BDDC0C, -1.13988178615680581167E+4L},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ExtendedToBytes(r.value), Bytes(r.se, r.m));
        // The 21-digit decimal of the table reads back to the same value.
        EXPECT_EQ(r.value, r.decimal);
    }
    EXPECT_EQ(ExtendedToBytes(uc_MinExtended), Bytes(0, 1));
}

TEST(UnivConst, RangeBoundsBehave) {
    EXPECT_LT(uc_MaxDouble, static_cast<Extended>(DBL_MAX));
    EXPECT_TRUE(std::isfinite(static_cast<double>(uc_MaxDouble)));
    EXPECT_EQ(std::fpclassify(uc_MinExtended), FP_SUBNORMAL);
    EXPECT_NEAR(static_cast<double>(uc_lnMaxDouble), 709.7268368932282, 1e-12);
    EXPECT_EQ(uc_MaxReal * 2, uc_MaxSingle);
    EXPECT_NEAR(static_cast<double>(std::log(uc_MaxDouble)), static_cast<double>(uc_lnMaxDouble),
                1e-12);
    EXPECT_NEAR(static_cast<double>(uc_etom1 * uc_e), 1.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(uc_GoldenR), (1 + std::sqrt(5.0)) / 2, 1e-15);
}

TEST(UnivConst, LnFactorialTable) {
    EXPECT_EQ(uc_LnFactorial[0], 0.0);
    EXPECT_EQ(uc_LnFactorial[1], 0.0);
    EXPECT_DOUBLE_EQ(uc_LnFactorial[2], std::log(2.0));
    EXPECT_NEAR(uc_LnFactorial[1000], 5912.128178488163, 1e-9);
    for (int n = 2; n <= 1000; n += 37)
        EXPECT_NEAR(uc_LnFactorial[n], std::lgamma(n + 1.0), 1e-12 * (1 + uc_LnFactorial[n]));
}
