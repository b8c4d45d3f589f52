// The 10-byte extended image that the binary matrix files and streams write,
// against a plain copy of the in-memory long double (the reference).

#include "Dud_univconst.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
std::vector<Extended> Values() {
    std::vector<Extended> v(4096);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = (static_cast<Extended>(i) - 2000) * uc_e / 7;
    return v;
}

void BM_ExtendedImage_Ours(benchmark::State& state) {
    const auto values = Values();
    std::vector<std::uint8_t> buffer(values.size() * 10);
    for (auto _ : state) {
        for (size_t i = 0; i < values.size(); ++i)
            ExtendedToBytes(values[i], &buffer[i * 10]);
        Extended sum = 0;
        for (size_t i = 0; i < values.size(); ++i)
            sum += ExtendedFromBytes(&buffer[i * 10]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ExtendedImage_Ours);

void BM_ExtendedImage_Ref(benchmark::State& state) {
    const auto values = Values();
    std::vector<std::uint8_t> buffer(values.size() * 10);
    for (auto _ : state) {
        for (size_t i = 0; i < values.size(); ++i)
            std::memcpy(&buffer[i * 10], &values[i], 10);
        Extended sum = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            Extended x = 0;
            std::memcpy(&x, &buffer[i * 10], 10);
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ExtendedImage_Ref);
} // namespace
