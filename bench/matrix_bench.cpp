// The band-table road of TMatrix: ordering a 12 x 5000 table by its S/N column
// (comb sort in place, every cell moved with its row) against an index sort with
// std::sort and a gather of each column; and reading and writing every cell
// through Elem / SetVal against a raw std::vector with the same layout.

#include "Dud_matrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {
constexpr int kCols = 12;
constexpr int kRows = 5000;
constexpr int kKeyCol = 9;

// Pulsar-like values, column-major, with a few repeated keys.
std::vector<double> BandValues() {
    std::vector<double> v(static_cast<size_t>(kCols) * kRows);
    std::mt19937 gen(42);
    std::lognormal_distribution<double> dist(0.0, 2.0);
    for (double& x : v)
        x = std::round(dist(gen) * 1000.0) / 1000.0;
    return v;
}

void Load(TMatrix& m, const std::vector<double>& v) {
    m.Resize(kCols, kRows);
    for (int c = 1; c <= kCols; ++c)
        for (int r = 1; r <= kRows; ++r)
            m.SetVal(c, r, v[static_cast<size_t>(c - 1) * kRows + (r - 1)]);
}

// --- SortRows by column 9, descending --------------------------------------

void BM_SortRowsBandTable_Ours(benchmark::State& state) {
    TMatrix pristine, m;
    Load(pristine, BandValues());
    for (auto _ : state) {
        m.Assign(&pristine);
        m.SortRows(kKeyCol, false, 1, 1, kCols, kRows);
        benchmark::DoNotOptimize(m.GetVal(1, 1));
    }
    ProcStat = 0;
}
BENCHMARK(BM_SortRowsBandTable_Ours)->Unit(benchmark::kMicrosecond);

void BM_SortRowsBandTable_Ref(benchmark::State& state) {
    const std::vector<double> pristine = BandValues();
    std::vector<double> data(pristine.size());
    std::vector<int> index(kRows);
    std::vector<double> column(kRows);
    for (auto _ : state) {
        data = pristine;
        const double* key = data.data() + static_cast<size_t>(kKeyCol - 1) * kRows;
        std::iota(index.begin(), index.end(), 0);
        std::sort(index.begin(), index.end(), [key](int a, int b) { return key[a] > key[b]; });
        for (int c = 0; c < kCols; ++c) {
            double* col = data.data() + static_cast<size_t>(c) * kRows;
            for (int r = 0; r < kRows; ++r)
                column[r] = col[index[r]];
            std::copy(column.begin(), column.end(), col);
        }
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_SortRowsBandTable_Ref)->Unit(benchmark::kMicrosecond);

// --- Reading every cell, row by row as the program scans its pulsars --------

void BM_ElemReadAll_Ours(benchmark::State& state) {
    TMatrix m;
    Load(m, BandValues());
    for (auto _ : state) {
        double sum = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                sum += m.Elem(c, r);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ElemReadAll_Ours)->Unit(benchmark::kMicrosecond);

void BM_ElemReadAll_Ref(benchmark::State& state) {
    const std::vector<double> v = BandValues();
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                sum += v[static_cast<size_t>(c) * kRows + r];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ElemReadAll_Ref)->Unit(benchmark::kMicrosecond);

// --- Writing every cell through SetVal (no handler attached) ----------------

void BM_SetValWriteAll_Ours(benchmark::State& state) {
    TMatrix m;
    m.Resize(kCols, kRows);
    for (auto _ : state) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                m.SetVal(c, r, r + c);
        benchmark::DoNotOptimize(m.GetVal(kCols, kRows));
    }
}
BENCHMARK(BM_SetValWriteAll_Ours)->Unit(benchmark::kMicrosecond);

void BM_SetValWriteAll_Ref(benchmark::State& state) {
    std::vector<double> v(static_cast<size_t>(kCols) * kRows);
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                v[static_cast<size_t>(c) * kRows + r] = (r + 1) + (c + 1);
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetValWriteAll_Ref)->Unit(benchmark::kMicrosecond);
} // namespace
