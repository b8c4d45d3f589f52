// Dud_math1, plane geometry: direction angles, distances from a point to a
// rectangle, an ellipse and a segment, orientation and segment intersection.

#include "Dud_math1.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace {

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

double Length(double dx, double dy) {
    return EuclideanDistance(0, 0, dx, dy);
}

// Distance from (x, y), both >= 0, to the outline of the ellipse with
// semi-axes a >= b > 0 in its own frame, by bisection on the parameter s of
// the normal line through the point; nearest gets the outline point.
double DistToEllipseFirstQuadrant(double a, double b, double x, double y, double& nx, double& ny) {
    if (y > 0) {
        if (x > 0) {
            const double z0 = x / a;
            const double z1 = y / b;
            const double g = z0 * z0 + z1 * z1 - 1;
            if (g == 0) {
                nx = x;
                ny = y;
                return 0;
            }
            const double r0 = (a / b) * (a / b);
            const double n0 = r0 * z0;
            double s0 = z1 - 1;
            double s1 = g > 0 ? std::hypot(n0, z1) - 1 : 0;
            double s = 0;
            for (int i = 0; i < 1075; ++i) {
                s = (s0 + s1) / 2;
                if (s == s0 || s == s1)
                    break;
                const double ratio0 = n0 / (s + r0);
                const double ratio1 = z1 / (s + 1);
                const double value = ratio0 * ratio0 + ratio1 * ratio1 - 1;
                if (value > 0)
                    s0 = s;
                else if (value < 0)
                    s1 = s;
                else
                    break;
            }
            nx = r0 * x / (s + r0);
            ny = y / (s + 1);
            return Length(nx - x, ny - y);
        }
        nx = 0;
        ny = b;
        return std::fabs(y - b);
    }
    const double n = a * x;
    const double d = a * a - b * b;
    if (n < d) {
        const double t = n / d;
        nx = a * t;
        ny = b * std::sqrt(1 - t * t);
        return Length(nx - x, ny);
    }
    nx = a;
    ny = 0;
    return std::fabs(x - a);
}

} // namespace

double AngleToXAxis(double dx, double dy) {
    double angle;
    if (dx != 0) {
        angle = std::atan(dy / dx);
        if (dx < 0)
            angle += std::numbers::pi;
    } else {
        angle = dy > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    }
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    return angle;
}

int DistFromRect(const TPoint& Point, const TRect& Rect) {
    const std::int64_t x = Point.x();
    const std::int64_t y = Point.y();
    const std::int64_t left = Rect.Left;
    const std::int64_t top = Rect.Top;
    const std::int64_t right = Rect.Right;
    const std::int64_t bottom = Rect.Bottom;
    if (x > left && x < right)
        return ClampToInt(y < top ? top - y : y > bottom ? y - bottom : 0);
    if (y > top && y < bottom)
        return ClampToInt(x < left ? left - x : x > right ? x - right : 0);
    // A corner region (edge lines included): the nearest corner.
    double nearest = std::numeric_limits<double>::max();
    for (const std::int64_t cx : {left, right})
        for (const std::int64_t cy : {top, bottom}) {
            const double dx = static_cast<double>(x - cx);
            const double dy = static_cast<double>(y - cy);
            nearest = std::min(nearest, std::nearbyint(std::sqrt(dx * dx + dy * dy)));
        }
    return nearest >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(nearest);
}

double DistFromEllipse(const TPointDouble& Point, double cx, double cy, double ax, double ay,
                       TPointDouble& Nearest) {
    // The outline depends on the magnitudes of the semi-axes only.
    double a = std::fabs(ax);
    double b = std::fabs(ay);
    double x = Point.X - cx;
    double y = Point.Y - cy;
    // Work with the longer semi-axis along x, in the first quadrant.
    const bool swapped = b > a;
    if (swapped) {
        std::swap(x, y);
        std::swap(a, b);
    }
    const bool negX = x < 0;
    const bool negY = y < 0;
    x = std::fabs(x);
    y = std::fabs(y);

    double nx, ny, distance;
    if (b == 0) {
        // A flat ellipse is the segment from -a to a on the x axis (a point
        // when a is 0 as well).
        nx = std::min(x, a);
        ny = 0;
        distance = Length(x - nx, y);
    } else {
        distance = DistToEllipseFirstQuadrant(a, b, x, y, nx, ny);
    }

    if (negX)
        nx = -nx;
    if (negY)
        ny = -ny;
    if (swapped)
        std::swap(nx, ny);
    Nearest = {nx + cx, ny + cy};
    return distance;
}

int CcwTriangle(const TPointDouble& p1, const TPointDouble& p2, const TPointDouble& p3) {
    const Extended cross = static_cast<Extended>(p2.X - p1.X) * static_cast<Extended>(p3.Y - p1.Y) -
                           static_cast<Extended>(p3.X - p1.X) * static_cast<Extended>(p2.Y - p1.Y);
    const double c = static_cast<double>(cross);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool SegmentsIntersect(const TPointDouble& p1, const TPointDouble& p2, const TPointDouble& p3,
                       const TPointDouble& p4) {
    const int d1 = CcwTriangle(p1, p2, p3);
    const int d2 = CcwTriangle(p1, p2, p4);
    if (d1 * d2 > 0)
        return false;
    const int d3 = CcwTriangle(p3, p4, p1);
    const int d4 = CcwTriangle(p3, p4, p2);
    if (d3 * d4 > 0)
        return false;
    if (d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0) {
        // All four points on one line: the segments meet when their extents
        // overlap (or touch) along both axes.
        const auto overlap = [](double a1, double a2, double b1, double b2) {
            return std::max(std::min(a1, a2), std::min(b1, b2)) <=
                   std::min(std::max(a1, a2), std::max(b1, b2));
        };
        return overlap(p1.X, p2.X, p3.X, p4.X) && overlap(p1.Y, p2.Y, p3.Y, p4.Y);
    }
    return true;
}

double DistanceToSegment(const TPointDouble& p, const TPointDouble& a, const TPointDouble& b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double lengthSqr = dx * dx + dy * dy;
    const double t = lengthSqr == 0 ? -1 : ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / lengthSqr;
    if (t < 0)
        return EuclideanDistance(p, a);
    if (t > 1)
        return EuclideanDistance(p, b);
    return EuclideanDistance(p.X, p.Y, a.X + t * dx, a.Y + t * dy);
}

double EuclideanDistance(const TPointDouble& p1, const TPointDouble& p2) {
    return EuclideanDistance(p1.X, p1.Y, p2.X, p2.Y);
}

double EuclideanDistance(double x1, double y1, double x2, double y2) {
    const Extended dx = static_cast<Extended>(x2) - x1;
    const Extended dy = static_cast<Extended>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}
