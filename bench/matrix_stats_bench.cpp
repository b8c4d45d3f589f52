// TMatrix order statistics on a 1000 x 1000 matrix of random doubles:
// Percentile(50) against std::nth_element on a copy, and Quartiles against a
// copy, std::sort and the same interpolation.

#include "Dud_matrix.h"

#include "support/QuartileRef.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {
constexpr int kSide = 1000;

// Column-major random values.
std::vector<double> RandomValues() {
    std::vector<double> v(static_cast<std::size_t>(kSide) * kSide);
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    for (double& x : v)
        x = dist(gen);
    return v;
}

void Load(TMatrix& m, const std::vector<double>& v) {
    m.Resize(kSide, kSide);
    for (int c = 1; c <= kSide; ++c)
        for (int r = 1; r <= kSide; ++r)
            m.SetVal(c, r, v[static_cast<std::size_t>(c - 1) * kSide + (r - 1)]);
}

// --- Percentile(50) ---------------------------------------------------------

void BM_Percentile50_Ours(benchmark::State& state) {
    TMatrix m;
    Load(m, RandomValues());
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Percentile(50, 0, 0, 0, 0));
}
BENCHMARK(BM_Percentile50_Ours)->Unit(benchmark::kMillisecond);

void BM_Percentile50_Ref(benchmark::State& state) {
    const std::vector<double> values = RandomValues();
    std::vector<double> x;
    for (auto _ : state) {
        x = values;
        const auto k = static_cast<std::ptrdiff_t>(
            std::min(x.size() - 1, static_cast<std::size_t>(std::nearbyint(x.size() * 0.5))));
        std::nth_element(x.begin(), x.begin() + k, x.end());
        benchmark::DoNotOptimize(x[static_cast<std::size_t>(k)]);
    }
}
BENCHMARK(BM_Percentile50_Ref)->Unit(benchmark::kMillisecond);

// --- Quartiles ----------------------------------------------------------------

void BM_Quartiles_Ours(benchmark::State& state) {
    TMatrix m;
    Load(m, RandomValues());
    double q1 = 0, q2 = 0, q3 = 0;
    for (auto _ : state) {
        m.Quartiles(0, 0, 0, 0, q1, q2, q3);
        benchmark::DoNotOptimize(q1 + q2 + q3);
    }
}
BENCHMARK(BM_Quartiles_Ours)->Unit(benchmark::kMillisecond);

void BM_Quartiles_Ref(benchmark::State& state) {
    const std::vector<double> values = RandomValues();
    std::vector<double> x;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_ref::SortedQuartilesSum(values, x));
    }
}
BENCHMARK(BM_Quartiles_Ref)->Unit(benchmark::kMillisecond);
} // namespace
