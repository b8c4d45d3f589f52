#pragma once
// Order statistics and histogram bins shared by the statistics of the vectors
// and the matrices. Not part of any unit's interface.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace dud_detail {

// The number of cells of a validated matrix range (0 when it is empty).
inline long long CellCount(int LowCol, int LowRow, int HighCol, int HighRow) {
    return static_cast<long long>(std::max(HighCol - LowCol + 1, 0)) *
           std::max(HighRow - LowRow + 1, 0);
}

// The 0-based rank round(n prob / 100) (halves to even), at most n - 1.
inline std::size_t PercentileRank(std::size_t n, double prob) {
    const double k = std::nearbyint(static_cast<double>(n) * prob / 100);
    return std::min(static_cast<std::size_t>(k), n - 1);
}

// A percentile's probability clamped into 0..100; NaN counts as 0.
inline double ClampedProb(double prob) {
    return std::isnan(prob) ? 0.0 : std::clamp(prob, 0.0, 100.0);
}

// Strict "a before b" for the quantile selections: NaN after every number, so
// the order stays a strict weak order whatever the data hold.
inline bool Before(double a, double b) {
    return a < b || (std::isnan(b) && !std::isnan(a));
}

// The value at the 0-based position j of the ascending order of a (j < a.size());
// a is reordered on the way.
inline double Selected(std::vector<double>& a, std::size_t j) {
    const auto at = a.begin() + static_cast<std::ptrdiff_t>(j);
    std::nth_element(a.begin(), at, a.end(), Before);
    return *at;
}

// The value at the 0-based position p of the ascending order of a (not
// empty), interpolated linearly between its neighbours; positions beyond the
// ends give the extremes. a is reordered on the way.
inline double Interpolated(std::vector<double>& a, double p) {
    const std::size_t n = a.size();
    if (!(p > 0))
        return *std::min_element(a.begin(), a.end(), Before);
    if (p >= static_cast<double>(n - 1))
        return *std::max_element(a.begin(), a.end(), Before);
    const double k = std::floor(p);
    const auto j = static_cast<std::size_t>(k);
    const double lo = Selected(a, j);
    // Everything behind position j is not before it: its least is j + 1.
    const double hi =
        *std::min_element(a.begin() + static_cast<std::ptrdiff_t>(j) + 1, a.end(), Before);
    return lo + (p - k) * (hi - lo);
}

// The running sum of the geometric mean: the logarithms of the values other
// than 0. Add is false for a value below 0, which the mean cannot take.
class TLogSum {
public:
    bool Add(double x) {
        if (x < 0)
            return false;
        if (x == 0)
            FZero = true;
        else
            FSum += std::log(x);
        return true;
    }
    // The geometric mean of the values added: 0 when one of them was 0.
    // Divisors are the count of values, or its factors applied in turn.
    double Mean(double divisor1, double divisor2 = 1) const {
        return FZero ? 0.0 : std::exp(FSum / divisor1 / divisor2);
    }

private:
    bool FZero = false;
    double FSum = 0;
};

// The running sum of the harmonic mean: the reciprocals. Add is false for a
// value of 0 or below (or NaN), which the mean cannot take.
class TReciprocalSum {
public:
    bool Add(double x) {
        if (!(x > 0))
            return false;
        FSum += 1.0 / x;
        return true;
    }
    double Mean(double count) const { return count / FSum; }

private:
    double FSum = 0;
};

// The means of the cells of a validated matrix block, Cell(c, r) each
// (columns outer): 0 without cells; a cell the mean cannot take (below 0 for
// the geometric, 0 or below for the harmonic) throws Fail().
template <class TCell, class TFail>
double BlockGeometricMean(int LowCol, int LowRow, int HighCol, int HighRow, TCell&& Cell,
                          TFail&& Fail) {
    if (CellCount(LowCol, LowRow, HighCol, HighRow) == 0)
        return 0;
    TLogSum sum;
    for (int c = LowCol; c <= HighCol; ++c)
        for (int r = LowRow; r <= HighRow; ++r)
            if (!sum.Add(Cell(c, r)))
                throw Fail();
    return sum.Mean(HighRow - LowRow + 1, HighCol - LowCol + 1);
}
template <class TCell, class TFail>
double BlockHarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow, TCell&& Cell,
                         TFail&& Fail) {
    const long long count = CellCount(LowCol, LowRow, HighCol, HighRow);
    if (count == 0)
        return 0;
    TReciprocalSum sum;
    for (int c = LowCol; c <= HighCol; ++c)
        for (int r = LowRow; r <= HighRow; ++r)
            if (!sum.Add(Cell(c, r)))
                throw Fail();
    return sum.Mean(static_cast<double>(count));
}

// The quartiles at the positions (n + 1) q of the ascending order of a (not
// empty), interpolated; a is reordered on the way. Only the order statistics
// around the three positions are needed, so a is partitioned, not sorted.
inline void QuartilesOf(std::vector<double>& a, double& Q1, double& Q2, double& Q3) {
    const double n = static_cast<double>(a.size());
    // Positions (n + 1) q counted from 1, i.e. (n + 1) q - 1 from 0.
    Q2 = Interpolated(a, (n + 1) * 0.5 - 1);
    Q1 = Interpolated(a, (n + 1) * 0.25 - 1);
    Q3 = Interpolated(a, (n + 1) * 0.75 - 1);
}

// The bins of a histogram of reals: round(|LastBin - FirstBin| / BinWidth) + 1
// bins of BinWidth from FirstBin.
class TRealBins {
public:
    // False when BinWidth is not above 0 or there would be more than 500 bins.
    bool Init(double FirstBin, double LastBin, double BinWidth) {
        if (!(BinWidth > 0))
            return false;
        const double bins = std::nearbyint(std::fabs(LastBin - FirstBin) / BinWidth) + 1;
        if (!(bins <= 500))
            return false;
        FFirst = FirstBin;
        FWidth = BinWidth;
        FCount = static_cast<int>(bins);
        FOverflowFrom = LastBin + BinWidth;
        return true;
    }
    int Count() const { return FCount; }
    // The 1-based bin of v: 0 for an underflow, Count() + 1 for an overflow,
    // -1 for NaN, which is counted nowhere.
    long long BinOf(double v) const {
        if (std::isnan(v))
            return -1;
        if (v < FFirst)
            return 0;
        if (v >= FOverflowFrom)
            return FCount + 1;
        // Rounding the bin count down can leave room between the last bin and
        // LastBin + BinWidth: values there overflow too.
        const double q = std::floor((v - FFirst) / FWidth);
        return q >= FCount ? FCount + 1 : static_cast<long long>(q) + 1;
    }

private:
    double FFirst = 0;
    double FWidth = 1;
    double FOverflowFrom = 0;
    int FCount = 0;
};

// The counts of a histogram of nb bins: Histo (a TIntVector, resized to nb
// when its length differs, then cleared), Underflow, Overflow and MaxCnt
// (the largest bin count), all reset at construction.
template <class THisto> class THistogramCounter {
public:
    THistogramCounter(THisto& Histo, int nb, int& Underflow, int& Overflow, int& MaxCnt)
        : FHisto(Histo), FCount(nb), FUnder(Underflow), FOver(Overflow), FMax(MaxCnt) {
        if (FHisto.NrOfElem() != nb)
            FHisto.Resize(nb);
        FHisto.Clear();
        FUnder = FOver = FMax = 0;
    }
    // Counts a value of the 1-based bin b: 0 is an underflow, above nb an
    // overflow, below 0 nothing.
    void Add(long long b) {
        if (b < 0)
            return;
        if (b == 0) {
            ++FUnder;
        } else if (b > FCount) {
            ++FOver;
        } else {
            const int count = FHisto.GetVal(static_cast<int>(b)) + 1;
            FHisto.SetVal(static_cast<int>(b), count);
            FMax = std::max(FMax, count);
        }
    }

private:
    THisto& FHisto;
    int FCount;
    int& FUnder;
    int& FOver;
    int& FMax;
};

} // namespace dud_detail
