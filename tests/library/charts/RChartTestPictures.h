#pragma once
// Pixel helpers of the chart painting tests: colours of bitmaps, a chart shown offscreen, world
// ranges that map one world unit to one pixel, and pictures for a reviewer.

#include "RChartTestChart.h"

#include "FormsGrab.h"

#include <QApplication>
#include <QDir>

#include <set>

inline TColor At(const TBitmap* bitmap, int x, int y) {
    return QRgbToColor(bitmap->Image().pixel(x, y));
}

inline TColor At(const QImage& image, int x, int y) {
    return QRgbToColor(image.pixel(x, y));
}

// Shows the chart offscreen: its window is created, which paints it.
inline void ShowChart(TCustomRChart& c) {
    c.show();
    QApplication::processEvents();
}

// Layer `layer`'s ranges so that world (x, y) is the pixel (x, y) of the data area (y down):
// X 0 .. dataW - 1, Y from dataH - 1 (bottom) to 0 (top).
inline void PixelRanges(TCustomRChart& c, int layer = 1) {
    const int w = c.Width() - c.LRim() - c.RRim() - c.ShadowWidth();
    const int h = c.Height() - c.TRim() - c.BRim() - c.ShadowWidth();
    c.GetScalePropsX(layer)->SetRangeHigh(w);
    c.GetScalePropsX(layer)->SetRangeLow(0);
    c.GetScalePropsY(layer)->SetRangeLow(h);
    c.GetScalePropsY(layer)->SetRangeHigh(0);
    c.AdjustScaling();
}

// The columns of `row` that hold `color`.
inline std::set<int> ColumnsOf(const QImage& image, int row, TColor color) {
    std::set<int> out;
    for (int x = 0; x < image.width(); ++x)
        if (At(image, x, row) == color)
            out.insert(x);
    return out;
}

inline int CountOf(const QImage& image, TColor color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == color;
    return n;
}

// Writes the chart's picture to $SORVAN_GRAB_DIR/<name>.png when that variable is set.
inline void GrabForReview(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (!dir.isEmpty())
        GrabWindowToPng(&w, QDir(dir).filePath(name + QStringLiteral(".png")));
}
