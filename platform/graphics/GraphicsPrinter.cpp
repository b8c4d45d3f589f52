// The print job, the QPrinter and raster printers, and the process-wide printer.

#include "GraphicsPrinter.h"
#include "GraphicsService.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

TPrinter::~TPrinter() = default;

TCanvasDevice TPrinter::DeviceOf(QPaintDevice* device, QImage* image) const {
    TCanvasDevice d;
    d.Device = device;
    d.Image = image;
    d.PixelsPerInchX = XResolution();
    d.PixelsPerInchY = YResolution();
    d.Printer = true;
    d.PhysicalPage = QSize(PhysicalPageWidth(), PhysicalPageHeight());
    return d;
}

void TPrinter::BeginDoc(const QString& title) {
    if (FPrinting) throw EPrinter(QStringLiteral("Printing in progress"));
    FTitle = title;
    if (!StartJob()) {
        FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
        throw EPrinter(QStringLiteral("Printer cannot start the job \"%1\"").arg(title));
    }
    FPrinting = true;
    FPageNumber = 1;
}

void TPrinter::NewPage() {
    if (!FPrinting) throw EPrinter(QStringLiteral("Printing not in progress"));
    StartPage();
    ++FPageNumber;
}

void TPrinter::EndDoc() {
    if (!FPrinting) throw EPrinter(QStringLiteral("Printing not in progress"));
    FCanvas.ReleasePainter();
    FinishJob();
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
    FPrinting = false;
}

// ---------------------------------------------------------------------------

TQtPrinter::TQtPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
}

TQtPrinter::TQtPrinter(const QString& pdfFileName, int resolution)
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(pdfFileName);
    FPrinter->setResolution(resolution);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
}

TQtPrinter::~TQtPrinter() {
    FCanvas.ReleasePainter();
    FCanvas.AttachDevice(TCanvasDevice{});
}

int TQtPrinter::XResolution() const { return FPrinter->logicalDpiX(); }
int TQtPrinter::YResolution() const { return FPrinter->logicalDpiY(); }
int TQtPrinter::PageWidth() const { return FPrinter->width(); }
int TQtPrinter::PageHeight() const { return FPrinter->height(); }
int TQtPrinter::PhysicalPageWidth() const {
    return FPrinter->pageLayout().fullRectPixels(FPrinter->resolution()).width();
}
int TQtPrinter::PhysicalPageHeight() const {
    return FPrinter->pageLayout().fullRectPixels(FPrinter->resolution()).height();
}

bool TQtPrinter::StartJob() {
    FPrinter->setDocName(Title());
    FCanvas.AttachDevice(DeviceOf(FPrinter.get(), nullptr));
    return FCanvas.ActivePainter() != nullptr;
}

void TQtPrinter::StartPage() {
    FCanvas.ActivePainter();
    FPrinter->newPage();
}

void TQtPrinter::FinishJob() {}

// ---------------------------------------------------------------------------

TRasterPrinter::TRasterPrinter(int resolution, double widthInches, double heightInches)
    : FResolution(std::max(1, resolution)),
      FSize(int(std::lround(widthInches * FResolution)), int(std::lround(heightInches * FResolution))) {
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
}

TRasterPrinter::~TRasterPrinter() { FCanvas.AttachDevice(TCanvasDevice{}); }

bool TRasterPrinter::StartJob() {
    FPages.clear();
    FPage = QImage(FSize, QImage::Format_RGB32);
    if (FPage.isNull()) return false;
    FPage.fill(0xFFFFFFFFu);
    FCanvas.AttachDevice(DeviceOf(&FPage, &FPage));
    return true;
}

void TRasterPrinter::StartPage() {
    FCanvas.ReleasePainter();
    FPages.push_back(FPage.copy());
    FPage.fill(0xFFFFFFFFu);
}

void TRasterPrinter::FinishJob() {
    FPages.push_back(FPage);
    FPage = QImage();
}

// ---------------------------------------------------------------------------

TPrinter* Printer() { return TReplaceableService<TPrinter, TQtPrinter>::Get(); }

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer) {
    return TReplaceableService<TPrinter, TQtPrinter>::Set(std::move(printer));
}
