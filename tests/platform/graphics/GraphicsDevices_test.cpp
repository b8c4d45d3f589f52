// Metafile, printers, clipboard and screen.

#include "GraphicsClipboard.h"
#include "GraphicsMetafile.h"
#include "GraphicsPrinter.h"
#include "GraphicsScreen.h"
#include "GraphicsTestSupport.h"
#include "PrintDesktop.h"

#include <QFile>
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
