// Dud_math1, array sorting and selection: the comb sort of typed and untyped
// arrays, insertion into fixed-length sorted arrays, quick select.

#include "Dud_combsort.h"
#include "Dud_math1.h"

#include <algorithm>

namespace {

template <class T> void CombSortArray(std::span<T> data, bool ascending) {
    T* const d = data.data();
    const long long last = static_cast<long long>(data.size()) - 1;
    const auto exchange = [d](long long i, long long j) { std::swap(d[i], d[j]); };
    if (ascending)
        CombSort(
            0, last, [d](long long i, long long j) { return d[i] > d[j]; }, exchange);
    else
        CombSort(
            0, last, [d](long long i, long long j) { return d[i] < d[j]; }, exchange);
}

template <class T>
int SortIntoSorted(std::span<T> data, T value, bool ascending, bool allowDuplicates) {
    if (data.empty())
        return -1;
    // The first element not below the value (ascending) or not above it
    // (descending). A linear scan, so that a value that compares with nothing
    // (NaN) or an array out of order is judged element by element instead of
    // by a binary search that assumes order.
    const auto found = std::find_if(
        data.begin(), data.end(), [&](const T& e) { return ascending ? e >= value : e <= value; });
    if (found == data.end() || (!allowDuplicates && *found == value))
        return -1;
    std::move_backward(found, data.end() - 1, data.end());
    *found = value;
    return static_cast<int>(found - data.begin());
}

template <class T> void InsertAt(std::span<T> data, T value, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= data.size())
        return;
    const auto at = data.begin() + index;
    std::move_backward(at, data.end() - 1, data.end());
    *at = value;
}

// Calls f with the Count elements at Data viewed as a span of their kind and
// returns its result; Bool, strg, a null address or no elements give
// `otherwise`.
template <class R, class F> R WithKind(void* data, int count, TVarKind kind, R otherwise, F&& f) {
    if (data == nullptr || count <= 0)
        return otherwise;
    const auto n = static_cast<std::size_t>(count);
    switch (kind) {
    case rnum:
    case dnum:
        return f(std::span<double>(static_cast<double*>(data), n));
    case snum:
        return f(std::span<float>(static_cast<float*>(data), n));
    case inum:
    case lnum:
        return f(std::span<std::int32_t>(static_cast<std::int32_t*>(data), n));
    case Bool:
    case strg:
        break;
    }
    return otherwise;
}

} // namespace

void SortArray(std::span<double> Data, bool Ascending) {
    CombSortArray(Data, Ascending);
}
void SortArray(std::span<float> Data, bool Ascending) {
    CombSortArray(Data, Ascending);
}
void SortArray(std::span<std::int32_t> Data, bool Ascending) {
    CombSortArray(Data, Ascending);
}

void SortArray(void* Data, int Count, TVarKind Kind, bool Ascending) {
    WithKind(Data, Count, Kind, 0, [&](auto span) {
        CombSortArray(span, Ascending);
        return 0;
    });
}

int SortIntoArray(std::span<double> Data, double Value, bool Ascending, bool AllowDuplicates) {
    return SortIntoSorted(Data, Value, Ascending, AllowDuplicates);
}

int SortIntoArray(std::span<float> Data, float Value, bool Ascending, bool AllowDuplicates) {
    return SortIntoSorted(Data, Value, Ascending, AllowDuplicates);
}

int SortIntoArray(std::span<std::int32_t> Data, std::int32_t Value, bool Ascending,
                  bool AllowDuplicates) {
    return SortIntoSorted(Data, Value, Ascending, AllowDuplicates);
}

int SortIntoArray(void* Data, int Count, TVarKind Kind, const void* Value, bool Ascending,
                  bool AllowDuplicates) {
    if (Value == nullptr)
        return 0;
    return WithKind(Data, Count, Kind, 0, [&](auto span) {
        using T = typename decltype(span)::element_type;
        const int index =
            SortIntoSorted(span, *static_cast<const T*>(Value), Ascending, AllowDuplicates);
        return index + 1;
    });
}

void InsertIntoArray(std::span<double> Data, double Value, int Index) {
    InsertAt(Data, Value, Index);
}

void InsertIntoArray(std::span<float> Data, float Value, int Index) {
    InsertAt(Data, Value, Index);
}

void InsertIntoArray(std::span<std::int32_t> Data, std::int32_t Value, int Index) {
    InsertAt(Data, Value, Index);
}

void InsertIntoArray(void* Data, int Count, TVarKind Kind, const void* Value, int Index) {
    if (Value == nullptr || Index < 1)
        return;
    WithKind(Data, Count, Kind, 0, [&](auto span) {
        using T = typename decltype(span)::element_type;
        InsertAt(span, *static_cast<const T*>(Value), Index - 1);
        return 0;
    });
}

double QuickSelect(std::span<double> Data, int k, int Low, int High) {
    long long lo = std::max(Low, 0);
    long long hi = std::min<long long>(High, static_cast<long long>(Data.size()) - 1);
    if (hi < lo)
        return 0;
    double* const d = Data.data();
    const double first = d[lo];
    // A k beyond the range: partitioning would run the range empty and leave
    // this value as the result (and, below the range, never end).
    if (k < lo || k > hi)
        return first;
    if (std::all_of(d + lo, d + hi + 1, [first](double v) { return v == first; }))
        return first;
    for (;;) {
        // Partition around the middle element: the pivot goes to d[lo], the
        // smaller elements gather behind it, then the pivot moves to index c
        // just after them.
        std::swap(d[lo], d[(lo + hi) / 2]);
        const double pivot = d[lo];
        long long c = lo;
        for (long long i = lo + 1; i <= hi; ++i)
            if (d[i] < pivot)
                std::swap(d[++c], d[i]);
        std::swap(d[lo], d[c]);
        if (c > k)
            hi = c - 1; // d[c] and the elements behind it are not below d[k]
        else if (c < k)
            lo = c + 1;
        else
            return d[k];
    }
}

bool SortSwap(double& a, double& b, bool Ascending) {
    const bool outOfOrder = Ascending ? a >= b : a < b;
    if (outOfOrder)
        std::swap(a, b);
    return outOfOrder;
}
