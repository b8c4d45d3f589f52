// TMatrix arithmetic with other matrices and scalars: the three matrix
// products, the element-wise product, in-place sums and differences, and
// scalar multiplication and addition.

#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_matrix_kernel.h"
#include "Dud_vector.h"

#include <algorithm>
#include <vector>

using dud_detail::TOperand;

namespace {

// A column-major block of cells as a kernel operand: element (r, c) from 0 is
// the matrix's cell in row r + 1 and column c + 1.
TOperand Operand(const double* cells, std::ptrdiff_t stride) {
    return {cells, 1, stride};
}

// Applies op(a, b) to every cell a of an Nc x Nr block and the cell b of
// another block at the same place.
template <class Op>
void CombineCells(double* a, std::ptrdiff_t strideA, const double* b, std::ptrdiff_t strideB,
                  int Nc, int Nr, Op op) {
    for (int c = 0; c < Nc; ++c, a += strideA, b += strideB)
        for (int r = 0; r < Nr; ++r)
            a[r] = op(a[r], b[r]);
}

} // namespace

// ---------------------------------------------------------------------------
// Products. Each is computed into a block of its own and then stored, so the
// result may be either operand.

void TMatrix::StoreProduct(int Nc, int Nr,
                           const std::function<void(double*, std::ptrdiff_t)>& Compute) {
    auto cells = AllocCells(Nc, Nr);
    const std::ptrdiff_t stride = std::max(Nr, 1);
    // The product kernel allocates its packing storage.
    dud_detail::MatrixAlloc(*this, [&] { Compute(cells.get(), stride); });
    if (!OnChange) { // nothing can observe the single stores: take the block over
        AdoptCells(std::move(cells), Nc, Nr);
        return;
    }
    Resize(Nc, Nr);
    for (int r = 1; r <= Nr; ++r)
        for (int c = 1; c <= Nc; ++c)
            SetVal(c, r, cells[(c - 1) * stride + (r - 1)]);
}

bool TMatrix::Multiply(const TMatrix* MatB, TMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || FNCol != MatB->FNRow)
        return false;
    MatRes->StoreProduct(MatB->FNCol, FNRow, [&](double* cells, std::ptrdiff_t stride) {
        dud_detail::MultiplyInto(FNRow, MatB->FNCol, FNCol, Operand(Mat.get(), FStride),
                                 Operand(MatB->Mat.get(), MatB->FStride), cells, stride);
    });
    Changed();
    return true;
}

bool TMatrix::MultiplyTransposed(const TMatrix* MatB, TMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || FNCol != MatB->FNCol)
        return false;
    MatRes->StoreProduct(MatB->FNRow, FNRow, [&](double* cells, std::ptrdiff_t stride) {
        dud_detail::MultiplyInto(FNRow, MatB->FNRow, FNCol, Operand(Mat.get(), FStride),
                                 Operand(MatB->Mat.get(), MatB->FStride).Transposed(), cells,
                                 stride);
    });
    Changed();
    return true;
}

bool TMatrix::TransposeAndMultiply(const TMatrix* MatB, TMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || FNRow != MatB->FNRow)
        return false;
    MatRes->StoreProduct(MatB->FNCol, FNCol, [&](double* cells, std::ptrdiff_t stride) {
        dud_detail::MultiplyInto(FNCol, MatB->FNCol, FNRow,
                                 Operand(Mat.get(), FStride).Transposed(),
                                 Operand(MatB->Mat.get(), MatB->FStride), cells, stride);
    });
    Changed();
    return true;
}

bool TMatrix::EMult(const TMatrix* MatB, TMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
        return false;
    MatRes->StoreProduct(FNCol, FNRow, [&](double* cells, std::ptrdiff_t stride) {
        if (!Mat)
            return;
        for (int c = 0; c < FNCol; ++c) {
            const double* a = Mat.get() + c * FStride;
            const double* b = MatB->Mat.get() + c * MatB->FStride;
            double* out = cells + c * stride;
            for (int r = 0; r < FNRow; ++r)
                out[r] = a[r] * b[r];
        }
    });
    Changed();
    return true;
}

// ---------------------------------------------------------------------------
// Matrix-vector products: VecB is copied and the result computed aside, so
// VecRes may be VecB; the result is then stored element by element.

namespace {
void StoreElements(TVector& VecRes, const std::vector<double>& values) {
    VecRes.Resize(static_cast<int>(values.size()));
    for (int i = 1; i <= static_cast<int>(values.size()); ++i)
        VecRes.SetVal(i, values[i - 1]);
}
} // namespace

bool TMatrix::Multiply(const TVector* VecB, TVector* VecRes) {
    if (VecB == nullptr || VecRes == nullptr || FNCol != VecB->NrOfElem() || FNRow == 0)
        return false;
    std::vector<double> x;
    std::vector<double> y = dud_detail::WorkArray<double>(*this, FNRow);
    VecB->CopyToArray(x, 1, VecB->NrOfElem());
    dud_detail::MultiplyVector(FNRow, FNCol, Mat.get(), FStride, x.data(), y.data());
    StoreElements(*VecRes, y);
    Changed();
    return true;
}

bool TMatrix::TransposeAndMultiply(const TVector* VecB, TVector* VecRes) {
    if (VecB == nullptr || VecRes == nullptr || FNRow != VecB->NrOfElem() || FNCol == 0)
        return false;
    std::vector<double> x;
    std::vector<double> y = dud_detail::WorkArray<double>(*this, FNCol);
    VecB->CopyToArray(x, 1, VecB->NrOfElem());
    dud_detail::TransposeMultiplyVector(FNRow, FNCol, Mat.get(), FStride, x.data(), y.data());
    StoreElements(*VecRes, y);
    Changed();
    return true;
}

// ---------------------------------------------------------------------------
// In-place sums and scalar forms

bool TMatrix::Add(const TMatrix* MatB) {
    if (MatB == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
        return false;
    if (Mat)
        CombineCells(Mat.get(), FStride, MatB->Mat.get(), MatB->FStride, FNCol, FNRow,
                     [](double a, double b) { return a + b; });
    Changed();
    return true;
}

bool TMatrix::Subtract(const TMatrix* MatB) {
    if (MatB == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
        return false;
    if (Mat)
        CombineCells(Mat.get(), FStride, MatB->Mat.get(), MatB->FStride, FNCol, FNRow,
                     [](double a, double b) { return a - b; });
    Changed();
    return true;
}

void TMatrix::SMult(double Scalar) {
    if (Mat)
        CombineCells(Mat.get(), FStride, Mat.get(), FStride, FNCol, FNRow,
                     [Scalar](double a, double) { return a * Scalar; });
    Changed();
}

void TMatrix::SAdd(double Scalar) {
    if (Mat)
        CombineCells(Mat.get(), FStride, Mat.get(), FStride, FNCol, FNRow,
                     [Scalar](double a, double) { return a + Scalar; });
    Changed();
}
