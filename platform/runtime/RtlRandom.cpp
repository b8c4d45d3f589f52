// The process-wide linear congruential generator.

#include "RtlRandom.h"

#include <chrono>

namespace {
std::uint32_t GState = 0;

std::uint32_t Step() {
    GState = GState * 134775813u + 1u;
    return GState;
}
} // namespace

std::uint32_t RandSeed() {
    return GState;
}

void SetRandSeed(std::uint32_t seed) {
    GState = seed;
}

void Randomize() {
    // Both clocks, so two calls in the same tick of one still differ.
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(mono) << 17);
    GState = static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

double Random() {
    return Step() * (1.0 / 4294967296.0);
}

std::int32_t Random(std::int32_t n) {
    const std::uint64_t state = Step();
    if (n <= 0)
        return 0;
    return static_cast<std::int32_t>((state * static_cast<std::uint64_t>(n)) >> 32);
}
