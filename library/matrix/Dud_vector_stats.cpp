// TVector and TIntVector statistics and ordering: extremes, sums, moments,
// mode, quantiles, correlation, the comb sort with its exchange reports,
// reversal, shuffling, the histograms and TVector's numerical integration.

#include "Dud_stats_detail.h"
#include "Dud_vector.h"
#include "Dud_vector_detail.h"

#include "Dud_combsort.h"
#include "Dud_math1.h"
#include "RtlRandom.h"

#include <algorithm>
#include <cmath>
#include <new>

using dud_detail::WrapAdd;
using dud_detail::WrapMul;

namespace {

using dud_detail::Interpolated;

// Counts the elements FirstElem..LastElem of vec (indices outside read 0)
// into Histo's nb bins. binOf(v) gives the 1-based bin of v: 0 for an
// underflow, above nb for an overflow, and -1 for a value counted nowhere.
template <class T, class BinOf>
void CountIntoBins(const TVectorBase<T>& vec, int FirstElem, int LastElem, int nb, BinOf binOf,
                   TIntVector& Histo, int& Underflow, int& Overflow, int& MaxCnt) {
    dud_detail::THistogramCounter<TIntVector> counter(Histo, nb, Underflow, Overflow, MaxCnt);
    for (long long e = FirstElem; e <= LastElem; ++e)
        counter.Add(binOf(vec.GetVal(static_cast<int>(e))));
}

} // namespace

// ---------------------------------------------------------------------------
// Extremes and sums

template <class T>
void TVectorBase<T>::MinMax(int LowElem, int HighElem, T& Minimum, T& Maximum) const {
    int minIx = 0;
    int maxIx = 0;
    MinMax(LowElem, HighElem, Minimum, Maximum, minIx, maxIx);
}

template <class T>
void TVectorBase<T>::MinMax(int LowElem, int HighElem, T& Minimum, T& Maximum, int& MinIx,
                            int& MaxIx) const {
    MakeValidElemRange(LowElem, HighElem);
    // The first element starts both extremes, so any value of the type can win.
    Minimum = Maximum = FVec[LowElem - 1];
    MinIx = MaxIx = LowElem;
    for (int k = LowElem + 1; k <= HighElem; ++k) {
        const T v = FVec[k - 1];
        if (v < Minimum) {
            Minimum = v;
            MinIx = k;
        }
        if (v > Maximum) {
            Maximum = v;
            MaxIx = k;
        }
    }
}

template <class T> T TVectorBase<T>::Sum(int LowElem, int HighElem) const {
    MakeValidElemRange(LowElem, HighElem);
    T sum = 0;
    for (int k = LowElem; k <= HighElem; ++k)
        sum = WrapAdd(sum, FVec[k - 1]);
    return sum;
}

// ---------------------------------------------------------------------------
// Moments

template <class T>
void TVectorBase<T>::MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const {
    MakeValidElemRange(LowElem, HighElem);
    const int n = HighElem - LowElem + 1;
    // The sums run over the differences from the first value: the same
    // formula, without losing the variance of values far from zero.
    const double shift = static_cast<double>(FVec[LowElem - 1]);
    double s1 = 0;
    double s2 = 0;
    for (int k = LowElem; k <= HighElem; ++k) {
        const double d = static_cast<double>(FVec[k - 1]) - shift;
        s1 += d;
        s2 += d * d;
    }
    Mean = shift + s1 / n;
    Variance = n < 3 ? 1.0 : std::max((s2 - s1 * s1 / n) / (n - 1), 0.0);
}

double TVector::MeanCenter() {
    double mean = 0;
    double variance = 0;
    MeanVar(0, 0, mean, variance);
    double* const d = Data();
    for (int i = 0; i < NrOfElem(); ++i)
        d[i] -= mean;
    return mean;
}

void TVector::Standardize(double& mean, double& stddev) {
    double variance = 0;
    MeanVar(0, 0, mean, variance);
    stddev = std::sqrt(variance);
    if (!(stddev > 0))
        return;
    double* const d = Data();
    for (int i = 0; i < NrOfElem(); ++i)
        d[i] = (d[i] - mean) / stddev;
}

void TVector::QNormalize(double RefQuant, double& Median, double& QuantDiff) {
    const double p = Percentile(RefQuant, 0, 0);
    Median = Percentile(50, 0, 0);
    QuantDiff = std::fabs(Median - p);
    if (!(QuantDiff > 0))
        return;
    double* const d = Data();
    for (int i = 0; i < NrOfElem(); ++i)
        d[i] = (d[i] - Median) / QuantDiff;
}

template <class T> double TVectorBase<T>::GeometricMean(int LowElem, int HighElem) const {
    MakeValidElemRange(LowElem, HighElem);
    dud_detail::TLogSum sum;
    for (int k = LowElem; k <= HighElem; ++k)
        if (!sum.Add(static_cast<double>(FVec[k - 1])))
            throw EDudVectorError(
                ComponentMessage(QStringLiteral("negative argument passed to GeometricMean")));
    return sum.Mean(HighElem - LowElem + 1);
}

template <class T> double TVectorBase<T>::HarmonicMean(int LowElem, int HighElem) const {
    MakeValidElemRange(LowElem, HighElem);
    dud_detail::TReciprocalSum sum;
    for (int k = LowElem; k <= HighElem; ++k)
        if (!sum.Add(static_cast<double>(FVec[k - 1])))
            throw EDudVectorError(ComponentMessage(
                QStringLiteral("negative or zero argument passed to HarmonicMean")));
    return sum.Mean(HighElem - LowElem + 1);
}

template <class T>
void TVectorBase<T>::SkewKurtIntern(int LowElem, int HighElem, double& Skewness, double& Kurtosis,
                                    int& NumData) const {
    Skewness = 0;
    Kurtosis = 0;
    MakeValidElemRange(LowElem, HighElem);
    const int n = HighElem - LowElem + 1;
    NumData = n;
    if (n < 4)
        return;
    double sum = 0;
    for (int k = LowElem; k <= HighElem; ++k)
        sum += static_cast<double>(FVec[k - 1]);
    const double mean = sum / n;
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    for (int k = LowElem; k <= HighElem; ++k) {
        const double d = static_cast<double>(FVec[k - 1]) - mean;
        d1 += d;
        d2 += d * d;
        d3 += d * d * d;
        d4 += d * d * d * d;
    }
    const double s = std::sqrt((d2 - d1 * d1 / n) / (n - 1));
    if (s != 0) {
        Skewness = d3 / n / (s * s * s);
        Kurtosis = d4 / n / (s * s * s * s) - 3;
    } else {
        Skewness = d3;
        Kurtosis = d4;
    }
}

template <class T>
void TVectorBase<T>::SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const {
    int n = 0;
    SkewKurtIntern(LowElem, HighElem, Skewness, Kurtosis, n);
}

template <class T>
void TVectorBase<T>::SkewKurtSample(int LowElem, int HighElem, double& Skewness,
                                    double& Kurtosis) const {
    int count = 0;
    double s = 0;
    double k = 0;
    SkewKurtIntern(LowElem, HighElem, s, k, count);
    Skewness = 0;
    Kurtosis = 0;
    if (count < 4)
        return;
    const double n = count;
    Kurtosis = (k + 3) * n * n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) -
               3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
    Skewness = n * n * s / ((n - 1) * (n - 2));
}

// ---------------------------------------------------------------------------
// Mode and quantiles

template <class T> T TVectorBase<T>::Mode(int LowElem, int HighElem) const {
    TElemArray sorted;
    CopyToArray(sorted, LowElem, HighElem);
    SortArray(std::span<T>(sorted), true);
    T best = sorted[0];
    std::size_t bestRun = 1;
    std::size_t run = 1;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        run = sorted[i] == sorted[i - 1] ? run + 1 : 1;
        if (run > bestRun) {
            bestRun = run;
            best = sorted[i];
        }
    }
    return best;
}

template <class T>
std::vector<double> TVectorBase<T>::RangeAsDoubles(int LowElem, int HighElem) const {
    MakeValidElemRange(LowElem, HighElem);
    try {
        return std::vector<double>(FVec.get() + (LowElem - 1), FVec.get() + HighElem);
    } catch (const std::bad_alloc&) {
        throw EDudVectorError(ComponentMessage(QStringLiteral("not enough memory on heap")));
    }
}

template <class T>
bool TVectorBase<T>::Quartiles(int LowElem, int HighElem, double& Q1, double& Q2,
                               double& Q3) const {
    // Only the order statistics around the three positions are needed, so the
    // working copy is partitioned around them instead of sorted.
    std::vector<double> a = RangeAsDoubles(LowElem, HighElem);
    const double n = static_cast<double>(a.size());
    // Positions (n + 1) q counted from 1, i.e. (n + 1) q - 1 from 0.
    Q2 = Interpolated(a, (n + 1) * 0.5 - 1);
    Q1 = Interpolated(a, (n + 1) * 0.25 - 1);
    Q3 = Interpolated(a, (n + 1) * 0.75 - 1);
    return true;
}

template <class T> double TVectorBase<T>::Percentile(double prob, int LowElem, int HighElem) const {
    if (std::isnan(prob))
        prob = 0;
    prob = std::clamp(prob, 0.0, 100.0);
    std::vector<double> a = RangeAsDoubles(LowElem, HighElem);
    return Interpolated(a, prob * static_cast<double>(a.size() - 1) / 100);
}

template <class T> double TVectorBase<T>::PearsonCorrCoeff(const TVectorBase* OtherVec) const {
    if (OtherVec == nullptr || OtherVec->FNElem != FNElem || FNElem < 2)
        return 0;
    const int n = FNElem;
    const T* const y = OtherVec->FVec.get();
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sx += static_cast<double>(FVec[i]);
        sy += static_cast<double>(y[i]);
        sxx += WrapMul(FVec[i], FVec[i]);
        syy += WrapMul(y[i], y[i]);
        sxy += WrapMul(FVec[i], y[i]);
    }
    if (sxx <= 0 || syy <= 0)
        return 0;
    const double a = sxx - sx * sx / n;
    const double b = syy - sy * sy / n;
    if (a == 0 || b == 0)
        return 0;
    return (sxy - sx * sy / n) / std::sqrt(std::fabs(a * b));
}

// ---------------------------------------------------------------------------
// Ordering

template <class T> void TVectorBase<T>::SortElems(bool Ascending, int RangeFirst, int RangeLast) {
    if (RangeFirst == 0 && RangeLast == 0) {
        RangeFirst = 1;
        RangeLast = FNElem;
    } else {
        if (RangeLast < RangeFirst)
            std::swap(RangeFirst, RangeLast);
        RangeFirst = std::clamp(RangeFirst, 1, FNElem);
        RangeLast = std::clamp(RangeLast, 1, FNElem);
    }
    if (RangeLast - RangeFirst <= 0)
        return;
    T* const d = FVec.get() - 1; // d[i] is element i
    const auto exchange = [this, d](long long i, long long j) {
        std::swap(d[i], d[j]);
        SortExchange(exchgElements, static_cast<int>(i), static_cast<int>(j), 0, 0);
    };
    if (Ascending)
        CombSort(
            RangeFirst, RangeLast, RangeLast - RangeFirst,
            [d](long long i, long long j) { return d[i] > d[j]; }, exchange);
    else
        CombSort(
            RangeFirst, RangeLast, RangeLast - RangeFirst,
            [d](long long i, long long j) { return d[i] < d[j]; }, exchange);
    Changed();
}

template <class T> void TVectorBase<T>::Mirror() {
    std::reverse(FVec.get(), FVec.get() + FNElem);
    Changed();
}

template <class T> void TVectorBase<T>::ShuffleElems() {
    Randomize();
    for (int n = 0; n < FNElem; ++n) {
        const int i = Random(FNElem);
        const int j = Random(FNElem);
        std::swap(FVec[i], FVec[j]);
    }
}

// ---------------------------------------------------------------------------
// Histograms

bool TVector::Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin,
                        double BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                        int& MaxCnt) const {
    // A refused histogram leaves the counters alone; the counter zeroes them.
    dud_detail::TRealBins bins;
    if (Histo == nullptr || !bins.Init(FirstBin, LastBin, BinWidth))
        return false;
    CountIntoBins(
        *this, FirstElem, LastElem, bins.Count(), [&bins](double v) { return bins.BinOf(v); },
        *Histo, Underflow, Overflow, MaxCnt);
    return true;
}

bool TIntVector::Histogram(int FirstElem, int LastElem, std::int32_t FirstBin, std::int32_t LastBin,
                           std::int32_t BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                           int& MaxCnt) const {
    // A refused histogram leaves the counters alone; the counter zeroes them.
    const long long width = BinWidth > 0 ? BinWidth : 1;
    const long long nb = std::llabs(static_cast<long long>(LastBin) - FirstBin) / width + 1;
    if (nb <= 0 || nb > 500)
        throw EDudVectorError(
            QStringLiteral("Component \"%1.Histogram\": invalid number of bins").arg(Name()));
    if (Histo == nullptr)
        return false;
    const long long overflowFrom = LastBin + width;
    const auto binOf = [=](std::int32_t v) -> long long {
        if (v < FirstBin)
            return 0;
        if (v >= overflowFrom)
            return nb + 1;
        return (v - static_cast<long long>(FirstBin)) / width + 1; // above nb: overflow
    };
    CountIntoBins(*this, FirstElem, LastElem, static_cast<int>(nb), binOf, *Histo, Underflow,
                  Overflow, MaxCnt);
    return true;
}

// ---------------------------------------------------------------------------
// Integration

double TVector::Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const {
    const int n = NrOfElem();
    const auto y = [this](long long i) { return GetVal(static_cast<int>(i)); };
    double L = std::clamp(BoundLow, 1.0, static_cast<double>(n));
    double H = std::clamp(BoundHigh, 1.0, static_cast<double>(n));
    if (std::isnan(L) || std::isnan(H))
        return 0;
    if (L > H)
        std::swap(L, H);
    const double W = H - L;
    const long long a = static_cast<long long>(std::ceil(L));
    const long long b = static_cast<long long>(std::floor(H));
    const long long m = b - a + 1; // samples inside [L, H]
    // Values at the bounds, on the straight lines through their neighbours.
    const double yL = L == a ? y(a) : y(a - 1) + (y(a) - y(a - 1)) * (L - (a - 1));
    const double yH = H == b ? y(b) : y(b) + (y(b + 1) - y(b)) * (H - b);
    // The trapezoids between the bounds and the outermost inside samples.
    const double ends = (yL + y(a)) / 2 * (a - L) + (yH + y(b)) / 2 * (H - b);
    const auto trapezoids = [&] {
        if (m == 0)
            return (yL + yH) / 2 * W;
        double sum = ends;
        for (long long k = a; k < b; ++k)
            sum += (y(k) + y(k + 1)) / 2;
        return sum;
    };
    switch (Method) {
    case imSimple: {
        if (m == 0)
            return (y(a - 1) + y(a)) / 2 * W;
        double sum = 0;
        for (long long k = a; k <= b; ++k)
            sum += y(k);
        return W * sum / static_cast<double>(m);
    }
    case imTrapezoidal:
        return trapezoids();
    case imSimpson:
        switch (m) {
        case 0:
            return trapezoids();
        case 1:
            return ends;
        case 2:
            return ends + (y(a) + y(a + 1)) / 2;
        case 3:
            return ends + (y(a) + 4 * y(a + 1) + y(a + 2)) / 3;
        case 4:
            return ends + 3.0 / 8 * (y(a) + 3 * y(a + 1) + 3 * y(a + 2) + y(a + 3));
        case 5:
            return ends +
                   2.0 / 45 *
                       (7 * y(a) + 32 * y(a + 1) + 12 * y(a + 2) + 32 * y(a + 3) + 7 * y(a + 4));
        default: {
            double sum = ends + 3.0 / 8 * y(a) + 7.0 / 6 * y(a + 1) + 23.0 / 24 * y(a + 2);
            for (long long k = a + 3; k <= b - 3; ++k)
                sum += y(k);
            return sum + 23.0 / 24 * y(b - 2) + 7.0 / 6 * y(b - 1) + 3.0 / 8 * y(b);
        }
        }
    }
    return 0;
}

#define DUD_VECTOR_STATS(T)                                                                        \
    template void TVectorBase<T>::MinMax(int, int, T&, T&) const;                                  \
    template void TVectorBase<T>::MinMax(int, int, T&, T&, int&, int&) const;                      \
    template T TVectorBase<T>::Sum(int, int) const;                                                \
    template void TVectorBase<T>::MeanVar(int, int, double&, double&) const;                       \
    template double TVectorBase<T>::GeometricMean(int, int) const;                                 \
    template double TVectorBase<T>::HarmonicMean(int, int) const;                                  \
    template void TVectorBase<T>::SkewKurtIntern(int, int, double&, double&, int&) const;          \
    template void TVectorBase<T>::SkewKurt(int, int, double&, double&) const;                      \
    template void TVectorBase<T>::SkewKurtSample(int, int, double&, double&) const;                \
    template T TVectorBase<T>::Mode(int, int) const;                                               \
    template std::vector<double> TVectorBase<T>::RangeAsDoubles(int, int) const;                   \
    template bool TVectorBase<T>::Quartiles(int, int, double&, double&, double&) const;            \
    template double TVectorBase<T>::Percentile(double, int, int) const;                            \
    template double TVectorBase<T>::PearsonCorrCoeff(const TVectorBase*) const;                    \
    template void TVectorBase<T>::SortElems(bool, int, int);                                       \
    template void TVectorBase<T>::Mirror();                                                        \
    template void TVectorBase<T>::ShuffleElems();
DUD_VECTOR_STATS(double)
DUD_VECTOR_STATS(std::int32_t)
#undef DUD_VECTOR_STATS
