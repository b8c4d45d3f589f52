#include "Dud_math1.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;
}

TEST(Math1Geometry, AngleToXAxis) {
    const struct {
        double dx, dy, expected;
    } cases[] = {{1, 0, 0},           {-1, 0, pi},        {0, -1, 1.5 * pi},
                 {0, 0, 1.5 * pi},    {1, -1, 1.75 * pi}, {0, 1, 0.5 * pi},
                 {-1, -1, 1.25 * pi}, {-1, 1, 0.75 * pi}, {1, 1, 0.25 * pi}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(AngleToXAxis(c.dx, c.dy), c.expected) << c.dx << ' ' << c.dy;
}

TEST(Math1Geometry, DistFromRect) {
    const TRect rect{0, 0, 10, 10};
    const struct {
        int x, y, expected;
    } cases[] = {{5, 5, 0},   {5, -3, 3}, {13, 5, 3}, {0, 5, 0},   {13, 14, 5}, {10, 10, 0},
                 {-3, -4, 5}, {5, 12, 2}, {-2, 5, 2}, {11, 11, 1}, {12, 12, 3}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DistFromRect(TPoint(c.x, c.y), rect), c.expected) << c.x << ' ' << c.y;
}

TEST(Math1Geometry, DistFromEllipseCases) {
    const double s = std::sqrt(0.5);
    const struct {
        TPointDouble p;
        double cx, cy, ax, ay, distance;
        TPointDouble nearest;
    } cases[] = {
        {{3, 0}, 0, 0, 2, 1, 1, {2, 0}},
        {{0, 3}, 0, 0, 2, 1, 2, {0, 1}},
        {{0, 0}, 0, 0, 2, 1, 1, {0, 1}},
        {{-3, 0}, 0, 0, 2, 1, 1, {-2, 0}},
        {{0, -3}, 0, 0, 2, 1, 2, {0, -1}},
        {{2 * s, s}, 0, 0, 2, 1, 0, {2 * s, s}},
        {{0, 3}, 0, 0, 1, 2, 1, {0, 2}},
        {{3, 0}, 0, 0, 1, 2, 2, {1, 0}},
        {{13, -5}, 10, -5, 2, 1, 1, {12, -5}},
        {{6, 8}, 0, 0, 5, 5, 5, {3, 4}},
        {{-6, -8},
         1,
         1,
         5,
         5,
         std::hypot(7, 9) - 5,
         {1 - 5 * 7 / std::hypot(7, 9), 1 - 5 * 9 / std::hypot(7, 9)}},
        // Flat ellipses: the segment along the non-zero axis, or the centre.
        {{1, 3}, 0, 0, 2, 0, 3, {1, 0}},
        {{5, 4}, 0, 0, 2, 0, 5, {2, 0}},
        {{-1, -3}, 0, 0, 2, 0, 3, {-1, 0}},
        {{3, 1}, 0, 0, 0, 2, 3, {0, 1}},
        {{3, 4}, 0, 0, 0, 0, 5, {0, 0}},
    };
    for (const auto& c : cases) {
        TPointDouble nearest{-99, -99};
        const double d = DistFromEllipse(c.p, c.cx, c.cy, c.ax, c.ay, nearest);
        EXPECT_NEAR(d, c.distance, 1e-12) << c.p.X << ' ' << c.p.Y << ' ' << c.ax << ' ' << c.ay;
        EXPECT_NEAR(nearest.X, c.nearest.X, 1e-12) << c.p.X << ' ' << c.p.Y;
        EXPECT_NEAR(nearest.Y, c.nearest.Y, 1e-12) << c.p.X << ' ' << c.p.Y;
    }
}

TEST(Math1Geometry, DistFromEllipseMatchesDenseSampling) {
    const double ax = 3, ay = 1.2, cx = 0.5, cy = -1;
    const TPointDouble points[] = {{4, 3},   {-2, 0.5}, {0.9, -1.3}, {0.5, -1.1},
                                   {-7, -9}, {3.4, -1}, {0.6, 5},    {3.5, -0.99}};
    for (const TPointDouble& p : points) {
        TPointDouble nearest;
        const double d = DistFromEllipse(p, cx, cy, ax, ay, nearest);
        // The nearest point lies on the outline, at the distance returned.
        const double u = (nearest.X - cx) / ax, v = (nearest.Y - cy) / ay;
        EXPECT_NEAR(u * u + v * v, 1, 1e-9) << p.X << ' ' << p.Y;
        EXPECT_NEAR(std::hypot(p.X - nearest.X, p.Y - nearest.Y), d, 1e-12);
        double best = 1e300;
        for (int i = 0; i < 200000; ++i) {
            const double t = 2 * pi * i / 200000;
            best = std::min(best,
                            std::hypot(p.X - cx - ax * std::cos(t), p.Y - cy - ay * std::sin(t)));
        }
        EXPECT_LE(d, best + 1e-12) << p.X << ' ' << p.Y;
        EXPECT_NEAR(d, best, 1e-6) << p.X << ' ' << p.Y;
    }
}

TEST(Math1Geometry, CcwAndSegmentsIntersect) {
    EXPECT_EQ(CcwTriangle({0, 0}, {1, 0}, {0, 1}), 1);
    EXPECT_EQ(CcwTriangle({0, 0}, {0, 1}, {1, 0}), -1);
    EXPECT_EQ(CcwTriangle({0, 0}, {1, 1}, {3, 3}), 0);

    const struct {
        TPointDouble p1, p2, p3, p4;
        bool expected;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},   // crossing
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},  // collinear, apart
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, false},  // collinear vertical, apart
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},   // collinear, overlapping
        {{0, 0}, {1, 0}, {1, 0}, {2, 0}, true},   // collinear, touching
        {{3, 0}, {0, 0}, {1, 0}, {2, 0}, true},   // collinear, one inside the other
        {{0, 0}, {2, 0}, {1, 0}, {1, 5}, true},   // T touching
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, false},  // parallel
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false}, // lines cross beyond the segment
        {{1, 0}, {1, 0}, {0, 0}, {2, 0}, true},   // a point on the segment
        {{5, 0}, {5, 0}, {0, 0}, {2, 0}, false},  // a point on the line, off the segment
        {{1, 1}, {1, 1}, {0, 0}, {2, 0}, false},  // a point off the line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.expected)
            << c.p1.X << ',' << c.p1.Y << '-' << c.p2.X << ',' << c.p2.Y << " / " << c.p3.X << ','
            << c.p3.Y << '-' << c.p4.X << ',' << c.p4.Y;
        EXPECT_EQ(SegmentsIntersect(c.p3, c.p4, c.p1, c.p2), c.expected); // symmetric
    }
}

TEST(Math1Geometry, Distances) {
    EXPECT_DOUBLE_EQ(DistanceToSegment({5, 5}, {0, 0}, {0, 0}), std::sqrt(50));
    EXPECT_DOUBLE_EQ(DistanceToSegment({1, 1}, {0, 0}, {2, 0}), 1);
    EXPECT_DOUBLE_EQ(DistanceToSegment({-3, 4}, {0, 0}, {2, 0}), 5);
    EXPECT_DOUBLE_EQ(DistanceToSegment({5, 4}, {0, 0}, {2, 0}), 5);
    EXPECT_DOUBLE_EQ(EuclideanDistance({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(EuclideanDistance(1, 1, -2, -3), 5);
    // The squares are formed in extended precision: no overflow here.
    EXPECT_DOUBLE_EQ(EuclideanDistance(0, 0, 3e200, 4e200), 5e200);
}
