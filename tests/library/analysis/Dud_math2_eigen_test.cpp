// Tests of the covariance modes, the Jacobi eigen-analysis (against Eigen's
// SelfAdjointEigenSolver) and the principal components.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using math2_test::SetRows;

// A random symmetric n x n matrix (full, both triangles set).
void RandomSymmetric(TMatrix& m, int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-5, 5);
    m.Resize(n, n);
    for (int r = 1; r <= n; ++r)
        for (int c = r; c <= n; ++c) {
            const double v = u(rng);
            m.SetVal(c, r, v);
            m.SetVal(r, c, v);
        }
}

// Each case also starts from an empty eigen store (it is process-wide).
class Eigen_ : public math2_test::MathGlobalsTest {
protected:
    void SetUp() override {
        MathGlobalsTest::SetUp();
        RemoveEigenMatrix();
    }
};

using Covariance = Eigen_;
using EigenAnalysis = Eigen_;
using PrincComp = Eigen_;

const std::vector<std::vector<double>> kData = {
    {1.0, 2.0, -1.0}, {2.5, 0.5, 3.0}, {-0.5, 4.0, 2.0}, {3.0, 1.0, 0.0}, {0.0, -2.0, 1.5}};

// The Part's formulas computed directly over columns c0..c1 and rows r0..r1 (1-based).
double ExpectedCell(int mode, int ci, int cj, int r0, int r1) {
    const int N = r1 - r0 + 1;
    auto x = [&](int c, int r) { return kData[r - 1][c - 1]; };
    double mi = 0, mj = 0, si = 0, sii = 0, sj = 0, sjj = 0;
    for (int r = r0; r <= r1; ++r) {
        si += x(ci, r), sii += x(ci, r) * x(ci, r);
        sj += x(cj, r), sjj += x(cj, r) * x(cj, r);
    }
    mi = si / N, mj = sj / N;
    const double vi = (sii - si * si / N) / (N - 1), vj = (sjj - sj * sj / N) / (N - 1);
    double raw = 0, cen = 0, diff = 0;
    for (int r = r0; r <= r1; ++r) {
        raw += x(ci, r) * x(cj, r);
        cen += (x(ci, r) - mi) * (x(cj, r) - mj);
        diff += (x(ci, r) - x(cj, r)) * (x(ci, r) - x(cj, r));
    }
    const double corr = cen / std::sqrt(vi * vj) / (N - 1);
    switch (mode) {
    case 0:
        return raw / (N - 1);
    case 1:
        return cen / (N - 1);
    case 2:
        return ci == cj ? 1.0 : corr;
    case 3:
        return corr * corr;
    case 4:
        return diff / (N - 1);
    default:
        return 0;
    }
}

TEST_F(Covariance, ModesMatchTheirFormulasOnWholeMatrixAndSubBlock) {
    TMatrix in, out;
    SetRows(in, kData);
    struct Case {
        int LoC, HiC, LoR, HiR;
        int c0, r0, r1; // the block the bounds resolve to
        const char* Why;
    };
    const Case cases[] = {{0, 0, 0, 0, 1, 1, 5, "all bounds 0 cover the whole matrix"},
                          {2, 3, 2, 4, 2, 2, 4, "a block: cell (i, j) refers to LoC + i - 1"}};
    for (const Case& k : cases)
        for (int mode = 0; mode <= 5; ++mode) {
            SCOPED_TRACE(std::string(k.Why) + ", mode " + std::to_string(mode));
            const int n = k.LoC == 0 ? 3 : k.HiC - k.LoC + 1;
            out.Resize(n, n);
            out.Fill(-99);
            ASSERT_TRUE(CalcCovar(&in, &out, k.LoC, k.HiC, k.LoR, k.HiR, mode));
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    EXPECT_NEAR(out.GetVal(i, j),
                                ExpectedCell(mode, k.c0 + i - 1, k.c0 + j - 1, k.r0, k.r1), 1e-12)
                        << i << "," << j;
        }
}

TEST_F(Covariance, ConstantColumnCorrelatesZeroWithDiagonalOne) {
    TMatrix in, out;
    SetRows(in, {{1, 7}, {2, 7}, {4, 7}, {8, 7}});
    out.Resize(2, 2);
    ASSERT_TRUE(CalcCovar(&in, &out, 0, 0, 0, 0, 2));
    EXPECT_EQ(out.GetVal(1, 2), 0.0);
    EXPECT_EQ(out.GetVal(2, 1), 0.0);
    EXPECT_EQ(out.GetVal(1, 1), 1.0);
    EXPECT_EQ(out.GetVal(2, 2), 1.0);
    // A constant column that the one-pass variance leaves slightly off zero
    // still gives a finite result.
    SetRows(in, {{1, 0.1}, {2, 0.1}, {4, 0.1}});
    ASSERT_TRUE(CalcCovar(&in, &out, 0, 0, 0, 0, 2));
    EXPECT_TRUE(std::isfinite(out.GetVal(1, 2)));
}

TEST_F(Covariance, RefusalsSingleRowAndAbort) {
    TMatrix in, out;
    SetRows(in, kData);
    out.Resize(2, 3); // one column short
    out.Fill(5);
    EXPECT_FALSE(CalcCovar(&in, &out, 0, 0, 0, 0, 1));
    EXPECT_EQ(out.GetVal(1, 1), 5.0);
    EXPECT_FALSE(CalcCovar(nullptr, &out, 0, 0, 0, 0, 1));

    // A single row: 0 cells, never infinity (mode 2 keeps its diagonal of 1).
    out.Resize(3, 3);
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(CalcCovar(&in, &out, 0, 0, 2, 2, mode));
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(out.GetVal(i, j), mode == 2 && i == j ? 1.0 : 0.0);
    }

    // AbortMathProc is cleared on entry; set during the run it gives false.
    AbortMathProc = true;
    EXPECT_TRUE(CalcCovar(&in, &out, 0, 0, 0, 0, 1));
    MathFeedBackProc = [](double) { AbortMathProc = true; };
    EXPECT_FALSE(CalcCovar(&in, &out, 0, 0, 0, 0, 1));
}

TEST_F(EigenAnalysis, DiagonalInputConvergesAtTheFirstPass) {
    TMatrix m;
    SetRows(m, {{3, 0, 0}, {0, -1, 0}, {0, 0, 2}});
    const double before = ProcStat;
    ASSERT_TRUE(CalcEigVec(&m));
    EXPECT_EQ(ProcStat - before, 1.0); // one pass, no sweep
    EXPECT_EQ(GetEigenSize(), 3);
    const double diag[] = {3, -1, 2};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(GetEigenResult(k, 0), diag[k - 1]);
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(GetEigenResult(k, c), c == k ? 1.0 : 0.0);
    }
}

TEST_F(EigenAnalysis, TwoByTwoConvergesInOneSweep) {
    TMatrix m;
    SetRows(m, {{2, 1}, {1, 2}});
    const double before = ProcStat;
    ASSERT_TRUE(CalcEigVec(&m));
    EXPECT_EQ(ProcStat - before, 3.0); // pass 1, its one pair, pass 2 finds sm = 0
    std::vector<double> ev = {GetEigenResult(1, 0), GetEigenResult(2, 0)};
    std::sort(ev.begin(), ev.end());
    EXPECT_NEAR(ev[0], 1, 1e-15);
    EXPECT_NEAR(ev[1], 3, 1e-15);
}

TEST_F(EigenAnalysis, TooLargeInputLeavesTheStoreAndSizeAlone) {
    TMatrix m;
    SetRows(m, {{2, 1}, {1, 2}});
    ASSERT_TRUE(CalcEigVec(&m));
    const double ev1 = GetEigenResult(1, 0);
    TMatrix big;
    big.Resize(10001, 1);
    EXPECT_FALSE(CalcEigVec(&big));
    EXPECT_EQ(GetEigenSize(), 2);
    EXPECT_EQ(GetEigenResult(1, 0), ev1);
}

TEST_F(EigenAnalysis, ANaNOrInfinityIsRefusedAndLeavesTheStore) {
    // Once true with a NaN eigenvalue.
    TMatrix m;
    SetRows(m, {{2, 1}, {1, 2}});
    ASSERT_TRUE(CalcEigVec(&m));
    const double ev1 = GetEigenResult(1, 0);
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (const auto& [c, r] : {std::pair{1, 1}, {3, 1}, {3, 3}}) {
            TMatrix n;
            SetRows(n, {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}});
            n.SetVal(c, r, bad);
            EXPECT_FALSE(CalcEigVec(&n)) << bad << " at " << c << "," << r;
            EXPECT_EQ(GetEigenSize(), 2);
            EXPECT_EQ(GetEigenResult(1, 0), ev1);
        }
    // The lower triangle is not read.
    TMatrix lower;
    SetRows(lower, {{2, 1}, {std::numeric_limits<double>::quiet_NaN(), 2}});
    EXPECT_TRUE(CalcEigVec(&lower));
}

TEST_F(EigenAnalysis, StoreReadsZeroWhenEmptyOrOutOfRange) {
    EXPECT_EQ(GetEigenResult(1, 0), 0.0);
    TMatrix m;
    SetRows(m, {{2, 1}, {1, 2}});
    ASSERT_TRUE(CalcEigVec(&m));
    EXPECT_NE(GetEigenResult(2, 2), 0.0);
    for (auto [e, c] : {std::pair{0, 0}, {3, 0}, {1, -1}, {1, 3}})
        EXPECT_EQ(GetEigenResult(e, c), 0.0) << e << "," << c;
    RemoveEigenMatrix();
    EXPECT_EQ(GetEigenResult(1, 0), 0.0);
    EXPECT_EQ(GetEigenResult(1, 1), 0.0);
    EXPECT_EQ(GetEigenSize(), 2);
}

TEST_F(EigenAnalysis, RandomSymmetricMatricesAgreeWithEigen) {
    for (int n : {3, 4, 7, 12, 25, 40, 60}) {
        SCOPED_TRACE(n);
        TMatrix m, orig;
        RandomSymmetric(m, n, 100 + static_cast<unsigned>(n));
        orig.Clone(&m);
        Eigen::MatrixXd a(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                a(r, c) = m.GetVal(c + 1, r + 1);
        ASSERT_TRUE(CalcEigVec(&m));

        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> ref(a);
        std::vector<double> ours;
        for (int k = 1; k <= n; ++k)
            ours.push_back(GetEigenResult(k, 0));
        std::sort(ours.begin(), ours.end());
        const double scale = ref.eigenvalues().cwiseAbs().maxCoeff();
        for (int k = 0; k < n; ++k)
            EXPECT_LE(std::fabs(ours[static_cast<std::size_t>(k)] - ref.eigenvalues()(k)),
                      1e-10 * scale);

        for (int k = 1; k <= n; ++k) {
            Eigen::VectorXd v(n);
            for (int c = 1; c <= n; ++c)
                v(c - 1) = GetEigenResult(k, c);
            EXPECT_NEAR(v.norm(), 1.0, 1e-12);
            EXPECT_LE((a * v - GetEigenResult(k, 0) * v).norm(), 1e-10 * scale);
        }
        // Upper triangle zero; diagonal and lower triangle as given.
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c) {
                if (c > r) {
                    EXPECT_EQ(m.GetVal(c, r), 0.0);
                } else {
                    EXPECT_EQ(m.GetVal(c, r), orig.GetVal(c, r));
                }
            }
    }
}

TEST_F(EigenAnalysis, AbortEndsWithFalse) {
    TMatrix m;
    RandomSymmetric(m, 8, 5);
    int calls = 0;
    MathFeedBackProc = [&](double) {
        if (++calls == 10)
            AbortMathProc = true;
    };
    EXPECT_FALSE(CalcEigVec(&m));
    EXPECT_EQ(calls, 10);
}

TEST_F(PrincComp, NormalizedEigenvaluesSumToOneAndDescend) {
    TMatrix in, cov;
    std::mt19937 rng(11);
    std::normal_distribution<double> g(0, 1);
    in.Resize(4, 30);
    for (int r = 1; r <= 30; ++r) {
        const double t = g(rng);
        in.SetVal(1, r, 3 * t + 0.1 * g(rng));
        in.SetVal(2, r, -t + 0.5 * g(rng));
        in.SetVal(3, r, g(rng));
        in.SetVal(4, r, 0.2 * g(rng));
    }
    ASSERT_TRUE(CalcPrincComp(&in, 1, 4, 0, 0, 1));
    cov.Resize(4, 4);
    ASSERT_TRUE(CalcCovar(&in, &cov, 0, 0, 0, 0, 1));
    Eigen::Matrix4d c;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            c(r, k) = cov.GetVal(k + 1, r + 1);
    const double trace = c.trace(); // eigenvalues of a covariance are >= 0
    double sum = 0;
    for (int k = 1; k <= 4; ++k) {
        const double lambda = GetEigenResult(k, 0);
        sum += lambda;
        if (k > 1) {
            EXPECT_GE(GetEigenResult(k - 1, 0), lambda);
        }
        Eigen::Vector4d v;
        for (int i = 1; i <= 4; ++i)
            v(i - 1) = GetEigenResult(k, i);
        EXPECT_LE((c * v - lambda * trace * v).norm(), 1e-10 * trace) << k;
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);

    // Bounds 0, 0 size the work matrix 1 x 1 before they are widened.
    EXPECT_FALSE(CalcPrincComp(&in, 0, 0, 0, 0, 1));
}

} // namespace
