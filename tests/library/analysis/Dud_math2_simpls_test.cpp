// Tests of SimPLS (against least squares solved by Eigen) and of vertex
// component analysis on exact mixtures.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "RtlRandom.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using math2_test::FillRandom;
using math2_test::RaisedMessage;

// Least squares of every column of Y on the columns of X and a constant,
// from the normal equations: column j holds the coefficients of response j,
// the intercept last.
Eigen::MatrixXd LeastSquaresWithIntercept(const TMatrix& X, const TMatrix& Y) {
    const int N = X.NrOfRows(), nx = X.NrOfColumns(), ny = Y.NrOfColumns();
    Eigen::MatrixXd D(N, nx + 1), T(N, ny);
    for (int r = 1; r <= N; ++r) {
        for (int c = 1; c <= nx; ++c)
            D(r - 1, c - 1) = X.GetVal(c, r);
        D(r - 1, nx) = 1;
        for (int c = 1; c <= ny; ++c)
            T(r - 1, c - 1) = Y.GetVal(c, r);
    }
    return (D.transpose() * D).ldlt().solve(D.transpose() * T);
}

struct TPlsResult {
    TMatrix ScoreX, ScoreY, LoadX, LoadY, WgtX, OrthoLd, RegCoeffs;
    TVector VarX, VarY;
};

void RunSimPLS(const TMatrix& X, const TMatrix& Y, int NFact, bool Standardize, TPlsResult& out) {
    SimPLS(&X, &Y, NFact, Standardize, &out.ScoreX, &out.ScoreY, &out.LoadX, &out.LoadY, &out.WgtX,
           &out.OrthoLd, &out.VarX, &out.VarY, &out.RegCoeffs);
}

using SimPLSTest = math2_test::MathGlobalsTest;

TEST_F(SimPLSTest, MoreFactorsThanRowsOrColumnsAllowRaise) {
    struct Case {
        int N, nx;
        const char* Expected;
    } const cases[] = {
        {5, 3, "number of factors too high (max=3)"},
        {2, 3, "number of factors too high (max=2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        TMatrix X, Y;
        FillRandom(X, c.nx, c.N, 1);
        FillRandom(Y, 1, c.N, 2);
        TPlsResult out;
        const int M = std::min(c.N, c.nx);
        EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { RunSimPLS(X, Y, M + 1, false, out); }),
                  QString::fromLatin1(c.Expected));
    }
}

TEST_F(SimPLSTest, OnePredictorOneFactorGivesTheLeastSquaresLine) {
    const double xs[] = {1, 2, 4, 5, 7, 8.5};
    const double ys[] = {2.1, 3.9, 8.2, 9.7, 14.6, 16.8};
    TMatrix X, Y;
    X.Resize(1, 6);
    Y.Resize(1, 6);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 6; ++i) {
        X.SetVal(1, i + 1, xs[i]);
        Y.SetVal(1, i + 1, ys[i]);
        sx += xs[i], sy += ys[i], sxx += xs[i] * xs[i], sxy += xs[i] * ys[i];
    }
    const double slope = (6 * sxy - sx * sy) / (6 * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / 6;
    for (const bool standardize : {false, true}) {
        SCOPED_TRACE(standardize ? "standardized" : "centred");
        TPlsResult out;
        RunSimPLS(X, Y, 1, standardize, out);
        ASSERT_EQ(out.RegCoeffs.NrOfColumns(), 1);
        ASSERT_EQ(out.RegCoeffs.NrOfRows(), 2);
        EXPECT_NEAR(out.RegCoeffs.GetVal(1, 1), slope, 1e-12);
        EXPECT_NEAR(out.RegCoeffs.GetVal(1, 2), intercept, 1e-12);
    }
}

TEST_F(SimPLSTest, AllFactorsOfFullRankDataGiveLeastSquares) {
    // N x nx predictors and ny responses; the second case has more responses
    // than predictors, where the weights come from the transposed cross-product;
    // the third just one object more than the centred predictors need.
    struct Case {
        int N, nx, ny;
    } const cases[] = {{12, 4, 3}, {10, 2, 5}, {5, 4, 1}};
    for (const Case& c : cases)
        for (const bool standardize : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.N << "x" << c.nx << " -> " << c.ny
                                            << (standardize ? " standardized" : ""));
            TMatrix X, Y;
            FillRandom(X, c.nx, c.N, 11);
            FillRandom(Y, c.ny, c.N, 12);
            TPlsResult out;
            RunSimPLS(X, Y, c.nx, standardize, out);

            const int A = c.nx;
            const std::pair<const TMatrix*, std::pair<int, int>> sizes[] = {
                {&out.ScoreX, {A, c.N}},
                {&out.ScoreY, {A, c.N}},
                {&out.LoadX, {A, c.nx}},
                {&out.LoadY, {A, c.ny}},
                {&out.WgtX, {A, c.nx}},
                {&out.OrthoLd, {A, c.nx}},
                {&out.RegCoeffs, {c.ny, c.nx + 1}}};
            for (const auto& [m, size] : sizes) {
                EXPECT_EQ(m->NrOfColumns(), size.first);
                EXPECT_EQ(m->NrOfRows(), size.second);
            }
            ASSERT_EQ(out.VarX.NrOfElem(), A);

            const Eigen::MatrixXd B = LeastSquaresWithIntercept(X, Y);
            for (int j = 1; j <= c.ny; ++j)
                for (int i = 1; i <= c.nx + 1; ++i)
                    EXPECT_NEAR(out.RegCoeffs.GetVal(j, i), B(i - 1, j - 1), 1e-10)
                        << "response " << j << " row " << i;

            double varX = 0;
            for (int a = 1; a <= A; ++a)
                varX += out.VarX.GetVal(a);
            EXPECT_NEAR(varX, 1.0, 1e-12);

            // The X scores are orthonormal.
            for (int a = 1; a <= A; ++a)
                for (int b = a; b <= A; ++b) {
                    double dot = 0;
                    for (int r = 1; r <= c.N; ++r)
                        dot += out.ScoreX.GetVal(a, r) * out.ScoreX.GetVal(b, r);
                    EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-12) << a << "," << b;
                }
        }
}

TEST_F(SimPLSTest, ConstantPredictorsRaiseZeroLoadings) {
    TMatrix X, Y;
    FillRandom(Y, 1, 5, 3);
    X.Resize(2, 5);
    X.Fill(4.0);
    TPlsResult out;
    for (const bool standardize : {false, true})
        EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { RunSimPLS(X, Y, 1, standardize, out); }),
                  QStringLiteral("SIMPLS: orthogonal loadings are all zero"));
}

TEST_F(SimPLSTest, AbortEndsTheFactorLoopAndKeepsTheCoefficientsOfWhatWasStored) {
    // Six predictors and one response: the decomposition of the 6 x 1
    // cross-product takes four progress steps and leaves the counter where it
    // was, so the counter first reaches 6 at the end of factor 1's deflation.
    TMatrix X, Y;
    FillRandom(X, 6, 20, 21);
    FillRandom(Y, 1, 20, 22);
    TPlsResult one;
    RunSimPLS(X, Y, 1, false, one);

    ProcStat = 0;
    MathFeedBackProc = [](double count) {
        if (count == 6)
            AbortMathProc = true;
    };
    TPlsResult out;
    RunSimPLS(X, Y, 4, false, out);
    MathFeedBackProc = nullptr;

    ASSERT_EQ(out.ScoreX.NrOfColumns(), 4);
    for (int r = 1; r <= 20; ++r) {
        EXPECT_EQ(out.ScoreX.GetVal(1, r), one.ScoreX.GetVal(1, r));
        for (int a = 2; a <= 4; ++a)
            EXPECT_EQ(out.ScoreX.GetVal(a, r), 0.0);
    }
    for (int i = 1; i <= 7; ++i)
        EXPECT_NEAR(out.RegCoeffs.GetVal(1, i), one.RegCoeffs.GetVal(1, i), 1e-14);
}

TEST_F(SimPLSTest, RowCountsOfXAndYMustAgree) {
    TMatrix X, Y;
    FillRandom(X, 2, 6, 1);
    FillRandom(Y, 1, 5, 2);
    TPlsResult out;
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { RunSimPLS(X, Y, 1, false, out); }),
              QStringLiteral("SimPLS: XMat and YMat must have the same number of rows"));
}

// ---------------------------------------------------------------------------
// Vertex component analysis

class VertexCompAnalysisTest : public SimPLSTest {};

// m objects of n variables: the rows PureRows hold three positive pure
// signatures, every other row a mixture of them with weights summing to 1.
TMatrix& MixtureData(TMatrix& data, const std::vector<int>& PureRows, int m, int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.1, 1.0);
    const int p = static_cast<int>(PureRows.size());
    std::vector<std::vector<double>> pure(p, std::vector<double>(n));
    for (auto& s : pure)
        for (double& x : s)
            x = u(rng) * 10;
    data.Resize(n, m);
    for (int r = 1; r <= m; ++r) {
        std::vector<double> w(p, 0.0);
        const auto at = std::find(PureRows.begin(), PureRows.end(), r);
        if (at != PureRows.end()) {
            w[at - PureRows.begin()] = 1;
        } else {
            double sum = 0;
            for (double& x : w)
                sum += x = u(rng);
            for (double& x : w)
                x /= sum;
        }
        for (int c = 1; c <= n; ++c) {
            double v = 0;
            for (int k = 0; k < p; ++k)
                v += w[k] * pure[k][c - 1];
            data.SetVal(c, r, v);
        }
    }
    return data;
}

TEST_F(VertexCompAnalysisTest, ExactMixturesGiveThePureRows) {
    const std::vector<int> pureRows = {3, 8, 12};
    TMatrix data;
    MixtureData(data, pureRows, 15, 6, 5);
    for (const bool center : {false, true})
        for (const std::uint32_t seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(testing::Message()
                         << (center ? "centred" : "projective") << " seed " << seed);
            SetRandSeed(seed);
            TMatrix endMembers, projData;
            TIntVector indices;
            ASSERT_TRUE(VertexCompAnalysis(&data, 3, center, &endMembers, &indices, &projData));
            ASSERT_EQ(indices.NrOfElem(), 3);
            std::vector<int> found = {indices.GetVal(1), indices.GetVal(2), indices.GetVal(3)};
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, pureRows);

            EXPECT_EQ(projData.NrOfColumns(), 15);
            EXPECT_EQ(projData.NrOfRows(), 6);
            EXPECT_EQ(endMembers.NrOfColumns(), 3);
            EXPECT_EQ(endMembers.NrOfRows(), 6);
            // Exact mixtures lie in the subspace: projecting changes nothing.
            for (int k = 1; k <= 3; ++k)
                for (int c = 1; c <= 6; ++c)
                    EXPECT_NEAR(endMembers.GetVal(k, c), data.GetVal(c, indices.GetVal(k)), 1e-9);
        }
}

TEST_F(VertexCompAnalysisTest, AbortReturnsFalse) {
    TMatrix data, endMembers, projData;
    TIntVector indices;
    MixtureData(data, {1, 2, 3}, 10, 5, 9);
    MathFeedBackProc = [](double) { AbortMathProc = true; };
    EXPECT_FALSE(VertexCompAnalysis(&data, 3, true, &endMembers, &indices, &projData));
}

TEST_F(VertexCompAnalysisTest, EndMemberCountOutsideTheRowsIsRefused) {
    // Once true with repeated indices (above the rows) or the outputs untouched (below 1).
    TMatrix data;
    MixtureData(data, {1, 2, 3}, 6, 4, 3);
    for (const int count : {0, -1, 7, 100}) {
        TMatrix endMembers, projData;
        projData.Resize(2, 2);
        projData.SetVal(1, 1, 9);
        TIntVector indices;
        EXPECT_FALSE(VertexCompAnalysis(&data, count, true, &endMembers, &indices, &projData))
            << count;
        EXPECT_EQ(projData.GetVal(1, 1), 9) << count;
    }
    TMatrix endMembers, projData;
    TIntVector indices;
    EXPECT_TRUE(VertexCompAnalysis(&data, 6, false, &endMembers, &indices, &projData));
    EXPECT_EQ(indices.NrOfElem(), 6);
}

} // namespace
