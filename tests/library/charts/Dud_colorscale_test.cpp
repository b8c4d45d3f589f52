// The colour bar: defaults, value-colour mapping, setters and their clamps, the painted picture
// (stripes, frames, axis, caption, crosshair), the two mouse drags, the pointer report and
// copying to a bitmap.

#include "Dud_colorscale.h"

#include "GraphicsBitmap.h"
#include "MouseDrive.h"
#include "ScaleTestPictures.h"
#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TColor At(const TColorScale& bar, int x, int y) {
    return QRgbToColor(bar.Picture().Image().pixel(x, y));
}

TColor Entry(const TColorScale& bar, int ix) {
    return bar.ColorArray()->ColorElem(ix);
}

// The palette index a column (or row) e gets between the pixels p and q of the colour ends.
int StripeIndex(int e, int p, int q, int n) {
    return std::clamp(int(std::nearbyint(double(e - p) / (q - p) * n)), 1, n);
}

void SavePicture(const TColorScale& bar, const QString& name) {
    scaletest::SavePicture(bar.Picture().Image(), name);
}

TEST(ColorScale, Defaults) {
    TColorScale bar;
    EXPECT_EQ(bar.Width(), 300);
    EXPECT_EQ(bar.Height(), 75);
    EXPECT_EQ(bar.ScaleRangeLow(), -10);
    EXPECT_EQ(bar.ScaleRangeHigh(), 10);
    EXPECT_EQ(bar.ColorLow(), -10);
    EXPECT_EQ(bar.ColorHigh(), 10);
    EXPECT_EQ(bar.ColorArray()->Size(), 1000);
    EXPECT_EQ(bar.CrossHair()->Mode(), chBoth);
    EXPECT_EQ(bar.CrossHair()->LineType(), psDot);
    EXPECT_EQ(bar.CrossHair()->Color(), TColor(0x0000FF));
    EXPECT_EQ(bar.CrossHair()->LineWid(), 1);
    EXPECT_EQ(bar.MarginTop(), 8);
    EXPECT_EQ(bar.MarginBottom(), 22);
    EXPECT_EQ(bar.MarginLeft(), 16);
    EXPECT_EQ(bar.MarginRight(), 16);
    EXPECT_EQ(bar.MinTicks(), 3);
    EXPECT_EQ(bar.Orientation(), csoHorizontal);
    EXPECT_EQ(bar.ColorSclBkgd(), clSilver);
    EXPECT_EQ(bar.CaptionSize(), 12);
    EXPECT_EQ(bar.CaptionStyle(), TFontStyles{fsBold});
    // The axis runs from the left to the right edge of the colour area.
    EXPECT_EQ(bar.ValueToPixel(-10), 16);
    EXPECT_EQ(bar.ValueToPixel(10), 300 - 16 - 1);
}

TEST(ColorScale, ValueToColorAndBack) {
    TColorScale bar;
    struct TCase {
        double Value;
        int Index;
    };
    for (const TCase& c : {TCase{-10, 1}, TCase{-1e300, 1}, TCase{10, 1000}, TCase{55, 1000},
                           TCase{0, 500}, TCase{5, 750}, TCase{-9.99, 1}}) {
        EXPECT_EQ(bar.ValueToColor(c.Value), Entry(bar, c.Index)) << c.Value;
    }
    // Back from a colour: within half a palette step (a full one in the lowest step).
    for (double v : {-9.5, -3.21, 0.0, 4.4, 9.99}) {
        EXPECT_NEAR(bar.ColorToValue(bar.ValueToColor(v)), v, 20.0 / 1000) << v;
    }
    // Equal colour ends: the middle entry for every value, a value without a number too.
    bar.SetColorLow(2);
    bar.SetColorHigh(2);
    for (double v : {-50.0, 2.0, 50.0, std::nan("")}) {
        EXPECT_EQ(bar.ValueToColor(v), Entry(bar, 500)) << v;
    }
}

TEST(ColorScale, SettersKeepTheirInvariants) {
    TColorScale bar;
    bar.SetColorLow(12);
    EXPECT_EQ(bar.ColorHigh(), 12);
    bar.SetColorHigh(-20);
    EXPECT_EQ(bar.ColorLow(), -20);

    bar.SetScaleRange(5, 5);
    EXPECT_EQ(bar.ScaleRangeLow(), 4);
    EXPECT_EQ(bar.ScaleRangeHigh(), 6);
    EXPECT_EQ(bar.ColorLow(), 4);
    EXPECT_EQ(bar.ColorHigh(), 6);
    EXPECT_EQ(bar.ValueToPixel(4), 16);
    EXPECT_EQ(bar.ValueToPixel(6), 283);

    // The axis range alone.
    bar.SetScaleRangeLow(0);
    bar.SetScaleRangeHigh(100);
    EXPECT_EQ(bar.ValueToPixel(100), 283);
    EXPECT_EQ(bar.ColorLow(), 4);
    EXPECT_EQ(bar.ColorHigh(), 6);
    // An end set onto the other moves that one, and both are read back.
    bar.SetScaleRangeLow(100);
    EXPECT_EQ(bar.ScaleRangeLow(), 100);
    EXPECT_EQ(bar.ScaleRangeHigh(), 101);

    // Margins: cut to the extent minus the opposite margin minus 1.
    bar.SetMarginTop(500);
    EXPECT_EQ(bar.MarginTop(), 75 - 22 - 1);
    bar.SetMarginTop(8);
    bar.SetMarginBottom(500);
    EXPECT_EQ(bar.MarginBottom(), 75 - 8 - 1);
    bar.SetMarginLeft(1000);
    EXPECT_EQ(bar.MarginLeft(), 300 - 16 - 1);
    bar.SetMarginLeft(16);
    bar.SetMarginRight(1000);
    EXPECT_EQ(bar.MarginRight(), 300 - 16 - 1);

    bar.SetMinTicks(1);
    EXPECT_EQ(bar.MinTicks(), 2);
    bar.SetMinTicks(15);
    EXPECT_EQ(bar.MinTicks(), 10);
}

TEST(ColorScale, MarginsPlaceTheAxisForTheOrientation) {
    TColorScale bar;
    bar.SetMarginLeft(30);
    bar.SetMarginRight(40);
    EXPECT_EQ(bar.ValueToPixel(-10), 30);
    EXPECT_EQ(bar.ValueToPixel(10), 300 - 40 - 1);
    bar.SetBounds(0, 0, 60, 200);
    bar.SetOrientation(csoVertical);
    bar.SetMarginLeft(10);
    bar.SetMarginRight(20);
    bar.SetMarginTop(12);
    bar.SetMarginBottom(30);
    // Values grow upwards over the rows of the colour area.
    EXPECT_EQ(bar.ValueToPixel(10), 12);
    EXPECT_EQ(bar.ValueToPixel(-10), 200 - 30 - 1);
}

TEST(ColorScale, PaintsStripesFramesAxisCaptionAndCrossHair) {
    TColorScale bar;
    bar.SetBounds(0, 0, 300, 120);
    bar.SetMarginTop(40);
    bar.SetCaption(QStringLiteral("H"));
    bar.SetCaptionPosX(100);
    bar.SetCaptionPosY(12);
    QString order;
    bar.OnDataRendered = [&](TObject* sender, TCanvas* cv) {
        EXPECT_EQ(sender, &bar);
        order += u'D';
        // Drawn under the crosshair and the outer frame.
        cv->SetPixels(0, 0, clLime);
    };
    bar.Repaint();
    SavePicture(bar, "colorscale_horizontal");
    EXPECT_EQ(order, "D");
    const int p = bar.ValueToPixel(-10);
    const int q = bar.ValueToPixel(10);
    const int cross = bar.ValueToPixel(0);
    // Background, then one column per pixel from ColorLow to ColorHigh.
    EXPECT_EQ(At(bar, 5, 30), clSilver);
    for (int x = p + 1; x < q; ++x) {
        if (x == cross)
            continue;
        ASSERT_EQ(At(bar, x, 70), Entry(bar, StripeIndex(x, p, q, 1000))) << x;
    }
    // The frame of the colour area (rows 40 and 98, columns 16 and 283), whose lower edge is
    // also the axis line; a long tick under -10.
    EXPECT_EQ(At(bar, 100, 40), clBlack);
    EXPECT_EQ(At(bar, 100, 120 - 22), clBlack);
    EXPECT_EQ(At(bar, p, 70), clBlack);
    EXPECT_EQ(At(bar, q, 70), clBlack);
    for (int y = 98; y <= 104; ++y)
        EXPECT_EQ(At(bar, p, y), clBlack) << y;
    // Crosshair: a red dotted line across the colour area at 0.
    int red = 0;
    for (int y = 41; y < 98; ++y)
        red += At(bar, cross, y) == clRed;
    EXPECT_GT(red, 20);
    EXPECT_LT(red, 57);
    // Caption: 12-point bold "H" at (100, 12) on the background.
    int top = 1000, bottom = -1, inkInRow = 0;
    for (int y = 10; y < 38; ++y)
        for (int x = 98; x < 130; ++x)
            if (At(bar, x, y) == clBlack) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    for (int x = 98; x < 130; ++x)
        inkInRow += At(bar, x, (top + bottom) / 2) == clBlack;
    EXPECT_GE(top, 12);
    EXPECT_GE(bottom - top + 1, 11); // cap height of 16 pixels; 8 points would give about 8
    EXPECT_GE(inkInRow, 8);          // the bar of a bold H
    // The outer fsLowered frame over everything, the handler's pixel included.
    EXPECT_EQ(At(bar, 0, 0), TColor(0x808080));
    EXPECT_EQ(At(bar, 1, 1), clBlack);
    EXPECT_EQ(At(bar, 299, 119), clWhite);
    EXPECT_EQ(At(bar, 298, 118), clSilver);
}

TEST(ColorScale, EqualColourEndsAndExtension) {
    TColorScale bar;
    bar.CrossHair()->SetCrossHMode(chOff);
    bar.SetFramedColorScale(false);
    bar.SetColorLow(0);
    bar.SetColorHigh(0);
    const int at = bar.ValueToPixel(0);
    // One stripe in the middle entry, nothing beside it.
    EXPECT_EQ(At(bar, at, 30), Entry(bar, 500));
    EXPECT_EQ(At(bar, at - 1, 30), clSilver);
    EXPECT_EQ(At(bar, at + 1, 30), clSilver);
    bar.SetExtendColors(true);
    EXPECT_EQ(At(bar, at, 30), Entry(bar, 500));
    EXPECT_EQ(At(bar, at - 1, 30), Entry(bar, 1));
    EXPECT_EQ(At(bar, 16, 30), Entry(bar, 1));
    EXPECT_EQ(At(bar, at + 1, 30), Entry(bar, 1000));
    EXPECT_EQ(At(bar, 283, 30), Entry(bar, 1000));
    SavePicture(bar, "colorscale_extended");
}

TEST(ColorScale, VerticalBar) {
    TColorScale bar;
    bar.SetBounds(0, 0, 80, 300);
    bar.SetOrientation(csoVertical);
    bar.SetMarginRight(40); // room for the labels
    bar.CrossHair()->SetCrossHMode(chOff);
    bar.Repaint();
    SavePicture(bar, "colorscale_vertical");
    const int p = bar.ValueToPixel(-10); // bottom row of the area
    const int q = bar.ValueToPixel(10);  // top row
    ASSERT_GT(p, q);
    for (int y = q + 1; y < p; ++y) {
        ASSERT_EQ(At(bar, 25, y), Entry(bar, StripeIndex(y, p, q, 1000))) << y;
    }
    // Axis on the right edge of the colour area, labels to its right.
    EXPECT_EQ(At(bar, 80 - 40, 150), clBlack);

    // A reversed axis puts ColorLow above ColorHigh: no stripes, only the extension colours.
    bar.SetScaleRangeLow(10);
    bar.SetScaleRangeHigh(-10);
    ASSERT_LT(bar.ValueToPixel(bar.ColorLow()), bar.ValueToPixel(bar.ColorHigh()));
    EXPECT_EQ(At(bar, 25, 150), clSilver);
    bar.SetExtendColors(true);
    EXPECT_EQ(At(bar, 25, 150), Entry(bar, 1000));
}

TEST(ColorScale, ZoomPanColoursWithTheMouse) {
    struct TCase {
        TColScaleOrientation Orientation;
        QPoint Press, Release;
        bool LowMoves, HighMoves;
        const char* Why;
    };
    // Horizontal 300 x 75: colour area 16..284 (268 pixels), boundaries 16 + 113 and 16 + 155.
    // Vertical 75 x 300: rows 8..278 (270 pixels), boundaries 8 + 113 and 8 + 157.
    const TCase cases[] = {
        {csoHorizontal, {150, 30}, {177, 30}, true, true, "middle pans"},
        {csoHorizontal, {60, 30}, {87, 30}, true, false, "left part moves the low end"},
        {csoHorizontal, {250, 30}, {277, 30}, false, true, "right part moves the high end"},
        {csoVertical, {30, 50}, {30, 23}, false, true, "upper part moves the high end"},
        {csoVertical, {30, 250}, {30, 223}, true, false, "lower part moves the low end"},
        {csoVertical, {30, 140}, {30, 113}, true, true, "middle pans"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        TColorScale bar;
        if (c.Orientation == csoVertical)
            bar.SetBounds(0, 0, 75, 300);
        bar.SetOrientation(c.Orientation);
        bar.SetMouseAction(maZoomPanColors);
        int zoomPans = 0;
        bar.OnZoomPan = [&](TObject*) { ++zoomPans; };
        QTest::mousePress(&bar, Qt::LeftButton, {}, c.Press);
        QTest::mouseMove(&bar, c.Release);
        EXPECT_EQ(zoomPans, 0);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, c.Release);
        EXPECT_EQ(zoomPans, 1);
        // Moved towards higher values by 27 pixels: the moved ends go down by 27 pixels' worth.
        const double extent = c.Orientation == csoHorizontal ? 268 : 270;
        const double s = 27 * 20 / extent;
        EXPECT_NEAR(bar.ScaleRangeLow(), c.LowMoves ? -10 - s : -10, 1e-9);
        EXPECT_NEAR(bar.ScaleRangeHigh(), c.HighMoves ? 10 - s : 10, 1e-9);
        EXPECT_EQ(bar.ColorLow(), bar.ScaleRangeLow());
        EXPECT_EQ(bar.ColorHigh(), bar.ScaleRangeHigh());
    }
}

TEST(ColorScale, DragTheCrossHair) {
    TColorScale bar;
    bar.SetMouseAction(maDragCrossH);
    int moves = 0;
    bar.OnCrossHairMove = [&](TObject*) { ++moves; };
    // A press and a release without movement leave it.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {200, 30});
    EXPECT_EQ(bar.CrossHair()->PosX(), 0);
    // The first move arms the drag, the next ones move the crosshair.
    QTest::mousePress(&bar, Qt::LeftButton, {}, {150, 30});
    QTest::mouseMove(&bar, {200, 30});
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(bar.CrossHair()->PosX(), 0);
    QTest::mouseMove(&bar, {217, 30});
    EXPECT_EQ(moves, 1);
    const double v = (217 - 16) * 20.0 / 267 - 10;
    EXPECT_NEAR(bar.CrossHair()->PosX(), v, 1e-9);
    EXPECT_EQ(bar.CrossHair()->PosY(), bar.CrossHair()->PosX());
    // Past the end it stays at the range's end.
    QTest::mouseMove(&bar, {299, 30});
    EXPECT_EQ(bar.CrossHair()->PosX(), 10);
    EXPECT_EQ(bar.CrossHair()->PosY(), 10);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {299, 30});
    EXPECT_EQ(moves, 2);
    // The line follows.
    int red = 0;
    for (int y = 9; y < 53; ++y)
        red += At(bar, 283, y) == clRed;
    EXPECT_GT(red, 10);
}

TEST(ColorScale, PointerReportAndCopies) {
    TColorScale bar;
    bool inScale = false;
    double value = 0;
    int reports = 0;
    bar.OnMouseMoveInScale = [&](TObject*, bool in, TShiftState, double v) {
        ++reports;
        inScale = in;
        value = v;
    };
    MoveWithoutButton(&bar, {150, 30});
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(inScale);
    EXPECT_NEAR(value, (150 - 16) * 20.0 / 267 - 10, 1e-9);
    MoveWithoutButton(&bar, {150, 70});
    EXPECT_FALSE(inScale);
    MoveWithoutButton(&bar, {284, 53}); // the far corner of the colour area counts
    EXPECT_TRUE(inScale);

    bar.Repaint();
    bar.CopyToBitMap(nullptr, 0, 0); // nothing
    TBitmap target(10, 10);
    bar.CopyToBitMap(&target, -1, 0);
    ASSERT_EQ(target.Width(), 300);
    ASSERT_EQ(target.Height(), 75);
    EXPECT_EQ(QRgbToColor(target.Image().pixel(100, 30)), At(bar, 100, 30));
    TBitmap larger(400, 100);
    bar.CopyToBitMap(&larger, 50, 20);
    EXPECT_EQ(larger.Width(), 400);
    EXPECT_EQ(QRgbToColor(larger.Image().pixel(150, 50)), At(bar, 100, 30));
}

TEST(ColorScale, AssignCopiesSettingsAndPlacesTheAxisForItsOwnSize) {
    TColorScale src;
    src.SetCaption(QStringLiteral("K"));
    src.SetScaleRange(0, 50);
    src.SetColorHigh(40);
    src.SetExtendColors(true);
    src.SetMarginLeft(30);
    src.CrossHair()->SetCrossHPosX(12);
    src.ColorArray()->SetSize(16);
    src.SetMinTicks(5);
    TColorScale dest;
    dest.SetBounds(0, 0, 500, 100);
    dest.Assign(&src);
    EXPECT_EQ(dest.Caption(), "K");
    EXPECT_EQ(dest.ScaleRangeHigh(), 50);
    EXPECT_EQ(dest.ColorHigh(), 40);
    EXPECT_TRUE(dest.ExtendColors());
    EXPECT_EQ(dest.MarginLeft(), 30);
    EXPECT_EQ(dest.CrossHair()->PosX(), 12);
    EXPECT_EQ(dest.ColorArray()->Size(), 16);
    EXPECT_EQ(dest.MinTicks(), 5);
    EXPECT_EQ(dest.ValueToPixel(0), 30);
    EXPECT_EQ(dest.ValueToPixel(50), 500 - 16 - 1);
    // The copied crosshair reports to its new bar, not the source.
    int srcPaints = 0;
    src.OnDataRendered = [&](TObject*, TCanvas*) { ++srcPaints; };
    dest.CrossHair()->SetCrossHPosX(3);
    EXPECT_EQ(srcPaints, 0);
}

} // namespace
