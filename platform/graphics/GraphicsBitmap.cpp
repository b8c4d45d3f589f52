// TBitmap: size, scan lines, copying and picture files.

#include "GraphicsBitmap.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

TBitmap::TBitmap() {
    Rebind();
}

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    FCanvas.ReleasePainter();
}

void TBitmap::Rebind() {
    TCanvasDevice device;
    device.Device = &FImage;
    device.Image = &FImage;
    device.PhysicalPage = FImage.size();
    FCanvas.AttachDevice(device);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    FCanvas.ReleasePainter();
    FWidth = width;
    FHeight = height;
    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        if (!FImage.isNull()) {
            const int w = std::min(width, FImage.width()), h = std::min(height, FImage.height());
            for (int y = 0; y < h; ++y)
                std::copy_n(reinterpret_cast<const QRgb*>(FImage.constScanLine(y)), w,
                            reinterpret_cast<QRgb*>(image.scanLine(y)));
        }
    }
    FImage = image;
    Rebind();
}

std::uint8_t* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= FImage.height())
        throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range: %1").arg(row));
    return FImage.scanLine(row);
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
    if (row < 0 || row >= FImage.height())
        throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range: %1").arg(row));
    return FImage.constScanLine(row);
}

void TBitmap::SetImage(const QImage& image) {
    FCanvas.ReleasePainter();
    FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    FWidth = FImage.width();
    FHeight = FImage.height();
    Rebind();
}

void TBitmap::Assign(const TBitmap* source) {
    if (source == this)
        return;
    SetImage(source ? source->FImage.copy() : QImage());
    if (source) {
        FWidth = source->FWidth;
        FHeight = source->FHeight;
    }
}

void TBitmap::LoadFromFile(const QString& fileName) {
    const auto fail = [&fileName](const QString& why) {
        return EInvalidGraphic(
            QStringLiteral("Cannot read the picture \"%1\": %2").arg(fileName, why));
    };
    // Through the file gate: a pipe or a device is refused at once, a link another account put
    // in a shared folder is not followed.
    TGateFile opened = OpenFile(fileName, TFileUse::Read);
    if (!opened)
        throw fail(opened.ErrorText());
    QFile file;
    if (!file.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw fail(file.errorString());
    opened.Take();
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw fail(reader.errorString());
    SetImage(image);
}

void TBitmap::SaveToFile(const QString& fileName) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!FImage.save(&buffer, "BMP"))
        throw EInvalidGraphic(QStringLiteral("Cannot write the picture \"%1\"").arg(fileName));
    try {
        WriteBytesReplacingFile(fileName, bytes);
    } catch (const EInOutError& e) {
        throw EInvalidGraphic(QStringLiteral("Cannot write the picture \"%1\": %2")
                                  .arg(fileName, SysErrorMessage(e.ErrorCode)));
    }
}
