// Pixel rules of the canvas: lines, figures, arcs, XOR, pen styles, text, mapping and clip.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

TEST(GraphicsCanvas, RectangleOutlinesInPenFillsInBrushAndLeavesRightAndBottomEdge) {
    auto bmp = FilledBitmap(32, 32);
    TCanvas* c = bmp->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    c->Rectangle(10, 10, 20, 20);
    for (int i = 10; i <= 19; ++i) {
        EXPECT_EQ(c->Pixels(10, i), clBlack) << i;
        EXPECT_EQ(c->Pixels(19, i), clBlack) << i;
        EXPECT_EQ(c->Pixels(i, 10), clBlack) << i;
        EXPECT_EQ(c->Pixels(i, 19), clBlack) << i;
        EXPECT_EQ(c->Pixels(20, i), clWhite) << i;
        EXPECT_EQ(c->Pixels(i, 20), clWhite) << i;
    }
    EXPECT_EQ(CountNot(*bmp, clRed, 11, 11, 19, 19), 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 0, 32, 10), 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 20, 32, 32), 0);
}

TEST(GraphicsCanvas, ClearAndInsideFramePensOnRectangles) {
    auto bmp = FilledBitmap(40, 40);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clRed);
    c->Pen()->SetStyle(psClear);
    c->Rectangle(0, 0, 10, 10); // no outline: the fill is one pixel smaller
    EXPECT_EQ(CountNot(*bmp, clRed, 0, 0, 9, 9), 0);
    EXPECT_EQ(c->Pixels(9, 5), clWhite);
    c->Pen()->SetStyle(psInsideFrame);
    c->Pen()->SetWidth(4);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(12, 12, 32, 32); // the wide outline stays inside the box
    EXPECT_EQ(c->Pixels(12, 20), clBlack);
    EXPECT_EQ(c->Pixels(30, 20), clBlack);
    EXPECT_EQ(c->Pixels(20, 20), clWhite);
    EXPECT_EQ(CountNot(*bmp, clWhite, 32, 0, 40, 40), 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 11, 11, 12, 40), 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 11, 32, 40, 40), 0);
}

TEST(GraphicsCanvas, LineToLeavesOutItsEndPixelAndMovesThePen) {
    auto bmp = FilledBitmap(32, 32);
    TCanvas* c = bmp->Canvas();
    c->MoveTo(0, 0);
    c->LineTo(5, 0);
    for (int x = 0; x <= 4; ++x)
        EXPECT_EQ(c->Pixels(x, 0), clBlack) << x;
    EXPECT_EQ(c->Pixels(5, 0), clWhite);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 1, 32, 32), 0);
    EXPECT_EQ(c->PenPos(), TPoint(5, 0));
    // Every direction keeps the rule: the start is drawn, the end is not.
    const TPoint lines[][2] = {{{10, 10}, {10, 15}}, {{20, 20}, {25, 25}}, {{30, 8}, {26, 8}},
                               {{28, 30}, {28, 26}}, {{10, 1}, {2, 3}},    {{31, 20}, {25, 29}}};
    for (const auto& line : lines) {
        auto fresh = FilledBitmap(32, 32);
        TCanvas* f = fresh->Canvas();
        f->MoveTo(line[0].x(), line[0].y());
        f->LineTo(line[1].x(), line[1].y());
        EXPECT_EQ(f->Pixels(line[0].x(), line[0].y()), clBlack)
            << line[1].x() << "," << line[1].y();
        EXPECT_EQ(f->Pixels(line[1].x(), line[1].y()), clWhite)
            << line[1].x() << "," << line[1].y();
        const int length =
            std::max(std::abs(line[1].x() - line[0].x()), std::abs(line[1].y() - line[0].y()));
        EXPECT_EQ(CountNot(*fresh, clWhite, 0, 0, 32, 32), length)
            << line[1].x() << "," << line[1].y();
    }
}

TEST(GraphicsCanvas, PolylineLeavesOutOnlyItsLastPointAndKeepsPenPos) {
    auto bmp = FilledBitmap(32, 32);
    TCanvas* c = bmp->Canvas();
    c->MoveTo(30, 30);
    c->Polyline({TPoint(2, 2), TPoint(10, 2), TPoint(10, 10)});
    EXPECT_EQ(c->Pixels(2, 2), clBlack);
    EXPECT_EQ(c->Pixels(10, 2), clBlack); // the join
    EXPECT_EQ(c->Pixels(10, 9), clBlack);
    EXPECT_EQ(c->Pixels(10, 10), clWhite);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 0, 32, 32), 8 + 8);
    EXPECT_EQ(c->PenPos(), TPoint(30, 30));
    // Back and up: the start is drawn, the last point is not.
    c->Polyline({TPoint(20, 20), TPoint(14, 20), TPoint(14, 14)});
    EXPECT_EQ(c->Pixels(20, 20), clBlack);
    EXPECT_EQ(c->Pixels(14, 20), clBlack);
    EXPECT_EQ(c->Pixels(14, 15), clBlack);
    EXPECT_EQ(c->Pixels(14, 14), clWhite);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 0, 32, 32), 16 + 12);
}

// A polyline hands its segments to Qt together and joins straight runs along a row or column;
// it must cover exactly what the same segments drawn one by one with LineTo cover.
TEST(GraphicsCanvas, PolylineCoversWhatItsSegmentsCoverOneByOne) {
    // Runs up and down a column and both ways along a row.
    const std::vector<TPoint> runs = {
        TPoint(10, 70), TPoint(10, 60), TPoint(10, 50), TPoint(10, 40), TPoint(20, 10),
        TPoint(20, 20), TPoint(20, 30), TPoint(30, 5),  TPoint(40, 5),  TPoint(50, 5),
        TPoint(70, 8),  TPoint(60, 8),  TPoint(50, 8),  TPoint(40, 8)};
    // Random ones: runs along columns and rows, repeats, diagonals and free jumps.
    std::vector<TPoint> random;
    random.reserve(120);
    unsigned seed = 7;
    const auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(range));
    };
    for (int i = 0; i < 120; ++i) {
        const TPoint last = random.empty() ? TPoint(100, 100) : random.back();
        switch (next(5)) {
        case 0:
            random.push_back(TPoint(last.x(), 2 + next(196)));
            break;
        case 1:
            random.push_back(TPoint(2 + next(196), last.y()));
            break;
        case 2:
            random.push_back(last);
            break;
        case 3: {
            const int d = next(9) - 4;
            random.push_back(
                TPoint(std::clamp(last.x() + d, 0, 199), std::clamp(last.y() - d, 0, 199)));
            break;
        }
        default:
            random.push_back(TPoint(next(200), next(200)));
            break;
        }
    }
    for (const std::vector<TPoint>* points :
         {&runs, static_cast<const std::vector<TPoint>*>(&random)}) {
        for (const int width : {1, 3}) {
            auto joined = FilledBitmap(200, 200);
            auto single = FilledBitmap(200, 200);
            for (TBitmap* b : {joined.get(), single.get()}) {
                b->Canvas()->Pen()->SetColor(clNavy);
                b->Canvas()->Pen()->SetWidth(width);
            }
            const std::vector<TPoint>& p = *points;
            for (std::size_t from = 0; from + 1 < p.size(); from += 40) {
                const int n = int(std::min<std::size_t>(41, p.size() - from));
                joined->Canvas()->Polyline(p.data() + from, n);
                single->Canvas()->MoveTo(p[from].x(), p[from].y());
                for (int i = 1; i < n; ++i)
                    single->Canvas()->LineTo(p[from + std::size_t(i)].x(),
                                             p[from + std::size_t(i)].y());
            }
            EXPECT_EQ(joined->Image(), single->Image())
                << "width " << width << ", " << p.size() << " points";
        }
    }
}

TEST(GraphicsCanvas, XorFiguresDrawnTwiceGiveThePictureBack) {
    auto bmp = FilledBitmap(64, 64);
    TCanvas* c = bmp->Canvas();
    // A background with colours, so XOR is seen on more than black and white.
    c->Brush()->SetColor(0x3366CC);
    c->Ellipse(5, 5, 50, 40);
    c->Pen()->SetColor(clGreen);
    c->MoveTo(0, 63);
    c->LineTo(63, 0);
    const QImage before = bmp->Image().copy();

    c->Pen()->SetColor(clWhite);
    c->Pen()->SetMode(pmXor);
    c->Brush()->SetStyle(bsClear);
    const auto figures = [&] {
        c->MoveTo(3, 7);
        c->LineTo(60, 33);
        c->Polyline({TPoint(10, 50), TPoint(30, 20), TPoint(50, 50), TPoint(10, 50)});
        c->Rectangle(8, 8, 40, 30);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(0x00FF00);
        c->Ellipse(20, 20, 60, 60);
        c->Pie(0, 30, 30, 60, 30, 45, 15, 30);
        c->Polygon({TPoint(40, 5), TPoint(60, 5), TPoint(50, 25)});
        c->Brush()->SetStyle(bsClear);
    };
    figures();
    EXPECT_NE(bmp->Image(), before);
    // Each pixel of one figure changes once: the rectangle's corners are inverted, not restored.
    EXPECT_EQ(c->Pixels(8, 8), before.pixel(8, 8) & 0xFFFFFF
                                   ? QRgbToColor(~before.pixel(8, 8)) & 0xFFFFFF
                                   : clWhite);
    figures();
    EXPECT_EQ(bmp->Image(), before);
}

TEST(GraphicsCanvas, ArcRunsCounterClockwiseFromFirstToSecondRadialPoint) {
    auto bmp = FilledBitmap(101, 101);
    TCanvas* c = bmp->Canvas();
    c->Arc(0, 0, 101, 101, 100, 50, 50, 0);
    SavePicture(*bmp, "canvas-arc");
    // Upper-right quarter only: nothing left of the centre column or below the centre row.
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 0, 50, 101), 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 51, 101, 101), 0);
    EXPECT_GT(CountNot(*bmp, clWhite, 50, 0, 101, 51), 60);
    EXPECT_EQ(c->Pixels(85, 14), clBlack); // on the circle at 45 degrees (50 + 35.36, 50 - 35.36)
}

TEST(GraphicsCanvas, PieAndEllipseFillInsideTheirBox) {
    auto bmp = FilledBitmap(40, 40);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clBlue);
    c->Ellipse(0, 0, 20, 20);
    EXPECT_EQ(c->Pixels(10, 10), clBlue);
    EXPECT_EQ(c->Pixels(10, 0), clBlack);
    EXPECT_EQ(CountNot(*bmp, clWhite, 20, 0, 40, 40), 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 20, 40, 40), 0);
    c->Pie(20, 20, 40, 40, 39, 30, 30, 20); // upper-right quarter of the lower-right box
    EXPECT_EQ(c->Pixels(33, 26), clBlue);
    EXPECT_EQ(c->Pixels(26, 33), clWhite);
}

TEST(GraphicsCanvas, PenStylesDrawTheirDashLengthsAndWidePensAreSolid) {
    struct Case {
        TPenStyle Style;
        std::vector<int> Runs; // alternating on and off lengths from x = 0
    };
    const Case cases[] = {
        {psDash, {18, 6, 18}},        {psDot, {3, 3, 3, 3}},
        {psDashDot, {9, 6, 3, 6, 9}}, {psDashDotDot, {9, 3, 3, 3, 3, 3, 9}},
        {psAlternate, {1, 1, 1, 1}},  {psInsideFrame, {60}},
        {psUserStyle, {60}},
    };
    for (const Case& k : cases) {
        auto bmp = FilledBitmap(64, 4);
        TCanvas* c = bmp->Canvas();
        c->Pen()->SetStyle(k.Style);
        c->MoveTo(0, 1);
        c->LineTo(60, 1);
        int x = 0;
        bool on = true;
        for (int run : k.Runs) {
            for (int i = 0; i < run; ++i, ++x)
                EXPECT_EQ(c->Pixels(x, 1), on ? clBlack : clWhite)
                    << "style " << k.Style << " x " << x;
            on = !on;
        }
    }
    auto bmp = FilledBitmap(64, 16);
    TCanvas* c = bmp->Canvas();
    c->Pen()->SetStyle(psDash);
    c->Pen()->SetWidth(3);
    c->MoveTo(5, 8);
    c->LineTo(55, 8);
    EXPECT_EQ(CountNot(*bmp, clBlack, 5, 7, 55, 10), 0); // solid, three rows
    EXPECT_EQ(c->Pixels(3, 8), clWhite);
    c->Pen()->SetStyle(psClear);
    c->Pen()->SetWidth(1);
    c->MoveTo(0, 0);
    c->LineTo(60, 0);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 0, 64, 1), 0);
}

TEST(GraphicsCanvas, PolygonClosesFillsAndOutlines) {
    auto bmp = FilledBitmap(20, 20);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clLime);
    c->Polygon({TPoint(2, 2), TPoint(12, 2), TPoint(12, 12), TPoint(2, 12)});
    EXPECT_EQ(c->Pixels(2, 7), clBlack); // the closing edge
    EXPECT_EQ(c->Pixels(12, 12), clBlack);
    EXPECT_EQ(c->Pixels(7, 7), clLime);
}

TEST(GraphicsCanvas, FarCoordinatesAreClippedWithoutOverflow) {
    auto bmp = FilledBitmap(50, 50);
    TCanvas* c = bmp->Canvas();
    c->MoveTo(INT_MIN, 10);
    c->LineTo(INT_MAX, 10);
    EXPECT_EQ(CountNot(*bmp, clBlack, 0, 10, 50, 11), 0);
    c->Brush()->SetColor(clRed);
    c->Rectangle(INT_MIN, 20, INT_MAX, 30);
    EXPECT_EQ(c->Pixels(25, 25), clRed);
    c->Polyline({TPoint(INT_MIN, INT_MIN), TPoint(INT_MAX, INT_MAX)});
    EXPECT_EQ(c->Pixels(40, 40), clBlack);
    c->Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    c->Polygon({TPoint(INT_MIN, 0), TPoint(INT_MAX, 0), TPoint(0, INT_MAX)});
    c->Arc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 1, 1);
    c->TextOut(INT_MAX, INT_MIN, "far");
    c->SetPixels(INT_MIN, INT_MAX, clRed);
    EXPECT_EQ(c->Pixels(INT_MIN, 0), 0xFFFFFFFFu);
}

TEST(GraphicsCanvas, SystemColoursResolveThroughTheFixedTable) {
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clHighlight), 0xD77800u);
    EXPECT_EQ(ColorToRGB(clSystemColor | 200), clBlack);
    EXPECT_EQ(ColorToRGB(0x00123456), 0x123456u);
    EXPECT_EQ(ColorToQRgb(0x123456), qRgb(0x56, 0x34, 0x12));
    auto bmp = FilledBitmap(4, 4, clBtnFace);
    EXPECT_EQ(bmp->Canvas()->Pixels(1, 1), 0xF0F0F0u);
}

TEST(GraphicsCanvas, FontHeightFollowsSizeAndResolution) {
    TFont font;
    EXPECT_EQ(font.Name(), "DejaVu Sans");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Height(), 11);
    EXPECT_EQ(font.Color(), clBlack);
    EXPECT_TRUE(font.Style().Empty());
    int changes = 0;
    font.OnChange = [&](TFont*) { ++changes; };
    font.SetSize(10);
    EXPECT_EQ(font.Height(), 13);
    font.SetPixelsPerInch(600);
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(font.Height(), 13);
    font.SetSize(10);
    EXPECT_EQ(font.Height(), 83);
    EXPECT_EQ(changes, 2);

    TFont printerFont;
    printerFont.SetPixelsPerInch(600);
    TFont screenFont;
    screenFont.SetSize(12);
    screenFont.SetStyle({fsBold});
    printerFont.Assign(screenFont);
    EXPECT_EQ(printerFont.Size(), 12);
    EXPECT_EQ(printerFont.Height(), 100);
    EXPECT_TRUE(printerFont.Style().Contains(fsBold));
    EXPECT_EQ(printerFont.PixelsPerInch(), 600);
}

TEST(GraphicsCanvas, TextOutPutsTopLeftAndSolidBrushFillsExactlyItsBox) {
    auto bmp = FilledBitmap(120, 40);
    TCanvas* c = bmp->Canvas();
    c->Font()->SetSize(10);
    c->Font()->SetColor(clBlue);
    c->Brush()->SetColor(clYellow);
    c->TextOut(10, 5, "Sorvan Ag");
    const int w = c->TextWidth("Sorvan Ag"), h = c->TextHeight("Sorvan Ag");
    EXPECT_GT(w, 40);
    EXPECT_GE(h, 13);
    int text = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor p = c->Pixels(x, y);
            const bool inside = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
            if (!inside) {
                EXPECT_EQ(p, clWhite) << x << "," << y;
            } else {
                EXPECT_TRUE(p == clYellow || p == clBlue) << x << "," << y;
                text += p == clBlue;
            }
        }
    EXPECT_GT(text, 20);
    EXPECT_EQ(c->PenPos(), TPoint(10 + w, 5));
    // A clear brush leaves the background.
    auto clear = FilledBitmap(120, 40);
    clear->Canvas()->Brush()->SetStyle(bsClear);
    clear->Canvas()->TextOut(10, 5, "Sorvan Ag");
    EXPECT_EQ(clear->Canvas()->Pixels(10, 5), clWhite);
    EXPECT_GT(CountNot(*clear, clWhite, 0, 0, 120, 40), 20);
}

TEST(GraphicsCanvas, MappingScalesLogicalUnitsAndDeviceClipHolds) {
    auto bmp = FilledBitmap(2000, 40);
    TCanvas* c = bmp->Canvas();
    c->SetWindowExt(96, 96);
    c->SetViewportExt(600, 600);
    EXPECT_EQ(c->LogicalToDevice(TPoint(280, 0)).x(), 1750);
    EXPECT_EQ(c->WindowExt(), QSize(96, 96));
    EXPECT_EQ(c->ViewportExt(), QSize(600, 600));
    c->SetClipRect({1000, 0, 1800, 40});
    EXPECT_EQ(c->ClipRect(), (TRect{1000, 0, 1800, 40}));
    c->Brush()->SetColor(clRed);
    c->Pen()->SetColor(clRed);
    c->Rectangle(0, 0, 320, 6); // device 0 .. 2000 wide, 37.5 high
    EXPECT_EQ(bmp->Image().pixel(999, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(bmp->Image().pixel(1000, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(bmp->Image().pixel(1799, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(bmp->Image().pixel(1800, 10) & 0xFFFFFF, 0xFFFFFFu);
    c->SetViewportOrg(10, 0);
    EXPECT_EQ(c->ViewportOrg(), TPoint(10, 0));
    EXPECT_EQ(c->LogicalToDevice(TPoint(280, 0)).x(), 1760);
    c->ResetMapping();
    EXPECT_EQ(c->LogicalToDevice(TPoint(280, 3)), TPoint(280, 3));
    c->RemoveClipRect();
    EXPECT_FALSE(c->HasClipRect());
    EXPECT_EQ(c->PixelsPerInchX(), 96);
    EXPECT_EQ(c->AspectX(), c->AspectY());
    EXPECT_FALSE(c->IsPrinterCanvas());
}

} // namespace

TEST(GraphicsCanvas, TextAsTheFirstDrawingOfANewBitmapStartsThePainterSafely) {
    // The painter starts inside TextOut and resets the canvas's font metrics there; the text
    // must still be measured and drawn as on a bitmap whose painter already runs.
    auto painted = FilledBitmap(120, 40);
    painted->Canvas()->Brush()->SetStyle(bsClear);
    painted->Canvas()->TextOut(10, 5, "Sorvan Ag");
    for (int i = 0; i < 2; ++i) {
        TBitmap fresh(120, 40);
        fresh.Canvas()->Brush()->SetStyle(bsClear);
        fresh.Canvas()->TextOut(10, 5, "Sorvan Ag");
        EXPECT_EQ(fresh.Canvas()->PenPos(), painted->Canvas()->PenPos());
        EXPECT_EQ(fresh.Image(), painted->Image());
    }
}

TEST(GraphicsCanvas, DrawingABitmapOntoItselfKeepsPaintingIntoIt) {
    auto bmp = FilledBitmap(40, 20);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect({0, 0, 10, 10}); // the painter runs
    c->Draw(20, 0, bmp.get());
    EXPECT_EQ(c->Pixels(25, 5), clRed);
    c->Brush()->SetColor(clBlue);
    c->FillRect({0, 10, 10, 20}); // still drawn into the bitmap
    EXPECT_EQ(c->Pixels(5, 15), clBlue);
    EXPECT_EQ(CountNot(*bmp, clWhite, 0, 0, 40, 20), 300);
}
