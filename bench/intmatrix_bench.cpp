// TIntMatrix: SortRows of a dense 2 x 100,000 table by its second column
// against an index std::sort and a gather; a sparse fill of 100,000 cells in
// (column, row) order against Eigen's setFromTriplets; 1,000,000 random reads
// of that sparse matrix against Eigen's coeff.

#include "Dud_matrix.h"

#include <Eigen/SparseCore>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kSide = 1000;    // the sparse matrix: kSide x kSide
constexpr int kCells = 100000; // stored cells, 10 %
constexpr int kReads = 1000000;

// Column 1 the row number, column 2 random keys.
std::vector<std::int32_t> Keys() {
    std::vector<std::int32_t> keys(kRows);
    std::mt19937 gen(7);
    std::uniform_int_distribution<std::int32_t> dist(-1000000, 1000000);
    for (auto& k : keys)
        k = dist(gen);
    return keys;
}

void BM_SortRows_Ours(benchmark::State& state) {
    const std::vector<std::int32_t> keys = Keys();
    TIntMatrix source;
    source.Resize(2, kRows);
    for (int r = 1; r <= kRows; ++r) {
        source.SetVal(1, r, r);
        source.SetVal(2, r, keys[static_cast<std::size_t>(r - 1)]);
    }
    TIntMatrix m;
    for (auto _ : state) {
        m.Clone(&source);
        m.SortRows(2, true, 0, 0, 0, 0);
        benchmark::DoNotOptimize(m.GetVal(1, 1));
    }
}
BENCHMARK(BM_SortRows_Ours)->Unit(benchmark::kMillisecond);

void BM_SortRows_Ref(benchmark::State& state) {
    const std::vector<std::int32_t> keys = Keys();
    std::vector<std::int32_t> ids(kRows);
    std::iota(ids.begin(), ids.end(), 1);
    std::vector<std::int32_t> c1, c2, out1(kRows), out2(kRows);
    std::vector<int> index(kRows);
    for (auto _ : state) {
        c1 = ids;
        c2 = keys;
        std::iota(index.begin(), index.end(), 0);
        std::sort(index.begin(), index.end(), [&](int a, int b) { return c2[a] < c2[b]; });
        for (int i = 0; i < kRows; ++i) {
            out1[i] = c1[index[i]];
            out2[i] = c2[index[i]];
        }
        benchmark::DoNotOptimize(out1.data());
        benchmark::DoNotOptimize(out2.data());
    }
}
BENCHMARK(BM_SortRows_Ref)->Unit(benchmark::kMillisecond);

// kCells distinct random positions in (column, row) order, with values.
std::vector<Eigen::Triplet<int>> Cells() {
    std::mt19937 gen(11);
    std::vector<std::int64_t> positions(static_cast<std::size_t>(kSide) * kSide);
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), gen);
    positions.resize(kCells);
    std::sort(positions.begin(), positions.end());
    std::vector<Eigen::Triplet<int>> cells;
    cells.reserve(kCells);
    for (const std::int64_t p : positions) // column-major: p = column * kSide + row
        cells.emplace_back(static_cast<int>(p % kSide), static_cast<int>(p / kSide),
                           static_cast<int>(p % 977) + 1);
    return cells;
}

std::vector<std::pair<int, int>> ReadPositions() {
    std::mt19937 gen(13);
    std::uniform_int_distribution<int> dist(0, kSide - 1);
    std::vector<std::pair<int, int>> at(kReads);
    for (auto& p : at)
        p = {dist(gen), dist(gen)};
    return at;
}

void FillOurs(TIntMatrix& m, const std::vector<Eigen::Triplet<int>>& cells) {
    for (const auto& t : cells)
        m.SetVal(t.col() + 1, t.row() + 1, t.value());
}

void BM_SparseFill_Ours(benchmark::State& state) {
    const auto cells = Cells();
    for (auto _ : state) {
        std::unique_ptr<TIntMatrix> m(TIntMatrix::CreateSparse(nullptr, 1024));
        FillOurs(*m, cells);
        benchmark::DoNotOptimize(m->SparseNumElem());
    }
}
BENCHMARK(BM_SparseFill_Ours)->Unit(benchmark::kMillisecond);

void BM_SparseFill_Ref(benchmark::State& state) {
    const auto cells = Cells();
    for (auto _ : state) {
        Eigen::SparseMatrix<int> m(kSide, kSide);
        m.setFromTriplets(cells.begin(), cells.end());
        benchmark::DoNotOptimize(m.nonZeros());
    }
}
BENCHMARK(BM_SparseFill_Ref)->Unit(benchmark::kMillisecond);

void BM_SparseGetVal_Ours(benchmark::State& state) {
    std::unique_ptr<TIntMatrix> m(TIntMatrix::CreateSparse(nullptr, 1024));
    FillOurs(*m, Cells());
    const auto at = ReadPositions();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& [r, c] : at)
            sum += m->GetVal(c + 1, r + 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SparseGetVal_Ours)->Unit(benchmark::kMillisecond);

void BM_SparseGetVal_Ref(benchmark::State& state) {
    const auto cells = Cells();
    Eigen::SparseMatrix<int> m(kSide, kSide);
    m.setFromTriplets(cells.begin(), cells.end());
    const auto at = ReadPositions();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& [r, c] : at)
            sum += m.coeff(r, c);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SparseGetVal_Ref)->Unit(benchmark::kMillisecond);

} // namespace
