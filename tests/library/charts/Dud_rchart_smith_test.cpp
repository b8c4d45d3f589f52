// The Smith chart: impedance conversions, the fixed view and its setters, and the grid with its
// size-dependent labelling, checked on the pixels.

#include "RChartTestPictures.h"

#include "Dud_univconst.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double MaxReal = static_cast<double>(uc_MaxReal);

// Colours that tell the grid's parts apart on the pixels.
constexpr TColor Light = 0x00C000;    // green
constexpr TColor Dark = 0xC00000;     // blue
constexpr TColor Inside = 0xF0F0F0;   // pale grey
constexpr TColor LabelInk = 0x0000FF; // red

class TSmithUnderTest : public TSmithChart {
public:
    explicit TSmithUnderTest(int W = 400, int H = 360) {
        Font()->SetName(QStringLiteral("DejaVu Sans"));
        Font()->SetHeight(13);
        Font()->SetColor(LabelInk);
        SetGridColLight(Light);
        SetGridColDark(Dark);
        SetDiagramColor(Inside);
        SetBounds(0, 0, W, H);
    }
    int Paints = 0;
    using TCustomRChart::FMTrace;
    using TCustomRChart::FNumMTrace;

protected:
    void Paint() override {
        Paints += CanPaintNow();
        TSmithChart::Paint();
    }
};

TPoint Pix(const TSmithChart& c, double x, double y) {
    int px = 0, py = 0;
    c.R2M(x, y, px, py);
    return TPoint(px, py);
}

// Pixels of `color` within `rx` x `ry` pixels of (x, y).
int CountNear(const QImage& img, TPoint p, TColor color, int rx, int ry) {
    int n = 0;
    for (int y = p.y() - ry; y <= p.y() + ry; ++y)
        for (int x = p.x() - rx; x <= p.x() + rx; ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
                n += At(img, x, y) == color;
    return n;
}

// Where the grid puts the label of resistance r and of reactance +-x (control pixels).
TPoint ResistanceLabel(const TSmithChart& c, double r) {
    return TPoint(Pix(c, (r - 1) / (r + 1), 0).x(), Pix(c, 0, 0).y());
}

TPoint ReactanceLabel(const TSmithChart& c, double x) {
    const TPoint m = Pix(c, 0, 0);
    const TPoint u = Pix(c, (x * x - 1) / (x * x + 1), 2 * x / (x * x + 1));
    const double vx = u.x() - m.x(), vy = u.y() - m.y();
    const double len = std::hypot(vx, vy);
    return TPoint(int(std::nearbyint(u.x() + 10 * vx / len)),
                  int(std::nearbyint(u.y() + 10 * vy / len)));
}

template <class T>
concept HasRangeHighYWriter = requires(T& s) {
    s.SetRangeHighY(1.0);
};

bool Labelled(const QImage& img, TPoint at) {
    return CountNear(img, at, LabelInk, 6, 4) > 3;
}

} // namespace

TEST(SmithChart, ConversionsAtTheSpecialPointsAndRoundTrip) {
    EXPECT_EQ(TSmithChart::CalcResistance(1, 0), MaxReal);
    EXPECT_EQ(TSmithChart::CalcReactance(1, 0), MaxReal);
    EXPECT_NEAR(MaxReal, 1.7e38, 1e36);
    EXPECT_EQ(TSmithChart::CalcReflectionReal(1, 0), 0.0);
    EXPECT_EQ(TSmithChart::CalcReflectionImag(1, 0), 0.0);
    EXPECT_EQ(TSmithChart::CalcReflectionReal(0, 0), -1.0);
    for (double r : {0.0, 0.3, 1.0, 7.5, 1e6, -1.0, -3.0})
        EXPECT_EQ(TSmithChart::CalcReflectionImag(r, 0), 0.0);

    struct Z {
        double r, x;
    };
    for (const Z z :
         {Z{0, 1}, Z{0.5, -0.5}, Z{1, 1}, Z{2, -3}, Z{0.1, 0.05}, Z{10, 4}, Z{3, 0}, Z{0.25, -7}}) {
        const double u = TSmithChart::CalcReflectionReal(z.r, z.x);
        const double v = TSmithChart::CalcReflectionImag(z.r, z.x);
        EXPECT_NEAR(u, (z.r * z.r + z.x * z.x - 1) / ((z.r + 1) * (z.r + 1) + z.x * z.x), 1e-14);
        EXPECT_NEAR(TSmithChart::CalcResistance(u, v), z.r, 1e-9 * (1 + z.r)) << z.r << " " << z.x;
        EXPECT_NEAR(TSmithChart::CalcReactance(u, v), z.x, 1e-9 * (1 + std::fabs(z.x)))
            << z.r << " " << z.x;
    }
}

TEST(SmithChart, ResistanceMinusOneGivesTheClosedFormsNeverNaN) {
    // (r² + x² - 1) / ((r + 1)² + x²) and 2x / ((r + 1)² + x²) at r = -1: 1 and 2/x; the
    // pole at x = 0 gives uc_MaxReal for the real part.
    EXPECT_EQ(TSmithChart::CalcReflectionReal(-1, 2), 1.0);
    EXPECT_EQ(TSmithChart::CalcReflectionImag(-1, 2), 1.0);
    EXPECT_EQ(TSmithChart::CalcReflectionImag(-1, -0.5), -4.0);
    EXPECT_EQ(TSmithChart::CalcReflectionReal(-1, 0), MaxReal);
    EXPECT_EQ(TSmithChart::CalcReflectionImag(-1, 0), 0.0);
}

TEST(SmithChart, ConstructionFixesOneIsometricLayerWithHiddenAxes) {
    TSmithChart c;
    EXPECT_TRUE(c.Isometric());
    EXPECT_EQ(c.GridStyle(), gsPoints);
    EXPECT_EQ(c.GridDx(), 0.0);
    EXPECT_EQ(c.PanGridDx(), 1.0);
    EXPECT_EQ(c.PanGridOffsY(), 0.0);
    EXPECT_EQ(c.GridColorLight(), TColor(0xDBDBDB));
    EXPECT_EQ(c.GridColorDark(), TColor(0xA7A7A7));
    EXPECT_EQ(c.DiagramColor(), TColor(0xF8E8E8));
    EXPECT_DOUBLE_EQ(c.GetRangeLowX(), -1.2);
    EXPECT_DOUBLE_EQ(c.GetRangeHighX(), 1.2);
    EXPECT_DOUBLE_EQ(c.GetRangeLowY(), -1.2);
    EXPECT_DOUBLE_EQ(c.GetRangeHighY(), 1.2);
    for (int L = 1; L <= MaxLayers; ++L) {
        EXPECT_FALSE(c.GetScalePropsX(L)->Visible()) << L;
        EXPECT_FALSE(c.GetScalePropsY(L)->Visible()) << L;
    }
    EXPECT_TRUE(c.SuppressPaint()); // until the window exists
    EXPECT_EQ(c.ClassName(), QStringLiteral("TSmithChart"));
}

TEST(SmithChart, ViewSettersKeepTheViewIsometricAndCentred) {
    TSmithUnderTest c(400, 390); // a square data area, 331 x 331
    ShowChart(c);
    c.SetRange(-1.0, -1.2, 1.4, 1.2);
    c.CenterChart();
    EXPECT_NEAR(c.GetRangeLowX(), -1.2, 1e-12);
    EXPECT_NEAR(c.GetRangeHighX(), 1.2, 1e-12);
    EXPECT_NEAR(c.GetRangeLowY(), -1.2, 1e-12);
    EXPECT_NEAR(c.GetRangeHighY(), 1.2, 1e-12);

    // Writing an X end repaints once and leaves a world unit as long on both axes.
    c.Paints = 0;
    c.SetRangeLowX(-2.0);
    EXPECT_EQ(c.Paints, 1);
    double kx = 0, dx = 0, ky = 0, dy = 0;
    c.GetTransformParams(kx, dx, ky, dy);
    EXPECT_NEAR(kx, -ky, 1e-3 * kx); // the isometric range counts the data area's edge pixel
    EXPECT_DOUBLE_EQ(c.GetRangeLowX(), -2.0);
    // RangeYHigh has no writer (a compile-time property of the class).
    static_assert(!HasRangeHighYWriter<TSmithChart>);
}

TEST(SmithChart, ColourSettersRepaintOnChangeOnlyAndAssignCopiesThem) {
    TSmithUnderTest c;
    ShowChart(c);
    c.Paints = 0;
    c.SetDiagramColor(Inside);
    EXPECT_EQ(c.Paints, 0);
    c.SetDiagramColor(0x123456);
    EXPECT_EQ(c.Paints, 1);

    TSmithChart d;
    d.Assign(&c);
    EXPECT_EQ(d.DiagramColor(), TColor(0x123456));
    EXPECT_EQ(d.GridColorLight(), Light);
    EXPECT_EQ(d.GridColorDark(), Dark);
}

TEST(SmithChart, GridOnThePixelsAndNoMouseTrace) {
    TSmithUnderTest c(400, 360);
    // A mouse trace across the middle, in white: the Smith chart never draws it.
    c.FMTrace = {TColoredPoint{-1.1, 0.05, 0, 0xFFFFFF}, TColoredPoint{1.1, 0.05, 0, 0xFFFFFF}};
    c.FNumMTrace = 2;
    ShowChart(c);
    GrabForReview(c, QStringLiteral("smith_small"));
    const QImage img = c.ChartBmp()->Image();
    const TPoint m = Pix(c, 0, 0);
    const TPoint right = Pix(c, 1, 0);
    const TPoint left = Pix(c, -1, 0);
    ASSERT_LE(right.x() - left.x(), 300);

    // Inside the circle between grid lines: the diagram colour; outside: the chart colour.
    EXPECT_EQ(At(img, Pix(c, -0.55, 0.45).x(), Pix(c, -0.55, 0.45).y()), Inside);
    EXPECT_EQ(At(img, Pix(c, -1.15, -1.0).x(), Pix(c, -1.15, -1.0).y()), TColor(0xFFFFFF));
    // The outline (top of the unit circle) and the real axis are dark.
    EXPECT_GT(CountNear(img, Pix(c, 0, 1), Dark, 0, 1), 0);
    EXPECT_EQ(At(img, Pix(c, -0.6, 0).x() + 3, m.y()), Dark);
    // No trace pixel on the row just above the axis.
    EXPECT_EQ(CountNear(img, Pix(c, -0.55, 0.05), 0xFFFFFF, 2, 0), 0);

    // Labels at level 1 only.
    for (double r : {0.0, 0.2, 0.5, 1.0, 2.0, 5.0})
        EXPECT_TRUE(Labelled(img, ResistanceLabel(c, r))) << r;
    for (double x : {0.2, 0.5, 1.0, 2.0}) {
        EXPECT_TRUE(Labelled(img, ReactanceLabel(c, x))) << x;
        EXPECT_TRUE(Labelled(img, ReactanceLabel(c, -x))) << -x;
    }
    for (double r : {0.3, 0.7, 1.5, 3.0})
        EXPECT_FALSE(Labelled(img, ResistanceLabel(c, r))) << r;
    for (double x : {0.3, 0.6, 1.5, 4.0})
        EXPECT_FALSE(Labelled(img, ReactanceLabel(c, x))) << x;
    // The resistance labels stand on the diagram colour, hiding the real axis behind them.
    EXPECT_GT(CountNear(img, ResistanceLabel(c, 0.5), Inside, 6, 4), 10);
    // Outside the unit circle the chart's point grid puts no dot: its axes are hidden, so it
    // has no ticks to place them at (it once used ticks left from the axes' first range, 0..1).
    const TPoint corner = Pix(c, 0.95, 0.9);
    EXPECT_EQ(CountNear(img, corner, c.GridColor(), corner.x() - Pix(c, 0.88, 0).x(),
                        Pix(c, 0, 0.83).y() - corner.y()),
              0);
}

TEST(SmithChart, LargeGridLabelsEveryValueAndCutsItsCircles) {
    TSmithUnderTest c(1200, 1000);
    ShowChart(c);
    GrabForReview(c, QStringLiteral("smith_large"));
    const QImage img = c.ChartBmp()->Image();
    ASSERT_GT(Pix(c, 1, 0).x() - Pix(c, -1, 0).x(), 900);
    for (double r : {0.1, 0.3, 0.6, 0.8, 0.9, 1.2, 2.5, 4.0, 7.0})
        EXPECT_TRUE(Labelled(img, ResistanceLabel(c, r))) << r;
    for (double x : {0.1, 0.6, 2.5, 7.0}) {
        EXPECT_TRUE(Labelled(img, ReactanceLabel(c, x))) << x;
        EXPECT_TRUE(Labelled(img, ReactanceLabel(c, -x))) << -x;
    }
    // The r = 0.1 circle (light) stops at |angle| 0.829 about its centre: drawn at 1.2 rad,
    // absent at 0.4 rad.
    const double c01 = 0.1 / 1.1, rad01 = 1 / 1.1;
    const auto onCircle = [&](double phi) {
        return Pix(c, c01 + rad01 * std::cos(phi), rad01 * std::sin(phi));
    };
    EXPECT_GT(CountNear(img, onCircle(1.2), Light, 1, 1), 0);
    EXPECT_GT(CountNear(img, onCircle(-1.2), Light, 1, 1), 0);
    EXPECT_EQ(CountNear(img, onCircle(0.4), Light, 1, 1), 0);
    EXPECT_EQ(CountNear(img, onCircle(-0.4), Light, 1, 1), 0);
}
