// Kolmogorov-Smirnov and Lilliefors distributions of Dud_statis: the exact
// one-sample p-value, its critical values (table, asymptotic form, iteration)
// and the Lilliefors approximations.
//
// Reference: G. Marsaglia, W. W. Tsang, J. Wang, "Evaluating Kolmogorov's
// distribution", Journal of Statistical Software 8 (18), 2003 (the matrix
// method); J. Vrbik, "Small-sample corrections to Kolmogorov-Smirnov test
// statistic", Pioneer Journal of Theoretical and Applied Statistics 15 (2018)
// 15-23 (the finite-sample correction of the limiting distribution); G. E. Dallal, L. Wilkinson,
// The American Statistician 40 (1986) 294-296 (the Lilliefors p-value fit).

#include "Dud_statis.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kLevels = 5;

constexpr double kKSTable[20][kLevels] = {
    {0.900, 0.925, 0.950, 0.975, 0.995}, {0.684, 0.726, 0.776, 0.842, 0.929},
    {0.565, 0.597, 0.642, 0.708, 0.828}, {0.494, 0.525, 0.564, 0.624, 0.733},
    {0.446, 0.474, 0.510, 0.565, 0.669}, {0.410, 0.436, 0.470, 0.521, 0.618},
    {0.381, 0.405, 0.438, 0.486, 0.577}, {0.358, 0.381, 0.411, 0.457, 0.543},
    {0.339, 0.360, 0.388, 0.432, 0.514}, {0.322, 0.342, 0.368, 0.410, 0.490},
    {0.307, 0.326, 0.352, 0.391, 0.468}, {0.295, 0.313, 0.338, 0.375, 0.450},
    {0.284, 0.302, 0.325, 0.361, 0.433}, {0.274, 0.292, 0.314, 0.349, 0.418},
    {0.266, 0.283, 0.304, 0.338, 0.404}, {0.258, 0.274, 0.295, 0.328, 0.392},
    {0.250, 0.266, 0.286, 0.318, 0.381}, {0.244, 0.259, 0.278, 0.309, 0.371},
    {0.237, 0.252, 0.272, 0.301, 0.363}, {0.231, 0.246, 0.264, 0.294, 0.356},
};
// Asymptotic critical values c/sqrt(n) beyond the table.
constexpr double kKSAsymptotic[kLevels] = {1.073, 1.138, 1.224, 1.358, 1.628};
constexpr double kAlpha[kLevels] = {0.20, 0.15, 0.10, 0.05, 0.01};

// Lilliefors polynomials in x = 1 - alpha, coefficients of x^0 .. x^6.
constexpr double kLillieP1[7] = {6.32207539843126,   -17.1398870006148, 38.42812675101057,
                                 -45.93241384693391, 7.88697700041829,  29.79317711037858,
                                 -18.48090137098585};
constexpr double kLillieP2[7] = {12.940399038404,   -53.458334259532, 186.923866119699,
                                 -410.582178349305, 517.377862566267, -343.581476222384,
                                 92.123451358715};

// Limits of the exact method: the order of its matrix and the sample size (its
// final product runs over 1..n). Beyond them (n d >= 200, that is samples above
// about 10,600, or more than 100,000 observations) the matrix power would take
// seconds to hours and gigabytes, and the limiting distribution is within 2e-6.
constexpr int kMaxMatrixOrder = 400;
constexpr std::int32_t kMaxExactSample = 100000;

bool ValidLevel(TSignifLevel level) {
    return static_cast<int>(level) < kLevels; // the underlying type is unsigned
}

// A square matrix of order m, row-major, with a decimal exponent beside it.
struct TScaledMatrix {
    std::vector<double> v;
    int e = 0;
};

// c := a * b for square matrices of order m.
void MultiplySquare(const std::vector<double>& a, const std::vector<double>& b,
                    std::vector<double>& c, int m) {
    c.assign(std::size_t(m) * m, 0.0);
    for (int i = 0; i < m; ++i) {
        double* ci = &c[std::size_t(i) * m];
        for (int l = 0; l < m; ++l) {
            const double ail = a[std::size_t(i) * m + l];
            if (ail == 0)
                continue;
            const double* bl = &b[std::size_t(l) * m];
            for (int j = 0; j < m; ++j)
                ci[j] += ail * bl[j];
        }
    }
}

// H^n with the exponent kept beside the matrix: squares recursively and
// rescales by 1e-140 whenever the (m div 2)-th diagonal entry passes 1e140.
TScaledMatrix MatrixPower(const std::vector<double>& h, int m, std::int32_t n) {
    if (n == 1)
        return {h, 0};
    const TScaledMatrix half = MatrixPower(h, m, n / 2);
    TScaledMatrix r;
    std::vector<double> b;
    MultiplySquare(half.v, half.v, b, m);
    if (n % 2 == 1)
        MultiplySquare(h, b, r.v, m);
    else
        r.v = std::move(b);
    r.e = 2 * half.e;
    const int c = m / 2; // 1-based position of the watched entry
    if (c >= 1 && r.v[std::size_t(c - 1) * m + (c - 1)] > 1e140) {
        for (double& x : r.v)
            x *= 1e-140;
        r.e += 140;
    }
    return r;
}

// The exact P(D_n < d) by the matrix method, with k = Trunc(n d) + 1.
double KSExactCdf(std::int32_t n, double d, int k) {
    const int m = 2 * k - 1;
    const double h = k - n * d;
    const auto at = [m](int i, int j) { return std::size_t(i - 1) * m + (j - 1); }; // 1-based
    std::vector<double> H(std::size_t(m) * m);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j)
            H[at(i, j)] = i - j + 1 >= 0 ? 1.0 : 0.0;
    for (int i = 1; i <= m; ++i) {
        H[at(i, 1)] -= std::pow(h, i);
        H[at(m, i)] -= std::pow(h, m - i + 1);
    }
    if (2 * h - 1 > 0)
        H[at(m, 1)] += std::pow(2 * h - 1, m);
    std::vector<double> factorial(std::size_t(m) + 1, 1.0);
    for (int t = 1; t <= m; ++t)
        factorial[t] = factorial[t - 1] * t;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j)
            if (i - j + 1 > 0)
                H[at(i, j)] /= factorial[i - j + 1];

    const TScaledMatrix V = MatrixPower(H, m, n);
    double q = V.v[at(k, k)];
    int e = V.e;
    for (std::int32_t i = 1; i <= n; ++i) {
        q = q * i / n;
        if (q < 1e-140) {
            q *= 1e140;
            e -= 140;
        }
    }
    return q * std::pow(10.0, e);
}

// P(D_n >= d) from Kolmogorov's limiting distribution at Vrbik's corrected
// argument x + 1/(6 sqrt n) + (x - 1)/(4n), x = sqrt(n) d; within 1e-5 of
// the exact value from n = 2000 on, 2e-6 from n = 10,000 on.
double KSLimitingPValue(std::int32_t n, double d) {
    constexpr double kPi = 3.1415926535897932385;
    const double rn = std::sqrt(double(n));
    const double x = rn * d;
    const double lambda = x + 1 / (6 * rn) + (x - 1) / (4.0 * n);
    double p;
    if (lambda < 1.18) {
        // 1 - sqrt(2 pi)/lambda sum exp(-(2j - 1)^2 pi^2 / (8 lambda^2)), which
        // converges in a few terms where the alternating series needs many.
        const double c = kPi * kPi / (8 * lambda * lambda);
        double sum = 0;
        for (int j = 1; j <= 20; ++j) {
            const double term = std::exp(-(2.0 * j - 1) * (2.0 * j - 1) * c);
            sum += term;
            if (term <= 1e-17 * sum)
                break;
        }
        p = 1 - std::sqrt(2 * kPi) / lambda * sum;
    } else {
        // 2 sum (-1)^(j-1) exp(-2 j^2 lambda^2).
        double sum = 0, sign = 1;
        for (int j = 1; j <= 20; ++j) {
            const double term = std::exp(-2.0 * j * j * lambda * lambda);
            sum += sign * term;
            sign = -sign;
            if (term < 1e-17)
                break;
        }
        p = 2 * sum;
    }
    return p < 0 ? 0.0 : (p > 1 ? 1.0 : p);
}

} // namespace

double KSPValue(std::int32_t n, double d) {
    if (std::isnan(d))
        return std::numeric_limits<double>::quiet_NaN();
    if (n < 1 || d <= 0)
        return 1;
    const double s = n * d * d;
    if (s > 7.24 || (s > 3.76 && n >= 100))
        return 2 * std::exp(-(2.000071 + 0.331 / std::sqrt(double(n)) + 1.409 / n) * s);
    const double nd = n * d; // below sqrt(7.24 n), so within int range
    if (nd >= kMaxMatrixOrder / 2 || n > kMaxExactSample)
        return KSLimitingPValue(n, d);
    const int k = static_cast<int>(std::trunc(nd)) + 1;
    return 1 - KSExactCdf(n, d, k);
}

double KSQuantile(std::int32_t n, TSignifLevel level) {
    double d = KolmogSmir1SampleTestStat(n, level);
    if (d < 0)
        return -1;
    const double alpha = kAlpha[level];
    constexpr int kMaxSteps = 1000; // the iteration contracts; this only guards the loop
    for (int step = 0; step < kMaxSteps; ++step) {
        const double delta = KSPValue(n, d) - alpha;
        d *= 1 + delta;
        if (std::fabs(delta) <= 1e-4)
            break;
    }
    return d;
}

double KolmogSmir1SampleTestStat(std::int32_t n, TSignifLevel level) {
    if (!ValidLevel(level) || n < 1)
        return -1;
    if (n <= 20)
        return kKSTable[n - 1][level];
    return kKSAsymptotic[level] / std::sqrt(double(n));
}

double LillieforsPValue(std::int32_t n, double d) {
    if (n < 6)
        return -1;
    if (n > 100) {
        d *= std::pow(n / 100.0, 0.49);
        n = 100;
    }
    const double u = n + 2.78019;
    double g = -7.01256 * d * d * u + 2.99587 * d * std::sqrt(u) - 0.122119 +
               0.97498 / std::sqrt(double(n)) + 1.67997 / n;
    if (g > 0)
        g = 0;
    return std::exp(g);
}

double LillieforsQuantile(std::int32_t n, double alpha) {
    const double x = 1 - alpha;
    double p1 = 0, p2 = 0;
    for (int i = 6; i >= 0; --i) {
        p1 = p1 * x + kLillieP1[i];
        p2 = p2 * x + kLillieP2[i];
    }
    return 1 / std::sqrt(n * p1 + p2);
}
