// Tests of the matrix linear algebra: transposition, norms, determinant, LU,
// Cholesky, inversion, balancing and differencing.

#include "Dud_matrix.h"
#include "MatrixTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A matrix from its rows.
void SetRows(TMatrix& m, const std::vector<std::vector<double>>& rows) {
    const int nr = static_cast<int>(rows.size());
    const int nc = nr ? static_cast<int>(rows[0].size()) : 0;
    m.Resize(nc, nr);
    for (int r = 1; r <= nr; ++r)
        for (int c = 1; c <= nc; ++c)
            m.SetVal(c, r, rows[r - 1][c - 1]);
}

// Row r, column c (both from 1) of m.
double At(const TMatrix& m, int r, int c) {
    return m.Elem(c, r);
}

// The matrix's rows, for whole-matrix comparisons.
std::vector<std::vector<double>> Rows(const TMatrix& m) {
    std::vector<std::vector<double>> rows(m.NrOfRows(), std::vector<double>(m.NrOfColumns()));
    for (int r = 1; r <= m.NrOfRows(); ++r)
        for (int c = 1; c <= m.NrOfColumns(); ++c)
            rows[r - 1][c - 1] = At(m, r, c);
    return rows;
}

class MatrixLinalg : public matrix_test::MathHooksTest {};

TEST_F(MatrixLinalg, TransposeSwapsCellsAndFiresOnce) {
    TMatrix m;
    SetRows(m, {{1, 2, 3}, {4, 5, 6}});
    int events = 0;
    m.OnChange = [&](TObject*) { ++events; };
    EXPECT_TRUE(m.Transpose());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{1, 4}, {2, 5}, {3, 6}}));

    // Large enough to cross the tiles, odd sizes.
    TMatrix big;
    matrix_test::FillRandom(big, 37, 70, 5);
    TMatrix orig;
    orig.Assign(&big);
    big.Transpose();
    EXPECT_TRUE(matrix_test::SameBits(big, 70, 37, [&](int c, int r) { return orig.Elem(r, c); }));

    TMatrix empty;
    empty.Resize(3, 0);
    EXPECT_TRUE(empty.Transpose());
    EXPECT_EQ(empty.NrOfColumns(), 0);
    EXPECT_EQ(empty.NrOfRows(), 3);
}

TEST_F(MatrixLinalg, Norms) {
    TMatrix m;
    SetRows(m, {{1, -2}, {3, 4}});
    EXPECT_EQ(m.Norm(ntColwise), 6.0);
    EXPECT_EQ(m.Norm(ntRowwise), 7.0);
    EXPECT_DOUBLE_EQ(m.Norm(ntFrobenius), std::sqrt(30.0));
    EXPECT_NEAR(m.Norm(ntSpectral), std::sqrt(15.0 + std::sqrt(125.0)), 1e-12);
    EXPECT_NEAR(m.Norm(ntSpectral), 5.117, 1e-3);
    EXPECT_EQ(m.Norm(static_cast<TNormType>(9)), 0.0);

    // Fewer rows than columns: the transposed copy has the same values.
    TMatrix wide;
    SetRows(wide, {{3, 0, 4}});
    EXPECT_NEAR(wide.Norm(ntSpectral), 5.0, 1e-14);
    wide.Resize(0, 0);
    EXPECT_EQ(wide.Norm(ntSpectral), 0.0);
    EXPECT_EQ(wide.Norm(ntColwise), 0.0);
}

TEST_F(MatrixLinalg, SpectralNormFailureRaisesThePlainMessage) {
    TMatrix m;
    SetRows(m, {{1, -2}, {3, 4}});
    m.SetName(QStringLiteral("Mat1"));
    AbortMathProc = true;
    try {
        m.Norm(ntSpectral);
        FAIL() << "no exception";
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("near singular covariance matrix"));
    }
}

TEST_F(MatrixLinalg, Determinant) {
    struct Case {
        std::vector<std::vector<double>> rows;
        double det;
    };
    const Case cases[] = {
        {{{0, 1}, {1, 0}}, -1.0}, {{{2, 0}, {0, 3}}, 6.0},  {{{1, 2, 3}, {4, 5, 6}}, 0.0},
        {{{1, 2}, {0, 0}}, 0.0},  {{{4, 3}, {6, 3}}, -6.0}, {{{1, 2}, {2, 4}}, 0.0},
    };
    for (const auto& tc : cases) {
        TMatrix m;
        SetRows(m, tc.rows);
        EXPECT_NEAR(m.Determinant(), tc.det, 1e-14) << tc.rows.size() << " " << tc.rows[0][0];
    }
}

TEST_F(MatrixLinalg, LUdecompositionLaterRowWinsTie) {
    TMatrix m, L, U;
    SetRows(m, {{4, 3}, {6, 3}});
    int numPerm = 0;
    EXPECT_TRUE(m.LUdecomposition(&L, &U, numPerm));
    EXPECT_EQ(numPerm, -1);
    EXPECT_EQ(Rows(L), (std::vector<std::vector<double>>{{1, 0}, {2.0 / 3.0, 1}}));
    EXPECT_EQ(Rows(U), (std::vector<std::vector<double>>{{6, 3}, {0, 1}}));
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{4, 3}, {6, 3}}));
}

TEST_F(MatrixLinalg, LUdecompositionBadArgumentsChangeNothing) {
    TMatrix m, L, U;
    SetRows(m, {{4, 3}, {6, 3}});
    SetRows(L, {{7}});
    SetRows(U, {{8}});
    int numPerm = 5;
    EXPECT_FALSE(m.LUdecomposition(nullptr, &U, numPerm));
    EXPECT_EQ(numPerm, 1);
    EXPECT_FALSE(m.LUdecomposition(&L, nullptr, numPerm));
    TMatrix wide;
    SetRows(wide, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(wide.LUdecomposition(&L, &U, numPerm));
    EXPECT_EQ(Rows(L), (std::vector<std::vector<double>>{{7}}));
    EXPECT_EQ(Rows(U), (std::vector<std::vector<double>>{{8}}));

    // A zero row: L stays 0, U is the copy.
    TMatrix z;
    SetRows(z, {{1, 2}, {0, 0}});
    EXPECT_FALSE(z.LUdecomposition(&L, &U, numPerm));
    EXPECT_EQ(Rows(L), (std::vector<std::vector<double>>{{0, 0}, {0, 0}}));
    EXPECT_EQ(Rows(U), Rows(z));

    // The matrix may receive its own U.
    EXPECT_TRUE(m.LUdecomposition(&L, &m, numPerm));
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{6, 3}, {0, 1}}));
}

TEST_F(MatrixLinalg, Invert) {
    TMatrix m;
    SetRows(m, {{2, 0}, {0, 4}});
    int events = 0;
    m.OnChange = [&](TObject*) { ++events; };
    EXPECT_TRUE(m.Invert());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{0.5, 0}, {0, 0.25}}));

    // A singular matrix keeps its cells; Changed still fires.
    TMatrix s;
    SetRows(s, {{1, 2}, {2, 4}});
    events = 0;
    s.OnChange = [&](TObject*) { ++events; };
    EXPECT_FALSE(s.Invert());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Rows(s), (std::vector<std::vector<double>>{{1, 2}, {2, 4}}));

    TMatrix wide;
    SetRows(wide, {{1, 2, 3}});
    EXPECT_FALSE(wide.Invert());
    wide.Resize(0, 0);
    EXPECT_FALSE(wide.Invert());
}

TEST_F(MatrixLinalg, InvertProgressAndAbort) {
    TMatrix m;
    SetRows(m, {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}});
    std::vector<double> seen;
    MathFeedBackProc = [&](double stat) { seen.push_back(stat); };
    ProcStat = 10.0;
    EXPECT_TRUE(m.Invert());
    EXPECT_EQ(ProcStat.load(), 16.0); // 3 columns decomposed, 3 solved
    EXPECT_EQ(seen, (std::vector<double>{11, 12, 13, 14, 15, 16}));

    // An abort from the feedback stops the work and leaves the cells as they were.
    for (int stopAt : {1, 4}) {
        TMatrix a;
        SetRows(a, {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}});
        ResetHooks();
        MathFeedBackProc = [&](double stat) {
            if (stat >= stopAt)
                AbortMathProc = true;
        };
        EXPECT_FALSE(a.Invert()) << stopAt;
        EXPECT_EQ(ProcStat.load(), stopAt);
        EXPECT_EQ(Rows(a), (std::vector<std::vector<double>>{{4, 1, 2}, {1, 5, 3}, {2, 3, 6}}));
    }
    ResetHooks();
    AbortMathProc = true; // set before the call: stops at the row scales
    EXPECT_FALSE(m.Invert());
    EXPECT_EQ(ProcStat.load(), 0.0);
}

// The textbook Crout loops with scaled partial pivoting, on rows, as a reference.
struct CroutResult {
    bool ok = true;
    int numPerm = 1;
    std::vector<std::vector<double>> lu;
    std::vector<int> perm;
};

CroutResult PlainCrout(std::vector<std::vector<double>> a) {
    const int n = static_cast<int>(a.size());
    CroutResult res;
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i) {
        double big = 0;
        for (int j = 0; j < n; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        if (big == 0) {
            res.ok = false;
            return res;
        }
        s[i] = 1 / big;
    }
    res.perm.resize(n);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0;
        int p = j;
        for (int i = j; i < n; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            if (s[i] * std::fabs(sum) >= big) {
                big = s[i] * std::fabs(sum);
                p = i;
            }
        }
        if (p != j) {
            std::swap(a[p], a[j]);
            res.numPerm = -res.numPerm;
            s[p] = s[j];
        }
        res.perm[j] = p;
        if (std::fabs(a[j][j]) < 1e-100) {
            res.ok = false;
            a[j][j] = 1e-100;
        }
        if (j < n - 1)
            for (int i = j + 1; i < n; ++i)
                a[i][j] /= a[j][j];
    }
    res.lu = a;
    return res;
}

// The inverse from the reference factors, column by column.
std::vector<std::vector<double>> PlainInverse(const CroutResult& f) {
    const int n = static_cast<int>(f.lu.size());
    std::vector<std::vector<double>> inv(n, std::vector<double>(n));
    for (int j = 0; j < n; ++j) {
        std::vector<double> b(n, 0.0);
        b[j] = 1;
        for (int i = 0; i < n; ++i) {
            std::swap(b[i], b[f.perm[i]]);
            for (int k = 0; k < i; ++k)
                b[i] -= f.lu[i][k] * b[k];
        }
        for (int i = n - 1; i >= 0; --i) {
            for (int k = i + 1; k < n; ++k)
                b[i] -= f.lu[i][k] * b[k];
            b[i] /= f.lu[i][i];
        }
        for (int i = 0; i < n; ++i)
            inv[i][j] = b[i];
    }
    return inv;
}

bool Close(double got, double want, double rel) {
    return std::fabs(got - want) <= rel * std::max(1.0, std::fabs(want));
}

TEST_F(MatrixLinalg, LUAndInverseAgreeWithPlainCrout) {
    std::mt19937_64 gen(31);
    std::uniform_real_distribution<double> real(-10.0, 10.0);
    std::uniform_int_distribution<int> small(-3, 3); // many ties among the scaled candidates
    for (int n : {1, 2, 3, 7, 16, 33, 64, 101, 300}) {
        for (bool ties : {false, true}) {
            if (n == 300 && ties)
                continue;
            std::vector<std::vector<double>> rows(n, std::vector<double>(n));
            for (auto& row : rows)
                for (double& x : row)
                    x = ties ? small(gen) : real(gen);
            for (int i = 0; i < n; ++i)
                rows[i][i] += ties ? 1 : 0; // keep some rows away from zero
            const CroutResult ref = PlainCrout(rows);
            TMatrix m, L, U;
            SetRows(m, rows);
            int numPerm = 0;
            const bool ok = m.LUdecomposition(&L, &U, numPerm);
            ASSERT_EQ(ok, ref.ok) << n << " " << ties;
            if (!ok)
                continue;
            EXPECT_EQ(numPerm, ref.numPerm) << n;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const double l = r > c ? ref.lu[r][c] : (r == c ? 1.0 : 0.0);
                    const double u = r <= c ? ref.lu[r][c] : 0.0;
                    ASSERT_TRUE(Close(At(L, r + 1, c + 1), l, 1e-12))
                        << n << " L " << r << " " << c;
                    ASSERT_TRUE(Close(At(U, r + 1, c + 1), u, 1e-12))
                        << n << " U " << r << " " << c;
                }
            const auto inv = PlainInverse(ref);
            TMatrix mi;
            mi.Assign(&m);
            ASSERT_TRUE(mi.Invert());
            double scale = 0;
            for (const auto& row : inv)
                for (double x : row)
                    scale = std::max(scale, std::fabs(x));
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    ASSERT_TRUE(Close(At(mi, r + 1, c + 1), inv[r][c], 1e-12 * scale))
                        << n << " inverse " << r << " " << c;
            TMatrix prod;
            ASSERT_TRUE(m.Multiply(&mi, &prod));
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= n; ++c)
                    ASSERT_NEAR(At(prod, r, c), r == c ? 1.0 : 0.0, 1e-10) << n;
        }
    }
}

// Sizes that span several of the decomposition's column blocks: every factor,
// the sign and the determinant equal the plain loops bit for bit, also when a
// late pivot vanishes (two equal rows) and is replaced by 1e-100.
TEST_F(MatrixLinalg, LUMatchesPlainCroutBitForBitAcrossBlocks) {
    struct Case {
        int n;
        bool ties;
        bool equalRows;
    };
    std::mt19937_64 gen(32);
    const Case cases[] = {{200, false, false}, {150, true, false}, {170, false, true}};
    for (const Case& k : cases) {
        std::uniform_real_distribution<double> real(-10.0, 10.0);
        std::uniform_int_distribution<int> small(-3, 3);
        std::vector<std::vector<double>> rows(k.n, std::vector<double>(k.n));
        for (int i = 0; i < k.n; ++i)
            for (int j = 0; j < k.n; ++j)
                rows[i][j] = k.ties ? small(gen) + (i == j ? 1 : 0) : real(gen);
        if (k.equalRows)
            rows[150] = rows[3];
        const CroutResult ref = PlainCrout(rows);
        ASSERT_EQ(ref.ok, !k.equalRows);
        TMatrix m, L, U;
        SetRows(m, rows);
        int numPerm = 0;
        EXPECT_EQ(m.LUdecomposition(&L, &U, numPerm), ref.ok) << k.n;
        EXPECT_EQ(numPerm, ref.numPerm) << k.n;
        // A failed decomposition leaves L 0 and U the combined factors.
        EXPECT_TRUE(matrix_test::SameBits(U, k.n, k.n, [&](int c, int r) {
            return r <= c || !ref.ok ? ref.lu[r - 1][c - 1] : 0.0;
        })) << k.n;
        EXPECT_TRUE(matrix_test::SameBits(L, k.n, k.n, [&](int c, int r) {
            if (!ref.ok)
                return 0.0;
            return r > c ? ref.lu[r - 1][c - 1] : (r == c ? 1.0 : 0.0);
        })) << k.n;
        double det = ref.ok ? ref.numPerm : 0.0;
        for (int i = 0; i < k.n && ref.ok; ++i)
            det *= ref.lu[i][i];
        EXPECT_EQ(matrix_test::Bits(m.Determinant()), matrix_test::Bits(det)) << k.n;
    }
}

TEST_F(MatrixLinalg, CholeskyDecomp) {
    TMatrix m, L;
    SetRows(m, {{4, 2}, {2, 3}});
    int events = 0;
    m.OnChange = [&](TObject*) { ++events; };
    EXPECT_TRUE(m.CholeskyDecomp(&L));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Rows(L), (std::vector<std::vector<double>>{{2, 0}, {1, std::sqrt(2.0)}}));
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{4, 1}, {2, 3}}));

    // Only the lower triangle is read; L L^T reproduces a larger matrix.
    TMatrix b, Lb;
    SetRows(b, {{4, 99, 99}, {2, 10, 99}, {-2, 1, 9}});
    ASSERT_TRUE(b.CholeskyDecomp(&Lb));
    TMatrix back;
    ASSERT_TRUE(Lb.MultiplyTransposed(&Lb, &back));
    EXPECT_EQ(Rows(back), (std::vector<std::vector<double>>{{4, 2, -2}, {2, 10, 1}, {-2, 1, 9}}));

    TMatrix notPd;
    SetRows(notPd, {{1, 2}, {2, 1}});
    EXPECT_FALSE(notPd.CholeskyDecomp(&L));
    TMatrix wide;
    SetRows(wide, {{1, 2}});
    EXPECT_FALSE(wide.CholeskyDecomp(&L));
    EXPECT_FALSE(m.CholeskyDecomp(nullptr));
}

// Sizes within one and across several blocks of columns worked together.
TEST_F(MatrixLinalg, CholeskyMatchesThePlainLoopsBitForBit) {
    for (int n : {21, 100}) {
        TMatrix b, a, L;
        matrix_test::FillRandom(b, n, n, 11);
        b.Square(&a, n, 1);
        for (int k = 1; k <= n; ++k)
            a.SetVal(k, k, a.Elem(k, k) + 1.0);
        TMatrix notPd;
        notPd.Assign(&a);
        // Reference: the loops on rows, the upper triangle receiving the factor.
        std::vector<std::vector<double>> u = Rows(a);
        std::vector<double> d(n);
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) {
                double sum = u[j][i];
                for (int k = i - 1; k >= 0; --k)
                    sum -= u[k][i] * u[k][j];
                if (j == i)
                    d[i] = std::sqrt(sum);
                else
                    u[i][j] = sum / d[i];
            }
        ASSERT_TRUE(a.CholeskyDecomp(&L)) << n;
        EXPECT_TRUE(matrix_test::SameBits(L, n, n, [&](int c, int r) {
            return r > c ? u[c - 1][r - 1] : (r == c ? d[r - 1] : 0.0);
        })) << n;
        EXPECT_TRUE(matrix_test::SameBits(a, n, n, [&](int c, int r) { return u[r - 1][c - 1]; }))
            << n;
        // A diagonal that fails late, in the last block.
        notPd.SetVal(n - 1, n - 1, -1.0);
        EXPECT_FALSE(notPd.CholeskyDecomp(&L)) << n;
    }
}

TEST_F(MatrixLinalg, Balance) {
    TMatrix m;
    SetRows(m, {{1, 100}, {0.01, 1}});
    int events = 0;
    m.OnChange = [&](TObject*) { ++events; };
    EXPECT_TRUE(m.Balance());
    EXPECT_EQ(events, 0);
    EXPECT_NEAR(At(m, 1, 2), 1.0, 1e-15);
    EXPECT_NEAR(At(m, 2, 1), 1.0, 1e-15);
    EXPECT_EQ(At(m, 1, 1), 1.0);
    EXPECT_EQ(At(m, 2, 2), 1.0);

    TMatrix wide;
    SetRows(wide, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(wide.Balance());
    EXPECT_EQ(Rows(wide), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}}));

    // A row without off-diagonal weight is skipped, not divided by 0.
    TMatrix z;
    SetRows(z, {{1, 0, 0}, {5, 2, 0}, {0, 3, 4}});
    EXPECT_TRUE(z.Balance());
    for (const auto& row : Rows(z))
        for (double x : row)
            EXPECT_TRUE(std::isfinite(x));
}

TEST_F(MatrixLinalg, Diff) {
    TMatrix m;
    SetRows(m, {{1, 10}, {4, 20}, {9, 40}, {16, 80}});
    int events = 0;
    m.OnChange = [&](TObject*) { ++events; };
    m.Diff(1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{3, 10}, {5, 20}, {7, 40}}));
    m.Diff(3);
    m.Diff(11);
    m.Diff(0);
    EXPECT_EQ(m.NrOfRows(), 3);
    m.Diff(2);
    EXPECT_EQ(Rows(m), (std::vector<std::vector<double>>{{0, 10}}));
}

} // namespace
