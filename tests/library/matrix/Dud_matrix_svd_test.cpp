// Tests of the singular value decomposition behind the spectral norm.

#include "Dud_matrix.h"
#include "Dud_vector.h"
#include "MatrixTestSupport.h"

#include "TestSupport.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class MatrixSvd : public matrix_test::MathHooksTest {};

Eigen::MatrixXd ToEigen(const TMatrix& m) {
    Eigen::MatrixXd e(m.NrOfRows(), m.NrOfColumns());
    for (int r = 0; r < m.NrOfRows(); ++r)
        for (int c = 0; c < m.NrOfColumns(); ++c)
            e(r, c) = m.Elem(c + 1, r + 1);
    return e;
}

TEST_F(MatrixSvd, ReproducesRandomMatricesWithEigensValues) {
    struct Case {
        int rows, cols;
    };
    for (const Case tc : {Case{50, 20}, Case{200, 200}}) {
        TMatrix a, v;
        TVector w;
        matrix_test::FillRandom(a, tc.cols, tc.rows, 7 + tc.rows);
        const Eigen::MatrixXd orig = ToEigen(a);
        v.Resize(tc.cols, tc.cols);
        w.Resize(tc.cols);
        ProcStat = 0.0;
        ASSERT_TRUE(MatrixSingValDecomp(&a, &v, &w));
        EXPECT_EQ(ProcStat.load(), 4.0 * tc.cols);
        const Eigen::MatrixXd U = ToEigen(a);
        const Eigen::MatrixXd V = ToEigen(v);
        Eigen::VectorXd W(tc.cols);
        for (int i = 0; i < tc.cols; ++i) {
            W(i) = w.Elem(i + 1);
            EXPECT_GE(W(i), 0.0);
        }
        const double scale = orig.norm();
        EXPECT_LT((U * W.asDiagonal() * V.transpose() - orig).cwiseAbs().maxCoeff(), 1e-12 * scale);
        const auto I = Eigen::MatrixXd::Identity(tc.cols, tc.cols);
        EXPECT_LT((U.transpose() * U - I).cwiseAbs().maxCoeff(), 1e-12);
        EXPECT_LT((V.transpose() * V - I).cwiseAbs().maxCoeff(), 1e-12);
        EXPECT_LT((V * V.transpose() - I).cwiseAbs().maxCoeff(), 1e-12);
        std::vector<double> ours(W.data(), W.data() + tc.cols);
        std::sort(ours.begin(), ours.end(), std::greater<>());
        const Eigen::VectorXd ref = Eigen::JacobiSVD<Eigen::MatrixXd>(orig).singularValues();
        for (int i = 0; i < tc.cols; ++i)
            EXPECT_NEAR(ours[i], ref(i), 1e-12 * ref(0)) << i;
    }
}

TEST_F(MatrixSvd, OneColumnAndZeros) {
    TMatrix a, v;
    TVector w;
    a.Resize(1, 3);
    a.SetVal(1, 1, -2);
    a.SetVal(1, 2, 1);
    a.SetVal(1, 3, 2);
    v.Resize(1, 1);
    w.Resize(1);
    ASSERT_TRUE(MatrixSingValDecomp(&a, &v, &w));
    EXPECT_DOUBLE_EQ(w.Elem(1), 3.0);
    EXPECT_EQ(std::fabs(v.Elem(1, 1)), 1.0);
    const double sign = v.Elem(1, 1);
    EXPECT_NEAR(a.Elem(1, 1) * 3.0 * sign, -2.0, 1e-14);
    EXPECT_NEAR(a.Elem(1, 3) * 3.0 * sign, 2.0, 1e-14);

    TMatrix z, vz;
    TVector wz;
    z.Resize(3, 4);
    vz.Resize(3, 3);
    wz.Resize(3);
    ASSERT_TRUE(MatrixSingValDecomp(&z, &vz, &wz));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(wz.Elem(i), 0.0);
}

TEST_F(MatrixSvd, AbortAndBadShapesChangeNothing) {
    TMatrix a, v;
    TVector w;
    matrix_test::FillRandom(a, 4, 6, 3);
    TMatrix orig;
    orig.Assign(&a);
    v.Resize(4, 4);
    w.Resize(4);
    MathFeedBackProc = [](double stat) {
        if (stat >= 6)
            AbortMathProc = true;
    };
    EXPECT_FALSE(MatrixSingValDecomp(&a, &v, &w));
    EXPECT_EQ(ProcStat.load(), 6.0);
    EXPECT_TRUE(matrix_test::SameBits(a, 4, 6, [&](int c, int r) { return orig.Elem(c, r); }));

    ResetHooks();
    TMatrix wide;
    matrix_test::FillRandom(wide, 5, 3, 4);
    TMatrix wideOrig;
    wideOrig.Assign(&wide);
    EXPECT_FALSE(MatrixSingValDecomp(&wide, &v, &w));
    EXPECT_TRUE(
        matrix_test::SameBits(wide, 5, 3, [&](int c, int r) { return wideOrig.Elem(c, r); }));
    EXPECT_EQ(ProcStat.load(), 0.0);
    EXPECT_FALSE(MatrixSingValDecomp(nullptr, &v, &w));
}

} // namespace
