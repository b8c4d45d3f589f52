#pragma once
// Picture helpers of the scale and colour bar tests: where ink lies on a white picture, a text
// of known width, and pictures for a reviewer.

#include "GraphicsTypes.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>

namespace scaletest {

// Four full blocks: 40 pixels wide in DejaVu Sans at 13 pixels.
inline const QString Block4 = QString::fromUtf8("\u2588\u2588\u2588\u2588");

// The bounding box of the pixels that are not white; Right < 0 when there are none.
struct TBox {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    bool Empty() const { return Right < 0; }
};

// The ink in columns l..r, rows t..b.
inline TBox Ink(const QImage& image, int l, int t, int r, int b) {
    TBox box;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (QRgbToColor(image.pixel(x, y)) != clWhite) {
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x);
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

// Writes the picture to $SORVAN_GRAB_DIR/<name>.png when that variable is set.
inline void SavePicture(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(dir + "/" + name + ".png");
}

} // namespace scaletest
