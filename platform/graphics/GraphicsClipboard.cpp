// Clipboard formats over QMimeData, the desktop and memory clipboards.

#include "GraphicsClipboard.h"

#include "GraphicsBitmap.h"
#include "GraphicsMetafile.h"
#include "GraphicsService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
const QString SvgMime = QStringLiteral("image/svg+xml");
}

TClipboard::~TClipboard() = default;

QString TClipboard::AsText() const {
    const QMimeData* data = Data();
    return data ? data->text() : QString();
}

void TClipboard::SetAsText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    SetData(data);
}

void TClipboard::Assign(const TBitmap& bitmap) {
    auto* data = new QMimeData;
    data->setImageData(bitmap.Image());
    SetData(data);
}

void TClipboard::Assign(const TMetafile& metafile) {
    auto* data = new QMimeData;
    data->setData(SvgMime, metafile.Svg());
    SetData(data);
}

bool TClipboard::HasText() const {
    return Data() && Data()->hasText();
}
bool TClipboard::HasBitmap() const {
    return Data() && Data()->hasImage();
}
bool TClipboard::HasMetafile() const {
    return Data() && Data()->hasFormat(SvgMime);
}

void TClipboard::GetBitmap(TBitmap& bitmap) const {
    bitmap.SetImage(HasBitmap() ? qvariant_cast<QImage>(Data()->imageData()) : QImage());
}

bool TClipboard::GetMetafile(TMetafile& metafile) const {
    if (!HasMetafile())
        return false;
    metafile.SetSvg(Data()->data(SvgMime));
    return true;
}

const QMimeData* TSystemClipboard::Data() const {
    return QGuiApplication::clipboard()->mimeData();
}

void TSystemClipboard::SetData(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

TMemoryClipboard::TMemoryClipboard() = default;
TMemoryClipboard::~TMemoryClipboard() = default;

const QMimeData* TMemoryClipboard::Data() const {
    return FData.get();
}

void TMemoryClipboard::SetData(QMimeData* data) {
    FData.reset(data);
}

TClipboard* Clipboard() {
    return TReplaceableService<TClipboard, TSystemClipboard>::Get();
}

std::unique_ptr<TClipboard> SetClipboard(std::unique_ptr<TClipboard> clipboard) {
    return TReplaceableService<TClipboard, TSystemClipboard>::Set(std::move(clipboard));
}
