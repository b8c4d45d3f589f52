// The chart's exports: bitmaps and the clipboard (whole chart, data area, crosshairs, black and
// white), the BMP file and its name, the SVG recording, the printer (placement, scale, text
// size, a PDF page), and what an export leaves behind when it fails.

#include "RChartTestPictures.h"

#include "GraphicsClipboard.h"
#include "GraphicsMetafile.h"
#include "GraphicsPrinter.h"
#include "PrintDesktop.h"
#include "RtlExceptions.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;

// A shown 280 x 200 chart with coloured face and data area, a visible coloured X axis with a
// caption, a blue chart caption, world = data-area pixels on layer 1, a red data line, a red
// screen-coordinate text annotation and a green crosshair at data pixel (100, 60).
class TExportChart : public TWindowChart {
public:
    TExportChart() {
        SetWindCol(0xA0C0E0);
        SetChartCol(Yellow);
        SetChartCaption(QStringLiteral("Export"));
        Font()->SetColor(Blue);
        TScalePropsHoriz* x = GetScalePropsX(1);
        x->SetVisible(true);
        x->SetColorScale(Red);
        x->Font()->SetColor(Red);
        x->SetCaption(QStringLiteral("time"));
        PixelRanges(*this);
        SetDataColor(Red);
        Line(10.0, 10.0, 200.0, 140.0);
        SetAnnoMode(true);
        Text(20, 100, 10, QStringLiteral("Note"));
        Rectangle(150, 120, 400, 300); // reaches beyond the data area
        SetAnnoMode(false);
        CrossHairSetup(1, Green, chBoth, psSolid, 1);
        CrossHairSetPos(1, 100.0, 60.0);
        ShowChart(*this);
        ShowGraf();
    }
    using TCustomRChart::FSuppressPaint;
};

// Installs a service for a test's duration and puts the previous one back.
class TMemoryClipboardScope {
public:
    TMemoryClipboardScope() : FPrevious(SetClipboard(std::make_unique<TMemoryClipboard>())) {}
    ~TMemoryClipboardScope() { SetClipboard(std::move(FPrevious)); }

private:
    std::unique_ptr<TClipboard> FPrevious;
};

template <class P> class TPrinterScope {
public:
    template <class... A>
    explicit TPrinterScope(A&&... args)
        : FPrinter(new P(std::forward<A>(args)...)),
          FPrevious(SetPrinter(std::unique_ptr<TPrinter>(FPrinter))) {}
    ~TPrinterScope() { SetPrinter(std::move(FPrevious)); }
    P* operator->() const { return FPrinter; }
    P* Get() const { return FPrinter; }

private:
    P* FPrinter;
    std::unique_ptr<TPrinter> FPrevious;
};

// The data area of the control's picture.
QImage DataAreaOf(const TCustomRChart& c) {
    return c.ChartBmp()->Image().copy(c.LRim(), c.TRim(), c.Width() - c.LRim() - c.RRim() + 1,
                                      c.Height() - c.TRim() - c.BRim() + 1);
}

// Bounding box of the pixels that are not white.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != clWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Rows holding the colour.
int RowsWith(const QImage& image, TColor color) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) == color) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

void SaveForReview(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The SVG document drawn at its size on white, as a viewer shows it (the renderer smooths).
QImage RenderSvg(const QByteArray& svg, int width, int height) {
    QImage drawn(width, height, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QPainter p(&drawn);
    renderer.render(&p, QRectF(0, 0, width, height));
    return drawn;
}

QByteArray FileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An exported file kept beside the pictures for review.
void SaveFileForReview(const QString& file, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (!dir.isEmpty()) {
        const QString copy = QDir(dir).filePath(name);
        QFile::remove(copy);
        QFile::copy(file, copy);
    }
}

// The first page of a PDF file rendered by pdftoppm (poppler-utils) at dpi; null on failure.
QImage PdfPage(const QString& pdf, int dpi) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    EXPECT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils, scripts/install-deps)";
    const QString page = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, page});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(page + QStringLiteral(".png"));
}

// A shown 280 x 200 chart with a light face, a white data area, visible black axes and a blue
// curve y = mid + amplitude x sin(2 pi x / period) of `segments` straight pieces from world x0
// to x1, where world (x, y) is data-area pixel (x, y).
class TCurveChart : public TWindowChart {
public:
    static constexpr TColor Face = 0xA0C0E0;

    TCurveChart(double x0, double x1, int segments, double amplitude, double period) {
        SetWindCol(Face);
        SetChartCol(clWhite);
        SetChartCaption(QStringLiteral("Curve"));
        GetScalePropsX(1)->SetVisible(true);
        GetScalePropsY(1)->SetVisible(true);
        PixelRanges(*this);
        SetDataColor(Blue);
        const double mid = (Height() - TRim() - BRim() - ShadowWidth()) / 2.0;
        const auto y = [&](double x) {
            return mid + amplitude * std::sin(2 * std::numbers::pi * x / period);
        };
        MoveTo(x0, y(x0));
        for (int i = 1; i <= segments; ++i) {
            const double x = x0 + (x1 - x0) * i / segments;
            DrawTo(x, y(x));
        }
        ShowChart(*this);
        ShowGraf();
    }
    // The data area with its frame, in chart pixels.
    QRect DataAreaRect() const {
        return QRect(QPoint(LRim(), TRim()),
                     QPoint(Width() - RRim() - ShadowWidth(), Height() - BRim() - ShadowWidth()));
    }
};

// The point lists (polyline points, path coordinates) an SVG document draws in `colour`
// (#rrggbb) as stroke or fill, element by element.
std::vector<std::vector<QPointF>> GeometryIn(const QByteArray& svg, const QString& colour) {
    std::vector<std::vector<QPointF>> out;
    std::vector<bool> inColour{false};
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(?:\\.[0-9]+)?(?:e-?[0-9]+)?"));
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            inColour.pop_back();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const bool mine =
            a.value(QLatin1String("stroke")) == colour || a.value(QLatin1String("fill")) == colour;
        if (xml.name() == QLatin1String("g")) {
            inColour.push_back(inColour.back() || mine);
            continue;
        }
        if (!inColour.back() && !mine)
            continue;
        QString coords = a.value(QLatin1String("points")).toString();
        if (coords.isEmpty())
            coords = a.value(QLatin1String("d")).toString();
        std::vector<double> v;
        for (auto it = number.globalMatch(coords); it.hasNext();)
            v.push_back(it.next().captured().toDouble());
        std::vector<QPointF> points;
        for (std::size_t i = 0; i + 1 < v.size(); i += 2)
            points.emplace_back(v[i], v[i + 1]);
        if (!points.empty())
            out.push_back(points);
    }
    return out;
}

// Every setting an export swaps or holds is back.
void ExpectColoursBack(TExportChart& c) {
    EXPECT_EQ(c.WindColor(), TColor(0xA0C0E0));
    EXPECT_EQ(c.ChartColor(), Yellow);
    EXPECT_EQ(c.Font()->Color(), Blue);
    EXPECT_EQ(c.GetScalePropsX(1)->ColorScale(), Red);
    EXPECT_EQ(c.GetScalePropsX(1)->Font()->Color(), Red);
    EXPECT_FALSE(c.SuppressPaint());
    for (int L = 1; L <= MaxLayers; ++L) {
        EXPECT_EQ(c.ScaleX(L)->ForeignCanvas(), c.ChartBmp()->Canvas()) << L;
        EXPECT_EQ(c.ScaleY(L)->ForeignCanvas(), c.ChartBmp()->Canvas()) << L;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Bitmaps and the clipboard

TEST(RChartExport, BlackAndWhiteClipboardPictureAndColoursAfterwards) {
    const TMemoryClipboardScope clip;
    TExportChart c;
    const QImage screen = c.ChartBmp()->Image();
    c.CopyToClipboard(true);
    ASSERT_TRUE(Clipboard()->HasBitmap());
    TBitmap pasted;
    Clipboard()->GetBitmap(pasted);
    ASSERT_EQ(pasted.Width(), c.Width());
    ASSERT_EQ(pasted.Height(), c.Height());
    SaveForReview(pasted.Image(), QStringLiteral("export-bw-clipboard"));
    int black = 0;
    for (int y = 0; y < pasted.Height(); ++y)
        for (int x = 0; x < pasted.Width(); ++x) {
            const TColor p = At(&pasted, x, y);
            ASSERT_TRUE(p == clWhite || p == clBlack || p == clSilver)
                << x << "," << y << " " << std::hex << p;
            black += p == clBlack;
        }
    EXPECT_GT(black, 200); // axis, labels, caption, frame and items

    ExpectColoursBack(c);
    // The control still shows its colours; the next paint draws the same picture as before.
    c.PaintNow();
    EXPECT_EQ(c.ChartBmp()->Image(), screen);
    EXPECT_EQ(At(c.ChartBmp(), 2, 2), TColor(0xA0C0E0));
}

TEST(RChartExport, WholeChartBitmapEqualsTheScreenWithCrosshairsAsked) {
    TExportChart c;
    const QImage screen = c.ChartBmp()->Image();
    TBitmap bmp;
    c.CopyToBitmap(&bmp, false, true);
    EXPECT_EQ(bmp.Image(), screen);
    c.CopyToBitmap(&bmp, false);
    EXPECT_NE(bmp.Image(), screen);
    EXPECT_EQ(CountOf(bmp.Image(), Green), 0);

    c.FSuppressPaint = true;
    c.CopyToBitmap(nullptr, false, true); // nothing at all
    EXPECT_TRUE(c.SuppressPaint());
}

TEST(RChartExport, DataAreaExportsPutTheCrosshairWhereTheScreenHasIt) {
    const TMemoryClipboardScope clip;
    TExportChart c;
    const QImage screenData = DataAreaOf(c);
    ASSERT_GT(CountOf(screenData, Green), 100);

    TBitmap bmp;
    c.CopyToBitmapDAOnly(&bmp, false, true);
    EXPECT_EQ(bmp.Image(), screenData);
    EXPECT_EQ(At(&bmp, 100, 30), Green); // the vertical line through data pixel 100
    EXPECT_EQ(At(&bmp, 30, 60), Green);  // the horizontal line through data pixel 60

    c.CopyToClipboardDAOnly(false, true);
    TBitmap pasted;
    Clipboard()->GetBitmap(pasted);
    EXPECT_EQ(pasted.Image(), screenData);
    SaveForReview(pasted.Image(), QStringLiteral("export-data-area"));
}

// ---------------------------------------------------------------------------
// Files

TEST(RChartExport, BmpFileNamesAndPicture) {
    QTemporaryDir dir;
    TExportChart c;
    const QImage screen = c.ChartBmp()->Image();
    struct Case {
        const char* Given;
        const char* Written;
    };
    const Case cases[] = {{"plot", "plot.bmp"}, {"a.b.c", "a.bmp"}, {"x.png", "x.bmp"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Given);
        c.CopyToBMP(dir.filePath(QString::fromLatin1(k.Given)), false);
        const QString written = dir.filePath(QString::fromLatin1(k.Written));
        ASSERT_TRUE(QFile::exists(written));
        TBitmap read;
        read.LoadFromFile(written);
        EXPECT_EQ(read.Width(), c.Width());
        EXPECT_EQ(read.Height(), c.Height());
        EXPECT_EQ(read.Image(), c.ChartBmp()->Image());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.b.c.bmp"))));
    // The screen's picture without its crosshair.
    EXPECT_EQ(CountOf(c.ChartBmp()->Image(), Green), 0);
    EXPECT_GT(CountOf(screen, Green), 100);
}

TEST(RChartExport, SvgFileCoversTheControlClipsItemsAndPlacesTexts) {
    QTemporaryDir dir;
    TExportChart c;
    c.CopyToWMF(dir.filePath(QStringLiteral("chart.final.png")), false);
    const QString name = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(QFile::exists(name));
    const QByteArray text = FileBytes(name);
    QSvgRenderer svg(text);
    ASSERT_TRUE(svg.isValid());
    EXPECT_GE(svg.defaultSize().width(), c.Width());
    EXPECT_GE(svg.defaultSize().height(), c.Height());
    const QImage drawn = RenderSvg(text, c.Width(), c.Height());
    SaveForReview(drawn, QStringLiteral("export-svg"));
    const QImage screen = c.ChartBmp()->Image();
    // Face and data-area colours where the screen has them.
    EXPECT_EQ(At(drawn, 3, 3), TColor(0xA0C0E0));
    EXPECT_EQ(At(drawn, c.LRim() + 5, c.TRim() + 5), Yellow);
    // The rectangle reaching beyond the data area ends at its edge.
    const int right = c.Width() - c.RRim();
    EXPECT_EQ(At(drawn, right + 3, c.TRim() + 130), TColor(0xA0C0E0));
    EXPECT_EQ(At(drawn, c.LRim() + 175, c.Height() - 3), TColor(0xA0C0E0));
    // The data area's frame as on the screen, right side included (the renderer smooths it
    // over neighbouring pixels: far darker than the face and the data area beside it).
    const auto darkNear = [&](int x, int y) {
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(drawn.pixel(x + dx, y + dy)));
        return darkest;
    };
    EXPECT_LT(darkNear(right, c.TRim() + 50), 150);
    EXPECT_LT(darkNear(c.LRim() + 50, c.TRim()), 150);
    // The text annotation covers the same rows and columns as on the screen.
    const auto redBox = [](const QImage& image, QRect area) {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    const QRect textArea(c.LRim() + 5, c.TRim() + 85, 60, 30);
    const QRect onScreen = redBox(screen, textArea);
    const QRect inSvg = redBox(drawn, textArea);
    ASSERT_FALSE(onScreen.isEmpty());
    EXPECT_NEAR(inSvg.left(), onScreen.left(), 1);
    EXPECT_NEAR(inSvg.top(), onScreen.top(), 1);
    EXPECT_NEAR(inSvg.right(), onScreen.right(), 2);
    EXPECT_NEAR(inSvg.bottom(), onScreen.bottom(), 2);
    // No crosshairs in a recording.
    EXPECT_FALSE(text.contains("#00ff00"));
    EXPECT_TRUE(text.contains("#ff0000"));
    ExpectColoursBack(c);
}

// A curve running far beyond the axis ranges on every side: the SVG file holds none of it
// beyond the data area, and its picture has there what the bitmap export has (the renderer
// smooths edges: a pixel may blend the colours the bitmap has around it, but no blue).
TEST(RChartExport, SvgHoldsNothingBeyondTheDataArea) {
    QTemporaryDir dir;
    TCurveChart c(-160, 470, 200, 150, 90);
    const QRect area = c.DataAreaRect();
    GrabForReview(c, QStringLiteral("export-curve-screen"));
    c.CopyToBMP(dir.filePath(QStringLiteral("curve")), false);
    const QImage bitmap(dir.filePath(QStringLiteral("curve.bmp")));
    ASSERT_EQ(bitmap.size(), QSize(c.Width(), c.Height()));
    SaveForReview(bitmap, QStringLiteral("export-curve-bmp"));
    c.CopyToWMF(dir.filePath(QStringLiteral("curve")), false);
    const QByteArray svg = FileBytes(dir.filePath(QStringLiteral("curve.svg")));
    SaveFileForReview(dir.filePath(QStringLiteral("curve.svg")),
                      QStringLiteral("export-curve.svg"));
    const QImage drawn = RenderSvg(svg, c.Width(), c.Height());
    SaveForReview(drawn, QStringLiteral("export-curve-svg"));

    const auto blueness = [](QRgb p) { return qBlue(p) - std::max(qRed(p), qGreen(p)); };
    // The caption above the data area: the renderer lays a text out with its own (unhinted)
    // glyph advances, so its letters may stand up to three pixels from the screen's.
    QRect caption;
    for (int y = 0; y < area.top(); ++y)
        for (int x = area.left(); x < c.Width(); ++x)
            if (At(bitmap, x, y) != TCurveChart::Face)
                caption |= QRect(x, y, 1, 1);
    ASSERT_FALSE(caption.isEmpty());
    caption.adjust(-3, -1, 3, 1);
    int compared = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (area.contains(x, y))
                continue;
            const int reach = caption.contains(x, y) ? 3 : 1;
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0}, bluest = -255;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const QPoint n(std::clamp(x + dx, 0, c.Width() - 1),
                                   std::clamp(y + dy, 0, c.Height() - 1));
                    const QRgb b = bitmap.pixel(n);
                    const int ch[3] = {qRed(b), qGreen(b), qBlue(b)};
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], ch[k]);
                        hi[k] = std::max(hi[k], ch[k]);
                    }
                    bluest = std::max(bluest, blueness(b));
                }
            const QRgb d = drawn.pixel(x, y);
            const int ch[3] = {qRed(d), qGreen(d), qBlue(d)};
            constexpr int tolerance = 4;
            bool blend = blueness(d) <= bluest + tolerance;
            for (int k = 0; k < 3; ++k)
                blend = blend && ch[k] >= lo[k] - tolerance && ch[k] <= hi[k] + tolerance;
            EXPECT_TRUE(blend) << "(" << x << ", " << y << ") is " << std::hex << d
                               << " where the bitmap has " << bitmap.pixel(x, y);
            ++compared;
        }
    EXPECT_GT(compared, 20000);
    // Inside, the curve is there (smoothed: pixels where blue clearly dominates).
    int blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            blue += blueness(drawn.pixel(x, y)) > 128;
    EXPECT_GT(blue, 100);

    // Nothing blue in the file lies beyond the data area.
    const std::vector<std::vector<QPointF>> curve = GeometryIn(svg, QStringLiteral("#0000ff"));
    ASSERT_FALSE(curve.empty());
    const QRectF kept = QRectF(area).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const auto& element : curve)
        for (const QPointF& p : element)
            EXPECT_TRUE(kept.contains(p)) << p.x() << ", " << p.y();

    // The printed page, for a reviewer beside the other pictures.
    const QString pdf = dir.filePath(QStringLiteral("curve.pdf"));
    {
        const TPrinterScope<TQtPrinter> printer(pdf, 300);
        c.PrintIt(1.0, false);
    }
    const QImage page = PdfPage(pdf, 300);
    ASSERT_FALSE(page.isNull());
    const QRect chartOnPage = InkBox(page);
    SaveForReview(page.copy(chartOnPage), QStringLiteral("export-curve-pdf"));
    // No blue beyond the data area on paper either (the printer clips by itself).
    const double k = 300.0 / 96;
    const QRect areaOnPage(chartOnPage.left() + int(area.left() * k) - 2,
                           chartOnPage.top() + int(area.top() * k) - 2, int(area.width() * k) + 5,
                           int(area.height() * k) + 5);
    int blueOutside = 0;
    for (int y = chartOnPage.top(); y <= chartOnPage.bottom(); ++y)
        for (int x = chartOnPage.left(); x <= chartOnPage.right(); ++x)
            blueOutside += !areaOnPage.contains(x, y) && blueness(page.pixel(x, y)) > 60;
    EXPECT_EQ(blueOutside, 0);
}

// On vector devices a curve is one path through its points: in the SVG the polylines of a
// 200-segment curve join exactly and run forwards point by point, and the PDF printed at 300
// dots per inch shows the curve without a gap.
TEST(RChartExport, CurvesStayWholeInSvgAndPdf) {
    QTemporaryDir dir;
    TCurveChart c(10, 210, 200, 60, 100);
    c.CopyToWMF(dir.filePath(QStringLiteral("curve")), false);
    const QByteArray svg = FileBytes(dir.filePath(QStringLiteral("curve.svg")));
    const std::vector<std::vector<QPointF>> pieces = GeometryIn(svg, QStringLiteral("#0000ff"));
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), 2u) << "a batch holds 200 points";
    std::vector<QPointF> path = pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].front(), path.back()) << "piece " << i << " starts where the last ends";
        path.insert(path.end(), pieces[i].begin() + 1, pieces[i].end());
    }
    EXPECT_EQ(path.size(), 201u);
    for (std::size_t i = 1; i < path.size() && path.size() == 201u; ++i)
        EXPECT_EQ(path[i].x(), path[i - 1].x() + 1) << i;

    const QString pdf = dir.filePath(QStringLiteral("curve.pdf"));
    {
        const TPrinterScope<TQtPrinter> printer(pdf, 300);
        c.PrintIt(1.0, false);
    }
    const QImage page = PdfPage(pdf, 300);
    ASSERT_FALSE(page.isNull());
    SaveForReview(page.copy(InkBox(page)), QStringLiteral("export-curve-whole-pdf"));
    // The curve's blue pixels are one connected piece that spans it.
    const auto blue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 140 && qGreen(p) < 140; };
    const int w = page.width(), h = page.height();
    std::vector<char> seen(std::size_t(w) * h, 0);
    std::vector<QRect> inked;
    std::vector<QPoint> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[std::size_t(y) * w + x] || !blue(page.pixel(x, y)))
                continue;
            QRect box;
            todo.assign(1, QPoint(x, y));
            seen[std::size_t(y) * w + x] = 1;
            while (!todo.empty()) {
                const QPoint q = todo.back();
                todo.pop_back();
                box |= QRect(q, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n = q + QPoint(dx, dy);
                        if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                            continue;
                        char& s = seen[std::size_t(n.y()) * w + n.x()];
                        if (!s && blue(page.pixel(n))) {
                            s = 1;
                            todo.push_back(n);
                        }
                    }
            }
            inked.push_back(box);
        }
    ASSERT_EQ(inked.size(), 1u) << "the curve breaks into " << inked.size() << " pieces";
    EXPECT_GT(inked.front().width(), 600); // 200 screen pixels at 300 / 96
}

TEST(RChartExport, SvgOnTheClipboard) {
    const TMemoryClipboardScope clip;
    TExportChart c;
    c.CopyToClipboardWMF(true);
    TMetafile mf;
    ASSERT_TRUE(Clipboard()->GetMetafile(mf));
    EXPECT_TRUE(QSvgRenderer(mf.Svg()).isValid());
    EXPECT_FALSE(mf.Svg().contains("#ff0000")); // black and white
    ExpectColoursBack(c);
}

TEST(RChartExport, FailedExportsRestoreAndPassTheErrorOn) {
    QTemporaryDir dir;
    TExportChart c;
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/chart"));
    EXPECT_THROW(c.CopyToBMP(bad, true), EInvalidGraphic);
    ExpectColoursBack(c);
    EXPECT_THROW(c.CopyToWMF(bad, true), EInOutError);
    ExpectColoursBack(c);

    const TPrinterScope<TRasterPrinter> printer(300);
    printer->BeginDoc(); // a job already running refuses the chart's own
    EXPECT_THROW(c.PrintIt(1.0, true), EPrinter);
    ExpectColoursBack(c);
    printer->EndDoc();
}

// ---------------------------------------------------------------------------
// Printer

TEST(RChartExport, PrintItCentresTheChartAtItsPhysicalSize) {
    TExportChart c;
    c.SetChartCaption(QString());
    c.setObjectName(QStringLiteral("NoiseChart"));
    const TPrinterScope<TRasterPrinter> printer(600);
    c.PrintIt(1.0, false);
    ASSERT_EQ(printer->Pages().size(), 1u);
    EXPECT_EQ(printer->Title(), QStringLiteral("NoiseChart"));
    const QImage& page = printer->Pages().front();
    // The face's 1-pixel outline becomes a pen 6.25 device pixels wide astride the edges, so
    // the ink reaches up to 4 pixels beyond the placed rectangle.
    const QRect box = InkBox(page);
    const QRect placed((printer->PhysicalPageWidth() - 1750) / 2, 300, 1750, 1250);
    EXPECT_NEAR(box.left(), placed.left(), 4);
    EXPECT_NEAR(box.top(), placed.top(), 4);
    EXPECT_NEAR(box.right(), placed.right(), 4);
    EXPECT_NEAR(box.bottom(), placed.bottom(), 4);
    SaveForReview(page.copy(box).scaled(box.width() / 4, box.height() / 4, Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation),
                  QStringLiteral("export-printer"));
    EXPECT_FALSE(c.SuppressPaint());
}

TEST(RChartExport, OpenPrinterPlacesChartsOneAfterAnotherWithScaledTexts) {
    TExportChart c;
    const TPrinterScope<TRasterPrinter> printer(600);
    printer->BeginDoc();
    TCanvas* canvas = printer->Canvas();
    canvas->Font()->SetName(QStringLiteral("DejaVu Serif"));
    canvas->Pen()->SetColor(Green);
    int x = 100, y = 100;
    c.CopyToOpenPrinter(x, y, 1.0, false);
    EXPECT_EQ(x, 1850);
    EXPECT_EQ(y, 1350);
    c.CopyToOpenPrinter(x, y, 0.5, false);
    EXPECT_EQ(x, 1850 + 875);
    EXPECT_EQ(y, 1350 + 625);
    // The caller's canvas is as it was.
    EXPECT_EQ(canvas->WindowExt(), QSize(1, 1));
    EXPECT_EQ(canvas->ViewportExt(), QSize(1, 1));
    EXPECT_EQ(canvas->ViewportOrg(), TPoint(0, 0));
    EXPECT_EQ(canvas->Font()->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(canvas->Pen()->Color(), Green);
    EXPECT_FALSE(canvas->HasClipRect());
    printer->EndDoc();

    const QImage& page = printer->Pages().front();
    const auto expectNear = [](QRect box, QRect placed) {
        EXPECT_NEAR(box.left(), placed.left(), 4);
        EXPECT_NEAR(box.top(), placed.top(), 4);
        EXPECT_NEAR(box.right(), placed.right(), 4);
        EXPECT_NEAR(box.bottom(), placed.bottom(), 4);
    };
    // The first chart ends where the second begins (each box is cut at the other's corner).
    expectNear(InkBox(page.copy(0, 0, 1850, 1350)), QRect(100, 100, 1750, 1250));
    expectNear(InkBox(page.copy(1850, 1350, 1000, 1000)), QRect(0, 0, 875, 625));
    EXPECT_EQ(At(page, 2000, 200), clWhite); // right of the first chart, above the second
    EXPECT_EQ(At(page, 200, 1500), clWhite); // below the first chart
    // The blue caption: its screen height times 600 / 96, and half that at ScaleF 0.5.
    const int screenRows = RowsWith(c.ChartBmp()->Image(), Blue);
    ASSERT_GT(screenRows, 5);
    const int bigRows = RowsWith(page.copy(100, 100, 1750, 1250), Blue);
    const int smallRows = RowsWith(page.copy(1850, 1350, 875, 625), Blue);
    EXPECT_NEAR(bigRows, screenRows * 6.25, screenRows * 6.25 * 0.2);
    EXPECT_NEAR(smallRows, screenRows * 3.125, screenRows * 3.125 * 0.2);
    SaveForReview(page.copy(0, 0, 2800, 2000)
                      .scaled(700, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                  QStringLiteral("export-open-printer"));
}

TEST(RChartExport, PdfPrinterPageRenders) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    TExportChart c;
    {
        const TPrinterScope<TQtPrinter> printer(pdf, 300);
        c.PrintIt(1.0, false);
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QImage page = PdfPage(pdf, 72);
    ASSERT_FALSE(page.isNull());
    SaveForReview(page, QStringLiteral("export-pdf-page"));
    // At 72 pixels per inch the chart is 280 x 200 screen pixels x 72 / 96.
    const QRect box = InkBox(page);
    EXPECT_NEAR(box.width(), 210, 3);
    EXPECT_NEAR(box.height(), 150, 3);
    // Half an inch down from the printable area, which may begin below the sheet's edge.
    EXPECT_GE(box.top(), 33);
    EXPECT_LE(box.top(), 72);
}
