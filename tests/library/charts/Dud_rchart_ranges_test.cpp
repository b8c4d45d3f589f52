// Tests of the chart's view ranges: auto-range, SetRange, joint layers, confinement and the
// zoom stack.

#include "RChartTestChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TRange {
    double xLo, yLo, xHi, yHi;
};

TRange RangeOf(const TCustomRChart& c, int layer) {
    return {c.GetScalePropsX(layer)->RangeLow(), c.GetScalePropsY(layer)->RangeLow(),
            c.GetScalePropsX(layer)->RangeHigh(), c.GetScalePropsY(layer)->RangeHigh()};
}

void ExpectRange(const TCustomRChart& c, int layer, TRange want, double tol = 1e-9) {
    const TRange r = RangeOf(c, layer);
    EXPECT_NEAR(r.xLo, want.xLo, tol) << "layer " << layer;
    EXPECT_NEAR(r.yLo, want.yLo, tol) << "layer " << layer;
    EXPECT_NEAR(r.xHi, want.xHi, tol) << "layer " << layer;
    EXPECT_NEAR(r.yHi, want.yHi, tol) << "layer " << layer;
}

void Marks(TCustomRChart& c, int layer, std::initializer_list<std::pair<double, double>> pts) {
    c.SetActiveLayer(layer);
    for (auto [x, y] : pts)
        c.MarkAt(x, y, std::uint8_t(1));
}

} // namespace

TEST(RChartAutoRange, FitsTheItemsOfALayer) {
    TTestChart c;
    for (int i = 1; i <= 8; ++i)
        Marks(c, 1, {{double(i), i % 2 ? -2.5 : 4.0}});
    c.AutoRange(1, 0);
    ExpectRange(c, 1, {1, -2.5, 8, 4});

    // All at one y: one unit on each side.
    Marks(c, 2, {{1, 7}, {3, 7}});
    c.AutoRange(2, 0);
    ExpectRange(c, 2, {1, 6, 3, 8});

    // An empty layer, and one holding only relative-pixel items, counts as empty.
    c.AutoRange(3, 10);
    ExpectRange(c, 3, {-1, -1, 1, 1});
    c.SetActiveLayer(4);
    c.MoveToRelPix(5, 5);
    c.DrawToRelPix(10, 10);
    c.AutoRange(4, 10);
    ExpectRange(c, 4, {-1, -1, 1, 1});
}

TEST(RChartAutoRange, XOnlyKeepsYAndSwitchesIsometricOff) {
    TTestChart c;
    c.SetRange(1, 0, 3, 1, 9);
    c.SetIsoMetric(true);
    const double yLo = c.GetScalePropsY(1)->RangeLow();
    const double yHi = c.GetScalePropsY(1)->RangeHigh();
    Marks(c, 1, {{2, 100}, {5, 200}});
    c.AutoRangeXOnly(1, 0);
    EXPECT_FALSE(c.Isometric());
    ExpectRange(c, 1, {2, yLo, 5, yHi});
    c.AutoRangeYOnly(1, 0);
    ExpectRange(c, 1, {2, 100, 5, 200});
}

TEST(RChartAutoRange, MarginOnLinearAndLogarithmicAxes) {
    TTestChart c;
    Marks(c, 1, {{0, 0}, {10, 10}});
    c.AutoRange(1, 10);
    ExpectRange(c, 1, {-1, -1, 11, 11});

    c.GetScalePropsX(2)->SetLogAx(true);
    c.GetScalePropsY(2)->SetLogAx(true);
    Marks(c, 2, {{1, 1}, {100, 100}});
    c.AutoRange(2, 10);
    const double lo = std::pow(100.0, -0.1), hi = std::pow(100.0, 1.1);
    ExpectRange(c, 2, {lo, lo, hi, hi}, 1e-9);
    EXPECT_NEAR(lo, 0.631, 1e-3);
    EXPECT_NEAR(hi, 158.5, 0.05);
}

TEST(RChartAutoRange, MinRangeNeedsAMarginOnTheAllLayersPath) {
    TTestChart c;
    Marks(c, 1, {{100, 100}, {100.5, 100.5}});
    c.AutoRange(1, 0, 10);
    ExpectRange(c, 1, {89.975, 89.975, 110.525, 110.525});
    c.AutoRange(0, 0, 10);
    ExpectRange(c, 1, {100, 100, 100.5, 100.5});
    // The other layers, empty, get -1..1.
    ExpectRange(c, 5, {-1, -1, 1, 1});
}

TEST(RChartAutoRange, AllLayersFitMastersToTheirVisibleFollowers) {
    TTestChart c;
    c.JointLayers()->SetControlledLayerX(2, 1);
    Marks(c, 1, {{0, 0}, {1, 1}});
    Marks(c, 2, {{-5, 10}, {3, 20}});
    c.AutoRange(0, 0);
    ExpectRange(c, 1, {-5, 0, 3, 1});
    ExpectRange(c, 2, {-5, 10, 3, 20});

    // An empty master or follower does not pull the union to 0.
    TTestChart d;
    d.JointLayers()->SetControlledLayerX(2, 1);
    d.JointLayers()->SetControlledLayerX(3, 1);
    Marks(d, 2, {{100, 1}, {200, 2}});
    d.AutoRange(0, 0);
    ExpectRange(d, 1, {100, -1, 200, 1});
    ExpectRange(d, 3, {100, -1, 200, 1});
}

TEST(RChartRanges, SetRangeWidensEqualBoundsAndRefusesNarrowSpans) {
    TTestChart c;
    c.GetScalePropsX(2)->SetMinRngDiff(0.1);
    c.SetRange(2, 5, 0, 5, 1);
    ExpectRange(c, 2, {4.95, 0, 5.05, 1});

    // A span below 0.99 MinRange is not applied (the Y span here is fine, so Y is).
    c.ForceRange(2, 7, 2, 7.05, 3, false, false);
    ExpectRange(c, 2, {4.95, 2, 5.05, 3});

    // Logarithmic bounds below 1e-100 are not applied; the other bound is.
    c.GetScalePropsX(3)->SetLogAx(true);
    c.ForceRange(3, 1e-101, 0, 50, 1, false, false);
    EXPECT_EQ(c.GetScalePropsX(3)->RangeHigh(), 50);
    EXPECT_EQ(c.GetScalePropsX(3)->RangeLow(), 0);

    // Layer numbers outside 0..16 and non-finite bounds change nothing.
    const TRange before = RangeOf(c, 1);
    c.SetRange(17, 1, 2, 3, 4);
    c.SetRange(-1, 1, 2, 3, 4);
    c.ForceRange(0, 1, 2, 3, 4, false, false);
    c.AutoRange(17, 0);
    c.ForceRange(1, NAN, 2, 3, INFINITY, false, false);
    c.SetEqualRange(TLayerSet{});
    ExpectRange(c, 1, before);
}

TEST(RChartRanges, AFollowerKeepsItsMastersRange) {
    TTestChart c;
    c.JointLayers()->SetControlledLayerX(2, 1);
    c.SetRange(1, 10, 0, 20, 1);
    ExpectRange(c, 2, {10, 0, 20, 1});
    c.SetRange(2, 3, 5, 4, 6);
    ExpectRange(c, 2, {10, 5, 20, 6});
    ExpectRange(c, 1, {10, 0, 20, 1});
}

TEST(RChartRanges, SetEqualRangeUnitesTheRangesOfTheSet) {
    TTestChart c;
    c.SetRange(1, 0, 0, 2, 2);
    c.SetRange(2, 1, -1, 5, 1);
    c.SetRange(3, 100, 100, 200, 200);
    c.SetEqualRangeXOnly(TLayerSet{1, 2});
    ExpectRange(c, 1, {0, 0, 5, 2});
    ExpectRange(c, 2, {0, -1, 5, 1});
    c.SetEqualRange(TLayerSet{1, 2});
    ExpectRange(c, 2, {0, -1, 5, 2});
    c.SetEqualRangeYOnly(TLayerSet{2, 3});
    ExpectRange(c, 3, {100, -1, 200, 200});
}

TEST(RChartRanges, ConfinementKeepsThePanWindowWidth) {
    TTestChart c;
    c.ConfineZoomRange(0, 0, 100, 50);
    c.SetMouseAction(maPan);
    c.ForceRange(1, 95, 10, 115, 20, false, true);
    ExpectRange(c, 1, {80, 10, 100, 20});
    c.SetMouseAction(maZoom);
    c.ForceRange(1, 95, 10, 115, 20, false, true);
    ExpectRange(c, 1, {95, 10, 100, 20});
    // Without Confine the rectangle does not apply.
    c.ForceRange(1, 95, 10, 115, 20, false, false);
    ExpectRange(c, 1, {95, 10, 115, 20});
}

TEST(RChartZoomStack, TheRingKeepsTheLast16States) {
    TTestChart c;
    c.ClearZoomHistory(); // state 1: the view now
    for (int k = 2; k <= 17; ++k)
        c.SetRange(1, k, 0, k + 1, 1);
    EXPECT_EQ(c.GetZoomStackEntry(1, 0).Left, 17);
    EXPECT_EQ(c.GetZoomStackEntry(1, -15).Left, 2);
    const TRectDouble e = c.GetZoomStackEntry(1, -3);
    EXPECT_EQ(e.Left, 14);
    EXPECT_EQ(e.Right, 15);
    EXPECT_EQ(e.Top, 1);
    EXPECT_EQ(e.Bottom, 0);

    c.ZoomHistory(-3);
    ExpectRange(c, 1, {14, 0, 15, 1});
    EXPECT_EQ(c.GetZoomStackEntry(1, 0).Left, 17); // the pointer did not move

    c.ZoomHistory(1);
    c.ZoomHistory(-16);
    ExpectRange(c, 1, {14, 0, 15, 1});

    for (auto [layer, ix] : {std::pair{0, 0}, {17, 0}, {1, 1}, {1, -16}}) {
        const TRectDouble z = c.GetZoomStackEntry(layer, ix);
        EXPECT_TRUE(z.Left == 0 && z.Top == 0 && z.Right == 0 && z.Bottom == 0)
            << layer << " " << ix;
    }
}

TEST(RChartZoomStack, AfterClearingAnEarlierViewIsEmptyButRepaints) {
    TTestChart c;
    c.SetRange(1, 3, 4, 5, 6);
    c.ClearZoomHistory();
    c.Paints = 0;
    c.ZoomHistory(-1);
    ExpectRange(c, 1, {3, 4, 5, 6});
    EXPECT_EQ(c.Paints, 1);
}
