// TDataTable sorting: sorts of NumericData that carry the cell states (and on
// request names, attributes and column types) along through
// ExchangeDuringSort, and the table's own comb sorts by names and attributes.

#include "Dud_datatable.h"

#include "Dud_combsort.h"
#include "RtlHandlerHold.h"

#include <new>
#include <utility>

namespace {

std::uint8_t Folded(std::uint8_t b, bool ignoreCase) {
    return (ignoreCase && b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : b;
}

// -1, 0 or 1 as a is before, equal to or after b: unsigned byte by byte
// (A-Z folded to lower case when ignoreCase), a shorter name before its
// extensions.
int CompareNames(const TDTNameStr& a, const TDTNameStr& b, bool ignoreCase) {
    const int n = std::min(a.Length(), b.Length());
    for (int i = 0; i < n; ++i) {
        const std::uint8_t x = Folded(a.Byte(i), ignoreCase);
        const std::uint8_t y = Folded(b.Byte(i), ignoreCase);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.Length() < b.Length() ? -1 : (a.Length() > b.Length() ? 1 : 0);
}

// "Out of order" of the table's sorts for a three-way comparison of i with j.
bool OutOfOrder(int comparison, bool ascending) {
    return ascending ? comparison > 0 : comparison < 0;
}

int Compare(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Sorting through NumericData

void TDataTable::PackSortStates(int LowCol, int LowRow, int HighCol, int HighRow) {
    FSortFirstCol = LowCol;
    FSortLastCol = HighCol;
    FSortFirstRow = LowRow;
    const size_t pitch = SortStatesPitch();
    FSortStates.assign(pitch * static_cast<size_t>(HighRow - LowRow + 1), 0);
    for (int c = LowCol; c <= HighCol; ++c) {
        const std::uint8_t* const column = FCState[static_cast<size_t>(c - 1)].data();
        std::uint8_t* out = FSortStates.data() + (c - LowCol);
        for (int r = LowRow; r <= HighRow; ++r, out += pitch)
            *out = column[r - 1];
    }
}

void TDataTable::UnpackSortStates() {
    const size_t pitch = SortStatesPitch();
    const int lastRow = FSortFirstRow + static_cast<int>(FSortStates.size() / pitch) - 1;
    for (int c = FSortFirstCol; c <= FSortLastCol; ++c) {
        std::uint8_t* const column = FCState[static_cast<size_t>(c - 1)].data();
        const std::uint8_t* in = FSortStates.data() + (c - FSortFirstCol);
        for (int r = FSortFirstRow; r <= lastRow; ++r, in += pitch)
            column[r - 1] = *in;
    }
    FSortStates.clear();
}

void TDataTable::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
    FSortIncludeHd = IncludeHeaders;
    int lowCol = LowCol, highCol = HighCol, lowRow = LowRow, highRow = HighRow;
    MakeValidColRange(lowCol, highCol);
    MakeValidRowRange(lowRow, highRow);
    if (OnSortExchange || highRow <= lowRow || highCol == lowCol) {
        NumericData->SortRows(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow);
    } else {
        // No handler can look at the states while the matrix sorts: they move
        // in rows, and go back to their columns before OnChange reports the
        // sort (also when the sort ends by an exception).
        {
            const THandlerHold quiet(NumericData->OnChange);
            try {
                PackSortStates(lowCol, lowRow, highCol, highRow);
            } catch (const std::bad_alloc&) {
                FSortStates.clear(); // the states then move column by column
            }
            struct TUnpack {
                TDataTable& t;
                ~TUnpack() {
                    if (!t.FSortStates.empty())
                        t.UnpackSortStates();
                }
            } unpack{*this};
            NumericData->SortRows(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow);
        }
        ChangedData();
    }
    if (IncludeHeaders) {
        ChangedNames();
        ChangedAttrib();
    }
}

void TDataTable::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
    FSortIncludeHd = IncludeHeaders;
    NumericData->SortCols(SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow);
    if (IncludeHeaders) {
        ChangedNames();
        ChangedAttrib();
    }
}

// ---------------------------------------------------------------------------
// The table's own sorts

void TDataTable::SortExchangeRows(int r1, int r2, int first, int last) {
    const auto a = static_cast<size_t>(r1 - 1), b = static_cast<size_t>(r2 - 1);
    std::swap(FRowName[a], FRowName[b]);
    std::swap(FRowAtt[a], FRowAtt[b]);
    for (int c = first; c <= last; ++c) {
        const double v = NumericData->GetVal(c, r1);
        NumericData->SetVal(c, r1, NumericData->GetVal(c, r2));
        NumericData->SetVal(c, r2, v);
        std::swap(State(c, r1), State(c, r2));
    }
    if (OnSortExchange)
        OnSortExchange(this, exchgRows, r1, r2, first, last);
}

void TDataTable::SortExchangeColumns(int c1, int c2, int first, int last) {
    const auto a = static_cast<size_t>(c1 - 1), b = static_cast<size_t>(c2 - 1);
    std::swap(FColName[a], FColName[b]);
    std::swap(FColAtt[a], FColAtt[b]);
    std::swap(FVType[a], FVType[b]);
    for (int r = first; r <= last; ++r) {
        const double v = NumericData->GetVal(c1, r);
        NumericData->SetVal(c1, r, NumericData->GetVal(c2, r));
        NumericData->SetVal(c2, r, v);
        std::swap(State(c1, r), State(c2, r));
    }
    if (OnSortExchange)
        OnSortExchange(this, exchgColumns, c1, c2, first, last);
}

bool TDataTable::SortOwnRows(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                             const std::function<int(size_t, size_t)>& compare) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighRow - LowRow <= 0)
        return false;
    CombSort(
        LowRow, HighRow, HighRow - LowRow,
        [&](long long i, long long j) {
            return OutOfOrder(compare(static_cast<size_t>(i - 1), static_cast<size_t>(j - 1)),
                              Ascending);
        },
        [&](long long i, long long j) {
            SortExchangeRows(static_cast<int>(i), static_cast<int>(j), LowCol, HighCol);
        });
    return true;
}

bool TDataTable::SortOwnColumns(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                                const std::function<int(size_t, size_t)>& compare) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighCol - LowCol <= 0)
        return false;
    CombSort(
        LowCol, HighCol, HighCol - LowCol,
        [&](long long i, long long j) {
            return OutOfOrder(compare(static_cast<size_t>(i - 1), static_cast<size_t>(j - 1)),
                              Ascending);
        },
        [&](long long i, long long j) {
            SortExchangeColumns(static_cast<int>(i), static_cast<int>(j), LowRow, HighRow);
        });
    return true;
}

void TDataTable::SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                              int HighRow) {
    if (SortOwnRows(Ascending, LowCol, LowRow, HighCol, HighRow, [&](size_t a, size_t b) {
            return CompareNames(FRowName[a], FRowName[b], IgnoreCase);
        })) {
        ChangedData();
        ChangedNames();
    }
}

void TDataTable::SortRowNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
    SortRowNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol,
                                   int HighRow) {
    if (SortOwnRows(Ascending, LowCol, LowRow, HighCol, HighRow,
                    [&](size_t a, size_t b) { return Compare(FRowAtt[a], FRowAtt[b]); })) {
        ChangedData();
        ChangedAttrib();
    }
}

void TDataTable::SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                              int HighRow) {
    if (SortOwnColumns(Ascending, LowCol, LowRow, HighCol, HighRow, [&](size_t a, size_t b) {
            return CompareNames(FColName[a], FColName[b], IgnoreCase);
        })) {
        ChangedData();
        ChangedNames();
    }
}

void TDataTable::SortColNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
    SortColNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol,
                                   int HighRow) {
    if (SortOwnColumns(Ascending, LowCol, LowRow, HighCol, HighRow,
                       [&](size_t a, size_t b) { return Compare(FColAtt[a], FColAtt[b]); })) {
        ChangedData();
        ChangedAttrib();
    }
}
