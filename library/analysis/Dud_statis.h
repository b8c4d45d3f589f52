#pragma once
// Dud_statis: statistical functions and tests. This first part holds the
// stateless distribution and special functions the tests rest on: log-gamma,
// the regularised incomplete gamma and beta functions, the error function,
// binomial coefficients, densities, distribution functions ("...Integral")
// and quantiles of the normal, Student t, chi-square and F distributions,
// the Weibull and hypergeometric densities, the Fisher z transform and the
// one-sample Kolmogorov-Smirnov and Lilliefors distributions.
//
// None of the functions keeps state, so they may be called from any thread.
// Invalid arguments give the fixed result named at each declaration; only
// FisherTransform and HyperGeoDistriDensity raise (EDudStatisError, declared
// in Dud_base.h). Every loop is bounded: not-a-number or extreme arguments
// return (possibly NaN), they never hang.
//
// Accuracy against GSL and Boost.Math: docs/statis-accuracy.md.
//
// Implementation by concern:
//   Dud_statis_special.cpp   log-gamma, incomplete gamma and beta, error function,
//                            binomial coefficients, Fisher z transform
//   Dud_statis_distrib.cpp   densities, distribution functions, quantile searches,
//                            Weibull, hypergeometric, confidence interval, Fisher ratio
//   Dud_statis_ks.cpp        Kolmogorov-Smirnov and Lilliefors distributions

#include "Dud_base.h"

#include <cstdint>

// Significance levels of the Kolmogorov-Smirnov tables, in table-column order:
// 0.20, 0.15, 0.10, 0.05, 0.01.
enum TSignifLevel : std::uint8_t { Dot20, Dot15, Dot10, Dot05, Dot01 };

// --- Special functions ------------------------------------------------------

// ln Gamma(x) by a six-term series (absolute error below 3e-10 for x > 0);
// 0 for x <= 0.
double LnGamma(double x);
// Regularised lower incomplete gamma function P(a, x), relative accuracy about
// 1e-8: a power series for x < a + 1, a continued fraction (at most 99 steps,
// last value kept) otherwise. 0 for x <= 0 or a <= 0; 1 for x = +inf.
double IncompleteGamma(double x, double a);
// erf(x) = P(0.5, x^2), negated for x < 0.
double Erf(double x);
// erf(x) by a fixed rational-exponential approximation (absolute error below
// 1.2e-7), cheaper than Erf.
double ErfApprox(double x);
// ln B(a, b) = LnGamma(a) + LnGamma(b) - LnGamma(a + b); 0 when a < 0 or b < 0.
double LnBeta(double a, double b);
// Regularised incomplete beta function I_x(a, b) by a continued fraction (at
// most 100 steps, last value kept), relative accuracy about 1e-8; 0 for x < 0,
// 1 for x > 1.
double IncompleteBeta(double x, double a, double b);
// Binomial coefficient C(n, k) from LnBinomCoeff, rounded to the nearest
// integer (halves to even); 0 when n < 0, k < 0 or k > n; coefficients of 2^31
// or more saturate at 2147483647. Exact while the coefficient is below about
// 1e9 (the log-gamma error then stays below half a unit).
std::int32_t BinomCoeff(std::int32_t n, std::int32_t k);
// ln C(n, k); -1 when n < 0, k < 0 or k > n.
double LnBinomCoeff(std::int32_t n, std::int32_t k);
// Fisher z transform 0.5 ln((1 + r)/(1 - r)) for -1 < r < 1; raises
// EDudStatisError "FisherTransform: argument out of range" otherwise (NaN too).
double FisherTransform(double r);
// Its inverse (e^2z - 1)/(e^2z + 1) = tanh z, in -1..1 for every z.
double FisherTransformInv(double z);

// --- Normal distribution ------------------------------------------------------

// Standard normal density.
double nDistriDensity(double x);
// Standard normal distribution function Phi(x), from P(0.5, x^2/2); the lower
// tail takes 1 - P from the continued fraction without subtracting, so it keeps
// its relative accuracy down to about 1e-300.
double nDistriIntegral(double x);
// x with Phi(x) = p to a relative 1e-8 in p, by bisection about a rational
// starting value; 0 when p <= 0, p >= 1 or p is NaN. Where Phi cannot resolve
// p (p below about 1e-300 or within about 1e-16 of 1) the bisection stops when
// its interval can shrink no further.
double nDistriQuantile(double p);

// --- Student t, chi-square, F ---------------------------------------------------
// Degrees of freedom below 1 give 0 from every function of this group.
// Quantiles are searched by bracketing and bisection until the distribution
// function is within 1e-8 (absolute) of p; 0 when p <= 0, p >= 1 or p is NaN.

double tDistriDensity(double x, std::int32_t df);
// Student t distribution function, from I_{df/(df+x^2)}(df/2, 1/2).
double tDistriIntegral(double x, std::int32_t df);
double tDistriQuantile(double p, std::int32_t df);
// Chi-square density; 0 for x <= 0.
double Chi2DistriDensity(double x, std::int32_t df);
// Chi-square distribution function P(df/2, x/2).
double chi2DistriIntegral(double x, std::int32_t df);
double chi2DistriQuantile(double p, std::int32_t df);
// F density; 0 for x <= 0.
double FDistriDensity(double x, std::int32_t df1, std::int32_t df2);
// F distribution function 1 - I_{df2/(df2+df1 x)}(df2/2, df1/2).
double FDistriIntegral(double x, std::int32_t df1, std::int32_t df2);
double FDistriQuantile(double p, std::int32_t df1, std::int32_t df2);

// --- Other densities and formulas ----------------------------------------------

// Weibull density with shape beta and scale eta; 0 when x <= 0 or eta <= 0.
double WeibullDensity(double x, double beta, double eta);
// Probability of k successes in a sample of nsample drawn without replacement
// from npop items of which Round(p * npop) are successes. Raises
// EDudStatisError, checked in this order: p outside 0..1 (or NaN), npop <= 0,
// nsample > npop, nsample <= 0. 0 when k is impossible.
double HyperGeoDistriDensity(double p, std::int32_t npop, std::int32_t nsample, std::int32_t k);
// Half width of the two-sided normal confidence interval of a mean:
// nDistriQuantile(1 - alpha/2) * StdDev / sqrt(n); 0 for n < 1.
double ConfidenceInterval(double alpha, double StdDev, std::int32_t n);
// Fisher ratio of two groups: (mean1 - mean2)^2 / max(sd1^2 + sd2^2, 1e-6).
// Dud_math2 exports this same routine.
double CalcFishQ(double mean1, double mean2, double sd1, double sd2);

// --- Kolmogorov-Smirnov and Lilliefors ------------------------------------------

// P(D_n >= d) of the one-sample Kolmogorov-Smirnov statistic for a sample of n
// (Marsaglia, Tsang and Wang: an exact matrix power, or the asymptotic form
// 2 exp(-(2.000071 + 0.331/sqrt n + 1.409/n) n d^2) when n d^2 > 7.24, or
// > 3.76 with n >= 100). 1 for d <= 0 and for n < 1; NaN for d NaN.
// Where the matrix would exceed 400 rows (n d >= 200, so n above about 10,600)
// or n exceeds 100,000, the limiting distribution with Vrbik's finite-sample
// correction is used instead (within 2e-6 of the exact value there).
double KSPValue(std::int32_t n, double d);
// Critical D with KSPValue(n, D) equal to the level, by fixed-point iteration
// from KolmogSmir1SampleTestStat to within 1e-4 in p (at most 1000 steps,
// last value kept); -1 for n < 1 or a level outside TSignifLevel.
double KSQuantile(std::int32_t n, TSignifLevel level);
// Tabulated critical D for 1 <= n <= 20, the asymptotic c/sqrt(n) above; -1
// for n < 1 or a level outside TSignifLevel.
double KolmogSmir1SampleTestStat(std::int32_t n, TSignifLevel level);
// Approximate p-value of the Lilliefors statistic d for a sample of n; samples
// above 100 are scaled to 100 with d (n/100)^0.49. -1 for n < 6.
double LillieforsPValue(std::int32_t n, double d);
// Approximate critical Lilliefors D of a sample of n at significance alpha.
double LillieforsQuantile(std::int32_t n, double alpha);
