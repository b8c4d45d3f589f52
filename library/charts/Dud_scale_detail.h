#pragma once
// Dud_scale: tick geometry, the walk bound and the pixel bound shared by the scale's walks and
// drawing (private to the unit's .cpp files).

#include <algorithm>
#include <cstdint>

namespace dud_scale_detail {

// Tick lengths in pixels.
constexpr int ShortTickLen = 4;
constexpr int LongTickLenX = 7;
constexpr int LongTickLenY = 6;

// A walk ends after this many candidate values, so that unit steps (MinTicks 0) over a huge
// range cannot hold the drawing for ever; it is far more ticks than any screen has pixels.
constexpr int MaxWalkSteps = 10000;

// Pixel positions computed from settings are kept within this bound, so that offsets and
// margins near the integer limits cannot overflow the arithmetic around them.
constexpr std::int64_t CoordLimit = 1'000'000'000;

inline int Coord(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -CoordLimit, CoordLimit));
}

} // namespace dud_scale_detail
