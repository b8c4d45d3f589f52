// TMatrix sorting and reordering: comb sorts of rows and columns that report
// every exchange, and plain exchanges and mirrors of whole rows and columns.

#include "Dud_matrix.h"

#include "Dud_matrix_sort_detail.h"

#include <algorithm>

namespace {
// Strict "a belongs after b": NaN orders after every number, and two NaNs are
// equal, so the relation stays a strict weak order and the sort ends.
inline bool After(double a, double b) {
    return a > b || (a != a && b == b);
}

template <bool Ascending> inline bool OutOfOrder(double a, double b) {
    return Ascending ? After(a, b) : After(b, a);
}
} // namespace

// ---------------------------------------------------------------------------
// Sorts

template <bool Ascending>
void TMatrix::SortRowsBy(int SortColIx, int LowCol, int LowRow, int HighCol, int HighRow) {
    dud_detail::CombSortRows(
        dud_detail::TColumnMajor<double>{Mat.get(), FStride}, SortColIx, LowCol, LowRow, HighCol,
        HighRow, [](double a, double b) { return OutOfOrder<Ascending>(a, b); },
        [this](std::uint8_t what, int i, int j, int first, int last) {
            SortExchange(what, i, j, first, last);
        });
}

void TMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighRow - LowRow <= 0 || !Mat)
        return;
    // A key column outside the matrix reads as zeros everywhere: all keys are
    // equal and nothing is exchanged.
    if (IsCol(SortColIx)) {
        if (Ascending)
            SortRowsBy<true>(SortColIx, LowCol, LowRow, HighCol, HighRow);
        else
            SortRowsBy<false>(SortColIx, LowCol, LowRow, HighCol, HighRow);
    }
    Changed();
}

template <bool Ascending>
void TMatrix::SortColsBy(int SortRowIx, int LowCol, int LowRow, int HighCol, int HighRow) {
    dud_detail::CombSortColumns(
        dud_detail::TColumnMajor<double>{Mat.get(), FStride}, SortRowIx, LowCol, LowRow, HighCol,
        HighRow, [](double a, double b) { return OutOfOrder<Ascending>(a, b); },
        [this](std::uint8_t what, int i, int j, int first, int last) {
            SortExchange(what, i, j, first, last);
        });
}

void TMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighCol - LowCol <= 0 || !Mat)
        return;
    // A key row outside the matrix reads as zeros: nothing is exchanged.
    if (IsRow(SortRowIx)) {
        if (Ascending)
            SortColsBy<true>(SortRowIx, LowCol, LowRow, HighCol, HighRow);
        else
            SortColsBy<false>(SortRowIx, LowCol, LowRow, HighCol, HighRow);
    }
    Changed();
}

// ---------------------------------------------------------------------------
// Exchanges and mirrors

void TMatrix::ExchangeColumns(int c1, int c2) {
    if (!Mat || !IsCol(c1) || !IsCol(c2))
        return;
    if (c1 != c2)
        std::swap_ranges(Column(c1), Column(c1) + FNRow, Column(c2));
    Changed();
}

void TMatrix::ExchangeRows(int r1, int r2) {
    if (!Mat || !IsRow(r1) || !IsRow(r2))
        return;
    if (r1 != r2)
        for (int c = 1; c <= FNCol; ++c)
            std::swap(Cell(c, r1), Cell(c, r2));
    Changed();
}

void TMatrix::MirrorColumns() {
    if (!Mat)
        return;
    for (int lo = 1, hi = FNCol; lo < hi; ++lo, --hi)
        std::swap_ranges(Column(lo), Column(lo) + FNRow, Column(hi));
    Changed();
}

void TMatrix::MirrorRows() {
    if (!Mat)
        return;
    for (int c = 1; c <= FNCol; ++c)
        std::reverse(Column(c), Column(c) + FNRow);
    Changed();
}
