// The QPrinter-backed printer and its installation as the default printer.

#include "PrintDesktop.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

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

int TQtPrinter::XResolution() const {
    return FPrinter->logicalDpiX();
}
int TQtPrinter::YResolution() const {
    return FPrinter->logicalDpiY();
}
int TQtPrinter::PageWidth() const {
    return FPrinter->width();
}
int TQtPrinter::PageHeight() const {
    return FPrinter->height();
}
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

// QPrinter sends the job when the canvas ends its painter: nothing is left to do here.
void TQtPrinter::FinishJob() {}

void InstallDesktopPrinter() {
    SetDefaultPrinterFactory([] { return std::make_unique<TQtPrinter>(); });
}
