// Tests of the curve fitter's data model: running sums, domain flags, the pair
// table, removing and flipping pairs.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// Every running sum, with its name for failure output.
const std::pair<const char*, Extended TCurveFitSums::*> AllSums[] = {
    {"sumx", &TCurveFitSums::sumx},           {"sumy", &TCurveFitSums::sumy},
    {"sumxq", &TCurveFitSums::sumxq},         {"sumyq", &TCurveFitSums::sumyq},
    {"sumDiff", &TCurveFitSums::sumDiff},     {"SumDiffq", &TCurveFitSums::SumDiffq},
    {"sumxy", &TCurveFitSums::sumxy},         {"sumx2y", &TCurveFitSums::sumx2y},
    {"sumxy2", &TCurveFitSums::sumxy2},       {"sumx3", &TCurveFitSums::sumx3},
    {"sumy3", &TCurveFitSums::sumy3},         {"sumx4", &TCurveFitSums::sumx4},
    {"sumy4", &TCurveFitSums::sumy4},         {"sum1byy", &TCurveFitSums::sum1byy},
    {"sum1byxy", &TCurveFitSums::sum1byxy},   {"sum1byyq", &TCurveFitSums::sum1byyq},
    {"sumxbyy", &TCurveFitSums::sumxbyy},     {"sumybyx", &TCurveFitSums::sumybyx},
    {"sum1byx", &TCurveFitSums::sum1byx},     {"sum1byxq", &TCurveFitSums::sum1byxq},
    {"sumlnx", &TCurveFitSums::sumlnx},       {"sumlnxlny", &TCurveFitSums::sumlnxlny},
    {"sumlnxq", &TCurveFitSums::sumlnxq},     {"sumylny", &TCurveFitSums::sumylny},
    {"sumylnx", &TCurveFitSums::sumylnx},     {"sumxlnx", &TCurveFitSums::sumxlnx},
    {"sumlnxbyy", &TCurveFitSums::sumlnxbyy}, {"sumlnybyx", &TCurveFitSums::sumlnybyx},
    {"sumlny", &TCurveFitSums::sumlny},       {"sumlnyq", &TCurveFitSums::sumlnyq},
    {"sumxlny", &TCurveFitSums::sumxlny},     {"sumxqlny", &TCurveFitSums::sumxqlny},
    {"sumyqlnx", &TCurveFitSums::sumyqlnx},
};

TEST(CurveFitData, StartsEmpty) {
    TCurveFit cf;
    EXPECT_EQ(cf.NumData(), 0);
    EXPECT_EQ(cf.MinX(), 1.7976931348623157e308);
    EXPECT_EQ(cf.MinY(), 1.7976931348623157e308);
    EXPECT_EQ(cf.MaxX(), -1.7976931348623157e308);
    EXPECT_EQ(cf.PairTable().NrOfColumns(), 2);
    EXPECT_EQ(cf.PairTable().NrOfRows(), 1000);
    EXPECT_EQ(cf.SplineSmoothingFactor(), 0.5);
    EXPECT_TRUE(cf.SplineNatural1() && cf.SplineNaturalN());
    cf.EnterStatValue(3, -4);
    cf.Init();
    EXPECT_EQ(cf.NumData(), 0);
    EXPECT_EQ(cf.MinX(), 1.7976931348623157e308);
    EXPECT_TRUE(cf.ErrIndic().none());
    EXPECT_EQ(cf.Sums().sumx, 0);
    EXPECT_EQ(cf.PairTable().Elem(2, 1), 0);
}

TEST(CurveFitData, ZeroAndTinyValuesTakeTheSubstitutes) {
    TCurveFit cf;
    cf.EnterStatValue(0, 5);
    const TCurveFitSums& s = cf.Sums();
    EXPECT_TRUE(cf.ErrIndic().test(cfeXLE0));
    EXPECT_TRUE(cf.ErrIndic().test(cfeXEQ0));
    EXPECT_FALSE(cf.ErrIndic().test(cfeYLE0));
    EXPECT_FALSE(cf.ErrIndic().test(cfeYEQ0));
    EXPECT_EQ(s.sum1byx, uc_MaxReal);
    EXPECT_EQ(s.sum1byxq, uc_MaxReal * uc_MaxReal);
    EXPECT_EQ(s.sumybyx, 5 * uc_MaxReal);
    EXPECT_EQ(s.sum1byxy, uc_MaxReal / 5);
    EXPECT_EQ(s.sumlnx, 0);
    EXPECT_EQ(s.sumylnx, 0);
    EXPECT_EQ(s.sumlnybyx, 0); // x is exactly 0
    EXPECT_EQ(s.sumlny, std::log(Extended(5)));

    TCurveFit tiny;
    tiny.EnterStatValue(1e-31, 2);
    EXPECT_EQ(tiny.ErrIndic().to_ulong(), 1UL << cfeXEQ0);
    EXPECT_EQ(tiny.Sums().sum1byx, uc_MaxReal);
    EXPECT_EQ(tiny.Sums().sumlnx, std::log(Extended(1e-31)));
    EXPECT_EQ(tiny.Sums().sumlnybyx, std::log(Extended(2)) / Extended(1e-31));

    TCurveFit both;
    both.EnterStatValue(0, 0);
    EXPECT_EQ(both.ErrIndic().count(), 4u);
    EXPECT_EQ(both.Sums().sum1byxy, uc_MaxReal);
    EXPECT_EQ(both.Sums().sumlnxbyy, 0);
}

TEST(CurveFitData, PairTableGrowsByBlocksOfAThousandRows) {
    TCurveFit cf;
    for (int i = 1; i <= 1001; ++i)
        EXPECT_EQ(cf.EnterStatValue(i, -i), i);
    EXPECT_EQ(cf.PairTable().NrOfRows(), 2000);
    EXPECT_EQ(cf.DataX(1001), 1001);
    EXPECT_EQ(cf.DataY(1001), -1001);
    EXPECT_EQ(cf.DataX(0), 0);
    EXPECT_EQ(cf.DataY(1002), 0);
    cf.Init(); // keeps the size
    EXPECT_EQ(cf.PairTable().NrOfRows(), 2000);
}

TEST(CurveFitData, RemovingAPairUndoesItsTermsAndShiftsTheRest) {
    TCurveFit cf;
    cf.EnterStatValue(2.5, 4);
    cf.EnterStatValue(1.5, 0.25);
    const TCurveFitSums before = cf.Sums();
    cf.EnterStatValue(-3, -0.5);
    cf.RemoveStatValue(3);
    for (const auto& [name, member] : AllSums)
        EXPECT_NEAR(static_cast<double>(cf.Sums().*member), static_cast<double>(before.*member),
                    1e-12 * std::fabs(static_cast<double>(before.*member)) + 1e-12)
            << name;
    // Extremes and domain flags keep what the removed pair contributed.
    EXPECT_EQ(cf.MinX(), -3);
    EXPECT_EQ(cf.MinY(), -0.5);
    EXPECT_TRUE(cf.ErrIndic().test(cfeXLE0) && cf.ErrIndic().test(cfeYLE0));

    TCurveFit many;
    for (int i = 1; i <= 300; ++i)
        many.EnterStatValue(i, 1000 + i);
    many.RemoveStatValue(10);
    many.RemoveStatValue(0);
    many.RemoveStatValue(300);
    ASSERT_EQ(many.NumData(), 299);
    EXPECT_EQ(many.DataX(9), 9);
    for (int i = 10; i <= 299; ++i) {
        EXPECT_EQ(many.DataX(i), i + 1);
        EXPECT_EQ(many.DataY(i), 1001 + i);
    }
}

TEST(CurveFitData, FlipExchangesTheVariablesAndTwiceIsTheIdentity) {
    TCurveFit cf;
    cf.EnterStatValue(0, 3);
    cf.EnterStatValue(2, 7);
    cf.EnterStatValue(5, 0.5);
    const TCurveFitSums s0 = cf.Sums();
    const TCurveFitErrors e0 = cf.ErrIndic();
    cf.FlipXY();
    EXPECT_EQ(cf.Sums().sumx, s0.sumy);
    EXPECT_EQ(cf.Sums().sumDiff, -s0.sumDiff);
    EXPECT_EQ(cf.Sums().sumxqlny, s0.sumyqlnx);
    EXPECT_EQ(cf.MinX(), 0.5);
    EXPECT_EQ(cf.DataX(2), 7);
    EXPECT_EQ(cf.DataY(2), 2);
    EXPECT_TRUE(cf.ErrIndic().test(cfeYLE0) && cf.ErrIndic().test(cfeYEQ0));
    EXPECT_FALSE(cf.ErrIndic().test(cfeXLE0) || cf.ErrIndic().test(cfeXEQ0));
    cf.FlipXY();
    for (const auto& [name, member] : AllSums)
        EXPECT_EQ(cf.Sums().*member, s0.*member) << name;
    EXPECT_EQ(cf.ErrIndic(), e0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(cf.DataX(i), i == 1 ? 0 : i == 2 ? 2 : 5);
    EXPECT_EQ(cf.MaxY(), 7);
}

} // namespace
