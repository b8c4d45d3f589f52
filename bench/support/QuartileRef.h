#pragma once
// The reference of the quartile benchmarks: a copy sorted with std::sort and
// the quartiles interpolated at the positions (n + 1) q.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench_ref {

// The quartile at position p = (n + 1) q of the sorted values x(1..n).
inline double QuartileOfSorted(const std::vector<double>& x, double q) {
    const double p = static_cast<double>(x.size() + 1) * q;
    const auto k = static_cast<std::size_t>(p);
    if (k == 0)
        return x.front();
    if (k >= x.size())
        return x.back();
    return x[k - 1] + (p - static_cast<double>(k)) * (x[k] - x[k - 1]);
}

// Copies values into work, sorts it and returns Q1 + Q2 + Q3.
inline double SortedQuartilesSum(const std::vector<double>& values, std::vector<double>& work) {
    work = values;
    std::sort(work.begin(), work.end());
    return QuartileOfSorted(work, 0.25) + QuartileOfSorted(work, 0.5) +
           QuartileOfSorted(work, 0.75);
}

} // namespace bench_ref
