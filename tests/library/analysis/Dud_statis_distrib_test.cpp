// Distributions of Dud_statis against GSL: densities, distribution functions
// and quantiles of the normal, t, chi-square and F distributions over df 1..30
// and p 0.001..0.999; the Weibull and hypergeometric densities; bad input.

#include "Dud_statis.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using math2_test::kNaN;

// The probabilities of the sweeps: the tails, the quartiles and the middle.
const std::vector<double>& Probabilities() {
    static const std::vector<double> ps = {0.001, 0.005, 0.01, 0.025, 0.05,  0.1,  0.25,  0.4,  0.5,
                                           0.6,   0.75,  0.9,  0.95,  0.975, 0.99, 0.995, 0.999};
    return ps;
}

void ExpectRelative(double ours, double ref, double tolerance, const char* what, int df, double p) {
    EXPECT_NEAR(ours, ref, tolerance * std::fabs(ref)) << what << ", df " << df << ", p " << p;
}

TEST(StatisDistrib, NormalAgainstGsl) {
    for (double x = -6; x <= 6; x += 0.25) {
        EXPECT_NEAR(nDistriDensity(x), gsl_ran_ugaussian_pdf(x), 1e-15);
        ExpectRelative(nDistriIntegral(x), gsl_cdf_ugaussian_P(x), 1e-7, "Phi", 0, x);
    }
    EXPECT_EQ(nDistriIntegral(0), 0.5);
    for (double p : Probabilities()) {
        const double q = nDistriQuantile(p);
        EXPECT_LT(std::fabs(gsl_cdf_ugaussian_P(q) - p) / p, 5e-8) << p;
    }
    EXPECT_NEAR(nDistriQuantile(0.975), 1.959964, 1e-6);
    // The lower tail keeps its relative accuracy far below 1e-16.
    for (double x : {-9.0, -15.0, -25.0, -37.0})
        ExpectRelative(nDistriIntegral(x), gsl_cdf_ugaussian_P(x), 1e-7, "Phi tail", 0, x);
    for (double p : {1e-20, 1e-100, 1e-300})
        EXPECT_LT(std::fabs(gsl_cdf_ugaussian_P(nDistriQuantile(p)) - p) / p, 5e-8) << p;
}

// The normal quantile as a plain bisection on nDistriIntegral: the starting
// value, its bracket, and the stop at a relative 1e-8 in p.
double PlainNormalQuantile(double p) {
    const double q = std::min(p, 1 - p);
    const double t = std::sqrt(-2 * std::log(q));
    double c = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                       (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    if (p < 0.5)
        c = -c;
    const double w = std::max(std::fabs(c), 0.1);
    double lo = c - 0.1 * w, hi = c + 0.1 * w;
    for (int step = 0; step < 200; ++step) {
        const double mid = (lo + hi) / 2;
        const double phi = nDistriIntegral(mid);
        (phi > p ? hi : lo) = mid;
        if (std::fabs(phi - p) / p < 1e-8)
            return mid;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

TEST(StatisDistrib, NormalQuantileTakesThePlainBisectionsSteps) {
    // The quantile skips the evaluations of Phi that cannot change a step; its
    // result is the plain bisection's, to the bit.
    for (int i = 1; i < 20000; ++i) {
        const double p = i / 20000.0;
        ASSERT_EQ(nDistriQuantile(p), PlainNormalQuantile(p)) << p;
    }
    for (double p = 1e-12; p < 1e-3; p *= 1.37)
        ASSERT_EQ(nDistriQuantile(p), PlainNormalQuantile(p)) << p;
}

TEST(StatisDistrib, StudentTAgainstGsl) {
    for (int df = 1; df <= 30; ++df)
        for (double p : Probabilities()) {
            const double x = gsl_cdf_tdist_Pinv(p, df);
            ExpectRelative(tDistriIntegral(x, df), p, 1e-7, "t integral", df, p);
            ExpectRelative(tDistriDensity(x, df), gsl_ran_tdist_pdf(x, df), 1e-7, "t density", df,
                           p);
            EXPECT_LT(std::fabs(gsl_cdf_tdist_P(tDistriQuantile(p, df), df) - p), 5e-8)
                << "t quantile, df " << df << ", p " << p;
        }
    for (int df : {1, 2, 7, 30, 1000})
        EXPECT_EQ(tDistriIntegral(0, df), 0.5) << df;
    EXPECT_NEAR(tDistriQuantile(0.975, 10), 2.2281, 1e-4);
}

TEST(StatisDistrib, ChiSquareAgainstGsl) {
    for (int df = 1; df <= 30; ++df)
        for (double p : Probabilities()) {
            const double x = gsl_cdf_chisq_Pinv(p, df);
            ExpectRelative(chi2DistriIntegral(x, df), p, 1e-7, "chi2 integral", df, p);
            ExpectRelative(Chi2DistriDensity(x, df), gsl_ran_chisq_pdf(x, df), 1e-7, "chi2 density",
                           df, p);
            EXPECT_LT(std::fabs(gsl_cdf_chisq_P(chi2DistriQuantile(p, df), df) - p), 5e-8)
                << "chi2 quantile, df " << df << ", p " << p;
        }
    EXPECT_NEAR(chi2DistriQuantile(0.95, 1), 3.8415, 1e-4);
    EXPECT_EQ(Chi2DistriDensity(0, 3), 0);
    EXPECT_EQ(Chi2DistriDensity(-2, 3), 0);
}

TEST(StatisDistrib, FAgainstGsl) {
    for (int df1 = 1; df1 <= 30; ++df1)
        for (int df2 = 1; df2 <= 30; ++df2)
            for (double p : Probabilities()) {
                const double x = gsl_cdf_fdist_Pinv(p, df1, df2);
                const int df = 100 * df1 + df2;
                ExpectRelative(FDistriIntegral(x, df1, df2), p, 1e-7, "F integral", df, p);
                ExpectRelative(FDistriDensity(x, df1, df2), gsl_ran_fdist_pdf(x, df1, df2), 1e-7,
                               "F density", df, p);
                EXPECT_LT(std::fabs(gsl_cdf_fdist_P(FDistriQuantile(p, df1, df2), df1, df2) - p),
                          5e-8)
                    << "F quantile, df " << df1 << "/" << df2 << ", p " << p;
            }
    EXPECT_NEAR(FDistriQuantile(0.95, 2, 10), 4.1028, 1e-4);
    // Below 0 the distribution function is 0, also where df2 + df1 x < 0.
    EXPECT_EQ(FDistriIntegral(-0.5, 2, 10), 0);
    EXPECT_EQ(FDistriIntegral(-100, 2, 10), 0);
    EXPECT_EQ(FDistriDensity(0, 1, 5), 0);
    EXPECT_EQ(FDistriDensity(-1, 3, 5), 0);
}

TEST(StatisDistrib, QuantilesOfInvalidArgumentsAreZero) {
    for (double p : {0.0, 1.0, -0.5, 1.5, kNaN, -HUGE_VAL, HUGE_VAL}) {
        EXPECT_EQ(nDistriQuantile(p), 0) << p;
        EXPECT_EQ(tDistriQuantile(p, 5), 0) << p;
        EXPECT_EQ(chi2DistriQuantile(p, 5), 0) << p;
        EXPECT_EQ(FDistriQuantile(p, 2, 10), 0) << p;
    }
    for (int df : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(tDistriQuantile(0.3, df), 0) << df;
        EXPECT_EQ(chi2DistriQuantile(0.3, df), 0) << df;
        EXPECT_EQ(FDistriQuantile(0.3, df, 4), 0) << df;
        EXPECT_EQ(FDistriQuantile(0.3, 4, df), 0) << df;
        // The densities and distribution functions give 0 as well.
        EXPECT_EQ(tDistriDensity(0.3, df), 0) << df;
        EXPECT_EQ(tDistriIntegral(0.3, df), 0) << df;
        EXPECT_EQ(Chi2DistriDensity(0.3, df), 0) << df;
        EXPECT_EQ(chi2DistriIntegral(0.3, df), 0) << df;
        EXPECT_EQ(FDistriDensity(0.3, df, 4), 0) << df;
        EXPECT_EQ(FDistriIntegral(0.3, 4, df), 0) << df;
    }
}

TEST(StatisDistrib, QuantileSearchesEndOnExtremeArguments) {
    // Probabilities the distribution functions cannot resolve, huge degrees of
    // freedom: each search returns a finite value instead of running forever.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double nearOne = std::nextafter(1.0, 0.0);
    for (double p : {tiny, 1e-300, 1e-20, nearOne}) {
        EXPECT_TRUE(std::isfinite(nDistriQuantile(p))) << p;
        EXPECT_TRUE(std::isfinite(tDistriQuantile(p, 3))) << p;
        EXPECT_TRUE(std::isfinite(chi2DistriQuantile(p, 3))) << p;
        EXPECT_TRUE(std::isfinite(FDistriQuantile(p, 3, 7))) << p;
    }
    EXPECT_LT(nDistriQuantile(1e-20), -9);
    EXPECT_GT(nDistriQuantile(nearOne), 8);
    const int huge = 2147483647;
    EXPECT_NEAR(tDistriQuantile(0.975, huge), 1.959964, 1e-4);
    EXPECT_NEAR(chi2DistriQuantile(0.5, huge) / huge, 1, 1e-4);
    EXPECT_NEAR(FDistriQuantile(0.5, huge, huge), 1, 1e-3);
}

TEST(StatisDistrib, Weibull) {
    for (double beta : {0.5, 1.0, 2.0, 3.7})
        for (double eta : {0.3, 1.0, 4.0})
            for (double x : {0.01, 0.5, 1.0, 2.5, 9.0})
                EXPECT_NEAR(WeibullDensity(x, beta, eta), gsl_ran_weibull_pdf(x, eta, beta),
                            1e-12 * gsl_ran_weibull_pdf(x, eta, beta) + 1e-300);
    EXPECT_EQ(WeibullDensity(0, 2, 1), 0);
    EXPECT_EQ(WeibullDensity(-1, 2, 1), 0);
    EXPECT_EQ(WeibullDensity(1, 2, 0), 0);
    EXPECT_EQ(WeibullDensity(1, 2, -3), 0);
}

// The message of the EDudStatisError that f raises.
template <class F> QString StatisError(F f) {
    try {
        f();
    } catch (const EDudStatisError& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

TEST(StatisDistrib, HypergeometricDensity) {
    EXPECT_NEAR(HyperGeoDistriDensity(0.5, 10, 4, 2), 100.0 / 210, 1e-9);
    // m = Round(p npop) successes; GSL counts successes n1 and failures n2.
    const struct {
        double p;
        int npop, nsample, k;
    } cases[] = {{0.3, 20, 5, 0},   {0.3, 20, 5, 2},    {0.25, 40, 12, 3}, {0.5, 7, 7, 4},
                 {0.9, 50, 30, 26}, {0.05, 100, 60, 5}, {1.0, 6, 3, 3},    {0.0, 6, 3, 0}};
    for (const auto& c : cases) {
        const unsigned m = static_cast<unsigned>(std::nearbyint(c.p * c.npop));
        const double ref = gsl_ran_hypergeometric_pdf(c.k, m, c.npop - m, c.nsample);
        EXPECT_NEAR(HyperGeoDistriDensity(c.p, c.npop, c.nsample, c.k), ref, 1e-8 * ref)
            << c.p << " " << c.npop << " " << c.nsample << " " << c.k;
    }
    // Impossible counts give 0: above nsample, above m, below nsample + m - npop.
    EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, 5), 0);
    EXPECT_EQ(HyperGeoDistriDensity(0.2, 10, 4, 3), 0);
    EXPECT_EQ(HyperGeoDistriDensity(0.8, 10, 4, 1), 0);
    EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, -1), 0);
}

TEST(StatisDistrib, HypergeometricErrorsInTheirOrder) {
    const QString pRange = "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0";
    const QString npop = "HyperGeoDistriDensity: npop must be greater than 0";
    const QString tooMany = "HyperGeoDistriDensity: nsample must not be greater than npop";
    const QString tooFew = "HyperGeoDistriDensity: nsample must not be less than 1";
    const struct {
        double p;
        int npop, nsample;
        const QString& message;
    } cases[] = {
        // Each argument wrong alone, then several wrong: the earlier check wins.
        {1.5, 10, 4, pRange},   {-0.1, 10, 4, pRange}, {kNaN, 10, 4, pRange},
        {0.5, 0, 0, npop},      {0.5, -3, -5, npop},   {1.5, 0, 7, pRange},
        {0.5, 10, 11, tooMany}, {0.5, 10, 0, tooFew},  {0.5, 10, -2, tooFew},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisError([&] { HyperGeoDistriDensity(c.p, c.npop, c.nsample, 1); }), c.message)
            << c.p << " " << c.npop << " " << c.nsample;
}

TEST(StatisDistrib, ConfidenceIntervalAndFisherRatio) {
    EXPECT_NEAR(ConfidenceInterval(0.05, 2, 16), 1.959964 * 2 / 4, 1e-6);
    EXPECT_EQ(ConfidenceInterval(0.05, 2, 0), 0);
    EXPECT_EQ(ConfidenceInterval(0.05, 2, -4), 0);
    EXPECT_EQ(CalcFishQ(1, 1, 0, 0), 0);
    EXPECT_EQ(CalcFishQ(2, 1, 0, 0), 1e6);
    EXPECT_DOUBLE_EQ(CalcFishQ(5, 1, 1, 3), 16.0 / 10);
}

} // namespace
