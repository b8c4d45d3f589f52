// Distributions of Dud_statis: normal, Student t, chi-square and F densities,
// distribution functions and quantile searches; Weibull and hypergeometric
// densities; confidence-interval half width; two-group Fisher ratio.
//
// Reference: Abramowitz and Stegun 26.2.23 (normal starting value), 26.7.5
// (Cornish-Fisher expansion of the t quantile), 26.4.17 (Wilson-Hilferty),
// 26.6.16 (F starting value).

#include "Dud_statis.h"
#include "Dud_statis_detail.h"

#include <algorithm>
#include <cmath>

using statis_detail::IncompleteBetaCore;
using statis_detail::IncompleteGammaCore;
using statis_detail::LnBetaPrefix;

namespace {

constexpr double kPi = 3.1415926535897932385;
constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr double kSqrtHalf = 0.70710678118654752440;

// Bisections end once the interval cannot shrink any more; this bound only
// stops one whose end points are not numbers.
constexpr int kMaxBisections = 4096;
// The bracket grows by half its width a pass, so 2000 passes reach any double.
constexpr int kMaxWidenings = 2000;

bool IsProbability(double p) {
    return p > 0 && p < 1; // false for NaN too
}

// Phi(x) = 0.5 (1 +- P(1/2, x^2/2)); the lower tail takes 1 - P without the
// subtraction, so it keeps its relative accuracy far below 1e-16.
double Phi(double x) {
    const double h = x * x / 2;
    if (x > 0)
        return 0.5 * (1 + IncompleteGammaCore(h, 0.5, statis_detail::LnGammaHalf()));
    return 0.5 *
           statis_detail::ComplementedIncompleteGammaCore(h, 0.5, statis_detail::LnGammaHalf());
}

// Student t distribution function with prefix = LnBetaPrefix(df/2, 1/2).
double TIntegral(double x, double df, double prefix) {
    const double i = IncompleteBetaCore(df / (df + x * x), df / 2, 0.5, prefix);
    return x <= 0 ? 0.5 * i : 1 - 0.5 * i;
}

// F distribution function with prefix = LnBetaPrefix(df2/2, df1/2).
double FIntegral(double x, double df1, double df2, double prefix) {
    if (x <= 0)
        return 0;
    return 1 - IncompleteBetaCore(df2 / (df2 + df1 * x), df2 / 2, df1 / 2, prefix);
}

// The quantile of the increasing distribution function K at p, from the
// bracket lo..hi: widened until K(lo) < p < K(hi), narrowed to the last bounds
// met on the way, then bisected until K is within 1e-8 of p.
template <class Cdf> double SearchQuantile(double p, double lo, double hi, Cdf K) {
    double upperKnown = 0, lowerKnown = 0;
    // K(lo) and K(hi) of the current ends; an end that did not move keeps its value.
    double a = K(lo), b = K(hi);
    for (int pass = 0; pass < kMaxWidenings && !(a < p && p < b); ++pass) {
        const bool lowTooHigh = a >= p, highTooLow = b <= p;
        if (lowTooHigh) {
            upperKnown = lo;
            lo -= std::fabs(hi - lo) / 2;
            a = K(lo);
        }
        if (highTooLow) {
            lowerKnown = hi;
            hi += std::fabs(hi - lo) / 2;
            b = K(hi);
        }
    }
    if (upperKnown != 0)
        hi = upperKnown;
    if (lowerKnown != 0)
        lo = lowerKnown;

    double mid = (lo + hi) / 2;
    for (int step = 0; step < kMaxBisections; ++step) {
        mid = (lo + hi) / 2;
        const double k = K(mid);
        if (std::fabs(k - p) < 1e-8)
            break;
        if (!(mid > lo && mid < hi))
            break; // the interval cannot shrink further
        if (k > p)
            hi = mid;
        else
            lo = mid;
    }
    return mid;
}

} // namespace

// --- Normal ------------------------------------------------------------------------

double nDistriDensity(double x) {
    return std::exp(-x * x / 2) * kInvSqrt2Pi;
}

double nDistriIntegral(double x) {
    return Phi(x);
}

double nDistriQuantile(double p) {
    if (!IsProbability(p))
        return 0;
    const double q = std::min(p, 1 - p);
    const double t = std::sqrt(-2 * std::log(q));
    double c = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                       (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    if (p < 0.5)
        c = -c;
    const double w = std::max(std::fabs(c), 0.1);
    double lo = c - 0.1 * w, hi = c + 0.1 * w;
    double mid = c;
    for (int step = 0; step < kMaxBisections; ++step) {
        mid = (lo + hi) / 2;
        // Phi differs from the exact distribution function by less than a
        // relative 1.3e-8 (docs/statis-accuracy.md). Where erfc puts the exact
        // value more than 1e-7 p away from p, Phi lies on the same side and
        // outside the stopping band of 1e-8 p, so the bisection takes the same
        // step without it; Phi itself is evaluated only in the last steps.
        const double exact = 0.5 * std::erfc(-mid * kSqrtHalf);
        const double phi = std::fabs(exact - p) > 1e-7 * p ? exact : Phi(mid);
        if (std::fabs(phi - p) / p < 1e-8)
            break;
        if (!(mid > lo && mid < hi))
            break; // Phi cannot resolve p any closer
        if (phi > p)
            hi = mid;
        else
            lo = mid;
    }
    return mid;
}

// --- Student t --------------------------------------------------------------------

double tDistriDensity(double x, std::int32_t df) {
    if (df < 1)
        return 0;
    const double nu = df;
    return std::exp(LnGamma((nu + 1) / 2) - std::log(std::sqrt(kPi * nu)) - LnGamma(nu / 2) -
                    ((nu + 1) / 2) * std::log(1 + x * x / nu));
}

double tDistriIntegral(double x, std::int32_t df) {
    if (df < 1)
        return 0;
    const double nu = df;
    return TIntegral(x, nu, LnBetaPrefix(nu / 2, 0.5));
}

double tDistriQuantile(double p, std::int32_t df) {
    if (!IsProbability(p) || df < 1)
        return 0;
    const double nu = df, nu2 = nu * nu, nu3 = nu2 * nu, nu4 = nu3 * nu;
    const double z = nDistriQuantile(std::max(p, 1 - p));
    const double z2 = z * z, z4 = z2 * z2, z6 = z4 * z2, z8 = z4 * z4;
    double c = z *
               (92160 * nu4 + 23040 * nu3 + 2880 * nu2 - 3600 * nu - 945 +
                z2 * (23040 * nu3 + 15360 * nu2 + 4080 * nu - 1920) +
                z4 * (4800 * nu2 + 4560 * nu + 1482) + z6 * (720 * nu + 776) + 79 * z8) /
               (92160 * nu4);
    if (p < 0.5)
        c = -c;
    const double s = 0.1 * std::max(std::fabs(c), 0.1);
    const double prefix = LnBetaPrefix(nu / 2, 0.5);
    return SearchQuantile(p, c - s, c + s, [&](double x) { return TIntegral(x, nu, prefix); });
}

// --- Chi-square ---------------------------------------------------------------------

double Chi2DistriDensity(double x, std::int32_t df) {
    if (!(x > 0) || df < 1)
        return 0;
    const double h = df / 2.0;
    return std::exp((h - 1) * std::log(x) - x / 2 - h * std::log(2.0) - LnGamma(h));
}

double chi2DistriIntegral(double x, std::int32_t df) {
    return IncompleteGamma(x / 2, df / 2.0);
}

double chi2DistriQuantile(double p, std::int32_t df) {
    if (!IsProbability(p) || df < 1)
        return 0;
    const double z = nDistriQuantile(p);
    const double v = 2 / (9.0 * df);
    const double r = 1 - v + z * std::sqrt(v);
    const double c = std::max(df * r * r * r, 0.0);
    const double s = 0.2 * std::max(c, 0.1);
    const double a = df / 2.0, lnGammaA = LnGamma(a);
    return SearchQuantile(p, c - s, c + s,
                          [&](double x) { return IncompleteGammaCore(x / 2, a, lnGammaA); });
}

// --- F --------------------------------------------------------------------------------

double FDistriDensity(double x, std::int32_t df1, std::int32_t df2) {
    if (!(x > 0) || df1 < 1 || df2 < 1)
        return 0;
    const double n1 = df1, n2 = df2;
    return std::exp(LnGamma((n1 + n2) / 2) - LnGamma(n1 / 2) - LnGamma(n2 / 2) +
                    (n1 / 2) * std::log(n1 / n2) + (n1 / 2 - 1) * std::log(x) -
                    ((n1 + n2) / 2) * std::log(1 + n1 * x / n2));
}

double FDistriIntegral(double x, std::int32_t df1, std::int32_t df2) {
    if (df1 < 1 || df2 < 1)
        return 0;
    const double n1 = df1, n2 = df2;
    return FIntegral(x, n1, n2, LnBetaPrefix(n2 / 2, n1 / 2));
}

double FDistriQuantile(double p, std::int32_t df1, std::int32_t df2) {
    if (!IsProbability(p) || df1 < 1 || df2 < 1)
        return 0;
    const double n1 = df1, n2 = df2;
    const double z = nDistriQuantile(p);
    const double h = 2 / (1 / n2 + 1 / n1);
    const double lambda = (z * z - 3) / 6;
    const double w =
        z * std::sqrt(h + lambda) / h - (1 / n1 - 1 / n2) * (lambda + 5.0 / 6 - 2 / (3 * h));
    const double c = std::exp(2 * w);
    const double s = 0.1 * c;
    const double prefix = LnBetaPrefix(n2 / 2, n1 / 2);
    return SearchQuantile(p, std::max(c - s, 0.0), c + s,
                          [&](double x) { return FIntegral(x, n1, n2, prefix); });
}

// --- Other densities and formulas --------------------------------------------------------

double WeibullDensity(double x, double beta, double eta) {
    if (!(x > 0) || !(eta > 0))
        return 0;
    return std::exp(-std::exp(beta * std::log(x / eta))) * beta *
           std::exp((beta - 1) * std::log(x)) / std::exp(beta * std::log(eta));
}

double HyperGeoDistriDensity(double p, std::int32_t npop, std::int32_t nsample, std::int32_t k) {
    const auto fail = [](const char* text) {
        throw EDudStatisError(QStringLiteral("HyperGeoDistriDensity: ") + QLatin1String(text));
    };
    if (!(p >= 0 && p <= 1))
        fail("probability p must be between 0.0 and 1.0");
    const double m = std::nearbyint(p * npop);
    if (npop <= 0)
        fail("npop must be greater than 0");
    if (nsample > npop)
        fail("nsample must not be greater than npop");
    if (nsample <= 0)
        fail("nsample must not be less than 1");
    const double n = npop, s = nsample, kk = k;
    if (kk < 0 || kk > m || kk > s || kk < s + m - n)
        return 0;
    const auto lnF = [](double v) { return LnGamma(v + 1); };
    return std::exp(lnF(m) - lnF(kk) - lnF(m - kk) + lnF(n - m) - lnF(s - kk) -
                    lnF(n - m - s + kk) - lnF(n) + lnF(s) + lnF(n - s));
}

double ConfidenceInterval(double alpha, double StdDev, std::int32_t n) {
    if (n < 1)
        return 0;
    return nDistriQuantile(1 - alpha / 2) * StdDev / std::sqrt(double(n));
}

double CalcFishQ(double mean1, double mean2, double sd1, double sd2) {
    const double d = mean1 - mean2;
    return d * d / std::max(sd1 * sd1 + sd2 * sd2, 1e-6);
}
