// The meter's picture: ticks and labels of linear and decade scales, bands, label and needle
// events, needle polygon, shadow and order, cover, pivot covers, lamps, frame styles,
// background and pivot-cover images; SORVAN_GRAB_DIR=<dir> writes the review pictures.

#include "Dud_meter.h"

#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TColor At(const TMeter& m, int x, int y) {
    return QRgbToColor(m.Picture().Image().pixel(x, y));
}

const TColor CoverColor = ColorToRGB(clBtnFace);

void SavePicture(const TMeter& m, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    m.Picture().Image().save(dir + "/meter_" + name + ".png");
}

// The point at distance r from the pivot in dial direction alpha (degrees, y up).
QPoint DialPoint(const TMeter& m, double alpha, double r) {
    const double a = alpha * std::numbers::pi / 180;
    return QPoint(int(std::nearbyint(m.OriginX() + r * std::cos(a))),
                  int(std::nearbyint(m.OriginY() - r * std::sin(a))));
}

// Runs of pixels in `color` met when walking along the circle of radius r from angle `from`
// down to `to` (dial degrees): the number of ticks the circle crosses.
int RunsOnCircle(const TMeter& m, double r, double from, double to, TColor color) {
    int runs = 0;
    bool inside = false;
    QPoint last(-1, -1);
    for (double a = from; a >= to; a -= 0.02) {
        const QPoint p = DialPoint(m, a, r);
        if (p == last)
            continue;
        last = p;
        const bool hit = At(m, p.x(), p.y()) == color;
        if (hit && !inside)
            ++runs;
        inside = hit;
    }
    return runs;
}

struct TLabel {
    QString Text;
    int X, Y;
};

std::vector<TLabel> Labels(TMeter& m) {
    std::vector<TLabel> out;
    m.OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, QString& text, int x, int y) {
        out.push_back({text, x, y});
    };
    m.Repaint();
    m.OnBeforeDrawScaleLabel = nullptr;
    return out;
}

std::vector<QString> Texts(const std::vector<TLabel>& labels) {
    std::vector<QString> out;
    for (const TLabel& l : labels)
        out.push_back(l.Text);
    return out;
}

// True when some pixel of the 3 x 3 block around (x, y) has the colour (for arcs, whose
// rasterisation may fall one pixel either way).
bool Near(const TMeter& m, int x, int y, TColor color) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (At(m, x + dx, y + dy) == color)
                return true;
    return false;
}

TEST(MeterScale, DefaultMeterLabelsAndTicks) {
    TMeter m;
    m.SetValue(0.37); // the needle off every tick
    const auto labels = Labels(m);
    EXPECT_EQ(Texts(labels), (std::vector<QString>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
    const double R = m.ScaleRadius();
    // Majors reach 8 pixels in, minors 4: at R - 6 only the six majors, at R - 2 all of them.
    EXPECT_EQ(RunsOnCircle(m, R - 6, 136, 44, clNavy), 6);
    EXPECT_EQ(RunsOnCircle(m, R - 2, 136, 44, clNavy), 6 + 5 * 3);
    // The scale arc at R from end to end, nothing beyond.
    EXPECT_EQ(At(m, m.OriginX(), m.OriginY() - int(R)), clNavy);
    EXPECT_EQ(At(m, m.OriginX(), m.OriginY() - int(R) - 2), clWhite);
    SavePicture(m, "default");
}

TEST(MeterScale, DecadeAndLinearRulesOfLogarithmicMeters) {
    TMeter m;
    m.SetMeterMinValue(1);
    m.SetMeterMaxValue(1000);
    m.SetLogarithmic(true);
    m.SetMeterDecPlaces(0);
    m.SetMeterShortTicks(false);
    m.SetValue(33);
    EXPECT_EQ(Texts(Labels(m)),
              (std::vector<QString>{"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
    EXPECT_EQ(RunsOnCircle(m, m.ScaleRadius() - 6, 136, 44, clNavy), 9 + 9 + 9 + 1);
    SavePicture(m, "logarithmic");

    // 2..8 spans less than a decade: the linear rule, placed logarithmically.
    m.SetMeterMinValue(2);
    m.SetMeterMaxValue(8);
    m.SetValue(3.3);
    EXPECT_EQ(Texts(Labels(m)), (std::vector<QString>{"2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(RunsOnCircle(m, m.ScaleRadius() - 6, 136, 44, clNavy), 7);
}

TEST(MeterScale, EmptiedLabelKeepsItsTick) {
    TMeter m;
    m.SetFrameStyle(fsNone);
    m.SetValue(0.37);
    const auto labels = Labels(m);
    const TLabel l = labels[2]; // "0.4"
    auto ink = [&] {
        int n = 0;
        for (int y = l.Y; y < l.Y + 12; ++y)
            for (int x = l.X; x < l.X + 20; ++x)
                n += At(m, x, y) == clNavy;
        return n;
    };
    EXPECT_GT(ink(), 5);
    m.OnBeforeDrawScaleLabel = [](TObject*, TCanvas*, QString& text, int, int) {
        if (text == "0.4")
            text.clear();
        if (text == "0.6")
            text = QStringLiteral("six");
    };
    m.Repaint();
    EXPECT_EQ(ink(), 0);
    EXPECT_EQ(RunsOnCircle(m, m.ScaleRadius() - 6, 136, 44, clNavy), 6);
    SavePicture(m, "labels_changed");
}

TEST(MeterScale, FullCircleMinAndMaxTicksMeetBelowThePivot) {
    TMeter m;
    m.SetMeterLayout(mlCirc360);
    m.SetAnchorCovered(false);
    m.SetValue(0.37);
    const auto labels = Labels(m);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels.front().Text, "0.0");
    EXPECT_EQ(labels.back().Text, "1.0");
    EXPECT_EQ(labels.front().X, labels.back().X);
    EXPECT_EQ(labels.front().Y, labels.back().Y);
    // R = 87.5: the tick runs from row round(104 + 87.5) = 192 up to 184, which is left out.
    const int bottom = m.OriginY() + int(std::nearbyint(m.ScaleRadius()));
    for (int y = bottom - 7; y <= bottom; ++y)
        EXPECT_EQ(At(m, m.OriginX(), y), clNavy) << y;
    EXPECT_EQ(At(m, m.OriginX(), bottom - 8), clWhite);
}

TEST(MeterScale, HiddenScaleAndTooSmallMeter) {
    TMeter m;
    m.SetScaleVisible(false);
    EXPECT_TRUE(Labels(m).empty());
    EXPECT_EQ(RunsOnCircle(m, m.ScaleRadius() - 2, 136, 44, clNavy), 0);
    // R <= 0: nothing is drawn, the control keeps its picture.
    m.SetBounds(0, 0, 30, 30);
    m.Canvas()->SetPixels(15, 15, clFuchsia);
    m.SetValue(0.5);
    EXPECT_EQ(At(m, 15, 15), clFuchsia);
}

TEST(MeterBands, RangeColoursRingAndSkippedBands) {
    // Wide, so that the dial's left and right beyond its span lie in the window.
    TMeter m;
    m.SetBounds(0, 0, 600, 209);
    m.SetScaleBkVisible(true);
    const double R = m.ScaleRadius();
    // Thresholds at the ends: only the normal band, and nothing outside the span.
    auto at = [&](double alpha, double r) {
        const QPoint p = DialPoint(m, alpha, r);
        return At(m, p.x(), p.y());
    };
    EXPECT_EQ(at(90, R + 2), TColor(0x0080FF));
    EXPECT_EQ(at(180, R + 2), clWhite);
    EXPECT_EQ(at(0, R + 2), clWhite);
    EXPECT_EQ(at(90, R - 12), clWhite) << "ScaleBkWidth 0: the ring lies outside the arc";
    EXPECT_EQ(at(90, R + 6), clWhite);

    m.SetThresholdLow(0.3);
    m.SetThresholdHigh(0.7);
    m.SetScaleBkWidth(20);
    EXPECT_EQ(at(130, R + 2), clLime);
    EXPECT_EQ(at(90, R + 2), TColor(0x0080FF));
    EXPECT_EQ(at(50, R + 2), clRed);
    EXPECT_EQ(at(125, R * 0.85), clLime);
    EXPECT_EQ(at(125, R * 0.75), clWhite);
    SavePicture(m, "bands");
}

TEST(MeterNeedles, PolygonOfSevenPoints) {
    TMeter m;
    m.SetValue(0.5); // straight up
    m.NeedleLayout()->SetThickness(6);
    m.NeedleLayout()->SetColorBody(clYellow);
    // Tip at R - 4 = 171 above the pivot; barbs 20 back at +-15 degrees; the shaft 6 wide.
    EXPECT_EQ(At(m, 148, 20), clBlack) << "tip";
    EXPECT_TRUE(Near(m, 153, 39, clBlack)) << "right barb";
    EXPECT_TRUE(Near(m, 143, 39, clBlack)) << "left barb";
    EXPECT_EQ(At(m, 145, 100), clBlack) << "left side of the shaft";
    EXPECT_EQ(At(m, 151, 100), clBlack) << "right side of the shaft";
    EXPECT_EQ(At(m, 148, 100), clYellow);
    EXPECT_EQ(At(m, 148, 32), clYellow) << "inside the head";
    EXPECT_EQ(At(m, 143, 100), clWhite);
    EXPECT_EQ(At(m, 153, 100), clWhite);
    SavePicture(m, "needle_thick");
}

TEST(MeterNeedles, ShadowOrderAndSuppression) {
    TMeter m;
    m.SetValue(0.5);
    m.NeedleLayout()->SetShadowDx(3);
    m.NeedleLayout()->SetShadowDy(3);
    m.NeedleLayout()->SetShadowColor(clGreen);
    // The shadow: the needle moved 3 up and 3 left.
    EXPECT_EQ(At(m, 145, 100), clGreen);
    EXPECT_EQ(At(m, 145, 17), clGreen) << "the tip's shadow";
    EXPECT_EQ(At(m, 151, 100), clWhite);
    EXPECT_EQ(At(m, 148, 100), clBlack);

    // The secondary needle lies under the primary one.
    m.NeedleLayout()->SetShadowDx(0);
    m.NeedleLayout()->SetShadowDy(0);
    m.NeedleLayout()->SetColorOutline(clRed);
    m.NeedleLayoutSec()->SetColorOutline(clBlue);
    m.NeedleLayoutSec()->SetVisible(true);
    m.SetValueSec(0.5);
    EXPECT_EQ(At(m, 148, 100), clRed);
    m.SetValueSec(0.25);
    const QPoint p = DialPoint(m, 112.5, 100);
    EXPECT_TRUE(Near(m, p.x(), p.y(), clBlue));
    SavePicture(m, "two_needles");

    // A handler that draws the needles itself: neither is drawn; caption and lamps are.
    m.SetCaption(QStringLiteral("VOLT"));
    m.OnBeforeDrawNeedle = [](TObject*, TCanvas*, bool& drawn) { drawn = true; };
    m.Repaint();
    EXPECT_EQ(At(m, 148, 100), clWhite);
    EXPECT_FALSE(Near(m, p.x(), p.y(), clBlue));
    int captionInk = 0;
    for (int y = 120; y < 140; ++y)
        for (int x = 120; x < 176; ++x)
            captionInk += At(m, x, y) == clBlack;
    EXPECT_GT(captionInk, 10);
    EXPECT_EQ(At(m, 297 - 10 - 13, 8 + 13), clGray) << "lamps drawn";
}

TEST(MeterCover, RimsWindowBevelLampsAndPivotCovers) {
    TMeter m;
    m.SetFrameStyle(fsNone);
    m.SetValue(1); // high lamp lit
    EXPECT_EQ(At(m, 3, 100), CoverColor);
    EXPECT_EQ(At(m, 100, 3), CoverColor);
    EXPECT_EQ(At(m, 292, 100), CoverColor);
    EXPECT_EQ(At(m, 100, 204), CoverColor);
    // Window bevel (with the post of the half-disk pivot cover breaking the bottom line).
    EXPECT_EQ(At(m, 50, 199), clWhite);
    EXPECT_EQ(At(m, 200, 199), clWhite);
    EXPECT_EQ(At(m, 287, 100), clWhite);
    EXPECT_EQ(At(m, 100, 8), clGray);
    EXPECT_EQ(At(m, 9, 100), clGray);
    // Half disk and post: the post's left edge white, its right edge gray.
    EXPECT_EQ(At(m, 148, 180), CoverColor);
    EXPECT_EQ(At(m, 148, 196), CoverColor);
    EXPECT_EQ(At(m, 124, 195), clWhite);
    EXPECT_EQ(At(m, 171, 195), clGray);
    EXPECT_TRUE(Near(m, 148, 191 - 24, clWhite)) << "the half disk's rim";

    // Lamps: outline, sunken edges and fill (high lit, low dark).
    struct Case {
        int X, Y;
        TColor Color;
        const char* Why;
    } cases[] = {
        {269, 16, clBlack, "outline, top left"},
        {278, 16, clBlack, "outline, top right"},
        {269, 25, clBlack, "outline, bottom left"},
        {274, 25, clWhite, "lower edge"},
        {278, 20, clWhite, "right edge"},
        {274, 24, clSilver, "inner lower edge"},
        {277, 20, clSilver, "inner right edge"},
        {270, 20, clGray, "left edge"},
        {274, 17, clGray, "upper edge"},
        {274, 21, clRed, "lit fill"},
        {18, 16, clBlack, "low lamp outline"},
        {23, 25, clWhite, "low lamp lower edge"},
        {23, 24, clSilver, "low lamp inner edge"},
        {19, 20, clGray, "low lamp left edge"},
        {23, 21, clGray, "dark fill"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(m, c.X, c.Y), c.Color) << c.Why;
    SavePicture(m, "lamps");

    m.SetLimWatchHighOn(false);
    EXPECT_EQ(At(m, 274, 21), clWhite) << "lamp switched off";

    // Full circle: a raised knob, white upper-left and gray lower-right rim.
    m.SetMeterLayout(mlCirc360);
    const int cx = m.OriginX(), cy = m.OriginY();
    EXPECT_EQ(At(m, cx, cy), CoverColor);
    EXPECT_TRUE(Near(m, cx, cy - 24, clWhite));
    EXPECT_TRUE(Near(m, cx - 24, cy, clWhite));
    EXPECT_TRUE(Near(m, cx, cy + 23, clGray));
    EXPECT_TRUE(Near(m, cx + 23, cy, clGray));
    EXPECT_EQ(At(m, 50, 199), clWhite) << "the whole bevel";
    EXPECT_EQ(At(m, 148, 199), clWhite);
    SavePicture(m, "circ360_knob");

    m.SetAnchorCovered(false);
    EXPECT_EQ(At(m, cx, cy - 20), clWhite) << "no cover over the pivot";
}

TEST(MeterFrame, StylesDrawnAsLines) {
    TMeter m;
    m.SetColorBakG(clYellow);
    const int w = 296, h = 208;
    struct Case {
        TFrameStyle Style;
        std::vector<std::pair<QPoint, TColor>> Pixels;
    } cases[] = {
        {fsNone, {{{0, 100}, CoverColor}}},
        {fsSimple, {{{0, 100}, clYellow}, {{w, 100}, clYellow}, {{100, h}, clYellow}}},
        {fsRaised,
         {{{0, 100}, clWhite},
          {{100, 0}, clWhite},
          {{0, h}, clWhite},
          {{w, 0}, clGray},
          {{w, 100}, clGray},
          {{100, h}, clGray}}},
        {fsLowered,
         {{{0, 100}, clGray}, {{100, 0}, clGray}, {{w, 100}, clWhite}, {{100, h}, clWhite}}},
        {fsEmbossed,
         {{{0, 0}, clWhite},
          {{w - 1, 100}, clWhite},
          {{100, h - 1}, clWhite},
          {{1, 100}, clGray},
          {{100, 1}, clGray},
          {{w, 100}, clGray},
          {{100, h}, clGray}}},
        {fsEngraved,
         {{{0, 0}, clGray},
          {{w - 1, 100}, clGray},
          {{100, h - 1}, clGray},
          {{1, 100}, clWhite},
          {{100, 1}, clWhite},
          {{w, 100}, clWhite},
          {{100, h}, clWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        m.SetFrameStyle(c.Style);
        for (const auto& [p, color] : c.Pixels)
            EXPECT_EQ(At(m, p.x(), p.y()), color) << p.x() << "," << p.y();
    }
    m.SetFrameStyle(fsRaised);
    m.SetColorScheme(csSystem);
    EXPECT_EQ(At(m, 0, 100), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(m, w, 100), ColorToRGB(clBtnShadow));
}

TEST(MeterImages, BackgroundModesAndOpaquePivotImage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage bg(40, 30, QImage::Format_RGB32);
    bg.fill(Qt::blue);
    bg.setPixel(0, 0, qRgb(255, 0, 0));
    const QString bgFile = dir.filePath("bg.bmp");
    ASSERT_TRUE(bg.save(bgFile, "BMP"));
    QImage knob(9, 7, QImage::Format_RGB32);
    knob.fill(Qt::black);
    for (int x = 0; x < 9; ++x)
        knob.setPixel(x, 3, qRgb(255, 0, 0));
    const QString knobFile = dir.filePath("knob.bmp");
    ASSERT_TRUE(knob.save(knobFile, "BMP"));

    TMeter m;
    m.SetBackGroundImg(bgFile);
    ASSERT_EQ(m.BkgndFillMode(), bfSimple);
    EXPECT_EQ(At(m, 35, 25), clBlue) << "the image at its own size at (0, 0)";
    EXPECT_EQ(At(m, 45, 25), clWhite);
    EXPECT_EQ(At(m, 40, 190), clWhite);
    m.SetBkgndFillMode(bfStretch);
    EXPECT_EQ(At(m, 40, 190), clBlue);
    EXPECT_EQ(At(m, 40, 180), clBlue);
    m.SetBkgndFillMode(bfTile);
    EXPECT_EQ(At(m, 40, 180), clRed) << "tile (2, 7) starts here";
    EXPECT_EQ(At(m, 41, 181), clBlue);
    SavePicture(m, "background_tiled");

    m.SetAnchorImage(knobFile);
    // Drawn opaque: its black pixels too, top-left at (CX - 4, CY - 3).
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(At(m, 144 + x, 188 + y), y == 3 ? clRed : clBlack) << x << "," << y;
    EXPECT_EQ(At(m, 200, 199), clWhite) << "the window bevel";
}

// Every dial layout and frame style paints a full picture of the meter's size (written for a
// reviewer when SORVAN_GRAB_DIR is set).
TEST(MeterPictures, Review) {
    TMeter a;
    a.SetCaption(QStringLiteral("mA"));
    a.SetScaleBkVisible(true);
    a.SetScaleBkWidth(8);
    a.SetThresholdLow(0.2);
    a.SetThresholdHigh(0.8);
    a.SetValue(0.9);
    a.NeedleLayout()->SetThickness(3);
    a.NeedleLayout()->SetShadowDx(2);
    a.NeedleLayout()->SetShadowDy(2);
    SavePicture(a, "lamp_lit_bands");
    for (TMeterLayout l : {mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360}) {
        a.SetMeterLayout(l);
        a.NeedleLayoutSec()->SetVisible(true);
        a.NeedleLayoutSec()->SetColorBody(clAqua);
        a.SetValueSec(0.45);
        EXPECT_EQ(a.Picture().Image().size(), QSize(a.Width(), a.Height())) << int(l);
        SavePicture(a, QStringLiteral("layout_%1").arg(int(l)));
    }
    for (TFrameStyle f : {fsLowered, fsEmbossed, fsEngraved}) {
        a.SetFrameStyle(f);
        EXPECT_EQ(a.Picture().Image().size(), QSize(a.Width(), a.Height())) << int(f);
        SavePicture(a, QStringLiteral("frame_%1").arg(int(f)));
    }
}

} // namespace
