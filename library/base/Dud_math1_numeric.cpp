// Dud_math1, numeric utilities: bounds and clamping, rounding to nice numbers
// and tick placement, integer and bit routines, primes, elementary functions,
// polynomials, interpolation, random generators and Kahan summation.

#include "Dud_math1.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <numeric>

#include "RtlRandom.h"

namespace {

// The run time's process-wide uniform generator in [0, 1).
double UniformRandom() {
    return Random();
}

// ---------------------------------------------------------------------------
// Conversions that saturate instead of overflowing (NaN gives 0).

std::int32_t SaturateToInt32(double v) {
    if (std::isnan(v))
        return 0;
    if (v <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (v >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// Round to nearest, halves to even (the default floating-point rounding mode).
double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

// ---------------------------------------------------------------------------
// Powers of ten. Up to 10^22 they are exact doubles and up to 10^27 exact
// extended values, so 5 * 10^-2 is computed as 5 / 100, the value nearest 0.05.

constexpr std::array<double, 23> DoublePowersOfTen = [] {
    std::array<double, 23> p{};
    double v = 1;
    for (double& e : p) {
        e = v;
        v *= 10;
    }
    return p;
}();

constexpr std::array<Extended, 28> ExtendedPowersOfTen = [] {
    std::array<Extended, 28> p{};
    Extended v = 1;
    for (Extended& e : p) {
        e = v;
        v *= 10;
    }
    return p;
}();

// m times 10^k.
double ScaleByPowerOfTen(double m, int k) {
    if (k >= 0 && k < static_cast<int>(DoublePowersOfTen.size()))
        return m * DoublePowersOfTen[k];
    if (k < 0 && -k < static_cast<int>(DoublePowersOfTen.size()))
        return m / DoublePowersOfTen[-k];
    return static_cast<double>(m * std::pow(10.0L, static_cast<Extended>(k)));
}

Extended ScaleByPowerOfTen(Extended m, Extended k) {
    if (k >= 0 && k < ExtendedPowersOfTen.size())
        return m * ExtendedPowersOfTen[static_cast<std::size_t>(k)];
    if (k < 0 && -k < ExtendedPowersOfTen.size())
        return m / ExtendedPowersOfTen[static_cast<std::size_t>(-k)];
    return m * std::pow(10.0L, k);
}

// ---------------------------------------------------------------------------
// x = sign * Mantissa * 10^Exponent with the mantissa in 1..10; the decimal
// logarithm is snapped to an integer when within 1E-14 of one, so exact powers
// of ten get the mantissa 1.
struct TDecade {
    double Mantissa;
    int Exponent;
};

TDecade SplitDecade(double x) {
    const double a = std::fabs(x);
    Extended c = std::log10(static_cast<Extended>(a));
    const Extended nearest = std::nearbyint(c);
    if (std::fabs(c - nearest) < 1E-14L)
        c = nearest;
    const int k = static_cast<int>(std::floor(c));
    return {ScaleByPowerOfTen(a, -k), k};
}

// The mantissa step of the 1-2-5 series for rounding the magnitude down or up.
double SeriesStepDown(double m) {
    if (m >= 10)
        return 10;
    if (m >= 5)
        return 5;
    if (m >= 2)
        return 2;
    return 1;
}

double SeriesStepUp(double m) {
    if (m > 5)
        return 10;
    if (m > 2)
        return 5;
    if (m > 1)
        return 2;
    return 1;
}

// RoundNeg125 and RoundPos125: magnitudeUp tells which way the magnitude goes.
double Round125Directed(double x, bool magnitudeUp) {
    if (x == 0 || !std::isfinite(x))
        return x;
    const TDecade d = SplitDecade(x);
    const double m = magnitudeUp ? SeriesStepUp(d.Mantissa) : SeriesStepDown(d.Mantissa);
    return std::copysign(ScaleByPowerOfTen(m, d.Exponent), x);
}

// ---------------------------------------------------------------------------
// The 4792 primes from 2 to 46337, the largest prime not above sqrt(2^31).

constexpr int PrimeTableSize = 4792;
constexpr int LargestTabulatedPrime = 46337;

constexpr std::array<std::int32_t, PrimeTableSize> Primes = [] {
    std::array<bool, LargestTabulatedPrime + 1> composite{};
    std::array<std::int32_t, PrimeTableSize> primes{};
    std::size_t count = 0;
    for (int i = 2; i <= LargestTabulatedPrime; ++i) {
        if (composite[i])
            continue;
        primes.at(count++) = i;
        for (long j = static_cast<long>(i) * i; j <= LargestTabulatedPrime; j += i)
            composite[j] = true;
    }
    if (count != primes.size())
        throw "prime table size";
    return primes;
}();
static_assert(Primes.back() == LargestTabulatedPrime);

// ---------------------------------------------------------------------------
// Generator state: GRandom's saved second deviate and LongRand's three
// multiplicative congruential generators, seeded at start from the uniform
// generator (drawn in the order s1, s2, s3).

bool GaussSaved = false;
double GaussSavedValue = 0;

struct TLongRandState {
    std::int64_t s1, s2, s3;
    TLongRandState() {
        s1 = static_cast<std::int64_t>(RoundHalfEven(UniformRandom() * 990000));
        s2 = static_cast<std::int64_t>(RoundHalfEven(UniformRandom() * 990000));
        s3 = static_cast<std::int64_t>(RoundHalfEven(UniformRandom() * 990000));
    }
};
TLongRandState LongRandState;

// The angle reduced to -half..half, full being one turn.
double CanonicalAngle(double x, double full, double half) {
    if (x > full) {
        const double q = x / full;
        x = (q - std::trunc(q)) * full;
    } else if (x < -full) {
        const double q = x / -full;
        x = (q - std::trunc(q)) * -full;
    }
    if (x > half)
        x -= full;
    else if (x < -half)
        x += full;
    return x;
}

void CheckPolynomialOrder(std::span<const double> coeffs, int order) {
    if (order < 0 || static_cast<std::size_t>(order) >= coeffs.size())
        throw EDudMath1Error(QStringLiteral("Polynomial: invalid order of polynomial"));
}

// Sum of coeffs[i] * t^i, the powers by repeated multiplication.
double EvalPolynomial(std::span<const double> coeffs, int order, double t) {
    double sum = coeffs[0];
    double power = 1;
    for (int i = 1; i <= order; ++i) {
        power *= t;
        sum += coeffs[i] * power;
    }
    return sum;
}

template <class T>
double InterpolEquidistant(double x, double first, double last, const std::vector<T>& table) {
    const std::size_t n = table.size();
    if (n < 2)
        throw EDudMath1Error(
            QStringLiteral("InterpolTable: pivot array must contain at least 2 values"));
    if (first == last)
        throw EDudMath1Error(
            QStringLiteral("InterpolTable: specified range of pivot array is zero"));
    if (x == first)
        return table.front();
    if (x == last)
        return table.back();
    const double pos = (x - first) / (last - first) * static_cast<double>(n - 1);
    // The segment: the one holding pos, or the end segment beyond either end.
    std::size_t i = 0;
    if (pos >= static_cast<double>(n - 1))
        i = n - 2;
    else if (pos > 0)
        i = static_cast<std::size_t>(pos);
    const double lo = table[i];
    const double hi = table[i + 1];
    return lo + (pos - static_cast<double>(i)) * (hi - lo);
}

} // namespace

// ===========================================================================
// Swapping, bounds and clamping

void ExChange(void* a, void* b, std::uint16_t Size) {
    auto* pa = static_cast<unsigned char*>(a);
    auto* pb = static_cast<unsigned char*>(b);
    if (pa != pb)
        std::swap_ranges(pa, pa + Size, pb);
}

int Signum(double x) {
    return x < 0 ? -1 : 1;
}

bool WithinBounds(double x, double b1, double b2) {
    return x >= std::min(b1, b2) && x <= std::max(b1, b2);
}

bool WithinBounds(double x, double b1, double b2, double Tolerance) {
    return x >= std::min(b1, b2) - Tolerance && x <= std::max(b1, b2) + Tolerance;
}

double ConfineValue(double x, double b1, double b2) {
    return std::clamp(x, std::min(b1, b2), std::max(b1, b2));
}

float ConfineValue(float x, float b1, float b2) {
    return std::clamp(x, std::min(b1, b2), std::max(b1, b2));
}

std::int32_t ConfineValue(std::int32_t x, std::int32_t b1, std::int32_t b2) {
    return std::clamp(x, std::min(b1, b2), std::max(b1, b2));
}

bool WithinRect(const TPointDouble& Point, const TRectDouble& Rect) {
    return WithinBounds(Point.X, Rect.Left, Rect.Right) &&
           WithinBounds(Point.Y, Rect.Top, Rect.Bottom);
}

bool ConfinePointToRect(TPointDouble& Point, const TRectDouble& Rect) {
    const TPointDouble confined{ConfineValue(Point.X, Rect.Left, Rect.Right),
                                ConfineValue(Point.Y, Rect.Top, Rect.Bottom)};
    const bool moved = confined.X != Point.X || confined.Y != Point.Y;
    Point = confined;
    return moved;
}

// ===========================================================================
// Rounding

std::int32_t IntPos(double x) {
    double r = RoundHalfEven(x);
    if (r < x)
        r += 1;
    return SaturateToInt32(r);
}

std::int32_t IntNeg(double x) {
    double r = RoundHalfEven(x);
    if (r > x)
        r -= 1;
    return SaturateToInt32(r);
}

double Round125(double x) {
    if (x == 0 || !std::isfinite(x))
        return x;
    const TDecade d = SplitDecade(x);
    double m = 10;
    if (d.Mantissa < 1.5)
        m = 1;
    else if (d.Mantissa < 3)
        m = 2;
    else if (d.Mantissa < 8)
        m = 5;
    return std::copysign(ScaleByPowerOfTen(m, d.Exponent), x);
}

// Toward minus infinity: positive magnitudes go down, negative ones up.
double RoundNeg125(double x) {
    return Round125Directed(x, x < 0);
}

// Toward plus infinity: positive magnitudes go up, negative ones down.
double RoundPos125(double x) {
    return Round125Directed(x, x > 0);
}

void RoundDegrees(std::int32_t& Degrees, std::int32_t& Minutes, std::int32_t& Seconds,
                  bool RoundUp) {
    static constexpr std::int32_t Steps[12] = {1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 180, 360};
    if (Degrees < 0 || Minutes < 0 || Seconds < 0) {
        Degrees = Minutes = Seconds = 0;
        return;
    }
    Minutes = std::min(Minutes, 59);
    Seconds = std::min(Seconds, 59);
    // The angle in seconds, so that the table comparisons are exact.
    const std::int64_t total = std::int64_t{Degrees} * 3600 + Minutes * 60 + Seconds;
    // The table entry among the first `entries` nearest the angle from below
    // (or above), each entry counting `unit` seconds.
    const auto snap = [&](int entries, std::int64_t unit) {
        if (RoundUp) {
            for (int i = 0; i < entries; ++i)
                if (Steps[i] * unit >= total)
                    return Steps[i];
            return Steps[entries - 1];
        }
        std::int32_t result = Steps[0];
        for (int i = 0; i < entries && Steps[i] * unit <= total; ++i)
            result = Steps[i];
        return result;
    };
    if (Degrees > 0) {
        Minutes = Seconds = 0;
        Degrees = snap(12, 3600);
    } else if (Minutes > 0) {
        Seconds = 0;
        Minutes = snap(9, 60);
        if (Minutes == 60) {
            Degrees = 1;
            Minutes = 0;
        }
    } else if (Seconds > 0) {
        Seconds = snap(9, 1);
        if (Seconds == 60) {
            Minutes = 1;
            Seconds = 0;
        }
    }
}

std::int64_t RoundLimit(double x, std::int64_t Low, std::int64_t High) {
    // Extended holds every 64-bit integer exactly, so the comparisons are exact.
    const Extended r = std::nearbyint(static_cast<Extended>(x));
    std::int64_t result;
    if (std::isnan(r) || r < static_cast<Extended>(Low))
        result = Low;
    else if (r > static_cast<Extended>(std::numeric_limits<std::int64_t>::max()))
        result = std::numeric_limits<std::int64_t>::max();
    else
        result = static_cast<std::int64_t>(r);
    return std::min(result, High);
}

void CalcScalePars(int TickCount, Extended Low, Extended High, Extended& FirstTick, Extended& Step,
                   std::uint16_t& NrSubTicks) {
    if (TickCount < 0)
        throw EDudMath1Error(QStringLiteral("CalcScalePars: negative tick count"));
    if (Low == High) {
        FirstTick = Low;
        Step = 0;
        NrSubTicks = 1;
        return;
    }
    const Extended dir = Low < High ? 1 : -1;
    const Extended span = std::fabs(High - Low);
    if (TickCount == 0) {
        Step = 1;
        FirstTick = std::trunc(Low) - 1;
        NrSubTicks = span <= 10 ? 5 : 1;
    } else {
        // g = log10 of the raw interval; trunc(g) becomes its decimal exponent
        // and f the logarithm of its mantissa (1 <= m < 10).
        Extended g = std::log10(span / TickCount);
        Extended f = g - std::trunc(g);
        if (std::fabs(f) < 1E-10L || std::fabs(f) > 0.9999999999L) {
            f = 0;
            g = std::nearbyint(g);
        }
        if (g < 0 && f != 0)
            g -= 1;
        if (f < 0)
            f += 1;
        constexpr Extended eps = 1E-10L;
        Extended mantissa;
        if (f < uc_lg2 + eps) {
            mantissa = 1;
            NrSubTicks = 5;
        } else if (f < uc_lg5 + eps) {
            mantissa = 2;
            NrSubTicks = 4;
        } else {
            mantissa = 5;
            NrSubTicks = 5;
        }
        Step = dir * ScaleByPowerOfTen(mantissa, std::trunc(g));
        FirstTick = (std::trunc(Low / Step) - 1) * Step;
    }
    // Advance to the first multiple of Step at Low or beyond it toward High;
    // a tick short of Low by less than a thousandth of a step counts as at Low.
    // Stops should Step be too small to move FirstTick at this magnitude.
    const Extended tolerance = 0.001L * std::fabs(Step);
    while (dir * (Low - FirstTick) > tolerance) {
        const Extended next = FirstTick + Step;
        if (next == FirstTick)
            break;
        FirstTick = next;
    }
}

// ===========================================================================
// Integers and bits

bool CheckPowerOfTwo(std::uint32_t n) {
    return (n & (n - 1)) == 0;
}

std::uint8_t BitReversal(std::uint8_t b) {
    b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}

std::uint8_t DecodeBit(int n) {
    return n >= 0 && n <= 7 ? static_cast<std::uint8_t>(1u << n) : 0;
}

std::int32_t DecodeLong(int n) {
    return n >= 0 && n <= 31 ? static_cast<std::int32_t>(1u << n) : 0;
}

int EncodeLong(std::int32_t v) {
    return v == 0 ? 31 : std::countr_zero(static_cast<std::uint32_t>(v));
}

int CountBits(std::uint8_t b) {
    return std::popcount(b);
}

std::uint16_t GrayCode(std::uint16_t w) {
    return static_cast<std::uint16_t>(w ^ (w >> 1));
}

Extended Factorial(int n) {
    if (n < 0)
        throw EDudMath1Error(QStringLiteral("Factorial: negative argument"));
    if (n > 1000)
        throw EDudMath1Error(QStringLiteral("Factorial: argument too big"));
    Extended product = 1;
    for (int i = 2; i <= n; ++i)
        product *= i;
    return product;
}

void CancelFraction(std::int32_t& Numerator, std::int32_t& Denominator) {
    // Dividing by every common divisor until none is left is dividing by the
    // greatest common divisor.
    const std::int64_t num = Numerator;
    const std::int64_t den = Denominator;
    if (std::abs(num) <= 1 || std::abs(den) <= 1)
        return;
    const std::int64_t divisor = std::gcd(num, den);
    Numerator = static_cast<std::int32_t>(num / divisor);
    Denominator = static_cast<std::int32_t>(den / divisor);
}

std::int32_t ListOfPrimes(int Index) {
    return Index >= 1 && Index <= PrimeTableSize ? Primes[Index - 1] : 0;
}

bool IsPrime(std::int32_t n) {
    if (n == 0)
        return false;
    const std::int64_t m = std::abs(std::int64_t{n});
    const auto limit = static_cast<std::int64_t>(std::sqrt(static_cast<double>(m)));
    // Some prime divides n whenever any integer in 2..limit does.
    for (const std::int32_t p : Primes) {
        if (p > limit)
            break;
        if (m % p == 0)
            return false;
    }
    return true;
}

TIntArray FindPrimeFactors(std::int32_t n) {
    TIntArray factors;
    if (n < 2)
        return factors;
    std::int64_t rest = n;
    for (const std::int64_t p : Primes) {
        if (p * p > rest)
            break;
        while (rest % p == 0) {
            factors.push_back(static_cast<std::int32_t>(p));
            rest /= p;
        }
    }
    if (rest > 1)
        factors.push_back(static_cast<std::int32_t>(rest));
    return factors;
}

// ===========================================================================
// Elementary functions

double Dud_math1::sinh(double x) {
    const double a = std::exp(x);
    return (a - 1 / a) / 2;
}

double Dud_math1::cosh(double x) {
    const double a = std::exp(x);
    return (a + 1 / a) / 2;
}

double tgh(double x) {
    return 1 - 2 / (std::exp(2 * x) + 1);
}

double tg(double x) {
    const double c = std::cos(x);
    if (c == 0)
        throw EMathError(QStringLiteral("tangens overflow"));
    return std::sin(x) / c;
}

double cot(double x) {
    const double s = std::sin(x);
    if (s == 0)
        throw EMathError(QStringLiteral("cotangens overflow"));
    return std::cos(x) / s;
}

double lg(double x) {
    if (!(x > 0))
        throw EMathError(QStringLiteral("logarithm: invalid argument"));
    return static_cast<double>(std::log(static_cast<Extended>(x)) / uc_ln10);
}

double ld(double x) {
    if (!(x > 0))
        throw EMathError(QStringLiteral("logarithm: invalid argument"));
    return static_cast<double>(std::log(static_cast<Extended>(x)) / uc_ln2);
}

double CanonicalAngleDegrees(double x) {
    return CanonicalAngle(x, 360, 180);
}

double CanonicalAngleRadians(double x) {
    return CanonicalAngle(x, 2 * std::numbers::pi, std::numbers::pi);
}

// ===========================================================================
// Polynomials and interpolation

double Polynomial(std::span<const double> Coeffs, int Order, double x) {
    CheckPolynomialOrder(Coeffs, Order);
    return EvalPolynomial(Coeffs, Order, x);
}

double CenteredPolynomial(std::span<const double> Coeffs, int Order, double c, double x) {
    CheckPolynomialOrder(Coeffs, Order);
    return EvalPolynomial(Coeffs, Order, x - c);
}

double InterpolXYTable(double x, const TDouble2DArray& Table) {
    const QString tooFewRows =
        QStringLiteral("InterpolXYTable: pivot array must contain at least 2 rows");
    if (Table.empty() || Table[0].size() < 2)
        throw EDudMath1Error(tooFewRows);
    if (Table.size() != 2)
        throw EDudMath1Error(QStringLiteral("InterpolXYTable: pivot array must contain 2 columns"));
    const TDoubleArray& xs = Table[0];
    const TDoubleArray& ys = Table[1];
    // Only rows with both an abscissa and an ordinate take part.
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2)
        throw EDudMath1Error(tooFewRows);
    std::size_t hi; // the row that closes the segment used
    if (x < xs[0])
        hi = 1;
    else if (x > xs[n - 1])
        hi = n - 1;
    else if (x == xs[0])
        return ys[0];
    else
        hi = std::clamp<std::size_t>(
            std::lower_bound(xs.begin() + 1, xs.begin() + n, x) - xs.begin(), 1, n - 1);
    const std::size_t lo = hi - 1;
    return ys[lo] + (x - xs[lo]) * (ys[hi] - ys[lo]) / (xs[hi] - xs[lo]);
}

double InterpolTable(double x, double First, double Last, const TDoubleArray& Table) {
    return InterpolEquidistant(x, First, Last, Table);
}

double InterpolTable(double x, double First, double Last, const TIntArray& Table) {
    return InterpolEquidistant(x, First, Last, Table);
}

double InterpolZofXYRect(double z1, double z2, double z3, double z4, double p, double q) {
    const double a = z1 + (z3 - z1) * p;
    const double b = z2 + (z4 - z2) * p;
    return a + (b - a) * q;
}

// ===========================================================================
// Random numbers

bool BRandom(double Probability) {
    if (Probability >= 1)
        return true;
    return UniformRandom() < Probability;
}

double CRandom(double Location, double Scale) {
    return Location + Scale * std::tan((UniformRandom() - 0.5) * std::numbers::pi);
}

double GRandom() {
    if (GaussSaved) {
        GaussSaved = false;
        return GaussSavedValue;
    }
    double a, b, s;
    do {
        a = 2 * UniformRandom() - 1;
        b = 2 * UniformRandom() - 1;
        s = a * a + b * b;
    } while (s >= 1 || s == 0);
    const double r = std::sqrt(-2 * std::log(s) / s);
    GaussSavedValue = a * r;
    GaussSaved = true;
    return b * r;
}

double LongRand(std::int32_t Seed) {
    TLongRandState& st = LongRandState;
    if (Seed != 0) {
        const std::int32_t a = Seed % 990923;
        const auto ua = static_cast<std::uint32_t>(a);
        const auto x8 = static_cast<std::int32_t>(ua ^ (ua << 8));
        const auto x16 = static_cast<std::int32_t>(ua ^ (ua << 16));
        st.s1 = std::abs(std::int64_t{a});
        st.s2 = std::abs(std::int64_t{x8}) % 990923;
        st.s3 = std::abs(std::int64_t{x16}) % 990923;
    }
    st.s1 = st.s1 * 1187 % 1001003;
    st.s2 = st.s2 * 983 % 990923;
    st.s3 = st.s3 * 1283 % 1400423;
    const double sum = static_cast<double>(st.s1) / 1001003 + static_cast<double>(st.s2) / 990923 +
                       static_cast<double>(st.s3) / 1400423;
    return sum - std::trunc(sum);
}

double HistoBinRef(double x, double Origin, double Width, double& Offset) {
    const double edge = Origin + Width * SaturateToInt32(std::floor((x - Origin) / Width));
    Offset = x - edge;
    return edge;
}

// ===========================================================================
// TKahanSum

TKahanSum::TKahanSum(QObject* AOwner) : TComponent(AOwner) {
    Reset();
}

TKahanSum::~TKahanSum() = default;

void TKahanSum::Reset() {
    Sum = 0;
    cps = 0;
}

void TKahanSum::Add(double ANumber) {
    const double y = ANumber - cps;
    const double t = Sum + y;
    cps = (t - Sum) - y;
    Sum = t;
}
