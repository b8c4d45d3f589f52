// Metafile, printers, clipboard and screen.

#include "GraphicsClipboard.h"
#include "GraphicsMetafile.h"
#include "GraphicsPrinter.h"
#include "GraphicsScreen.h"
#include "GraphicsTestSupport.h"
#include "PrintDesktop.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GraphicsMetafile, RecordsValidSvgOfItsSize) {
    QTemporaryDir dir;
    TMetafile metafile;
    metafile.SetSize(200, 100);
    {
        TMetafileCanvas canvas(&metafile);
        EXPECT_EQ(canvas.PixelsPerInchX(), 96);
        canvas.Brush()->SetColor(clRed);
        canvas.Rectangle(10, 10, 190, 90);
        canvas.TextOut(20, 20, "metafile");
        canvas.MoveTo(0, 0);
        canvas.LineTo(200, 100);
    }
    ASSERT_FALSE(metafile.Empty());
    const QString name = dir.filePath("chart.svg");
    metafile.SaveToFile(name);
    QSvgRenderer renderer(name);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(200, 100));
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 200, 100));
    EXPECT_TRUE(metafile.Svg().contains("metafile"));
}

// The SVG engine records no clip: the canvas cuts every kind of drawing to it, so the rendered
// recording has nothing beyond the clip.
TEST(GraphicsMetafile, RecordingHoldsNothingBeyondTheClip) {
    TMetafile metafile;
    metafile.SetSize(200, 160);
    const QRect clip(40, 30, 120, 100);
    auto picture = FilledBitmap(20, 20, clGreen);
    {
        TMetafileCanvas c(&metafile);
        c.SetClipRect(Rect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1));
        c.Pen()->SetColor(clRed);
        c.Brush()->SetColor(clBlue);
        c.MoveTo(0, 0);
        c.LineTo(199, 150);
        c.Polyline({TPoint(-50, 80), TPoint(100, 0), TPoint(250, 80), TPoint(100, 200)});
        c.Rectangle(20, 20, 80, 60);
        c.Ellipse(120, 100, 190, 150);
        c.Polygon({TPoint(10, 120), TPoint(60, 100), TPoint(60, 150)});
        c.Pie(130, 10, 190, 70, 190, 40, 160, 10);
        c.Arc(20, 90, 80, 150, 20, 120, 80, 120);
        c.Pen()->SetStyle(psDash);
        c.MoveTo(100, 20);
        c.LineTo(100, 150);
        c.Pen()->SetStyle(psSolid);
        c.Pen()->SetWidth(5);
        c.MoveTo(20, 125);
        c.LineTo(180, 45);
        c.Pen()->SetWidth(1);
        c.FillRect(Rect(150, 140, 190, 160));
        c.Font()->SetColor(clRed);
        c.Brush()->SetColor(clYellow);
        c.TextOut(120, 80, "Beyond the clip");
        c.StretchDraw(Rect(150, 0, 190, 40), picture.get());
        c.SetPixels(10, 10, clRed);
        c.RemoveClipRect();
    }
    // Drawn four times as large, so that the renderer strokes lines by their exact area (at
    // 1:1 its one-pixel lines shade the neighbouring row or column as well).
    constexpr int k = 4;
    QImage drawn(200 * k, 160 * k, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        QSvgRenderer(metafile.Svg()).render(&p);
    }
    const QRect clipDrawn(clip.topLeft() * k, clip.size() * k);
    int inside = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const bool white = drawn.pixel(x, y) == qRgb(255, 255, 255);
            if (clipDrawn.contains(x, y))
                inside += !white;
            else
                EXPECT_TRUE(white) << x << ", " << y;
        }
    EXPECT_GT(inside, 2000 * k * k);
    // The pieces of lines inside stay lines.
    EXPECT_TRUE(metafile.Svg().contains("<polyline"));
}

// Strokes on a vector device lie on the pixel centres: the rendered recording of one-pixel
// lines and outlined rectangles covers whole pixels, those the bitmap sets (a line keeps its end
// pixel there), and a rectangle no more. Corners are left out: Qt's renderer draws those of
// one-pixel outlines and polylines short.
TEST(GraphicsMetafile, StrokesCoverThePixelsOfTheBitmap) {
    const auto draw = [](TCanvas& c) {
        c.Pen()->SetColor(clRed);
        c.Brush()->SetColor(clBlue);
        c.Rectangle(10, 10, 60, 40);
        c.Brush()->SetColor(clRed);
        c.Rectangle(70, 10, 90, 40); // outlined in its fill colour
        c.Brush()->SetStyle(bsClear);
        c.Rectangle(10, 50, 90, 70);
        c.MoveTo(10, 80);
        c.LineTo(90, 80);
        c.Polyline({TPoint(10, 90), TPoint(50, 90), TPoint(50, 110)});
    };
    TBitmap bitmap;
    bitmap.SetSize(100, 120);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(Rect(0, 0, 100, 120));
    draw(*bitmap.Canvas());
    TMetafile metafile;
    metafile.SetSize(100, 120);
    {
        TMetafileCanvas c(&metafile);
        draw(c);
    }
    QImage drawn(100, 120, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(metafile.Svg()).render(&p);
    }
    const QList<QPoint> ends = {{90, 80}, {50, 110}};
    const QList<QPoint> corners = {{10, 10}, {59, 10}, {10, 39}, {59, 39}, {10, 50},
                                   {89, 50}, {10, 69}, {89, 69}, {50, 90}};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 100; ++x) {
            if (corners.contains(QPoint(x, y)))
                continue;
            const QRgb expected =
                ends.contains(QPoint(x, y)) ? qRgb(255, 0, 0) : bitmap.Image().pixel(x, y);
            EXPECT_EQ(drawn.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF)
                << x << ", " << y << std::hex << ": " << drawn.pixel(x, y);
        }
}

TEST(GraphicsPrinter, PdfJobOfTwoPagesGivesTwoPages) {
    QTemporaryDir dir;
    const QString name = dir.filePath("job.pdf");
    TQtPrinter printer(name, 300);
    EXPECT_EQ(printer.XResolution(), 300);
    printer.BeginDoc("Two pages");
    EXPECT_TRUE(printer.Printing());
    EXPECT_TRUE(printer.Canvas()->IsPrinterCanvas());
    EXPECT_EQ(printer.Canvas()->Font()->PixelsPerInch(), 300);
    printer.Canvas()->TextOut(100, 100, "page 1");
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.Canvas()->TextOut(100, 100, "page 2");
    printer.EndDoc();
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page>") +
                  pdf.count("/Type /Page "),
              2);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
}

TEST(GraphicsPrinter, RasterPrinterPagesAreImagesAtItsResolution) {
    TRasterPrinter printer(200, 2.0, 1.0);
    TCanvas* canvas = printer.Canvas();
    EXPECT_TRUE(canvas->IsPrinterCanvas());
    EXPECT_EQ(canvas->PixelsPerInchY(), 200);
    EXPECT_EQ(canvas->PhysicalPageWidth(), 400);
    EXPECT_EQ(printer.PageHeight(), 200);
    printer.BeginDoc("raster");
    EXPECT_THROW(printer.BeginDoc("again"), EPrinter);
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect({0, 0, 10, 10});
    printer.NewPage();
    canvas->Pen()->SetColor(clBlue);
    canvas->MoveTo(0, 50);
    canvas->LineTo(400, 50);
    printer.EndDoc();
    ASSERT_EQ(printer.Pages().size(), 2u);
    EXPECT_EQ(printer.Pages()[0].size(), QSize(400, 200));
    EXPECT_EQ(printer.Pages()[0].pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(printer.Pages()[1].pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(printer.Pages()[1].pixel(399, 50), qRgb(0, 0, 255));
    TBitmap bitmap(4, 4);
    EXPECT_FALSE(bitmap.Canvas()->IsPrinterCanvas());
}

TEST(GraphicsPrinter, ThePrinterIsReplaceable) {
    auto previous = SetPrinter(std::make_unique<TRasterPrinter>(300));
    EXPECT_EQ(Printer()->XResolution(), 300);
    SetPrinter(std::move(previous));
}

TEST(GraphicsClipboard, MemoryClipboardHoldsTextBitmapAndMetafile) {
    auto previous = SetClipboard(std::make_unique<TMemoryClipboard>());
    Clipboard()->SetAsText("flux");
    EXPECT_EQ(Clipboard()->AsText(), "flux");
    EXPECT_FALSE(Clipboard()->HasBitmap());
    auto bmp = FilledBitmap(3, 2, clRed);
    Clipboard()->Assign(*bmp);
    EXPECT_TRUE(Clipboard()->HasBitmap());
    EXPECT_FALSE(Clipboard()->HasText());
    TBitmap copy;
    Clipboard()->GetBitmap(copy);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 1), clRed);
    TMetafile metafile;
    metafile.SetSize(10, 10);
    {
        TMetafileCanvas canvas(&metafile);
        canvas.Rectangle(0, 0, 5, 5);
    }
    Clipboard()->Assign(metafile);
    TMetafile pasted;
    ASSERT_TRUE(Clipboard()->GetMetafile(pasted));
    EXPECT_EQ(pasted.Svg(), metafile.Svg());
    SetClipboard(std::move(previous));
}

TEST(GraphicsScreen, FixedResolutionFontsAndCursorSlots) {
    EXPECT_EQ(Screen()->PixelsPerInch(), 96);
    EXPECT_TRUE(Screen()->Fonts().contains("DejaVu Sans"));
    Screen()->SetCursors(1, QCursor(Qt::OpenHandCursor));
    EXPECT_EQ(Screen()->Cursors(1).shape(), Qt::OpenHandCursor);
    EXPECT_EQ(Screen()->Cursors(crCross).shape(), Qt::CrossCursor);
    Screen()->SetCursor(1);
    EXPECT_EQ(Screen()->Cursor(), 1);
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

} // namespace
