// Covariance-type matrices, the cyclic Jacobi eigen-analysis with its
// process-wide result store, and principal components built on both.

#include "Dud_math2.h"
#include "Dud_math2_detail.h"
#include "Dud_matrix_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

// Largest matrix the eigen-analysis takes.
constexpr int MaxEigenSize = 10000;
// Passes of the Jacobi method before it gives up.
constexpr int MaxJacobiPasses = 100;
// Stand-in for a vanishing sqrt(vi vj) of the correlation modes.
constexpr double TinyDenominator = 1e-38;
// Columns whose covariance cells are computed in one block of dot products.
constexpr int CovarBlock = 32;

// The eigen store: n eigenvalues and the n x n eigenvector matrix, row by row
// (row r, column k at (r - 1) n + k - 1; column k is eigenvector k).
int EigenSize = 0;
std::vector<double> EigenValues;
std::vector<double> EigenVectors;

using dud_math2_detail::Sz;

// Sum of |a(r, c)| over the strict upper triangle of the row-major n x n a.
double OffDiagonalSum(int n, const std::vector<double>& a) {
    double sm = 0;
    for (int r = 0; r < n - 1; ++r) {
        const double* row = a.data() + Sz(r) * Sz(n);
        for (int c = r + 1; c < n; ++c)
            sm += std::fabs(row[c]);
    }
    return sm;
}

// The Jacobi rotation of the pair (x, y).
inline void Rotate(double& x, double& y, double s, double tau) {
    const double gg = x, hh = y;
    x = gg - s * (hh + gg * tau);
    y = hh + s * (gg - hh * tau);
}

// The working state of one eigen-analysis: a (row-major, upper triangle in
// use), the eigenvectors transposed (vt row k is eigenvector k, so both
// rotations of a sweep run along contiguous rows), d the eigenvalues, b and z
// the accumulators of the method.
struct TJacobi {
    int n;
    std::vector<double> a, vt, d, b, z;

    double& A(int r, int c) { return a[Sz(r) * Sz(n) + Sz(c)]; }

    // One sweep over the pairs (r, c), r < c; false when an abort left it.
    bool Sweep(int p, double sm) {
        const double tresh = p < 4 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
        for (int r = 0; r < n - 1; ++r) {
            if (AbortMathProc)
                return false;
            for (int c = r + 1; c < n; ++c) {
                if (AbortMathProc)
                    return false;
                AdvanceProcStat();
                double& arc = A(r, c);
                const double g = 200.0 * std::fabs(arc);
                if (p > 4 && std::fabs(d[Sz(r)]) + g == std::fabs(d[Sz(r)]) &&
                    std::fabs(d[Sz(c)]) + g == std::fabs(d[Sz(c)])) {
                    arc = 0;
                } else if (std::fabs(arc) > tresh) {
                    RotatePair(r, c, g);
                }
            }
        }
        for (std::size_t k = 0; k < Sz(n); ++k) {
            b[k] += z[k];
            d[k] = b[k];
            z[k] = 0;
        }
        return true;
    }

    // Annihilates a(r, c) and rotates the rows and columns r and c.
    void RotatePair(int r, int c, double g) {
        const double arc = A(r, c);
        double h = d[Sz(c)] - d[Sz(r)];
        double t;
        if (std::fabs(h) + g == std::fabs(h)) {
            t = arc / h;
        } else {
            const double theta = h / arc / 2;
            t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
            if (theta < 0)
                t = -t;
        }
        const double co = 1 / std::sqrt(t * t + 1);
        const double s = t * co;
        const double tau = s / (1 + co);
        h = t * arc;
        z[Sz(r)] -= h;
        z[Sz(c)] += h;
        d[Sz(r)] -= h;
        d[Sz(c)] += h;
        A(r, c) = 0;
        double* rowR = &A(r, 0);
        double* rowC = &A(c, 0);
        for (int j = 0; j < r; ++j)
            Rotate(A(j, r), A(j, c), s, tau);
        for (int j = r + 1; j < c; ++j)
            Rotate(rowR[j], A(j, c), s, tau);
        for (int j = c + 1; j < n; ++j)
            Rotate(rowR[j], rowC[j], s, tau);
        double* vr = vt.data() + Sz(r) * Sz(n);
        double* vc = vt.data() + Sz(c) * Sz(n);
        for (int j = 0; j < n; ++j)
            Rotate(vr[j], vc[j], s, tau);
    }
};

// The cells of one covariance mode from the dot products (centred or raw, as
// the mode needs).
struct TCovarCell {
    int Mode;
    double Norm; // N - 1
    const std::vector<double>& Var;

    double operator()(int i, int j, double dot) const {
        double den = std::sqrt(Var[Sz(i)] * Var[Sz(j)]);
        // A variance the one-pass formula leaves at or below 0 (a constant
        // column, up to rounding) has no spread.
        if (!(den > 0))
            den = TinyDenominator;
        switch (Mode) {
        case 0:
        case 1:
            return dot / Norm;
        case 2:
            return dot / den / Norm;
        case 3: {
            const double r = dot / den / Norm;
            return r * r;
        }
        default:
            return 0;
        }
    }
};

} // namespace

bool CalcCovar(const TMatrix* InMat, TMatrix* CovarMat, int LoC, int HiC, int LoR, int HiR,
               int Mode) {
    AbortMathProc = false;
    if (!InMat || !CovarMat)
        return false;
    if (LoC == 0 && HiC == 0) {
        LoC = 1;
        HiC = InMat->NrOfColumns();
    }
    if (LoR == 0 && HiR == 0) {
        LoR = 1;
        HiR = InMat->NrOfRows();
    }
    const int n = HiC - LoC + 1;
    if (CovarMat->NrOfColumns() < n || CovarMat->NrOfRows() < n)
        return false;
    if (n <= 0)
        return true;
    const int N = std::max(HiR - LoR + 1, 0);
    const std::size_t rows = Sz(N);

    // Column i of the block at x[i N ...], read once.
    std::vector<double> x(Sz(n) * rows);
    for (int i = 0; i < n; ++i) {
        double* col = x.data() + Sz(i) * rows;
        for (int k = 0; k < N; ++k)
            col[k] = InMat->GetVal(LoC + i, LoR + k);
    }

    std::vector<double> var(Sz(n), 0.0);
    if (Mode > 0) {
        for (int i = 0; i < n; ++i) {
            const double* col = x.data() + Sz(i) * rows;
            double sx = 0, sxx = 0;
            for (int k = 0; k < N; ++k) {
                sx += col[k];
                sxx += col[k] * col[k];
            }
            if (N > 1)
                var[Sz(i)] = (sxx - sx * sx / N) / (N - 1);
            // Centred columns for the modes built on deviations.
            if (Mode >= 1 && Mode <= 3 && N > 0) {
                const double mean = sx / N;
                double* c = x.data() + Sz(i) * rows;
                for (int k = 0; k < N; ++k)
                    c[k] -= mean;
            }
        }
        for (int k = 0; k < N; ++k)
            AdvanceProcStat();
    }

    // A range of fewer than two rows has no spread to divide by N - 1.
    const bool computable = N > 1 && Mode >= 0 && Mode <= 4;
    const TCovarCell cell{Mode, static_cast<double>(N - 1), var};
    std::vector<double> dots;
    for (int i0 = 0; i0 < n; i0 += CovarBlock) {
        const int i1 = std::min(n, i0 + CovarBlock);
        bool blockReady = false;
        for (int i = i0; i < i1; ++i) {
            if (AbortMathProc)
                return false;
            // Dot products of columns 0..i1-1 with the block's columns i0..i1-1.
            if (computable && Mode <= 3 && !blockReady) {
                dots.assign(Sz(i1) * Sz(i1 - i0), 0.0);
                dud_detail::ColumnDotsInto(i1, i1 - i0, N, x.data(), N, x.data() + Sz(i0) * rows, N,
                                           dots.data(), i1, false);
                blockReady = true;
            }
            for (int j = 0; j <= i; ++j) {
                AdvanceProcStat(N);
                double v = 0;
                if (computable) {
                    if (Mode == 4) {
                        const double* xi = x.data() + Sz(i) * rows;
                        const double* xj = x.data() + Sz(j) * rows;
                        double s = 0;
                        for (int k = 0; k < N; ++k) {
                            const double dd = xi[k] - xj[k];
                            s += dd * dd;
                        }
                        v = s / (N - 1);
                    } else {
                        v = cell(i, j, dots[Sz(i - i0) * Sz(i1) + Sz(j)]);
                    }
                }
                CovarMat->SetVal(i + 1, j + 1, v);
                CovarMat->SetVal(j + 1, i + 1, v);
            }
            if (Mode == 2)
                CovarMat->SetVal(i + 1, i + 1, 1.0);
        }
    }
    return !AbortMathProc;
}

bool CalcEigVec(TMatrix* InMat) {
    if (!InMat)
        return false;
    const int n = InMat->NrOfColumns();
    if (n > MaxEigenSize)
        return false;
    // No rotation can diagonalise a NaN or an infinity: nothing is computed.
    for (int r = 1; r <= n; ++r)
        for (int c = r; c <= n; ++c)
            if (!std::isfinite(InMat->GetVal(c, r)))
                return false;
    EigenSize = n;
    TJacobi J{n, {}, {}, {}, {}, {}};
    try {
        EigenValues.assign(Sz(n), 0.0);
        EigenVectors.assign(Sz(n) * Sz(n), 0.0);
        J.a.assign(Sz(n) * Sz(n), 0.0);
        J.vt.assign(Sz(n) * Sz(n), 0.0);
        J.b.assign(Sz(n), 0.0);
        J.z.assign(Sz(n), 0.0);
    } catch (const std::bad_alloc&) {
        throw EDudMath2Error("CalcEigVec: not enough memory");
    }
    for (int r = 0; r < n; ++r)
        for (int c = r; c < n; ++c)
            J.A(r, c) = InMat->GetVal(c + 1, r + 1);

    AbortMathProc = false;
    bool result = true;
    J.d.swap(EigenValues); // d is the eigenvalue store
    for (int k = 0; k < n; ++k) {
        J.vt[Sz(k) * Sz(n) + Sz(k)] = 1;
        J.b[Sz(k)] = J.d[Sz(k)] = J.A(k, k);
    }
    for (int p = 1; !AbortMathProc; ++p) {
        AdvanceProcStat();
        const double sm = OffDiagonalSum(n, J.a);
        if (sm == 0)
            break; // converged (also at the last pass)
        if (p == MaxJacobiPasses) {
            J.Sweep(p, sm);
            result = false;
            break;
        }
        if (!J.Sweep(p, sm))
            break;
    }
    if (AbortMathProc)
        result = false;

    J.d.swap(EigenValues);
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k)
            EigenVectors[Sz(r) * Sz(n) + Sz(k)] = J.vt[Sz(k) * Sz(n) + Sz(r)];
    // The upper triangle as the sweeps left it (zeros once converged).
    for (int r = 0; r < n - 1; ++r)
        for (int c = r + 1; c < n; ++c)
            InMat->SetVal(c + 1, r + 1, J.A(r, c));
    return result;
}

double GetEigenResult(int EigIx, int CompIx) {
    const int n = EigenSize;
    if (EigenValues.empty() || EigenVectors.empty())
        return 0;
    if (CompIx < 0 || CompIx > n || EigIx < 1 || EigIx > n)
        return 0;
    if (EigenValues.size() < Sz(n) || EigenVectors.size() < Sz(n) * Sz(n))
        return 0;
    if (CompIx == 0)
        return EigenValues[Sz(EigIx - 1)];
    return EigenVectors[Sz(CompIx - 1) * Sz(n) + Sz(EigIx - 1)];
}

int GetEigenSize() {
    return EigenSize;
}

void RemoveEigenMatrix() {
    std::vector<double>().swap(EigenValues);
    std::vector<double>().swap(EigenVectors);
}

bool CalcPrincComp(const TMatrix* InMat, int LoC, int HiC, int LoR, int HiR, int Mode,
                   bool NormalizeEV) {
    if (!InMat)
        return false;
    const int size = HiC - LoC + 1;
    TMatrix work;
    work.Resize(size, size);
    if (!CalcCovar(InMat, &work, LoC, HiC, LoR, HiR, Mode))
        return false;
    if (!CalcEigVec(&work))
        return false;

    const int n = EigenSize;
    if (NormalizeEV) {
        double s = 0;
        for (int k = 0; k < n; ++k)
            s += std::fabs(EigenValues[Sz(k)]);
        if (s != 0)
            for (int k = 0; k < n; ++k)
                EigenValues[Sz(k)] /= s;
    }
    // Selection: the largest positive eigenvalue of i..n comes to i (the
    // first of equal maxima), its eigenvector column with it.
    for (int i = 0; i < n; ++i) {
        double best = 0;
        int h = -1;
        for (int k = i; k < n; ++k)
            if (EigenValues[Sz(k)] > best) {
                best = EigenValues[Sz(k)];
                h = k;
            }
        if (h < 0 || h == i)
            continue;
        std::swap(EigenValues[Sz(i)], EigenValues[Sz(h)]);
        for (int r = 0; r < n; ++r)
            std::swap(EigenVectors[Sz(r) * Sz(n) + Sz(i)], EigenVectors[Sz(r) * Sz(n) + Sz(h)]);
    }
    return true;
}

bool CalcPrincComp(const TMatrix* InMat, int LoC, int HiC, int LoR, int HiR, int Mode) {
    return CalcPrincComp(InMat, LoC, HiC, LoR, HiR, Mode, true);
}
