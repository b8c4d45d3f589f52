// TVector on a million random doubles: SortElems (the comb sort in place, also
// with an OnSortExchange handler attached) against std::sort of the same data,
// and Quartiles against a copy + std::sort + the same interpolation.

#include "Dud_vector.h"

#include "support/QuartileRef.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {
constexpr int kCount = 1000000;

std::vector<double> RandomValues() {
    std::vector<double> v(kCount);
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    for (double& x : v)
        x = dist(gen);
    return v;
}

// A vector holding the random values.
void Load(TVector& v, const std::vector<double>& values) {
    v.Resize(static_cast<int>(values.size()));
    v.CopyFromArray(values, 1);
}

// --- SortElems ----------------------------------------------------------------

void SortOurs(benchmark::State& state, bool withHandler) {
    TVector pristine, v;
    Load(pristine, RandomValues());
    long long exchanges = 0;
    if (withHandler)
        v.OnSortExchange = [&exchanges](TObject*, std::uint8_t, int, int, int, int) {
            ++exchanges;
        };
    for (auto _ : state) {
        v.Clone(&pristine);
        v.SortElems(true, 0, 0);
        benchmark::DoNotOptimize(v.Elem(1));
    }
    benchmark::DoNotOptimize(exchanges);
}

void SortRef(benchmark::State& state) {
    const std::vector<double> pristine = RandomValues();
    std::vector<double> v;
    for (auto _ : state) {
        v = pristine;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_SortElems_Ours(benchmark::State& state) {
    SortOurs(state, false);
}
BENCHMARK(BM_SortElems_Ours)->Unit(benchmark::kMillisecond);

void BM_SortElems_Ref(benchmark::State& state) {
    SortRef(state);
}
BENCHMARK(BM_SortElems_Ref)->Unit(benchmark::kMillisecond);

void BM_SortElemsWithExchangeHandler_Ours(benchmark::State& state) {
    SortOurs(state, true);
}
BENCHMARK(BM_SortElemsWithExchangeHandler_Ours)->Unit(benchmark::kMillisecond);

void BM_SortElemsWithExchangeHandler_Ref(benchmark::State& state) {
    SortRef(state);
}
BENCHMARK(BM_SortElemsWithExchangeHandler_Ref)->Unit(benchmark::kMillisecond);

// --- Quartiles ----------------------------------------------------------------

void BM_Quartiles_Ours(benchmark::State& state) {
    TVector v;
    Load(v, RandomValues());
    double q1 = 0, q2 = 0, q3 = 0;
    for (auto _ : state) {
        v.Quartiles(0, 0, q1, q2, q3);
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
