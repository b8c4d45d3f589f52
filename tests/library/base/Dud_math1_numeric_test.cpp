#include "Dud_math1.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Runs f and checks that it raises E with exactly the given message.
template <class E, class F> void ExpectError(F&& f, const char* message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected \"" << message << '"';
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(message));
    }
}

} // namespace

TEST(Math1Bounds, WithinConfineAndRect) {
    EXPECT_EQ(Signum(0), 1);
    EXPECT_EQ(Signum(-0.5), -1);
    EXPECT_TRUE(WithinBounds(5, 10, 0));
    EXPECT_TRUE(WithinBounds(10, 10, 0));
    EXPECT_FALSE(WithinBounds(10.1, 10, 0));
    EXPECT_TRUE(WithinBounds(10.5, 10, 0, 0.5));
    EXPECT_FALSE(WithinBounds(-0.6, 10, 0, 0.5));
    EXPECT_EQ(ConfineValue(15.0, 10.0, 0.0), 10.0);
    EXPECT_EQ(ConfineValue(-1.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(ConfineValue(7, 10, 0), 7);
    EXPECT_EQ(ConfineValue(-7, 10, 0), 0);

    const TRectDouble flipped{10, 8, 2, 4}; // sides in reverse order
    EXPECT_TRUE(WithinRect({2, 4}, flipped));
    EXPECT_FALSE(WithinRect({1.9, 5}, flipped));
    TPointDouble p{5, 6};
    EXPECT_FALSE(ConfinePointToRect(p, flipped));
    p = {12, 1};
    EXPECT_TRUE(ConfinePointToRect(p, flipped));
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.Y, 4);
}

TEST(Math1Bounds, ExChangeSwapsValuesAndBlocks) {
    QString s1 = "a", s2 = "bc";
    ExChange(s1, s2);
    EXPECT_EQ(s1, "bc");
    EXPECT_EQ(s2, "a");
    Extended e1 = 1, e2 = 2;
    ExChange(e1, e2);
    EXPECT_EQ(e1, 2);
    std::int8_t i1 = -1, i2 = 5;
    ExChange(i1, i2);
    EXPECT_EQ(i1, 5);
    char block1[5] = "abcd", block2[5] = "wxyz";
    ExChange(block1, block2, 3);
    EXPECT_STREQ(block1, "wxyd");
    EXPECT_STREQ(block2, "abcz");
}

TEST(Math1Rounding, IntPosIntNegAndRoundLimit) {
    const struct {
        double x;
        int pos, neg;
    } cases[] = {{1.2, 2, 1}, {-1.2, -1, -2}, {3, 3, 3}, {2.5, 3, 2}, {-2.5, -2, -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(IntPos(c.x), c.pos) << c.x;
        EXPECT_EQ(IntNeg(c.x), c.neg) << c.x;
    }
    // Beyond the 32-bit range the results saturate.
    EXPECT_EQ(IntPos(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(IntNeg(-1e20), std::numeric_limits<std::int32_t>::min());

    constexpr auto maxI64 = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(RoundLimit(2.5, 0, 10), 2); // halves to even
    EXPECT_EQ(RoundLimit(3.5, 0, 10), 4);
    EXPECT_EQ(RoundLimit(-1e300, -5, 10), -5);
    EXPECT_EQ(RoundLimit(1e300, -5, 7), 7);
    EXPECT_EQ(RoundLimit(1e30, 0, maxI64), maxI64);
    EXPECT_EQ(RoundLimit(5, 8, 3), 3); // raised to Low, then lowered to High
}

TEST(Math1Rounding, Round125Family) {
    const struct {
        double x, nearest, down, up;
    } cases[] = {
        {0.0149, 0.01, 0.01, 0.02},
        {0.016, 0.02, 0.01, 0.02},
        {-7.9, -5, -10, -5},
        {9, 10, 5, 10},
        {3, 5, 2, 5},
        {-3, -5, -5, -2},
        {0, 0, 0, 0},
        {0.2, 0.2, 0.2, 0.2},
        {1000, 1000, 1000, 1000},
        {1.4e-7, 1e-7, 1e-7, 2e-7},
        {-0.5, -0.5, -0.5, -0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Round125(c.x), c.nearest) << c.x;
        EXPECT_DOUBLE_EQ(RoundNeg125(c.x), c.down) << c.x;
        EXPECT_DOUBLE_EQ(RoundPos125(c.x), c.up) << c.x;
    }
}

TEST(Math1Rounding, RoundDegrees) {
    const struct {
        int d, m, s;
        bool up;
        int ed, em, es;
    } cases[] = {
        {0, 45, 0, true, 1, 0, 0},   {0, 45, 0, false, 0, 30, 0},   {4, 0, 0, false, 3, 0, 0},
        {4, 0, 0, true, 5, 0, 0},    {0, -1, 0, true, 0, 0, 0},     {0, 0, 50, true, 0, 1, 0},
        {0, 0, 50, false, 0, 0, 30}, {400, 10, 0, true, 360, 0, 0}, {0, 0, 0, true, 0, 0, 0},
        {0, 75, 0, false, 0, 30, 0}, {0, 75, 0, true, 1, 0, 0},     {2, 30, 0, true, 3, 0, 0},
        {2, 30, 0, false, 2, 0, 0},  {0, 0, 1, false, 0, 0, 1},     {0, 10, 59, true, 0, 15, 0},
    };
    for (const auto& c : cases) {
        int d = c.d, m = c.m, s = c.s;
        RoundDegrees(d, m, s, c.up);
        EXPECT_EQ(d, c.ed) << c.d << ' ' << c.m << ' ' << c.s << ' ' << c.up;
        EXPECT_EQ(m, c.em) << c.d << ' ' << c.m << ' ' << c.s << ' ' << c.up;
        EXPECT_EQ(s, c.es) << c.d << ' ' << c.m << ' ' << c.s << ' ' << c.up;
    }
}

TEST(Math1Rounding, CalcScalePars) {
    const struct {
        int ticks;
        Extended low, high;
        double first, step;
        int subTicks;
    } cases[] = {
        {5, 0, 10, 0, 1, 5},          {4, 0, 10, 0, 2, 4},         {2, 0, 10, 0, 2, 4},
        {4, 0, 100, 0, 20, 4},        {5, 10, 0, 10, -1, 5},       {10, 0.0005L, 1, 0.05, 0.05, 5},
        {0, 2.5L, 7.5L, 3, 1, 5},     {0, 0, 20, 0, 1, 1},         {0, 7.5L, 2.5L, 6, 1, 5},
        {3, 3, 3, 3, 0, 1},           {5, -7, 3, -7, 1, 5},        {5, 1e-4L, 10, 0, 1, 5},
        {1, 0, 10 - 1e-9L, 0, 10, 5}, {3, 0, 1.8e-6L, 0, 5e-7, 5}, {3, 0, 1.5e-6L, 0, 2e-7, 4},
    };
    for (const auto& c : cases) {
        Extended first = -99, step = -99;
        std::uint16_t subTicks = 99;
        CalcScalePars(c.ticks, c.low, c.high, first, step, subTicks);
        const double low = static_cast<double>(c.low), high = static_cast<double>(c.high);
        EXPECT_NEAR(static_cast<double>(first), c.first, 1e-15)
            << c.ticks << ' ' << low << ' ' << high;
        EXPECT_DOUBLE_EQ(static_cast<double>(step), c.step) << c.ticks << ' ' << low << ' ' << high;
        EXPECT_EQ(subTicks, c.subTicks) << c.ticks << ' ' << low << ' ' << high;
    }
}

TEST(Math1Rounding, CalcScaleParsRejectsNegativeTickCountAndEnds) {
    Extended first, step;
    std::uint16_t subTicks;
    ExpectError<EDudMath1Error>([&] { CalcScalePars(-1, 0, 10, first, step, subTicks); },
                                "CalcScalePars: negative tick count");
    // A step too small to move the first tick at this magnitude ends the search.
    const Extended low = 528181646891746304.0L;
    CalcScalePars(300000, low, low + 0.03125L, first, step, subTicks);
    EXPECT_DOUBLE_EQ(static_cast<double>(step), 1e-7);
    EXPECT_LT(std::fabs(first - low), 0.1L);
}

TEST(Math1Integers, Bits) {
    EXPECT_TRUE(CheckPowerOfTwo(0));
    EXPECT_TRUE(CheckPowerOfTwo(64));
    EXPECT_FALSE(CheckPowerOfTwo(96));
    EXPECT_EQ(BitReversal(0x01), 0x80);
    EXPECT_EQ(BitReversal(0xB4), 0x2D);
    EXPECT_EQ(DecodeBit(7), 128);
    EXPECT_EQ(DecodeBit(8), 0);
    EXPECT_EQ(DecodeBit(-1), 0);
    EXPECT_EQ(DecodeLong(31), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(DecodeLong(32), 0);
    EXPECT_EQ(EncodeLong(0), 31);
    EXPECT_EQ(EncodeLong(8), 3);
    EXPECT_EQ(EncodeLong(12), 2);
    EXPECT_EQ(CountBits(0xFF), 8);
    EXPECT_EQ(CountBits(0xA5), 4);
    EXPECT_EQ(GrayCode(2), 3);
    EXPECT_EQ(GrayCode(0xFFFF), 0x8000);
}

TEST(Math1Integers, Factorial) {
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(5), 120);
    EXPECT_EQ(Factorial(20), 2432902008176640000.0L);
    const Extended f1000 = Factorial(1000);
    ASSERT_TRUE(std::isfinite(f1000));
    EXPECT_NEAR(static_cast<double>(std::log(f1000)), uc_LnFactorial[1000], 1e-9);
    ExpectError<EDudMath1Error>([] { Factorial(1001); }, "Factorial: argument too big");
    ExpectError<EDudMath1Error>([] { Factorial(-1); }, "Factorial: negative argument");
}

TEST(Math1Integers, CancelFraction) {
    constexpr auto minI = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t n, d, en, ed;
    } cases[] = {
        {12, 18, 2, 3}, {-12, 18, -2, 3}, {12, -18, 2, -3},     {0, 5, 0, 5},
        {1, 5, 1, 5},   {7, -1, 7, -1},   {minI, minI, -1, -1}, {minI, 2, minI / 2, 1},
        {17, 51, 1, 3}, {360, 84, 30, 7},
    };
    for (const auto& c : cases) {
        std::int32_t n = c.n, d = c.d;
        CancelFraction(n, d);
        EXPECT_EQ(n, c.en) << c.n << '/' << c.d;
        EXPECT_EQ(d, c.ed) << c.n << '/' << c.d;
    }
}

TEST(Math1Integers, Primes) {
    EXPECT_EQ(ListOfPrimes(1), 2);
    EXPECT_EQ(ListOfPrimes(1000), 7919);
    EXPECT_EQ(ListOfPrimes(4792), 46337);
    EXPECT_EQ(ListOfPrimes(4793), 0);
    EXPECT_EQ(ListOfPrimes(0), 0);

    EXPECT_TRUE(IsPrime(1));
    EXPECT_TRUE(IsPrime(-1));
    EXPECT_TRUE(IsPrime(-7));
    EXPECT_TRUE(IsPrime(2));
    EXPECT_TRUE(IsPrime(2147483647));
    EXPECT_FALSE(IsPrime(0));
    EXPECT_FALSE(IsPrime(4));
    EXPECT_FALSE(IsPrime(2147117569)); // 46337 squared
    EXPECT_FALSE(IsPrime(std::numeric_limits<std::int32_t>::min()));

    EXPECT_EQ(FindPrimeFactors(360), (TIntArray{2, 2, 2, 3, 3, 5}));
    EXPECT_EQ(FindPrimeFactors(2147483647), (TIntArray{2147483647}));
    EXPECT_EQ(FindPrimeFactors(2147117569), (TIntArray{46337, 46337}));
    EXPECT_EQ(FindPrimeFactors(1 << 30), TIntArray(30, 2));
    EXPECT_TRUE(FindPrimeFactors(1).empty());
    EXPECT_TRUE(FindPrimeFactors(-6).empty());
}

TEST(Math1Integers, PrimeFactorsMultiplyBackAndArePrime) {
    for (std::int32_t n = 2; n < 5000; ++n) {
        const TIntArray f = FindPrimeFactors(n);
        std::int64_t product = 1;
        for (size_t i = 0; i < f.size(); ++i) {
            product *= f[i];
            EXPECT_TRUE(IsPrime(f[i])) << n;
            if (i > 0) {
                EXPECT_LE(f[i - 1], f[i]) << n;
            }
        }
        EXPECT_EQ(product, n);
        EXPECT_EQ(IsPrime(n), f.size() == 1) << n;
    }
}

TEST(Math1Elementary, HyperbolicTrigAndLogarithms) {
    for (const double x : {-3.0, -0.5, 0.0, 0.7, 5.0}) {
        EXPECT_NEAR(Dud_math1::sinh(x), std::sinh(x), 1e-14 * std::cosh(x)) << x;
        EXPECT_NEAR(Dud_math1::cosh(x), std::cosh(x), 1e-14 * std::cosh(x)) << x;
        EXPECT_NEAR(tgh(x), std::tanh(x), 1e-15) << x;
    }
    EXPECT_EQ(tgh(1000), 1);
    EXPECT_EQ(tgh(-1000), -1);
    EXPECT_NEAR(tg(std::numbers::pi / 4), 1, 1e-15);
    EXPECT_NEAR(cot(std::numbers::pi / 4), 1, 1e-15);
    ExpectError<EMathError>([] { cot(0); }, "cotangens overflow");

    EXPECT_EQ(lg(1000), 3);
    EXPECT_EQ(lg(1e-5), -5);
    EXPECT_EQ(ld(1024), 10);
    EXPECT_EQ(ld(0.125), -3);
    ExpectError<EMathError>([] { lg(0); }, "logarithm: invalid argument");
    ExpectError<EMathError>([] { lg(-1); }, "logarithm: invalid argument");
    ExpectError<EMathError>([] { ld(0); }, "logarithm: invalid argument");
}

TEST(Math1Elementary, CanonicalAngles) {
    const struct {
        double x, expected;
    } cases[] = {{370, 10}, {540, 180}, {-540, -180}, {190, -170}, {-190, 170},
                 {360, 0},  {720, 0},   {725, 5},     {180, 180},  {-180, -180}};
    for (const auto& c : cases)
        EXPECT_NEAR(CanonicalAngleDegrees(c.x), c.expected, 1e-12) << c.x;
    constexpr double pi = std::numbers::pi;
    EXPECT_NEAR(CanonicalAngleRadians(3 * pi), pi, 1e-12);
    EXPECT_NEAR(CanonicalAngleRadians(-1.5 * pi), 0.5 * pi, 1e-12);
    EXPECT_NEAR(CanonicalAngleRadians(4.5 * pi), 0.5 * pi, 1e-12);
}

TEST(Math1Polynomial, EvaluatesAndChecksOrder) {
    const double c[] = {1, 2, 3};
    EXPECT_EQ(Polynomial(c, 2, 2), 17);
    EXPECT_EQ(Polynomial(c, 1, 2), 5);
    EXPECT_EQ(Polynomial(c, 0, 2), 1);
    EXPECT_EQ(CenteredPolynomial(c, 2, 1, 3), 17);
    const char* message = "Polynomial: invalid order of polynomial";
    ExpectError<EDudMath1Error>([&] { Polynomial(c, 3, 2); }, message);
    ExpectError<EDudMath1Error>([&] { Polynomial(c, -1, 2); }, message);
    ExpectError<EDudMath1Error>([&] { CenteredPolynomial(c, 3, 0, 2); }, message);
    ExpectError<EDudMath1Error>([&] { Polynomial({}, 0, 2); }, message);
}

TEST(Math1Interpolation, EquidistantTable) {
    const TDoubleArray pivots{10, 20, 30};
    const TIntArray intPivots{10, 20, 30};
    const struct {
        double x, first, last, expected;
    } cases[] = {{0.25, 0, 1, 15}, {1, 0, 1, 30},   {1.5, 0, 1, 40},  {-0.5, 0, 1, 0},
                 {0, 0, 1, 10},    {0.5, 0, 1, 20}, {0.25, 1, 0, 25}, {2, 1, 0, -10}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(InterpolTable(c.x, c.first, c.last, pivots), c.expected) << c.x;
        EXPECT_DOUBLE_EQ(InterpolTable(c.x, c.first, c.last, intPivots), c.expected) << c.x;
    }
    // A position that rounds onto the last pivot although x is short of Last
    // stays inside the table.
    const double last = 22.0 / 37;
    EXPECT_NEAR(InterpolTable(std::nextafter(last, 0.0), 1.0 / 37, last, TDoubleArray{10, 20}), 20,
                1e-12);
    ExpectError<EDudMath1Error>([] { InterpolTable(0, 0, 1, TDoubleArray{5}); },
                                "InterpolTable: pivot array must contain at least 2 values");
    ExpectError<EDudMath1Error>([] { InterpolTable(0, 0, 1, TIntArray{}); },
                                "InterpolTable: pivot array must contain at least 2 values");
    ExpectError<EDudMath1Error>([&] { InterpolTable(0, 2, 2, pivots); },
                                "InterpolTable: specified range of pivot array is zero");
}

TEST(Math1Interpolation, XYTable) {
    const TDouble2DArray table{{0, 1, 3}, {0, 10, 50}};
    const struct {
        double x, expected;
    } cases[] = {{-1, -10}, {0, 0}, {0.5, 5}, {1, 10}, {2, 30}, {3, 50}, {4, 70}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(InterpolXYTable(c.x, table), c.expected) << c.x;

    const char* rows = "InterpolXYTable: pivot array must contain at least 2 rows";
    const char* columns = "InterpolXYTable: pivot array must contain 2 columns";
    ExpectError<EDudMath1Error>([&] { InterpolXYTable(0, {{0}, {1}}); }, rows);
    ExpectError<EDudMath1Error>([&] { InterpolXYTable(0, {}); }, rows);
    ExpectError<EDudMath1Error>([&] { InterpolXYTable(0, {{0, 1}}); }, columns);
    ExpectError<EDudMath1Error>([&] { InterpolXYTable(0, {{0, 1}, {0, 1}, {0, 1}}); }, columns);
    // Ordinates shorter than the abscissae: only complete rows are used.
    EXPECT_DOUBLE_EQ(InterpolXYTable(2, {{0, 1, 2}, {0, 1}}), 2);
    ExpectError<EDudMath1Error>([&] { InterpolXYTable(0, {{0, 1}, {5}}); }, rows);
}

TEST(Math1Interpolation, Rectangle) {
    const struct {
        double p, q, expected;
    } cases[] = {{0, 0, 1}, {1, 0, 3}, {0, 1, 2}, {1, 1, 4}, {0.5, 0.5, 2.5}, {0.25, 1, 2.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(InterpolZofXYRect(1, 2, 3, 4, c.p, c.q), c.expected) << c.p << ' ' << c.q;
}

TEST(Math1Random, DistributionsAndLongRand) {
    constexpr int n = 20000;
    int hits = 0, below = 0, within = 0;
    double sum = 0, sumSqr = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(BRandom(1));
        EXPECT_FALSE(BRandom(0));
        hits += BRandom(0.3);
        const double g = GRandom();
        sum += g;
        sumSqr += g * g;
        const double c = CRandom(5, 2);
        below += c < 5;
        within += std::fabs(c - 5) < 2; // the quartiles of a Cauchy deviate
    }
    EXPECT_NEAR(hits / double(n), 0.3, 0.02);
    EXPECT_NEAR(sum / n, 0, 0.03);
    EXPECT_NEAR(sumSqr / n, 1, 0.04);
    EXPECT_NEAR(below / double(n), 0.5, 0.02);
    EXPECT_NEAR(within / double(n), 0.5, 0.02);

    // Seed 1: s1 = 1, s2 = 1 xor 256, s3 = 1 xor 65536, then one step each.
    const double sum1 =
        1187.0 / 1001003 + 257.0 * 983 / 990923 + (65537LL * 1283 % 1400423) / 1400423.0;
    const double first = LongRand(1);
    EXPECT_DOUBLE_EQ(first, sum1 - std::trunc(sum1));
    const double second = LongRand(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(LongRand(1), first); // reseeding repeats the sequence
    EXPECT_EQ(LongRand(0), second);
    for (const std::int32_t seed : {-5, 990923, -2147483647 - 1, 0, 0}) {
        const double r = LongRand(seed);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST(Math1Misc, HistoBinRef) {
    const struct {
        double x, origin, width, edge, offset;
    } cases[] = {{7.5, 0, 2, 6, 1.5}, {-0.5, 0, 2, -2, 1.5}, {4, 0, 2, 4, 0}, {4, 1, 2, 3, 1}};
    for (const auto& c : cases) {
        double offset = -1;
        EXPECT_DOUBLE_EQ(HistoBinRef(c.x, c.origin, c.width, offset), c.edge) << c.x;
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.x;
    }
}

TEST(Math1Misc, KahanSumKeepsSmallTerms) {
    QObject owner;
    auto* kahan = new TKahanSum(&owner);
    EXPECT_EQ(kahan->ClassName(), "TKahanSum");
    double plain = 1;
    kahan->Add(1);
    for (int i = 0; i < 10000000; ++i) {
        kahan->Add(1e-16);
        plain += 1e-16;
    }
    EXPECT_EQ(plain, 1);
    EXPECT_NEAR(kahan->Sum, 1 + 1e-9, 1e-15);
    kahan->Reset();
    EXPECT_EQ(kahan->Sum, 0);
    EXPECT_EQ(kahan->cps, 0);
}
