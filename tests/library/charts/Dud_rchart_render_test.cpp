// Rendering of chart items: polyline batches and their breaks, shapes with equal corners,
// rectangle and frame extents, fills that never depend on the item before, arrows, mark
// visibility and duplicate suppression, multi-line and long texts, relative lines, the
// black-and-white rule and bad input. World units are data-area pixels (PixelRanges).

#include "RChartTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr TColor Bg = clWhite;

// A shown 280 x 200 chart (data area 221 x 153) whose world units are data-area pixels.
std::unique_ptr<TWindowChart> PixelChart() {
    auto c = std::make_unique<TWindowChart>();
    c->SetChartCol(Bg);
    c->SetDataColor(clBlue);
    c->SetFillColor(clYellow);
    PixelRanges(*c);
    ShowChart(*c);
    return c;
}

// The sizes of the polylines drawn during a paint, from the batch size seen before each item.
std::vector<int> BatchSizes(TWindowChart& c) {
    std::vector<int> seen;
    c.OnBeforeRenderChartItem = [&](TObject*, TrcChartItem&, int, bool) {
        seen.push_back(c.FNumPPa);
    };
    c.PaintNow();
    c.OnBeforeRenderChartItem = nullptr;
    std::vector<int> sizes;
    // A batch that reached the limit was drawn with the point that filled it and goes on from
    // that point (1 left); one broken by a change was drawn before the new point, which then
    // follows its last point (2 left).
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i] < seen[i - 1])
            sizes.push_back(seen[i] == 1 ? seen[i - 1] + 1 : seen[i - 1]);
    if (!seen.empty() && seen.back() > 0)
        sizes.push_back(seen.back() + 1); // the pending batch
    return sizes;
}

} // namespace

TEST(RChartRender, LineToRunsAreBatchedIntoConnectedPolylines) {
    auto c = PixelChart();
    c->MoveTo(2.0, 50.0);
    for (int i = 1; i <= 450; ++i)
        c->DrawTo(2 + i * 0.4, 50.0);
    EXPECT_EQ(BatchSizes(*c), (std::vector<int>{200, 200, 53}));
    // One connected line from column 2 to 182.
    const std::set<int> cols = ColumnsOf(c->GrafBmp()->Image(), 50, clBlue);
    EXPECT_EQ(*cols.begin(), 2);
    EXPECT_GE(*cols.rbegin(), 181);
    EXPECT_LE(*cols.rbegin(), 182);
    EXPECT_EQ(int(cols.size()), *cols.rbegin() - 1);
}

TEST(RChartRender, AColourChangeStartsAConnectedPolyline) {
    auto c = PixelChart();
    c->MoveTo(2.0, 20.0);
    for (int i = 1; i <= 10; ++i)
        c->DrawTo(2 + i * 5.0, 20.0);
    c->SetDataColor(clRed);
    for (int i = 11; i <= 20; ++i)
        c->DrawTo(2 + i * 5.0, 20.0);
    EXPECT_EQ(BatchSizes(*c), (std::vector<int>{11, 11}));
    const QImage g = c->GrafBmp()->Image();
    const std::set<int> blue = ColumnsOf(g, 20, clBlue);
    const std::set<int> red = ColumnsOf(g, 20, clRed);
    EXPECT_EQ(blue.size(), 50u);
    EXPECT_EQ(*blue.rbegin(), 51);
    EXPECT_EQ(red.size(), 50u);
    EXPECT_EQ(*red.begin(), 52);
}

TEST(RChartRender, EqualCornersRectangleAndFrameExtents) {
    auto c = PixelChart();
    c->Line(30.2, 40.3, 29.8, 39.9); // both ends round to (30, 40)
    c->SetAnnoMode(true);            // integer arguments: data-area pixels
    c->Rectangle(10, 10, 20, 20);
    c->SetFillColor(clLime);
    c->RectFrame(50, 10, 60, 20, fsLowered, clRed, clFuchsia);
    c->PaintNow();
    const TBitmap* g = c->GrafBmp();
    EXPECT_EQ(At(g, 30, 40), clBlue);
    EXPECT_EQ(At(g, 31, 40), Bg);
    // Rectangle: 10 .. 20 both ways, outline in the pen, inside in the fill.
    EXPECT_EQ(At(g, 10, 10), clBlue);
    EXPECT_EQ(At(g, 20, 20), clBlue);
    EXPECT_EQ(At(g, 15, 15), clYellow);
    EXPECT_EQ(At(g, 21, 15), Bg);
    EXPECT_EQ(At(g, 15, 21), Bg);
    // RectFrame: fill 50 .. 59, frame on columns and rows 50 and 60.
    EXPECT_EQ(At(g, 51, 15), clLime);
    EXPECT_EQ(At(g, 59, 19), clLime);
    EXPECT_EQ(At(g, 50, 15), clRed);     // left edge: shadow
    EXPECT_EQ(At(g, 55, 10), clRed);     // top edge: shadow
    EXPECT_EQ(At(g, 60, 15), clFuchsia); // right edge: highlight
    EXPECT_EQ(At(g, 55, 20), clFuchsia); // bottom edge: highlight
    EXPECT_EQ(At(g, 61, 15), Bg);
    EXPECT_EQ(At(g, 55, 21), Bg);
}

TEST(RChartRender, FillsAndPenStylesNeverComeFromTheItemBefore) {
    auto c = PixelChart();
    c->SetAnnoMode(true);
    // Each filled item follows a transparent rectangle (which leaves a clear brush) drawn in
    // a dotted pen.
    const auto clearBrushFirst = [&] {
        c->SetTransparentItems(true);
        c->SetPenStyle(psDot);
        c->Rectangle(200, 140, 210, 150);
        c->SetTransparentItems(false);
        c->SetPenStyle(psSolid);
    };
    clearBrushFirst();
    c->RectFrame(10, 10, 30, 30, fsNone, clRed, clRed);
    clearBrushFirst();
    c->SetAnnoMode(false);
    c->Bar3D(40.0, 30.0, 60.0, 10.0, 5, 45);
    clearBrushFirst();
    c->MarkAt(80.0, 20.0, 9); // a filled 7 x 7 square
    clearBrushFirst();
    c->Arc(130.0, 80.0, 40.0, 30.0, 0.0, 0.0); // the whole ellipse, solid
    c->PaintNow();
    const TBitmap* g = c->GrafBmp();
    EXPECT_EQ(At(g, 20, 20), clYellow);
    EXPECT_EQ(At(g, 50, 20), clYellow);
    EXPECT_EQ(At(g, 80, 20), clBlue);
    EXPECT_EQ(At(g, 81, 21), clBlue);
    // The top of the ellipse, row 50 around column 130, is continuous.
    for (int x = 125; x <= 135; ++x) {
        bool inked = false;
        for (int y = 49; y <= 51; ++y)
            inked = inked || At(g, x, y) == clBlue;
        EXPECT_TRUE(inked) << x;
    }
    GrabForReview(*c, QStringLiteral("rchart_fills"));
}

TEST(RChartRender, ArrowsPlainAndTransparentDouble) {
    auto c = PixelChart();
    c->SetAnnoMode(true);
    c->Arrow(20, 20, 120, 20, 0); // a plain line
    c->SetTransparentItems(true);
    c->DoubleArrow(20, 50, 120, 50, 10);
    c->PaintNow();
    const QImage g = c->GrafBmp()->Image();
    EXPECT_EQ(ColumnsOf(g, 20, clBlue).size(), 100u);
    EXPECT_EQ(ColumnsOf(g, 19, clBlue).size(), 0u);
    EXPECT_EQ(ColumnsOf(g, 21, clBlue).size(), 0u);
    // Five strokes: the shaft, and two from each tip (wing angle 20 degrees, length 10).
    TBitmap ref(g.width(), g.height());
    TCanvas* cv = ref.Canvas();
    cv->Brush()->SetColor(Bg);
    cv->FillRect(Rect(0, 0, g.width(), g.height()));
    cv->Pen()->SetColor(clBlue);
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{20, 50, 120, 50},
                                                                        {20, 50, 29, 53},
                                                                        {20, 50, 29, 47},
                                                                        {120, 50, 111, 47},
                                                                        {120, 50, 111, 53}}) {
        cv->MoveTo(x1, y1);
        cv->LineTo(x2, y2);
    }
    for (int y = 40; y <= 60; ++y)
        for (int x = 10; x <= 130; ++x)
            ASSERT_EQ(At(g, x, y), At(ref.Image(), x, y)) << x << "," << y;
}

TEST(RChartRender, MarksOutsideTheirRangeOrTheDataAreaAreSkipped) {
    auto c = PixelChart();
    c->MarkAt(-5.0, 50.0, 3);  // world x outside 0 .. 220
    c->MarkAt(50.0, 200.0, 3); // world y outside
    c->SetAnnoMode(true);
    c->MarkAt(-1, 80, 3); // screen x = -1
    c->MarkAt(0, 100, 3); // screen x = 0 is inside
    c->PaintNow();
    const TBitmap* g = c->GrafBmp();
    EXPECT_EQ(At(g, 1, 50), Bg);
    EXPECT_EQ(At(g, 50, 150), Bg);
    EXPECT_EQ(At(g, 2, 80), Bg);
    EXPECT_EQ(At(g, 2, 100), clBlue);
}

TEST(RChartRender, DuplicateMarksOfOneShapeAreDroppedWithinTheDistance) {
    for (const bool avoid : {false, true}) {
        auto c = PixelChart();
        c->SetAvoidDupMarks(avoid);
        c->SetDupMarksMinD(1);
        c->SetAnnoMode(true);
        c->MarkAt(100, 100, 3);
        c->MarkAt(101, 99, 3);
        c->MarkAt(101, 99, 4);
        c->PaintNow();
        const TBitmap* g = c->GrafBmp();
        EXPECT_EQ(At(g, 103, 100), clBlue);                      // the first mark
        EXPECT_EQ(At(g, 104, 99), avoid ? Bg : clBlue) << avoid; // the second one's right arm
        EXPECT_EQ(At(g, 102, 98), clBlue) << avoid;              // shape 4 is drawn
    }
}

TEST(RChartRender, MultiLineTextsAreCentredInTheWidestLine) {
    auto c = PixelChart();
    c->SetTextAlignment(taCenter);
    c->SetAnnoMode(true);
    c->Text(110, 60, 10, QStringLiteral("A\nBBBBBBBB\nCC"));
    c->PaintNow();
    TBitmap probe(10, 10);
    probe.Canvas()->Font()->SetSize(10);
    const int h = probe.Canvas()->TextHeight(QStringLiteral("A\nBBBBBBBB\nCC")) + 1;
    const int top = 60 - h / 2;
    const QImage g = c->GrafBmp()->Image();
    std::vector<int> widths;
    for (int line = 0; line < 3; ++line) {
        int left = 1000, right = -1;
        for (int y = top + line * h; y < top + (line + 1) * h; ++y)
            for (int x = 0; x < g.width(); ++x)
                if (At(g, x, y) == clBlue) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << line;
        EXPECT_NEAR((left + right) / 2.0, 110, 2.5) << line;
        widths.push_back(right - left);
    }
    EXPECT_GT(widths[1], 3 * widths[0]);
    EXPECT_GT(widths[1], 2 * widths[2]);
    GrabForReview(*c, QStringLiteral("rchart_text"));
}

TEST(RChartRender, ATextWithALongTextSlotDrawsThatText) {
    auto c = PixelChart();
    c->SetAnnoMode(true);
    for (int i = 1; i <= 3; ++i)
        c->Text(20, 20 * i, 10, QStringLiteral("long text number %1").arg(i));
    TrcChartItem first = c->GetAnnoItem(0);
    ASSERT_EQ(first.LWid, 1);
    first.LWid = 3; // the third long text, whatever the item's own Text says
    c->SetAnnoItem(0, first);
    std::vector<std::pair<int, QString>> drawn;
    c->OnBeforeRenderText = [&](TObject*, QString& text, int index, bool annotation) {
        EXPECT_TRUE(annotation);
        drawn.emplace_back(index, text);
    };
    c->PaintNow();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_pair(0, QStringLiteral("long text number 3")));
    EXPECT_EQ(drawn[1], std::make_pair(1, QStringLiteral("long text number 2")));
}

TEST(RChartRender, RelativeAndOffsetLinesCursorsAndTheOtherShapes) {
    auto c = PixelChart();
    c->SetAnnoMode(true);
    c->MoveTo(30, 70);
    c->DrawToRelPix(10, 0);
    c->DrawToRelPix(10, 0);
    c->SetAnnoMode(false);
    c->DrawToRelPix(150.0, 120.0, 20, 0); // from a world origin
    c->LineOffset(10.0, 120.0, 40.0, 120.0, 0, 5);
    c->Ellipse(100.0, 40.0, 20.0, 10.0);
    c->RectangleRelPix(50.0, 100.0, 5, 3);
    c->MarkErrorBar(180.0, 100.0, 10.0, 20.0, orVert, 0);
    c->CursorVert(200.0);
    c->PaintNow();
    const QImage g = c->GrafBmp()->Image();
    std::set<int> row70 = ColumnsOf(g, 70, clBlue);
    row70.erase(200);             // the cursor
    EXPECT_EQ(row70.size(), 20u); // 30 .. 49
    EXPECT_EQ(*row70.begin(), 30);
    const std::set<int> row120 = ColumnsOf(g, 120, clBlue);
    EXPECT_TRUE(row120.count(150) && row120.count(169) && !row120.count(170));
    const std::set<int> row125 = ColumnsOf(g, 125, clBlue);
    EXPECT_TRUE(row125.count(10) && row125.count(39) && !row125.count(40));
    EXPECT_EQ(At(g, 80, 40), clBlue); // ellipse box 80 .. 120 x 30 .. 50
    EXPECT_EQ(At(g, 120, 40), clBlue);
    EXPECT_EQ(At(g, 100, 40), clYellow);
    EXPECT_EQ(At(g, 45, 97), clBlue); // rectangle 45 .. 55 x 97 .. 103
    EXPECT_EQ(At(g, 55, 103), clBlue);
    EXPECT_EQ(At(g, 56, 100), Bg);
    EXPECT_EQ(At(g, 180, 95), clBlue); // error bar from 90 to 120 with end ticks
    EXPECT_EQ(At(g, 177, 90), clBlue);
    EXPECT_EQ(At(g, 183, 120), clBlue);
    EXPECT_EQ(At(g, 184, 120), Bg);
    EXPECT_EQ(At(g, 200, 1), clBlue); // cursor over the whole height
    EXPECT_EQ(At(g, 200, 151), clBlue);
    GrabForReview(*c, QStringLiteral("rchart_shapes"));
}

TEST(RChartRender, BlackAndWhiteDrawsBlackPensAndSilverAreas) {
    auto c = PixelChart();
    c->SetDataColor(clRed);
    c->SetFillColor(clLime);
    c->Rectangle(10.0, 10.0, 40.0, 40.0);
    c->Line(10.0, 60.0, 40.0, 60.0);
    TBitmap b(c->GrafBmp()->Width(), c->GrafBmp()->Height());
    c->InitGraf(b.Canvas(), 0, 0, b.Width(), b.Height());
    c->ConstructDataBmp(&b, 0, 0, true, 0);
    EXPECT_EQ(At(&b, 10, 20), clBlack);
    EXPECT_EQ(At(&b, 20, 20), TColor(0xC0C0C0));
    EXPECT_EQ(At(&b, 20, 60), clBlack);
    EXPECT_EQ(CountOf(b.Image(), clRed), 0);
}

TEST(RChartRender, BadInputNeverFails) {
    auto c = PixelChart();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    c->MoveTo(2.0, 30.0);
    c->DrawTo(50.0, 30.0);
    c->DrawTo(nan, 30.0); // skipped: the line goes on from (50, 30)
    c->DrawTo(102.0, 30.0);
    c->Line(-1e300, 90.0, 1e300, 90.0); // limited to +-30000
    c->MarkAt(nan, nan, 3);
    c->Text(nan, 10.0, 10, QStringLiteral("x"));
    c->Line(10.0, 110.0, 40.0, 110.0);
    TrcChartItem odd = c->GetChartItem(c->NumItems() - 1);
    odd.ItemKind = static_cast<TrcItem>(99); // unknown kind: draws nothing
    c->SetChartItem(c->NumItems() - 1, odd);
    c->PaintNow();
    const QImage g = c->GrafBmp()->Image();
    EXPECT_EQ(ColumnsOf(g, 30, clBlue).size(), 100u);
    EXPECT_EQ(ColumnsOf(g, 90, clBlue).size(), std::size_t(g.width() - 2)); // the frame ends it
    EXPECT_EQ(ColumnsOf(g, 110, clBlue).size(), 0u);
    // A data area of no size: every point at the centre, nothing fails.
    c->SetLRim(300);
    EXPECT_EQ(c->GrafBmp()->Width(), 0);
    EXPECT_NO_THROW(c->PaintNow());
}
