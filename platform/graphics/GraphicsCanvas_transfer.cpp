// Picture transfers onto the canvas: Draw, StretchDraw and CopyRect with the copy modes.

#include "GraphicsBitmap.h"
#include "GraphicsCanvas.h"
#include "GraphicsCanvasCut.h"

#include <algorithm>
#include <cstring>
#include <vector>

void TCanvas::Draw(int x, int y, const TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty())
        return;
    const QImage& image = bitmap->Image();
    Transfer(image, image.rect(), {x, y, x + image.width(), y + image.height()});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty())
        return;
    Transfer(bitmap->Image(), bitmap->Image().rect(), dest);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source || !source->FDev.Image || source->FDev.Image->isNull())
        return;
    const TPoint a = source->LogicalToDevice(sourceRect.TopLeft());
    const TPoint b = source->LogicalToDevice(sourceRect.BottomRight());
    const QRect rect(a, QSize(b.x() - a.x(), b.y() - a.y()));
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (source->FDev.Image == FDev.Image) {
        // Copying within one picture: read from a snapshot, so overlapping areas copy right.
        const QImage snapshot = source->FDev.Image->copy();
        Transfer(snapshot, rect, dest);
        return;
    }
    Transfer(*source->FDev.Image, rect, dest);
}

// Copies sourceRect of source (pixels outside the source are left out) onto the device
// rectangle of dest, nearest pixel when the sizes differ, combining by CopyMode.
void TCanvas::Transfer(const QImage& source, QRect sourceRect, const TRect& dest) {
    if (source.isNull() || sourceRect.width() <= 0 || sourceRect.height() <= 0)
        return;
    if (!FDev.Image) {
        if (!FDev.Device || !Prepare(TUse::Fill))
            return;
        QRectF target(dest.Left, dest.Top, double(dest.Right) - dest.Left,
                      double(dest.Bottom) - dest.Top);
        QRectF from(sourceRect);
        if (const auto cut = CutArea())
            if (!CanvasCut::Destination(*cut, target, from))
                return;
        FPainter.drawImage(target, source, from);
        Changed();
        return;
    }
    if (FDev.Image->isNull())
        return;
    const TPoint d1 = LogicalToDevice(dest.TopLeft()), d2 = LogicalToDevice(dest.BottomRight());
    const qint64 dl = d1.x(), dt = d1.y(), dw = qint64(d2.x()) - dl, dh = qint64(d2.y()) - dt;
    if (dw <= 0 || dh <= 0)
        return;
    const QRect bounds = DeviceBounds();
    const qint64 x0 = std::max<qint64>(dl, bounds.left()),
                 x1 = std::min<qint64>(dl + dw, bounds.right() + 1);
    const qint64 y0 = std::max<qint64>(dt, bounds.top()),
                 y1 = std::min<qint64>(dt + dh, bounds.bottom() + 1);
    if (x0 >= x1 || y0 >= y1)
        return;
    const qint64 sw = sourceRect.width(), sh = sourceRect.height();
    // The source is read in place. A copy is made only to convert its format, or when it is
    // this canvas's own picture; QImage's copy constructor would copy the pixels every time,
    // since a bitmap's canvas keeps its painter open.
    QImage own;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
        own = source.convertToFormat(QImage::Format_RGB32);
    else if (source.constBits() == FDev.Image->constBits())
        own = source.copy();
    const QImage& src = own.isNull() ? source : own;
    // Source column of every destination column (the centre of the destination pixel).
    std::vector<int> columns(size_t(x1 - x0));
    for (qint64 x = x0; x < x1; ++x)
        columns[size_t(x - x0)] = int(sourceRect.x() + ((x - dl) * 2 + 1) * sw / (2 * dw));
    const bool straight =
        sw == dw && sourceRect.x() + (x0 - dl) >= 0 && sourceRect.x() + (x1 - dl) <= src.width();
    for (qint64 y = y0; y < y1; ++y) {
        const qint64 sy = sourceRect.y() + ((y - dt) * 2 + 1) * sh / (2 * dh);
        if (sy < 0 || sy >= src.height())
            continue;
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(int(sy)));
        QRgb* d = reinterpret_cast<QRgb*>(FDev.Image->scanLine(int(y)));
        if (straight && FCopyMode == cmSrcCopy) {
            const QRgb* from = s + columns[0];
            QRgb* to = d + x0;
            for (qint64 i = 0; i < x1 - x0; ++i)
                to[i] = from[i] | 0xFF000000u;
            continue;
        }
        for (qint64 x = x0; x < x1; ++x) {
            const int sx = columns[size_t(x - x0)];
            if (sx < 0 || sx >= src.width())
                continue;
            const QRgb c = s[sx];
            QRgb& p = d[x];
            switch (FCopyMode) {
            case cmSrcCopy:
                p = c;
                break;
            case cmSrcAnd:
                p &= c;
                break;
            case cmSrcPaint:
                p |= c;
                break;
            case cmSrcInvert:
                p ^= c;
                break;
            }
            p |= 0xFF000000u;
        }
    }
    Changed();
}
