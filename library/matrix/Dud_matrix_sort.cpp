// TMatrix sorting and reordering: comb sorts of rows and columns that report
// every exchange, and plain exchanges and mirrors of whole rows and columns.

#include "Dud_matrix.h"

#include "Dud_combsort.h"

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
    // Rows are numbered from 1, so row r of a column sits at [r - 1].
    const double* const key = Column(SortColIx);
    double* const firstMoved = Column(LowCol);
    const int nMoved = HighCol - LowCol + 1;
    const std::ptrdiff_t stride = FStride;
    // The key travels with its row even when its column is not among the moved ones.
    double* const keyOutside =
        (SortColIx < LowCol || SortColIx > HighCol) ? Column(SortColIx) : nullptr;
    CombSort(
        LowRow, HighRow, HighRow - LowRow,
        [key](long long i, long long j) { return OutOfOrder<Ascending>(key[i - 1], key[j - 1]); },
        [&](long long i, long long j) {
            double* col = firstMoved;
            for (int k = 0; k < nMoved; ++k, col += stride)
                std::swap(col[i - 1], col[j - 1]);
            if (keyOutside) std::swap(keyOutside[i - 1], keyOutside[j - 1]);
            SortExchange(exchgRows, static_cast<int>(i), static_cast<int>(j), LowCol, HighCol);
        });
}

void TMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighRow - LowRow <= 0 || !Mat) return;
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
    double* const base = Mat.get();
    const std::ptrdiff_t stride = FStride;
    const std::ptrdiff_t lo = LowRow - 1; // moved rows: lo .. hi - 1 within a column
    const std::ptrdiff_t hi = HighRow;
    const std::ptrdiff_t keyRow = SortRowIx - 1;
    const bool keyOutside = SortRowIx < LowRow || SortRowIx > HighRow;
    auto col = [base, stride](long long c) { return base + (c - 1) * stride; };
    CombSort(
        LowCol, HighCol, HighCol - LowCol,
        [&](long long i, long long j) {
            return OutOfOrder<Ascending>(col(i)[keyRow], col(j)[keyRow]);
        },
        [&](long long i, long long j) {
            double* a = col(i);
            double* b = col(j);
            std::swap_ranges(a + lo, a + hi, b + lo);
            if (keyOutside) std::swap(a[keyRow], b[keyRow]);
            SortExchange(exchgColumns, static_cast<int>(i), static_cast<int>(j), LowRow, HighRow);
        });
}

void TMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighCol - LowCol <= 0 || !Mat) return;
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
    if (!Mat || !IsCol(c1) || !IsCol(c2)) return;
    if (c1 != c2) std::swap_ranges(Column(c1), Column(c1) + FNRow, Column(c2));
    Changed();
}

void TMatrix::ExchangeRows(int r1, int r2) {
    if (!Mat || !IsRow(r1) || !IsRow(r2)) return;
    if (r1 != r2)
        for (int c = 1; c <= FNCol; ++c)
            std::swap(Cell(c, r1), Cell(c, r2));
    Changed();
}

void TMatrix::MirrorColumns() {
    if (!Mat) return;
    for (int lo = 1, hi = FNCol; lo < hi; ++lo, --hi)
        std::swap_ranges(Column(lo), Column(lo) + FNRow, Column(hi));
    Changed();
}

void TMatrix::MirrorRows() {
    if (!Mat) return;
    for (int c = 1; c <= FNCol; ++c)
        std::reverse(Column(c), Column(c) + FNRow);
    Changed();
}
