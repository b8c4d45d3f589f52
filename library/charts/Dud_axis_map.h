#pragma once
// Dud_axis_map: the world-to-pixel map of one axis, shared by the chart's layer transform and
// the axis scale (private to the charts unit), and the logarithmic floor both apply.

#include <algorithm>
#include <cmath>

namespace dud_axis_map {

// A value at or below this has no place on a logarithmic axis; it lies infinitely far beyond
// the low end of the range.
inline constexpr double LogAxisFloor = 1e-100;

// Pixels handed out by the map stay within the int range.
inline constexpr double AxisPixelLimit = 2147483647.0;

// World to pixel along one axis: K v + D on a linear axis, K ln v + D on a logarithmic one,
// worked out at the precision Real (the chart's layers use long double, the scale double), so a
// caller gets bit for bit what the expression written out at that precision gives.
// - On a logarithmic axis a value at or below LogAxisFloor, and a NaN, lands on FloorPixel: the
//   caller gives the edge of its extent that lies towards the low end of the range (the lower
//   pixel edge of a rising range, the upper one of a falling range).
// - Pixel rounds to the nearest integer, halves to the even neighbour, clamped to
//   +-AxisPixelLimit; a position that is no number gives NanPixel.
// - World is the inverse, (p - D) / K and its exponential on a logarithmic axis; with K = 0 it
//   answers no number or an infinity (callers with a fallback test K first).
template <typename Real> struct TAxisMap {
    Real K = 0;
    Real D = 0;
    bool Logarithmic = false;
    double FloorPixel = 0;
    int NanPixel = 0;

    // The unrounded pixel of v.
    double Position(double v) const {
        if (!Logarithmic)
            return static_cast<double>(K * static_cast<Real>(v) + D);
        if (v > LogAxisFloor)
            return static_cast<double>(std::log(static_cast<Real>(v)) * K + D);
        return FloorPixel;
    }

    int Pixel(double v) const {
        const double p = Position(v);
        if (std::isnan(p))
            return NanPixel;
        return static_cast<int>(std::nearbyint(std::clamp(p, -AxisPixelLimit, AxisPixelLimit)));
    }

    double World(int p) const {
        const Real v = (p - D) / K;
        return static_cast<double>(Logarithmic ? std::exp(v) : v);
    }
};

} // namespace dud_axis_map
