// Special functions of Dud_statis: log-gamma, incomplete gamma and beta,
// error function, binomial coefficients, Fisher z transform.
//
// Reference: W. H. Press et al., Numerical Recipes (1st ed.), sections 6.1,
// 6.2, 6.3 (series, continued fractions and their stopping rules, and the
// Chebyshev fit of erfc behind ErfApprox).

#include "Dud_statis.h"
#include "Dud_statis_detail.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kGammaCoeff[6] = {76.18009173,  -86.50532033,  24.01409822,
                                   -1.231739516, 0.00120858003, -5.36382e-6};
constexpr double kSqrt2Pi = 2.5066282746310005;
constexpr double kEps = 1e-8;

// The power series of P(a, x) for 0 < x < a + 1. It converges for every
// finite x < a + 1; the step bound only matters for a beyond about 10^12.
double GammaSeries(double x, double a) {
    constexpr long kMaxTerms = 10'000'000;
    double ap = a;
    double term = 1.0 / a;
    double sum = term;
    for (long n = 0; n < kMaxTerms; ++n) {
        ap += 1.0;
        term = term * x / ap;
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEps)
            break;
    }
    return sum;
}

// The continued fraction of Q(a, x) without its prefactor, by the two-term
// recurrence, at most 99 steps.
double GammaFraction(double x, double a) {
    double gOld = 0, a0 = 1, a1 = x, b0 = 0, b1 = 1, f = 1;
    for (int i = 1; i < 100; ++i) {
        const double t = i - a;
        a0 = (a1 + a0 * t) * f;
        b0 = (b1 + b0 * t) * f;
        a1 = x * a0 + i * f * a1;
        b1 = x * b0 + i * f * b1;
        if (a1 != 0) {
            f = 1.0 / a1;
            const double gNew = b1 * f;
            const bool converged = std::fabs((gNew - gOld) / gNew) < kEps;
            gOld = gNew;
            if (converged)
                break;
        }
    }
    return gOld;
}

// The continued fraction of the incomplete beta function, at most 100 steps.
double BetaFraction(double x, double a, double b) {
    double am = 1, bm = 1, az = 1;
    double bz = 1 - (a + b) * x / (a + 1);
    for (int m = 1; m <= 100; ++m) {
        const double em = m, tem = 2.0 * m;
        double d = em * (b - em) * x / ((a - 1 + tem) * (a + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = -(a + em) * (a + b + em) * x / ((a + tem) * (a + 1 + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double old = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1;
        if (std::fabs(az - old) < kEps * std::fabs(az))
            break;
    }
    return az;
}

// P(a, x) (upper false) or 1 - P(a, x) (upper true).
double IncompleteGammaEither(double x, double a, double lnGammaA, bool upper) {
    if (std::isnan(x) || std::isnan(a))
        return std::numeric_limits<double>::quiet_NaN();
    double p;
    if (x <= 0 || a <= 0 || a == HUGE_VAL) {
        p = 0;
    } else if (x == HUGE_VAL) {
        p = 1;
    } else {
        const double g = std::exp(a * std::log(x) - x - lnGammaA);
        if (x < a + 1) {
            p = g * GammaSeries(x, a);
        } else {
            const double q = g * GammaFraction(x, a);
            return upper ? q : 1 - q;
        }
    }
    return upper ? 1 - p : p;
}

} // namespace

namespace statis_detail {

double IncompleteGammaCore(double x, double a, double lnGammaA) {
    return IncompleteGammaEither(x, a, lnGammaA, false);
}

double ComplementedIncompleteGammaCore(double x, double a, double lnGammaA) {
    return IncompleteGammaEither(x, a, lnGammaA, true);
}

double LnBetaPrefix(double a, double b) {
    return LnGamma(a + b) - LnGamma(a) - LnGamma(b);
}

double IncompleteBetaCore(double x, double a, double b, double prefix) {
    if (x < 0)
        return 0;
    if (x > 1)
        return 1;
    const double bt =
        (x > 0 && x < 1) ? std::exp(prefix + a * std::log(x) + b * std::log(1 - x)) : 0.0;
    if (x < (a + 1) / (a + b + 2))
        return bt * BetaFraction(x, a, b) / a;
    return 1 - bt * BetaFraction(1 - x, b, a) / b;
}

double LnGammaHalf() {
    static const double value = LnGamma(0.5);
    return value;
}

} // namespace statis_detail

double LnGamma(double x) {
    if (x <= 0)
        return 0;
    if (x == HUGE_VAL)
        return HUGE_VAL;
    double s = 1;
    for (int j = 0; j < 6; ++j)
        s += kGammaCoeff[j] / (x + j);
    return (x - 0.5) * std::log(x + 4.5) - (x + 4.5) + std::log(kSqrt2Pi * s);
}

double IncompleteGamma(double x, double a) {
    if (x <= 0 || a <= 0)
        return 0;
    return statis_detail::IncompleteGammaCore(x, a, LnGamma(a));
}

double Erf(double x) {
    const double p = IncompleteGamma(x * x, 0.5);
    return x < 0 ? -p : p;
}

double ErfApprox(double x) {
    const double t = 1 / (1 + 0.5 * std::fabs(x));
    const double e =
        t * std::exp(-x * x - 1.26551223 +
                     t * (1.00002368 +
                          t * (0.37409196 +
                               t * (0.09678418 +
                                    t * (-0.18628806 +
                                         t * (0.27886807 +
                                              t * (-1.13520398 +
                                                   t * (1.48851587 +
                                                        t * (-0.82215223 + t * 0.17087277)))))))));
    return x >= 0 ? 1 - e : 1 - (2 - e);
}

double LnBeta(double a, double b) {
    if (a < 0 || b < 0)
        return 0;
    return LnGamma(a) + LnGamma(b) - LnGamma(a + b);
}

double IncompleteBeta(double x, double a, double b) {
    if (x < 0)
        return 0;
    if (x > 1)
        return 1;
    return statis_detail::IncompleteBetaCore(x, a, b, statis_detail::LnBetaPrefix(a, b));
}

double LnBinomCoeff(std::int32_t n, std::int32_t k) {
    if (n < 0 || k < 0 || k > n)
        return -1;
    return LnGamma(n + 1.0) - LnGamma(k + 1.0) - LnGamma((n - k) + 1.0);
}

std::int32_t BinomCoeff(std::int32_t n, std::int32_t k) {
    if (n < 0 || k < 0 || k > n)
        return 0;
    const double c = std::nearbyint(std::exp(LnBinomCoeff(n, k)));
    constexpr double kLimit = 2147483647.0;
    return c >= kLimit ? std::int32_t(2147483647) : static_cast<std::int32_t>(c);
}

double FisherTransform(double r) {
    if (!(r > -1 && r < 1))
        throw EDudStatisError(QStringLiteral("FisherTransform: argument out of range"));
    return 0.5 * std::log((1 + r) / (1 - r));
}

double FisherTransformInv(double z) {
    // tanh z is (e^2z - 1)/(e^2z + 1) without the overflow of e^2z above z = 354.
    return std::tanh(z);
}
