// Dud_rchart: mouse interaction: panning and zooming the view, zoom windows, rubber bands and
// selections, crosshair and label drags, the mouse trace, axis drags, pointer shapes and
// MouseBox.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"

#include "GraphicsScreen.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <cstdint>

using dud_rchart_detail::DataArea;
using dud_rchart_detail::DragBandDepth;
using dud_rchart_detail::TDataArea;

namespace {

constexpr double NoDistanceYet = 1.7e308;

bool IsPanMode(TMouseActMode a) {
    return a == maPan || a == maPanHoriz || a == maPanVert || a == maPanGrid;
}

// The modes that draw a window, band or selection from a left press in the data area.
bool IsWindowMode(TMouseActMode a) {
    return a == maRubberBand || a == maZoomWind || a == maZoomWindPos || a == maSelectRect;
}

// Int(v / step) * step + offset: truncation toward zero; no snapping for a step <= 0.
double SnapToGrid(double v, double step, double offset) {
    return step > 0 ? std::trunc(v / step) * step + offset : v;
}

// Coord in the band beside an axis whose data-area edge is Edge and whose ScalePos is Pos: the
// band lies beyond the edge for an axis at the far side (bottom or right), before it for one at
// the near side (top or left).
bool InAxisBand(int Coord, int Edge, int Pos, bool FarSide) {
    if (FarSide)
        return Edge + Pos < Coord && Coord < Edge + Pos + DragBandDepth;
    return Edge - Pos - DragBandDepth < Coord && Coord < Edge - Pos;
}

// a - b, held within the int range.
int PixelDistance(int a, int b) {
    return int(std::clamp<std::int64_t>(std::int64_t(a) - b, INT32_MIN, INT32_MAX));
}

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

// ---------------------------------------------------------------------------
// Geometry and helpers

bool TCustomRChart::InDataArea(int X, int Y) const {
    return DataArea(*this).Contains(X, Y);
}

void TCustomRChart::ClampToDataArea(int& X, int& Y) const {
    const TDataArea area = DataArea(*this);
    X = area.ClampX(X);
    Y = area.ClampY(Y);
}

void TCustomRChart::SetMouseAnchors(int X, int Y) {
    for (int L = 1; L <= MaxLayers; ++L) {
        FMAnchorScrX[L] = X;
        FMAnchorScrY[L] = Y;
        FMAnchorRcLoX[L] = FScalePropsX[L]->RangeLow();
        FMAnchorRcHiX[L] = FScalePropsX[L]->RangeHigh();
        FMAnchorRcLoY[L] = FScalePropsY[L]->RangeLow();
        FMAnchorRcHiY[L] = FScalePropsY[L]->RangeHigh();
    }
}

void TCustomRChart::XorFigure(int x1, int y1, int x2, int y2, bool AsLine) {
    // A line of no length draws nothing, like a rectangle of no size: the first erase at the
    // anchor, where nothing was drawn yet, must leave no pixel behind.
    if (AsLine && x1 == x2 && y1 == y2)
        return;
    TCanvas* cv = Canvas();
    TPen* pen = cv->Pen();
    const TColor oldColor = pen->Color();
    const TBrushStyle oldBrush = cv->Brush()->Style();
    pen->SetColor(clWhite);
    pen->SetMode(pmXor);
    if (AsLine) {
        cv->MoveTo(x1, y1);
        cv->LineTo(x2, y2);
    } else {
        cv->Brush()->SetStyle(bsClear);
        cv->Rectangle(x1, y1, x2, y2);
        cv->Brush()->SetStyle(oldBrush);
    }
    pen->SetMode(pmCopy);
    pen->SetColor(oldColor);
}

void TCustomRChart::MoveXorFigure(int AnchorX, int AnchorY, int X, int Y, bool AsLine) {
    XorFigure(AnchorX, AnchorY, WindOldCornerX, WindOldCornerY, AsLine);
    XorFigure(AnchorX, AnchorY, X, Y, AsLine);
    WindOldCornerX = X;
    WindOldCornerY = Y;
}

// ---------------------------------------------------------------------------
// Mouse down

void TCustomRChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FDestroying)
        return;
    if (FWasDblClk) { // the press that belongs to a double click
        FWasDblClk = false;
        return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (MouseBoxState == msFirstCorner) {
        if (Button == mbRight) {
            MouseBoxState = msNormal;
        } else {
            MouseBoxX1 = WindOldCornerX = X;
            MouseBoxY1 = WindOldCornerY = Y;
            MouseBoxState = msRectDraw;
        }
    }
    if (IsWindowMode(RcMouseAction) && FZoomState == zsNormal && Button == mbLeft &&
        InDataArea(X, Y)) {
        FZoomState = zsDrawWin;
        WindAnchorX = WindOldCornerX = X;
        WindAnchorY = WindOldCornerY = Y;
    }
}

// ---------------------------------------------------------------------------
// Mouse move

void TCustomRChart::MouseMove(TShiftState Shift, int X, int Y) {
    if (FDestroying)
        return;
    LastMouseX = X;
    LastMouseY = Y;
    TCustomControl::MouseMove(Shift, X, Y);

    // The MouseBox rectangle and a zoom window clamp (X, Y) to the data area: the rest of the
    // move goes on with the clamped position.
    TrackMouseBox(X, Y);
    const bool left = Shift.Contains(ssLeft);
    TrackAxisDrag(left, X, Y);
    switch (RcMouseAction) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maPanGrid:
    case maZoomDrag:
        DragZoomOrPan(left, X, Y);
        break;
    case maZoomWind:
    case maZoomWindPos:
    case maSelectRect:
    case maRubberBand:
        TrackMouseWindow(X, Y);
        break;
    case maDragCrossH:
        DragCrossHair(left, X, Y);
        break;
    case maDragLabel:
        DragLabel(left, X, Y);
        break;
    case maDrawMTrace:
        if (left && FZoomState == zsNormal)
            AddMouseTracePoint(X, Y);
        break;
    default:
        break;
    }
    TrackMousePosition(X, Y);
}

void TCustomRChart::TrackMouseBox(int& X, int& Y) {
    if (MouseBoxState != msRectDraw)
        return;
    ClampToDataArea(X, Y);
    MoveXorFigure(MouseBoxX1, MouseBoxY1, X, Y, /*AsLine=*/false);
}

void TCustomRChart::TrackAxisDrag(bool Left, int X, int Y) {
    // The move that finds an axis only anchors, as on a stand-alone scale.
    if (!Left) {
        LButtonWasDown = false;
    } else if (!LButtonWasDown) {
        if (DetectScale(X, Y) != 0) {
            SetMouseAnchors(X, Y);
            LButtonWasDown = true;
        }
    } else {
        RescaleAxesByMouse(X, Y);
    }
}

void TCustomRChart::DragZoomOrPan(bool Left, int X, int Y) {
    if (!Left) {
        LButtonWasDown = false;
    } else if (!LButtonWasDown) {
        SetMouseAnchors(X, Y);
        LButtonWasDown = true;
    } else if (InDataArea(X, Y)) {
        {
            const QScopedValueRollback<bool> hold(FSuppressPaint, true);
            for (int L = 1; L <= MaxLayers; ++L) {
                if (!FMouseAffLayer[L])
                    continue;
                if (RcMouseAction == maZoomDrag)
                    DragZoomLayer(L, X, Y);
                else
                    PanLayer(L, X, Y);
            }
        }
        if (!FSuppressPaint)
            Paint();
        DoZoomPanEvent();
    }
}

void TCustomRChart::TrackMouseWindow(int& X, int& Y) {
    if (FZoomState != zsDrawWin)
        return;
    const bool band = RcMouseAction == maRubberBand;
    if (FIsometric && (RcMouseAction == maZoomWind || RcMouseAction == maZoomWindPos)) {
        // A square window: the Y extent follows the X extent, on the pointer's side.
        const TDataArea area = DataArea(*this);
        X = area.ClampX(X);
        const std::int64_t dx = std::int64_t(X) - WindAnchorX;
        const std::int64_t dy = std::int64_t(Y) - WindAnchorY;
        const std::int64_t y = dx * dy > 0 ? WindAnchorY + dx : WindAnchorY - dx;
        Y = int(std::max<std::int64_t>(area.Top, std::min<std::int64_t>(y, area.Bottom)));
    }
    ClampToDataArea(X, Y);
    MoveXorFigure(WindAnchorX, WindAnchorY, X, Y, band);
}

void TCustomRChart::DragCrossHair(bool Left, int X, int Y) {
    if (!Left) {
        LButtonWasDown = false;
    } else if (!InDataArea(X, Y)) {
        // a crosshair is dragged inside the data area only
    } else if (!LButtonWasDown) {
        CHNext = 1;
        PickCrossHair(X, Y);
        bool allow = true;
        if (OnBeforeCrossHairMove) {
            TCrossHair* ch = FCrossHair[CHNext].get();
            int cx = 0, cy = 0;
            R2M(ch->Layer(), ch->PosX(), ch->PosY(), cx, cy);
            OnBeforeCrossHairMove(this, ch, PixelDistance(X, cx), PixelDistance(Y, cy), allow);
        }
        if (allow) {
            SetMouseAnchors(X, Y);
            LButtonWasDown = true;
        }
    } else if (CHNext >= 1 && CHNext <= MaxCrossHairs) {
        TCrossHair* ch = FCrossHair[CHNext].get();
        double wx = 0, wy = 0;
        M2R(ch->Layer(), X, Y, wx, wy);
        {
            const QScopedValueRollback<bool> hold(FSuppressPaint, true);
            ch->SetCrossHPosX(wx);
            ch->SetCrossHPosY(wy);
        }
        if (!FSuppressPaint)
            Paint();
        DoCrossHMoveEvent(ch);
    }
}

void TCustomRChart::DragLabel(bool Left, int X, int Y) {
    if (!Left) {
        LButtonWasDown = false;
    } else if (!LButtonWasDown) {
        SetMouseAnchors(X, Y);
        TLNext = 1;
        PickTextLabel(X, Y);
        LButtonWasDown = true;
    } else {
        DragTextLabel(X, Y);
    }
}

void TCustomRChart::TrackMousePosition(int X, int Y) {
    double wx = 0, wy = 0;
    M2R(FActiveLayer, X, Y, wx, wy);
    if (InDataArea(X, Y)) {
        FMousePosX = wx;
        FMousePosY = wy;
    }
    SetMousePointer(X, Y);
}

void TCustomRChart::RescaleAxesByMouse(int X, int Y) {
    if (FZoomState == zsDrawWin)
        return;
    const int W = Width();
    const int H = Height();
    bool changed = false;
    for (int L = 1; L <= MaxLayers; ++L) {
        const TScalePropsHoriz& px = *FScalePropsX[L];
        const TScalePropsVert& py = *FScalePropsY[L];
        // The new range of one axis from its anchor range, when the pointer is in its band.
        const auto rescaled = [&](const TScaleProps& p, bool inBand, double aLo, double aHi,
                                  double& lo, double& hi) {
            return p.MouseAction() != maNone && inBand &&
                   Rescale(X, Y, FMAnchorScrX[L], FMAnchorScrY[L], W, H, RcLRim, RcRRim, RcTRim,
                           RcBRim, aLo, aHi, p.MouseAction(), p.ScaleType(), p.Logarithmic(),
                           p.RangeLow(), p.RangeHigh(), lo, hi);
        };
        // X axes: sctXT at the bottom, sctXB at the top; Y axes: sctYL at the right, sctYR left.
        const bool xBottom = px.ScaleType() == sctXT;
        const bool yRight = py.ScaleType() == sctYL;
        double lo = 0, hi = 0;
        if (rescaled(px,
                     InAxisBand(Y, xBottom ? H - RcBRim : RcTRim, px.ScalePos(), xBottom) &&
                         RcLRim < X && X < W - RcRRim,
                     FMAnchorRcLoX[L], FMAnchorRcHiX[L], lo, hi)) {
            ForceRange(L, lo, py.RangeLow(), hi, py.RangeHigh(), false, true);
            changed = true;
        }
        if (rescaled(py,
                     InAxisBand(X, yRight ? W - RcRRim : RcLRim, py.ScalePos(), yRight) &&
                         RcTRim < Y && Y < H - RcBRim,
                     FMAnchorRcLoY[L], FMAnchorRcHiY[L], lo, hi)) {
            ForceRange(L, px.RangeLow(), lo, px.RangeHigh(), hi, false, true);
            changed = true;
        }
    }
    if (changed)
        DoZoomPanEvent();
}

void TCustomRChart::PanLayer(int Layer, int X, int Y) {
    const TScalePropsHoriz& px = *FScalePropsX[Layer];
    const TScalePropsVert& py = *FScalePropsY[Layer];
    const TDataArea area = DataArea(*this);
    const double w = area.SpanX();
    const double h = area.SpanY();
    if (w == 0 || h == 0)
        return;
    const double mx = double(X) - FMAnchorScrX[Layer];
    const double my = double(Y) - FMAnchorScrY[Layer];
    const double aXLo = FMAnchorRcLoX[Layer], aXHi = FMAnchorRcHiX[Layer];
    const double aYLo = FMAnchorRcLoY[Layer], aYHi = FMAnchorRcHiY[Layer];
    double xLo = px.RangeLow(), xHi = px.RangeHigh();
    double yLo = py.RangeLow(), yHi = py.RangeHigh();

    if (RcMouseAction == maPanGrid) {
        if (px.Logarithmic() || py.Logarithmic())
            return;
        const double d = mx * (xHi - xLo) / w;
        const double e = my * (yHi - yLo) / h;
        const double gx = SnapToGrid(aXLo - d, FPanGridDx, FPanGridOffsX);
        const double gy = SnapToGrid(aYLo + e, FPanGridDy, FPanGridOffsY);
        xLo = gx;
        xHi = aXHi - (aXLo - gx);
        yLo = gy;
        yHi = aYHi - (aYLo - gy);
    } else {
        if (RcMouseAction != maPanVert) {
            if (px.Logarithmic()) {
                const double f = std::exp(std::log(xHi / xLo) * -mx / w);
                xLo = aXLo * f;
                xHi = aXHi * f;
            } else {
                const double d = mx * (xHi - xLo) / w;
                xLo = aXLo - d;
                xHi = aXHi - d;
            }
        }
        if (RcMouseAction != maPanHoriz) {
            if (py.Logarithmic()) {
                const double g = std::exp(std::log(yHi / yLo) * my / h);
                yLo = aYLo * g;
                yHi = aYHi * g;
            } else {
                const double e = my * (yHi - yLo) / h;
                yLo = aYLo + e;
                yHi = aYHi + e;
            }
        }
    }
    if (!AllFinite({xLo, xHi, yLo, yHi}))
        return;
    ForceRange(Layer, xLo, yLo, xHi, yHi, false, true);
}

void TCustomRChart::DragZoomLayer(int Layer, int X, int Y) {
    const double fx = 1 - (double(X) - FMAnchorScrX[Layer]) / Width();
    const double fy = FIsometric ? fx : 1 + (double(Y) - FMAnchorScrY[Layer]) / Height();
    const double aXLo = FMAnchorRcLoX[Layer], aXHi = FMAnchorRcHiX[Layer];
    const double aYLo = FMAnchorRcLoY[Layer], aYHi = FMAnchorRcHiY[Layer];
    const double cx = (aXLo + aXHi) / 2;
    const double cy = (aYLo + aYHi) / 2;
    const double hx = (aXHi - aXLo) * fx / 2;
    const double hy = (aYHi - aYLo) * fy / 2;
    if (!AllFinite({cx - hx, cy - hy, cx + hx, cy + hy}))
        return;
    ForceRange(Layer, cx - hx, cy - hy, cx + hx, cy + hy, false, true);
}

void TCustomRChart::PickCrossHair(int X, int Y) {
    double best = NoDistanceYet;
    for (int n = 1; n <= MaxCrossHairs; ++n) {
        const TCrossHair& ch = *FCrossHair[n];
        const TCrossHMode m = ch.Mode();
        int cx = 0, cy = 0;
        R2M(ch.Layer(), ch.PosX(), ch.PosY(), cx, cy);
        if (m == chVert || m == chBoth || m == chCrossBox || m == chBox) {
            const double d = (double(cx) - X) * (double(cx) - X);
            if (d < best) {
                best = d;
                CHNext = n;
            }
        }
        if (m == chHoriz || m == chBoth || m == chCrossBox || m == chBox) {
            const double d = (double(cy) - Y) * (double(cy) - Y);
            if (d < best) {
                best = d;
                CHNext = n;
            }
        }
    }
}

void TCustomRChart::PickTextLabel(int X, int Y) {
    double best = NoDistanceYet;
    for (int n = 1; n <= MaxTextLabels; ++n) {
        const TTextLabel& tl = *FTextLabels[n];
        if (tl.Mode() == tlOff || !tl.Visible())
            continue;
        int rx = 0, ry = 0;
        R2M(tl.Layer(), tl.PosX(), tl.PosY(), rx, ry);
        const TTxtLblAttachMode a = tl.AttachToData();
        // Pixel positions stay in floating point: a far-off label needs no integer conversion.
        const double px = (a == tlamXOnly || a == tlamBoth) ? rx : std::nearbyint(tl.PosX());
        const double py = (a == tlamYOnly || a == tlamBoth) ? ry : std::nearbyint(tl.PosY());
        const double d = (px - X) * (px - X) + (py - Y) * (py - Y);
        if (d < best) {
            best = d;
            TLNext = n;
        }
    }
}

void TCustomRChart::DragTextLabel(int X, int Y) {
    if (TLNext < 1 || TLNext > MaxTextLabels)
        return;
    TTextLabel* tl = FTextLabels[TLNext].get();
    double wx = 0, wy = 0;
    M2R(tl->Layer(), X, Y, wx, wy);
    const TTxtLblAttachMode a = tl->AttachToData();
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        tl->SetTxtLblPosX((a == tlamXOnly || a == tlamBoth) ? wx : X);
        tl->SetTxtLblPosY((a == tlamYOnly || a == tlamBoth) ? wy : Y);
    }
    if (!FSuppressPaint)
        Paint();
    DoTxtLblMoveEvent(tl);
}

void TCustomRChart::AddMouseTracePoint(int X, int Y) {
    ClampToDataArea(X, Y);
    if (FNumMTrace >= MaxMouseTrace)
        return;
    if (FMTrace.size() < std::size_t(MaxMouseTrace))
        FMTrace.resize(MaxMouseTrace);
    TColoredPoint& p = FMTrace[std::size_t(FNumMTrace)];
    M2R(FActiveLayer, X, Y, p.X, p.Y);
    p.Flag = FMTraceInvert ? 2 : 0;
    p.Color = FColorMTrace;
    ++FNumMTrace;
    if (FNumMTrace < 2)
        return;
    const TColoredPoint& prev = FMTrace[std::size_t(FNumMTrace - 2)];
    if (prev.Flag & 1)
        return; // the pen was lifted: a new stroke begins here
    int px = 0, py = 0;
    R2M(FActiveLayer, prev.X, prev.Y, px, py);
    TCanvas* cv = Canvas();
    const TColor oldColor = cv->Pen()->Color();
    cv->Pen()->SetColor(FColorMTrace);
    cv->Pen()->SetMode(FMTraceInvert ? pmXor : pmCopy);
    cv->MoveTo(px, py);
    cv->LineTo(X, Y);
    cv->Pen()->SetMode(pmCopy);
    cv->Pen()->SetColor(oldColor);
}

void TCustomRChart::SetMousePointer(int X, int Y) {
    if (!InDataArea(X, Y) || FMCurFixed) {
        unsetCursor();
        return;
    }
    switch (RcMouseAction) {
    case maNone:
        setCursor(Screen()->Cursors(crCross));
        break;
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maPanGrid:
        setCursor(Screen()->Cursors(crChartHand));
        break;
    case maZoomWind:
        setCursor(Screen()->Cursors(crChartZoomWin));
        break;
    case maZoomDrag:
        setCursor(Screen()->Cursors(crChartZoomDrag));
        break;
    case maZoomWindPos:
        setCursor(Screen()->Cursors(crChartZoomPan));
        break;
    case maRubberBand:
    case maDragCrossH:
    case maDragLabel:
    case maSelectRect:
        unsetCursor();
        break;
    default:
        break; // maZoom, the rotate modes, the trace and colour zoom keep the pointer
    }
}

// ---------------------------------------------------------------------------
// Mouse up and double click

void TCustomRChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FDestroying)
        return;
    if (FWasDblClk) {
        FWasDblClk = false;
        return;
    }
    LButtonWasDown = false;
    if (MouseBoxState == msRectDraw) {
        if (Button == mbRight) {
            MouseBoxState = msNormal;
        } else {
            MouseBoxX2 = X;
            MouseBoxY2 = Y;
            MouseBoxState = msFinished;
        }
        XorFigure(MouseBoxX1, MouseBoxY1, WindOldCornerX, WindOldCornerY, false);
    }
    if (RcMouseAction == maDrawMTrace && FNumMTrace > 0)
        FMTrace[std::size_t(FNumMTrace - 1)].Flag |= 1;
    if (IsWindowMode(RcMouseAction) && FZoomState == zsDrawWin)
        FinishMouseWindow(Button);
    if (IsPanMode(RcMouseAction) || RcMouseAction == maZoomDrag)
        ZoomStateOnStack();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomRChart::FinishMouseWindow(TMouseButton Button) {
    FZoomState = zsNormal;
    const bool asLine = RcMouseAction == maRubberBand;
    if (Button == mbRight) {
        XorFigure(WindAnchorX, WindAnchorY, WindOldCornerX, WindOldCornerY, asLine);
        return;
    }
    if (Button != mbLeft || WindAnchorX == WindOldCornerX || WindAnchorY == WindOldCornerY)
        return;
    const TMouseActMode action = RcMouseAction;
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        for (int L = 1; L <= MaxLayers; ++L) {
            if (!FMouseAffLayer[L])
                continue;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            M2R(L, WindAnchorX, WindAnchorY, x1, y1);
            M2R(L, WindOldCornerX, WindOldCornerY, x2, y2);
            if (action == maZoomWindPos || action == maSelectRect) {
                // In the order of each axis: ascending, or descending on a reversed axis.
                const bool xUp = FScalePropsX[L]->RangeLow() < FScalePropsX[L]->RangeHigh();
                const bool yUp = FScalePropsY[L]->RangeLow() < FScalePropsY[L]->RangeHigh();
                if ((x1 > x2) == xUp && x1 != x2)
                    std::swap(x1, x2);
                if ((y1 > y2) == yUp && y1 != y2)
                    std::swap(y1, y2);
            }
            if (action == maRubberBand)
                DoRubberBandEvent(L, x1, y1, x2, y2);
            else if (action == maSelectRect)
                DoSelectRectEvent(L, x1, y1, x2, y2);
            else
                ForceRange(L, x1, y1, x2, y2, true, false);
        }
        DoZoomPanEvent();
    }
    if (!FSuppressPaint)
        Paint();
}

void TCustomRChart::DblClick() {
    if (FDestroying)
        return;
    FWasDblClk = true;
    const int s = DetectScale(LastMouseX, LastMouseY);
    TScaleProps* axis = s < 0   ? static_cast<TScaleProps*>(FScalePropsX[-s].get())
                        : s > 0 ? static_cast<TScaleProps*>(FScalePropsY[s].get())
                                : nullptr;
    if (axis != nullptr) {
        if (axis->MouseAction() == maPan)
            axis->SetMouseAction(maZoom);
        else if (axis->MouseAction() == maZoom)
            axis->SetMouseAction(maPan);
    }
    TCustomControl::DblClick();
}

// ---------------------------------------------------------------------------
// MouseBox

bool TCustomRChart::MouseBox(double& xLo, double& yLo, double& xHi, double& yHi) {
    if (FMouseBoxWaiting || FDestroying)
        return false;
    FMouseBoxWaiting = true;
    MouseBoxState = msFirstCorner;
    // Sleeps until events arrive and handles them, until the rectangle is done or dropped; a
    // chart destroyed meanwhile ends the wait without touching it again.
    const QPointer<TCustomRChart> alive(this);
    while (MouseBoxState != msFinished && MouseBoxState != msNormal) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (alive.isNull())
            return false;
    }
    FMouseBoxWaiting = false;
    const bool finished = MouseBoxState == msFinished;
    MouseBoxState = msNormal;
    if (!finished)
        return false;
    M2R(FActiveLayer, MouseBoxX1, MouseBoxY1, xLo, yLo);
    M2R(FActiveLayer, MouseBoxX2, MouseBoxY2, xHi, yHi);
    if (xLo > xHi)
        std::swap(xLo, xHi);
    if (yLo > yHi)
        std::swap(yLo, yHi);
    return true;
}

void TCustomRChart::MouseBoxAbort() {
    MouseBoxState = msNormal;
    FZoomState = zsNormal;
}
