// Dud_scale: the range arithmetic of mouse pan and zoom (Rescale) and the scale's own drag.

#include "Dud_scale.h"

#include <QScopedValueRollback>

#include <cmath>

namespace {
bool IsHorizontal(TScaleType t) {
    return t == sctXB || t == sctXT;
}
} // namespace

bool Rescale(int X, int Y, int AnchorX, int AnchorY, int Width, int Height, int MarginLeft,
             int MarginRight, int MarginTop, int MarginBottom, double AnchorLow, double AnchorHigh,
             TMouseActMode MouseAction, TScaleType ScaleType, bool AxLog, double RangeLow,
             double RangeHigh, double& NewLow, double& NewHigh) {
    if (MouseAction != maPan && MouseAction != maZoom && MouseAction != maZoomDrag)
        return false;
    // Pixel figures in floating point: differences of far-off positions cannot overflow.
    const double x = X, y = Y, ax = AnchorX, ay = AnchorY, w = Width, h = Height;
    const double ml = MarginLeft, mr = MarginRight, mt = MarginTop, mb = MarginBottom;
    const double pw = w - ml - mr;
    const double ph = h - mt - mb;
    const double al = AnchorLow, ah = AnchorHigh;
    const bool horiz = IsHorizontal(ScaleType);
    if (AxLog && !(al > 0 && ah > 0 && RangeLow > 0 && RangeHigh > 0))
        return false;
    const double c = std::sqrt(ah * al);
    const auto stretch = [&](double z) { return std::exp(std::log(ah / c) * z); };

    double lo = al, hi = ah;
    switch (MouseAction) {
    case maPan: {
        const double extent = horiz ? pw : ph;
        if (extent == 0)
            return false;
        if (AxLog) {
            const double q = horiz ? std::exp(std::log(RangeHigh / RangeLow) * (ax - x) / pw)
                                   : std::exp(std::log(RangeHigh / RangeLow) * (y - ay) / ph);
            lo = al * q;
            hi = ah * q;
        } else if (horiz) {
            const double s = (x - ax) * (RangeHigh - RangeLow) / pw;
            lo = al - s;
            hi = ah - s;
        } else {
            const double s = (y - ay) * (RangeHigh - RangeLow) / ph;
            lo = al + s;
            hi = ah + s;
        }
        break;
    }
    case maZoom: {
        const double extent = horiz ? pw : ph;
        if (extent == 0)
            return false;
        // True when the high end stays: the drag began in the left (lower) half.
        const bool keepHigh = horiz ? ax < pw / 2 + ml : ay > ph / 2 + mt;
        if (AxLog) {
            const double z = horiz ? (keepHigh ? (x - ax) / pw : (ax - x) / pw) + 1
                                   : (keepHigh ? (ay - y) / ph : (y - ay) / ph) + 1;
            if (keepHigh)
                lo = c / stretch(z);
            else
                hi = c * stretch(z);
        } else {
            double num, den;
            if (horiz) {
                num = keepHigh ? w - x - mr : x - ml;
                den = keepHigh ? w - ax - mr : ax - ml;
            } else {
                num = keepHigh ? y - mt : h - y - mb;
                den = keepHigh ? ay - mt : h - ay - mb;
            }
            if (den == 0 || num == 0)
                return false;
            const double r = num / den;
            if (keepHigh)
                lo = ah - (ah - al) / r;
            else
                hi = al + (ah - al) / r;
        }
        break;
    }
    default: { // maZoomDrag
        const double extent = horiz ? w : h;
        if (extent == 0)
            return false;
        const double z = horiz ? 1 - (x - ax) / w : (y - ay) / h + 1;
        if (AxLog) {
            lo = c / stretch(z);
            hi = c * stretch(z);
        } else {
            lo = (ah + al) / 2 - (ah - al) * z / 2;
            hi = (ah + al) / 2 + (ah - al) * z / 2;
        }
        break;
    }
    }
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    // A logarithmic axis needs positive ends (a factor that underflowed gives 0).
    if (AxLog && !(lo > 0 && hi > 0))
        return false;
    NewLow = lo;
    NewHigh = hi;
    return true;
}

// ---------------------------------------------------------------------------
// The scale's own drag

void TScale::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Shift.Contains(ssLeft))
        return;
    const bool inside =
        IsHorizontal(FScaleType)
            ? FMarginLeft < X && X < Width() - FMarginRight && 0 < Y && Y < Height()
            : 0 < X && X < Width() && FMarginTop < Y && Y < Height() - FMarginBottom;
    if (!inside)
        return;
    if (!FLButtonWasDown) {
        FMAnchorX = X;
        FMAnchorY = Y;
        FMAnchorWorldLow = FRangeLow;
        FMAnchorWorldHigh = FRangeHigh;
        FLButtonWasDown = true;
        return;
    }
    double newLow = 0, newHigh = 0;
    if (!Rescale(X, Y, FMAnchorX, FMAnchorY, Width(), Height(), FMarginLeft, FMarginRight,
                 FMarginTop, FMarginBottom, FMAnchorWorldLow, FMAnchorWorldHigh, FMouseAction,
                 FScaleType, FAxLog, FRangeLow, FRangeHigh, newLow, newHigh))
        return;
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        SetRange(newLow, newHigh);
    }
    if (!FSuppressPaint)
        TriggerPaint();
    if (OnZoomPan)
        OnZoomPan(this);
}

void TScale::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FLButtonWasDown = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScale::DblClick() {
    if (FMouseAction == maPan)
        FMouseAction = maZoom;
    else if (FMouseAction == maZoom)
        FMouseAction = maPan;
    TCustomControl::DblClick();
}
