// Special functions of Dud_statis against GSL and closed forms: log-gamma,
// incomplete gamma and beta, error functions, binomial coefficients, Fisher z.

#include "Dud_statis.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <gsl/gsl_sf_erf.h>
#include <gsl/gsl_sf_gamma.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using math2_test::kNaN;

TEST(StatisSpecial, LnGammaMatchesGslToOneBillionth) {
    for (double x = 0.05; x <= 200; x += x < 20 ? 0.05 : 1.7)
        EXPECT_NEAR(LnGamma(x), gsl_sf_lngamma(x), 1e-9) << "x = " << x;
    EXPECT_NEAR(LnGamma(1), 0, 1e-10);
    EXPECT_NEAR(LnGamma(2), 0, 1e-10);
    for (double x : {0.0, -3.0, -0.5})
        EXPECT_EQ(LnGamma(x), 0) << x;
}

TEST(StatisSpecial, IncompleteGammaMatchesGslOnBothSidesOfTheSwitch) {
    for (double a : {0.5, 1.0, 2.5, 7.0, 15.0, 40.0})
        for (double x : {0.01, 0.3, 1.0, a, a + 1 - 1e-9, a + 1, a + 1 + 1e-9, 2 * a + 3, 60.0})
            EXPECT_NEAR(IncompleteGamma(x, a), gsl_sf_gamma_inc_P(a, x),
                        5e-8 * gsl_sf_gamma_inc_P(a, x))
                << "a = " << a << ", x = " << x;
    // The two methods meet at x = a + 1.
    EXPECT_NEAR(IncompleteGamma(3.5 - 1e-12, 2.5), IncompleteGamma(3.5, 2.5), 1e-8);
}

TEST(StatisSpecial, IncompleteGammaEdges) {
    EXPECT_EQ(IncompleteGamma(0, 2), 0);
    EXPECT_EQ(IncompleteGamma(-1, 2), 0);
    EXPECT_EQ(IncompleteGamma(1, 0), 0);
    EXPECT_EQ(IncompleteGamma(HUGE_VAL, 2), 1);
    EXPECT_EQ(IncompleteGamma(5, HUGE_VAL), 0);
    EXPECT_TRUE(std::isnan(IncompleteGamma(kNaN, 2)));
    EXPECT_TRUE(std::isnan(IncompleteGamma(2, kNaN)));
    // A huge shape just below the switch ends (about 10^5 series terms; the
    // stopping rule leaves a relative 1e-4 there).
    EXPECT_NEAR(IncompleteGamma(1e9, 1e9), gsl_sf_gamma_inc_P(1e9, 1e9), 1e-4);
}

TEST(StatisSpecial, ErrorFunctions) {
    for (double x = -4; x <= 4; x += 0.125) {
        EXPECT_NEAR(Erf(x), std::erf(x), 2e-8) << x;
        EXPECT_NEAR(ErfApprox(x), std::erf(x), 1.2e-7) << x;
    }
    EXPECT_EQ(Erf(0), 0);
    EXPECT_NEAR(ErfApprox(0), 0, 1.2e-7);
    EXPECT_EQ(Erf(-1), -Erf(1));
    EXPECT_DOUBLE_EQ(ErfApprox(-1), -ErfApprox(1));
}

TEST(StatisSpecial, BetaFunctionsMatchGsl) {
    for (double a : {0.5, 1.0, 3.0, 12.5})
        for (double b : {0.5, 2.0, 7.5}) {
            EXPECT_NEAR(LnBeta(a, b), gsl_sf_lnbeta(a, b), 1e-9);
            for (double x : {1e-4, 0.05, 0.3, 0.5, 0.77, 0.999}) {
                const double ref = gsl_sf_beta_inc(a, b, x);
                EXPECT_NEAR(IncompleteBeta(x, a, b), ref, 2e-8 * ref)
                    << "a = " << a << ", b = " << b << ", x = " << x;
            }
        }
    EXPECT_EQ(LnBeta(-1, 2), 0);
    EXPECT_EQ(LnBeta(2, -0.5), 0);
    EXPECT_EQ(IncompleteBeta(-0.1, 2, 3), 0);
    EXPECT_EQ(IncompleteBeta(0, 2, 3), 0);
    EXPECT_EQ(IncompleteBeta(1, 2, 3), 1);
    EXPECT_EQ(IncompleteBeta(1.5, 2, 3), 1);
}

TEST(StatisSpecial, BinomialCoefficients) {
    const struct {
        int n, k, coeff;
    } cases[] = {
        {5, 2, 10},
        {0, 0, 1},
        {10, 0, 1},
        {10, 10, 1},
        {30, 15, 155117520},
        {33, 16, 1166803110},
        {3, 5, 0},
        {-1, 0, 0},
        {4, -1, 0},
        // 2^31 and more saturate at the largest Integer.
        {34, 17, 2147483647},
        {40, 20, 2147483647},
        {2147483647, 1000000, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinomCoeff(c.n, c.k), c.coeff) << c.n << " " << c.k;
    EXPECT_NEAR(LnBinomCoeff(52, 5), std::log(2598960.0), 1e-9);
    EXPECT_EQ(LnBinomCoeff(3, 5), -1);
    EXPECT_EQ(LnBinomCoeff(-2, 1), -1);
    EXPECT_EQ(LnBinomCoeff(5, -1), -1);
}

TEST(StatisSpecial, FisherTransform) {
    EXPECT_EQ(FisherTransform(0), 0);
    EXPECT_NEAR(FisherTransform(0.5), 0.549306, 1e-6);
    EXPECT_NEAR(FisherTransformInv(FisherTransform(-0.73)), -0.73, 1e-15);
    for (double r : {1.0, -1.0, 1.5, -7.0, kNaN}) {
        try {
            FisherTransform(r);
            ADD_FAILURE() << "no exception for r = " << r;
        } catch (const EDudStatisError& e) {
            EXPECT_EQ(e.Message(), "FisherTransform: argument out of range");
        }
    }
    // Large arguments give +-1, not NaN (e^2z overflows above z = 354).
    EXPECT_EQ(FisherTransformInv(400), 1);
    EXPECT_EQ(FisherTransformInv(-1e308), -1);
    EXPECT_NEAR(FisherTransformInv(0.5), (std::exp(1.0) - 1) / (std::exp(1.0) + 1), 1e-15);
}

} // namespace
