// The contour plot's rendering, on the pixels: dots and surfaces, flat cells, the mask overlay,
// the cached data area and what invalidates it, the exports, and the canvas twins of the cell
// renderers.

#include "RChartTestPictures.h"

#include "Dud_colors.h"
#include "Dud_colorscale.h"
#include "GraphicsMetafile.h"
#include "GraphicsPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

constexpr TColor White = 0xFFFFFF;

// A shown 280 x 200 plot (data area 211 x 141 at (50, 20)), field z(x, y, ix, iy).
class TPlot : public TContourPlot {
public:
    using TField = std::function<double(double x, double y, int ix, int iy)>;
    explicit TPlot(TField f = nullptr) {
        Font()->SetName(QStringLiteral("DejaVu Sans"));
        Font()->SetHeight(13);
        SetField(std::move(f));
        ShowChart(*this);
    }
    void SetField(TField f) {
        Field = std::move(f);
        OnEstimateZVal = [this](TObject*, double x, double y, int ix, int iy, double& z,
                                std::uint8_t&) {
            ++Calls;
            if (Field)
                z = Field(x, y, ix, iy);
        };
    }
    TField Field;
    int Calls = 0;

    const QImage& Data() const { return GrafBmp()->Image(); }
    // Data-area pixel of world (x, y).
    TPoint DataPix(double x, double y) const {
        int px = 0, py = 0;
        R2M(x, y, px, py);
        return TPoint(px - LRim(), py - TRim());
    }
    TColor DataAt(double x, double y) const {
        const TPoint p = DataPix(x, y);
        return At(Data(), p.x(), p.y());
    }
    // Colours inside the frame.
    std::set<TColor> InnerColours() const {
        std::set<TColor> out;
        const QImage& img = Data();
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 1; x < img.width() - 1; ++x)
                out.insert(At(img, x, y));
        return out;
    }
};

TColor Inverted(TColor c) {
    return 0xFFFFFF ^ c;
}

} // namespace

TEST(ContourRender, FlatFieldGivesNoDotsAndOneSurfaceColour) {
    TPlot c([](double, double, int, int) { return 0.05; });
    c.SetPlotMode(cpmDots);
    EXPECT_EQ(c.InnerColours(), std::set<TColor>{White});
    c.SetPlotMode(cpmColorSurface);
    EXPECT_EQ(c.InnerColours().size(), 1u);
    EXPECT_NE(*c.InnerColours().begin(), White);
    // The frame: the outermost pixels of the data area.
    EXPECT_EQ(At(c.Data(), 0, 0), TColor(0));
    EXPECT_EQ(At(c.Data(), c.Data().width() - 1, c.Data().height() - 1), TColor(0));
}

TEST(ContourRender, DotsTakeTheirLevelsColourOrTheFirstInMono) {
    TPlot c([](double x, double, int, int) { return x / 5.2; }); // -1 .. 1 across
    c.SetPlotMode(cpmMonoDots);
    GrabForReview(c, QStringLiteral("contour_monodots"));
    EXPECT_EQ(c.InnerColours(), (std::set<TColor>{White, c.IsoColors->ColorElem(1)}));
    c.SetPlotMode(cpmDots);
    GrabForReview(c, QStringLiteral("contour_dots"));
    // 19 levels cross the field (-1.0 lies on its left edge, not strictly inside): one vertical
    // line of dots each, in the colour of Round(1000 (L + 1) / 2).
    const std::set<TColor> colours = c.InnerColours();
    EXPECT_EQ(colours.size(), 1u + 19u);
    EXPECT_TRUE(colours.count(c.IsoColors->ColorElem(500))); // level 0
    EXPECT_TRUE(colours.count(c.IsoColors->ColorElem(950))); // level 0.9
    EXPECT_EQ(c.DataAt(0, 3), c.IsoColors->ColorElem(500));
}

TEST(ContourRender, SurfaceColoursClampToTheEndsOfTheRange) {
    TPlot c([](double x, double, int, int) { return x < 0 ? -7.0 : 9.0; });
    c.SetPivotResX(4); // pivots at -5.2, -1.73, 1.73, 5.2
    EXPECT_EQ(c.DataAt(-4, 0), c.IsoColors->ColorElem(1));
    EXPECT_EQ(c.DataAt(4, 0), c.IsoColors->ColorElem(1000));
}

TEST(ContourRender, FlatCellsOfIndexZeroAreTransparentOnlyInTheTransparentMode) {
    TPlot c([](double, double, int, int) { return -2.0; });
    c.SetPlotMode(cpmColorSurfNoIp);
    EXPECT_EQ(c.InnerColours(), std::set<TColor>{c.IsoColors->ColorElem(1)});
    c.SetPlotMode(cpmColorSurfNoIpTransp);
    EXPECT_EQ(c.InnerColours(), std::set<TColor>{White});
    // Within half a colour step above IsoLow the index is still 0.
    c.SetField([](double, double, int, int) { return -1.0 + 0.0009; });
    c.DrawPlot();
    EXPECT_EQ(c.InnerColours(), std::set<TColor>{White});
    c.SetField([](double, double, int, int) { return -1.0 + 0.0011; });
    c.DrawPlot();
    EXPECT_EQ(c.InnerColours(), std::set<TColor>{c.IsoColors->ColorElem(1)});
}

TEST(ContourRender, QuadsSpanPivotToPivotAndFlatCellsCentreOnPivots) {
    // The last column of pivots stands apart.
    TPlot c([](double, double, int ix, int) { return ix == 6 ? 1.0 : -1.0; });
    c.SetPivotResX(6); // dx = 2.08
    c.SetPivotResY(3);
    c.SetPlotMode(cpmColorSurfNoIp);
    GrabForReview(c, QStringLiteral("contour_flat"));
    const TColor first = c.IsoColors->ColorElem(1), last = c.IsoColors->ColorElem(1000);
    EXPECT_EQ(c.DataAt(5.2 - 0.5, 0), last);  // inside the last pivot's half cell
    EXPECT_EQ(c.DataAt(5.2 - 1.5, 0), first); // beyond it
    EXPECT_EQ(c.InnerColours(), (std::set<TColor>{first, last})); // edge cells clipped, no gaps
    c.SetPlotMode(cpmColorSurface);
    // The last quad runs from pivot 5 to pivot 6: a gradient; the rest is flat.
    const TColor mid = c.DataAt(5.2 - 1.04, 0);
    EXPECT_NE(mid, first);
    EXPECT_NE(mid, last);
    EXPECT_EQ(c.DataAt(5.2 - 2.5, 0), first);
    EXPECT_EQ(At(c.Data(), 1, 70), first);
    EXPECT_EQ(At(c.Data(), c.Data().width() - 2, 70),
              c.IsoColors->ColorElem(800)); // last fifth: z = 0.6
}

TEST(ContourRender, MaskPaintsInvertsOrBlanksCells) {
    TPlot c([](double, double, int, int) { return 0.3; });
    c.SetPivotResX(8);
    c.SetPivotResY(6);
    const TColor field = c.IsoColors->ColorElem(650);
    ASSERT_EQ(c.DataAt(0, 0), field);
    double x0 = -5.2, dx = 10.4 / 7, y0 = -5.2, dy = 10.4 / 5;
    const auto px = [&](int ix) { return x0 + dx * (ix - 1); };
    const auto py = [&](int iy) { return y0 + dy * (iy - 1); };
    c.SetMaskVal(2, 2, 3);
    c.SetMaskVal(4, 3, 255);
    c.SetMaskVal(5, 2, 1);
    c.SetMaskVal(7, 5, 40);
    EXPECT_EQ(c.DataAt(px(2), py(2)), field); // masks show only after DrawPlot
    c.DrawPlot();
    GrabForReview(c, QStringLiteral("contour_mask"));
    EXPECT_EQ(c.DataAt(px(2), py(2)), TColor(0x000080)); // maroon
    EXPECT_EQ(c.DataAt(px(2) + dx * 0.4, py(2) - dy * 0.4), TColor(0x000080));
    EXPECT_EQ(c.DataAt(px(4), py(3)), Inverted(field));
    EXPECT_EQ(c.DataAt(px(5) + dx / 2, py(2) + dy / 2), White); // the quad of mask 1 is blank
    EXPECT_EQ(c.DataAt(px(7), py(5)), c.MaskPalette->ColorElem(40));
    EXPECT_EQ(c.DataAt(px(5), py(5)), field);
}

TEST(ContourRender, ItemsAndLabelsShowAfterDrawPlot) {
    TPlot c([](double, double, int, int) { return -5.0; });
    const TColor background = c.IsoColors->ColorElem(1);
    c.SetDataColor(0x00FF00);
    c.MoveTo(-3.0, 0.0);
    c.DrawTo(3.0, 0.0);
    c.Repaint();
    EXPECT_EQ(c.DataAt(0, 0), background);
    c.DrawPlot();
    EXPECT_EQ(c.DataAt(0, 0), TColor(0x00FF00));
    // A label is placed through layer 1 whatever its own layer.
    const int n = c.AddTextLabel(2.0, 3.0, 0x0000FF, QStringLiteral("W"), 0);
    ASSERT_GE(n, 1);
    c.GetFTextLabel(n)->SetTxtLblLayer(3);
    c.SetRange(-10, -10, 10, 10);
    GrabForReview(c, QStringLiteral("contour_items"));
    const TPoint at = c.DataPix(2.0, 3.0);
    int red = 0;
    for (int y = at.y() - 20; y <= at.y() + 20; ++y)
        for (int x = at.x() - 20; x <= at.x() + 20; ++x)
            red += At(c.Data(), x, y) == TColor(0x0000FF);
    EXPECT_GT(red, 5);
}

TEST(ContourRender, ViewChangesRebuildTheFieldWhateverHandlersAreSet) {
    TPlot c([](double x, double, int, int) { return x; });
    int zooms = 0, resizes = 0;
    c.OnZoomPan = [&](TObject*) { ++zooms; };
    c.OnResize = [&](QObject*) { ++resizes; };
    const auto rebuilt = [&](const std::function<void()>& change) {
        c.Calls = 0;
        change();
        c.Repaint();
        return c.Calls > 0;
    };
    EXPECT_FALSE(rebuilt([] {})); // a plain repaint reuses the cache
    EXPECT_TRUE(rebuilt([&] { c.GetScalePropsX(1)->SetRangeHigh(3.0); }));
    EXPECT_TRUE(rebuilt([&] { c.SetIsoMetric(true); }));
    EXPECT_TRUE(rebuilt([&] { c.SetBounds(0, 0, 330, 220); }));
    EXPECT_GT(resizes, 0);
    EXPECT_TRUE(rebuilt([&] { c.SetRange(0, 0, 1, 1); }));
    EXPECT_TRUE(rebuilt([&] { c.SetMarginLeft(60); }));
    EXPECT_TRUE(rebuilt([&] { c.SetChartColor(0x101010); }));
    EXPECT_TRUE(rebuilt([&] { c.IsoColors->InvertColors(); }));
    EXPECT_FALSE(rebuilt([&] { c.SetChartColor(0x101010); }));
    EXPECT_EQ(zooms, 0); // no mouse zoom happened
}

TEST(ContourRender, ExportsRenderTheFieldAfresh) {
    TPlot c([](double x, double, int, int) { return x / 5.2; });
    c.SetPlotMode(cpmColorSurfNoIp);
    TBitmap bmp;
    c.Calls = 0;
    c.CopyToBitmap(&bmp, false);
    EXPECT_GT(c.Calls, 0);
    ASSERT_EQ(bmp.Width(), 280);
    const TPoint right = c.DataPix(5.15, 0); // the last pivot's half cell
    EXPECT_EQ(At(&bmp, right.x() + c.LRim(), right.y() + c.TRim()), c.IsoColors->ColorElem(1000));

    // Through a base pointer, too: the export's bitmap is never the cache.
    TCustomRChart& base = c;
    TBitmap da;
    base.CopyToBitmapDAOnly(&da, false);
    EXPECT_EQ(At(&da, right.x(), right.y()), c.IsoColors->ColorElem(1000));

    // The canvas composition (SVG, printer) carries the field as a picture.
    QTemporaryDir dir;
    c.CopyToWMF(dir.filePath(QStringLiteral("plot.svg")), false);
    QFile svg(dir.filePath(QStringLiteral("plot.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<image"));
}

TEST(ContourRender, CanvasTwinsDrawWhatThePixelRowsGet) {
    TPlot c;
    c.SetIsoParams(0, 1, 0.1);
    for (const bool surface : {false, true}) {
        TBitmap rows(211, 141), canvas(211, 141);
        for (TBitmap* b : {&rows, &canvas}) {
            b->Canvas()->Brush()->SetColor(White);
            b->Canvas()->FillRect(Rect(0, 0, 211, 141));
        }
        rows.Canvas()->ReleasePainter();
        auto* px = reinterpret_cast<TRGB32*>(rows.ScanLine(0));
        const int stride = int(reinterpret_cast<TRGB32*>(rows.ScanLine(1)) - px);
        if (surface) {
            c.IsoColQuadSL(px, stride, 141, 0, 0, -4, -4, 6, 7, 0.0, 0.9, 0.3, 1.2, 5, 5);
            c.IsoColQuad(canvas.Canvas(), 0, 0, -4, -4, 6, 7, 0.0, 0.9, 0.3, 1.2, 5, 5);
        } else {
            c.IsoQuadSL(px, stride, 141, 0, 0, -4, -4, 6, 7, 0.0, 0.9, 0.3, 1.2, 5, 5);
            c.IsoQuad(canvas.Canvas(), 0, 0, -4, -4, 6, 7, 0.0, 0.9, 0.3, 1.2, 5, 5);
        }
        EXPECT_EQ(rows.Image(), canvas.Image()) << surface;
        EXPECT_GT(211 * 141 - CountOf(rows.Image(), White), 20) << surface;
    }
    // Writes outside the rows are dropped.
    TBitmap small(4, 3);
    small.Canvas()->ReleasePainter();
    auto* px = reinterpret_cast<TRGB32*>(small.ScanLine(0));
    c.IsoColQuadSL(px, 4, 3, 0, 0, -5.2, -5.2, 10.4, 10.4, 0, 1, 0, 1, 5, 5);
}

TEST(ContourRender, ColourBarAttachedBesideThePlot) {
    QWidget form;
    form.resize(300, 290);
    auto* plot = new TContourPlot(&form);
    plot->SetBounds(0, 0, 300, 210);
    auto* bar = new TColorScale(&form);
    bar->SetBounds(0, 210, 300, 75);
    plot->SetAttachedColorScale(bar);
    plot->OnEstimateZVal = [](TObject*, double x, double y, int, int, double& z, std::uint8_t& m) {
        z = std::sin(x / 2) * std::cos(y / 3) * 30;
        if (x > 2 && x < 4 && y > 2 && y < 4)
            m = 255;
    };
    plot->SetIsoParams(-30, 30, 6);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(bar->ScaleRangeLow(), -30.0);
    EXPECT_EQ(bar->ColorArray()->ColorElem(1000), plot->IsoColors->ColorElem(1000));
    GrabForReview(form, QStringLiteral("contour_with_bar"));
    plot->SetPlotMode(cpmDots);
    GrabForReview(form, QStringLiteral("contour_with_bar_dots"));
    plot->SetPlotMode(cpmColorSurfNoIpTransp);
    GrabForReview(form, QStringLiteral("contour_with_bar_flat"));
}

TEST(ContourRender, PrintedPageCarriesTheField) {
    TPlot c([](double, double, int, int) { return 0.3; });
    const TColor field = c.IsoColors->ColorElem(650);
    auto* raster = new TRasterPrinter(150);
    std::unique_ptr<TPrinter> previous = SetPrinter(std::unique_ptr<TPrinter>(raster));
    c.PrintIt(1.0, false);
    ASSERT_EQ(raster->Pages().size(), 1u);
    // The data area (211 x 141 screen pixels) at 150 / 96 device pixels each, nearly all field.
    EXPECT_GT(CountOf(raster->Pages().front(), field),
              int(0.8 * 211 * 141 * 150 * 150 / (96 * 96)));
    SetPrinter(std::move(previous));
}
