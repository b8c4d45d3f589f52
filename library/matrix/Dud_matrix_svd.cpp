// The singular value decomposition of a matrix: Householder reduction to
// bidiagonal form followed by implicitly shifted QR iteration, as four phases
// that hand the blocks, the superdiagonal and the norm on to one another.
//
// Reference: G. H. Golub, C. Reinsch, "Singular value decomposition and least
// squares solutions", Numer. Math. 14 (1970) 403-420; accuracy and exactness
// in docs/matrix-linalg.md.

#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_matrix_linalg_detail.h"
#include "Dud_vector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// |a| with the sign of b (b = 0 counts as positive).
double TransferSign(double a, double b) {
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

// The larger of a and b; b when they are equal.
double MaxOfTwo(double a, double b) {
    return a > b ? a : b;
}

// One step of the decomposition's progress; false once an abort is requested.
bool Step() {
    AdvanceProcStat();
    return !AbortMathProc.load();
}

// A value is negligible when adding it to the norm leaves the norm unchanged.
bool Negligible(double x, double anorm) {
    return std::fabs(x) + anorm == anorm;
}

// The hand-off between the phases: the blocks, addressed from 1 as in the
// textbook formulation (A(r, c), V(r, c), W(i)), the superdiagonal of the
// bidiagonal form (rv1[1..n]; rv1[1] is 0), a work vector (work[1..max(m, n)])
// and the norm of the bidiagonal form, against which values are negligible.
struct TSvdPhases {
    int m;
    int n;
    double* a;
    double* v;
    double* w;
    double* rv1;
    double* work;
    double anorm = 0.0;

    double& A(int r, int c) const { return a[static_cast<std::ptrdiff_t>(c - 1) * m + (r - 1)]; }
    double& V(int r, int c) const { return v[static_cast<std::ptrdiff_t>(c - 1) * n + (r - 1)]; }
    double& W(int i) const { return w[i - 1]; }
    // Column c of a and of v, indexed by row from 1.
    double* Col(int c) const { return a + static_cast<std::ptrdiff_t>(c - 1) * m - 1; }
    double* VCol(int c) const { return v + static_cast<std::ptrdiff_t>(c - 1) * n - 1; }
};

// Rounds of the implicitly shifted QR iteration allowed for each singular value.
constexpr int MaxQrRounds = 30;

// Rotates columns p and q of a block (rows 1..rows): p := p c + q s,
// q := q c - p s.
void Rotate(double* p, double* q, int rows, double c, double s) {
    for (int r = 1; r <= rows; ++r) {
        const double y = p[r];
        const double z = q[r];
        p[r] = y * c + z * s;
        q[r] = z * c - y * s;
    }
}

// Householder reduction of a to bidiagonal form: the diagonal goes to w, the
// superdiagonal to rv1, the transformations stay in a; sets anorm.
bool Bidiagonalise(TSvdPhases& P) {
    const int m = P.m;
    const int n = P.n;
    double* rv1 = P.rv1;
    double g = 0.0;
    double scale = 0.0;
    double s = 0.0;
    double f = 0.0;
    double h = 0.0;
    for (int i = 1; i <= n; ++i) {
        const int l = i + 1;
        rv1[i] = scale * g;
        g = s = scale = 0.0;
        if (i <= m) {
            double* ai = P.Col(i);
            for (int k = i; k <= m; ++k)
                scale += std::fabs(ai[k]);
            if (scale != 0.0) {
                for (int k = i; k <= m; ++k) {
                    ai[k] /= scale;
                    s += ai[k] * ai[k];
                }
                f = ai[i];
                g = -TransferSign(std::sqrt(s), f);
                h = f * g - s;
                ai[i] = f - g;
                if (i != n)
                    for (int j = l; j <= n; ++j) {
                        double* aj = P.Col(j);
                        s = 0.0;
                        for (int k = i; k <= m; ++k)
                            s += ai[k] * aj[k];
                        f = s / h;
                        for (int k = i; k <= m; ++k)
                            aj[k] += f * ai[k];
                    }
                for (int k = i; k <= m; ++k)
                    ai[k] *= scale;
            }
        }
        P.W(i) = scale * g;
        g = s = scale = 0.0;
        if (i <= m && i != n) {
            for (int k = l; k <= n; ++k)
                scale += std::fabs(P.A(i, k));
            if (scale != 0.0) {
                for (int k = l; k <= n; ++k) {
                    P.A(i, k) /= scale;
                    s += P.A(i, k) * P.A(i, k);
                }
                f = P.A(i, l);
                g = -TransferSign(std::sqrt(s), f);
                h = f * g - s;
                P.A(i, l) = f - g;
                for (int k = l; k <= n; ++k)
                    rv1[k] = P.A(i, k) / h;
                if (i != m) {
                    // For every row j > i: s_j := the dot product of rows j and i
                    // over columns l..n, then row j += s_j x rv1. Run column by
                    // column so that the cells are read in storage order; each s_j
                    // is still summed over k ascending.
                    double* sj = P.work; // sj[j] for j = l..m
                    std::fill(sj + l, sj + m + 1, 0.0);
                    for (int k = l; k <= n; ++k) {
                        const double* ak = P.Col(k);
                        const double aik = ak[i];
                        for (int j = l; j <= m; ++j)
                            sj[j] += ak[j] * aik;
                    }
                    for (int k = l; k <= n; ++k) {
                        double* ak = P.Col(k);
                        const double r = rv1[k];
                        for (int j = l; j <= m; ++j)
                            ak[j] += sj[j] * r;
                    }
                }
                for (int k = l; k <= n; ++k)
                    P.A(i, k) *= scale;
            }
        }
        P.anorm = MaxOfTwo(std::fabs(P.W(i)) + std::fabs(rv1[i]), P.anorm);
        if (!Step())
            return false;
    }
    return true;
}

// Accumulates the right-hand transformations into v.
bool AccumulateRight(TSvdPhases& P) {
    const int n = P.n;
    // Both are set by the first round (i = n), which does not read them.
    double g = 0.0;
    int l = n + 1;
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            if (g != 0.0) {
                double* vi = P.VCol(i);
                for (int j = l; j <= n; ++j)
                    vi[j] = (P.A(i, j) / P.A(i, l)) / g;
                double* ri = P.work; // row i of A, columns l..n
                for (int k = l; k <= n; ++k)
                    ri[k] = P.A(i, k);
                for (int j = l; j <= n; ++j) {
                    double* vj = P.VCol(j);
                    double s = 0.0;
                    for (int k = l; k <= n; ++k)
                        s += ri[k] * vj[k];
                    for (int k = l; k <= n; ++k)
                        vj[k] += s * vi[k];
                }
            }
            for (int j = l; j <= n; ++j)
                P.V(i, j) = P.V(j, i) = 0.0;
        }
        P.V(i, i) = 1.0;
        g = P.rv1[i];
        l = i;
        if (!Step())
            return false;
    }
    return true;
}

// Accumulates the left-hand transformations into a, which becomes U.
bool AccumulateLeft(TSvdPhases& P) {
    const int m = P.m;
    const int n = P.n;
    for (int i = n; i >= 1; --i) {
        const int l = i + 1;
        double g = P.W(i);
        for (int j = l; j <= n; ++j)
            P.A(i, j) = 0.0;
        double* ai = P.Col(i);
        if (g != 0.0) {
            g = 1.0 / g;
            if (i != n)
                for (int j = l; j <= n; ++j) {
                    double* aj = P.Col(j);
                    double s = 0.0;
                    for (int k = l; k <= m; ++k)
                        s += ai[k] * aj[k];
                    const double f = (s / ai[i]) * g;
                    for (int k = i; k <= m; ++k)
                        aj[k] += f * ai[k];
                }
            for (int j = i; j <= m; ++j)
                ai[j] *= g;
        } else {
            for (int j = i; j <= m; ++j)
                ai[j] = 0.0;
        }
        ai[i] += 1.0;
        if (!Step())
            return false;
    }
    return true;
}

// Diagonalises the bidiagonal form by implicitly shifted QR, from the last
// value up, at most MaxQrRounds rounds each; the rotations go into a and v and
// negative values are made positive by negating their column of v. Converged
// is false when a value used up its rounds.
bool Diagonalise(TSvdPhases& P, bool& Converged) {
    const int m = P.m;
    const int n = P.n;
    double* rv1 = P.rv1;
    const double anorm = P.anorm;
    Converged = true;
    for (int k = n; k >= 1; --k) {
        for (int its = 1; its <= MaxQrRounds; ++its) {
            bool cancel = true;
            int nm = 0;
            int l = k;
            for (; l >= 1; --l) {
                nm = l - 1;
                // rv1[1] is 0, so the search ends at l = 1 (checked as well, so
                // that a norm that is not a number cannot lead below it).
                if (l == 1 || Negligible(rv1[l], anorm)) {
                    cancel = false;
                    break;
                }
                if (Negligible(P.W(nm), anorm))
                    break;
            }
            double f = 0.0;
            double g = 0.0;
            double h = 0.0;
            double s = 0.0;
            if (cancel) {
                double c = 0.0;
                s = 1.0;
                for (int i = l; i <= k; ++i) {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (Negligible(f, anorm))
                        continue;
                    g = P.W(i);
                    h = std::sqrt(f * f + g * g);
                    P.W(i) = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    Rotate(P.Col(nm), P.Col(i), m, c, s);
                }
            }
            double z = P.W(k);
            if (l == k) {
                if (z < 0.0) {
                    P.W(k) = -z;
                    double* vk = P.VCol(k);
                    for (int j = 1; j <= n; ++j)
                        vk[j] = -vk[j];
                }
                break;
            }
            if (its == MaxQrRounds)
                Converged = false;
            double x = P.W(l);
            nm = k - 1;
            double y = P.W(nm);
            g = rv1[nm];
            h = rv1[k];
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = std::sqrt(f * f + 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + TransferSign(g, f))) - h)) / x;
            double c = 1.0;
            s = 1.0;
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = P.W(i);
                h = s * g;
                g = c * g;
                z = std::sqrt(f * f + h * h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y = y * c;
                Rotate(P.VCol(j), P.VCol(i), n, c, s);
                z = std::sqrt(f * f + h * h);
                P.W(j) = z;
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                Rotate(P.Col(j), P.Col(i), m, c, s);
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            P.W(k) = x;
        }
        if (!Step())
            return false;
    }
    return true;
}

} // namespace

namespace dud_detail {

TSvdCells::TSvdCells(const TComponent& Owner, int Rows, int Columns)
    : m(Rows), n(Columns), a(WorkArray<double>(Owner, static_cast<std::ptrdiff_t>(Rows) * Columns)),
      v(WorkArray<double>(Owner, static_cast<std::ptrdiff_t>(Columns) * Columns)),
      w(WorkArray<double>(Owner, Columns)), rv1(WorkArray<double>(Owner, Columns + 1)),
      work(WorkArray<double>(Owner, std::max(Rows, Columns) + 1)) {}

bool SingValDecompCells(TSvdCells& Cells) {
    TSvdPhases P{Cells.m,        Cells.n,          Cells.a.data(),   Cells.v.data(),
                 Cells.w.data(), Cells.rv1.data(), Cells.work.data()};
    bool converged = true;
    return Bidiagonalise(P) && AccumulateRight(P) && AccumulateLeft(P) &&
           Diagonalise(P, converged) && converged;
}

} // namespace dud_detail

bool MatrixSingValDecomp(TMatrix* MatA, TMatrix* MatV, TVector* VecW) {
    if (MatA == nullptr || MatV == nullptr || VecW == nullptr)
        return false;
    const int m = MatA->NrOfRows();
    const int n = MatA->NrOfColumns();
    if (m < n)
        return false;
    dud_detail::TSvdCells cells(*MatA, m, n);
    std::vector<double>& a = cells.a;
    for (int c = 1; c <= n; ++c)
        std::copy_n(MatA->Column(c), m, a.data() + static_cast<std::size_t>(c - 1) * m);
    const bool ok = dud_detail::SingValDecompCells(cells);
    if (!ok && AbortMathProc.load())
        return false;
    for (int c = 1; c <= n; ++c)
        std::copy_n(a.data() + static_cast<std::size_t>(c - 1) * m, m, MatA->Column(c));
    MatA->Changed();
    // The caller sized V and W; cells that do not fit are dropped.
    const int vc = std::min(n, MatV->NrOfColumns());
    const int vr = std::min(n, MatV->NrOfRows());
    for (int c = 1; c <= vc; ++c)
        std::copy_n(cells.v.data() + static_cast<std::size_t>(c - 1) * n, vr, MatV->Column(c));
    MatV->Changed();
    for (int i = 1; i <= n; ++i)
        VecW->SetVal(i, cells.w[static_cast<std::size_t>(i) - 1]);
    return ok;
}
