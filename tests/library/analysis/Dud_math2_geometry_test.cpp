// Tests of the plane geometry, the image correlation and the parenthesis check.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "Dud_colors.h"

#include "GraphicsBitmap.h"
#include "GraphicsCanvas.h"
#include "GraphicsTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using math2_test::Pearson;
using math2_test::RaisedMessage;

const TPDblArray UnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const TPDblArray UnitSquareCW{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

TEST(PlaneGeometry, SquareAreaPerimeterAndBox) {
    EXPECT_DOUBLE_EQ(PolygonArea(UnitSquare), 1);
    EXPECT_DOUBLE_EQ(PolygonArea(UnitSquareCW), -1);
    EXPECT_DOUBLE_EQ(PolygonLength(UnitSquare, /*Closed=*/false), 3);
    EXPECT_DOUBLE_EQ(PolygonLength(UnitSquare, /*Closed=*/true), 4);
    const TPDblArray triangle{{0, 0}, {3, 0}, {3, 4}};
    EXPECT_DOUBLE_EQ(PolygonLength(triangle, /*Closed=*/true), 12);

    double x0, y0, x1, y1;
    OuterRectOfPolygon(TPDblArray{{2, -1}, {-3, 4}, {0, 7}}, x0, y0, x1, y1);
    EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{-3, -1, 2, 7}));
}

TEST(PlaneGeometry, IntersectionCount) {
    int crossings = -99;
    PolygonArea(UnitSquare, crossings);
    EXPECT_EQ(crossings, 0);
    const TPDblArray eight{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_DOUBLE_EQ(PolygonArea(eight, crossings), 0);
    EXPECT_EQ(crossings, 1);
}

TEST(PlaneGeometry, PointInPolygonAndInHull) {
    struct Case {
        double x, y;
        bool inside;
        const char* why;
    } cases[] = {
        {0.5, 0.5, true, "centre"},
        {1, 0.5, false, "on the right edge"},
        {0, 0, false, "a corner"},
        {0.5, 0, false, "on the bottom edge"},
        {2, 0.5, false, "outside at the height of an edge point"},
        {0.5, 1.5, false, "above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PointIsInsidePolygon(c.x, c.y, UnitSquare), c.inside);
        EXPECT_EQ(PointIsInsidePolygon(c.x, c.y, UnitSquareCW), c.inside);
        EXPECT_EQ(PointIsInsideConvexHull(c.x, c.y, UnitSquare), c.inside);
    }
    // The hull test needs counterclockwise order.
    EXPECT_FALSE(PointIsInsideConvexHull(0.5, 0.5, UnitSquareCW));
    // A concave polygon: the notch is outside.
    const TPDblArray notch{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    EXPECT_FALSE(PointIsInsidePolygon(2, 3, notch));
    EXPECT_TRUE(PointIsInsidePolygon(1, 1, notch));
}

TEST(PlaneGeometry, DistanceToPolygon) {
    const TPointDouble p{3, 4};
    const TPDblArray one{{0, 0}};
    EXPECT_EQ(DistanceToPolygon(p, one, /*Closed=*/false), 1.7e308);
    EXPECT_DOUBLE_EQ(DistanceToPolygon(p, one, /*Closed=*/true), 5);
    // The closing edge x = 0 is nearer than the open path's edges.
    const TPDblArray path{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_DOUBLE_EQ(DistanceToPolygon({1, 5}, path, /*Closed=*/false), 5);
    EXPECT_DOUBLE_EQ(DistanceToPolygon({1, 5}, path, /*Closed=*/true), 1);
}

TEST(PlaneGeometry, EmptyPolygonsGiveZero) {
    const TPDblArray none;
    int crossings = -1;
    EXPECT_EQ(PolygonArea(none, crossings), 0);
    EXPECT_EQ(crossings, 0);
    EXPECT_EQ(PolygonLength(none, true), 0);
    EXPECT_FALSE(PointIsInsidePolygon(0, 0, none));
    EXPECT_FALSE(PointIsInsideConvexHull(0, 0, none));
    double a = 1, b = 1, c = 1, d = 1;
    OuterRectOfPolygon(none, a, b, c, d);
    EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_TRUE(Convex2DHull(none).empty());
}

TEST(PlaneGeometry, GreatCircle) {
    EXPECT_DOUBLE_EQ(SphereGreatCircleDist(1, 0, 0, 0, 90), std::numbers::pi / 2);
    EXPECT_EQ(SphereGreatCircleDist(6371, 47.3, 8.5, 47.3, 8.5), 0);
    EXPECT_NEAR(SphereGreatCircleDist(2, 90, 0, -90, 0), 2 * std::numbers::pi, 1e-12);
}

// ---------------------------------------------------------------------------
// Convex hull

bool SamePoint(const TPointDouble& a, const TPointDouble& b) {
    return std::fabs(a.X - b.X) < 1e-9 && std::fabs(a.Y - b.Y) < 1e-9;
}

// Andrew's monotone chain, counterclockwise, collinear points dropped.
TPDblArray MonotoneChain(TPDblArray p) {
    std::sort(p.begin(), p.end(),
              [](const auto& a, const auto& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    auto cross = [](const TPointDouble& o, const TPointDouble& a, const TPointDouble& b) {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    };
    TPDblArray h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

TEST(ConvexHull, SquareWithCentreAndSmallSets) {
    TPDblArray pts{{0, 0}, {1, 0}, {0.5, 0.5}, {1, 1}, {0, 1}};
    const TPDblArray hull = Convex2DHull(pts);
    ASSERT_EQ(hull.size(), 4u);
    for (const TPointDouble& corner : UnitSquare)
        EXPECT_TRUE(std::any_of(hull.begin(), hull.end(),
                                [&](const auto& h) { return SamePoint(h, corner); }));
    EXPECT_GT(PolygonArea(hull), 0);

    const TPDblArray three{{5, 5}, {0, 0}, {1, 7}};
    const TPDblArray back = Convex2DHull(three);
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SamePoint(back[i], three[i]));
}

TEST(ConvexHull, DegenerateSetsGiveTheirExtremes) {
    // Once a hang and an empty result: every point equal, or all on one line.
    const TPDblArray same(6, TPointDouble{2, 3});
    const TPDblArray one = Convex2DHull(same);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(SamePoint(one[0], {2, 3}));

    const TPDblArray line{{0, 0}, {3, 6}, {1, 2}, {2, 4}, {-1, -2}, {1, 2}};
    const TPDblArray ends = Convex2DHull(line);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE((SamePoint(ends[0], {3, 6}) && SamePoint(ends[1], {-1, -2})) ||
                (SamePoint(ends[0], {-1, -2}) && SamePoint(ends[1], {3, 6})));
}

TEST(ConvexHull, ANaNOrInfiniteCoordinateGivesNoHull) {
    // Once every point came back, as if all were vertices.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const TPDblArray& pts :
         {TPDblArray{{0, 0}, {1, 0}, {nan, 0.5}, {1, 1}, {0, 1}},
          TPDblArray{{0, 0}, {1, std::numeric_limits<double>::infinity()}, {1, 1}, {0, 1}, {2, 2}},
          TPDblArray{{0, 0}, {nan, nan}}})
        EXPECT_TRUE(Convex2DHull(pts).empty()) << pts.size();
}

TEST(ConvexHull, RandomSetsMatchMonotoneChain) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 4 + trial % 197;
        TPDblArray pts(n);
        for (auto& p : pts)
            p = {u(rng), trial % 3 == 0 ? u(rng) * 0.1 : u(rng)};
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << n << " points");
        const TPDblArray ours = Convex2DHull(pts);
        const TPDblArray ref = MonotoneChain(pts);
        ASSERT_EQ(ours.size(), ref.size());
        // Same vertex set, counterclockwise, consecutive in the reference's cycle.
        const auto start = std::find_if(ref.begin(), ref.end(),
                                        [&](const auto& r) { return SamePoint(r, ours[0]); });
        ASSERT_NE(start, ref.end());
        const std::size_t off = static_cast<std::size_t>(start - ref.begin());
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_TRUE(SamePoint(ours[i], ref[(off + i) % ref.size()])) << "vertex " << i;
        // Every input point is inside or on the hull.
        for (const auto& p : pts)
            ASSERT_LT(DistanceToPolygon(p, ours, true) *
                          (PointIsInsideConvexHull(p.X, p.Y, ours) ? 0 : 1),
                      1e-9);
    }
}

// ---------------------------------------------------------------------------
// Image correlation

// A w x h bitmap whose pixel (x, y) is colour(x, y) ($00BBGGRR).
template <class Fn> void Paint(TBitmap& bmp, int w, int h, Fn colour) {
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.Canvas()->SetPixels(x, y, colour(x, y));
}

TEST(ImageCorrelation, SizeAndBoundsAreCheckedFirst) {
    TBitmap a, b;
    Paint(a, 4, 4, [](int x, int y) { return TColor(x * 40 + y); });
    Paint(b, 4, 4, [](int x, int y) { return TColor(x * 40 + y); });
    EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                  [&] { CalcImgCorrelation(a, b, Rect(0, 0, 2, 2), Rect(0, 0, 2, 3), icmRed); }),
              "CalcImgCorrelation: image ranges to compare are not of equal size");
    // Once a read outside the picture.
    EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                  [&] { CalcImgCorrelation(a, b, Rect(0, 0, 2, 2), Rect(2, 2, 4, 4), icmRed); }),
              "CalcImgCorrelation: image ranges to compare exceed the image");
    EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                  [&] { CalcImgCorrelation(a, b, Rect(-1, 0, 1, 2), Rect(0, 0, 2, 2), icmRed); }),
              "CalcImgCorrelation: image ranges to compare exceed the image");
}

TEST(ImageCorrelation, SelfUniformAndTinyAreas) {
    TBitmap a, flat;
    Paint(a, 5, 5, [](int x, int y) { return TColor(((x * 37 + y * 11) % 256) * 0x010101); });
    Paint(flat, 5, 5, [](int, int) { return TColor(0x336699); });
    EXPECT_NEAR(CalcImgCorrelation(a, a, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), icmGrayValues), 1,
                1e-12);
    EXPECT_EQ(CalcImgCorrelation(flat, a, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), icmGrayValues), 0);
    EXPECT_EQ(CalcImgCorrelation(a, a, Rect(0, 0, 1, 0), Rect(1, 1, 2, 1), icmGrayValues), 0);
}

struct THsi {
    double h, s, i;
};
THsi Hsi(TColor c) {
    THsi r;
    RGBtoHSI(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, r.h, r.s, r.i);
    return r;
}

TEST(ImageCorrelation, EachModeReadsItsChannel) {
    // Independent pseudo-random channels, so every mode sees other values.
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<TColor> c1(36), c2(36);
    for (auto& c : c1)
        c = TColor(byte(rng) | byte(rng) << 8 | byte(rng) << 16);
    for (auto& c : c2)
        c = TColor(byte(rng) | byte(rng) << 8 | byte(rng) << 16);
    TBitmap a, b;
    Paint(a, 6, 6, [&](int x, int y) { return c1[y * 6 + x]; });
    Paint(b, 8, 8,
          [&](int x, int y) { return x >= 2 && y >= 1 && y < 7 ? c2[(y - 1) * 6 + x - 2] : 0; });

    struct Mode {
        TImgCompareMode mode;
        double (*value)(TColor);
        const char* why;
    } modes[] = {
        {icmRed, [](TColor c) { return double(c & 0xFF); }, "red is the low byte"},
        {icmGreen, [](TColor c) { return double((c >> 8) & 0xFF); }, "green the middle byte"},
        {icmBlue, [](TColor c) { return double((c >> 16) & 0xFF); }, "blue the high byte"},
        // The two names cross over: callers rely on it.
        {icmHue, [](TColor c) { return Hsi(c).i; }, "icmHue compares intensities"},
        {icmLightness, [](TColor c) { return Hsi(c).h; }, "icmLightness compares hues"},
        {icmSaturation, [](TColor c) { return Hsi(c).s; }, "saturation"},
        {icmGrayValues,
         [](TColor c) { return double(RGBtoGray(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)); },
         "grey value"},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.why);
        std::vector<double> v1, v2;
        for (int i = 0; i < 36; ++i) {
            v1.push_back(m.value(c1[i]));
            v2.push_back(m.value(c2[i]));
        }
        EXPECT_NEAR(CalcImgCorrelation(a, b, Rect(0, 0, 5, 5), Rect(2, 1, 7, 6), m.mode),
                    Pearson(v1, v2), 1e-9);
    }
}

TEST(ParenthesisCheck, BalanceOpenAndFirstUnmatched) {
    EXPECT_EQ(CheckParanthInExp("(a+b)*(c"), 1);
    EXPECT_EQ(CheckParanthInExp("a)+(b"), -2);
    EXPECT_EQ(CheckParanthInExp(""), 0);
    EXPECT_EQ(CheckParanthInExp("f(\"(\")"), 1); // quotes do not protect
    EXPECT_EQ(CheckParanthInExp("((x))"), 0);
}

} // namespace
