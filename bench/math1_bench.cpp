// The library's comb sort (SortArray, and the generic CombSort as the matrix
// and table sorts use it on rows) against std::sort on the same data: 5,000
// doubles, and 5,000 rows of 12 doubles ordered by one column.

#include "Dud_combsort.h"
#include "Dud_math1.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {
constexpr std::size_t Count = 5000;
constexpr std::size_t Width = 12;
constexpr std::size_t KeyColumn = 3;
using TRow = std::array<double, Width>;

std::vector<double> Doubles() {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    std::vector<double> v(Count);
    for (double& x : v)
        x = dist(gen);
    return v;
}

std::vector<TRow> Rows() {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> dist(-1e3, 1e3);
    std::vector<TRow> rows(Count);
    for (TRow& r : rows)
        for (double& x : r)
            x = dist(gen);
    return rows;
}

void BM_SortDoubles_Ours(benchmark::State& state) {
    const std::vector<double> data = Doubles();
    std::vector<double> v;
    for (auto _ : state) {
        v = data;
        SortArray(v, true);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_SortDoubles_Ours);

void BM_SortDoubles_Ref(benchmark::State& state) {
    const std::vector<double> data = Doubles();
    std::vector<double> v;
    for (auto _ : state) {
        v = data;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_SortDoubles_Ref);

void BM_SortRowsByColumn_Ours(benchmark::State& state) {
    const std::vector<TRow> data = Rows();
    std::vector<TRow> rows;
    for (auto _ : state) {
        rows = data;
        TRow* const r = rows.data();
        CombSort(
            0, static_cast<long long>(rows.size()) - 1,
            [r](long long i, long long j) { return r[i][KeyColumn] > r[j][KeyColumn]; },
            [r](long long i, long long j) { std::swap(r[i], r[j]); });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SortRowsByColumn_Ours);

void BM_SortRowsByColumn_Ref(benchmark::State& state) {
    const std::vector<TRow> data = Rows();
    std::vector<TRow> rows;
    for (auto _ : state) {
        rows = data;
        std::sort(rows.begin(), rows.end(),
                  [](const TRow& a, const TRow& b) { return a[KeyColumn] < b[KeyColumn]; });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SortRowsByColumn_Ref);
} // namespace
