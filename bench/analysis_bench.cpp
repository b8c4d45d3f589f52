// The statistics unit against reference libraries on the same arguments: the
// t distribution function and the t, chi-square and F quantiles against GSL,
// the normal quantile against Boost.Math. Each case sweeps degrees of freedom
// 1..30 and probabilities 0.001..0.999 (or the matching t values).
// The curve fitter's smoothing spline with factor 0 (the natural cubic spline)
// against GSL's natural cubic spline on 50 pairs: preparation, and evaluation.

#include "Dud_math2.h"
#include "Dud_statis.h"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/normal.hpp>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_spline.h>

#include <cmath>
#include <vector>

namespace {

const std::vector<double>& Probabilities() {
    static const std::vector<double> ps = {0.001, 0.01, 0.05, 0.1,  0.25, 0.4,  0.5,
                                           0.6,   0.75, 0.9,  0.95, 0.99, 0.999};
    return ps;
}

const std::vector<double>& TValues() {
    static const std::vector<double> xs = {-30, -6,  -3, -2, -1, -0.5, -0.1,
                                           0.1, 0.5, 1,  2,  3,  6,    30};
    return xs;
}

constexpr int kMaxDf = 30;

// Runs f over every (argument, df) pair of the sweep.
template <class F> void SweepDf(benchmark::State& state, const std::vector<double>& args, F f) {
    for (auto _ : state) {
        double sum = 0;
        for (int df = 1; df <= kMaxDf; ++df)
            for (double a : args)
                sum += f(a, df);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_tDistriIntegral_Ours(benchmark::State& state) {
    SweepDf(state, TValues(), [](double x, int df) { return tDistriIntegral(x, df); });
}
BENCHMARK(BM_tDistriIntegral_Ours);

void BM_tDistriIntegral_Ref(benchmark::State& state) {
    SweepDf(state, TValues(), [](double x, int df) { return gsl_cdf_tdist_P(x, df); });
}
BENCHMARK(BM_tDistriIntegral_Ref);

void BM_tQuantile_Ours(benchmark::State& state) {
    SweepDf(state, Probabilities(), [](double p, int df) { return tDistriQuantile(p, df); });
}
BENCHMARK(BM_tQuantile_Ours);

void BM_tQuantile_Ref(benchmark::State& state) {
    SweepDf(state, Probabilities(), [](double p, int df) { return gsl_cdf_tdist_Pinv(p, df); });
}
BENCHMARK(BM_tQuantile_Ref);

void BM_chi2Quantile_Ours(benchmark::State& state) {
    SweepDf(state, Probabilities(), [](double p, int df) { return chi2DistriQuantile(p, df); });
}
BENCHMARK(BM_chi2Quantile_Ours);

void BM_chi2Quantile_Ref(benchmark::State& state) {
    SweepDf(state, Probabilities(), [](double p, int df) { return gsl_cdf_chisq_Pinv(p, df); });
}
BENCHMARK(BM_chi2Quantile_Ref);

// F: df1 runs over the sweep, df2 over 1, 5, 30.
void BM_FQuantile_Ours(benchmark::State& state) {
    SweepDf(state, Probabilities(), [](double p, int df) {
        return FDistriQuantile(p, df, 1) + FDistriQuantile(p, df, 5) + FDistriQuantile(p, df, 30);
    });
}
BENCHMARK(BM_FQuantile_Ours);

void BM_FQuantile_Ref(benchmark::State& state) {
    SweepDf(state, Probabilities(), [](double p, int df) {
        return gsl_cdf_fdist_Pinv(p, df, 1) + gsl_cdf_fdist_Pinv(p, df, 5) +
               gsl_cdf_fdist_Pinv(p, df, 30);
    });
}
BENCHMARK(BM_FQuantile_Ref);

// The normal quantile over 1,000 probabilities spread over 1e-6 .. 1 - 1e-6.
const std::vector<double>& NormalProbabilities() {
    static const std::vector<double> ps = [] {
        std::vector<double> v;
        for (int i = 0; i < 1000; ++i)
            v.push_back(1e-6 + (1 - 2e-6) * i / 999.0);
        return v;
    }();
    return ps;
}

void BM_nDistriQuantile_Ours(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (double p : NormalProbabilities())
            sum += nDistriQuantile(p);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_nDistriQuantile_Ours);

void BM_nDistriQuantile_Ref(benchmark::State& state) {
    const boost::math::normal normal;
    for (auto _ : state) {
        double sum = 0;
        for (double p : NormalProbabilities())
            sum += boost::math::quantile(normal, p);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_nDistriQuantile_Ref);

// --- Smoothing spline, factor 0, 50 pairs -------------------------------------

constexpr int kSplinePairs = 50;

struct TSplineData {
    std::vector<double> x, y, probes;
};

// A spectrum-like curve on increasing x, and 256 evaluation points inside it
// in scattered order.
const TSplineData& SplineData() {
    static const TSplineData data = [] {
        TSplineData d;
        for (int i = 0; i < kSplinePairs; ++i) {
            const double x = 100 + 40 * i + 3 * (i % 7);
            d.x.push_back(x);
            d.y.push_back(5000 / (1 + x / 400) + 20 * std::sin(x / 50));
        }
        const double lo = d.x.front(), span = d.x.back() - d.x.front();
        for (int k = 0; k < 256; ++k)
            d.probes.push_back(lo + span * ((k * 97) % 256) / 255.0);
        return d;
    }();
    return data;
}

// Preparation: invalidate the spline, then the first evaluation prepares it.
void BM_SplinePrepare_Ours(benchmark::State& state) {
    const TSplineData& d = SplineData();
    TCurveFit cf;
    for (int i = 0; i < kSplinePairs; ++i)
        cf.EnterStatValue(d.x[static_cast<std::size_t>(i)], d.y[static_cast<std::size_t>(i)]);
    double fq = 0;
    bool valid = false;
    for (auto _ : state) {
        cf.SetSplineSmoothing(0);
        benchmark::DoNotOptimize(cf.SmoothedSpline(d.probes[0], fq, valid));
    }
}
BENCHMARK(BM_SplinePrepare_Ours);

void BM_SplinePrepare_Ref(benchmark::State& state) {
    const TSplineData& d = SplineData();
    gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, kSplinePairs);
    gsl_interp_accel* acc = gsl_interp_accel_alloc();
    for (auto _ : state) {
        gsl_spline_init(spline, d.x.data(), d.y.data(), kSplinePairs);
        gsl_interp_accel_reset(acc);
        benchmark::DoNotOptimize(gsl_spline_eval(spline, d.probes[0], acc));
    }
    gsl_interp_accel_free(acc);
    gsl_spline_free(spline);
}
BENCHMARK(BM_SplinePrepare_Ref);

void BM_SplineEvaluate_Ours(benchmark::State& state) {
    const TSplineData& d = SplineData();
    TCurveFit cf;
    cf.SetSplineSmoothing(0);
    for (int i = 0; i < kSplinePairs; ++i)
        cf.EnterStatValue(d.x[static_cast<std::size_t>(i)], d.y[static_cast<std::size_t>(i)]);
    double fq = 0;
    bool valid = false;
    for (auto _ : state) {
        double sum = 0;
        for (const double x : d.probes)
            sum += cf.SmoothedSpline(x, fq, valid);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplineEvaluate_Ours);

void BM_SplineEvaluate_Ref(benchmark::State& state) {
    const TSplineData& d = SplineData();
    gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, kSplinePairs);
    gsl_interp_accel* acc = gsl_interp_accel_alloc();
    gsl_spline_init(spline, d.x.data(), d.y.data(), kSplinePairs);
    for (auto _ : state) {
        double sum = 0;
        for (const double x : d.probes)
            sum += gsl_spline_eval(spline, x, acc);
        benchmark::DoNotOptimize(sum);
    }
    gsl_interp_accel_free(acc);
    gsl_spline_free(spline);
}
BENCHMARK(BM_SplineEvaluate_Ref);

} // namespace
