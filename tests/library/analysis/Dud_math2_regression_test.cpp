// Tests of the regression routines on the singular value decomposition,
// against Eigen.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using math2_test::FillRandom;
using math2_test::RaisedMessage;
using math2_test::SetElems;
using math2_test::SetRows;

Eigen::MatrixXd ToEigen(const TMatrix& m) {
    Eigen::MatrixXd e(m.NrOfRows(), m.NrOfColumns());
    for (int r = 1; r <= m.NrOfRows(); ++r)
        for (int c = 1; c <= m.NrOfColumns(); ++c)
            e(r - 1, c - 1) = m.GetVal(c, r);
    return e;
}

Eigen::VectorXd ToEigen(const TVector& v) {
    Eigen::VectorXd e(v.NrOfElem());
    for (int i = 1; i <= v.NrOfElem(); ++i)
        e(i - 1) = v.GetVal(i);
    return e;
}

class Regression : public ::testing::Test {
protected:
    void SetUp() override { AbortMathProc = false; }
};

TEST_F(Regression, SingValDecompIsTheMatrixUnitsDecomposition) {
    TMatrix a1, a2, v1, v2;
    TVector w1, w2;
    FillRandom(a1, 3, 5, 3);
    a2.Clone(&a1);
    v1.Resize(3, 3);
    v2.Resize(3, 3);
    w1.Resize(3);
    w2.Resize(3);
    ASSERT_TRUE(SingValDecomp(&a1, &v1, &w1));
    ASSERT_TRUE(MatrixSingValDecomp(&a2, &v2, &w2));
    EXPECT_EQ(ToEigen(a1), ToEigen(a2));
    EXPECT_EQ(ToEigen(v1), ToEigen(v2));
    EXPECT_EQ(ToEigen(w1), ToEigen(w2));
}

TEST_F(Regression, MultiLinRegIsLeastSquaresWithParameterDeviations) {
    TMatrix x;
    FillRandom(x, 3, 12, 5);
    const Eigen::MatrixXd X = ToEigen(x);
    Eigen::VectorXd y(12);
    for (int i = 0; i < 12; ++i)
        y(i) = 1.5 * X(i, 0) - 2 * X(i, 1) + 0.5 * X(i, 2) + 0.1 * std::cos(7.0 * i);
    TVector target, coeffs, devs;
    SetElems(target, {y.data(), y.data() + 12});
    coeffs.Resize(3);
    devs.Resize(3);
    bool nearSingular = true;
    ASSERT_TRUE(MultiLinReg(&x, &target, &coeffs, &devs, nearSingular));
    EXPECT_FALSE(nearSingular);
    const Eigen::VectorXd beta = X.colPivHouseholderQr().solve(y);
    const Eigen::MatrixXd cov = (X.transpose() * X).inverse();
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(coeffs.GetVal(j + 1), beta(j), 1e-12) << j;
        EXPECT_NEAR(devs.GetVal(j + 1), std::sqrt(cov(j, j)), 1e-12) << j;
    }
    // The regressors now hold U: orthonormal columns, not the data.
    const Eigen::MatrixXd U = ToEigen(x);
    EXPECT_TRUE((U.transpose() * U).isIdentity(1e-12));
}

TEST_F(Regression, MultiLinRegOnDegenerateRegressors) {
    // Two equal columns: the weight is split equally.
    TMatrix x;
    SetRows(x, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    TVector y, coeffs;
    SetElems(y, {2, 4, 6, 8});
    coeffs.Resize(2);
    bool nearSingular = false;
    ASSERT_TRUE(MultiLinReg(&x, &y, &coeffs, nullptr, nearSingular));
    EXPECT_TRUE(nearSingular);
    EXPECT_NEAR(coeffs.GetVal(1), 1, 1e-12);
    EXPECT_NEAR(coeffs.GetVal(2), 1, 1e-12);
    // All zeros: zero coefficients, not near-singular.
    TMatrix zeros;
    zeros.Resize(2, 3);
    coeffs.Fill(5);
    ASSERT_TRUE(MultiLinReg(&zeros, &y, &coeffs, nullptr, nearSingular));
    EXPECT_FALSE(nearSingular);
    EXPECT_EQ(coeffs.GetVal(1), 0);
    EXPECT_EQ(coeffs.GetVal(2), 0);
}

TEST_F(Regression, PseudoInverseIsEigensForTallWideAndSingularMatrices) {
    struct Case {
        int cols, rows;
        bool rankDeficient;
    };
    for (const Case tc : {Case{2, 3, false}, Case{3, 7, false}, Case{5, 3, false}, Case{4, 4, true},
                          Case{4, 6, true}}) {
        TMatrix a, pinv;
        FillRandom(a, tc.cols, tc.rows, 17u + static_cast<unsigned>(tc.cols * tc.rows));
        if (tc.rankDeficient)
            for (int r = 1; r <= tc.rows; ++r)
                a.SetVal(tc.cols, r, a.GetVal(1, r) - 2 * a.GetVal(2, r));
        const Eigen::MatrixXd A = ToEigen(a);
        ASSERT_TRUE(PseudoInverse(&a, &pinv, 0)) << tc.cols << "x" << tc.rows;
        EXPECT_EQ(pinv.NrOfColumns(), tc.rows);
        EXPECT_EQ(pinv.NrOfRows(), tc.cols);
        const Eigen::MatrixXd ref = A.completeOrthogonalDecomposition().pseudoInverse();
        EXPECT_LT((ToEigen(pinv) - ref).cwiseAbs().maxCoeff(), 1e-12) << tc.cols << "x" << tc.rows;
        EXPECT_EQ(ToEigen(a), A); // input unchanged
    }
    // An invertible matrix: its inverse.
    TMatrix m, inv;
    SetRows(m, {{4, 7}, {2, 6}});
    ASSERT_TRUE(PseudoInverse(&m, &inv, 0));
    EXPECT_NEAR(inv.GetVal(1, 1), 0.6, 1e-14);
    EXPECT_NEAR(inv.GetVal(2, 1), -0.7, 1e-14);
    EXPECT_NEAR(inv.GetVal(1, 2), -0.2, 1e-14);
    EXPECT_NEAR(inv.GetVal(2, 2), 0.4, 1e-14);
}

TEST_F(Regression, MahalanobisDistanceChecksItsArguments) {
    TVector a, b, c;
    SetElems(a, {1, 2});
    SetElems(b, {4, 6});
    SetElems(c, {1, 2, 3});
    TMatrix m, wide, three, indefinite;
    SetRows(m, {{2, 0}, {0, 0.5}});
    SetRows(wide, {{1, 0, 0}, {0, 1, 0}});
    SetRows(three, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    SetRows(indefinite, {{1, 0}, {0, -1}});
    EXPECT_DOUBLE_EQ(MahalanobisDistance(&a, &b, &m), std::sqrt(2 * 9 + 0.5 * 16));
    EXPECT_EQ(MahalanobisDistance(&a, &a, &indefinite), 0);
    struct Case {
        const TVector *v1, *v2;
        const TMatrix* mat;
        const char* message;
    };
    const Case cases[] = {
        {&a, &c, &m, "MahalanobisDistance: dimensions of vectors do not match"},
        {&a, &b, &wide, "MahalanobisDistance: inverse covariance matrix is not quadratric"},
        {&a, &b, &three,
         "MahalanobisDistance: dimension of vectors and inverse covariance matrix do not match"},
        {&a, &b, &indefinite,
         "MahalanobisDistance: the inverse covariance matrix must be symmetric and positive "
         "definite"},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(
            RaisedMessage<EDudVectorError>([&] { MahalanobisDistance(tc.v1, tc.v2, tc.mat); }),
            tc.message);
}

TEST_F(Regression, RidgeRegressionIsPenalisedLeastSquaresOnStandardizedColumns) {
    TMatrix x;
    FillRandom(x, 3, 15, 29);
    for (int r = 1; r <= 15; ++r) // columns of different scales and means
        x.SetVal(2, r, 10 + 5 * x.GetVal(2, r));
    const Eigen::MatrixXd X = ToEigen(x);
    Eigen::VectorXd y(15);
    for (int i = 0; i < 15; ++i)
        y(i) = 3 + X(i, 0) - 0.2 * X(i, 1) + 2 * X(i, 2) + 0.2 * std::sin(5.0 * i);
    TVector target;
    SetElems(target, {y.data(), y.data() + 15});
    // Standardized columns (sample deviation) and the closed form of ridge regression.
    const Eigen::RowVectorXd mean = X.colwise().mean();
    const Eigen::MatrixXd centred = X.rowwise() - mean;
    const Eigen::RowVectorXd sd = (centred.colwise().squaredNorm() / 14).cwiseSqrt();
    const Eigen::MatrixXd Z = centred.array().rowwise() / sd.array();
    for (const double lambda : {0.0, 0.7, 5.0}) {
        const Eigen::VectorXd slopes =
            (Z.transpose() * Z + lambda * Eigen::MatrixXd::Identity(3, 3))
                .ldlt()
                .solve(Z.transpose() * y);
        TVector coeffs, devs, means, sds;
        bool nearSingular = true;
        ASSERT_TRUE(RidgeRegStd(&x, &target, lambda, &coeffs, &devs, &means, &sds, nearSingular));
        ASSERT_EQ(coeffs.NrOfElem(), 4);
        EXPECT_EQ(devs.NrOfElem(), 3);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(coeffs.GetVal(j + 1), slopes(j), 1e-10) << lambda;
            EXPECT_NEAR(means.GetVal(j + 1), mean(j), 1e-12);
            EXPECT_NEAR(sds.GetVal(j + 1), sd(j), 1e-12);
        }
        EXPECT_NEAR(coeffs.GetVal(4), y.mean(), 1e-12);

        TVector raw, rawDevs;
        ASSERT_TRUE(RidgeReg(&x, &target, lambda, &raw, &rawDevs, nearSingular));
        ASSERT_EQ(raw.NrOfElem(), 4);
        double intercept = y.mean();
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(raw.GetVal(j + 1), slopes(j) / sd(j), 1e-10) << lambda;
            intercept -= slopes(j) / sd(j) * mean(j);
        }
        EXPECT_NEAR(raw.GetVal(4), intercept, 1e-9);
        EXPECT_EQ(ToEigen(x), X); // input unchanged
    }
    // Lambda 0 is ordinary least squares with an intercept.
    Eigen::MatrixXd X1(15, 4);
    X1 << X, Eigen::VectorXd::Ones(15);
    const Eigen::VectorXd ols = X1.colPivHouseholderQr().solve(y);
    TVector raw, rawDevs;
    bool nearSingular = true;
    ASSERT_TRUE(RidgeReg(&x, &target, 0, &raw, &rawDevs, nearSingular));
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(raw.GetVal(j + 1), ols(j), 1e-10) << j;
}

TEST_F(Regression, NegativeLambdaRaisesBeforeAnyOutputChanges) {
    TMatrix x;
    FillRandom(x, 2, 5, 3);
    TVector y, coeffs, devs, means, sds;
    SetElems(y, {1, 2, 3, 4, 5});
    for (TVector* v : {&coeffs, &devs, &means, &sds})
        SetElems(*v, {9});
    bool nearSingular = true;
    EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                  [&] { RidgeReg(&x, &y, -0.1, &coeffs, &devs, nearSingular); }),
              "RidgeReg: Lambda must not be negative");
    EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                  [&] { RidgeRegStd(&x, &y, -1, &coeffs, &devs, &means, &sds, nearSingular); }),
              "RidgeRegStd: Lambda must not be negative");
    for (TVector* v : {&coeffs, &devs, &means, &sds}) {
        EXPECT_EQ(v->NrOfElem(), 1);
        EXPECT_EQ(v->GetVal(1), 9);
    }
    EXPECT_TRUE(nearSingular);
}

} // namespace
