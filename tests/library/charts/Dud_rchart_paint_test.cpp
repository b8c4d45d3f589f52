// The chart's world-pixel transform and paint pipeline: factors and rounding, logarithmic and
// reversed axes, the refusal of a logarithmic axis over values <= 0 (raised to direct callers,
// guarded for paints the platform starts), face, shadow and caption, crosshairs and their
// redraw, the axis under a position, the data-area background, and paint holds that end
// also when an exception passes.

#include "RChartTestPictures.h"

#include "FormsEvents.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

// A 280 x 200 chart, margins 50/10/16/32, no shadow; X of layer 1 from lo to hi.
void XRange(TCustomRChart& c, double lo, double hi, bool log = false, int layer = 1) {
    TScalePropsHoriz* x = c.GetScalePropsX(layer);
    x->SetLogAx(false);
    x->SetRangeHigh(hi);
    x->SetRangeLow(lo);
    x->SetRangeHigh(hi);
    x->SetLogAx(log);
    c.AdjustScaling();
}

int Px(const TCustomRChart& c, double x, int layer = 1) {
    int px = 0, py = 0;
    c.R2M(layer, x, 0.5, px, py);
    return px;
}

} // namespace

TEST(RChartTransform, LinearLogarithmicAndReversedAxes) {
    TTestChart c;
    ASSERT_EQ(c.Width(), 280);
    XRange(c, 0, 100);
    EXPECT_EQ(Px(c, 0), 50);
    EXPECT_EQ(Px(c, 100), 270);
    EXPECT_EQ(Px(c, 50), 160);
    // One world unit a pixel from column 50: -39.5 maps to 10.5, -38.5 to 11.5 (halves to even).
    XRange(c, 0, 220);
    EXPECT_EQ(Px(c, -39.5), 10);
    EXPECT_EQ(Px(c, -38.5), 12);
    XRange(c, 1, 1000, true);
    EXPECT_EQ(Px(c, 10), 50 + 220 / 3); // a third across: 123.3
    EXPECT_EQ(Px(c, 0), 0);             // infinitely far to the low side
    EXPECT_EQ(Px(c, -5), 0);
    XRange(c, 1000, 1, true);
    EXPECT_EQ(Px(c, 0), 280);
    XRange(c, 100, 0);
    EXPECT_EQ(Px(c, 100), 50);
    EXPECT_EQ(Px(c, 0), 270);
    // The Y axis: low end on the data area's bottom row, high end on its top row.
    int px = 0, py = 0;
    c.GetScalePropsY(1)->SetRangeHigh(10);
    c.GetScalePropsY(1)->SetRangeLow(0);
    c.AdjustScaling();
    c.R2M(1, 0, 0, px, py);
    EXPECT_EQ(py, 200 - 32);
    c.R2M(1, 0, 10, px, py);
    EXPECT_EQ(py, 16);
}

TEST(RChartTransform, LayersOutside1To16AreClampedByEveryConversion) {
    TTestChart c;
    XRange(c, 0, 100, false, 1);
    XRange(c, 0, 10, false, 16);
    EXPECT_EQ(Px(c, 10, 0), Px(c, 10, 1));
    EXPECT_EQ(Px(c, 10, 20), Px(c, 10, 16));
    EXPECT_NE(Px(c, 10, 1), Px(c, 10, 16));
    double x = 0, y = 0;
    c.M2R(0, 160, 100, x, y);
    EXPECT_DOUBLE_EQ(x, 50);
    c.M2R(20, 160, 100, x, y);
    EXPECT_DOUBLE_EQ(x, 5);
    double kx = 0, dx = 0, ky = 0, dy = 0;
    c.GetTransformParams(-3, kx, dx, ky, dy);
    EXPECT_DOUBLE_EQ(kx, 2.2);
    EXPECT_DOUBLE_EQ(dx, 50);
    c.GetTransformParams(99, kx, dx, ky, dy);
    EXPECT_DOUBLE_EQ(kx, 22);
}

TEST(RChartTransform, M2RInvertsR2MInExtendedPrecision) {
    TTestChart c;
    XRange(c, 1e-3, 1e5, true);
    double x = 0, y = 0;
    c.M2R(1, Px(c, 1), 100, x, y);
    EXPECT_NEAR(x, 1, 0.05);
    // A linear axis far from zero keeps its pixels exact.
    XRange(c, 1e15, 1e15 + 220); // offsets near 3e17: beyond what a double keeps to a pixel
    EXPECT_EQ(Px(c, 1e15 + 110), 160);
    EXPECT_EQ(Px(c, 1e15 + 1), 51);
}

TEST(RChartTransform, BadInputIsClampedOrMapsToTheCentre) {
    TTestChart c;
    XRange(c, 0, 1);
    EXPECT_EQ(Px(c, 1e300), 2147483647);
    EXPECT_EQ(Px(c, -std::numeric_limits<double>::infinity()), -2147483647);
    // Margins wider than the control: every point maps to the control's centre.
    c.SetLRim(200);
    c.SetRRim(200);
    EXPECT_EQ(c.GrafBmp()->Width(), 0);
    EXPECT_EQ(Px(c, 0.3), 140);
    EXPECT_EQ(Px(c, -7), 140);
}

TEST(RChartTransform, ShadowWidthIsClampedAndShrinksTheDataArea) {
    TTestChart c;
    c.SetF3DRim(40);
    EXPECT_EQ(c.ShadowWidth(), 32);
    EXPECT_EQ(c.GrafBmp()->Width(), 280 - 50 - 10 - 32 + 1);
    EXPECT_EQ(c.GrafBmp()->Height(), 200 - 16 - 32 - 32 + 1);
    c.SetF3DRim(-5);
    EXPECT_EQ(c.ShadowWidth(), 0);
    c.SetLRim(60);
    EXPECT_EQ(c.GrafBmp()->Width(), 280 - 60 - 10 + 1);
    EXPECT_EQ(c.ScaleX(1)->MarginLeft(), 60);
    XRange(c, 0, 100);
    EXPECT_EQ(Px(c, 0), 60);
}

// ---------------------------------------------------------------------------

TEST(RChartPaint, LogarithmicAxisOverValuesAtOrBelowZeroEndsThePaintAfterTheFace) {
    for (const double lo : {0.0, -1.0, 1e-3}) {
        TWindowChart c;
        ShowChart(c);
        TScalePropsVert* y = c.GetScalePropsY(1);
        y->SetRangeHigh(10);
        y->SetRangeLow(lo);
        // New face colour while nothing paints; marks in the kept pictures.
        c.SetAutoRedraw(false);
        c.SetWindCol(0x00FFFF);
        c.SetAutoRedraw(true);
        c.GrafBmp()->Canvas()->SetPixels(5, 5, clRed);
        const TColor screenBefore = At(&c.Picture(), 2, 2);
        if (lo > 0) {
            EXPECT_NO_THROW(y->SetLogAx(true)) << lo;
            EXPECT_EQ(At(c.GrafBmp(), 5, 5), clWhite) << lo;
            EXPECT_EQ(At(&c.Picture(), 2, 2), TColor(0x00FFFF)) << lo;
            continue;
        }
        QString message;
        try {
            y->SetLogAx(true); // the setting's change paints, and the paint refuses
        } catch (const EDudRChartError&) {
            message = ExceptionMessage(std::current_exception());
        }
        EXPECT_EQ(message, QStringLiteral("Logarithmic axis must not be negative.")) << lo;
        EXPECT_EQ(At(c.ChartBmp(), 2, 2), TColor(0x00FFFF)) << lo; // the face was drawn
        EXPECT_EQ(At(c.GrafBmp(), 5, 5), clRed) << lo;             // the data area was not
        EXPECT_EQ(At(&c.Picture(), 2, 2), screenBefore) << lo;     // nor the screen
        EXPECT_THROW(c.AdjustScaling(), EDudRChartError) << lo;
    }
}

TEST(RChartPaint, PaintsThePlatformStartsNeverLetTheRefusalEscape) {
    QStringList caught;
    const TEscapedExceptionSink previous =
        SetEscapedExceptionSink([&](std::exception_ptr e) { caught << ExceptionMessage(e); });
    {
        TWindowChart c;
        c.GetScalePropsX(1)->SetRangeHigh(10);
        c.GetScalePropsX(1)->SetRangeLow(0);
        c.GetScalePropsX(1)->SetLogAx(true); // no paint yet: the window does not exist
        ShowChart(c);                        // creating the window paints
        c.resize(300, 220);                  // a resize from the platform paints again
        QApplication::processEvents();
        c.Invalidate();
        QApplication::processEvents();
    }
    // Shown and resized from inside a handler: the refusal stays in the platform's guard and
    // the handler goes on.
    bool handlerWentOn = false;
    RunGuarded([&] {
        TWindowChart c;
        c.GetScalePropsX(1)->SetRangeHigh(10);
        c.GetScalePropsX(1)->SetRangeLow(0);
        c.GetScalePropsX(1)->SetLogAx(true);
        ShowChart(c);
        c.resize(320, 240);
        handlerWentOn = true;
    });
    SetEscapedExceptionSink(previous);
    EXPECT_TRUE(handlerWentOn);
    ASSERT_GE(caught.size(), 5);
    for (const QString& m : caught)
        EXPECT_EQ(m, QStringLiteral("Logarithmic axis must not be negative."));
}

// ---------------------------------------------------------------------------

TEST(RChartPaint, TheStagesEndInTheirPictures) {
    TWindowChart c;
    c.SetChartCol(0xEEEEEE);
    c.SetWindCol(0x00FFFF);
    PixelRanges(c);
    c.SetAnnoMode(true);
    c.SetDataColor(clBlue);
    c.Line(10, 10, 60, 10);
    c.CrossHairSetup(1, clRed, chVert, psSolid, 1);
    c.CrossHairSetPos(1, 30, 0); // world = data-area pixel 30
    ShowChart(c);
    // GrafBmp: background, items, frame; never the crosshairs.
    EXPECT_EQ(At(c.GrafBmp(), 20, 10), clBlue);
    EXPECT_EQ(At(c.GrafBmp(), 30, 50), TColor(0xEEEEEE));
    EXPECT_EQ(At(c.GrafBmp(), 0, 50), clBlack); // frame
    // ChartBmp and the screen: face, the data area at the margins, the crosshair on top.
    for (const TBitmap* b : {static_cast<const TBitmap*>(c.ChartBmp()), &c.Picture()}) {
        EXPECT_EQ(At(b, 2, 2), TColor(0x00FFFF));
        EXPECT_EQ(At(b, 50 + 20, 16 + 10), clBlue);
        EXPECT_EQ(At(b, 50 + 30, 16 + 50), clRed);
    }
    GrabForReview(c, QStringLiteral("rchart_stages"));
}

TEST(RChartPaint, ShadowBandsCornerSquaresAndOutline) {
    for (const TShadowStyle style : {ssFlying, ssBox}) {
        TWindowChart c;
        c.SetWindCol(clWhite);
        c.SetShadowColor(clBlue);
        c.SetShadowBakColor(clLime);
        c.SetShadowStyle(style);
        c.SetF3DRim(10);
        ShowChart(c);
        const TBitmap* b = c.ChartBmp();
        EXPECT_EQ(At(b, 100, 195), clBlue); // bottom band
        EXPECT_EQ(At(b, 275, 100), clBlue); // right band
        EXPECT_EQ(At(b, 3, 195), clLime);   // corner squares left free
        EXPECT_EQ(At(b, 276, 2), clLime);
        EXPECT_EQ(At(b, 100, 0), clBlack); // outline of the face
        EXPECT_EQ(At(b, 270, 100), clBlack);
        EXPECT_EQ(At(b, 100, 190), clBlack);
        if (style == ssFlying) {
            EXPECT_EQ(At(b, 272, 6), clLime);   // the band starts s - 1 pixels in, straight
            EXPECT_EQ(At(b, 279, 100), clBlue); // no outline
        } else {
            EXPECT_EQ(At(b, 272, 6), clBlue);    // from the corner, slanted
            EXPECT_EQ(At(b, 279, 100), clBlack); // black outline
        }
        GrabForReview(c, style == ssFlying ? QStringLiteral("rchart_shadow_flying")
                                           : QStringLiteral("rchart_shadow_box"));
    }
}

namespace {

// The ink box of `color` in the area given.
QRect InkOf(const QImage& image, TColor color, QRect area) {
    QRect box;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (At(image, x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Where `text` in the chart's font (red) at (x, y) leaves its ink. The text is the first thing
// drawn on a new (white) bitmap, so its painter starts inside TextOut, as on every new picture
// of a chart, and earlier tests have destroyed their charts by then.
QRect TextInk(TCustomRChart& c, const QString& text, int x, int y) {
    TBitmap b(c.Width(), c.Height());
    b.Canvas()->SetFont(*c.Font());
    b.Canvas()->Brush()->SetStyle(bsClear);
    b.Canvas()->TextOut(x, y, text);
    return InkOf(b.Image(), clRed, QRect(0, 0, c.Width(), c.Height()));
}

// A chart for caption checks: white face, red caption font, no axes.
void CaptionChart(TWindowChart& c) {
    c.SetWindCol(clWhite);
    c.Font()->SetColor(clRed);
    c.GetScalePropsX(1)->SetVisible(false);
    c.GetScalePropsY(1)->SetVisible(false);
}

} // namespace

TEST(RChartPaint, CaptionIsTrimmedToItsShareOfTheDataArea) {
    TWindowChart c;
    CaptionChart(c);
    c.SetBounds(0, 0, 259, 200); // data area 200 pixels wide
    c.SetCaptAnchorX(cahControlLeft);
    c.SetCaptAnchorY(cavControlTop);
    c.SetCaptAlignment(taLeftJustify);
    c.SetCaptPosX(2);
    c.SetCaptPosY(0);
    // A caption of 30 characters 150 pixels wide: a font height with 5-pixel characters.
    const QString caption(30, QChar('r'));
    bool found = false;
    for (int height = 6; height < 20 && !found; ++height) {
        c.Font()->SetHeight(height);
        TBitmap probe(10, 10);
        probe.Canvas()->SetFont(*c.Font());
        found = probe.Canvas()->TextWidth(caption) == 150;
    }
    ASSERT_TRUE(found) << "no font height gives 5-pixel characters";
    c.SetChartCaption(caption);
    c.SetCaptTrim(50);
    ShowChart(c);
    const QRect area(0, 0, 259, 16);
    EXPECT_EQ(InkOf(c.ChartBmp()->Image(), clRed, area),
              TextInk(c, caption.left(18) + QStringLiteral("..."), 2, 0));
    c.SetCaptTrim(0); // never cut
    EXPECT_EQ(InkOf(c.ChartBmp()->Image(), clRed, area), TextInk(c, caption, 2, 0));
}

TEST(RChartPaint, CaptionAnchorsAndAlignments) {
    TWindowChart c;
    CaptionChart(c);
    c.SetF3DRim(4); // subtracted by the chart anchors, except at the bottom
    c.SetChartCaption(QStringLiteral("Wx"));
    ShowChart(c);
    TBitmap probe(10, 10);
    probe.Canvas()->SetFont(*c.Font());
    const int w = probe.Canvas()->TextWidth(QStringLiteral("Wx"));
    struct TCase {
        TCaptionAnchorHoriz ax;
        TCaptionAnchorVert ay;
        TAlignment align;
        int posX, posY; // CaptionPosX, CaptionPosY
        int x, y;       // the text's top-left corner
    };
    // 280 x 200, margins 50/10/16/32, shadow 4; every caption outside the data area.
    const TCase cases[] = {
        {cahControlLeft, cavControlTop, taLeftJustify, 3, 0, 3, 0},
        {cahChartLeft, cavChartTop, taLeftJustify, 0, -15, 50, 1},
        {cahChartCenter, cavChartTop, taCenter, 0, -15, 50 + (280 - 50 - 10 - 4) / 2 - w / 2, 1},
        {cahChartRight, cavChartBottom, taRightJustify, 0, 2, 280 - 10 - 4 - w, 200 - 32 + 2},
        {cahControlRight, cavControlBottom, taRightJustify, -10, -20, 280 - 10 - w, 180},
        {cahControlLeft, cavChartCenter, taLeftJustify, 3, 0, 3, 16 + (200 - 16 - 32 - 4) / 2},
    };
    for (const TCase& k : cases) {
        c.SetAutoRedraw(false);
        c.SetCaptAnchorX(k.ax);
        c.SetCaptAnchorY(k.ay);
        c.SetCaptAlignment(k.align);
        c.SetCaptPosX(k.posX);
        c.SetAutoRedraw(true);
        c.SetCaptPosY(k.posY);
        const QRect expected = TextInk(c, QStringLiteral("Wx"), k.x, k.y);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(InkOf(c.ChartBmp()->Image(), clRed, expected.adjusted(-4, -4, 4, 4)), expected)
            << int(k.ax) << " " << int(k.ay);
    }
    GrabForReview(c, QStringLiteral("rchart_caption"));
}

// ---------------------------------------------------------------------------

TEST(RChartCrossHairs, BoxAndCrossBoxShapes) {
    TWindowChart c;
    PixelRanges(c);
    c.SetChartCol(clWhite);
    ShowChart(c);
    // Data-area pixel (100, 60) is control pixel (150, 76).
    c.CrossHairSetPos(1, 100, 60);
    c.CrossHairSetup(1, clRed, chBox, psSolid, 1);
    const TBitmap* b = c.ChartBmp();
    for (int d = -4; d <= 4; ++d) {
        EXPECT_EQ(At(b, 150 + d, 76 - 4), clRed) << d; // a 9 x 9 square
        EXPECT_EQ(At(b, 150 + d, 76 + 4), clRed) << d;
        EXPECT_EQ(At(b, 150 - 4, 76 + d), clRed) << d;
        EXPECT_EQ(At(b, 150 + 4, 76 + d), clRed) << d;
    }
    EXPECT_EQ(At(b, 150 + 5, 76), clWhite);
    EXPECT_EQ(At(b, 150, 76), clWhite); // hollow

    c.CrossHairSetup(1, clRed, chCrossBox, psSolid, 1);
    EXPECT_EQ(At(b, 150 - 13, 76), clRed); // the cross: 27 pixels
    EXPECT_EQ(At(b, 150 + 13, 76), clRed);
    EXPECT_EQ(At(b, 150 - 14, 76), clWhite);
    EXPECT_EQ(At(b, 150 + 14, 76), clWhite);
    EXPECT_EQ(At(b, 150, 76 - 13), clRed);
    EXPECT_EQ(At(b, 150, 76 + 14), clWhite);
    EXPECT_EQ(At(b, 150 - 3, 76 - 3), clWhite); // white square 7 x 7 ...
    EXPECT_EQ(At(b, 150 + 3, 76), clWhite);     // ... over the cross
    EXPECT_EQ(At(b, 150 - 2, 76 - 2), clBlack); // black square 5 x 5
    EXPECT_EQ(At(b, 150 + 2, 76 + 1), clBlack);
    EXPECT_EQ(At(b, 150, 76), clRed);
    GrabForReview(c, QStringLiteral("rchart_crossbox"));
}

TEST(RChartCrossHairs, EdgeStripOrderAndTheCheapRedraw) {
    TWindowChart c;
    PixelRanges(c);
    PixelRanges(c, 2);
    c.SetChartCol(clWhite);
    ShowChart(c);
    // Width 3: nothing within 1 pixel of the data area's edge (control columns 50 and 270).
    c.CrossHairSetup(2, clBlue, chVert, psSolid, 3);
    c.CrossHairSetPos(2, 1, 0); // column 51
    EXPECT_EQ(CountOf(c.ChartBmp()->Image(), clBlue), 0);
    c.CrossHairSetPos(2, 2, 0); // column 52
    EXPECT_EQ(At(c.ChartBmp(), 52, 80), clBlue);
    // Crosshair 1 ends on top of crosshair 2.
    c.CrossHairSetup(1, clRed, chVert, psSolid, 1);
    c.CrossHairSetPos(1, 2, 0);
    EXPECT_EQ(At(c.ChartBmp(), 52, 80), clRed);
    EXPECT_EQ(At(c.ChartBmp(), 53, 80), clBlue);

    // The same position again: no notification (no paint), but the crosshairs are redrawn over
    // a copy of GrafBmp, which never holds them.
    int changes = 0;
    c.GetCrossHair1()->OnChange = [&](TObject*) { ++changes; };
    const int paints = c.Paints;
    c.ChartBmp()->Canvas()->Brush()->SetColor(clLime);
    c.ChartBmp()->Canvas()->Brush()->SetStyle(bsSolid);
    c.ChartBmp()->Canvas()->FillRect(Rect(40, 40, 200, 100));
    c.CrossHairSetPos(1, 2, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c.Paints, paints);
    EXPECT_EQ(At(c.ChartBmp(), 52, 80), clRed);
    EXPECT_EQ(At(c.ChartBmp(), 100, 80), clWhite); // GrafBmp copied back
    EXPECT_EQ(At(c.ChartBmp(), 45, 80), clLime);   // the axes are not redrawn
    EXPECT_EQ(At(&c.Picture(), 52, 80), clRed);
    EXPECT_EQ(At(c.GrafBmp(), 2, 64), clWhite);
    c.CrossHairSetPos(1, 3, 0);
    EXPECT_EQ(changes, 1);
}

TEST(RChartCrossHairs, HorizontalAndBothSpanTheDataArea) {
    TWindowChart c;
    PixelRanges(c, 3);
    c.SetChartCol(clWhite);
    ShowChart(c);
    c.CrossHairSetPos(3, 40, 30);
    c.CrossHairSetup(3, clRed, chBoth, psSolid, 1);
    const std::set<int> cols = ColumnsOf(c.ChartBmp()->Image(), 16 + 30, clRed);
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(*cols.begin(), 51);
    EXPECT_EQ(*cols.rbegin(), 269); // the end pixel of the line is left out
    EXPECT_EQ(At(c.ChartBmp(), 90, 17), clRed);
}

TEST(RChartPaint, MouseTraceSegmentsLiftsAndInversion) {
    TWindowChart c;
    PixelRanges(c);
    c.SetChartCol(clWhite);
    const auto point = [](double x, double y, std::uint16_t flag, TColor color) {
        TColoredPoint p;
        p.X = x;
        p.Y = y;
        p.Flag = flag;
        p.Color = color;
        return p;
    };
    c.FMTrace[0] = point(10, 10, 0, clRed);
    c.FMTrace[1] = point(50, 10, 1, clRed); // the pen lifts after this point
    c.FMTrace[2] = point(50, 40, 0, clBlue);
    c.FMTrace[3] = point(80, 40, 2, clWhite); // drawn inverting: white over white is black
    c.FNumMTrace = 4;
    ShowChart(c);
    const TBitmap* g = c.GrafBmp();
    EXPECT_EQ(At(g, 30, 10), clRed);
    EXPECT_EQ(At(g, 50, 25), clWhite); // no segment after the lift
    EXPECT_EQ(At(g, 65, 40), clBlack);
    EXPECT_EQ(c.GrafBmp()->Canvas()->Pen()->Mode(), pmCopy);
}

// ---------------------------------------------------------------------------

TEST(RChartDetectScale, YAxesFirstThenXAxes) {
    TTestChart c;
    for (int L = 1; L <= 16; ++L) {
        c.GetScalePropsX(L)->SetVisible(false);
        c.GetScalePropsY(L)->SetVisible(false);
    }
    c.GetScalePropsY(1)->SetVisible(true); // left axis, ScalePos 0
    EXPECT_EQ(c.DetectScale(30, 100), 1);
    EXPECT_EQ(c.DetectScale(0, 100), 0); // outside the 50-pixel band
    EXPECT_EQ(c.DetectScale(30, 16), 0); // on the top margin's edge
    c.GetScalePropsX(2)->SetScaleLoc(slBottom);
    c.GetScalePropsX(2)->SetVisible(true);
    EXPECT_EQ(c.DetectScale(150, 200 - 32 + 20), -2);
    EXPECT_EQ(c.DetectScale(150, 200 - 32 + 40), 0);
    EXPECT_EQ(c.DetectScale(30, 200 - 32 + 20), 0); // left of the data area
    c.GetScalePropsY(4)->SetVisible(true);          // a right axis, 50 further out
    EXPECT_EQ(c.DetectScale(280 + 50 - 10 + 10, 100), 4);
}

// ---------------------------------------------------------------------------

namespace {

// A 30 x 20 picture: red, with a blue pixel in its top-left and a green one in its bottom-right
// corner.
QString MakeImage(const QTemporaryDir& dir) {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    image.setPixel(0, 0, qRgb(0, 0, 255));
    image.setPixel(29, 19, qRgb(0, 255, 0));
    const QString name = dir.filePath(QStringLiteral("bg.png"));
    image.save(name);
    return name;
}

} // namespace

TEST(RChartBackground, MissingImageGivesThePlainAreaAndIsForgotten) {
    TWindowChart c;
    c.SetChartCol(0xEEEEEE);
    c.BackGroundImg()->SetIncldPath(true);
    c.BackGroundImg()->SetName(QStringLiteral("/nonexistent/picture.png"));
    ShowChart(c);
    EXPECT_TRUE(c.BackGroundImg()->Name().isEmpty());
    EXPECT_EQ(At(c.GrafBmp(), 60, 60), TColor(0xEEEEEE));
}

TEST(RChartBackground, ImageFillModesStartAtTheCanvasOrigin) {
    QTemporaryDir dir;
    const QString name = MakeImage(dir);
    for (const TBkgFill mode : {bfSimple, bfStretch, bfTile}) {
        TWindowChart c;
        c.SetChartCol(0xEEEEEE);
        c.SetScaleCol(0xEEEEEE); // no visible frame
        c.BackGroundImg()->SetIncldPath(true);
        c.BackGroundImg()->SetName(name);
        c.BackGroundImg()->SetFillMode(mode);
        ShowChart(c);
        const TBitmap* g = c.GrafBmp();
        const int w = g->Width(), h = g->Height();
        EXPECT_EQ(c.BackGroundImg()->Name(), name);
        switch (mode) {
        case bfSimple:
            EXPECT_EQ(At(g, 1, 1), clRed);
            EXPECT_EQ(At(g, 29, 19), clLime);
            EXPECT_EQ(At(g, 40, 40), TColor(0xEEEEEE));
            break;
        case bfStretch:
            EXPECT_EQ(At(g, 2, 2), clBlue); // one image pixel covers about 7 x 7
            EXPECT_EQ(At(g, w - 2, h - 2), clLime);
            EXPECT_EQ(At(g, 100, 80), clRed);
            break;
        case bfTile:
            EXPECT_EQ(At(g, 1, 1), clRed);
            EXPECT_EQ(At(g, 29, 19), clLime);
            EXPECT_EQ(At(g, 30 * 3 + 1, 20 * 2 + 1), clRed);
            EXPECT_EQ(At(g, 30 * 4 - 1, 20 * 3 - 1), clLime);
            EXPECT_EQ(At(g, 30 * 7, 20 * 7), clBlue);
            break;
        }
    }
}

TEST(RChartBackground, AreaModesPaintTheirRectangles) {
    TWindowChart c;
    PixelRanges(c);
    c.SetChartCol(clWhite);
    c.SetScaleCol(clWhite);
    TBakGndImg* bg = c.BackGroundImg();
    bg->SetBGAreaColor(clYellow);
    bg->SetBGAreaLeft(50);
    bg->SetBGAreaRight(100);
    bg->SetBGAreaTop(40);
    bg->SetBGAreaBottom(80);
    bg->SetBGAreaMode(bamRectInv);
    ShowChart(c);
    const TBitmap* g = c.GrafBmp();
    EXPECT_EQ(At(g, 75, 60), clWhite);   // the rectangle stays
    EXPECT_EQ(At(g, 75, 20), clYellow);  // above
    EXPECT_EQ(At(g, 75, 100), clYellow); // below
    EXPECT_EQ(At(g, 20, 60), clYellow);  // left
    EXPECT_EQ(At(g, 150, 60), clYellow); // right
    bg->SetBGAreaMode(bamRect);
    EXPECT_EQ(At(g, 75, 60), clYellow);
    EXPECT_EQ(At(g, 50, 40), clYellow);
    EXPECT_EQ(At(g, 100, 60), clWhite); // right edge excluded
    EXPECT_EQ(At(g, 20, 60), clWhite);
    bg->SetBGAreaMode(bamHStripeInv);
    EXPECT_EQ(At(g, 20, 60), clWhite);
    EXPECT_EQ(At(g, 20, 20), clYellow);
    GrabForReview(c, QStringLiteral("rchart_bgarea"));
}

// ---------------------------------------------------------------------------
// Paint holds

TEST(RChartPaintHold, AnExceptionInsideAHeldBlockLeavesTheChartPaintingAgain) {
    struct TCase {
        const char* Why;
        std::function<void(TCustomRChart&)> Run;
    };
    const TCase cases[] = {
        {"hiding the labels, whose change handler raises",
         [](TCustomRChart& c) { c.HideAllTextLabels(); }},
        {"clearing the labels, whose change handler raises",
         [](TCustomRChart& c) { c.ClearAllTextLabels(); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Why);
        TWindowChart c;
        c.SetWindCol(0x00FFFF);
        ShowChart(c);
        ASSERT_EQ(c.AddTextLabel(1, 1, clRed, QStringLiteral("x"), 0), 1);
        c.GetFTextLabel(1)->OnChange = [](TObject*) { throw std::runtime_error("handler"); };
        EXPECT_THROW(k.Run(c), std::runtime_error);
        EXPECT_FALSE(c.SuppressPaint());
        // The next change paints the chart's face in its new colour.
        c.SetAutoRedraw(true);
        c.SetWindCol(0xFF00FF);
        EXPECT_EQ(At(c.ChartBmp(), 2, 2), TColor(0xFF00FF));
    }
}
