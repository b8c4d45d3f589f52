// The contour plot's model: defaults and pivot-grid sizes, the estimation protocol (pre-
// calculation, progress, failures, paints arriving meanwhile), iso levels, the colour bar kept in
// step, pivot and mask access, and the two percentiles.

#include "RChartTestPictures.h"

#include "Dud_colors.h"
#include "Dud_colorscale.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class TPlotUnderTest : public TContourPlot {
public:
    TPlotUnderTest() {
        Font()->SetName(QStringLiteral("DejaVu Sans"));
        Font()->SetHeight(13);
    }
    int Paints = 0;
    using TCustomRChart::CanPaintNow;

protected:
    void Paint() override {
        Paints += CanPaintNow();
        TContourPlot::Paint();
    }
};

// Counts the event's calls and answers z = x + y (mask untouched).
struct TCounter {
    int Calls = 0;
    void Attach(TContourPlot& c) {
        c.OnEstimateZVal = [this](TObject*, double x, double y, int, int, double& z,
                                  std::uint8_t&) {
            ++Calls;
            z = x + y;
        };
    }
};

// The window exists (the first turn of the message loop creates it, and the estimation turns
// it), but painting is held, so that only the calls a test makes compute pivots.
void CreatedButHeld(TContourPlot& c) {
    QApplication::processEvents();
    c.SetSuppressPaint(true);
}

} // namespace

TEST(ContourPlot, DefaultsOfANewPlot) {
    TContourPlot c;
    EXPECT_EQ(c.ClassName(), QStringLiteral("TContourPlot"));
    EXPECT_EQ(c.Width(), 280);
    // The standard layout's margins 50/20/20/40: (280 - 70) div 5 by (200 - 60) div 5.
    EXPECT_EQ(c.NumPivotsX(), 42);
    EXPECT_EQ(c.NumPivotsY(), 28);
    EXPECT_EQ(c.PlotMode(), cpmColorSurface);
    EXPECT_EQ(c.IsoLow(), -1.0);
    EXPECT_EQ(c.IsoHigh(), 1.0);
    EXPECT_EQ(c.IsoDist(), 0.1);
    EXPECT_EQ(c.NumIsoLevels(), 20);
    EXPECT_TRUE(c.Enabled());
    EXPECT_TRUE(c.InvalidDataBmp());
    EXPECT_FALSE(c.Isometric());
    EXPECT_EQ(c.MaxPivot(), 0.0);
    EXPECT_EQ(c.MinPivot(), 0.0);
    EXPECT_EQ(c.AttachedColorScale(), nullptr);
    EXPECT_EQ(c.IsoColors->Size(), 1000);
    EXPECT_EQ(c.MaskPalette->Size(), 255);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(c.MaskPalette->ColorElem(i + 2), PredefinedColors[std::size_t(i)]) << i;
    EXPECT_EQ(c.MaskPalette->ColorElem(3), TColor(0x000080));   // maroon
    EXPECT_EQ(c.MaskPalette->ColorElem(255), TColor(0xFFFFFF)); // end of the ramp
    EXPECT_DOUBLE_EQ(c.GetScalePropsX(1)->RangeLow(), -5.2);
    EXPECT_DOUBLE_EQ(c.GetScalePropsY(1)->RangeHigh(), 5.2);
    EXPECT_TRUE(c.GetScalePropsX(1)->Visible());
    EXPECT_FALSE(c.GetScalePropsX(2)->Visible());
    EXPECT_EQ(c.DataColor(), TColor(0));
}

TEST(ContourPlot, PivotCountsAreClampedAndNeverBelowTwo) {
    TContourPlot c;
    c.SetLRim(50);
    c.SetRRim(10);
    c.SetTRim(16);
    c.SetBRim(32); // plot area 220 x 152
    c.SetPivotRes(3);
    EXPECT_EQ(c.NumPivotsX(), 3);
    EXPECT_EQ(c.NumPivotsY(), 2);
    EXPECT_EQ(c.GetPivotRes(), 15);
    c.SetPivotRes(500);
    EXPECT_EQ(c.NumPivotsX(), 101);
    EXPECT_EQ(c.NumPivotsY(), 70);
    EXPECT_EQ(c.GetPivotRes(), 505);
    c.SetPivotResX(1);
    EXPECT_EQ(c.NumPivotsX(), 2);
    c.SetPivotResY(5000);
    EXPECT_EQ(c.NumPivotsY(), 1000);
    c.ResizePivotMatrix(3, 100000);
    EXPECT_EQ(c.NumPivotsX(), 2);
    EXPECT_EQ(c.NumPivotsY(), 1000);

    // A plot area of no extent: the resolution and the reset still give two pivots a side.
    c.SetLRim(400);
    c.SetPivotRes(100);
    EXPECT_EQ(c.NumPivotsX(), 2);
    EXPECT_EQ(c.NumPivotsY(), 21);
    c.ResetComp();
    EXPECT_GE(c.NumPivotsX(), 2);
    EXPECT_GE(c.NumPivotsY(), 2);
    c.CalculatePivotPoints(false); // the spacing divides by the count minus 1
    EXPECT_EQ(c.MaxPivot(), 0.0);
}

TEST(ContourPlot, CountChangeDiscardsValuesAndClearsTheMask) {
    TContourPlot c;
    CreatedButHeld(c);
    c.SetPivotResX(4);
    c.SetPivotResY(3);
    TCounter n;
    n.Attach(c);
    c.CalculatePivotPoints(false);
    c.SetMaskVal(2, 2, 7);
    EXPECT_NE(c.GetPivotVal(4, 3), 0.0);
    c.SetPivotResX(5);
    EXPECT_EQ(c.GetPivotVal(4, 3), 0.0);
    EXPECT_EQ(c.GetMaskVal(2, 2), 0);
    // Out of the grid: reads 0, writes ignored.
    c.SetMaskVal(6, 1, 9);
    c.SetMaskVal(0, 1, 9);
    EXPECT_EQ(c.GetMaskVal(6, 1), 0);
    EXPECT_EQ(c.GetMaskVal(0, 1), 0);
    EXPECT_EQ(c.PivotMat(6, 1), 0.0);
    EXPECT_EQ(c.PivotMat(1, -1), 0.0);
}

TEST(ContourPlot, EstimationSamplesTheViewEdgeToEdge) {
    TContourPlot c;
    CreatedButHeld(c);
    c.SetPivotResX(3);
    c.SetPivotResY(5);
    c.SetRange(-1, 10, 3, 18);
    std::vector<std::array<double, 4>> seen;
    c.OnEstimateZVal = [&](TObject* s, double x, double y, int ix, int iy, double& z,
                           std::uint8_t& m) {
        EXPECT_EQ(s, &c);
        EXPECT_EQ(z, 0.0);
        seen.push_back({x, y, double(ix), double(iy)});
        z = ix * 10 + iy;
        if (ix == 2 && iy == 3)
            m = 4;
    };
    c.CalculatePivotPoints(false);
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen.front(), (std::array<double, 4>{-1, 10, 1, 1}));
    EXPECT_EQ(seen[1], (std::array<double, 4>{-1, 12, 1, 2})); // iy inner
    EXPECT_EQ(seen.back(), (std::array<double, 4>{3, 18, 3, 5}));
    EXPECT_EQ(c.PivotMat(2, 3), 23.0);
    EXPECT_EQ(c.Mask(2, 3), 4);
    EXPECT_EQ(c.MaxPivot(), 35.0);
    EXPECT_EQ(c.MinPivot(), 11.0);

    // Unassigned or disabled: a flat field of 0, the mask kept.
    c.SetEnabled(false);
    c.CalculatePivotPoints(false);
    EXPECT_EQ(c.PivotMat(2, 3), 0.0);
    EXPECT_EQ(c.Mask(2, 3), 4);
    EXPECT_EQ(c.MaxPivot(), 0.0);
    EXPECT_EQ(c.MinPivot(), 0.0);
    c.SetEnabled(true);
    c.OnEstimateZVal = nullptr;
    c.CalculatePivotPoints(false);
    EXPECT_EQ(c.MaxPivot(), 0.0);
}

TEST(ContourPlot, PreCalculationIsUsedByTheNextRebuildOnly) {
    TPlotUnderTest c;
    TCounter n;
    n.Attach(c);
    ShowChart(c);
    const int pivots = c.NumPivotsX() * c.NumPivotsY();
    n.Calls = 0;
    c.CalculatePivotPoints(true);
    c.DrawPlot();
    c.DrawPlot();
    EXPECT_EQ(n.Calls, 2 * pivots);
    // ClearPivotPoints keeps a pending pre-calculation unless asked to clear it.
    c.CalculatePivotPoints(true);
    c.ClearPivotPoints(false);
    EXPECT_NE(c.PercentilePivots(100), 0.0);
    c.ClearPivotPoints(true);
    EXPECT_EQ(c.PercentilePivots(100), 0.0);
}

TEST(ContourPlot, ProgressOfEstimationCellsAndMask) {
    TPlotUnderTest c;
    std::vector<int> progress;
    c.OnProgress = [&](TObject*, int p) { progress.push_back(p); };
    CreatedButHeld(c);
    c.SetPivotResX(150);
    progress.clear();
    c.CalculatePivotPoints(false);
    ASSERT_EQ(progress.size(), 150u);
    for (int ix = 1; ix <= 150; ++ix)
        EXPECT_EQ(progress[std::size_t(ix - 1)], int(std::nearbyint(ix * 100.0 / 150)));
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 100);

    c.SetPivotResX(250);
    progress.clear();
    c.CalculatePivotPoints(false);
    ASSERT_EQ(progress.size(), 125u); // every second column
    EXPECT_EQ(progress.back(), 100);

    // A rebuild: estimation 1..100, cells 70..85, mask 85..100.
    c.SetSuppressPaint(false);
    progress.clear();
    c.DrawPlot();
    ASSERT_EQ(progress.size(), 125u + 124u + 125u); // the cells stop one column short
    EXPECT_EQ(progress[125], 70 + int(std::nearbyint(2 * 15.0 / 250)));
    EXPECT_EQ(progress[125 + 123], 85);
    EXPECT_EQ(progress[125 + 124], 85);
    EXPECT_EQ(progress.back(), 100);
}

TEST(ContourPlot, AFailingEstimationLeavesThePlotUsable) {
    TPlotUnderTest c;
    ShowChart(c);
    int calls = 0;
    c.OnEstimateZVal = [&](TObject*, double, double, int, int, double& z, std::uint8_t&) {
        if (++calls == 5)
            throw std::runtime_error("no value");
        z = 1;
    };
    EXPECT_THROW(c.DrawPlot(), std::runtime_error);
    EXPECT_TRUE(c.InvalidDataBmp());
    c.Repaint(); // the next paint asks again
    EXPECT_FALSE(c.InvalidDataBmp());
    EXPECT_EQ(c.PercentilePivots(0), 1.0);
}

TEST(ContourPlot, APaintDuringTheEstimationWaitsForItsEnd) {
    TPlotUnderTest c;
    c.SetPivotResX(4);
    c.SetPivotResY(4);
    ShowChart(c);
    int calls = 0;
    int nested = 0;
    c.OnEstimateZVal = [&](TObject*, double, double, int ix, int iy, double& z, std::uint8_t&) {
        ++calls;
        z = ix;
        if (ix == 2 && iy == 1 && nested++ == 0) {
            // A window message processed inside the estimation: a paint and a change.
            c.DrawPlot();
            c.Repaint();
        }
    };
    c.Paints = 0;
    c.DrawPlot();
    // The nested paints only showed the cached picture; the change made one more rebuild
    // after the first, and nothing ran inside the estimation.
    EXPECT_EQ(calls, 2 * 16);
    EXPECT_FALSE(c.InvalidDataBmp());

    // The same for a stand-alone pre-calculation: one paint follows it.
    calls = 0;
    nested = 0;
    c.CalculatePivotPoints(true);
    EXPECT_EQ(calls, 16); // the rebuild the change asked for used the pre-calculated values
    EXPECT_FALSE(c.InvalidDataBmp());
}

TEST(ContourPlot, AViewChangeDuringTheEstimationRebuildsOnceMore) {
    TPlotUnderTest c;
    c.SetPivotResX(3);
    c.SetPivotResY(3);
    ShowChart(c);
    std::vector<double> lastX;
    bool changed = false;
    c.OnEstimateZVal = [&](TObject*, double x, double, int ix, int iy, double& z, std::uint8_t&) {
        if (ix == 3 && iy == 3)
            lastX.push_back(x);
        z = x;
        if (!changed) {
            changed = true;
            // A pan processed inside the estimation, through the axis settings alone.
            c.GetScalePropsX(1)->SetRangeHigh(20.0);
            c.Repaint();
        }
    };
    c.DrawPlot();
    ASSERT_EQ(lastX.size(), 2u); // the first rebuild sampled the old view; a second follows
    EXPECT_EQ(lastX.back(), 20.0);
    EXPECT_EQ(c.PivotMat(3, 3), 20.0);
}

TEST(ContourPlot, IsoLevelSetters) {
    TContourPlot c;
    c.SetIsoLow(2);
    EXPECT_EQ(c.IsoLow(), 2.0);
    EXPECT_EQ(c.IsoHigh(), 3.0);
    c.SetIsoParams(-1, 1, 0.1);
    c.SetIsoHigh(-5);
    EXPECT_EQ(c.IsoHigh(), -5.0);
    EXPECT_EQ(c.IsoLow(), -6.0);
    c.SetIsoParams(1, 1, 0.1);
    EXPECT_EQ(c.IsoLow(), 0.0);
    EXPECT_EQ(c.IsoHigh(), 1.0);
    EXPECT_EQ(c.NumIsoLevels(), 10);
    // No levels for a spacing of zero or below.
    for (double d : {0.0, -0.1}) {
        c.SetIsoDist(d);
        EXPECT_EQ(c.NumIsoLevels(), 0) << d;
    }
}

TEST(ContourPlot, AttachedColourBarFollowsAndDetachesItself) {
    TContourPlot c;
    auto* bar = new TColorScale;
    c.SetAttachedColorScale(bar);
    c.IsoColors->SetColorElem(1, 0x123456); // the palette's change event
    EXPECT_EQ(bar->ColorArray()->ColorElem(1), TColor(0x123456));
    EXPECT_EQ(bar->ScaleRangeLow(), -1.0);
    EXPECT_EQ(bar->ScaleRangeHigh(), 1.0);
    c.SetIsoParams(0, 40, 5);
    EXPECT_EQ(bar->ScaleRangeLow(), 0.0);
    EXPECT_EQ(bar->ScaleRangeHigh(), 40.0);
    EXPECT_EQ(bar->ColorLow(), 0.0);
    EXPECT_EQ(bar->ColorHigh(), 40.0);
    delete bar;
    EXPECT_EQ(c.AttachedColorScale(), nullptr);
    c.SetIsoLow(3); // nothing to follow any more
    EXPECT_EQ(c.IsoLow(), 3.0);
}

TEST(ContourPlot, PercentilesNearestRankAndMaskedInterpolated) {
    TContourPlot c;
    c.SetPivotResX(2);
    c.SetPivotResY(2);
    // Values 1, 2, 3, 10 at (1,1), (1,2), (2,1), (2,2).
    c.OnEstimateZVal = [](TObject*, double, double, int ix, int iy, double& z, std::uint8_t&) {
        const double v[2][2] = {{1, 2}, {3, 10}};
        z = v[ix - 1][iy - 1];
    };
    c.CalculatePivotPoints(false);
    EXPECT_EQ(c.PercentilePivots(50), 3.0); // rank Round(4 x 0.5) = 2
    EXPECT_EQ(c.PercentilePivots(50, false), 3.0);
    EXPECT_EQ(c.PercentilePivots(100), 10.0);
    EXPECT_EQ(c.PercentilePivots(50, true), 2.5); // halfway between 2 and 3
    c.SetMaskVal(2, 2, 1);
    EXPECT_EQ(c.PercentilePivots(100, true), 3.0);
    EXPECT_EQ(c.PercentilePivots(50, true), 2.0);
    c.FillMask(255);
    EXPECT_EQ(c.PercentilePivots(50, true), 0.0);
}

TEST(ContourPlot, AssignCopiesTheModelButNotEnabledOrTheBar) {
    TContourPlot a;
    CreatedButHeld(a);
    a.SetPivotResX(5);
    a.SetPivotResY(4);
    a.SetIsoParams(0, 4, 0.5);
    a.SetPlotMode(cpmDots);
    a.OnEstimateZVal = [](TObject*, double x, double, int, int, double& z, std::uint8_t&) {
        z = x;
    };
    a.CalculatePivotPoints(false);
    a.SetEnabled(false);
    a.SetMaskVal(3, 3, 9);
    a.MaskPalette->SetColorElem(20, 0x0A0B0C);
    TColorScale bar;
    a.SetAttachedColorScale(&bar);
    TContourPlot b;
    b.Assign(&a);
    EXPECT_EQ(b.NumPivotsX(), 5);
    EXPECT_EQ(b.NumPivotsY(), 4);
    EXPECT_EQ(b.PlotMode(), cpmDots);
    EXPECT_EQ(b.IsoHigh(), 4.0);
    EXPECT_EQ(b.IsoDist(), 0.5);
    EXPECT_DOUBLE_EQ(b.PivotMat(5, 1), 5.2);
    EXPECT_EQ(b.Mask(3, 3), 9);
    EXPECT_DOUBLE_EQ(b.MaxPivot(), 5.2);
    EXPECT_EQ(b.MaskPalette->ColorElem(20), TColor(0x0A0B0C));
    EXPECT_TRUE(b.Enabled());
    EXPECT_EQ(b.AttachedColorScale(), nullptr);
    EXPECT_TRUE(bool(b.OnEstimateZVal));
    a.SetAttachedColorScale(nullptr);
}
