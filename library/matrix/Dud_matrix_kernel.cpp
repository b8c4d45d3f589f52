// The packed product kernel: C := A x B by cache blocks of packed panels and a
// register tile of MR x NR running sums, each cell summed in index order.

#include "Dud_matrix_kernel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dud_detail {
namespace {

// Two doubles in one register (SSE2 on x86-64, the baseline every build has).
using v2d = double __attribute__((vector_size(16)));

constexpr int MV = 2;      // vectors per tile column
constexpr int MR = 2 * MV; // rows of a register tile
constexpr int NR = 6;      // columns of a register tile
constexpr int KC = 256;    // depth of a block: a B panel of KC x NR stays in L1
constexpr int MC = 120;    // rows of a packed A block (MC x KC stays in L2); a multiple of MR
constexpr int NC = 2040;   // columns of a packed B block; a multiple of NR

// Copies the block X(l, w), l < depth, w < width, into panels of W values per
// l: panel p holds, for every l in order, X(l, p * W .. p * W + W - 1), with
// zeros past the width. X(l, w) lies at src[l * lStep + w * wStep].
// With Negate the values are stored negated (exact: only the sign changes).
template <int W, bool Negate = false>
void PackPanels(const double* src, std::ptrdiff_t lStep, std::ptrdiff_t wStep, int depth, int width,
                double* out) {
    for (int p = 0; p < width; p += W, out += static_cast<std::ptrdiff_t>(W) * depth) {
        const int w = std::min(W, width - p);
        const double* s = src + p * wStep;
        if (w < W)
            std::fill_n(out, static_cast<std::ptrdiff_t>(W) * depth, 0.0);
        if (wStep == 1) { // the W values of one l are adjacent
            for (int l = 0; l < depth; ++l)
                for (int q = 0; q < w; ++q)
                    out[l * W + q] = Negate ? -s[l * lStep + q] : s[l * lStep + q];
        } else { // walk each source line along l
            for (int q = 0; q < w; ++q)
                for (int l = 0; l < depth; ++l)
                    out[l * W + q] = Negate ? -s[q * wStep + l * lStep] : s[q * wStep + l * lStep];
        }
    }
}

// Runs tile(c, ld) on an R x Cn tile of C at c: in place when the tile lies
// inside C, else on a scratch tile of which the rows x cols inside C are
// copied in (unless first) and back out.
template <int R, int Cn, class Tile>
void OnTile(double* c, std::ptrdiff_t ldc, int rows, int cols, bool first, Tile tile) {
    if (rows == R && cols == Cn) {
        tile(c, ldc);
        return;
    }
    double edge[R * Cn] = {};
    for (int j = 0; j < cols && !first; ++j)
        std::copy_n(c + j * ldc, rows, edge + j * R);
    tile(edge, R);
    for (int j = 0; j < cols; ++j)
        std::copy_n(edge + j * R, rows, c + j * ldc);
}

// One MR x NR tile of C (column-major, leading dimension ldc): the running sums
// start from 0 (first block of the depth) or from C, and take the products of
// kc consecutive l in order, each a multiplication and then an addition.
void MicroTile(int kc, const double* a, const double* b, double* c, std::ptrdiff_t ldc,
               bool first) {
    v2d acc[NR][MV];
    for (int j = 0; j < NR; ++j)
        for (int i = 0; i < MV; ++i) {
            if (first)
                acc[j][i] = v2d{0.0, 0.0};
            else
                std::memcpy(&acc[j][i], c + j * ldc + 2 * i, sizeof(v2d));
        }
    for (int l = 0; l < kc; ++l, a += MR, b += NR) {
        v2d av[MV];
        std::memcpy(av, a, sizeof av);
        for (int j = 0; j < NR; ++j) {
            const v2d bj = {b[j], b[j]};
            for (int i = 0; i < MV; ++i)
                acc[j][i] += av[i] * bj;
        }
    }
    for (int j = 0; j < NR; ++j)
        for (int i = 0; i < MV; ++i)
            std::memcpy(c + j * ldc + 2 * i, &acc[j][i], sizeof(v2d));
}

// The blocked product behind MultiplyInto (Subtract false: each cell starts
// from 0 and adds its products) and SubtractProductFrom (Subtract true: each
// cell starts from its value in C and adds the products with A negated, which
// rounds exactly as subtracting them). k > 0.
template <bool Subtract>
void BlockedProduct(int m, int n, int k, TOperand A, TOperand B, double* C, std::ptrdiff_t ldc,
                    TProductWork& Work) {
    ReserveProductWork(Work, m, n, k);
    double* const packA = Work.PackA.data();
    double* const packB = Work.PackB.data();

    for (int jc = 0; jc < n; jc += NC) {
        const int nc = std::min(NC, n - jc);
        for (int pc = 0; pc < k; pc += KC) {
            const int kc = std::min(KC, k - pc);
            const bool first = !Subtract && pc == 0;
            const TOperand b = B.Offset(pc, jc);
            PackPanels<NR>(b.Data, b.RowStep, b.ColStep, kc, nc, packB);
            for (int ic = 0; ic < m; ic += MC) {
                const int mc = std::min(MC, m - ic);
                const TOperand a = A.Offset(ic, pc);
                PackPanels<MR, Subtract>(a.Data, a.ColStep, a.RowStep, kc, mc, packA);
                for (int jr = 0; jr < nc; jr += NR) {
                    const double* bp = packB + static_cast<std::ptrdiff_t>(jr) * kc;
                    const int nr = std::min(NR, nc - jr);
                    for (int ir = 0; ir < mc; ir += MR) {
                        const double* ap = packA + static_cast<std::ptrdiff_t>(ir) * kc;
                        const int mr = std::min(MR, mc - ir);
                        OnTile<MR, NR>(C + (ic + ir) + (jc + jr) * ldc, ldc, mr, nr, first,
                                       [&](double* c, std::ptrdiff_t ld) {
                                           MicroTile(kc, ap, bp, c, ld, first);
                                       });
                    }
                }
            }
        }
    }
}

} // namespace

void ReserveProductWork(TProductWork& Work, int m, int n, int k) {
    // Packing buffers sized for the blocks such a product needs.
    auto panelled = [](int count, int limit, int width) {
        return static_cast<std::size_t>((std::min(count, limit) + width - 1) / width * width);
    };
    const auto depth = static_cast<std::size_t>(std::clamp(k, 0, KC));
    const std::size_t sizeA = panelled(std::max(m, 0), MC, MR) * depth;
    const std::size_t sizeB = panelled(std::max(n, 0), NC, NR) * depth;
    if (Work.PackA.size() < sizeA)
        Work.PackA.resize(sizeA);
    if (Work.PackB.size() < sizeB)
        Work.PackB.resize(sizeB);
}

void MultiplyInto(int m, int n, int k, TOperand A, TOperand B, double* C, std::ptrdiff_t ldc) {
    if (m <= 0 || n <= 0)
        return;
    if (k <= 0) {
        for (int j = 0; j < n; ++j)
            std::fill_n(C + j * ldc, m, 0.0);
        return;
    }
    TProductWork work;
    BlockedProduct<false>(m, n, k, A, B, C, ldc, work);
}

void SubtractProductFrom(int m, int n, int k, TOperand A, TOperand B, double* C, std::ptrdiff_t ldc,
                         TProductWork& Work) {
    if (m <= 0 || n <= 0 || k <= 0)
        return;
    BlockedProduct<true>(m, n, k, A, B, C, ldc, Work);
}

// ---------------------------------------------------------------------------
// Dot products of columns

namespace {

constexpr int DI = 4;   // X columns of a dot tile (two lanes of two)
constexpr int DJ = 6;   // Y columns of a dot tile
constexpr int DK = 512; // rows of a depth block: the X block (up to 64 columns) stays in L2

// One DI x DJ tile of column dot products over kc rows, read straight from the
// columns xs[0..3] and ys[0..5]: the running sums start from 0 (first depth
// block) or from C, and take the row products in order.
void DotTile(int kc, const double* const* xs, const double* const* ys, double* c,
             std::ptrdiff_t ldc, bool first) {
    v2d acc[DJ][2];
    for (int j = 0; j < DJ; ++j)
        for (int i = 0; i < 2; ++i) {
            if (first)
                acc[j][i] = v2d{0.0, 0.0};
            else
                std::memcpy(&acc[j][i], c + j * ldc + 2 * i, sizeof(v2d));
        }
    const double *x0 = xs[0], *x1 = xs[1], *x2 = xs[2], *x3 = xs[3];
    for (int l = 0; l < kc; ++l) {
        const v2d x01 = {x0[l], x1[l]};
        const v2d x23 = {x2[l], x3[l]};
        for (int j = 0; j < DJ; ++j) {
            const v2d y = {ys[j][l], ys[j][l]};
            acc[j][0] += x01 * y;
            acc[j][1] += x23 * y;
        }
    }
    for (int j = 0; j < DJ; ++j)
        for (int i = 0; i < 2; ++i)
            std::memcpy(c + j * ldc + 2 * i, &acc[j][i], sizeof(v2d));
}

} // namespace

void ColumnDotsInto(int m, int n, int k, const double* X, std::ptrdiff_t ldx, const double* Y,
                    std::ptrdiff_t ldy, double* C, std::ptrdiff_t ldc, bool UpperOnly) {
    if (m <= 0 || n <= 0)
        return;
    if (k <= 0) {
        for (int j = 0; j < n; ++j)
            std::fill_n(C + j * ldc, m, 0.0);
        return;
    }
    const double* xs[DI];
    const double* ys[DJ];
    for (int pc = 0; pc < k; pc += DK) {
        const int kc = std::min(DK, k - pc);
        const bool first = pc == 0;
        for (int j0 = 0; j0 < n; j0 += DJ) {
            const int nj = std::min(DJ, n - j0);
            // Lanes past the edge repeat the last column; their sums are dropped.
            for (int q = 0; q < DJ; ++q)
                ys[q] = Y + (j0 + std::min(q, nj - 1)) * ldy + pc;
            for (int i0 = 0; i0 < m; i0 += DI) {
                if (UpperOnly && j0 + nj <= i0)
                    break; // this tile and the rest lie below
                const int mi = std::min(DI, m - i0);
                for (int p = 0; p < DI; ++p)
                    xs[p] = X + (i0 + std::min(p, mi - 1)) * ldx + pc;
                OnTile<DI, DJ>(
                    C + i0 + j0 * ldc, ldc, mi, nj, first,
                    [&](double* c, std::ptrdiff_t ld) { DotTile(kc, xs, ys, c, ld, first); });
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Matrix-vector products

void MultiplyVector(int m, int n, const double* A, std::ptrdiff_t lda, const double* x, double* y) {
    // y gathers the columns one after the other, so each element adds its
    // products in column order; four columns per pass over a block of y that
    // stays in L1.
    constexpr int RowBlock = 2048;
    std::fill_n(y, std::max(m, 0), 0.0);
    for (int i0 = 0; i0 < m; i0 += RowBlock) {
        const int rows = std::min(RowBlock, m - i0);
        double* __restrict yb = y + i0;
        int j = 0;
        for (; j + 4 <= n; j += 4) {
            const double* a0 = A + i0 + j * lda;
            const double *a1 = a0 + lda, *a2 = a1 + lda, *a3 = a2 + lda;
            const double x0 = x[j], x1 = x[j + 1], x2 = x[j + 2], x3 = x[j + 3];
            for (int i = 0; i < rows; ++i)
                yb[i] = (((yb[i] + a0[i] * x0) + a1[i] * x1) + a2[i] * x2) + a3[i] * x3;
        }
        for (; j < n; ++j) {
            const double* a = A + i0 + j * lda;
            const double xj = x[j];
            for (int i = 0; i < rows; ++i)
                yb[i] += a[i] * xj;
        }
    }
}

void TransposeMultiplyVector(int m, int n, const double* A, std::ptrdiff_t lda, const double* x,
                             double* y) {
    // Dot products of the columns with x, eight columns at once so that eight
    // independent sums are in flight; each runs down its column in order.
    constexpr int Cols = 8;
    int j = 0;
    for (; j + Cols <= n; j += Cols) {
        const double* a = A + j * lda;
        double s[Cols] = {};
        for (int i = 0; i < m; ++i) {
            const double xi = x[i];
            for (int q = 0; q < Cols; ++q)
                s[q] += a[q * lda + i] * xi;
        }
        std::copy_n(s, Cols, y + j);
    }
    for (; j < n; ++j) {
        const double* a = A + j * lda;
        double s = 0.0;
        for (int i = 0; i < m; ++i)
            s += a[i] * x[i];
        y[j] = s;
    }
}

} // namespace dud_detail
