#pragma once
// The row and column comb sorts that TMatrix and TIntMatrix share, over
// column-major cells of any type. Not part of the unit's interface.

#include "Dud_base.h"
#include "Dud_combsort.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace dud_detail {

// The cells: column c (from 1) starts at Base + (c - 1) * Stride, row r of it
// at [r - 1].
template <class T> struct TColumnMajor {
    T* Base;
    std::ptrdiff_t Stride;
    T* Column(long long c) const { return Base + (c - 1) * Stride; }
};

// Sorts rows LowRow..HighRow by column KeyCol, moving the cells of columns
// LowCol..HighCol and the key column (always: it travels with its row even
// when outside them). OutOfOrder(a, b) is the strict test on two keys; each
// exchange is reported as Exchange(2, i, j, LowCol, HighCol).
template <class T, class TOutOfOrder, class TExchange>
void CombSortRows(TColumnMajor<T> Cells, int KeyCol, int LowCol, int LowRow, int HighCol,
                  int HighRow, TOutOfOrder&& OutOfOrder, TExchange&& Exchange) {
    const T* const key = Cells.Column(KeyCol);
    T* const firstMoved = Cells.Column(LowCol);
    const int nMoved = HighCol - LowCol + 1;
    const std::ptrdiff_t stride = Cells.Stride;
    T* const keyOutside = (KeyCol < LowCol || KeyCol > HighCol) ? Cells.Column(KeyCol) : nullptr;
    CombSort(
        LowRow, HighRow, HighRow - LowRow,
        [key, &OutOfOrder](long long i, long long j) { return OutOfOrder(key[i - 1], key[j - 1]); },
        [=, &Exchange](long long i, long long j) {
            T* col = firstMoved;
            for (int k = 0; k < nMoved; ++k, col += stride)
                std::swap(col[i - 1], col[j - 1]);
            if (keyOutside)
                std::swap(keyOutside[i - 1], keyOutside[j - 1]);
            Exchange(exchgRows, static_cast<int>(i), static_cast<int>(j), LowCol, HighCol);
        });
}

// Sorts columns LowCol..HighCol by row KeyRow, moving rows LowRow..HighRow
// and the key row; exchanges reported as Exchange(1, i, j, LowRow, HighRow).
template <class T, class TOutOfOrder, class TExchange>
void CombSortColumns(TColumnMajor<T> Cells, int KeyRow, int LowCol, int LowRow, int HighCol,
                     int HighRow, TOutOfOrder&& OutOfOrder, TExchange&& Exchange) {
    const std::ptrdiff_t key = KeyRow - 1;
    const bool keyOutside = KeyRow < LowRow || KeyRow > HighRow;
    CombSort(
        LowCol, HighCol, HighCol - LowCol,
        [&](long long i, long long j) {
            return OutOfOrder(Cells.Column(i)[key], Cells.Column(j)[key]);
        },
        [&](long long i, long long j) {
            T* a = Cells.Column(i);
            T* b = Cells.Column(j);
            std::swap_ranges(a + (LowRow - 1), a + HighRow, b + (LowRow - 1));
            if (keyOutside)
                std::swap(a[key], b[key]);
            Exchange(exchgColumns, static_cast<int>(i), static_cast<int>(j), LowRow, HighRow);
        });
}

} // namespace dud_detail
