// The axis map shared by the chart's layers and the scale: linear and logarithmic world to
// pixel, the logarithmic floor, rounding, clamping, no-number results and the inverse.

#include "Dud_axis_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using dud_axis_map::LogAxisFloor;
using dud_axis_map::TAxisMap;

const double NaN = std::numeric_limits<double>::quiet_NaN();

// 0..100 onto pixels 20..379 (the scale's 400-pixel default), and 1..1000 logarithmic onto
// the same pixels; FloorPixel 0, NanPixel 200.
constexpr double LinK = 359.0 / 100;
constexpr double LinD = 20;
const double LogK = 359.0 / std::log(1000.0);
constexpr double LogD = 20;

TEST(AxisMap, MapsWorldToPixelsAtBothPrecisions) {
    struct TCase {
        bool Logarithmic;
        double Value;
        int Pixel;
        const char* Why;
    };
    const TCase cases[] = {
        {false, 0, 20, "the low end"},
        {false, 100, 379, "the high end"},
        {false, 50, 200, "199.5: halves go to the even neighbour"},
        {false, -1e300, -2147483647, "clamped to the int range"},
        {false, 1e300, 2147483647, "clamped to the int range"},
        {false, NaN, 200, "no number: NanPixel"},
        {true, 1, 20, "ln 1 = 0: the offset"},
        {true, 1000, 379, "the high end"},
        {true, 10, 140, "a third of the way: 139.67"},
        {true, LogAxisFloor, 0, "at the floor: FloorPixel"},
        {true, 0, 0, "below the floor: FloorPixel"},
        {true, -5, 0, "negative: FloorPixel"},
        {true, NaN, 0, "no number on a logarithmic axis: FloorPixel"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const double k = c.Logarithmic ? LogK : LinK;
        const double d = c.Logarithmic ? LogD : LinD;
        const TAxisMap<double> narrow{k, d, c.Logarithmic, /*FloorPixel=*/0, /*NanPixel=*/200};
        const TAxisMap<long double> wide{k, d, c.Logarithmic, /*FloorPixel=*/0, /*NanPixel=*/200};
        EXPECT_EQ(narrow.Pixel(c.Value), c.Pixel);
        EXPECT_EQ(wide.Pixel(c.Value), c.Pixel);
    }
}

TEST(AxisMap, WorksAtItsOwnPrecisionAndInvertsThePixel) {
    // The same as the expression written out at the map's precision.
    const TAxisMap<long double> wide{LogK, LogD, /*Logarithmic=*/true, 0, 0};
    EXPECT_EQ(wide.Position(7.0),
              static_cast<double>(std::log(7.0L) * static_cast<long double>(LogK) + LogD));
    const TAxisMap<double> narrow{LogK, LogD, /*Logarithmic=*/true, 0, 0};
    EXPECT_EQ(narrow.Position(7.0), LogK * std::log(7.0) + LogD);

    // The inverse: pixel 379 is the high end, 140 about 10 on the logarithmic axis.
    EXPECT_DOUBLE_EQ((TAxisMap<double>{LinK, LinD, false, 0, 0}.World(379)), 100);
    EXPECT_NEAR(narrow.World(140), 10, 0.1);
    EXPECT_NEAR(wide.World(140), 10, 0.1);
}

} // namespace
