// Tests of the published chart TRChart: painting only once its window exists, its published
// settings as dynamic properties, and the noise chart's use of it.

#include "RChartTestPictures.h"

#include <gtest/gtest.h>

namespace {

// Opens the window-created step.
class TProbeChart : public TRChart {
public:
    using TRChart::CreateWnd;
    using TRChart::TRChart;
};

} // namespace

TEST(RChartPublished, WithoutAWindowItNeverPaints) {
    TRChart c;
    c.SetAutoRedraw(true);
    c.SetWindCol(0x00FFFF);
    c.MarkAt(0.5, 0.5, std::uint8_t(1));
    c.ShowGraf();
    c.SetRange(1, 0, 0, 2, 2);
    c.AutoRange(0, 5);
    c.ZoomHistory(0);
    c.SetStdLayout(rcl_X1Bottom_Y2Left);
    EXPECT_TRUE(c.SuppressPaint());
    EXPECT_TRUE(c.Picture().Empty() || At(&c.Picture(), 2, 2) != TColor(0x00FFFF));
    EXPECT_NE(At(c.ChartBmp(), 2, 2), TColor(0x00FFFF));
}

TEST(RChartPublished, TheWindowCreatedStepAllowsPaintingWithoutPainting) {
    QWidget form; // as a promoted widget of a layout: created with its parent
    auto* c = new TProbeChart(&form);
    c->SetWindCol(0x00FFFF);
    c->CreateWnd();
    EXPECT_FALSE(c->SuppressPaint());
    EXPECT_NE(At(c->ChartBmp(), 2, 2), TColor(0x00FFFF)); // not painted by the step
    c->SetWindCol(0x00FF00);
    EXPECT_EQ(At(c->ChartBmp(), 2, 2), TColor(0x00FF00)); // but painting is on now
}

TEST(RChartPublished, DynamicPropertiesSetThePublishedSettings) {
    TRChart c;
    c.setProperty("AutoRedraw", false);
    c.setProperty("MouseAction", QStringLiteral("maPan"));
    c.setProperty("StandardLayout", int(rcl_X1Bottom_Y2Both));
    c.setProperty("GridDy", 0.5);
    c.setProperty("Caption", QStringLiteral("Noise"));
    c.setProperty("DataColor", 0x0000FF);
    EXPECT_FALSE(c.AutoRedraw());
    EXPECT_EQ(c.MouseAction(), maPan);
    EXPECT_EQ(c.StandardLayout(), rcl_X1Bottom_Y2Both);
    EXPECT_EQ(c.RRim(), 50);
    EXPECT_EQ(c.GridDy(), 0.5);
    EXPECT_EQ(c.Caption(), QStringLiteral("Noise"));
    EXPECT_EQ(c.DataColor(), TColor(0x0000FF));

    // Unknown names and unusable values change nothing.
    c.setProperty("MouseAction", QStringLiteral("maFly"));
    c.setProperty("MouseAction", 99);
    c.setProperty("GridDx", QStringLiteral("wide"));
    c.setProperty("NoSuchSetting", 3);
    EXPECT_EQ(c.MouseAction(), maPan);
    EXPECT_EQ(c.GridDx(), 0);
    EXPECT_FALSE(c.SetPublished(QStringLiteral("NoSuchSetting"), 3));

    // While loading, the settings wait for the end of loading.
    c.BeginLoading();
    c.setProperty("LineWidth", 3);
    c.setProperty("MouseAction", QStringLiteral("maNone"));
    EXPECT_EQ(c.LineWidth(), 1);
    c.Loaded();
    EXPECT_EQ(c.LineWidth(), 3);
    EXPECT_EQ(c.MouseAction(), maNone);
    EXPECT_FALSE(c.Loading());
}

TEST(RChartPublished, DeclaredFormDefaults) {
    const std::pair<const char*, QVariant> declared[] = {
        {"MarginLeft", 50},
        {"MarginRight", 10},
        {"MarginTop", 16},
        {"MarginBottom", 32},
        {"LRim", 50},
        {"RRim", 10},
        {"TRim", 16},
        {"BRim", 32},
        {"GridDx", 0.0},
        {"GridDy", 0.0},
        {"DataColor", 0},
        {"PenStyle", int(psSolid)},
        {"ChartFrameColor", 0},
        {"FillColor", 0xC0C0C0},
        {"ChartColor", 0xFFFFFF},
        {"WindColor", qint64(0xFF00000F)},
        {"GridColor", 0},
        {"LineWidth", 1},
        {"PanGridDx", 0.0},
        {"PanGridDy", 0.0},
        {"PanGridOffsX", 0.0},
        {"PanGridOffsY", 0.0},
        {"ShadowWidth", 0},
        {"TextBkColor", 0xC0C0C0},
        {"Visible", true},
        {"DragCursor", -12},
    };
    for (const auto& [name, value] : declared)
        EXPECT_EQ(TRChart::DeclaredDefault(QString::fromLatin1(name)), value) << name;
    EXPECT_FALSE(TRChart::DeclaredDefault(QStringLiteral("AutoRedraw")).isValid());
    // The form defaults are not the values of a new chart.
    TRChart c;
    EXPECT_EQ(c.RRim(), 20);
}

TEST(RChartPublished, TheNoiseChartsCalls) {
    TRChart c;
    c.ClearGraf();
    c.SetActiveLayer(1);
    c.SetDataColor(clRed);
    c.MoveTo(1, 10.0);
    for (int i = 2; i <= 5; ++i)
        c.DrawTo(i, 10.0 + i);
    c.MarkAt(3.0, 20.0, std::uint8_t(2));
    c.AutoRange(1, 0);
    EXPECT_EQ(c.GetScalePropsX(1)->RangeLow(), 1);
    EXPECT_EQ(c.GetScalePropsX(1)->RangeHigh(), 5);
    EXPECT_EQ(c.GetScalePropsY(1)->RangeLow(), 10);
    EXPECT_EQ(c.GetScalePropsY(1)->RangeHigh(), 20);
    c.SetRange(1, 1, 0, 5, 100);
    c.AutoRangeXOnly(1, 0);
    EXPECT_EQ(c.GetScalePropsY(1)->RangeHigh(), 100);
    c.CrossHairSetPos(1, 3, 50);
    EXPECT_EQ(c.GetCHPosX(1), 3);
    c.ShowGraf();
    EXPECT_EQ(c.NumItems(), 6);
}
