// Dud_statis: Dean-Dixon and Grubbs outlier tests, Kolmogorov-Smirnov and
// Lilliefors normality statistics, Shapiro-Wilk W test (Royston, AS R94).

#include "Dud_statis.h"
#include "Dud_statis_detail.h"

#include "Dud_vector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Polynomial c[0] + c[1] x + ... by Horner's rule.
template <std::size_t N> double Poly(const double (&c)[N], double x) {
    double r = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        r = r * x + c[i];
    return r;
}

// Coefficient polynomials and constants of AS R94.
constexpr double C1[] = {0.0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
constexpr double C2[] = {0.0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
constexpr double C3[] = {0.544, -0.39978, 0.025054, -0.0006714};
constexpr double C4[] = {1.3822, -0.77857, 0.062767, -0.0020322};
constexpr double C5[] = {-1.5861, -0.31082, -0.083751, 0.0038915};
constexpr double C6[] = {-0.4803, -0.082676, 0.0030302};
constexpr double CG[] = {-2.273, 0.459};
constexpr double C7[] = {0.164, 0.533};
constexpr double C8[] = {0.1736, 0.315};
constexpr double C9[] = {0.256, -0.00635};
constexpr double kZ90 = 1.2816, kZ95 = 1.6449, kZ99 = 2.3263;
constexpr double kZm = 1.7509, kZss = 0.56268, kBf1 = 0.8378;
constexpr double kXx90 = 0.556, kXx95 = 0.622;
constexpr double kPlot = 0.375, kPlotN = 0.25;
constexpr double kPi6 = 1.909859317102744, kStqr = 1.047198;
constexpr double kSmall = 1e-15;

double Sign(int v) {
    return v > 0 ? 1.0 : -1.0;
}

// Kolmogorov distance of sorted values against the standard normal.
double NormalDistance(const TVector& Data) {
    const int n = Data.NrOfElem();
    double d = 0;
    for (int i = 1; i <= n; ++i) {
        const double phi = nDistriIntegral(Data.Elem(i));
        if (std::isnan(phi)) // a NaN has no place in the distribution (max would skip it)
            return phi;
        d = std::max({d, std::fabs(double(i) / n - phi), std::fabs(double(i - 1) / n - phi)});
    }
    return d;
}

// The t value whose upper tail holds the probability tail (a small number).
// tDistriQuantile meets its p to 1e-8 absolute, which far in the tail leaves t
// uncertain in the fourth decimal; Newton steps on the lower tail at -t, which
// the t distribution function gives to its full relative accuracy, settle it.
double UpperTailT(double tail, std::int32_t df) {
    double t = tDistriQuantile(1 - tail, df);
    for (int step = 0; step < 20; ++step) {
        const double density = tDistriDensity(t, df);
        if (!(density > 0))
            break;
        const double dt = (tDistriIntegral(-t, df) - tail) / density;
        t += dt;
        if (!(std::fabs(dt) > 1e-13 * std::max(1.0, std::fabs(t))))
            break;
    }
    return t;
}

} // namespace

// --- Outlier tests ------------------------------------------------------------------

double DeanDixonCriticalValues(std::int32_t n, TSignifLevelEx level) {
    if (n < 3 || n > 100 || level > Dot500)
        return -1;
    return statis_detail::kDeanDixonTable[n - 3][level];
}

std::int32_t DeanDixonTest(const TVector& Data, TSignifLevelEx level, double& Q) {
    Q = 0;
    const int n = Data.NrOfElem();
    if (n < 3)
        throw EDudStatisError(QStringLiteral("DeanDixonTest: number of data points is too low"));
    if (n > 100)
        throw EDudStatisError(QStringLiteral("DeanDixonTest: number of data points is too high"));
    std::vector<double> x(std::size_t(n) + 1); // x[1..n], sorted
    for (int i = 1; i <= n; ++i)
        x[std::size_t(i)] = Data.Elem(i);
    // NaN and infinities have no place in an order of gaps: no ratio.
    if (!std::all_of(x.begin() + 1, x.end(), [](double v) { return std::isfinite(v); })) {
        Q = std::numeric_limits<double>::quiet_NaN();
        return 0;
    }
    std::sort(x.begin() + 1, x.end());
    const auto X = [&](int i) { return x[std::size_t(i)]; };
    const auto ratio = [](double num, double den) { return den == 0 ? 0.0 : num / den; };
    double low, high;
    if (n <= 7) { // r10
        low = ratio(X(2) - X(1), X(n) - X(1));
        high = ratio(X(n) - X(n - 1), X(n) - X(1));
    } else if (n <= 10) { // r11
        low = ratio(X(2) - X(1), X(n - 1) - X(1));
        high = ratio(X(n) - X(n - 1), X(n) - X(2));
    } else if (n <= 13) { // r21
        low = ratio(X(3) - X(1), X(n - 1) - X(1));
        high = ratio(X(n) - X(n - 2), X(n) - X(2));
    } else { // r22
        low = ratio(X(3) - X(1), X(n - 2) - X(1));
        high = ratio(X(n) - X(n - 2), X(n) - X(3));
    }
    const double suspect = high > low ? X(n) : X(1);
    Q = high > low ? high : low;
    if (!(Q > DeanDixonCriticalValues(n, level)))
        return 0;
    for (int i = 1; i <= n; ++i)
        if (Data.Elem(i) == suspect)
            return i;
    return 0;
}

double GrubbsCriticalValues(std::int32_t n, double alpha, bool TwoSided) {
    if (!(alpha > 0 && alpha < 1) || n <= 2)
        return -1;
    const double k = TwoSided ? 2 : 1;
    const double t = UpperTailT(alpha / (k * n), n - 2);
    return (n - 1) / std::sqrt(double(n)) * std::sqrt(t * t / (n - 2 + t * t));
}

std::int32_t GrubbsTest(const TVector& Data, double alpha, double& G) {
    G = 0;
    if (!(alpha > 0 && alpha < 1))
        throw EDudStatisError(QStringLiteral("GrubbsTest: invalid level of significance"));
    const int n = Data.NrOfElem();
    if (n <= 3)
        throw EDudStatisError(QStringLiteral("GrubbsTest: number of data points is too low"));
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(Data.Elem(i))) { // no mean and spread to measure by
            G = std::numeric_limits<double>::quiet_NaN();
            return 0;
        }
    double mean = 0, variance = 0;
    Data.MeanVar(1, n, mean, variance);
    const double s = std::sqrt(variance);
    if (!(s > 0))
        return 0;
    int candidate = 0;
    for (int i = 1; i <= n; ++i) {
        const double g = std::fabs(Data.Elem(i) - mean) / s;
        if (g > G) {
            G = g;
            candidate = i;
        }
    }
    return G > GrubbsCriticalValues(n, alpha, true) ? candidate : 0;
}

// --- Normality tests ---------------------------------------------------------------------

double PerformKSNormalityTest(TVector& Data, bool Sorted) {
    if (!Sorted)
        Data.SortElems(true, 1, Data.NrOfElem());
    return NormalDistance(Data);
}

double PerformLillieforsTest(TVector& Data, bool Sorted) {
    if (!Sorted)
        Data.SortElems(true, 1, Data.NrOfElem());
    double mean = 0, stddev = 0;
    Data.Standardize(mean, stddev);
    return NormalDistance(Data);
}

std::int32_t ShapiroWilkTest(TVector& Data, std::int32_t NCens, double& PValue, double& W) {
    if (W >= 0)
        W = 1;
    PValue = 1;
    const int n1 = Data.NrOfElem();
    const int n = n1 + NCens;
    const int nn2 = n / 2;
    if (n1 < 3)
        return 1;
    if (NCens < 0 || (NCens > 0 && n < 20))
        return 4;
    if (double(NCens) / n > 0.8)
        return 5;

    // Coefficients a[1..nn2].
    std::vector<double> a(std::size_t(nn2) + 1, 0.0);
    if (n == 3) {
        a[1] = std::sqrt(0.5);
    } else {
        std::vector<double> m(std::size_t(nn2) + 1, 0.0);
        double summ2 = 0;
        for (int i = 1; i <= nn2; ++i) {
            m[std::size_t(i)] = nDistriQuantile((i - kPlot) / (n + kPlotN));
            summ2 += m[std::size_t(i)] * m[std::size_t(i)];
        }
        summ2 *= 2;
        const double ssumm2 = std::sqrt(summ2);
        const double rsn = 1 / std::sqrt(double(n));
        const double a1 = Poly(C1, rsn) - m[1] / ssumm2;
        int first;
        double fac;
        if (n >= 6) {
            const double a2 = -m[2] / ssumm2 + Poly(C2, rsn);
            fac = std::sqrt((summ2 - 2 * m[1] * m[1] - 2 * m[2] * m[2]) /
                            (1 - 2 * a1 * a1 - 2 * a2 * a2));
            a[2] = a2;
            first = 3;
        } else {
            fac = std::sqrt((summ2 - 2 * m[1] * m[1]) / (1 - 2 * a1 * a1));
            first = 2;
        }
        a[1] = a1;
        for (int i = first; i <= nn2; ++i)
            a[std::size_t(i)] = -m[std::size_t(i)] / fac;
    }

    Data.SortElems(true, 1, n1);
    const auto x = [&](int i) { return Data.Elem(i); };
    const double range = x(n1) - x(1);
    if (range < kSmall)
        return 6;

    // Mean of the scaled data and of the coefficients (with their signs).
    double xx = x(1) / range;
    double sx = xx;
    double sa = -a[1];
    for (int i = 2, j = n - 1; i <= n1; ++i, --j) {
        const double xi = x(i) / range;
        if (xx - xi > kSmall)
            throw EDudStatisError(
                QStringLiteral("Shapiro-Wilk test: the data has to be sorted in ascending order"));
        sx += xi;
        if (i != j)
            sa += Sign(i - j) * a[std::size_t(std::min(i, j))];
        xx = xi;
    }
    const std::int32_t status = n > 5000 ? 2 : 0;
    sa /= n1;
    sx /= n1;
    double ssa = 0, ssx = 0, sax = 0;
    for (int i = 1, j = n; i <= n1; ++i, --j) {
        const double asa = i != j ? Sign(i - j) * a[std::size_t(std::min(i, j))] - sa : -sa;
        const double xsx = x(i) / range - sx;
        ssa += asa * asa;
        ssx += xsx * xsx;
        sax += asa * xsx;
    }
    const double r = std::sqrt(ssa * ssx);
    const double w1 = (r - sax) * (r + sax) / (ssa * ssx);
    W = 1 - w1;
    PValue = 1 - ShapiroWilkIntegral(W, n1, NCens);
    return status;
}

double ShapiroWilkIntegral(double W, std::int32_t N1, std::int32_t NCens) {
    const int n = N1 + NCens;
    if (n == 3)
        return 1 - kPi6 * (std::asin(std::sqrt(W)) - kStqr);
    double y = std::log(1 - W);
    const double xx = std::log(double(n));
    double mean, sd;
    if (n <= 11) {
        const double gamma = Poly(CG, n);
        if (y >= gamma)
            return 1 - kSmall;
        y = -std::log(gamma - y);
        mean = Poly(C3, n);
        sd = std::exp(Poly(C4, n));
    } else {
        mean = Poly(C5, xx);
        sd = std::exp(Poly(C6, xx));
    }
    if (NCens > 0) {
        const double ld = -std::log(double(NCens) / n);
        const double bf = 1 + kBf1 * xx;
        const double z90 = kZ90 + bf * std::pow(Poly(C7, std::pow(kXx90, xx)), ld);
        const double z95 = kZ95 + bf * std::pow(Poly(C8, std::pow(kXx95, xx)), ld);
        const double z99 = kZ99 + bf * std::pow(Poly(C9, xx), ld);
        const double zfm = (z90 + z95 + z99) / 3;
        const double zsd = (kZ90 * (z90 - zfm) + kZ95 * (z95 - zfm) + kZ99 * (z99 - zfm)) / kZss;
        const double zbar = zfm - kZm * zsd;
        mean += zbar * sd;
        sd *= zsd;
    }
    return nDistriIntegral((y - mean) / sd);
}
