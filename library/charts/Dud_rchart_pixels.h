#pragma once
// Dud_rchart: the pixel arithmetic and point extremes shared by the transform, the renderer, the
// composition, the item search and auto-range
// (private to the chart unit; not included by users of Dud_rchart.h).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace RChartPixels {

// Pixel coordinates handed to the canvas stay within +-PixelClamp.
constexpr int PixelClamp = 30000;

// The nearest integer, halves to the even neighbour; values beyond +-2^31 - 1 end there and a
// NaN gives 0, so no conversion is ever undefined.
inline int RoundPix(double v) {
    if (!(v == v))
        return 0;
    constexpr double limit = 2147483647.0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -limit, limit)));
}

// A 64-bit pixel sum limited to +-PixelClamp (sums of offsets and transformed values may
// exceed the 32-bit range).
inline int ClampPix(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -PixelClamp, PixelClamp));
}

// Clamps both values to +-PixelClamp; true when one of them changed.
inline bool ClampPixelPair(int& x, int& y) {
    const int cx = std::clamp(x, -PixelClamp, PixelClamp);
    const int cy = std::clamp(y, -PixelClamp, PixelClamp);
    const bool changed = cx != x || cy != y;
    x = cx;
    y = cy;
    return changed;
}

inline double MinOfTwo(double a, double b) {
    return a < b ? a : b;
}

inline double MaxOfTwo(double a, double b) {
    return a > b ? a : b;
}

// The smallest and largest x and y of the points taken; Empty until a point is taken (the start
// values are +-1.7e308, the chart's "nothing found").
struct TMinMax {
    double MinX = 1.7e308, MinY = 1.7e308, MaxX = -1.7e308, MaxY = -1.7e308;
    void Take(double x, double y) {
        MinX = MinOfTwo(MinX, x);
        MaxX = MaxOfTwo(MaxX, x);
        MinY = MinOfTwo(MinY, y);
        MaxY = MaxOfTwo(MaxY, y);
    }
    bool Empty() const { return MinX > MaxX; }
};

} // namespace RChartPixels
