#pragma once
// Dud_statis_detail: cores of the incomplete gamma and beta functions with their
// log-gamma terms passed in, so that the quantile searches, which evaluate one
// distribution function many times with the same degrees of freedom, compute
// those terms once. Each core gives exactly what the public function gives.

#include <cmath>
#include <cstdint>

namespace statis_detail {

// IncompleteGamma(x, a) with lnGammaA = LnGamma(a); needs a > 0.
double IncompleteGammaCore(double x, double a, double lnGammaA);
// 1 - IncompleteGamma(x, a), taken from the continued fraction directly where
// x >= a + 1, so that upper tails far below 1e-16 keep their relative accuracy.
double ComplementedIncompleteGammaCore(double x, double a, double lnGammaA);

// LnGamma(a + b) - LnGamma(a) - LnGamma(b), in that order of evaluation.
double LnBetaPrefix(double a, double b);
// IncompleteBeta(x, a, b) with prefix = LnBetaPrefix(a, b).
double IncompleteBetaCore(double x, double a, double b, double prefix);

// ln Gamma(1/2), the constant term of every normal-distribution evaluation.
double LnGammaHalf();

// Wilcoxon signed-rank critical values, rows n = 8..100 (Dud_statis_tables.cpp).
constexpr int kWilcoxonRows = 93;
extern const std::int32_t kWilcoxonTable[kWilcoxonRows][5];

// Dean-Dixon critical values, rows n = 3..100, columns TSignifLevelEx.
constexpr int kDeanDixonRows = 98;
extern const double kDeanDixonTable[kDeanDixonRows][9];

} // namespace statis_detail
