// TMat4D statistics over 256 x 256 x 32 x 8 cells (128 MiB): MinMax, MeanVar
// and Sum against plain loops over a std::vector holding the same cells, and
// Percentile(50) against std::nth_element on a copy.

#include "Dud_matrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kX = 256, kY = 256, kZ = 32, kT = 8;

// The same pseudo-random cells in both forms, in storage order (columns
// innermost), built once.
struct TCells {
    TMat4D Mat;
    std::vector<double> Vec;
    TCells() {
        Mat.Resize(kX, kY, kZ, kT);
        Vec.reserve(static_cast<std::size_t>(kX) * kY * kZ * kT);
        std::mt19937_64 gen(42);
        std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
        for (int t = 1; t <= kT; ++t)
            for (int z = 1; z <= kZ; ++z)
                for (int y = 1; y <= kY; ++y)
                    for (int x = 1; x <= kX; ++x) {
                        const double v = dist(gen);
                        Mat.SetVal(x, y, z, t, v);
                        Vec.push_back(v);
                    }
    }
};
TCells& Cells() {
    static TCells cells;
    return cells;
}

void BM_MinMax_Ours(benchmark::State& state) {
    const TMat4D& m = Cells().Mat;
    for (auto _ : state) {
        double lo = 0, hi = 0;
        m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, lo, hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_MinMax_Ours)->Unit(benchmark::kMillisecond);

void BM_MinMax_Ref(benchmark::State& state) {
    const std::vector<double>& v = Cells().Vec;
    for (auto _ : state) {
        double lo = v[0], hi = v[0];
        for (const double x : v) {
            if (x < lo) lo = x;
            if (x > hi) hi = x;
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_MinMax_Ref)->Unit(benchmark::kMillisecond);

void BM_MeanVar_Ours(benchmark::State& state) {
    const TMat4D& m = Cells().Mat;
    for (auto _ : state) {
        double mean = 0, variance = 0;
        m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, variance);
        benchmark::DoNotOptimize(mean);
        benchmark::DoNotOptimize(variance);
    }
}
BENCHMARK(BM_MeanVar_Ours)->Unit(benchmark::kMillisecond);

void BM_MeanVar_Ref(benchmark::State& state) {
    const std::vector<double>& v = Cells().Vec;
    for (auto _ : state) {
        double s = 0, q = 0;
        for (const double x : v) {
            s += x;
            q += x * x;
        }
        const double n = static_cast<double>(v.size());
        double mean = s / n, variance = (q - s * s / n) / (n - 1);
        benchmark::DoNotOptimize(mean);
        benchmark::DoNotOptimize(variance);
    }
}
BENCHMARK(BM_MeanVar_Ref)->Unit(benchmark::kMillisecond);

void BM_Sum_Ours(benchmark::State& state) {
    const TMat4D& m = Cells().Mat;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Sum(0, 0, 0, 0, 0, 0, 0, 0));
}
BENCHMARK(BM_Sum_Ours)->Unit(benchmark::kMillisecond);

void BM_Sum_Ref(benchmark::State& state) {
    const std::vector<double>& v = Cells().Vec;
    for (auto _ : state) {
        double s = 0;
        for (const double x : v)
            s += x;
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Sum_Ref)->Unit(benchmark::kMillisecond);

void BM_Percentile50_Ours(benchmark::State& state) {
    const TMat4D& m = Cells().Mat;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0));
}
BENCHMARK(BM_Percentile50_Ours)->Unit(benchmark::kMillisecond);

void BM_Percentile50_Ref(benchmark::State& state) {
    const std::vector<double>& v = Cells().Vec;
    for (auto _ : state) {
        std::vector<double> work(v);
        const std::size_t k = std::min(static_cast<std::size_t>(std::nearbyint(work.size() * 0.5)),
                                       work.size() - 1);
        std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(k), work.end());
        benchmark::DoNotOptimize(work[k]);
    }
}
BENCHMARK(BM_Percentile50_Ref)->Unit(benchmark::kMillisecond);

} // namespace
