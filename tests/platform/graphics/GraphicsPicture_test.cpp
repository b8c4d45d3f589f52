// A picture with every kind of drawing, for a reviewer to look at (SORVAN_GRAB_DIR=dir writes
// canvas-review.png) and for a few checks that the kinds do not disturb each other.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GraphicsPicture, LinesShapesArcsTextAndXorTogether) {
    auto bmp = FilledBitmap(480, 320, clBtnFace);
    TCanvas* c = bmp->Canvas();
    // Pen styles, one row each, and a wide pen.
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psAlternate};
    for (int i = 0; i < 6; ++i) {
        c->Pen()->SetStyle(styles[i]);
        c->MoveTo(10, 10 + 8 * i);
        c->LineTo(200, 10 + 8 * i);
    }
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(5);
    c->Pen()->SetColor(clNavy);
    c->MoveTo(10, 70);
    c->LineTo(200, 90);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBlack);
    // Figures.
    c->Brush()->SetColor(clYellow);
    c->Rectangle(220, 10, 300, 60);
    c->Brush()->SetColor(clAqua);
    c->Ellipse(310, 10, 400, 60);
    c->Brush()->SetColor(clLime);
    c->Polygon({TPoint(410, 60), TPoint(440, 10), TPoint(470, 60)});
    c->Brush()->SetColor(clFuchsia);
    c->Pie(220, 80, 300, 160, 300, 120, 260, 80);
    c->Arc(310, 80, 400, 160, 310, 120, 400, 120); // the lower half
    c->Pen()->SetColor(clRed);
    c->Arc(310, 80, 400, 160, 400, 80, 310, 80); // the upper half, in red
    c->Pen()->SetColor(clBlack);
    // A star of lines from one centre.
    for (int k = 0; k < 24; ++k) {
        const double a = k * M_PI / 12;
        c->MoveTo(435, 120);
        c->LineTo(435 + int(std::lround(35 * std::cos(a))),
                  120 - int(std::lround(35 * std::sin(a))));
    }
    // Text on a solid and a clear brush.
    c->Font()->SetSize(12);
    c->Brush()->SetColor(clWhite);
    c->TextOut(10, 110, "TextOut on a white brush");
    c->Font()->SetStyle({fsBold, fsItalic});
    c->Font()->SetColor(clMaroon);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(10, 140, "Bold italic, clear brush");
    c->Font()->SetStyle({});
    c->Font()->SetColor(clBlack);
    // A scaled copy of the upper-left corner, then an XOR rubber band over everything.
    c->CopyRect({10, 180, 210, 280}, c, {10, 10, 110, 60});
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clWhite);
    c->Rectangle(200, 40, 420, 300);
    c->MoveTo(200, 40);
    c->LineTo(420, 300);
    c->Pen()->SetMode(pmCopy);
    SavePicture(*bmp, "canvas-review");

    EXPECT_EQ(c->Pixels(260, 35), clYellow);
    EXPECT_EQ(c->Pixels(355, 35), clAqua);
    EXPECT_EQ(c->Pixels(419, 40), ColorToRGB(clBtnFace) ^ 0xFFFFFF); // corner inverted once
    EXPECT_EQ(c->Pixels(265, 100), clFuchsia);
    EXPECT_EQ(c->Pixels(10, 181), c->Pixels(10, 10)); // the copy starts with the solid row
}

} // namespace
