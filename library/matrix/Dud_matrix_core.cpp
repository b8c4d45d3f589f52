// TMatrix core: storage, size, element access, range validation, copies and
// filling.

#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_range_detail.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <exception>

namespace {
// No block larger than the x86-64 user address space (128 TiB) can ever be
// had; such a request is refused before it reaches the allocator.
constexpr std::uint64_t MaxCellBytes = std::uint64_t{1} << 47;
} // namespace

EDudMatrixError dud_detail::MatrixMemoryError(const TComponent& Owner) {
    return EDudMatrixError(Owner.ComponentMessage(QStringLiteral("not enough memory on heap")));
}

void dud_detail::RaiseMatrixErrorFrom(const TComponent& Owner, const char* Text) {
    std::throw_with_nested(EDudMatrixError(Owner.ComponentMessage(QString::fromLatin1(Text))));
}

TMatrix::TMatrix(QObject* AOwner) : TComponent(AOwner) {
    AdoptCells(AllocCells(1, 1), 1, 1);
}

TMatrix::~TMatrix() = default;

// ---------------------------------------------------------------------------
// Storage

void TMatrix::TCellsDeleter::operator()(double* p) const noexcept {
    std::free(p);
}

TMatrix::TCellBlock TMatrix::AllocCells(int Nc, int Nr) const {
    // Both factors are below 2^31, so the product cannot overflow.
    const std::uint64_t cells =
        static_cast<std::uint64_t>(std::max(Nc, 1)) * static_cast<std::uint64_t>(std::max(Nr, 1));
    void* block = nullptr;
    if (cells <= MaxCellBytes / sizeof(double))
        block = std::calloc(cells, sizeof(double));
    if (block == nullptr)
        throw dud_detail::MatrixMemoryError(*this);
    return TCellBlock(static_cast<double*>(block));
}

void TMatrix::AdoptCells(TCellBlock cells, int Nc, int Nr, std::ptrdiff_t stride,
                         int colRoom) noexcept {
    assert(cells || Nc == 0 || Nr == 0);
    Mat = std::move(cells);
    FNCol = Nc;
    FNRow = Nr;
    FStride = std::max<std::ptrdiff_t>(stride, std::max(Nr, 1));
    FColRoom = std::max({colRoom, Nc, 1});
}

void TMatrix::Reallocate(int Nc, int Nr, std::ptrdiff_t stride, int colRoom) {
    if (Mat && stride == FStride) {
        ResizeBlock(Nc, Nr, colRoom);
        return;
    }
    // May raise; nothing has changed yet.
    auto cells = AllocCells(std::max(Nc, colRoom), static_cast<int>(stride));
    if (Mat) {
        const int keepCols = std::min(FNCol, Nc);
        const int keepRows = std::min(FNRow, Nr);
        for (int c = 0; c < keepCols; ++c)
            std::copy_n(Mat.get() + c * FStride, keepRows, cells.get() + c * stride);
    }
    AdoptCells(std::move(cells), Nc, Nr, stride, colRoom);
}

void TMatrix::ResizeBlock(int Nc, int Nr, int colRoom) {
    // Columns lie one after the other, so with the stride kept the block only
    // grows or shrinks at its end: the allocator moves a large block by
    // remapping its pages, and the cells are never copied one by one.
    const std::uint64_t cells = static_cast<std::uint64_t>(std::max({Nc, colRoom, 1})) *
                                static_cast<std::uint64_t>(FStride);
    double* const old = Mat.release();
    void* block = nullptr;
    if (cells <= MaxCellBytes / sizeof(double))
        block = std::realloc(old, cells * sizeof(double));
    if (block == nullptr) {
        Mat.reset(old); // a failed realloc leaves the block as it was
        throw dud_detail::MatrixMemoryError(*this);
    }
    Mat.reset(static_cast<double*>(block));
    // Cells of the new size that were not cells before are 0, as in a fresh block.
    const int keepCols = std::min(FNCol, Nc);
    const int keepRows = std::min(FNRow, Nr);
    for (int c = 0; c < Nc; ++c) {
        double* const column = Mat.get() + c * FStride;
        std::fill(column + (c < keepCols ? keepRows : 0), column + Nr, 0.0);
    }
    AdoptCells(std::move(Mat), Nc, Nr, FStride, colRoom);
}

// ---------------------------------------------------------------------------
// Size

bool TMatrix::Resize(int Nc, int Nr) {
    if (Nc == FNCol && Nr == FNRow)
        return true;
    Nc = std::max(Nc, 0);
    Nr = std::max(Nr, 0);
    // Rows that grow into the room ReserveRows made stay where they are; so do
    // rows that shrink while at least half the room stays in use.
    const bool intoRoom = Mat && Nr <= FStride && (Nr >= FNRow || 2 * Nr >= FStride);
    // Columns likewise, within the room ReserveColumns made.
    const bool intoColRoom = Nc <= FColRoom && (Nc >= FNCol || 2 * Nc >= FColRoom);
    if (intoRoom && Nc == FNCol) {
        for (int c = 1; c <= FNCol && Nr > FNRow; ++c)
            std::fill(Column(c) + FNRow, Column(c) + Nr, 0.0);
        FNRow = Nr;
    } else if (intoRoom && Nr == FNRow && intoColRoom && Nc > 0) {
        // New columns may hold cells of earlier, wider sizes.
        for (int c = FNCol + 1; c <= Nc; ++c)
            std::fill(Column(c), Column(c) + Nr, 0.0);
        FNCol = Nc;
    } else {
        Reallocate(Nc, Nr, intoRoom ? FStride : std::max(Nr, 1), intoColRoom ? FColRoom : 0);
    }
    Changed();
    return true;
}

void TMatrix::ReserveRows(int NrRows) {
    const std::ptrdiff_t stride = std::max({NrRows, FNRow, 1});
    if (stride != FStride)
        Reallocate(FNCol, FNRow, stride, FColRoom);
}

void TMatrix::ReserveColumns(int NrCols) {
    const int room = std::max({NrCols, FNCol, 1});
    if (room != FColRoom)
        Reallocate(FNCol, FNRow, FStride, room);
}

bool TMatrix::ResizeAndClear(int Nc, int Nr) {
    Resize(Nc, Nr);
    Fill(0.0);
    return true;
}

void TMatrix::SetNCols(int value) {
    Resize(std::max(value, 0), FNRow);
}

void TMatrix::SetNRows(int value) {
    Resize(FNCol, std::max(value, 0));
}

// ---------------------------------------------------------------------------
// Properties and ranges

void TMatrix::SetFPrecis(int ix, int value) {
    FPrecis[ix > 1 ? 1 : 0] = std::clamp(value, -1, 25);
}

void TMatrix::MakeValidColRange(int& LowCol, int& HighCol) const {
    dud_detail::ValidateRange(LowCol, HighCol, FNCol);
}

void TMatrix::MakeValidRowRange(int& LowRow, int& HighRow) const {
    dud_detail::ValidateRange(LowRow, HighRow, FNRow);
}

// ---------------------------------------------------------------------------
// Copies

void TMatrix::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TMatrix*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    auto cells = AllocCells(src->FNCol, src->FNRow);
    if (src->Mat) {
        const std::ptrdiff_t stride = std::max(src->FNRow, 1);
        for (int c = 0; c < src->FNCol; ++c)
            std::copy_n(src->Mat.get() + c * src->FStride, src->FNRow, cells.get() + c * stride);
    }
    AdoptCells(std::move(cells), src->FNCol, src->FNRow);
    FDataID = src->FDataID;
    FPrecis = src->FPrecis;
    OnChange = src->OnChange;
    OnSortExchange = src->OnSortExchange;
    OnCalcDistance = src->OnCalcDistance;
}

void TMatrix::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TMatrix*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TMatrix::Clone(const TMatrix* MatSource) {
    if (MatSource == nullptr)
        return;
    Resize(MatSource->FNCol, MatSource->FNRow);
    if (OnChange) {
        // Every copied cell is a SetVal and fires the handler; the checked
        // accessors stay safe whatever the handler does meanwhile.
        for (int c = 1; c <= MatSource->FNCol; ++c)
            for (int r = 1; r <= MatSource->FNRow; ++r)
                SetVal(c, r, MatSource->GetVal(c, r));
    } else if (MatSource != this && Mat && MatSource->Mat) {
        for (int c = 1; c <= FNCol; ++c)
            std::copy_n(MatSource->Column(c), FNRow, Column(c));
    }
    Changed();
}

// ---------------------------------------------------------------------------
// Filling

void TMatrix::Fill(double value) {
    if (!Mat)
        return;
    for (int c = 1; c <= FNCol; ++c)
        std::fill_n(Column(c), FNRow, value);
    Changed();
}

void TMatrix::FillDiag(double value) {
    if (!Mat)
        return;
    const int n = std::min(FNCol, FNRow);
    for (int k = 1; k <= n; ++k)
        Cell(k, k) = value;
    Changed();
}
