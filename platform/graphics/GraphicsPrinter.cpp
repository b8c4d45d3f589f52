// The print job, the raster printer and the process-wide printer.

#include "GraphicsPrinter.h"

#include <QScopeGuard>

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
    if (FPrinting)
        throw EPrinter(QStringLiteral("Printing in progress"));
    FTitle = title;
    if (!StartJob()) {
        FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
        throw EPrinter(QStringLiteral("Printer cannot start the job \"%1\"").arg(title));
    }
    FPrinting = true;
    FPageNumber = 1;
}

void TPrinter::NewPage() {
    if (!FPrinting)
        throw EPrinter(QStringLiteral("Printing not in progress"));
    StartPage();
    ++FPageNumber;
}

void TPrinter::EndDoc() {
    if (!FPrinting)
        throw EPrinter(QStringLiteral("Printing not in progress"));
    FCanvas.ReleasePainter();
    // The job is over also when finishing it fails (a file that cannot be written).
    const auto over = qScopeGuard([this] {
        FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
        FPrinting = false;
    });
    FinishJob();
}

// ---------------------------------------------------------------------------

TRasterPrinter::TRasterPrinter(int resolution, double widthInches, double heightInches)
    : FResolution(std::max(1, resolution)), FSize(int(std::lround(widthInches * FResolution)),
                                                  int(std::lround(heightInches * FResolution))) {
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
}

TRasterPrinter::~TRasterPrinter() {
    FCanvas.AttachDevice(TCanvasDevice{});
}

bool TRasterPrinter::StartJob() {
    FPages.clear();
    FPage = QImage(FSize, QImage::Format_RGB32);
    if (FPage.isNull())
        return false;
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

namespace {
std::unique_ptr<TPrinter>& PrinterSlot() {
    static std::unique_ptr<TPrinter> slot;
    return slot;
}

std::function<std::unique_ptr<TPrinter>()>& PrinterFactory() {
    static std::function<std::unique_ptr<TPrinter>()> factory;
    return factory;
}
} // namespace

TPrinter* Printer() {
    auto& slot = PrinterSlot();
    if (!slot)
        slot = PrinterFactory() ? PrinterFactory()() : std::make_unique<TRasterPrinter>(300);
    return slot.get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer) {
    std::swap(PrinterSlot(), printer);
    return printer;
}

void SetDefaultPrinterFactory(std::function<std::unique_ptr<TPrinter>()> factory) {
    PrinterFactory() = std::move(factory);
}
