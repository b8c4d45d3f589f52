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
        {uc_etom1, 0x3FFD, 0xBC5AB1B16779BE36, 3.67879441171442321610E-1L},
        {uc_lg2, 0x3FFD, 0x9A209A84FBCFF798, 3.01029995663981195199E-1L},
        {uc_lg5, 0x3FFE, 0xB2EFB2BD82180434, 6.98970004336018804801E-1L},
        {uc_lge, 0x3FFD, 0xDE5BD8A937287195, 4.34294481903251827645E-1L},
        {uc_lgPi, 0x3FFD, 0xFE8A6D98DD1DD807, 4.97149872694133854368E-1L},
        {uc_ln10, 0x4000, 0x935D8DDDAAA8AC17, 2.30258509299404568404E+0L},
        {uc_ln2, 0x3FFE, 0xB17217F7D1CF79AB, 6.93147180559945309374E-1L},
        {uc_lnPi, 0x3FFF, 0x928682473D0DE85E, 1.14472988584940017407E+0L},
        {uc_PiH, 0x3FFF, 0xC90FDAA22168C235, 1.57079632679489661926E+0L},
        {uc_PiSqr, 0x4002, 0x9DE9E64DF22EF2D2, 9.86960440108935861854E+0L},
        {uc_Pitom1, 0x3FFD, 0xA2F9836E4E441529, 3.18309886183790671511E-1L},
        {uc_sqrt2, 0x3FFF, 0xB504F333F9DE6485, 1.41421356237309504887E+0L},
        {uc_sqrt2pi, 0x4000, 0xA06C98FFB1382CB2, 2.50662827463100050225E+0L},
        {uc_sqrt2pitom1, 0x3FFD, 0xCC42299EA1B28468, 3.98942280401432677927E-1L},
        {uc_GoldenR, 0x3FFF, 0xCF1BBCDCBFA53E0A, 1.61803398874989484810E+0L},
        {uc_MinReal, 0x3F7E, 0xFCA0293C42765B07, 2.89999999999999999998E-39L},
        {uc_MaxReal, 0x407D, 0xFFC99E3C66FD68D2, 1.69999999999999999999E+38L},
        {uc_MinSingle, 0x3F6A, 0x89040A0F4C80569D, 1.50000000000000000001E-45L},
        {uc_MaxSingle, 0x407E, 0xFFC99E3C66FD68D2, 3.39999999999999999998E+38L},
        {uc_MinDouble, 0x3BCD, 0x818995CE7AA0E1B2, 4.99999999999999999976E-324L},
        {uc_MaxDouble, 0x43FE, 0xF2168983B9DBB273, 1.69999999999999999993E+308L},
        {uc_MinExtended, 0x0000, 0x0000000000000001, 3.64519953188247460253E-4951L},
        {uc_MaxExtended, 0x7FFE, 0xECB12AED7F5875E1, 1.09999999999999999997E+4932L},
        {uc_lnMinDouble, 0xC008, 0xBA1B6684AC474500, -7.44428132217636701284E+2L},
        {uc_lnMaxDouble, 0x4008, 0xB16E847EE37C422E, 7.09726836893228241077E+2L},
        {uc_lnMaxExtended, 0x400C, 0xB171C7AB26A28A52, 1.13564449888264376387E+4L},
        {uc_lnMinExtended, 0xC00C, 0xB21B457D80BDDC0C, -1.13988178615680581167E+4L},
        {uc_lnMinReal, 0xC005, 0xB178E32221D34F6D, -8.87361078897753533315E+1L},
        {uc_lnMaxReal, 0x4005, 0xB00EC6F8CBF2E56F, 8.80288617848359063942E+1L},
        {uc_lnMinSingle, 0xC005, 0xCE6BF66052006FA1, -1.03210864076623891401E+2L},
        {uc_lnMaxSingle, 0x4005, 0xB171AB28BB968462, 8.87220089653958517012E+1L},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ExtendedToBytes(r.value), Bytes(r.se, r.m)) << static_cast<double>(r.decimal);
        // The 21-digit decimal of the table reads back to the same value.
        EXPECT_EQ(r.value, r.decimal);
    }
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
