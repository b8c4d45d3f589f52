// The chart's mouse: pans, drag zoom, zoom windows, bands and selections, crosshair and label
// drags, the mouse trace, axis drags and double clicks, pointer shapes and MouseBox, driven
// by synthetic Qt mouse events on the offscreen platform.

#include "RChartTestPictures.h"

#include "GraphicsScreen.h"
#include "MouseDrive.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A 560 x 400 chart with the default rims (left 50, right 10, top 16, bottom 32, no shadow):
// data area columns 50..550 (W' = 500) and rows 16..368 (H' = 352).
class ChartMouse : public ::testing::Test {
protected:
    void SetUp() override {
        c.SetBounds(0, 0, 560, 400);
        c.SetMouseCursorFixed(false);
        ShowChart(c);
        SetRanges(1, 0, 100, 0, 100);
        c.OnZoomPan = [this](TObject*) { ++zoomPans; };
    }

    void SetRanges(int layer, double xLo, double xHi, double yLo, double yHi) {
        for (TScaleProps* p : {static_cast<TScaleProps*>(c.GetScalePropsX(layer)),
                               static_cast<TScaleProps*>(c.GetScalePropsY(layer))}) {
            const bool isX = p == c.GetScalePropsX(layer);
            const double lo = isX ? xLo : yLo, hi = isX ? xHi : yHi;
            p->SetRangeHigh(hi);
            p->SetRangeLow(lo);
            p->SetRangeHigh(hi);
        }
        c.AdjustScaling();
    }
    double XLo(int layer = 1) { return c.GetScalePropsX(layer)->RangeLow(); }
    double XHi(int layer = 1) { return c.GetScalePropsX(layer)->RangeHigh(); }
    double YLo(int layer = 1) { return c.GetScalePropsY(layer)->RangeLow(); }
    double YHi(int layer = 1) { return c.GetScalePropsY(layer)->RangeHigh(); }

    // A left drag from `from` through `to`: the first move anchors, the later ones act.
    void Drag(QPoint from, std::initializer_list<QPoint> to,
              Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&c, button, {}, from);
        QTest::mouseMove(&c, from);
        QPoint last = from;
        for (QPoint p : to)
            QTest::mouseMove(&c, last = p);
        QTest::mouseRelease(&c, button, {}, last);
    }

    TWindowChart c;
    int zoomPans = 0;
};

// ---------------------------------------------------------------------------
// Pans and drag zoom

TEST_F(ChartMouse, PanFollowsThePointerOnBothOrOneAxis) {
    c.SetMouseAction(maPan);
    Drag({300, 200}, {{350, 200}});
    EXPECT_DOUBLE_EQ(XLo(), -10);
    EXPECT_DOUBLE_EQ(XHi(), 90);
    EXPECT_DOUBLE_EQ(YLo(), 0);
    EXPECT_EQ(zoomPans, 1);

    // 35 px down moves Y by 35 x 100 / H' (the content follows the pointer).
    const double e = 35.0 * 100 / 352;
    const struct {
        TMouseActMode Action;
        double XLo, YLo;
    } cases[] = {{maPan, -10, e}, {maPanHoriz, -10, 0}, {maPanVert, 0, e}};
    for (const auto& k : cases) {
        SetRanges(1, 0, 100, 0, 100);
        c.SetMouseAction(k.Action);
        Drag({300, 200}, {{350, 235}});
        EXPECT_NEAR(XLo(), k.XLo, 1e-12) << k.Action;
        EXPECT_NEAR(XHi(), k.XLo + 100, 1e-12) << k.Action;
        EXPECT_NEAR(YLo(), k.YLo, 1e-12) << k.Action;
    }
}

TEST_F(ChartMouse, PanGridSnapsTheLowEndByTruncation) {
    c.SetMouseAction(maPanGrid);
    c.SetPanGridDx(5);
    c.SetPanGridOffsX(0);
    c.SetPanGridDy(0); // no snapping in Y
    // 63.5 px left moves X by 12.7; 16 px right by -3.2.
    const struct {
        int ToX;
        double XLo, XHi;
    } cases[] = {{300 - 63, 10, 110}, {300 + 16, 0, 100}};
    for (const auto& k : cases) {
        SetRanges(1, 0, 100, 0, 100);
        c.SetPanGridDx(5);
        Drag({300, 200}, {{k.ToX, 200}});
        EXPECT_DOUBLE_EQ(XLo(), k.XLo) << k.ToX;
        EXPECT_DOUBLE_EQ(XHi(), k.XHi) << k.ToX;
    }
    // A logarithmic axis keeps the layer still.
    SetRanges(1, 1, 100, 0, 100);
    c.GetScalePropsX(1)->SetLogAx(true);
    c.AdjustScaling();
    Drag({300, 200}, {{350, 200}});
    EXPECT_DOUBLE_EQ(XLo(), 1);
}

TEST_F(ChartMouse, OnlyAffectedLayersMoveAndEachReleaseStoresOneZoomState) {
    SetRanges(2, 0, 100, 0, 100);
    SetRanges(3, 0, 100, 0, 100);
    c.SetMAffLayer(3, true);
    c.SetMouseAction(maPan);
    const double stored = c.GetZoomStackEntry(1, 0).Left;
    Drag({300, 200}, {{350, 200}});
    EXPECT_DOUBLE_EQ(XLo(1), -10);
    EXPECT_DOUBLE_EQ(XLo(2), 0);
    EXPECT_DOUBLE_EQ(XLo(3), -10);
    EXPECT_DOUBLE_EQ(c.GetZoomStackEntry(1, 0).Left, -10);
    EXPECT_EQ(c.GetZoomStackEntry(1, -1).Left, stored);

    // A click of any button without a drag stores one state too.
    QTest::mouseClick(&c, Qt::RightButton, {}, {300, 200});
    EXPECT_DOUBLE_EQ(c.GetZoomStackEntry(1, 0).Left, -10);
    EXPECT_DOUBLE_EQ(c.GetZoomStackEntry(1, -1).Left, -10);
    EXPECT_EQ(c.GetZoomStackEntry(1, -2).Left, stored);
}

TEST_F(ChartMouse, DragZoomAboutTheAnchorCentre) {
    c.SetMouseAction(maZoomDrag);
    // 140 px right of 560: fx = 0.75; 100 px down of 400: fy = 1.25.
    Drag({200, 100}, {{340, 200}});
    EXPECT_DOUBLE_EQ(XLo(), 12.5);
    EXPECT_DOUBLE_EQ(XHi(), 87.5);
    EXPECT_DOUBLE_EQ(YLo(), -12.5);
    EXPECT_DOUBLE_EQ(YHi(), 112.5);
}

TEST_F(ChartMouse, IsometricDragZoomScalesBothAxesByTheHorizontalMove) {
    c.SetMouseAction(maZoomDrag);
    c.SetIsoMetric(true); // re-centres Y so that a unit is as long on both axes
    const double cy = (YLo() + YHi()) / 2, ySpan = YHi() - YLo();
    ASSERT_NE(ySpan, 100);
    // 140 px right of 560: fx = 0.75, and Y takes the same factor, not the 1.25 of its own
    // 100 px down.
    Drag({200, 100}, {{340, 200}});
    EXPECT_DOUBLE_EQ(XLo(), 12.5);
    EXPECT_DOUBLE_EQ(XHi(), 87.5);
    EXPECT_DOUBLE_EQ(YLo(), cy - ySpan * 0.75 / 2);
    EXPECT_DOUBLE_EQ(YHi(), cy + ySpan * 0.75 / 2);
}

// ---------------------------------------------------------------------------
// Zoom windows, bands and selections

TEST_F(ChartMouse, ZoomWindowWithoutWidthChangesNothing) {
    c.SetMouseAction(maZoomWind);
    Drag({300, 100}, {{300, 250}});
    EXPECT_EQ(XLo(), 0);
    EXPECT_EQ(XHi(), 100);
    EXPECT_EQ(zoomPans, 0);
    EXPECT_EQ(c.ZoomState(), zsNormal);
}

TEST_F(ChartMouse, ZoomWindowFromTheUpperLeftReversesYAndWindPosKeepsDirections) {
    double x1, y1, x2, y2; // the world corners at the upper left and the lower right
    c.M2R(1, 100, 50, x1, y1);
    c.M2R(1, 300, 300, x2, y2);
    c.SetMouseAction(maZoomWind);
    Drag({100, 50}, {{300, 300}});
    EXPECT_DOUBLE_EQ(XLo(), x1);
    EXPECT_DOUBLE_EQ(XHi(), x2);
    EXPECT_DOUBLE_EQ(YLo(), y1); // the anchor's Y, at the top: the Y axis runs downwards now
    EXPECT_DOUBLE_EQ(YHi(), y2);
    EXPECT_GT(YLo(), YHi());
    EXPECT_EQ(zoomPans, 1);

    SetRanges(1, 0, 100, 0, 100);
    c.SetMouseAction(maZoomWindPos);
    Drag({300, 300}, {{100, 50}});
    EXPECT_DOUBLE_EQ(XLo(), x1);
    EXPECT_DOUBLE_EQ(XHi(), x2);
    EXPECT_DOUBLE_EQ(YLo(), y2);
    EXPECT_DOUBLE_EQ(YHi(), y1);
    EXPECT_EQ(zoomPans, 2);
}

TEST_F(ChartMouse, IsometricZoomWindowIsSquareInPixels) {
    c.SetMouseAction(maZoomWindPos);
    c.SetIsoMetric(true);
    c.PaintNow();
    const QImage before = c.Picture().Image().copy();
    QTest::mousePress(&c, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&c, {100, 100});
    QTest::mouseMove(&c, {200, 150}); // Y follows X: corner (200, 200)
    const QImage drawn = c.Picture().Image();
    QRect changed;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    EXPECT_EQ(changed.left(), 100);
    EXPECT_EQ(changed.top(), 100);
    EXPECT_EQ(changed.width(), changed.height());
    // Up and to the right: Y goes up by the same amount.
    QTest::mouseMove(&c, {200, 60});
    QTest::mouseRelease(&c, Qt::RightButton, {}, {200, 60});
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {200, 60});
}

TEST_F(ChartMouse, RightReleaseErasesTheFigureAndCancels) {
    for (TMouseActMode a : {maZoomWind, maRubberBand, maSelectRect}) {
        c.SetMouseAction(a);
        const QImage before = c.Picture().Image().copy();
        QTest::mousePress(&c, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&c, {100, 100});
        QTest::mouseMove(&c, {250, 300});
        QTest::mouseMove(&c, {700, 320}); // clamped to column 550
        EXPECT_NE(c.Picture().Image(), before) << a;
        QTest::mouseRelease(&c, Qt::RightButton, {}, {700, 320});
        EXPECT_EQ(c.Picture().Image(), before) << a;
        EXPECT_EQ(c.ZoomState(), zsNormal);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, {700, 320});
        EXPECT_EQ(XLo(), 0) << a;
    }
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(ChartMouse, AFigureBeingDrawnClampsThePositionTheRestOfTheMoveSees) {
    // Press at (100, 100), move to (700, 200), beyond the right edge (column 550).
    struct Case {
        TMouseActMode Action;
        QPoint Reported; // the pixel whose world position MousePosX/Y read afterwards
        const char* Why;
    };
    const Case cases[] = {
        {maZoomWind,
         {550, 200},
         "a zoom window's corner stops at the edge and the move goes on "
         "from there, so the position is inside and reported"},
        {maRubberBand, {550, 200}, "a band's end is clamped the same way"},
        {maNone,
         {100, 100},
         "without a figure the move stays outside: the last position inside "
         "is kept"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        c.SetMouseAction(k.Action);
        QTest::mousePress(&c, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(&c, {100, 100});
        QTest::mouseMove(&c, {700, 200});
        double wx = 0, wy = 0;
        c.M2R(1, k.Reported.x(), k.Reported.y(), wx, wy);
        EXPECT_DOUBLE_EQ(c.GetMousePosX(), wx);
        EXPECT_DOUBLE_EQ(c.GetMousePosY(), wy);
        QTest::mouseRelease(&c, Qt::RightButton, {}, {700, 200}); // cancels a figure
        QTest::mouseRelease(&c, Qt::LeftButton, {}, {700, 200});
        EXPECT_EQ(XLo(), 0);
    }
}

TEST_F(ChartMouse, BandAndSelectionReportPerAffectedLayer) {
    SetRanges(2, 0, 100, 100, 0); // a reversed Y axis
    c.SetMAffLayer(2, true);
    struct Report {
        int Layer;
        double LoX, LoY, HiX, HiY;
    };
    std::vector<Report> bands, selections;
    c.OnRubberBand = [&](TObject*, int L, double a, double b, double cc, double d) {
        bands.push_back({L, a, b, cc, d});
    };
    c.OnSelectRect = [&](TObject*, int L, double a, double b, double cc, double d) {
        selections.push_back({L, a, b, cc, d});
    };
    double ax, ay, bx, by;
    c.M2R(1, 300, 100, ax, ay);
    c.M2R(1, 100, 300, bx, by);

    c.SetMouseAction(maRubberBand);
    Drag({300, 100}, {{100, 300}});
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].Layer, 1);
    EXPECT_DOUBLE_EQ(bands[0].LoX, ax); // anchor first, as drawn
    EXPECT_DOUBLE_EQ(bands[0].LoY, ay);
    EXPECT_DOUBLE_EQ(bands[0].HiX, bx);
    EXPECT_DOUBLE_EQ(bands[0].HiY, by);
    EXPECT_EQ(bands[1].Layer, 2);

    c.SetMouseAction(maSelectRect);
    Drag({300, 100}, {{100, 300}});
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_DOUBLE_EQ(selections[0].LoX, bx); // ascending on layer 1
    EXPECT_DOUBLE_EQ(selections[0].LoY, by);
    EXPECT_DOUBLE_EQ(selections[0].HiX, ax);
    EXPECT_DOUBLE_EQ(selections[0].HiY, ay);
    EXPECT_LT(selections[1].LoX, selections[1].HiX);
    EXPECT_GT(selections[1].LoY, selections[1].HiY); // descending on the reversed axis
    EXPECT_EQ(XLo(), 0);                             // reports never change the view
    EXPECT_EQ(zoomPans, 2);
}

// ---------------------------------------------------------------------------
// Crosshairs and labels

TEST_F(ChartMouse, CrossHairDragPicksTheNearestAndMayBeRefused) {
    c.SetMouseAction(maDragCrossH);
    std::vector<TCrossHair*> moved;
    c.OnCrossHairMove = [&](TObject*, TCrossHair* ch) { moved.push_back(ch); };

    // None visible: crosshair 1 moves and stays off.
    Drag({100, 100}, {{150, 368}});
    EXPECT_EQ(c.GetCrossHair1()->Mode(), chOff);
    EXPECT_DOUBLE_EQ(c.GetCHPosX(1), 20);
    EXPECT_DOUBLE_EQ(c.GetCHPosY(1), 0);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], c.GetCrossHair1());

    // Crosshair 2 vertical at x = 40 (column 250), crosshair 3 horizontal at y = 50 (row 192).
    c.GetCrossHair2()->SetCrossHLayer(1); // crosshair n starts on layer n
    c.GetCrossHair3()->SetCrossHLayer(1);
    c.CrossHairSetup(2, clRed, chVert, psSolid, 1);
    c.CrossHairSetPos(2, 40, 0);
    c.CrossHairSetup(3, clBlue, chHoriz, psSolid, 1);
    c.CrossHairSetPos(3, 0, 50);
    int asked = 0;
    TCrossHair* offered = nullptr;
    int offeredDx = 0;
    c.OnBeforeCrossHairMove = [&](TObject*, TCrossHair* ch, int dx, int, bool& allow) {
        offered = ch;
        offeredDx = dx;
        allow = ++asked > 1; // the first start is refused
    };
    moved.clear();
    QTest::mousePress(&c, Qt::LeftButton, {}, {255, 100});
    QTest::mouseMove(&c, {255, 100}); // refused
    EXPECT_EQ(offered, c.GetCrossHair2());
    EXPECT_EQ(offeredDx, 5);
    QTest::mouseMove(&c, {256, 100}); // tries again, allowed: anchors
    QTest::mouseMove(&c, {300, 100});
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {300, 100});
    EXPECT_EQ(asked, 2);
    EXPECT_DOUBLE_EQ(c.GetCHPosX(2), 50);
    EXPECT_EQ(moved, std::vector<TCrossHair*>{c.GetCrossHair2()});

    // Near the horizontal one's row, far from the vertical one's column.
    c.OnBeforeCrossHairMove = nullptr;
    Drag({500, 195}, {{500, 210}});
    EXPECT_DOUBLE_EQ(c.GetCHPosX(2), 50);
    EXPECT_NEAR(c.GetCHPosY(3), (368 - 210) / 3.52, 1e-9);
}

TEST_F(ChartMouse, LabelDragPicksTheNearestAndMovesByItsAttachment) {
    c.SetMouseAction(maDragLabel);
    std::vector<TTextLabel*> moved;
    c.OnTextLabelMove = [&](TObject*, TTextLabel* tl) { moved.push_back(tl); };
    const auto label = [&](int n, TTxtLblAttachMode a, double x, double y) {
        TTextLabel* tl = c.GetFTextLabel(n);
        tl->SetTxtLblMode(tlsimple);
        tl->SetTxtLblVisible(true);
        tl->SetTxtLblScreenPos(a);
        tl->SetTxtLblPosX(x);
        tl->SetTxtLblPosY(y);
        return tl;
    };
    label(1, tlamNone, 100, 100);
    TTextLabel* l2 = label(2, tlamBoth, 60, 50);   // pixel (350, 192)
    TTextLabel* l3 = label(3, tlamXOnly, 60, 300); // pixel (350, 300)
    TTextLabel* hidden = label(4, tlamNone, 352, 195);
    hidden->SetTxtLblVisible(false);

    Drag({352, 195}, {{400, 227}});
    EXPECT_DOUBLE_EQ(l2->PosX(), 70);
    EXPECT_NEAR(l2->PosY(), (368 - 227) / 3.52, 1e-9);
    EXPECT_EQ(moved, std::vector<TTextLabel*>{l2});

    Drag({352, 298}, {{400, 310}});
    EXPECT_DOUBLE_EQ(l3->PosX(), 70);  // world X
    EXPECT_DOUBLE_EQ(l3->PosY(), 310); // pixel Y
    Drag({101, 101}, {{20, 5}});       // pixel labels move outside the data area too
    EXPECT_DOUBLE_EQ(c.GetFTextLabel(1)->PosX(), 20);
    EXPECT_DOUBLE_EQ(c.GetFTextLabel(1)->PosY(), 5);
    EXPECT_EQ(hidden->PosX(), 352);
}

// ---------------------------------------------------------------------------
// Mouse trace

TEST_F(ChartMouse, TraceRecordsStrokesUpTo5000PointsAndClears) {
    c.SetMouseAction(maDrawMTrace);
    c.SetMouseTraceColor(clWhite);
    c.SetMouseTraceInvert(true);
    const QImage before = c.Picture().Image().copy();
    Drag({100, 100}, {{150, 100}, {700, 100}}); // the last point is clamped to column 550
    ASSERT_EQ(c.NumMTracePoints(), 3);
    EXPECT_EQ(c.GetMTracePoint(3).X, 100);
    EXPECT_EQ(c.GetMTracePoint(3).Flag, 3); // inverted, pen lifted
    EXPECT_EQ(c.GetMTracePoint(2).Flag, 2);
    // The segments are XORed onto the picture: white over the white data area becomes black.
    EXPECT_EQ(At(c.Picture().Image(), 120, 100), TColor(0));
    EXPECT_EQ(At(before, 120, 100), TColor(0xFFFFFF));

    // A new stroke: no segment joins the previous release to the next press.
    Drag({100, 300}, {{100, 300}});
    EXPECT_EQ(At(c.Picture().Image(), 100, 200), At(before, 100, 200));

    c.FNumMTrace = MaxMouseTrace - 1;
    Drag({200, 200}, {{210, 200}, {220, 200}});
    EXPECT_EQ(c.NumMTracePoints(), MaxMouseTrace);
    const int paints = c.Paints;
    c.ClearMouseTrace();
    EXPECT_EQ(c.NumMTracePoints(), 0);
    EXPECT_EQ(c.Paints, paints + 1);
}

// ---------------------------------------------------------------------------
// Axes

TEST_F(ChartMouse, AxisDragRescalesThatAxisOncePerMove) {
    TScalePropsHoriz* x = c.GetScalePropsX(1);
    x->SetVisible(true);
    x->SetMouseAction(maPan);
    c.SetMouseAction(maPan); // the chart's mode acts on the data area only
    // The bottom axis band is rows 369..417; PW = 560 - 50 - 10 = 500.
    QTest::mousePress(&c, Qt::LeftButton, {}, {300, 380});
    QTest::mouseMove(&c, {300, 380});
    EXPECT_EQ(zoomPans, 0);
    QTest::mouseMove(&c, {350, 380});
    EXPECT_DOUBLE_EQ(XLo(), -10);
    EXPECT_DOUBLE_EQ(XHi(), 90);
    EXPECT_EQ(YLo(), 0);
    EXPECT_EQ(zoomPans, 1);
    QTest::mouseMove(&c, {400, 380});
    EXPECT_DOUBLE_EQ(XLo(), -20);
    EXPECT_EQ(zoomPans, 2);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {400, 380});

    // The Y axis at the left: columns 0..49 (band 50 px deep).
    TScalePropsVert* y = c.GetScalePropsY(1);
    y->SetVisible(true);
    y->SetMouseAction(maZoomDrag);
    QTest::mousePress(&c, Qt::LeftButton, {}, {30, 200});
    QTest::mouseMove(&c, {30, 200});
    QTest::mouseMove(&c, {30, 100}); // up 100 of 400: zoom in by 0.75
    EXPECT_DOUBLE_EQ(YLo(), 12.5);
    EXPECT_DOUBLE_EQ(YHi(), 87.5);
    EXPECT_DOUBLE_EQ(XLo(), -20);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {30, 100});
}

TEST_F(ChartMouse, AxisBandsAtTheTopAndTheRightLieBeyondTheirScalePos) {
    // Margins top 60 and right 60: data area columns 50..500 (W' = 450), rows 60..368.
    c.SetTRim(60);
    c.SetRRim(60);
    TScalePropsHoriz* x = c.GetScalePropsX(1);
    x->SetScaleLoc(slTop);
    x->SetScalePos(5);
    x->SetVisible(true); // a drag starts only on a visible axis
    x->SetMouseAction(maPan);
    TScalePropsVert* y = c.GetScalePropsY(1);
    y->SetScaleLoc(slRight);
    y->SetScalePos(5);
    y->SetVisible(true);
    y->SetMouseAction(maZoomDrag);
    SetRanges(1, 0, 100, 0, 100);

    // The top band: rows 6..54 (60 - 5 - 50 < Y < 60 - 5); 45 px of 450 move X by 10.
    Drag({300, 30}, {{345, 30}});
    EXPECT_DOUBLE_EQ(XLo(), -10);
    EXPECT_DOUBLE_EQ(XHi(), 90);
    EXPECT_EQ(YLo(), 0);
    EXPECT_EQ(zoomPans, 1);
    // A drag that leaves the band, inwards or outwards, changes nothing.
    for (const int row : {55, 5}) {
        SCOPED_TRACE(row);
        Drag({300, 30}, {{345, row}});
        EXPECT_DOUBLE_EQ(XLo(), -10);
        EXPECT_EQ(zoomPans, 1);
    }

    // The right band: columns 506..554 (500 + 5 < X < 500 + 5 + 50); up 100 of 400 zooms Y
    // in by 0.75.
    Drag({530, 200}, {{530, 100}});
    EXPECT_DOUBLE_EQ(YLo(), 12.5);
    EXPECT_DOUBLE_EQ(YHi(), 87.5);
    EXPECT_DOUBLE_EQ(XLo(), -10);
    EXPECT_EQ(zoomPans, 2);
    for (const int column : {505, 555}) {
        SCOPED_TRACE(column);
        Drag({530, 200}, {{column, 100}});
        EXPECT_DOUBLE_EQ(YLo(), 12.5);
        EXPECT_EQ(zoomPans, 2);
    }
}

TEST_F(ChartMouse, DoubleClickOnAnXAxisTogglesPanAndZoomAndSwallowsThePress) {
    TScalePropsHoriz* x = c.GetScalePropsX(1);
    x->SetVisible(true);
    x->SetMouseAction(maPan);
    int downs = 0, ups = 0, dbl = 0;
    c.TCustomControl::OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    c.TCustomControl::OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    c.TCustomControl::OnDblClick = [&](QObject*) { ++dbl; };
    const auto doubleClick = [&] {
        MoveWithoutButton(&c, {300, 380});
        QTest::mouseClick(&c, Qt::LeftButton, {}, {300, 380});
        QTest::mouseDClick(&c, Qt::LeftButton, {}, {300, 380});
        QTest::mouseRelease(&c, Qt::LeftButton, {}, {300, 380});
    };
    doubleClick();
    EXPECT_EQ(x->MouseAction(), maZoom);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(downs, 1); // the press of the double click is swallowed
    EXPECT_EQ(ups, 2);
    doubleClick();
    EXPECT_EQ(x->MouseAction(), maPan);
    x->SetMouseAction(maNone);
    doubleClick();
    EXPECT_EQ(x->MouseAction(), maNone);
    // In the data area nothing toggles.
    x->SetMouseAction(maPan);
    MoveWithoutButton(&c, {300, 200});
    QTest::mouseDClick(&c, Qt::LeftButton, {}, {300, 200});
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {300, 200});
    EXPECT_EQ(x->MouseAction(), maPan);
}

// ---------------------------------------------------------------------------
// Pointer and position

bool SameCursor(const QCursor& a, const QCursor& b) {
    if (a.shape() != b.shape())
        return false;
    return a.shape() != Qt::BitmapCursor ||
           (a.pixmap().toImage() == b.pixmap().toImage() && a.hotSpot() == b.hotSpot());
}

TEST_F(ChartMouse, PointerShapeBySettingOnTheChartWidget) {
    const struct {
        TMouseActMode Action;
        int Slot; // crDefault: the default pointer
    } cases[] = {{maNone, crCross},
                 {maPan, crChartHand},
                 {maPanHoriz, crChartHand},
                 {maPanVert, crChartHand},
                 {maPanGrid, crChartHand},
                 {maZoomWind, crChartZoomWin},
                 {maZoomDrag, crChartZoomDrag},
                 {maZoomWindPos, crChartZoomPan},
                 {maRubberBand, 0},
                 {maDragCrossH, 0},
                 {maDragLabel, 0},
                 {maSelectRect, 0}};
    for (const auto& k : cases) {
        c.SetMouseAction(k.Action);
        MoveWithoutButton(&c, {300, 200});
        EXPECT_TRUE(SameCursor(c.cursor(), Screen()->Cursors(k.Slot))) << k.Action;
        MoveWithoutButton(&c, {20, 200}); // outside the data area
        EXPECT_EQ(c.cursor().shape(), Qt::ArrowCursor) << k.Action;
    }
    EXPECT_EQ(Screen()->Cursor(), crDefault); // nothing set for the whole program

    // maZoom leaves the pointer as it was.
    c.SetMouseAction(maPan);
    MoveWithoutButton(&c, {300, 200});
    c.SetMouseAction(maZoom);
    MoveWithoutButton(&c, {310, 200});
    EXPECT_TRUE(SameCursor(c.cursor(), Screen()->Cursors(crChartHand)));

    c.SetMouseCursorFixed(true);
    MoveWithoutButton(&c, {300, 200});
    EXPECT_EQ(c.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ChartMouse, MoveReportsWorldPositionInsideAndOutside) {
    std::vector<std::tuple<bool, double, double>> reports;
    c.OnMouseMoveInChart = [&](TObject*, bool in, TShiftState, double x, double y) {
        reports.emplace_back(in, x, y);
    };
    MoveWithoutButton(&c, {300, 192});
    MoveWithoutButton(&c, {600, 192}); // beyond the right edge: extrapolated
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(std::get<0>(reports[0]));
    EXPECT_DOUBLE_EQ(std::get<1>(reports[0]), 50);
    EXPECT_FALSE(std::get<0>(reports[1]));
    EXPECT_DOUBLE_EQ(std::get<1>(reports[1]), 110);
    EXPECT_DOUBLE_EQ(c.GetMousePosX(), 50); // kept from the last move inside
}

// ---------------------------------------------------------------------------
// MouseBox

TEST_F(ChartMouse, MouseBoxReturnsOrderedWorldCorners) {
    bool second = true;
    QTimer::singleShot(0, &c, [&] {
        double a, b, d, e;
        second = c.MouseBox(a, b, d, e); // one already waits
        QTest::mousePress(&c, Qt::LeftButton, {}, {300, 100});
        QTest::mouseMove(&c, {200, 300});
        QTest::mouseRelease(&c, Qt::LeftButton, {}, {200, 300});
    });
    double xLo = 0, yLo = 0, xHi = 0, yHi = 0;
    ASSERT_TRUE(c.MouseBox(xLo, yLo, xHi, yHi));
    EXPECT_FALSE(second);
    double x1, y1, x2, y2;
    c.M2R(1, 200, 300, x1, y1);
    c.M2R(1, 300, 100, x2, y2);
    EXPECT_DOUBLE_EQ(xLo, x1);
    EXPECT_DOUBLE_EQ(xHi, x2);
    EXPECT_DOUBLE_EQ(yLo, y1);
    EXPECT_DOUBLE_EQ(yHi, y2);
}

TEST_F(ChartMouse, MouseBoxRubberIsClampedAndErased) {
    const QImage before = c.Picture().Image().copy();
    QImage during;
    QTimer::singleShot(0, &c, [&] {
        QTest::mousePress(&c, Qt::LeftButton, {}, {300, 100});
        QTest::mouseMove(&c, {900, 900});
        during = c.Picture().Image().copy();
        QTest::mouseRelease(&c, Qt::LeftButton, {}, {900, 900});
    });
    double a, b, d, e;
    ASSERT_TRUE(c.MouseBox(a, b, d, e));
    EXPECT_EQ(c.Picture().Image(), before);
    // The corner drawn is (550, 368); the rectangle's outline ends one pixel inside it.
    for (int x = 550; x < 560; ++x)
        EXPECT_EQ(during.pixel(x, 200), before.pixel(x, 200)) << x;
    for (int y = 368; y < 400; ++y)
        EXPECT_EQ(during.pixel(400, y), before.pixel(400, y)) << y;
    EXPECT_NE(during.pixel(549, 200), before.pixel(549, 200));
    EXPECT_NE(during.pixel(400, 367), before.pixel(400, 367));
}

TEST_F(ChartMouse, MouseBoxEndsFalseOnRightButtonAbortOrDestruction) {
    const std::vector<std::function<void()>> enders = {
        [&] {
            QTest::mouseClick(&c, Qt::RightButton, {}, {300, 100});
        },
        [&] {
            QTest::mousePress(&c, Qt::LeftButton, {}, {300, 100});
            QTest::mouseMove(&c, {200, 200});
            QTest::mouseRelease(&c, Qt::RightButton, {}, {200, 200});
            QTest::mouseRelease(&c, Qt::LeftButton, {}, {200, 200});
        },
        [&] { c.MouseBoxAbort(); },
    };
    for (const auto& end : enders) {
        QTimer::singleShot(0, &c, end);
        double a = 7, b = 7, d = 7, e = 7;
        EXPECT_FALSE(c.MouseBox(a, b, d, e));
        EXPECT_EQ(a, 7);
    }

    auto doomed = std::make_unique<TWindowChart>();
    TWindowChart* raw = doomed.get();
    QTimer::singleShot(0, [&] { doomed.reset(); });
    double a, b, d, e;
    EXPECT_FALSE(raw->MouseBox(a, b, d, e));
    EXPECT_EQ(doomed, nullptr);
}

// ---------------------------------------------------------------------------
// Errors inside handlers

TEST_F(ChartMouse, ErrorsInsideHandlersAreShownAndHandlingGoesOn) {
    QStringList caught;
    const TEscapedExceptionSink previous =
        SetEscapedExceptionSink([&](std::exception_ptr e) { caught << ExceptionMessage(e); });
    c.SetMouseAction(maDragCrossH);
    c.OnCrossHairMove = [](TObject*, TCrossHair*) { throw std::runtime_error("handler failed"); };
    int reports = 0;
    c.OnMouseMoveInChart = [&](TObject*, bool, TShiftState, double, double) { ++reports; };
    Drag({100, 100}, {{150, 150}});
    EXPECT_EQ(caught, QStringList{"handler failed"});
    EXPECT_EQ(reports, 1); // the failing move ends early
    EXPECT_FALSE(c.SuppressPaint());
    // The move guard was released: the next moves are handled.
    c.OnCrossHairMove = nullptr;
    MoveWithoutButton(&c, {200, 200});
    EXPECT_EQ(reports, 2);
    SetEscapedExceptionSink(previous);
}

TEST_F(ChartMouse, PositionsFarOutsideAreClampedOrIgnored) {
    // Under the sanitizers: no integer overflow, whatever the mode.
    c.GetScalePropsX(1)->SetVisible(true);
    c.GetScalePropsX(1)->SetMouseAction(maZoom);
    TTextLabel* tl = c.GetFTextLabel(1);
    tl->SetTxtLblMode(tlsimple);
    tl->SetTxtLblVisible(true);
    tl->SetTxtLblScreenPos(tlamNone);
    const QPoint far(2000000000, -2000000000);
    for (TMouseActMode a : {maPan, maPanGrid, maZoomDrag, maZoomWind, maZoomWindPos, maRubberBand,
                            maSelectRect, maDragCrossH, maDragLabel, maDrawMTrace}) {
        SetRanges(1, 0, 100, 0, 100);
        c.SetMouseAction(a);
        c.SetIsoMetric(a == maZoomWind);
        Drag({300, 200}, {far, {-far.x(), -far.y()}, {300, 380}});
        EXPECT_TRUE(std::isfinite(XLo()) && std::isfinite(YHi())) << a;
    }
    EXPECT_EQ(tl->PosX(), 300); // the label followed every move, the far ones too
    EXPECT_LE(c.NumMTracePoints(), 4);
    for (int i = 1; i <= c.NumMTracePoints(); ++i) {
        int x, y;
        c.R2M(1, c.GetMTracePoint(i).X, c.GetMTracePoint(i).Y, x, y);
        EXPECT_TRUE(x >= 50 && x <= 550 && y >= 16 && y <= 368) << i;
    }
    // MouseBox: corners where the mouse was pressed and released, the rubber clamped.
    QTimer::singleShot(0, &c, [&] {
        QTest::mousePress(&c, Qt::LeftButton, {}, far);
        QTest::mouseMove(&c, -far);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, -far);
    });
    double a, b, d, e;
    EXPECT_TRUE(c.MouseBox(a, b, d, e));
    EXPECT_LT(a, d);
    EXPECT_LT(b, e);
}

TEST_F(ChartMouse, ReviewPictureOfWindowBandAndTrace) {
    // Pictures for a reviewer (written when SORVAN_GRAB_DIR is set): a zoom window being drawn,
    // a rubber band and an inverted mouse trace.
    c.SetMouseAction(maDrawMTrace);
    c.SetMouseTraceColor(clRed);
    Drag({80, 300}, {{120, 260}, {160, 280}, {200, 220}, {240, 240}});
    c.SetMouseAction(maZoomWind);
    QTest::mousePress(&c, Qt::LeftButton, {}, {300, 60});
    QTest::mouseMove(&c, {300, 60});
    QTest::mouseMove(&c, {500, 200});
    GrabForReview(c, QStringLiteral("chart_mouse_zoom_window"));
    EXPECT_EQ(c.ZoomState(), zsDrawWin);
    QTest::mouseRelease(&c, Qt::RightButton, {}, {500, 200});
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {500, 200});
    c.SetMouseAction(maRubberBand);
    QTest::mousePress(&c, Qt::LeftButton, {}, {300, 250});
    QTest::mouseMove(&c, {300, 250});
    QTest::mouseMove(&c, {520, 340});
    GrabForReview(c, QStringLiteral("chart_mouse_rubber_band"));
    QTest::mouseRelease(&c, Qt::RightButton, {}, {520, 340});
    QTest::mouseRelease(&c, Qt::LeftButton, {}, {520, 340});
}

} // namespace
