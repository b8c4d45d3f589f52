#pragma once
// The library's one sort: comb sort with the gap divided by the extended value
// nearest 1.3 each pass (truncated; equals gap * 10 div 13), a gap of 0 taken
// as 1, the first pass already using the divided gap, and the end after a pass
// with gap 1 that exchanged nothing. Equal keys are never exchanged, so the
// caller's "out of order" test must be strict. Every pass advances ProcStat.
// Vectors, matrices, tables and arrays all sort through this routine on their
// own storage.

#include "Dud_base.h"
#include "Dud_univconst.h"

// The gap divisor: the 80-bit value nearest 1.3.
constexpr Extended CombSortShrink = ExtendedFromWords(0x3FFF, 0xA666666666666666ULL);

// The gap of the next pass.
constexpr long long CombSortNextGap(long long gap) {
    const long long next = static_cast<long long>(static_cast<Extended>(gap) / CombSortShrink);
    return next < 1 ? 1 : next;
}

// Sorts the positions first..last (inclusive, any base). outOfOrder(i, j) with
// i < j tells whether the entries at i and j must be exchanged; exchange(i, j)
// exchanges them (and may report it). startGap is the gap before the first
// division: the array sorts start from the element count, the matrix sorts
// from last - first. Fewer than two positions: no pass, no progress step.
template <class OutOfOrder, class Exchange>
void CombSort(long long first, long long last, long long startGap, OutOfOrder&& outOfOrder,
              Exchange&& exchange) {
    if (last - first < 1 || startGap < 1)
        return;
    long long gap = startGap;
    bool exchanged;
    do {
        gap = CombSortNextGap(gap);
        exchanged = false;
        for (long long i = first; i + gap <= last; ++i) {
            if (outOfOrder(i, i + gap)) {
                exchange(i, i + gap);
                exchanged = true;
            }
        }
        AdvanceProcStat();
    } while (gap > 1 || exchanged);
}

// The array form: the first gap is the element count.
template <class OutOfOrder, class Exchange>
void CombSort(long long first, long long last, OutOfOrder&& outOfOrder, Exchange&& exchange) {
    CombSort(first, last, last - first + 1, outOfOrder, exchange);
}
