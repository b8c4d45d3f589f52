// Tests of the standard layouts of rims, caption and axes.

#include "RChartTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One axis as a layout leaves it: location (0 bottom/left, 1 top/right), caption X and Y,
// caption alignment, caption anchor, ScalePos, visible.
struct TAxisWant {
    int Loc, CapX, CapY;
    TAlignment Align;
    TScaleUnitAnchor Anchor;
    int Pos;
    bool Visible;
};

constexpr TAxisWant HX{0, 10, 100, taCenter, uaSclCenter, 0, false};
constexpr TAxisWant HY{0, 10, 100, taRightJustify, uaSclTopLft, 0, false};
constexpr TAxisWant X1{0, 0, 22, taCenter, uaSclCenter, 0, true};
constexpr TAxisWant YL(int pos) {
    return {0, 0, -23, taRightJustify, uaSclTopLft, pos, true};
}

struct TLayoutWant {
    TrcLayout Layout;
    int BRim, TRim, LRim, RRim, CapX, CapY;
    TAlignment CaptAlign;
    TCaptionAnchorHoriz AnchorX;
    TCaptionAnchorVert AnchorY;
    std::array<TAxisWant, 4> X, Y;
};

const TLayoutWant Layouts[] = {
    {rcl_X1Bottom_Y1Left,
     40,
     20,
     50,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1, HX, HX, HX},
     {TAxisWant{0, 0, -16, taLeftJustify, uaSclTopLft, 0, true}, HY, HY, HY}},
    {rcl_X1Bottom_Y2Left,
     40,
     24,
     100,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1, HX, HX, HX},
     {YL(0), YL(50), HY, HY}},
    {rcl_X1Bottom_Y3Left,
     40,
     24,
     150,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1, HX, HX, HX},
     {YL(0), YL(50), YL(100), HY}},
    {rcl_X1Bottom_Y4Left,
     40,
     24,
     200,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1, HX, HX, HX},
     {YL(0), YL(50), YL(100), YL(150)}},
    {rcl_X1Bottom_Y2Both,
     40,
     24,
     50,
     50,
     0,
     -20,
     taCenter,
     cahChartCenter,
     cavChartTop,
     {X1, HX, HX, HX},
     {YL(0), TAxisWant{1, 0, -23, taLeftJustify, uaSclTopLft, 0, true}, HY, HY}},
    {rcl_X2Bottom_Y2Left,
     70,
     24,
     100,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {TAxisWant{0, -20, 7, taRightJustify, uaSclTopLft, 0, true},
      TAxisWant{0, -20, 7, taRightJustify, uaSclTopLft, 30, true}, HX, HX},
     {YL(0), YL(50), HY, HY}},
    {rcl_X2Both_Y2Both,
     40,
     64,
     50,
     50,
     0,
     -60,
     taCenter,
     cahChartCenter,
     cavChartTop,
     {TAxisWant{0, 0, 20, taCenter, uaSclCenter, 0, true},
      TAxisWant{1, 0, -40, taCenter, uaSclCenter, 0, true}, HX, HX},
     {TAxisWant{0, 0, -40, taRightJustify, uaSclTopLft, 0, true},
      TAxisWant{1, 0, -40, taLeftJustify, uaSclTopLft, 0, true},
      TAxisWant{0, 0, -23, taRightJustify, uaSclTopLft, 0, false},
      TAxisWant{0, 0, -23, taRightJustify, uaSclTopLft, 0, false}}},
};

void ExpectAxis(const TScaleProps& p, int loc, const TAxisWant& w, const std::string& where) {
    EXPECT_EQ(loc, w.Loc) << where;
    EXPECT_EQ(p.CaptionPosX(), w.CapX) << where;
    EXPECT_EQ(p.CaptionPosY(), w.CapY) << where;
    EXPECT_EQ(p.CaptionAlignment(), w.Align) << where;
    EXPECT_EQ(p.CaptionAnchor(), w.Anchor) << where;
    EXPECT_EQ(p.ScalePos(), w.Pos) << where;
    EXPECT_EQ(p.Visible(), w.Visible) << where;
}

} // namespace

TEST(RChartLayout, EveryLayoutSetsItsRimsCaptionAndAxes) {
    TTestChart c(nullptr, false);
    // Start from another layout, so that every row has values to change.
    for (TrcLayout start : {rcl_X2Both_Y2Both, rcl_X1Bottom_Y4Left}) {
        for (const TLayoutWant& w : Layouts) {
            c.SetStdLayout(start);
            c.SetStdLayout(w.Layout);
            const std::string row = "layout " + std::to_string(int(w.Layout));
            EXPECT_EQ(c.StandardLayout(), w.Layout) << row;
            EXPECT_EQ(c.BRim(), w.BRim) << row;
            EXPECT_EQ(c.TRim(), w.TRim) << row;
            EXPECT_EQ(c.LRim(), w.LRim) << row;
            EXPECT_EQ(c.RRim(), w.RRim) << row;
            EXPECT_EQ(c.CaptionPosX(), w.CapX) << row;
            EXPECT_EQ(c.CaptionPosY(), w.CapY) << row;
            EXPECT_EQ(c.CaptionAlignment(), w.CaptAlign) << row;
            EXPECT_EQ(c.CaptionAnchorHoriz(), w.AnchorX) << row;
            EXPECT_EQ(c.CaptionAnchorVert(), w.AnchorY) << row;
            for (int i = 1; i <= 16; ++i) {
                const TScalePropsHoriz& x = *c.GetScalePropsX(i);
                const TScalePropsVert& y = *c.GetScalePropsY(i);
                const std::string at = row + " layer " + std::to_string(i);
                if (i > 4) {
                    EXPECT_FALSE(x.Visible()) << at;
                    EXPECT_FALSE(y.Visible()) << at;
                    continue;
                }
                ExpectAxis(x, x.ScaleLocation() == slBottom ? 0 : 1, w.X[std::size_t(i - 1)],
                           at + " X");
                ExpectAxis(y, y.ScaleLocation() == slLeft ? 0 : 1, w.Y[std::size_t(i - 1)],
                           at + " Y");
                // The axis controls follow their settings.
                EXPECT_EQ(c.ScaleY(i)->Visible(), y.Visible()) << at;
            }
        }
    }
    c.SetStdLayout(TrcLayout(42)); // not a layout: nothing
    EXPECT_EQ(c.StandardLayout(), rcl_X2Both_Y2Both);
}

TEST(RChartLayout, ResetAppliesTheFirstLayoutAndARightAxisSitsRight) {
    TTestChart c(nullptr, false);
    EXPECT_EQ(c.LRim(), 50);
    EXPECT_EQ(c.RRim(), 20);
    EXPECT_EQ(c.TRim(), 20);
    EXPECT_EQ(c.BRim(), 40);
    EXPECT_EQ(c.CaptionPosX(), 0);
    EXPECT_EQ(c.CaptionPosY(), -16);
    c.SetStdLayout(rcl_X1Bottom_Y2Both);
    EXPECT_EQ(c.GetScalePropsY(2)->ScaleLocation(), slRight);
    EXPECT_EQ(c.ScaleY(2)->ScaleType(), sctYL); // drawn on the right of the data area
    c.ResetComp();
    EXPECT_EQ(c.StandardLayout(), rcl_X1Bottom_Y1Left);
    EXPECT_EQ(c.RRim(), 20);
    EXPECT_FALSE(c.GetScalePropsY(2)->Visible());
}

TEST(RChartLayout, ApplyingALayoutRestoresSuppressPaint) {
    TTestChart c(nullptr, false);
    c.SetStdLayout(rcl_X1Bottom_Y3Left);
    EXPECT_TRUE(c.SuppressPaint()); // a chart without a window stays suppressed
    c.SetSuppressPaint(false);
    c.SetStdLayout(rcl_X1Bottom_Y2Left);
    EXPECT_FALSE(c.SuppressPaint());
}

TEST(RChartLayout, ReviewPictures) {
    // The two-sided layouts, shown: the right axis of layer 2 must carry its own range and
    // both axes their captions inside the control.
    for (TrcLayout layout : {rcl_X1Bottom_Y2Both, rcl_X2Both_Y2Both, rcl_X1Bottom_Y3Left}) {
        TWindowChart c(nullptr, false);
        c.resize(420, 300);
        c.SetStdLayout(layout);
        c.SetChartCaption(QStringLiteral("Layout"));
        for (int layer = 1; layer <= 3; ++layer) {
            c.GetScalePropsX(layer)->SetCaption(QStringLiteral("X%1").arg(layer));
            c.GetScalePropsY(layer)->SetCaption(QStringLiteral("Y%1").arg(layer));
            c.SetActiveLayer(layer);
            c.SetDataColor(layer == 1 ? clRed : layer == 2 ? clBlue : clGreen);
            c.MoveTo(0.0, 0.0);
            // Each layer its own shape, on its own Y range: squares, a line, square roots.
            for (int i = 1; i <= 10; ++i)
                c.DrawTo(double(i), layer == 1   ? i * i * 1.0
                                    : layer == 2 ? 20.0 * i
                                                 : std::sqrt(i));
            c.AutoRange(layer, 5);
        }
        ShowChart(c);
        c.ShowGraf();
        EXPECT_GT(CountOf(c.Picture().Image(), clBlue), 20) << int(layout);
        GrabForReview(c, QStringLiteral("rchart_layout_%1").arg(int(layout)));
    }
}
