// The singular value decomposition of a matrix: Householder reduction to
// bidiagonal form followed by implicitly shifted QR iteration.

#include "Dud_matrix.h"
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

} // namespace

namespace dud_detail {

bool SingValDecompCells(int m, int n, double* a, double* v, double* w) {
    // Indices from 1 as in the textbook formulation: A(r, c), V(r, c), W(i).
    const auto A = [a, m](int r, int c) -> double& {
        return a[static_cast<std::ptrdiff_t>(c - 1) * m + (r - 1)];
    };
    const auto V = [v, n](int r, int c) -> double& {
        return v[static_cast<std::ptrdiff_t>(c - 1) * n + (r - 1)];
    };
    const auto W = [w](int i) -> double& { return w[i - 1]; };
    const auto Col = [a, m](int c) { return a + static_cast<std::ptrdiff_t>(c - 1) * m - 1; };
    const auto VCol = [v, n](int c) { return v + static_cast<std::ptrdiff_t>(c - 1) * n - 1; };

    std::vector<double> rv1Store(static_cast<std::size_t>(n) + 1);
    double* rv1 = rv1Store.data(); // rv1[1..n]
    std::vector<double> work(static_cast<std::size_t>(std::max(m, n)) + 1);
    double g = 0.0;
    double scale = 0.0;
    double anorm = 0.0;
    double s = 0.0;
    double f = 0.0;
    double h = 0.0;
    int l = 1;

    // Phase 1: Householder reduction to bidiagonal form.
    for (int i = 1; i <= n; ++i) {
        l = i + 1;
        rv1[i] = scale * g;
        g = s = scale = 0.0;
        if (i <= m) {
            double* ai = Col(i);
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
                        double* aj = Col(j);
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
        W(i) = scale * g;
        g = s = scale = 0.0;
        if (i <= m && i != n) {
            for (int k = l; k <= n; ++k)
                scale += std::fabs(A(i, k));
            if (scale != 0.0) {
                for (int k = l; k <= n; ++k) {
                    A(i, k) /= scale;
                    s += A(i, k) * A(i, k);
                }
                f = A(i, l);
                g = -TransferSign(std::sqrt(s), f);
                h = f * g - s;
                A(i, l) = f - g;
                for (int k = l; k <= n; ++k)
                    rv1[k] = A(i, k) / h;
                if (i != m) {
                    // For every row j > i: s_j := the dot product of rows j and i
                    // over columns l..n, then row j += s_j x rv1. Run column by
                    // column so that the cells are read in storage order; each s_j
                    // is still summed over k ascending.
                    double* sj = work.data(); // sj[j] for j = l..m
                    std::fill(sj + l, sj + m + 1, 0.0);
                    for (int k = l; k <= n; ++k) {
                        const double* ak = Col(k);
                        const double aik = ak[i];
                        for (int j = l; j <= m; ++j)
                            sj[j] += ak[j] * aik;
                    }
                    for (int k = l; k <= n; ++k) {
                        double* ak = Col(k);
                        const double r = rv1[k];
                        for (int j = l; j <= m; ++j)
                            ak[j] += sj[j] * r;
                    }
                }
                for (int k = l; k <= n; ++k)
                    A(i, k) *= scale;
            }
        }
        anorm = MaxOfTwo(std::fabs(W(i)) + std::fabs(rv1[i]), anorm);
        if (!Step())
            return false;
    }

    // Phase 2: accumulation of the right-hand transformations.
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            if (g != 0.0) {
                double* vi = VCol(i);
                for (int j = l; j <= n; ++j)
                    vi[j] = (A(i, j) / A(i, l)) / g;
                double* ri = work.data(); // row i of A, columns l..n
                for (int k = l; k <= n; ++k)
                    ri[k] = A(i, k);
                for (int j = l; j <= n; ++j) {
                    double* vj = VCol(j);
                    s = 0.0;
                    for (int k = l; k <= n; ++k)
                        s += ri[k] * vj[k];
                    for (int k = l; k <= n; ++k)
                        vj[k] += s * vi[k];
                }
            }
            for (int j = l; j <= n; ++j)
                V(i, j) = V(j, i) = 0.0;
        }
        V(i, i) = 1.0;
        g = rv1[i];
        l = i;
        if (!Step())
            return false;
    }

    // Phase 3: accumulation of the left-hand transformations.
    for (int i = n; i >= 1; --i) {
        l = i + 1;
        g = W(i);
        for (int j = l; j <= n; ++j)
            A(i, j) = 0.0;
        double* ai = Col(i);
        if (g != 0.0) {
            g = 1.0 / g;
            if (i != n)
                for (int j = l; j <= n; ++j) {
                    double* aj = Col(j);
                    s = 0.0;
                    for (int k = l; k <= m; ++k)
                        s += ai[k] * aj[k];
                    f = (s / ai[i]) * g;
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

    // Rotates columns p and q of a block (rows 1..rows): p := p c + q s,
    // q := q c - p s.
    const auto rotate = [](double* p, double* q, int rows, double c, double s) {
        for (int r = 1; r <= rows; ++r) {
            const double y = p[r];
            const double z = q[r];
            p[r] = y * c + z * s;
            q[r] = z * c - y * s;
        }
    };

    // Phase 4: diagonalisation of the bidiagonal form.
    bool converged = true;
    for (int k = n; k >= 1; --k) {
        for (int its = 1; its <= 30; ++its) {
            bool cancel = true;
            int nm = 0;
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                // rv1[1] is 0, so the search ends at l = 1 (checked as well, so
                // that a norm that is not a number cannot lead below it).
                if (l == 1 || Negligible(rv1[l], anorm)) {
                    cancel = false;
                    break;
                }
                if (Negligible(W(nm), anorm))
                    break;
            }
            if (cancel) {
                double c = 0.0;
                s = 1.0;
                for (int i = l; i <= k; ++i) {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (Negligible(f, anorm))
                        continue;
                    g = W(i);
                    h = std::sqrt(f * f + g * g);
                    W(i) = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    rotate(Col(nm), Col(i), m, c, s);
                }
            }
            double z = W(k);
            if (l == k) {
                if (z < 0.0) {
                    W(k) = -z;
                    double* vk = VCol(k);
                    for (int j = 1; j <= n; ++j)
                        vk[j] = -vk[j];
                }
                break;
            }
            if (its == 30)
                converged = false;
            double x = W(l);
            nm = k - 1;
            double y = W(nm);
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
                y = W(i);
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
                rotate(VCol(j), VCol(i), n, c, s);
                z = std::sqrt(f * f + h * h);
                W(j) = z;
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                rotate(Col(j), Col(i), m, c, s);
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            W(k) = x;
        }
        if (!Step())
            return false;
    }
    return converged;
}

} // namespace dud_detail

bool MatrixSingValDecomp(TMatrix* MatA, TMatrix* MatV, TVector* VecW) {
    if (MatA == nullptr || MatV == nullptr || VecW == nullptr)
        return false;
    const int m = MatA->NrOfRows();
    const int n = MatA->NrOfColumns();
    if (m < n)
        return false;
    const std::size_t mn = static_cast<std::size_t>(m) * n;
    std::vector<double> a, v, w;
    try {
        a.resize(mn);
        v.resize(static_cast<std::size_t>(n) * n);
        w.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        MatA->RaiseOutOfMemory();
    }
    for (int c = 1; c <= n; ++c)
        std::copy_n(MatA->Column(c), m, a.data() + static_cast<std::size_t>(c - 1) * m);
    bool ok = false;
    try {
        ok = dud_detail::SingValDecompCells(m, n, a.data(), v.data(), w.data());
    } catch (const std::bad_alloc&) {
        MatA->RaiseOutOfMemory();
    }
    if (!ok && AbortMathProc.load())
        return false;
    for (int c = 1; c <= n; ++c)
        std::copy_n(a.data() + static_cast<std::size_t>(c - 1) * m, m, MatA->Column(c));
    MatA->Changed();
    // The caller sized V and W; cells that do not fit are dropped.
    const int vc = std::min(n, MatV->NrOfColumns());
    const int vr = std::min(n, MatV->NrOfRows());
    for (int c = 1; c <= vc; ++c)
        std::copy_n(v.data() + static_cast<std::size_t>(c - 1) * n, vr, MatV->Column(c));
    MatV->Changed();
    for (int i = 1; i <= n; ++i)
        VecW->SetVal(i, w[static_cast<std::size_t>(i) - 1]);
    return ok;
}
