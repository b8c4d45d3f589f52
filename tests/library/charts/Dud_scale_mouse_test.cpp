// The range arithmetic of mouse pan and zoom, and the scale's own drag and double click.

#include "Dud_scale.h"

#include "MouseDrive.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

struct RescaleCase {
    const char* What;
    int X, Y, AnchorX, AnchorY;
    TMouseActMode Action;
    TScaleType Type;
    bool Log;
    double Low, High;       // anchor range, also the current range
    double NewLow, NewHigh; // expected
};

// A 400 x 400 axis area with margins 20 (PW = PH = 360, middle at 200).
bool RescaleIn400(const RescaleCase& c, double& lo, double& hi) {
    return Rescale(c.X, c.Y, c.AnchorX, c.AnchorY, 400, 400, 20, 20, 20, 20, c.Low, c.High,
                   c.Action, c.Type, c.Log, c.Low, c.High, lo, hi);
}

TEST(ScaleRescale, PanZoomAndDragZoomGiveTheirRanges) {
    const RescaleCase cases[] = {
        {"pan right a tenth", 236, 200, 200, 200, maPan, sctXB, false, 0, 100, -10, 90},
        {"pan back to the anchor", 200, 200, 200, 200, maPan, sctXB, false, 0, 100, 0, 100},
        {"pan down, vertical", 200, 236, 200, 200, maPan, sctYL, false, 0, 100, 10, 110},
        {"pan left, logarithmic", 80, 200, 200, 200, maPan, sctXT, true, 1, 1000, 10, 10000},
        {"zoom from the right half", 160, 200, 300, 200, maZoom, sctXB, false, 0, 100, 0, 200},
        {"zoom from the left half", 240, 200, 100, 200, maZoom, sctXB, false, 0, 100, -100, 100},
        {"zoom at mid counts as right", 110, 200, 200, 200, maZoom, sctXB, false, 0, 100, 0, 200},
        {"zoom at mid counts as upper", 200, 290, 200, 200, maZoom, sctYR, false, 0, 100, 0, 200},
        {"zoom from the lower half", 200, 160, 200, 300, maZoom, sctYL, false, 0, 100, -100, 100},
        {"drag zoom right", 300, 200, 200, 200, maZoomDrag, sctXB, false, 0, 100, 12.5, 87.5},
        {"drag zoom left", 100, 200, 200, 200, maZoomDrag, sctXB, false, 0, 100, -12.5, 112.5},
        {"drag zoom up", 200, 100, 200, 200, maZoomDrag, sctYL, false, 0, 100, 12.5, 87.5},
        {"drag zoom still, logarithmic", 200, 200, 200, 200, maZoomDrag, sctXB, true, 1, 100, 1,
         100},
    };
    for (const RescaleCase& c : cases) {
        SCOPED_TRACE(c.What);
        double lo = -7, hi = -7;
        ASSERT_TRUE(RescaleIn400(c, lo, hi));
        EXPECT_NEAR(lo, c.NewLow, 1e-9 * std::max(1.0, std::abs(c.NewLow)));
        EXPECT_NEAR(hi, c.NewHigh, 1e-9 * std::max(1.0, std::abs(c.NewHigh)));
    }
    // Pan back to the anchor restores the range exactly, not merely closely.
    double lo = 0, hi = 0;
    ASSERT_TRUE(Rescale(200, 200, 200, 200, 400, 400, 20, 20, 20, 20, 0, 100, maPan, sctXB, false,
                        0, 100, lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
}

TEST(ScaleRescale, ZoomKeepsTheGrabbedValueUnderThePointer) {
    // Linear 0..100 over columns 20..380: value v sits at 20 + 3.6 v.
    const auto valueAt = [](int x, double lo, double hi) {
        return lo + (x - 20) * (hi - lo) / 360;
    };
    for (const auto& [anchor, to] : {std::pair{300, 160}, {100, 240}, {350, 390}, {50, 10}}) {
        double lo = 0, hi = 0;
        ASSERT_TRUE(Rescale(to, 200, anchor, 200, 400, 400, 20, 20, 20, 20, 0, 100, maZoom, sctXB,
                            false, 0, 100, lo, hi));
        EXPECT_NEAR(valueAt(to, lo, hi), valueAt(anchor, 0, 100), 1e-9) << anchor << " -> " << to;
    }
}

TEST(ScaleRescale, OtherActionsAndZeroDivisorsAnswerFalseAndLeaveTheResults) {
    const auto untouched = [](int X, int AnchorX, int Width, int ML, int MR, TMouseActMode a,
                              bool log, double lo0, double hi0) {
        double lo = -7, hi = -8;
        const bool ok = Rescale(X, 200, AnchorX, 200, Width, 400, ML, MR, 20, 20, lo0, hi0, a,
                                sctXB, log, lo0, hi0, lo, hi);
        return !ok && lo == -7 && hi == -8;
    };
    for (TMouseActMode a : {maNone, maPanHoriz, maPanGrid, maRubberBand, maZoomWind, maRotate,
                            maDrawMTrace, maZoomPanColors})
        EXPECT_TRUE(untouched(236, 200, 400, 20, 20, a, false, 0, 100)) << a;
    // PW = 0: margins fill the width.
    EXPECT_TRUE(untouched(236, 200, 40, 20, 20, maPan, false, 0, 100));
    EXPECT_TRUE(untouched(236, 200, 40, 20, 20, maZoom, false, 0, 100));
    // The anchor on the fixed end (margins wider than the control), and the pointer on it.
    EXPECT_TRUE(untouched(5, 10, 30, 20, 20, maZoom, false, 0, 100));
    EXPECT_TRUE(untouched(20, 300, 400, 20, 20, maZoom, false, 0, 100));
    EXPECT_TRUE(untouched(380, 100, 400, 20, 20, maZoom, false, 0, 100));
    // Width 0 for a drag zoom; a logarithmic range through 0.
    EXPECT_TRUE(untouched(236, 200, 0, 0, 0, maZoomDrag, false, 0, 100));
    EXPECT_TRUE(untouched(236, 200, 400, 20, 20, maPan, true, 0, 100));
    EXPECT_TRUE(untouched(236, 200, 400, 20, 20, maZoomDrag, true, -1, 100));
}

// A shown 400 x 400 scale with margins 20 and range 0..100.
class ScaleMouse : public ::testing::Test {
protected:
    void SetUp() override {
        scale.SetSuppressPaint(false);
        scale.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scale));
        scale.OnZoomPan = [this](TObject*) {
            ++zoomPans;
            EXPECT_FALSE(scale.SuppressPaint()); // painting is restored before the event
        };
    }
    TScale scale;
    int zoomPans = 0;
};

TEST_F(ScaleMouse, PanDragFollowsTheAnchorAndFiresPerChange) {
    scale.SetMouseAction(maPan);
    QTest::mousePress(&scale, Qt::LeftButton, {}, {200, 200});
    QTest::mouseMove(&scale, {200, 200}); // takes the anchor
    EXPECT_EQ(zoomPans, 0);
    QTest::mouseMove(&scale, {236, 200});
    EXPECT_DOUBLE_EQ(scale.RangeLow(), -10);
    EXPECT_DOUBLE_EQ(scale.RangeHigh(), 90);
    EXPECT_EQ(zoomPans, 1);
    // Outside the working area (in the margin, below the control): nothing changes, and the
    // drag goes on from its first anchor when it comes back.
    QTest::mouseMove(&scale, {10, 200});
    QTest::mouseMove(&scale, {250, 400});
    EXPECT_DOUBLE_EQ(scale.RangeLow(), -10);
    EXPECT_EQ(zoomPans, 1);
    QTest::mouseMove(&scale, {200, 200});
    EXPECT_EQ(scale.RangeLow(), 0);
    EXPECT_EQ(scale.RangeHigh(), 100);
    EXPECT_EQ(zoomPans, 2);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {200, 200});

    // Without the left button nothing counts; the next drag takes a new anchor.
    MoveWithoutButton(&scale, {300, 200});
    EXPECT_EQ(scale.RangeLow(), 0);
    QTest::mousePress(&scale, Qt::LeftButton, {}, {300, 200});
    QTest::mouseMove(&scale, {300, 200});
    QTest::mouseMove(&scale, {264, 200});
    EXPECT_DOUBLE_EQ(scale.RangeLow(), 10);
    EXPECT_EQ(zoomPans, 3);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {264, 200});
}

TEST_F(ScaleMouse, VerticalScaleCountsOnlyBetweenTopAndBottomMargins) {
    scale.SetScaleType(sctYL);
    scale.SetMouseAction(maPan);
    QTest::mousePress(&scale, Qt::LeftButton, {}, {200, 200});
    QTest::mouseMove(&scale, {200, 200});
    QTest::mouseMove(&scale, {200, 390}); // bottom margin
    EXPECT_EQ(scale.RangeLow(), 0);
    QTest::mouseMove(&scale, {5, 236}); // the margins across do not matter
    EXPECT_DOUBLE_EQ(scale.RangeLow(), 10);
    EXPECT_DOUBLE_EQ(scale.RangeHigh(), 110);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {5, 236});
}

TEST_F(ScaleMouse, NoneLeavesTheRange) {
    QTest::mousePress(&scale, Qt::LeftButton, {}, {200, 200});
    QTest::mouseMove(&scale, {200, 200});
    QTest::mouseMove(&scale, {300, 200});
    EXPECT_EQ(scale.RangeLow(), 0);
    EXPECT_EQ(scale.RangeHigh(), 100);
    EXPECT_EQ(zoomPans, 0);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {300, 200});
}

TEST_F(ScaleMouse, DoubleClickTogglesPanAndZoomOnly) {
    int dbl = 0;
    scale.OnDblClick = [&](QObject*) { ++dbl; };
    scale.SetMouseAction(maPan);
    QTest::mouseDClick(&scale, Qt::LeftButton, {}, {200, 200});
    EXPECT_EQ(scale.MouseAction(), maZoom);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {200, 200});
    QTest::mouseDClick(&scale, Qt::LeftButton, {}, {200, 200});
    EXPECT_EQ(scale.MouseAction(), maPan);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {200, 200});
    scale.SetMouseAction(maZoomDrag);
    QTest::mouseDClick(&scale, Qt::LeftButton, {}, {200, 200});
    EXPECT_EQ(scale.MouseAction(), maZoomDrag);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {200, 200});
    EXPECT_EQ(dbl, 3);
}

TEST_F(ScaleMouse, MouseUpEndsTheDragAndRunsTheInheritedHandler) {
    int ups = 0, moves = 0;
    scale.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    scale.OnMouseMove = [&](QObject*, TShiftState, int, int) { ++moves; };
    scale.SetMouseAction(maZoomDrag);
    QTest::mousePress(&scale, Qt::LeftButton, {}, {200, 200});
    QTest::mouseMove(&scale, {200, 200});
    QTest::mouseMove(&scale, {300, 200});
    EXPECT_DOUBLE_EQ(scale.RangeLow(), 12.5);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {300, 200});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(moves, 2);
    // A new drag anchors at the new range.
    QTest::mousePress(&scale, Qt::LeftButton, {}, {300, 200});
    QTest::mouseMove(&scale, {300, 200});
    QTest::mouseMove(&scale, {300, 200});
    EXPECT_DOUBLE_EQ(scale.RangeLow(), 12.5);
    EXPECT_DOUBLE_EQ(scale.RangeHigh(), 87.5);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, {300, 200});
}

} // namespace
