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
//   Dud_statis_randgen.cpp   TRandGen, random numbers of a tabulated distribution
//   Dud_statis_density.cpp   array percentile, kernel density estimate

#include "Dud_base.h"

#include <cstdint>

class TVector;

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

// --- Array percentile and kernel density estimate --------------------------------

// The Prob-th percentile (0..100) of Data[LowIx..HighIx] (0-based): the value
// that ascending order puts at LowIx + k, k = Round(Prob/100 * count) limited
// to count - 1, found by QuickSelect, which leaves that range (and only that
// range) reordered. Status 0; otherwise Percentile is 0 and the status is, the
// later rule winning: -1 an index outside Data, -3 HighIx < LowIx, -2 Prob
// outside 0..100 (NaN too).
int PercentileOfArray(TDoubleArray& Data, double Prob, int LowIx, int HighIx, double& Percentile);

// Progress of EstimateProbDensity: Sender is null, Count the step done, Percent
// its share of all steps.
using TDensityFeedback = void (*)(TObject* Sender, double Count, double Percent);

// Probability density of the sample Data on NumSteps + 1 even grid points from
// RangeLow to RangeHigh (NumSteps limited to 10..10000), by Gaussian kernels
// whose width is KernelFactor (<= 0 acts as 1) times the mean spacing of each
// point's neighbours closer than Radius (Radius itself without such
// neighbours). Data is sorted ascending in place; Density is resized. MaxIx
// and MinIx receive the element index of the first largest and first smallest
// density (MaxIx only for a value above 0). Feedback, when set, is called after
// each point and each grid step with Count 1 .. n + NumSteps + 1.
void EstimateProbDensity(TVector& Data, TVector& Density, double RangeLow, double RangeHigh,
                         double KernelFactor, double Radius, int NumSteps, int& MinIx, int& MaxIx,
                         TDensityFeedback Feedback);

// --- Random generator for tabulated distributions --------------------------------

// Draws random numbers from the distribution tabulated by Resolution relative
// heights over LowBorder..HighBorder, by rejection against the table (linear
// between entries, falling to 0 in the last bin). Entry i (1-based) belongs to
// Lambda(i) = LowBorder + (i - 1) (HighBorder - LowBorder) / Resolution. Heights
// of 1 or more are always accepted, so a table should peak at 1 (Standardize)
// or lie in 0..1 (Normalize). Uses the process-wide generator of RtlRandom.h.
class TRandGen : public TComponent {
    Q_OBJECT
public:
    // Resolution 500, every entry 1.0 (uniform); borders 0.
    explicit TRandGen(QObject* AOwner = nullptr);

    double LowBorder() const { return FLowBorder; }
    void SetLowBorder(double value) { FLowBorder = value; }
    double HighBorder() const { return FHighBorder; }
    void SetHighBorder(double value) { FHighBorder = value; }
    int Resolution() const { return FResolution; }
    // Limited to 10..4000; the table is reset to uniform.
    void SetResolution(int count);

    // One number per call; after 100,001 rejected draws the last position is
    // returned (uniform over the interval for an all-zero table).
    double Random();
    // Lambda(ix) for 1 <= ix <= Resolution, LowBorder below, HighBorder above.
    double Lambda(int ix) const;
    // 0 below LowBorder, Resolution + 1 above HighBorder (and at it), else the
    // 1-based entry whose bin holds Lambda.
    int IndexOfLambda(double x) const;
    // Entry Idx; 0 outside 1..Resolution.
    double Probability(int Idx) const;
    // Stores Value limited to 0..1; indices outside 1..Resolution are ignored.
    void SetProbability(int Idx, double Value);

    // Shapes, each overwriting every entry at x = Lambda(i).
    void NormalDistri(double m, double s); // exp(-(x - m)^2 / (2 s^2)), peak 1
    void tDistri(std::int32_t df);
    void Chi2Distri(std::int32_t df);
    void FDistri(std::int32_t df1, std::int32_t df2);
    void WeibullDistri(double beta, double eta);
    void UniformDistri();
    // Maps the entries linearly onto 0..1 (nothing when all are equal).
    void Normalize();
    // Divides by the largest entry; false (nothing changed) when that is 0.
    bool Standardize();

private:
    template <class Shape> void FillShape(Shape shape);

    double FLowBorder = 0;
    double FHighBorder = 0;
    int FResolution = 0;
    std::vector<double> FDistVec;
};
