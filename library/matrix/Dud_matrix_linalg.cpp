// TMatrix linear algebra: transposition, norms, determinant, LU and Cholesky
// decompositions, inversion, balancing and row differencing.

#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_matrix_linalg_detail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace {

// A pivot smaller than this in magnitude marks the matrix as singular.
constexpr double TinyPivot = 1e-100;
// Balancing stops after a pass whose largest factor is below this.
constexpr long double BalanceLimit = 1.05L;
// Balancing never runs more passes than this.
constexpr int MaxBalancePasses = 1000;

} // namespace

namespace dud_detail {

bool LURowScales(int n, const double* a, std::ptrdiff_t lda, double* s,
                 const std::function<bool()>& BeforeRow) {
    std::fill_n(s, n, 0.0);
    for (int c = 0; c < n; ++c) {
        const double* col = a + c * lda;
        for (int i = 0; i < n; ++i)
            s[i] = std::max(s[i], std::fabs(col[i]));
    }
    for (int i = 0; i < n; ++i) {
        if (BeforeRow && !BeforeRow())
            return false;
        if (!(s[i] != 0.0))
            return false; // a row entirely 0 (or not a number)
        s[i] = 1.0 / s[i];
    }
    return true;
}

namespace {

// Columns per block of the LU decomposition: the columns of a block are worked
// one by one, then the product kernel takes their products off the rest.
constexpr int LUBlock = 64;

// Subtracts from the cells of column cj the products of the columns
// k = k0..k1-1 in ascending order: cj[i] -= a(i, k) x cj[k] for k < i < rowEnd,
// where cj[k] is final once the columns before k are subtracted. Four columns
// at a time, each cell's subtractions kept in order.
void SubtractColumns(double* a, std::ptrdiff_t lda, double* cj, int k0, int k1, int rowEnd) {
    int k = k0;
    for (; k + 4 <= k1; k += 4) {
        const double* a0 = a + k * lda;
        const double* a1 = a0 + lda;
        const double* a2 = a1 + lda;
        const double* a3 = a2 + lda;
        const double u0 = cj[k];
        cj[k + 1] -= a0[k + 1] * u0;
        const double u1 = cj[k + 1];
        cj[k + 2] = (cj[k + 2] - a0[k + 2] * u0) - a1[k + 2] * u1;
        const double u2 = cj[k + 2];
        cj[k + 3] = ((cj[k + 3] - a0[k + 3] * u0) - a1[k + 3] * u1) - a2[k + 3] * u2;
        const double u3 = cj[k + 3];
        for (int i = k + 4; i < rowEnd; ++i)
            cj[i] = (((cj[i] - a0[i] * u0) - a1[i] * u1) - a2[i] * u2) - a3[i] * u3;
    }
    for (; k < k1; ++k) {
        const double* ak = a + k * lda;
        const double u = cj[k];
        for (int i = k + 1; i < rowEnd; ++i)
            cj[i] -= ak[i] * u;
    }
}

} // namespace

TProductWork LUWork(int n) {
    TProductWork work;
    ReserveProductWork(work, n - LUBlock, n - LUBlock, LUBlock);
    return work;
}

TLUResult LUCrout(int n, double* a, std::ptrdiff_t lda, double* s, int* perm, int& NumPerm,
                  const std::function<bool()>& BeforeColumn, TProductWork& Work) {
    // Right-looking by blocks of columns. When block k0..k1-1 is reached, every
    // cell of it has had the products of the columns before k0 subtracted in
    // ascending order; the block's columns take their remaining subtractions
    // one by one (Crout's loops from k0 on), then the rows of the block right
    // of it are finished and the product kernel subtracts the block's products
    // from the trailing cells, again in ascending k. So every cell sees the
    // same subtractions in the same order as in the plain loops, and the
    // pivots and factors are the same bit for bit.
    TLUResult result = TLUResult::Done;
    for (int k0 = 0; k0 < n; k0 += LUBlock) {
        const int k1 = std::min(n, k0 + LUBlock);
        for (int j = k0; j < k1; ++j) {
            if (BeforeColumn && !BeforeColumn())
                return TLUResult::Aborted;
            double* cj = a + j * lda;
            SubtractColumns(a, lda, cj, k0, j, n);
            // The pivot: the largest scaled candidate, the later row winning a tie.
            double best = 0.0;
            int p = j;
            for (int i = j; i < n; ++i) {
                const double t = s[i] * std::fabs(cj[i]);
                if (t >= best) {
                    best = t;
                    p = i;
                }
            }
            if (p != j) {
                for (int c = 0; c < n; ++c)
                    std::swap(a[p + c * lda], a[j + c * lda]);
                NumPerm = -NumPerm;
                s[p] = s[j];
            }
            if (perm)
                perm[j] = p;
            if (std::fabs(cj[j]) < TinyPivot) {
                result = TLUResult::Singular;
                cj[j] = TinyPivot;
            }
            if (j < n - 1) {
                const double d = cj[j];
                for (int i = j + 1; i < n; ++i)
                    cj[i] /= d;
            }
        }
        if (k1 == n)
            break;
        // The block's rows of the later columns: the upper factor's cells.
        for (int j = k1; j < n; ++j)
            SubtractColumns(a, lda, a + j * lda, k0, k1, k1);
        // The trailing cells: A22 -= L21 x U12, k ascending from k0.
        const TOperand L21{a + k1 + k0 * lda, 1, lda};
        const TOperand U12{a + k0 + k1 * lda, 1, lda};
        SubtractProductFrom(n - k1, n - k1, k1 - k0, L21, U12, a + k1 + k1 * lda, lda, Work);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Cholesky's loops

namespace {

// Two doubles in one register (SSE2 on x86-64, the baseline every build has).
using v2d = double __attribute__((vector_size(16)));
constexpr int PanelVectors = CholeskyPanelWidth / 2;

// s[q] -= x(k) x p(k, q) for every lane q, k from depth - 1 down to 0, one
// subtraction at a time: x(k) is x[k * xStep] and p(k, q) is
// p[k * CholeskyPanelWidth + q].
void SubtractDescending(int depth, const double* x, std::ptrdiff_t xStep, const double* p,
                        double* s) {
    v2d acc[PanelVectors];
    std::memcpy(acc, s, sizeof acc);
    for (int k = depth - 1; k >= 0; --k) {
        const double xk = x[k * xStep];
        const v2d xv = {xk, xk};
        const double* row = p + static_cast<std::ptrdiff_t>(k) * CholeskyPanelWidth;
        for (int q = 0; q < PanelVectors; ++q) {
            v2d pv;
            std::memcpy(&pv, row + 2 * q, sizeof pv);
            acc[q] -= xv * pv;
        }
    }
    std::memcpy(s, acc, sizeof acc);
}

} // namespace

bool CholeskyUpper(int n, double* a, std::ptrdiff_t lda, double* d, double* panel) {
    // Cell (i, j) of the factor needs the finished cells above it in columns
    // i and j, and its sum runs from k = i - 1 down: the work goes down the
    // rows in order, which no block product can take over. What can be shared
    // is the columns: a block of CholeskyPanelWidth columns is worked row by
    // row with its finished cells kept in a row-major panel that stays in
    // cache, so each row's sums read one column of the factor (column i) and
    // the panel, and every cell still sees its own plain sequence.
    constexpr int W = CholeskyPanelWidth;
    for (int j0 = 0; j0 < n; j0 += W) {
        const int w = std::min(W, n - j0);
        // Rows j0.. of the panel also have lanes on or below the diagonal,
        // which are never written; they are 0 so that lanes that compute
        // nothing stay finite.
        std::fill_n(panel + static_cast<std::ptrdiff_t>(j0) * W, static_cast<std::ptrdiff_t>(w) * W,
                    0.0);
        for (int i = 0; i < j0 + w; ++i) {
            // The lanes j0 + q >= i start from the input cell at row j0 + q,
            // column i (the diagonal and the lower triangle); the others from 0.
            const int live = std::max(0, i - j0); // first lane on or right of the diagonal
            double sums[W] = {};
            const double* ci = a + i * lda;
            for (int q = live; q < w; ++q)
                sums[q] = ci[j0 + q];
            // Column i of the factor above row i: finished in an earlier block,
            // or in the panel when column i belongs to this block.
            if (i < j0)
                SubtractDescending(i, ci, 1, panel, sums);
            else
                SubtractDescending(i, panel + (i - j0), W, panel, sums);
            if (i >= j0) {
                const double sum = sums[i - j0];
                if (!(sum > 0.0))
                    return false;
                d[i] = std::sqrt(sum);
            }
            double* row = panel + static_cast<std::ptrdiff_t>(i) * W;
            for (int q = i < j0 ? 0 : live + 1; q < w; ++q)
                row[q] = sums[q] / d[i];
        }
        // The block's finished cells go to the upper triangle of the matrix.
        for (int q = 0; q < w; ++q) {
            double* cj = a + (j0 + q) * lda;
            for (int k = 0; k < j0 + q; ++k)
                cj[k] = panel[static_cast<std::ptrdiff_t>(k) * W + q];
        }
    }
    return true;
}

} // namespace dud_detail

// ---------------------------------------------------------------------------
// Transposition

bool TMatrix::Transpose() {
    const int nc = FNCol;
    const int nr = FNRow;
    auto cells = AllocCells(nr, nc); // raises before anything changes
    if (Mat && nc > 0 && nr > 0) {
        // Tiles of 32 x 32 cells keep both the read and the written lines in cache.
        constexpr int T = 32;
        const std::ptrdiff_t dst = std::max(nc, 1);
        for (int c0 = 0; c0 < nc; c0 += T)
            for (int r0 = 0; r0 < nr; r0 += T) {
                const int c1 = std::min(c0 + T, nc);
                const int r1 = std::min(r0 + T, nr);
                for (int r = r0; r < r1; ++r) {
                    double* out = cells.get() + r * dst;
                    for (int c = c0; c < c1; ++c)
                        out[c] = Mat[c * FStride + r];
                }
            }
    }
    AdoptCells(std::move(cells), nr, nc);
    Changed();
    return true;
}

// ---------------------------------------------------------------------------
// Norms

double TMatrix::Norm(TNormType nt) {
    if (!Mat || FNCol == 0 || FNRow == 0)
        return 0.0;
    switch (nt) {
    case ntColwise: {
        double best = 0.0;
        for (int c = 1; c <= FNCol; ++c) {
            const double* col = Column(c);
            double sum = 0.0;
            for (int r = 0; r < FNRow; ++r)
                sum += std::fabs(col[r]);
            best = std::max(best, sum);
        }
        return best;
    }
    case ntRowwise: {
        auto sums = dud_detail::WorkArray<double>(*this, FNRow);
        for (int c = 1; c <= FNCol; ++c) {
            const double* col = Column(c);
            for (int r = 0; r < FNRow; ++r)
                sums[r] += std::fabs(col[r]);
        }
        double best = 0.0;
        for (double s : sums)
            best = std::max(best, s);
        return best;
    }
    case ntFrobenius: {
        double sum = 0.0;
        for (int c = 1; c <= FNCol; ++c) {
            const double* col = Column(c);
            for (int r = 0; r < FNRow; ++r)
                sum += col[r] * col[r];
        }
        return std::sqrt(sum);
    }
    case ntSpectral: {
        // The decomposition needs at least as many rows as columns; the
        // transposed matrix has the same singular values.
        const bool flip = FNRow < FNCol;
        const int m = flip ? FNCol : FNRow;
        const int n = flip ? FNRow : FNCol;
        dud_detail::TSvdCells cells(*this, m, n);
        for (int c = 0; c < FNCol; ++c)
            for (int r = 0; r < FNRow; ++r)
                cells.a[flip ? static_cast<std::size_t>(r) * m + c
                             : static_cast<std::size_t>(c) * m + r] = Mat[c * FStride + r];
        const bool ok = dud_detail::SingValDecompCells(cells);
        if (!ok)
            throw EDudMatrixError(QStringLiteral("near singular covariance matrix"));
        double best = 0.0;
        for (double x : cells.w)
            best = std::max(best, x);
        return best;
    }
    }
    return 0.0;
}

// ---------------------------------------------------------------------------
// Determinant and LU decomposition

double TMatrix::Determinant() {
    if (FNCol != FNRow)
        return 0.0;
    const int n = FNCol;
    auto a = dud_detail::WorkArray<double>(*this, static_cast<std::ptrdiff_t>(n) * n);
    auto s = dud_detail::WorkArray<double>(*this, n);
    auto work = dud_detail::MatrixAlloc(*this, [n] { return dud_detail::LUWork(n); });
    for (int c = 0; c < n; ++c)
        std::copy_n(Mat.get() + c * FStride, n, a.data() + static_cast<std::size_t>(c) * n);
    if (!dud_detail::LURowScales(n, a.data(), n, s.data(), {}))
        return 0.0;
    int numPerm = 1;
    if (dud_detail::LUCrout(n, a.data(), n, s.data(), nullptr, numPerm, {}, work) !=
        dud_detail::TLUResult::Done)
        return 0.0;
    double det = numPerm;
    for (int k = 0; k < n; ++k)
        det *= a[static_cast<std::size_t>(k) * n + k];
    return det;
}

bool TMatrix::LUdecomposition(TMatrix* MatL, TMatrix* MatU, int& NumPerm) {
    NumPerm = 1;
    if (FNCol != FNRow || MatL == nullptr || MatU == nullptr || MatL == MatU)
        return false;
    const int n = FNCol;
    auto s = dud_detail::WorkArray<double>(*this, n);
    auto work = dud_detail::MatrixAlloc(*this, [n] { return dud_detail::LUWork(n); });
    if (MatL == this) {
        // MatL is cleared below: keep the cells for MatU first.
        TMatrix copy;
        copy.Assign(this);
        copy.OnChange = nullptr;
        MatL->ResizeAndClear(n, n);
        MatU->Clone(&copy);
    } else {
        MatU->Clone(this);
        MatL->ResizeAndClear(n, n);
    }
    if (n == 0) {
        MatU->Changed();
        return true;
    }
    double* u = MatU->Mat.get();
    const std::ptrdiff_t ldu = MatU->FStride;
    bool ok = dud_detail::LURowScales(n, u, ldu, s.data(), {});
    if (ok)
        ok = dud_detail::LUCrout(n, u, ldu, s.data(), nullptr, NumPerm, {}, work) ==
             dud_detail::TLUResult::Done;
    if (ok) {
        // Separate the factors: the unit lower part goes to MatL.
        for (int c = 1; c <= n; ++c) {
            double* uc = MatU->Column(c);
            double* lc = MatL->Column(c);
            lc[c - 1] = 1.0;
            for (int r = c; r < n; ++r) {
                lc[r] = uc[r];
                uc[r] = 0.0;
            }
        }
        MatL->Changed();
    }
    MatU->Changed();
    return ok;
}

// ---------------------------------------------------------------------------
// Cholesky decomposition

bool TMatrix::CholeskyDecomp(TMatrix* MatL) {
    if (FNCol != FNRow || MatL == nullptr)
        return false;
    const int n = FNCol;
    auto d = dud_detail::WorkArray<double>(*this, n);
    auto panel = dud_detail::WorkArray<double>(*this, static_cast<std::ptrdiff_t>(n) *
                                                          dud_detail::CholeskyPanelWidth);
    if (n > 0 && !dud_detail::CholeskyUpper(n, Mat.get(), FStride, d.data(), panel.data()))
        return false;
    if (MatL == this) {
        // The factor overwrites the matrix: lower triangle from the upper one.
        for (int i = 1; i <= n; ++i) {
            Column(i)[i - 1] = d[i - 1];
            for (int j = i + 1; j <= n; ++j) {
                Column(i)[j - 1] = Column(j)[i - 1];
                Column(j)[i - 1] = 0.0;
            }
        }
        Changed();
        return true;
    }
    MatL->Resize(n, n);
    for (int i = 1; i <= n; ++i) {
        double* li = MatL->Column(i);
        std::fill_n(li, i - 1, 0.0);
        li[i - 1] = d[i - 1];
        for (int j = i + 1; j <= n; ++j)
            li[j - 1] = Column(j)[i - 1];
    }
    MatL->Changed();
    return true;
}

// ---------------------------------------------------------------------------
// Inversion

namespace {

// Columns of the identity that the inversion solves together: they share each
// row of the factors, and every column's sums keep their own order.
constexpr int InvertBlock = 4;

// A block of nb <= InvertBlock columns of the identity being solved: their
// cells (n each) and, for each, the first row of its forward substitution
// whose value is not 0 (-1 until there is one).
struct TInvertColumns {
    int nb = 0;
    double* col[InvertBlock] = {};
    int first[InvertBlock] = {};
};

// The LU factors of the n x n block lu (column-major) in place, with the row
// permutation in perm; false on a singular matrix or an abort (Step and the
// row checks poll AbortMathProc).
bool FactoriseForInverse(int n, double* lu, double* s, int* perm, dud_detail::TProductWork& Work,
                         const std::function<bool()>& Step) {
    const auto notAborted = [] { return !AbortMathProc.load(); };
    if (!dud_detail::LURowScales(n, lu, n, s, notAborted))
        return false;
    int numPerm = 1;
    return dud_detail::LUCrout(n, lu, n, s, perm, numPerm, Step, Work) ==
           dud_detail::TLUResult::Done;
}

// rows := the factors row by row (row-major), as the substitutions read them.
void FactorsByRows(int n, const double* lu, double* rows) {
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            rows[static_cast<std::size_t>(r) * n + c] = lu[static_cast<std::size_t>(c) * n + r];
}

// Forward substitution with the unit lower factor, each column from the first
// non-zero element of its permuted unit vector.
void ForwardSubstitute(int n, const double* rows, const int* perm, TInvertColumns& B) {
    const int nb = B.nb;
    for (int i = 0; i < n; ++i) {
        const int ip = perm[i];
        const double* ri = rows + static_cast<std::size_t>(i) * n;
        double sums[InvertBlock];
        int common = 0; // from here on every started column subtracts
        bool all = nb == InvertBlock;
        for (int t = 0; t < nb; ++t) {
            sums[t] = B.col[t][ip];
            B.col[t][ip] = B.col[t][i];
            if (B.first[t] < 0)
                all = false;
            common = std::max(common, B.first[t]);
        }
        if (!all)
            common = i;
        for (int t = 0; t < nb; ++t)
            if (B.first[t] >= 0)
                for (int k = B.first[t]; k < common; ++k)
                    sums[t] -= ri[k] * B.col[t][k];
        if (all) {
            double s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3];
            for (int k = common; k < i; ++k) {
                const double x = ri[k];
                s0 -= x * B.col[0][k];
                s1 -= x * B.col[1][k];
                s2 -= x * B.col[2][k];
                s3 -= x * B.col[3][k];
            }
            sums[0] = s0, sums[1] = s1, sums[2] = s2, sums[3] = s3;
        }
        for (int t = 0; t < nb; ++t) {
            if (B.first[t] < 0 && sums[t] != 0.0)
                B.first[t] = i;
            B.col[t][i] = sums[t];
        }
    }
}

// Back substitution with the upper factor.
void BackSubstitute(int n, const double* rows, TInvertColumns& B) {
    const int nb = B.nb;
    for (int i = n - 1; i >= 0; --i) {
        const double* ri = rows + static_cast<std::size_t>(i) * n;
        if (nb == InvertBlock) {
            double s0 = B.col[0][i], s1 = B.col[1][i], s2 = B.col[2][i], s3 = B.col[3][i];
            for (int k = i + 1; k < n; ++k) {
                const double x = ri[k];
                s0 -= x * B.col[0][k];
                s1 -= x * B.col[1][k];
                s2 -= x * B.col[2][k];
                s3 -= x * B.col[3][k];
            }
            B.col[0][i] = s0 / ri[i];
            B.col[1][i] = s1 / ri[i];
            B.col[2][i] = s2 / ri[i];
            B.col[3][i] = s3 / ri[i];
        } else {
            for (int t = 0; t < nb; ++t) {
                double sum = B.col[t][i];
                for (int k = i + 1; k < n; ++k)
                    sum -= ri[k] * B.col[t][k];
                B.col[t][i] = sum / ri[i];
            }
        }
    }
}

// The inverse's columns j0.. (as many as B.nb) into inv, solved in bs
// (n x InvertBlock cells); false when Step stops the work first.
bool SolveInverseColumns(int n, int j0, const double* rows, const int* perm, double* bs,
                         double* inv, TInvertColumns& B, const std::function<bool()>& Step) {
    for (int t = 0; t < B.nb; ++t) {
        if (!Step())
            return false;
        B.col[t] = bs + static_cast<std::size_t>(t) * n;
        std::fill_n(B.col[t], n, 0.0);
        B.col[t][j0 + t] = 1.0;
        B.first[t] = -1;
    }
    ForwardSubstitute(n, rows, perm, B);
    BackSubstitute(n, rows, B);
    for (int t = 0; t < B.nb; ++t)
        std::copy_n(B.col[t], n, inv + static_cast<std::size_t>(j0 + t) * n);
    return true;
}

} // namespace

bool TMatrix::Invert() {
    if (FNCol != FNRow || FNCol == 0)
        return false;
    const int n = FNCol;
    const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n;
    auto s = dud_detail::WorkArray<double>(*this, n);
    auto perm = dud_detail::WorkArray<int>(*this, n);
    auto lu = dud_detail::WorkArray<double>(*this, nn);
    auto rows = dud_detail::WorkArray<double>(*this, nn);
    auto work = dud_detail::MatrixAlloc(*this, [n] { return dud_detail::LUWork(n); });
    for (int c = 0; c < n; ++c)
        std::copy_n(Column(c + 1), n, lu.data() + static_cast<std::size_t>(c) * n);

    const std::function<bool()> step = [] {
        AdvanceProcStat();
        return !AbortMathProc.load();
    };
    bool ok = FactoriseForInverse(n, lu.data(), s.data(), perm.data(), work, step);
    if (ok) {
        FactorsByRows(n, lu.data(), rows.data());
        double* inv = lu.data(); // the factors are no longer needed column-wise
        auto bs =
            dud_detail::WorkArray<double>(*this, static_cast<std::ptrdiff_t>(n) * InvertBlock);
        for (int j0 = 0; j0 < n && ok; j0 += InvertBlock) {
            TInvertColumns block;
            block.nb = std::min(InvertBlock, n - j0);
            ok = SolveInverseColumns(n, j0, rows.data(), perm.data(), bs.data(), inv, block, step);
        }
        // Stored only when every column was solved.
        if (ok)
            for (int c = 0; c < n; ++c)
                std::copy_n(inv + static_cast<std::size_t>(c) * n, n, Column(c + 1));
    }
    Changed();
    return ok;
}

// ---------------------------------------------------------------------------
// Balancing

bool TMatrix::Balance() {
    if (FNCol != FNRow)
        return false;
    const int n = FNCol;
    for (int pass = 0; pass < MaxBalancePasses; ++pass) {
        double largest = 0.0;
        for (int i = 1; i <= n; ++i) {
            double r = 0.0;
            double c = 0.0;
            const double* ci = Column(i);
            for (int j = 1; j <= n; ++j)
                if (j != i) {
                    r += std::fabs(Cell(j, i));
                    c += std::fabs(ci[j - 1]);
                }
            // A zero sum on either side has no balancing factor.
            if (c == 0.0 || r == 0.0)
                continue;
            const double g = std::sqrt(r / c);
            if (!std::isfinite(g))
                continue;
            for (int j = 1; j <= n; ++j)
                if (j != i) {
                    Cell(j, i) /= g;
                    Cell(i, j) *= g;
                }
            largest = std::max(largest, g);
        }
        if (static_cast<long double>(largest) < BalanceLimit)
            break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Differencing

void TMatrix::Diff(int Order) {
    if (Order < 1 || Order > 10 || Order >= FNRow)
        return;
    for (int c = 1; c <= FNCol; ++c) {
        double* col = Column(c);
        for (int o = 0; o < Order; ++o)
            for (int r = 0; r + 1 < FNRow; ++r)
                col[r] = col[r + 1] - col[r];
    }
    Resize(FNCol, FNRow - Order);
}
