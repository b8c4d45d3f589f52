// Composition of the chart's data area: grid positions (linear steps, decade modes, axis
// ticks), the grid caps, the order of data items, annotations and annotation texts, text
// labels (order and placement) and the offsets handed to the render hooks.

#include "RChartTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr TColor GridCol = clRed;

// A shown chart with a white data area and a red grid.
std::unique_ptr<TWindowChart> GridChart() {
    auto c = std::make_unique<TWindowChart>();
    c->SetChartCol(clWhite);
    c->SetGridCol(GridCol);
    ShowChart(*c);
    return c;
}

void SetX(TCustomRChart& c, double lo, double hi, bool log) {
    TScalePropsHoriz* x = c.GetScalePropsX(1);
    x->SetLogAx(false);
    x->SetRangeHigh(hi);
    x->SetRangeLow(lo);
    x->SetLogAx(log);
}

// The data area as the grid left it: taken before the frame is drawn over its edges.
QImage DataAreaBeforeFrame(TWindowChart& c) {
    QImage taken;
    c.OnDataRendered = [&](TObject*, TCanvas* canvas, int, int) {
        taken = canvas->Image()->copy();
    };
    c.PaintNow();
    c.OnDataRendered = nullptr;
    return taken;
}

// The data-area columns of world x values on layer 1.
std::set<int> ColumnsOfWorld(const TCustomRChart& c, const std::vector<double>& xs) {
    std::set<int> out;
    for (const double x : xs) {
        int px = 0, py = 0;
        c.R2M(1, x, 0, px, py);
        out.insert(px - c.LRim());
    }
    return out;
}

} // namespace

TEST(RChartGrid, VerticalLinesAtLinearStepsAndDecades) {
    struct TCase {
        double lo, hi;
        bool log;
        double step;
        std::vector<double> lines;
    };
    const TCase cases[] = {
        {0, 10, false, 2, {0, 2, 4, 6, 8}},
        {0.5, 10, false, 2, {2, 4, 6, 8}},
        {1, 1000, true, -1, {1, 10, 100}},
        {1, 100, true, -2, {2, 5, 10, 20, 50}},
        {3, 100, true, -3, {3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {1, 100, true, 30, {30, 60, 90}}, // a positive step counts linearly on any axis
    };
    auto c = GridChart();
    c->SetGridStyle(gsVertLines);
    for (const TCase& k : cases) {
        SetX(*c, k.lo, k.hi, k.log);
        c->SetGridDx(k.step);
        const QImage g = DataAreaBeforeFrame(*c);
        EXPECT_EQ(ColumnsOf(g, 70, GridCol), ColumnsOfWorld(*c, k.lines))
            << k.lo << ".." << k.hi << " step " << k.step;
    }
}

TEST(RChartGrid, StepZeroFollowsTheAxisTicks) {
    auto c = GridChart();
    c->SetGridStyle(gsVertLines);
    c->SetGridDx(0);
    SetX(*c, 0, 10, false);
    c->GetScalePropsX(1)->SetVisible(true); // drawn, so its ticks are recorded
    QImage g = DataAreaBeforeFrame(*c);
    ASSERT_GE(c->GetTickPosXCnt(), 3);
    std::vector<double> ticks;
    for (int i = 1; i <= c->GetTickPosXCnt(); ++i)
        if (c->GetTickPosX(i) < 10)
            ticks.push_back(c->GetTickPosX(i));
    EXPECT_EQ(ColumnsOf(g, 70, GridCol), ColumnsOfWorld(*c, ticks));
}

TEST(RChartGrid, StepsBelowMinus3AreIgnored) {
    TTestChart c;
    c.SetGridDx(-5);
    c.SetGridDy(-3.5);
    EXPECT_EQ(c.GridDx(), 0);
    EXPECT_EQ(c.GridDy(), 0);
    c.SetGridDx(-3);
    c.SetGridDy(-2);
    EXPECT_EQ(c.GridDx(), -3);
    EXPECT_EQ(c.GridDy(), -2);
}

TEST(RChartGrid, PointsStopAtAThousand) {
    auto c = GridChart();
    SetX(*c, 0, 40, false);
    c->GetScalePropsY(1)->SetRangeHigh(40);
    c->SetGridDx(1);
    c->SetGridDy(1);
    c->SetGridStyle(gsPoints);
    const QImage g = DataAreaBeforeFrame(*c);
    EXPECT_EQ(CountOf(g, GridCol), 1000);
    std::set<int> columns;
    for (int x = 0; x < g.width(); ++x)
        for (int y = 0; y < g.height(); ++y)
            if (At(g, x, y) == GridCol)
                columns.insert(x);
    EXPECT_EQ(columns.size(), 25u);
}

TEST(RChartGrid, HorizontalDottedLinesAndTinyStepsAreCapped) {
    auto c = GridChart();
    c->GetScalePropsY(1)->SetRangeHigh(10);
    c->SetGridDy(2);
    c->SetGridStyle(gsHorizDotLines);
    QImage g = DataAreaBeforeFrame(*c);
    int py = 0, px = 0;
    c->R2M(1, 0, 4, px, py);
    const std::size_t dots = ColumnsOf(g, py - c->TRim(), GridCol).size();
    EXPECT_GT(dots, 60u);
    EXPECT_LT(dots, 160u); // dotted, not solid
    c->SetGridDy(1e-9);    // would never reach the top: 1000 lines at most
    c->SetGridStyle(gsHorizLines);
    EXPECT_NO_THROW(g = DataAreaBeforeFrame(*c));
}

// ---------------------------------------------------------------------------

TEST(RChartCompose, AnnotationOrders) {
    auto c = GridChart();
    PixelRanges(*c);
    // A data rectangle under an annotation rectangle; an annotation text appended before a
    // second annotation rectangle that covers it.
    c->SetDataColor(clBlue);
    c->SetFillColor(clBlue);
    c->Rectangle(10.0, 10.0, 40.0, 40.0);
    c->SetAnnoMode(true);
    c->SetFillColor(clLime);
    c->SetDataColor(clLime);
    c->Rectangle(30, 30, 60, 60);
    c->SetDataColor(clFuchsia);
    c->SetTextBkStyle(tbSolid);
    c->SetFillColor(clFuchsia);
    c->Text(120, 40, 10, QStringLiteral("MMMM"));
    c->SetDataColor(clYellow);
    c->SetFillColor(clYellow);
    c->Rectangle(100, 20, 160, 60);
    c->PaintNow();
    EXPECT_EQ(At(c->GrafBmp(), 35, 35), clLime);     // annotations over data items
    EXPECT_EQ(At(c->GrafBmp(), 120, 40), clFuchsia); // the text on top of every annotation
    c->SetAnnoTextOnTop(false);
    EXPECT_EQ(At(c->GrafBmp(), 120, 40), clYellow);
    c->SetAnnoBelow(true);
    EXPECT_EQ(At(c->GrafBmp(), 35, 35), clBlue);
    c->SetAnnosVisible(false);
    EXPECT_EQ(At(c->GrafBmp(), 120, 40), clWhite);
}

TEST(RChartCompose, TextLabelsOrderAndVerticalAlignment) {
    auto c = GridChart();
    const auto label = [&](int n, double x, double y, TColor bkg) {
        TTextLabel* tl = c->GetFTextLabel(n);
        tl->SetTxtLblColorBkg(bkg);
        tl->SetTxtLblColorBrd(bkg);
        tl->SetTxtLblCaption(QStringLiteral("     ")); // a box without ink
        tl->SetTxtLblVisible(true);
        tl->SetTxtLblScreenPos(tlamNone);
        tl->SetTxtLblPosX(x); // control pixels
        tl->SetTxtLblPosY(y);
        tl->SetTxtLblAlignment(taLeftJustify);
        tl->SetTxtLblMode(tlBox);
    };
    label(1, 100, 80, clLime);
    label(2, 104, 82, clBlue);
    const TBitmap* g = c->GrafBmp();
    // Overlap: label 1 on top. Data-area pixel = control pixel - margins.
    EXPECT_EQ(At(g, 104 + 6 - 50, 82 - 12 - 16), clLime);
    // VerticalAlignment 0: top at PosY; 2: bottom at PosY (the box reaches 2 pixels further).
    c->GetFTextLabel(2)->SetTxtLblMode(tlOff);
    TTextLabel* tl = c->GetFTextLabel(1);
    tl->SetTxtLblVertAlignment(vaTop);
    EXPECT_EQ(At(g, 110 - 50, 80 - 2 - 16), clLime);
    EXPECT_EQ(At(g, 110 - 50, 80 - 3 - 16), clWhite);
    tl->SetTxtLblVertAlignment(vaBottom);
    EXPECT_EQ(At(g, 110 - 50, 80 + 1 - 16), clLime);
    EXPECT_EQ(At(g, 110 - 50, 80 + 2 - 16), clWhite);
    // Attached to the data: the position is a world value.
    PixelRanges(*c);
    tl->SetTxtLblScreenPos(tlamBoth);
    tl->SetTxtLblPosY(100);
    EXPECT_EQ(At(g, 110, 101), clLime);
    EXPECT_EQ(At(g, 110, 102), clWhite);
}

TEST(RChartCompose, RenderHooksGetTheDataAreaOffsets) {
    auto c = GridChart();
    std::vector<std::pair<int, int>> got;
    const auto hook = [&](TObject*, TCanvas*, int Top, int Left) { got.emplace_back(Top, Left); };
    c->OnBeforeRenderData = hook;
    c->OnDataRendered = hook;
    c->PaintNow();
    TBitmap whole(c->Width(), c->Height());
    c->ConstructDataBmpCanvas(whole.Canvas(), c->LRim(), c->TRim(), false, 0);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{16, 50}, {16, 50}, {0, 0}, {0, 0}}));
}

// ---------------------------------------------------------------------------

// Pictures for a reviewer: axes, grid, lines, marks, texts, labels and crosshairs, on linear
// and logarithmic axes.
TEST(RChartCompose, ReviewPictures) {
    for (const bool log : {false, true}) {
        TWindowChart c;
        c.SetBounds(0, 0, 480, 320);
        c.SetChartCaption(log ? QStringLiteral("Logarithmic axes") : QStringLiteral("Linear axes"));
        c.SetShadowStyle(ssBox);
        c.SetF3DRim(6);
        c.SetLRim(60);
        c.SetTRim(24);
        c.SetBRim(40);
        c.GetScalePropsX(1)->SetVisible(true);
        c.GetScalePropsY(1)->SetVisible(true);
        if (log) {
            SetX(c, 1, 1000, true);
            c.GetScalePropsY(1)->SetRangeHigh(100);
            c.GetScalePropsY(1)->SetRangeLow(0.1);
            c.GetScalePropsY(1)->SetLogAx(true);
            c.SetGridDx(-1);
            c.SetGridDy(-1);
        } else {
            SetX(c, 0, 1000, false);
            c.GetScalePropsY(1)->SetRangeHigh(100);
            c.GetScalePropsY(1)->SetRangeLow(-100);
        }
        c.SetGridCol(0xC0C0C0);
        c.SetGridStyle(gsDotLines);
        c.SetDataColor(clNavy);
        c.MoveTo(1.0, log ? 1.0 : 0.0);
        for (int i = 1; i <= 999; ++i) {
            const double y = 50 * std::sin(0.02 * i) + 20 * std::sin(0.31 * i);
            c.DrawTo(double(i), log ? std::fabs(y) + 0.2 : y);
        }
        c.SetDataColor(clRed);
        for (int i = 50; i < 1000; i += 100)
            c.MarkAt(double(i), log ? 5.0 : 60.0, std::uint8_t(i / 100 * 5));
        c.SetDataColor(clGreen);
        c.SetTextBkStyle(tbSolid);
        c.SetFillColor(0xE0FFE0);
        c.Text(log ? 30.0 : 500.0, log ? 50.0 : -70.0, 9,
               QStringLiteral("two lines\nof item text"));
        c.SetAnnoMode(true);
        c.SetDataColor(clPurple);
        c.SetTransparentItems(true);
        c.Arrow(20, 20, 90, 60, 8);
        const int n = c.AddTextLabel(900, 80, clBlack, QStringLiteral("label"), 0);
        c.GetFTextLabel(n)->SetTxtLblMode(tlShadow);
        c.GetFTextLabel(n)->SetTxtLblShadowDx(3);
        c.GetFTextLabel(n)->SetTxtLblShadowDy(3);
        c.GetFTextLabel(n)->SetTxtLblScreenPos(tlamNone);
        c.GetFTextLabel(n)->SetTxtLblPosX(400);
        c.GetFTextLabel(n)->SetTxtLblPosY(60);
        c.CrossHairSetPos(1, log ? 30 : 300, log ? 10 : 20);
        c.CrossHairSetup(1, clRed, chCrossBox, psSolid, 1);
        c.CrossHairSetPos(2, log ? 100 : 700, 0);
        c.CrossHairSetup(2, clBlue, chBoth, psDot, 1);
        c.GetCrossHair2()->SetCrossHLayer(1);
        ShowChart(c);
        EXPECT_EQ(c.GrafBmp()->Width(), 480 - 60 - 10 - 6 + 1);
        GrabForReview(c, log ? QStringLiteral("rchart_review_log")
                             : QStringLiteral("rchart_review_linear"));
    }
}
