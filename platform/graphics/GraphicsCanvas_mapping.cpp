// The canvas's anisotropic window/viewport mapping and its clip rectangle in device pixels.

#include "GraphicsCanvas.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double DeviceBound = double(1 << 22);

int RoundClamped(double v) {
    return int(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}
} // namespace

void TCanvas::ApplyTransformAndClip() {
    const double sx = double(FViewportExt.width()) / FWindowExt.width();
    const double sy = double(FViewportExt.height()) / FWindowExt.height();
    FTransform = QTransform(sx, 0, 0, sy, FViewportOrg.x(), FViewportOrg.y());
    FIdentity = FTransform.isIdentity();
    // The largest logical coordinate whose device image stays within the device bound.
    const double bx = (DeviceBound - std::abs(double(FViewportOrg.x()))) / std::abs(sx);
    const double by = (DeviceBound - std::abs(double(FViewportOrg.y()))) / std::abs(sy);
    FSafe = int(std::clamp(std::min(bx, by), 1.0, DeviceBound));
    if (!FPainter.isActive())
        return;
    FPainter.resetTransform();
    if (FHasClip)
        FPainter.setClipRect(FClip);
    else
        FPainter.setClipping(false);
    FPainter.setWorldTransform(FTransform);
    FStrokesCentred = false;
}

void TCanvas::SetWindowExt(int cx, int cy) {
    if (cx == 0 || cy == 0)
        return;
    FWindowExt = QSize(cx, cy);
    ApplyTransformAndClip();
}

void TCanvas::SetViewportExt(int cx, int cy) {
    if (cx == 0 || cy == 0)
        return;
    FViewportExt = QSize(cx, cy);
    ApplyTransformAndClip();
}

void TCanvas::SetViewportOrg(int x, int y) {
    FViewportOrg = TPoint(x, y);
    ApplyTransformAndClip();
}

void TCanvas::ResetMapping() {
    FWindowExt = FViewportExt = QSize(1, 1);
    FViewportOrg = TPoint(0, 0);
    ApplyTransformAndClip();
}

TPoint TCanvas::LogicalToDevice(TPoint p) const {
    if (FIdentity)
        return p;
    return TPoint(RoundClamped(p.x() * FTransform.m11() + FTransform.dx()),
                  RoundClamped(p.y() * FTransform.m22() + FTransform.dy()));
}

void TCanvas::SetClipRect(const TRect& r) {
    // Clip rectangles reach at most the device bound, so their sizes fit an int.
    const auto bound = [](int v) { return std::clamp(v, -(1 << 24), 1 << 24); };
    const int l = bound(std::min(r.Left, r.Right)), rr = bound(std::max(r.Left, r.Right));
    const int t = bound(std::min(r.Top, r.Bottom)), b = bound(std::max(r.Top, r.Bottom));
    FClip = QRect(l, t, rr - l, b - t);
    FHasClip = true;
    ApplyTransformAndClip();
}

void TCanvas::RemoveClipRect() {
    FHasClip = false;
    ApplyTransformAndClip();
}

TRect TCanvas::ClipRect() const {
    if (FHasClip)
        return {FClip.left(), FClip.top(), FClip.left() + FClip.width(),
                FClip.top() + FClip.height()};
    const QRect all = FDev.Image ? FDev.Image->rect() : QRect(QPoint(0, 0), FDev.PhysicalPage);
    return {0, 0, all.width(), all.height()};
}
