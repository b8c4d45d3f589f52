// Dud_dstruct: stepping through combinations and permutations in place, and
// the array element nearest a value.

#include "Dud_dstruct.h"

#include "Dud_univconst.h"

#include <cmath>
#include <cstdlib>

namespace {

// Items 1..k increasing within 1..n, with 1 <= k <= n <= 255.
bool IsCombination(const TCombination& Comb, int n) {
    const int k = Comb[0];
    if (k < 1 || n < k || n > 255)
        return false;
    for (int p = 1; p <= k; ++p)
        if (Comb[std::size_t(p)] < (p == 1 ? 1 : Comb[std::size_t(p - 1)] + 1) ||
            Comb[std::size_t(p)] > n)
            return false;
    return true;
}

// Items 1..m a permutation of 1..m, with m >= 1.
bool IsPermutation(const TCombination& P) {
    const int m = P[0];
    if (m < 1)
        return false;
    std::array<bool, 256> seen{};
    for (int q = 1; q <= m; ++q) {
        const int v = P[std::size_t(q)];
        if (v < 1 || v > m || seen[std::size_t(v)])
            return false;
        seen[std::size_t(v)] = true;
    }
    return true;
}

// Moves the value m + 1 - a one place to the right within places 1..a; when
// it stands in place a, advances level a - 1 and brings it back to place 1.
bool StepPermutation(TCombination& P, int a) {
    if (a <= 1)
        return false;
    const int m = P[0];
    const std::uint8_t v = std::uint8_t(m + 1 - a);
    int q = 1;
    while (P[std::size_t(q)] != v)
        ++q;
    if (q != a) {
        P[std::size_t(q)] = P[std::size_t(q + 1)];
        P[std::size_t(q + 1)] = v;
        return true;
    }
    if (!StepPermutation(P, a - 1))
        return false;
    for (int i = a; i >= 2; --i)
        P[std::size_t(i)] = P[std::size_t(i - 1)];
    P[1] = v;
    return true;
}

template <class T, class Distance>
int IndexOfNearest(const std::vector<T>& Data, Distance distance) {
    long double best = uc_MaxDouble;
    int result = -1;
    for (std::size_t i = 0; i < Data.size(); ++i) {
        const long double d = distance(Data[i]);
        if (d < best) {
            best = d;
            result = int(i);
        }
    }
    return result;
}

} // namespace

bool NextCombination(TCombination& Comb, int n) {
    if (!IsCombination(Comb, n))
        return false;
    const int k = Comb[0];
    int p = k;
    while (Comb[std::size_t(p)] >= n - k + p) {
        if (p == 1)
            return false;
        --p;
    }
    ++Comb[std::size_t(p)];
    for (int i = p + 1; i <= k; ++i)
        Comb[std::size_t(i)] = std::uint8_t(Comb[std::size_t(i - 1)] + 1);
    return true;
}

bool NextPermutation(TCombination& P) {
    if (!IsPermutation(P))
        return false;
    return StepPermutation(P, P[0]);
}

int IndexOfNearestArrayValue(double x, const TDoubleArray& Data) {
    return IndexOfNearest(Data,
                          [x](double e) { return static_cast<long double>(std::fabs(e - x)); });
}

int IndexOfNearestArrayValue(int x, const TIntArray& Data) {
    // The difference is formed in 64 bits, so no pair of 32-bit values overflows.
    return IndexOfNearest(Data, [x](std::int32_t e) {
        return static_cast<long double>(std::llabs(std::int64_t(e) - std::int64_t(x)));
    });
}
