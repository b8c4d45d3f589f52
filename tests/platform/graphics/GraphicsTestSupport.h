#pragma once
// Helpers of the drawing tests: bitmaps of a known background and pixel counts.

#include "GraphicsBitmap.h"

#include <QDir>
#include <QString>

#include <memory>

// A bitmap filled with one colour (white unless given).
inline std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor color = clWhite) {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetColor(color);
    c->FillRect({0, 0, width, height});
    return bitmap;
}

// Number of pixels of the rectangle (l, t)..(r - 1, b - 1) that differ from the colour.
inline int CountNot(TBitmap& bitmap, TColor color, int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (bitmap.Canvas()->Pixels(x, y) != color)
                ++n;
    return n;
}

// Writes a picture for a reviewer into $SORVAN_GRAB_DIR (nothing when it is not set).
inline void SavePicture(const TBitmap& bitmap, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    bitmap.Image().save(dir + "/" + name + ".png");
}
