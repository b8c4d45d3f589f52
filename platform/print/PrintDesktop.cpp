// The QPrinter-backed printer and its installation as the default printer.

#include "PrintDesktop.h"

#include "OsFiles.h"
#include "RtlExceptions.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// True when the file behind fd (open for writing only) ends with the end-of-file mark of a PDF:
// QPrinter reports no failed write, and its writer stops at the first one, so a PDF cut short
// lacks the mark.
bool EndsAsPdf(int fd) {
    static constexpr std::string_view Mark = "%%EOF";
    const int in = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(),
                          O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    char tail[16] = {};
    struct stat st;
    const bool read =
        ::fstat(in, &st) == 0 && st.st_size >= off_t(sizeof tail) &&
        ::pread(in, tail, sizeof tail, st.st_size - off_t(sizeof tail)) == ssize_t(sizeof tail);
    ::close(in);
    const std::string_view text(tail, read ? sizeof tail : 0);
    const std::size_t at = text.rfind(Mark);
    return at != std::string_view::npos &&
           text.find_first_not_of("\r\n", at + Mark.size()) == std::string_view::npos;
}
} // namespace

TQtPrinter::TQtPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
}

TQtPrinter::TQtPrinter(const QString& pdfFileName, int resolution)
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)), FPdfFileName(pdfFileName) {
    // The file is named to QPrinter only as the new file's descriptor (StartJob).
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setResolution(resolution);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
    FCanvas.AttachDevice(DeviceOf(nullptr, nullptr));
}

TQtPrinter::~TQtPrinter() {
    FCanvas.ReleasePainter();
    FCanvas.AttachDevice(TCanvasDevice{});
    if (FPdfHandle >= 0)
        ::close(FPdfHandle);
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
    if (!FPdfFileName.isEmpty()) {
        // QPrinter opens its output by name: it is given the new file's descriptor, never a
        // name in the target's folder.
        auto file = std::make_unique<TReplacementFile>(FPdfFileName);
        const int fd = file->Open();
        if (fd < 0)
            RaiseInOutError(errno, FPdfFileName);
        if (FPdfHandle >= 0)
            ::close(FPdfHandle);
        FPdfHandle = fd;
        FPdfFile = std::move(file);
        FPrinter->setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(fd));
    }
    FCanvas.AttachDevice(DeviceOf(FPrinter.get(), nullptr));
    return FCanvas.ActivePainter() != nullptr;
}

void TQtPrinter::StartPage() {
    FCanvas.ActivePainter();
    FPrinter->newPage();
}

// QPrinter sends the job when the canvas ends its painter; a PDF file then takes the place of
// the earlier one when it is complete.
void TQtPrinter::FinishJob() {
    if (!FPdfFile)
        return;
    const std::unique_ptr<TReplacementFile> file = std::move(FPdfFile);
    const int fd = std::exchange(FPdfHandle, -1);
    const bool complete = file->InPlace() || EndsAsPdf(fd);
    ::close(fd);
    if (!complete)
        RaiseInOutError(EIO, FPdfFileName);
    if (!file->Commit())
        RaiseInOutError(errno, FPdfFileName);
}

void InstallDesktopPrinter() {
    SetDefaultPrinterFactory([] { return std::make_unique<TQtPrinter>(); });
}
