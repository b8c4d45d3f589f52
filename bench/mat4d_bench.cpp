// TMat4D statistics over 256 x 256 x 32 x 8 cells (128 MiB): MinMax, MeanVar
// and Sum against plain loops over a std::vector holding the same cells, and
// Percentile(50) against std::nth_element on a copy. Over 512 x 256 x 32 x 4
// cells (128 MiB as well): MeanOfLayersToMatrix on one thread against a plain
// loop over a std::vector, its wall time on 1, 2, 4 and 8 threads, and
// SaveBinary and LoadBinary against fwrite and fread of the same bytes.

#include "Dud_matrix.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kX = 256, kY = 256, kZ = 32, kT = 8;

// The same pseudo-random cells in both forms, in storage order (columns
// innermost).
struct TCells {
    TMat4D Mat;
    std::vector<double> Vec;
    TCells(int nx, int ny, int nz, int nt, std::uint64_t seed) {
        Mat.Resize(nx, ny, nz, nt);
        Vec.reserve(static_cast<std::size_t>(nx) * ny * nz * nt);
        std::mt19937_64 gen(seed);
        std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
        for (int t = 1; t <= nt; ++t)
            for (int z = 1; z <= nz; ++z)
                for (int y = 1; y <= ny; ++y)
                    for (int x = 1; x <= nx; ++x) {
                        const double v = dist(gen);
                        Mat.SetVal(x, y, z, t, v);
                        Vec.push_back(v);
                    }
    }
};
// Built once.
TCells& Cells() {
    static TCells cells(kX, kY, kZ, kT, 42);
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
            if (x < lo)
                lo = x;
            if (x > hi)
                hi = x;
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
        const std::size_t k =
            std::min(static_cast<std::size_t>(std::nearbyint(work.size() * 0.5)), work.size() - 1);
        std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(k), work.end());
        benchmark::DoNotOptimize(work[k]);
    }
}
BENCHMARK(BM_Percentile50_Ref)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Layer aggregates and the binary file

constexpr int kLX = 512, kLY = 256, kLZ = 32, kLT = 4;

TCells& LayerCells() {
    static TCells cells(kLX, kLY, kLZ, kLT, 7);
    return cells;
}

void BM_MeanOfLayers_Ours(benchmark::State& state) {
    TMat4D& m = LayerCells().Mat;
    TMatrix dest;
    for (auto _ : state) {
        m.MeanOfLayersToMatrix(&dest, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        benchmark::DoNotOptimize(dest.GetVal(1, 1));
    }
}
BENCHMARK(BM_MeanOfLayers_Ours)->Unit(benchmark::kMillisecond);

// The mean of each (column, row) over layers and time slots, summed layer by
// layer as ours, into a column-major result.
void BM_MeanOfLayers_Ref(benchmark::State& state) {
    const std::vector<double>& v = LayerCells().Vec;
    std::vector<double> sum(static_cast<std::size_t>(kLX) * kLY), result(sum.size());
    const std::size_t layer = static_cast<std::size_t>(kLX) * kLY;
    for (auto _ : state) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int z = 0; z < kLZ; ++z)
            for (int t = 0; t < kLT; ++t) {
                const double* p = v.data() + (static_cast<std::size_t>(t) * kLZ + z) * layer;
                for (std::size_t i = 0; i < layer; ++i)
                    sum[i] += p[i];
            }
        for (int y = 0; y < kLY; ++y)
            for (int x = 0; x < kLX; ++x)
                result[static_cast<std::size_t>(x) * kLY + y] =
                    sum[static_cast<std::size_t>(y) * kLX + x] / (kLZ * kLT);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_MeanOfLayers_Ref)->Unit(benchmark::kMillisecond);

void BM_MeanOfLayers_Threads(benchmark::State& state) {
    TMat4D& m = LayerCells().Mat;
    TMatrix dest;
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        m.MeanOfLayersToMatrix(&dest, 0, 0, 0, 0, 0, 0, 0, 0, threads);
        benchmark::DoNotOptimize(dest.GetVal(1, 1));
    }
}
BENCHMARK(BM_MeanOfLayers_Threads)
    ->Args({kLX, 1})
    ->Args({kLX, 2})
    ->Args({kLX, 4})
    ->Args({kLX, 8})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

QString BinaryName() {
    return QDir::temp().filePath(QStringLiteral("sorvan-bench-mat4d-%1.bin").arg(::getpid()));
}

void BM_SaveBinary_Ours(benchmark::State& state) {
    const TMat4D& m = LayerCells().Mat;
    for (auto _ : state)
        m.SaveBinary(BinaryName(), 0, 0);
    QFile::remove(BinaryName());
}
BENCHMARK(BM_SaveBinary_Ours)->Unit(benchmark::kMillisecond);

void BM_SaveBinary_Ref(benchmark::State& state) {
    const std::vector<double>& v = LayerCells().Vec;
    const QByteArray name = (BinaryName() + QStringLiteral(".ref")).toLocal8Bit();
    const std::vector<char> header(4096);
    for (auto _ : state) {
        std::FILE* f = std::fopen(name.constData(), "wb");
        std::fwrite(header.data(), 1, header.size(), f);
        std::fwrite(v.data(), sizeof(double), v.size(), f);
        std::fclose(f);
    }
    std::remove(name.constData());
}
BENCHMARK(BM_SaveBinary_Ref)->Unit(benchmark::kMillisecond);

void BM_LoadBinary_Ours(benchmark::State& state) {
    LayerCells().Mat.SaveBinary(BinaryName(), 0, 0);
    TMat4D m;
    for (auto _ : state) {
        m.Resize(1, 1, 1, 1); // each load allocates, as the reference does
        m.LoadBinary(BinaryName(), 0, 0);
        benchmark::DoNotOptimize(m.GetVal(1, 1, 1, 1));
    }
    QFile::remove(BinaryName());
}
BENCHMARK(BM_LoadBinary_Ours)->Unit(benchmark::kMillisecond);

void BM_LoadBinary_Ref(benchmark::State& state) {
    LayerCells().Mat.SaveBinary(BinaryName(), 0, 0);
    const QByteArray name = BinaryName().toLocal8Bit();
    std::vector<char> header(4096);
    for (auto _ : state) {
        std::vector<double> v(static_cast<std::size_t>(kLX) * kLY * kLZ * kLT);
        std::FILE* f = std::fopen(name.constData(), "rb");
        benchmark::DoNotOptimize(std::fread(header.data(), 1, header.size(), f));
        benchmark::DoNotOptimize(std::fread(v.data(), sizeof(double), v.size(), f));
        std::fclose(f);
        benchmark::DoNotOptimize(v.data());
    }
    std::remove(name.constData());
}
BENCHMARK(BM_LoadBinary_Ref)->Unit(benchmark::kMillisecond);

} // namespace
