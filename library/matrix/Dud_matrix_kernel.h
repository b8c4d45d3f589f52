#pragma once
// Internals of the matrix products: a packed, cache-blocked kernel for
// C := A x B on strided double matrices, the dot products of columns that
// Square uses, and the matrix-vector products. Not part of any unit's
// interface.
//
// Every cell of C is the sum of its products accumulated in double precision
// in ascending index order, starting from 0: the kernel gets its speed from
// packing the operands and computing blocks of cells at once, never from
// splitting or reordering a sum, so each cell equals, bit for bit, the plain
// loop `s = 0; for l: s += A(i, l) * B(l, j)`. The products and sums are
// separate operations (the library is built without contraction into fused
// multiply-adds).

#include <cstddef>
#include <vector>

namespace dud_detail {

// A read-only view of a matrix: element (i, j), both from 0, lies at
// Data[i * RowStep + j * ColStep]. A column-major block with leading
// dimension ld is {data, 1, ld}; its transpose is {data, ld, 1}.
struct TOperand {
    const double* Data;
    std::ptrdiff_t RowStep;
    std::ptrdiff_t ColStep;

    double At(std::ptrdiff_t i, std::ptrdiff_t j) const { return Data[i * RowStep + j * ColStep]; }
    // The view of the block starting at (i, j).
    TOperand Offset(std::ptrdiff_t i, std::ptrdiff_t j) const {
        return {Data + i * RowStep + j * ColStep, RowStep, ColStep};
    }
    TOperand Transposed() const { return {Data, ColStep, RowStep}; }
};

// C := A x B for an m x k A and a k x n B, with C column-major (cell (i, j) at
// C[i + j * ldc], ldc >= m); C must not overlap A or B. With k = 0 every cell
// is 0. Allocates its packing buffers (a few hundred KiB up to a few MiB) and
// may raise std::bad_alloc.
void MultiplyInto(int m, int n, int k, TOperand A, TOperand B, double* C, std::ptrdiff_t ldc);

// The packing storage of the blocked products, for callers that run many
// products and must have their storage before they change anything.
struct TProductWork {
    std::vector<double> PackA, PackB;
};

// Makes Work large enough for every product of at most m x n cells over a
// depth of at most k (it only grows). May raise std::bad_alloc.
void ReserveProductWork(TProductWork& Work, int m, int n, int k);

// C := C - A x B with the shapes of MultiplyInto: each cell of C has its
// products subtracted from it one by one in ascending l, bit for bit the loop
// `for l: c -= A(i, l) * B(l, j)` (the products of the negated A are added,
// which rounds the same). Nothing happens when k <= 0. Packs into Work, which
// it grows when it is too small for this product (std::bad_alloc when it
// cannot); after ReserveProductWork for these sizes it allocates nothing.
void SubtractProductFrom(int m, int n, int k, TOperand A, TOperand B, double* C, std::ptrdiff_t ldc,
                         TProductWork& Work);

// C(i, j) := the dot product of column i of X with column j of Y, over k rows
// (transposed X x Y), for i < m, j < n; X and Y are column-major with
// contiguous columns (element (l, i) at X[l + i * ldx]) and are read in place,
// without packing. C is column-major as for MultiplyInto and must not overlap
// X or Y. With UpperOnly only the cells with j >= i are needed: tiles that
// hold none of them are skipped, and cells below the diagonal are left
// undefined. Allocates nothing.
void ColumnDotsInto(int m, int n, int k, const double* X, std::ptrdiff_t ldx, const double* Y,
                    std::ptrdiff_t ldy, double* C, std::ptrdiff_t ldc, bool UpperOnly);

// Matrix-vector products of an m x n column-major A (leading dimension lda);
// y must not overlap A or x. MultiplyVector: y[i] := the sum over j ascending
// of A(i, j) x[j]. TransposeMultiplyVector: y[j] := the sum over i ascending of
// A(i, j) x[i].
void MultiplyVector(int m, int n, const double* A, std::ptrdiff_t lda, const double* x, double* y);
void TransposeMultiplyVector(int m, int n, const double* A, std::ptrdiff_t lda, const double* x,
                             double* y);

} // namespace dud_detail
