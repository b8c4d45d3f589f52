#pragma once
// Order statistics and histogram bins shared by the statistics of the vectors
// and the matrices. Not part of any unit's interface.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace dud_detail {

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
    if (!(p > 0)) return *std::min_element(a.begin(), a.end(), Before);
    if (p >= static_cast<double>(n - 1)) return *std::max_element(a.begin(), a.end(), Before);
    const double k = std::floor(p);
    const auto j = static_cast<std::size_t>(k);
    const double lo = Selected(a, j);
    // Everything behind position j is not before it: its least is j + 1.
    const double hi = *std::min_element(a.begin() + static_cast<std::ptrdiff_t>(j) + 1, a.end(), Before);
    return lo + (p - k) * (hi - lo);
}

// The bins of a histogram of reals: round(|LastBin - FirstBin| / BinWidth) + 1
// bins of BinWidth from FirstBin.
class TRealBins {
public:
    // False when BinWidth is not above 0 or there would be more than 500 bins.
    bool Init(double FirstBin, double LastBin, double BinWidth) {
        if (!(BinWidth > 0)) return false;
        const double bins = std::nearbyint(std::fabs(LastBin - FirstBin) / BinWidth) + 1;
        if (!(bins <= 500)) return false;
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
        if (std::isnan(v)) return -1;
        if (v < FFirst) return 0;
        if (v >= FOverflowFrom) return FCount + 1;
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

} // namespace dud_detail
