// Dud_statis: Wilcoxon critical values, the Mann-Whitney U distribution and
// test, runs tests, two-sample t-tests and the one-way analysis of variance.

#include "Dud_statis.h"
#include "Dud_statis_detail.h"

#include "Dud_dstruct.h"
#include "Dud_math2.h"
#include "Dud_vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kMaxUSample = 300;

// Frequencies f(U), U = 0..n1 n2, of the Mann-Whitney statistic over all
// C(n1 + n2, n1) arrangements, by the recurrence of AS 62 (1-based arrays as
// in the algorithm; F[U + 1] = f(U)). Sizes are checked by the caller.
std::vector<double> UFrequencies(int n1, int n2) {
    const int mx = std::max(n1, n2);
    const int mn = std::min(n1, n2);
    const int top = n1 * n2 + 1;
    std::vector<double> F(std::size_t(top) + 1, 0.0);
    std::vector<double> w(std::size_t(top + mn) + 2, 0.0);
    for (int p = 1; p <= mx + 1 && p <= top; ++p)
        F[std::size_t(p)] = 1;
    int s = mx;
    for (int i = 2; i <= mn; ++i) {
        w[std::size_t(i)] = 0;
        s += mx;
        int q = s + 2;
        const int L = 1 + s / 2;
        int k = i;
        for (int j = 1; j <= L; ++j) {
            ++k;
            --q;
            const double sum = F[std::size_t(j)] + w[std::size_t(j)];
            F[std::size_t(j)] = sum;
            w[std::size_t(k)] = sum - F[std::size_t(q)];
            F[std::size_t(q)] = sum;
        }
    }
    return F;
}

void CheckUSizes(const char* function, int n1, int n2) {
    const QString name = QString::fromLatin1(function);
    if (n1 <= 0 || n2 <= 0)
        throw EDudStatisError(name + QStringLiteral(": number of data points is too low"));
    if (n1 > kMaxUSample || n2 > kMaxUSample)
        throw EDudStatisError(name + QStringLiteral(": number of data points is too high"));
}

void CheckUArgs(const char* function, int U, int n1, int n2) {
    CheckUSizes(function, n1, n2);
    if (U < 0 || U > n1 * n2)
        throw EDudStatisError(
            QString::fromLatin1(function) +
            QStringLiteral(": wrong U statistic (allowed range: 0..%1)").arg(n1 * n2));
}

double Total(const std::vector<double>& F) {
    double total = 0;
    for (std::size_t p = 1; p < F.size(); ++p)
        total += F[p];
    return total;
}

// Sample mean and standard deviation (divisor n - 1; 0 for one value).
void MeanStdev(const TVector& v, double& mean, double& stdev) {
    const int n = v.NrOfElem();
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += v.Elem(i);
    mean = n > 0 ? sum / n : 0;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (v.Elem(i) - mean) * (v.Elem(i) - mean);
    stdev = n >= 2 ? std::sqrt(ss / (n - 1)) : 0;
}

[[noreturn]] void TTestError(const char* text) {
    throw EDudStatisError(QStringLiteral("Perform2SampleTTest: ") + QString::fromLatin1(text));
}

} // namespace

// --- Wilcoxon signed-rank critical values -----------------------------------------

std::int32_t WilcoxonSRQuantile(std::int32_t n, double alpha, bool TwoSided) {
    if (n < 8 || n > 1000000 || !(alpha >= 0.000499999 && alpha <= 0.20000001))
        return -1;
    if (n <= 100) {
        static constexpr double kLevels[5] = {0.10, 0.05, 0.02, 0.01, 0.001};
        const int used = n == 8 ? 3 : (n <= 10 ? 4 : 5);
        const std::int32_t* row = statis_detail::kWilcoxonTable[n - 8];
        TCurveFit fit;
        for (int c = 0; c < used; ++c)
            fit.EnterStatValue(std::log(kLevels[c]), row[c]);
        double k0 = 0, k1 = 0, k2 = 0, quality = 0;
        fit.CalcParabolFit(k0, k1, k2, quality);
        const double u = std::log(TwoSided ? alpha : 2 * alpha);
        const double T = std::nearbyint(k0 + k1 * u + k2 * u * u);
        return T < 0 ? 0 : std::int32_t(T);
    }
    const double a = TwoSided ? alpha / 2 : alpha;
    const double z = -nDistriQuantile(a);
    const double nn = n;
    const double T =
        std::nearbyint(nn * (nn + 1) / 4 - z * std::sqrt(nn * (nn + 1) * (2 * nn + 1) / 24));
    // Above about n = 93,500 the critical value no longer fits the result.
    if (!(T >= 0 && T <= double(std::numeric_limits<std::int32_t>::max())))
        return -1;
    return std::int32_t(T);
}

// --- Mann-Whitney U ------------------------------------------------------------------

double UDistriDensity(std::int32_t U, std::int32_t n1, std::int32_t n2) {
    CheckUArgs("UDistriDensity", U, n1, n2);
    const std::vector<double> F = UFrequencies(n1, n2);
    return F[std::size_t(U) + 1] / Total(F);
}

double UDistriIntegral(std::int32_t U, std::int32_t n1, std::int32_t n2) {
    CheckUArgs("UDistriIntegral", U, n1, n2);
    const std::vector<double> F = UFrequencies(n1, n2);
    double cum = 0;
    for (int u = 0; u <= U; ++u)
        cum += F[std::size_t(u) + 1];
    return cum / Total(F);
}

std::int32_t UDistriQuantile(std::int32_t n1, std::int32_t n2, double alpha) {
    CheckUSizes("UDistriQuantil", n1, n2);
    if (!(alpha >= 0 && alpha <= 1))
        throw EDudStatisError(QStringLiteral("UDistriQuantil: wrong level of significance"));
    const std::vector<double> F = UFrequencies(n1, n2);
    const double total = Total(F);
    double cum = 0;
    for (int u = 0; u <= n1 * n2; ++u) {
        cum += F[std::size_t(u) + 1];
        if (alpha <= cum / total)
            return u - 1;
    }
    return n1 * n2; // rounding left every cumulative proportion below alpha
}

double PerformMannWhitneyUTest(const TVector& Data1, const TVector& Data2, bool OneSided,
                               double& U) {
    const int n1 = Data1.NrOfElem();
    const int n2 = Data2.NrOfElem();
    struct Item {
        double value;
        int group;
    };
    std::vector<Item> all;
    all.reserve(std::size_t(n1 + n2));
    for (int i = 1; i <= n1; ++i)
        all.push_back({Data1.Elem(i), 1});
    for (int i = 1; i <= n2; ++i)
        all.push_back({Data2.Elem(i), 2});
    // A NaN has no rank (nor an order to sort by): no U and no p-value. The
    // sizes are checked as the p-value would check them.
    if (std::any_of(all.begin(), all.end(), [](const Item& i) { return std::isnan(i.value); })) {
        CheckUSizes("UDistriIntegral", n1, n2);
        U = std::numeric_limits<double>::quiet_NaN();
        return U;
    }
    std::sort(all.begin(), all.end(),
              [](const Item& a, const Item& b) { return a.value < b.value; });
    // Positions 1..N; a run of equal values shares the mean of its first and last position.
    double r1 = 0, r2 = 0;
    for (std::size_t first = 0; first < all.size();) {
        std::size_t last = first;
        while (last + 1 < all.size() && all[last + 1].value == all[first].value)
            ++last;
        const double rank = (double(first + 1) + double(last + 1)) / 2;
        for (std::size_t i = first; i <= last; ++i)
            (all[i].group == 1 ? r1 : r2) += rank;
        first = last + 1;
    }
    const double nn1 = n1, nn2 = n2;
    const double u1 = nn1 * nn2 + nn1 * (nn1 + 1) / 2 - r1;
    const double u2 = nn1 * nn2 + nn2 * (nn2 + 1) / 2 - r2;
    U = std::min(u1, u2);
    // Samples too large for the distribution give a U beyond 32 bits, which
    // UDistriIntegral then refuses by their sizes.
    const double p =
        UDistriIntegral(std::int32_t(std::min(std::nearbyint(U), 2147483647.0)), n1, n2);
    return OneSided ? p : std::min(1.0, 2 * p);
}

// --- Runs tests ------------------------------------------------------------------------

double ExactRunsTest(std::int32_t n1, std::int32_t n2, std::int32_t r) {
    const int a = std::min(n1, n2);
    const int b = std::max(n1, n2);
    if (r < 2 || a < 0)
        return 0;
    // No arrangement has more than 2a + 1 runs; later terms are all 0.
    r = std::int32_t(std::min<long long>(r, 2LL * a + 1));
    if ((long long)a + b <= 120) {
        // Exact counts: C(n, k) <= C(120, 60) < 1e36, and each step of the
        // product below stays under C(n, k) * n < 2^128.
        using Count = unsigned __int128;
        const auto C = [](int n, int k) -> Count {
            if (n < 0 || k < 0 || k > n)
                return 0;
            Count c = 1;
            for (int i = 0; i < k; ++i)
                c = c * Count(n - i) / Count(i + 1);
            return c;
        };
        Count sum = 0;
        for (int i = 2; i <= r; ++i) {
            const int k = i / 2;
            sum += i % 2 == 0 ? 2 * C(a - 1, k - 1) * C(b - 1, k - 1)
                              : C(a - 1, k) * C(b - 1, k - 1) + C(a - 1, k - 1) * C(b - 1, k);
        }
        return double(sum) / double(C(a + b, a));
    }
    // Larger counts: each term relative to the total through log coefficients
    // in extended precision (relative error about 1e-16 up to a + b = 10^4).
    const auto lnC = [](long long n, long long k) {
        return std::lgamma((long double)n + 1) - std::lgamma((long double)k + 1) -
               std::lgamma((long double)(n - k) + 1);
    };
    const long double lnTotal = lnC((long long)a + b, a);
    const auto term = [&](int n1a, int k1, int n2b, int k2) {
        if (n1a < 0 || k1 < 0 || k1 > n1a || n2b < 0 || k2 < 0 || k2 > n2b)
            return 0.0;
        return double(std::exp(lnC(n1a, k1) + lnC(n2b, k2) - lnTotal));
    };
    double sum = 0;
    for (int i = 2; i <= r; ++i) {
        const int k = i / 2;
        sum += i % 2 == 0 ? 2 * term(a - 1, k - 1, b - 1, k - 1)
                          : term(a - 1, k, b - 1, k - 1) + term(a - 1, k - 1, b - 1, k);
    }
    return std::min(sum, 1.0);
}

bool RunsTest(const TBitFld& Bits, double& p) {
    const int size = Bits.Size();
    const int n1 = Bits.CountTrueBits();
    const int n0 = size + 1 - n1;
    int runs = 1;
    for (int i = 1; i <= size; ++i)
        if (Bits.GetBit(i) != Bits.GetBit(i - 1))
            ++runs;
    if (n1 > 25 || n0 > 25) {
        const double a = n1, b = n0;
        const double sigma =
            std::sqrt(2 * a * b * (2 * a * b - a - b) / ((a + b) * (a + b) * (a + b - 1)));
        if (sigma == 0) {
            p = 0;
            return true;
        }
        const double z = (runs - 2 * a * b / (a + b) - 1) / sigma;
        p = z <= 0 ? nDistriIntegral(z) : 1 - nDistriIntegral(z);
    } else {
        p = ExactRunsTest(n1, n0, runs);
    }
    return p < 0.05;
}

bool RunsTestSerial(const TVector& Data, double& p) {
    p = -1;
    const int n = Data.NrOfElem();
    // A sequence needs two values (a bit field holds at least two bits).
    if (Data.IsEmpty() || n < 2)
        return false;
    for (int i = 1; i <= n; ++i)
        if (std::isnan(Data.Elem(i))) { // neither above nor below any median
            p = std::numeric_limits<double>::quiet_NaN();
            return false;
        }
    double q1 = 0, median = 0, q3 = 0;
    Data.Quartiles(1, n, q1, median, q3);
    TBitFld bits;
    bits.SetSize(n - 1);
    for (int i = 1; i <= n; ++i)
        bits.SetBit(i - 1, Data.Elem(i) > median);
    return RunsTest(bits, p);
}

// --- t-tests -------------------------------------------------------------------------------

double Perform2SampleTTest(const TVector& Data1, const TVector& Data2, TtTestVersion Version,
                           bool OneSided, double& MeanX, double& MeanY, double& StdevX,
                           double& StdevY, double& MeanDiff, double& StdevDiff, double& t,
                           std::int32_t& df) {
    const int n1 = Data1.NrOfElem();
    const int n2 = Data2.NrOfElem();
    if (Version == ttPaired) {
        if (n1 != n2)
            TTestError("paired t-test requires equal number of data points");
        if (n1 == 0)
            TTestError("number of data points is zero");
        MeanStdev(Data1, MeanX, StdevX);
        MeanStdev(Data2, MeanY, StdevY);
        TVector diff;
        diff.Resize(n1);
        for (int i = 1; i <= n1; ++i)
            diff.SetElem(i, Data1.Elem(i) - Data2.Elem(i));
        MeanStdev(diff, MeanDiff, StdevDiff);
        if (StdevDiff == 0)
            TTestError("standard deviation of paired is zero");
        t = std::sqrt(double(n1)) * std::fabs(MeanDiff) / StdevDiff;
        df = n1 - 1;
    } else {
        if (n1 == 0 || n2 == 0)
            TTestError("number of data points is zero");
        MeanStdev(Data1, MeanX, StdevX);
        MeanStdev(Data2, MeanY, StdevY);
        const double vx = StdevX * StdevX;
        const double vy = StdevY * StdevY;
        if (Version == ttHomoScedastic) {
            // Two single values leave no degree of freedom for the spread.
            const double sp =
                n1 + n2 > 2 ? std::sqrt(((n1 - 1) * vx + (n2 - 1) * vy) / (n1 + n2 - 2)) : 0.0;
            if (sp == 0)
                TTestError("pooled standard deviation is zero");
            t = (MeanX - MeanY) / (sp * std::sqrt(1.0 / n1 + 1.0 / n2));
            df = n1 + n2 - 2;
        } else {
            // A sample of one value has no spread of its own to weigh.
            const double v = vx / n1 + vy / n2;
            if (v == 0 || n1 < 2 || n2 < 2)
                TTestError("pooled standard deviation is zero");
            t = std::fabs(MeanX - MeanY) / std::sqrt(v);
            const double ax = vx / n1, ay = vy / n2;
            double welch = v * v / (ax * ax / (n1 - 1) + ay * ay / (n2 - 1));
            // It lies in min(n1, n2) - 1 .. n1 + n2 - 2; tiny or huge variances
            // can underflow or overflow its parts, so then it is formed again
            // from the shares ax/v and ay/v, which cannot.
            const double lo = std::min(n1, n2) - 1, hi = n1 + n2 - 2;
            if (!(welch >= lo && welch <= hi)) {
                const double sx = ax / v, sy = ay / v;
                welch = 1 / (sx * sx / (n1 - 1) + sy * sy / (n2 - 1));
                welch = std::isnan(welch) ? hi : std::clamp(welch, lo, hi);
            }
            df = std::int32_t(std::trunc(welch));
        }
    }
    double p = tDistriIntegral(t, df);
    if (p > 0.5)
        p = 1 - p;
    return OneSided ? p : 2 * p;
}

double Perform2SampleTTest(const TVector& Data1, const TVector& Data2, TtTestVersion Version,
                           bool OneSided) {
    double meanX, meanY, stdevX, stdevY, meanDiff = 0, stdevDiff = 0, t;
    std::int32_t df;
    return Perform2SampleTTest(Data1, Data2, Version, OneSided, meanX, meanY, stdevX, stdevY,
                               meanDiff, stdevDiff, t, df);
}

// --- One-way analysis of variance ----------------------------------------------------------

double Anova1F(const TVector& Data, const TIntVector& Groups, double& SSB, double& SSW, double& SST,
               std::int32_t& dfB, std::int32_t& dfW, std::int32_t& dfT, double& F) {
    struct Group {
        std::int32_t label;
        double sum;
        int count;
    };
    std::vector<Group> groups;
    const int n = Data.NrOfElem();
    double T = 0, S = 0;
    for (int i = 1; i <= n; ++i) {
        const double x = Data.Elem(i);
        const std::int32_t label = Groups.Elem(i);
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& gr) { return gr.label == label; });
        if (g == groups.end())
            groups.push_back({label, x, 1});
        else
            g->sum += x, ++g->count;
        T += x;
        S += x * x;
    }
    const int k = int(groups.size());
    if (k < 2)
        return -1;
    if (k >= n)
        return -2;
    double B = 0;
    for (const Group& g : groups)
        B += g.sum * g.sum / g.count;
    const double K = T * T / n;
    SSB = B - K;
    SSW = S - B;
    SST = S - K;
    dfB = k - 1;
    dfW = n - k;
    dfT = n - 1;
    const double msb = SSB / dfB;
    const double msw = SSW / dfW;
    if (msw != 0) {
        F = msb / msw;
        return 1 - FDistriIntegral(F, dfB, dfW);
    }
    if (msb != 0) {
        F = 1.7e38;
        return 0;
    }
    F = 0;
    return -3;
}
