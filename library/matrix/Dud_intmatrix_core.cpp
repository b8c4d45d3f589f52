// TIntMatrix core: the dense and sparse storage, element access, size, the
// conversions between the forms, copies, filling, transposition and the data
// checksum.

#include "Dud_crc_detail.h"
#include "Dud_intmatrix_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_copy_detail.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_range_detail.h"

#include "Dud_combsort.h"
#include "Dud_vector.h"
#include "RtlExceptions.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace {
// No block beyond the x86-64 user address space can be had; such a request is
// refused before it reaches the allocator.
constexpr std::uint64_t MaxCellBytes = std::uint64_t{1} << 47;

bool Less(const TSpMatElemInt& e, int Nc, int Nr) {
    return e.colidx < Nc || (e.colidx == Nc && e.rowidx < Nr);
}
bool Greater(const TSpMatElemInt& a, const TSpMatElemInt& b) {
    return std::tie(a.colidx, a.rowidx) > std::tie(b.colidx, b.rowidx);
}
} // namespace

TIntMatrix::TIntMatrix(QObject* AOwner) : TComponent(AOwner) {
    Mat = AllocCells(1, 1);
}

TIntMatrix::TIntMatrix(QObject* AOwner, int AllocBy) : TComponent(AOwner) {
    FIsSparse = true;
    FAllocBy = std::max(AllocBy, 1);
    FNCol = 0;
    FNRow = 0;
    SparseReserve(FAllocBy);
}

TIntMatrix* TIntMatrix::CreateSparse(QObject* AOwner, int AllocBy) {
    return new TIntMatrix(AOwner, AllocBy);
}

TIntMatrix::~TIntMatrix() = default;

std::vector<std::int32_t> TIntMatrix::AllocCells(int Nc, int Nr) const {
    const std::uint64_t cells =
        static_cast<std::uint64_t>(std::max(Nc, 1)) * static_cast<std::uint64_t>(std::max(Nr, 1));
    if (cells > MaxCellBytes / sizeof(std::int32_t))
        throw dud_detail::MatrixMemoryError(*this);
    return dud_detail::MatrixAlloc(*this, [cells] { return std::vector<std::int32_t>(cells); });
}

// ---------------------------------------------------------------------------
// Sparse list

int TIntMatrix::SparseLookup(int Nc, int Nr) const noexcept {
    // The first entry not below (Nc, Nr), or the last one when all are below;
    // counted from 0. Indices are positive, so (column, row) orders as one
    // 64-bit key; the bisection is branch-free.
    const int n = FSparseNumElem;
    if (n == 0)
        return 0;
    const auto key = [](int c, int r) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c)) << 32) |
               static_cast<std::uint32_t>(r);
    };
    const std::uint64_t wanted = key(Nc, Nr);
    const TSpMatElemInt* base = SpMat.data();
    std::size_t len = static_cast<std::size_t>(n);
    while (len > 1) {
        const std::size_t half = len / 2;
        base = key(base[half].colidx, base[half].rowidx) < wanted ? base + half : base;
        len -= half;
    }
    const std::ptrdiff_t at =
        (base - SpMat.data()) + (key(base->colidx, base->rowidx) < wanted ? 1 : 0);
    return static_cast<int>(std::min<std::ptrdiff_t>(at, n - 1));
}

void TIntMatrix::SparseReserve(int Count) {
    if (Count <= FNumAllocated)
        return;
    // The reported capacity grows in steps of FAllocBy; the vector beneath
    // grows geometrically.
    const long long steps =
        (static_cast<long long>(Count) - FNumAllocated + FAllocBy - 1) / FAllocBy;
    const long long capacity = std::min<long long>(FNumAllocated + steps * FAllocBy, INT_MAX);
    dud_detail::MatrixAlloc(*this, [&] { SpMat.resize(static_cast<std::size_t>(capacity)); });
    FNumAllocated = static_cast<int>(capacity);
}

void TIntMatrix::ResetSparseBox() noexcept {
    FSparseLowCol = FSparseLowRow = INT_MAX;
    FSparseHighCol = FSparseHighRow = 1;
}

// ---------------------------------------------------------------------------
// Cells

std::int32_t TIntMatrix::GetVal(int Nc, int Nr) const {
    if (!FIsSparse)
        return IsCol(Nc) && IsRow(Nr) ? Cell(Nc, Nr) : 0;
    if (FSparseNumElem == 0 || Nc < FSparseLowCol || Nc > FSparseHighCol || Nr < FSparseLowRow ||
        Nr > FSparseHighRow)
        return 0;
    const TSpMatElemInt& e = SpMat[static_cast<std::size_t>(SparseLookup(Nc, Nr))];
    return e.colidx == Nc && e.rowidx == Nr ? e.value : 0;
}

void TIntMatrix::SetVal(int Nc, int Nr, std::int32_t Value) {
    if (!FIsSparse) {
        if (!IsCol(Nc) || !IsRow(Nr))
            return;
        Cell(Nc, Nr) = Value;
        Changed();
        return;
    }
    if (Nc < 1 || Nr < 1)
        return;
    const int n = FSparseNumElem;
    // Filling in (column, row) order appends: no search.
    int at = n > 0 && Less(SpMat[static_cast<std::size_t>(n - 1)], Nc, Nr) ? n - 1
                                                                           : SparseLookup(Nc, Nr);
    if (n > 0) {
        TSpMatElemInt& e = SpMat[static_cast<std::size_t>(at)];
        if (e.colidx == Nc && e.rowidx == Nr) {
            e.value = Value;
            Changed();
            return;
        }
        if (Less(e, Nc, Nr))
            ++at; // after every stored cell
    }
    if (n == INT_MAX)
        throw dud_detail::MatrixMemoryError(*this);
    SparseReserve(n + 1);
    const auto pos = SpMat.begin() + at;
    std::move_backward(pos, SpMat.begin() + n, SpMat.begin() + n + 1);
    *pos = {Nc, Nr, Value};
    FSparseNumElem = n + 1;
    FSparseLowCol = std::min(FSparseLowCol, Nc);
    FSparseHighCol = std::max(FSparseHighCol, Nc);
    FSparseLowRow = std::min(FSparseLowRow, Nr);
    FSparseHighRow = std::max(FSparseHighRow, Nr);
    FNCol = FSparseHighCol;
    FNRow = FSparseHighRow;
    Changed();
}

// ---------------------------------------------------------------------------
// Size and form

bool TIntMatrix::Resize(int Nc, int Nr) {
    if (Nc == FNCol && Nr == FNRow)
        return false;
    Nc = std::max(Nc, 0);
    Nr = std::max(Nr, 0);
    if (FIsSparse) {
        FNCol = Nc;
        FNRow = Nr;
        FSparseHighCol = std::min(FSparseHighCol, Nc);
        FSparseHighRow = std::min(FSparseHighRow, Nr);
        FSparseLowCol = std::min(FSparseLowCol, FSparseHighCol);
        FSparseLowRow = std::min(FSparseLowRow, FSparseHighRow);
        const auto end = SpMat.begin() + FSparseNumElem;
        const auto kept = std::remove_if(SpMat.begin(), end, [Nc, Nr](const TSpMatElemInt& e) {
            return e.colidx > Nc || e.rowidx > Nr;
        });
        FSparseNumElem = static_cast<int>(kept - SpMat.begin());
        return false;
    }
    std::vector<std::int32_t> cells = AllocCells(Nc, Nr);
    const int keepCols = std::min(FNCol, Nc);
    const int keepRows = std::min(FNRow, Nr);
    const std::ptrdiff_t stride = std::max(Nr, 1);
    for (int c = 1; c <= keepCols; ++c)
        std::copy_n(Column(c), keepRows, cells.data() + (c - 1) * stride);
    Mat = std::move(cells);
    FNCol = Nc;
    FNRow = Nr;
    Changed();
    return true;
}

bool TIntMatrix::ResizeAndClear(int Nc, int Nr) {
    const bool resized = Resize(Nc, Nr);
    if (resized)
        Fill(0);
    return resized;
}

void TIntMatrix::SetNCols(int value) {
    Resize(std::max(value, 0), FNRow);
}

void TIntMatrix::SetNRows(int value) {
    Resize(FNCol, std::max(value, 0));
}

void TIntMatrix::MakeValidColRange(int& LowCol, int& HighCol) const {
    dud_detail::ValidateRange(LowCol, HighCol, FNCol);
}

void TIntMatrix::MakeValidRowRange(int& LowRow, int& HighRow) const {
    dud_detail::ValidateRange(LowRow, HighRow, FNRow);
}

void TIntMatrix::SparseToArray() {
    if (!FIsSparse)
        return;
    const int nc = FSparseHighCol;
    const int nr = FSparseHighRow;
    std::vector<std::int32_t> cells = AllocCells(nc, nr);
    const std::ptrdiff_t stride = std::max(nr, 1);
    for (int i = 0; i < FSparseNumElem; ++i) {
        const TSpMatElemInt& e = SpMat[static_cast<std::size_t>(i)];
        cells[static_cast<std::size_t>((e.colidx - 1) * stride + (e.rowidx - 1))] = e.value;
    }
    Mat = std::move(cells);
    FIsSparse = false;
    FNCol = nc;
    FNRow = nr;
    std::vector<TSpMatElemInt>().swap(SpMat);
    FNumAllocated = 0;
    FSparseNumElem = 0;
    ResetSparseBox();
}

void TIntMatrix::ArrayToSparse(int AllocBy) {
    if (FIsSparse)
        return;
    const int allocBy = std::max(AllocBy, 1);
    long long nonZero = 0;
    for (int c = 1; c <= FNCol; ++c)
        nonZero += FNRow - std::count(Column(c), Column(c) + FNRow, 0);
    std::vector<TSpMatElemInt> list;
    const long long capacity = std::max<long long>((nonZero + allocBy - 1) / allocBy, 1) * allocBy;
    if (capacity > INT_MAX)
        throw dud_detail::MatrixMemoryError(*this);
    dud_detail::MatrixAlloc(*this, [&] { list.resize(static_cast<std::size_t>(capacity)); });
    ResetSparseBox();
    int n = 0;
    for (int c = 1; c <= FNCol; ++c)
        for (int r = 1; r <= FNRow; ++r) {
            const std::int32_t v = Cell(c, r);
            if (v == 0)
                continue;
            list[static_cast<std::size_t>(n++)] = {c, r, v};
            FSparseLowCol = std::min(FSparseLowCol, c);
            FSparseHighCol = std::max(FSparseHighCol, c);
            FSparseLowRow = std::min(FSparseLowRow, r);
            FSparseHighRow = std::max(FSparseHighRow, r);
        }
    SpMat = std::move(list);
    FIsSparse = true;
    FAllocBy = allocBy;
    FNumAllocated = static_cast<int>(capacity);
    FSparseNumElem = n;
    std::vector<std::int32_t>().swap(Mat);
}

// ---------------------------------------------------------------------------
// Copies

void TIntMatrix::Clone(const TIntMatrix* MatSource) {
    if (MatSource == nullptr || MatSource->FIsSparse != FIsSparse || MatSource == this)
        return;
    if (FIsSparse) {
        SpMat = dud_detail::MatrixAlloc(*this, [&] { return MatSource->SpMat; });
        FNumAllocated = MatSource->FNumAllocated;
        FAllocBy = MatSource->FAllocBy;
        FSparseNumElem = MatSource->FSparseNumElem;
        FSparseLowCol = MatSource->FSparseLowCol;
        FSparseHighCol = MatSource->FSparseHighCol;
        FSparseLowRow = MatSource->FSparseLowRow;
        FSparseHighRow = MatSource->FSparseHighRow;
        FNCol = MatSource->FNCol;
        FNRow = MatSource->FNRow;
    } else {
        Resize(MatSource->FNCol, MatSource->FNRow);
        if (OnChange) {
            for (int c = 1; c <= FNCol; ++c)
                for (int r = 1; r <= FNRow; ++r)
                    SetVal(c, r, MatSource->Cell(c, r));
        } else {
            Mat = MatSource->Mat;
        }
    }
    Changed();
}

void TIntMatrix::CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo,
                          int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
    if (MatSource == nullptr)
        return;
    const dud_detail::TSourceBlock block = dud_detail::ClampSourceBlock(
        MatSource->FNCol, MatSource->FNRow, SourceColLo, SourceRowLo, SourceColHi, SourceRowHi);
    std::vector<std::int32_t> values;
    dud_detail::MatrixAlloc(*this, [&] {
        dud_detail::CopyBlock(
            block, DestCol, DestRow, values,
            [MatSource](int c, int r) { return MatSource->GetVal(c, r); },
            [this](int c, int r, std::int32_t v) { SetVal(c, r, v); });
    });
    Changed();
}

void TIntMatrix::CopyFromArray(const TInt2DArray& SrcArray, int Col, int Row) {
    dud_detail::CopyArrayCells(SrcArray, Col, Row,
                               [this](int c, int r, std::int32_t v) { SetVal(c, r, v); });
}

void TIntMatrix::CopyToArray(TInt2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                             int HighRow) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const int w = std::max(HighCol - LowCol + 1, 0);
    const int h = std::max(HighRow - LowRow + 1, 0);
    dud_detail::MatrixAlloc(*this, [&] {
        DestArray.assign(static_cast<std::size_t>(w), TIntArray(static_cast<std::size_t>(h)));
    });
    if (FIsSparse) {
        ForStoredIn(LowCol, LowRow, HighCol, HighRow, [&](const TSpMatElemInt& e) {
            DestArray[static_cast<std::size_t>(e.colidx - LowCol)]
                     [static_cast<std::size_t>(e.rowidx - LowRow)] = e.value;
        });
        return;
    }
    for (int c = LowCol; c <= HighCol; ++c)
        std::copy_n(Column(c) + (LowRow - 1), h,
                    DestArray[static_cast<std::size_t>(c - LowCol)].begin());
}

void TIntMatrix::CopyRowToVec(TIntVector* DestVec, int Row, int FirstCol, int LastCol) const {
    if (DestVec == nullptr)
        return;
    MakeValidColRange(FirstCol, LastCol);
    Row = std::clamp(Row, std::min(1, FNRow), FNRow);
    dud_detail::CopyRunToVec(*DestVec, FirstCol, LastCol, [&](int c) { return GetVal(c, Row); });
}

void TIntMatrix::CopyColToVec(TIntVector* DestVec, int Col, int FirstRow, int LastRow) const {
    if (DestVec == nullptr)
        return;
    MakeValidRowRange(FirstRow, LastRow);
    Col = std::clamp(Col, std::min(1, FNCol), FNCol);
    dud_detail::CopyRunToVec(*DestVec, FirstRow, LastRow, [&](int r) { return GetVal(Col, r); });
}

// ---------------------------------------------------------------------------
// Filling and transposition

void TIntMatrix::Fill(std::int32_t value) {
    if (FIsSparse) {
        if (value != 0) {
            for (int i = 0; i < FSparseNumElem; ++i)
                SpMat[static_cast<std::size_t>(i)].value = value;
        } else {
            std::vector<TSpMatElemInt>(static_cast<std::size_t>(FAllocBy)).swap(SpMat);
            FNumAllocated = FAllocBy;
            FSparseNumElem = 0;
            ResetSparseBox();
        }
    } else {
        if (Mat.empty())
            return;
        std::fill(Mat.begin(), Mat.end(), value);
    }
    Changed();
}

void TIntMatrix::FillDiag(std::int32_t value) {
    if (!Dense())
        return;
    const int n = std::min(FNCol, FNRow);
    for (int k = 1; k <= n; ++k)
        Cell(k, k) = value;
    Changed();
}

bool TIntMatrix::Transpose() {
    if (FIsSparse) {
        TSpMatElemInt* const list = SpMat.data();
        for (int i = 0; i < FSparseNumElem; ++i)
            std::swap(list[i].colidx, list[i].rowidx);
        std::swap(FSparseLowCol, FSparseLowRow);
        std::swap(FSparseHighCol, FSparseHighRow);
        std::swap(FNCol, FNRow);
        // Entries from 1; the gap starts at the number of stored cells.
        CombSort(
            1, FSparseNumElem, FSparseNumElem,
            [list](long long i, long long j) { return Greater(list[i - 1], list[j - 1]); },
            [list](long long i, long long j) { std::swap(list[i - 1], list[j - 1]); });
    } else {
        std::vector<std::int32_t> cells = AllocCells(FNRow, FNCol);
        const std::ptrdiff_t stride = std::max(FNCol, 1);
        for (int c = 1; c <= FNCol; ++c) {
            const std::int32_t* col = Column(c);
            for (int r = 1; r <= FNRow; ++r)
                cells[static_cast<std::size_t>((r - 1) * stride + (c - 1))] = col[r - 1];
        }
        Mat = std::move(cells);
        std::swap(FNCol, FNRow);
    }
    Changed();
    return true;
}

QString TIntMatrix::CRCofData() const {
    dud_detail::TLaneCRC<std::int32_t> crc;
    if (!FIsSparse) {
        for (int c = 1; c <= FNCol && FNRow > 0; ++c)
            crc.Add(Column(c), static_cast<std::size_t>(FNRow));
        return crc.Text();
    }
    // The stored cells in column-major order, the unstored zeros between them
    // advanced as runs: the cost follows the list, not the box.
    const std::uint64_t rows = static_cast<std::uint64_t>(std::max(FNRow, 0));
    const std::uint64_t cells = static_cast<std::uint64_t>(std::max(FNCol, 0)) * rows;
    std::uint64_t next = 0; // the position of the next cell to add
    for (int i = 0; i < FSparseNumElem; ++i) {
        const TSpMatElemInt& e = SpMat[static_cast<std::size_t>(i)];
        if (e.colidx < 1 || e.colidx > FNCol || e.rowidx < 1 || e.rowidx > FNRow)
            continue;
        const std::uint64_t at = static_cast<std::uint64_t>(e.colidx - 1) * rows +
                                 static_cast<std::uint64_t>(e.rowidx - 1);
        if (at < next)
            continue; // the list is sorted without repeats; nothing goes back
        crc.AddZeros(at - next);
        crc.Add(&e.value, 1);
        next = at + 1;
    }
    crc.AddZeros(cells - next);
    return crc.Text();
}
