// Dud_rchart: view ranges of the layers, joint layers, confinement, the zoom stack and
// auto-range.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "Dud_rchart_pixels.h"

#include <QScopedValueRollback>

#include <cmath>

using dud_rchart_detail::LogAxisFloor;
using dud_rchart_detail::ValidLayer;

namespace {

// One axis of the confinement step: each bound is clamped into [cLo, cHi]; with keepSpan the
// other bound moves with a corrected one, so the window keeps its width.
void ConfineAxis(long double& lo, long double& hi, long double cLo, long double cHi,
                 bool keepSpan) {
    const long double d = hi - lo;
    auto fixLo = [&](long double v) {
        lo = v;
        if (keepSpan)
            hi = lo + d;
    };
    auto fixHi = [&](long double v) {
        hi = v;
        if (keepSpan)
            lo = hi - d;
    };
    if (lo < cLo)
        fixLo(cLo);
    if (lo > cHi)
        fixLo(cHi);
    if (hi < cLo)
        fixHi(cLo);
    if (hi > cHi)
        fixHi(cHi);
}

// Stores a requested range into one axis's settings under the axis's rules; true when at least
// one bound was stored. A span below 0.99 MinRange is refused whole; on a logarithmic axis a
// bound below 1e-100 is refused alone; non-finite bounds are never stored.
bool StoreAxisRange(TScaleProps& props, long double lo, long double hi) {
    const double l = double(lo);
    const double h = double(hi);
    if (!std::isfinite(l) || !std::isfinite(h))
        return false;
    if (0.99 * props.MinRange() > std::abs(h - l))
        return false;
    if (!props.Logarithmic()) {
        props.StoreRange(l, h);
        return true;
    }
    const bool lowOk = l >= LogAxisFloor;
    const bool highOk = h >= LogAxisFloor;
    props.StoreRange(lowOk ? l : props.RangeLow(), highOk ? h : props.RangeHigh());
    return lowOk || highOk;
}

// Equal bounds of a fitted axis are widened to one unit on each side.
void WidenEqual(double& lo, double& hi) {
    if (lo == hi) {
        lo -= 1;
        hi += 1;
    }
}

// The margin (percent of the span, or of the logarithmic span) and the minimum range (percent
// of the centre) of auto-range, for one axis.
void ApplyMarginAndMinRange(double& lo, double& hi, bool logarithmic, double Margin,
                            double MinRange) {
    const double m = Margin / 100;
    if (logarithmic) {
        const double r = lo > 0 ? hi / lo : hi;
        lo *= std::pow(r, -m);
        hi *= std::pow(r, m);
    } else {
        const double d = m * (hi - lo);
        lo -= d;
        hi += d;
    }
    const double span = std::abs(hi - lo);
    const double widen = MinRange * ((hi + lo) / 2) / 100;
    if (widen > span) {
        lo -= widen;
        hi += widen;
    }
}

struct TExtent {
    double xLo = 0, yLo = 0, xHi = 0, yHi = 0;
};

} // namespace

// ---------------------------------------------------------------------------
// Setting ranges

void TCustomRChart::ForceRngIntern(int Layer, long double xLo, long double yLo, long double xHi,
                                   long double yHi, bool StoreZoom, bool Confine) {
    if (!ValidLayer(Layer))
        return;
    const bool confined =
        FZoomRange[0] != 0 || FZoomRange[1] != 0 || FZoomRange[2] != 0 || FZoomRange[3] != 0;
    if (Confine && confined) {
        const TMouseActMode m = RcMouseAction;
        ConfineAxis(xLo, xHi, FZoomRange[0], FZoomRange[2],
                    m == maPan || m == maPanHoriz || m == maPanGrid);
        ConfineAxis(yLo, yHi, FZoomRange[1], FZoomRange[3],
                    m == maPan || m == maPanVert || m == maPanGrid);
    }
    const bool storedX = StoreAxisRange(*FScalePropsX[Layer], xLo, xHi);
    const bool storedY = StoreAxisRange(*FScalePropsY[Layer], yLo, yHi);
    SetScaleProps(FScalesX[Layer], FScalePropsX[Layer].get());
    SetScaleProps(FScalesY[Layer], FScalePropsY[Layer].get());
    if (StoreZoom && (storedX || storedY))
        ZoomStateOnStack();
    try {
        AdjustScaling();
    } catch (const EDudRChartError&) {
        // A logarithmic axis over values <= 0: the range is kept, and the next paint reports
        // the refusal to its caller.
    }
}

void TCustomRChart::ForceRange(int Layer, long double xLo, long double yLo, long double xHi,
                               long double yHi, bool StoreZoom, bool Confine) {
    if (!ValidLayer(Layer))
        return;
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        // A following axis cannot be set on its own: it keeps its master's range.
        const int mx = FJointLayers->GetControlledLayerX(Layer);
        const int my = FJointLayers->GetControlledLayerY(Layer);
        if (mx != Layer) {
            xLo = FScalePropsX[Layer]->RangeLow();
            xHi = FScalePropsX[Layer]->RangeHigh();
        }
        if (my != Layer) {
            yLo = FScalePropsY[Layer]->RangeLow();
            yHi = FScalePropsY[Layer]->RangeHigh();
        }
        ForceRngIntern(Layer, xLo, yLo, xHi, yHi, StoreZoom, Confine);
        for (int i = 1; i <= MaxLayers; ++i) {
            if (i == Layer)
                continue;
            const int fx = FJointLayers->GetControlledLayerX(i);
            const int fy = FJointLayers->GetControlledLayerY(i);
            if (fx != Layer && fy != Layer)
                continue;
            const TScaleProps& px = *FScalePropsX[ValidLayer(fx) ? fx : i];
            const TScaleProps& py = *FScalePropsY[ValidLayer(fy) ? fy : i];
            ForceRngIntern(i, px.RangeLow(), py.RangeLow(), px.RangeHigh(), py.RangeHigh(), true,
                           false);
        }
    }
    PaintAfterHold();
}

void TCustomRChart::SetRangeIntern(int Layer, long double xLo, long double yLo, long double xHi,
                                   long double yHi, bool StoreZoom, bool Confine) {
    if (!ValidLayer(Layer))
        return;
    auto widen = [](const TScaleProps& props, long double& lo, long double& hi) {
        if (lo != hi)
            return;
        if (props.Logarithmic()) {
            lo /= 1.1L;
            hi *= 1.1L;
        } else {
            lo -= props.MinRange() / 2;
            hi += props.MinRange() / 2;
        }
    };
    widen(*FScalePropsX[Layer], xLo, xHi);
    widen(*FScalePropsY[Layer], yLo, yHi);
    if (const auto half = dud_rchart_detail::IsometricHalfSpanY(xHi - xLo, DataAreaWidth(),
                                                                DataAreaHeight(), Fxasp, Fyasp);
        FIsometric && half) {
        const long double cy = (yLo + yHi) / 2;
        yLo = cy - *half;
        yHi = cy + *half;
    }
    ForceRange(Layer, xLo, yLo, xHi, yHi, StoreZoom, Confine);
}

void TCustomRChart::SetRange(int Layer, long double xLo, long double yLo, long double xHi,
                             long double yHi) {
    if (Layer < 0 || Layer > MaxLayers)
        return;
    if (Layer == 0) {
        for (int i = 1; i <= MaxLayers; ++i)
            SetRangeIntern(i, xLo, yLo, xHi, yHi, true, false);
    } else {
        SetRangeIntern(Layer, xLo, yLo, xHi, yHi, true, false);
    }
    if (!Loading())
        RepaintIfAuto();
}

namespace {

enum class TUnite { Both, XOnly, YOnly };

} // namespace

// The union of the ranges of the layers in the set on the united axes; each layer keeps its own
// range on the other axis.
static void EqualRange(TCustomRChart& chart, TLayerSet Layers, TUnite which,
                       const std::function<void(int, double, double, double, double)>& set) {
    double xLo = 0, yLo = 0, xHi = 0, yHi = 0;
    bool any = false;
    for (int i = 1; i <= MaxLayers; ++i) {
        if (!Layers.Contains(i))
            continue;
        const TScaleProps& x = *chart.GetScalePropsX(i);
        const TScaleProps& y = *chart.GetScalePropsY(i);
        if (!any) {
            xLo = x.RangeLow(), xHi = x.RangeHigh(), yLo = y.RangeLow(), yHi = y.RangeHigh();
            any = true;
            continue;
        }
        xLo = std::min(xLo, x.RangeLow());
        xHi = std::max(xHi, x.RangeHigh());
        yLo = std::min(yLo, y.RangeLow());
        yHi = std::max(yHi, y.RangeHigh());
    }
    for (int i = 1; i <= MaxLayers; ++i) {
        if (!Layers.Contains(i))
            continue;
        const TScaleProps& x = *chart.GetScalePropsX(i);
        const TScaleProps& y = *chart.GetScalePropsY(i);
        const bool ux = which != TUnite::YOnly;
        const bool uy = which != TUnite::XOnly;
        set(i, ux ? xLo : x.RangeLow(), uy ? yLo : y.RangeLow(), ux ? xHi : x.RangeHigh(),
            uy ? yHi : y.RangeHigh());
    }
}

void TCustomRChart::SetEqualRange(TLayerSet Layers) {
    EqualRange(*this, Layers, TUnite::Both, [this](int i, double a, double b, double c, double d) {
        SetRangeIntern(i, a, b, c, d, true, false);
    });
}

void TCustomRChart::SetEqualRangeXOnly(TLayerSet Layers) {
    EqualRange(*this, Layers, TUnite::XOnly, [this](int i, double a, double b, double c, double d) {
        SetRangeIntern(i, a, b, c, d, true, false);
    });
}

void TCustomRChart::SetEqualRangeYOnly(TLayerSet Layers) {
    EqualRange(*this, Layers, TUnite::YOnly, [this](int i, double a, double b, double c, double d) {
        SetRangeIntern(i, a, b, c, d, true, false);
    });
}

void TCustomRChart::ConfineZoomRange(double xLo, double yLo, double xHi, double yHi) {
    FZoomRange = {xLo, yLo, xHi, yHi};
}

// ---------------------------------------------------------------------------
// Auto-range

void TCustomRChart::AutoRange(int Layer, double Margin) {
    AutoRange(Layer, Margin, 0);
}

void TCustomRChart::AutoRangeXOnly(int Layer, double Margin) {
    AutoRangeXOnly(Layer, Margin, 0);
}

void TCustomRChart::AutoRangeYOnly(int Layer, double Margin) {
    AutoRangeYOnly(Layer, Margin, 0);
}

void TCustomRChart::AutoRange(int Layer, double Margin, double MinRange) {
    AutoRangeAxes(Layer, Margin, MinRange, true, true);
}

void TCustomRChart::AutoRangeXOnly(int Layer, double Margin, double MinRange) {
    AutoRangeAxes(Layer, Margin, MinRange, true, false);
}

void TCustomRChart::AutoRangeYOnly(int Layer, double Margin, double MinRange) {
    AutoRangeAxes(Layer, Margin, MinRange, false, true);
}

void TCustomRChart::AutoRangeAxes(int Layer, double Margin, double MinRange, bool FitX, bool FitY) {
    if (Layer < 0 || Layer > MaxLayers)
        return;
    const bool both = FitX && FitY;
    if (Layer > 0) {
        if (!both)
            FIsometric = false;
        TExtent e;
        LLCalcExtents(Layer, Margin, MinRange, e.xLo, e.yLo, e.xHi, e.yHi);
        WidenEqual(e.xLo, e.xHi);
        WidenEqual(e.yLo, e.yHi);
        const TScaleProps& x = *FScalePropsX[Layer];
        const TScaleProps& y = *FScalePropsY[Layer];
        if (!FitX)
            e.xLo = x.RangeLow(), e.xHi = x.RangeHigh();
        if (!FitY)
            e.yLo = y.RangeLow(), e.yHi = y.RangeHigh();
        if (const auto half = dud_rchart_detail::IsometricHalfSpanY(e.xHi - e.xLo, DataAreaWidth(),
                                                                    DataAreaHeight(), Fxasp, Fyasp);
            both && FIsometric && half) {
            const double cy = (e.yLo + e.yHi) / 2;
            e.yLo = cy - *half;
            e.yHi = cy + *half;
        }
        ForceRange(Layer, e.xLo, e.yLo, e.xHi, e.yHi, true, false);
        RepaintIfAuto();
        return;
    }
    // Every layer: each master's extent takes in those of its visible followers. A layer
    // without items has no extent to give or to keep (its 0..0 would pull the union to 0).
    std::array<TExtent, MaxLayers + 1> ext{};
    std::array<bool, MaxLayers + 1> filled{};
    for (int i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (ValidLayer(it.Layer) && !ItemIsRelPix(it.ItemKind))
            filled[std::size_t(it.Layer)] = true;
    }
    for (int i = 1; i <= MaxLayers; ++i)
        LLCalcExtents(i, 0, 0, ext[i].xLo, ext[i].yLo, ext[i].xHi, ext[i].yHi);
    std::array<bool, MaxLayers + 1> filledX = filled, filledY = filled;
    auto unite = [](double& lo, double& hi, bool& has, double lo2, double hi2) {
        lo = has ? std::min(lo, lo2) : lo2;
        hi = has ? std::max(hi, hi2) : hi2;
        has = true;
    };
    for (int i = 1; i <= MaxLayers; ++i) {
        if (!FLayerVisib[i] || !filled[i])
            continue;
        const int mx = FJointLayers->GetControlledLayerX(i);
        const int my = FJointLayers->GetControlledLayerY(i);
        if (FitX && mx != i && ValidLayer(mx))
            unite(ext[mx].xLo, ext[mx].xHi, filledX[mx], ext[i].xLo, ext[i].xHi);
        if (FitY && my != i && ValidLayer(my))
            unite(ext[my].yLo, ext[my].yHi, filledY[my], ext[i].yLo, ext[i].yHi);
    }
    for (int i = 1; i <= MaxLayers; ++i) {
        TExtent& e = ext[i];
        WidenEqual(e.xLo, e.xHi);
        WidenEqual(e.yLo, e.yHi);
        if (Margin > 0) {
            ApplyMarginAndMinRange(e.xLo, e.xHi, FScalePropsX[i]->Logarithmic(), Margin, MinRange);
            ApplyMarginAndMinRange(e.yLo, e.yHi, FScalePropsY[i]->Logarithmic(), Margin, MinRange);
        }
    }
    for (int i = 1; i <= MaxLayers; ++i) {
        const int mx = FJointLayers->GetControlledLayerX(i);
        const int my = FJointLayers->GetControlledLayerY(i);
        const TExtent& ex = ext[ValidLayer(mx) ? mx : i];
        const TExtent& ey = ext[ValidLayer(my) ? my : i];
        const TScaleProps& x = *FScalePropsX[i];
        const TScaleProps& y = *FScalePropsY[i];
        ForceRngIntern(i, FitX ? ex.xLo : x.RangeLow(), FitY ? ey.yLo : y.RangeLow(),
                       FitX ? ex.xHi : x.RangeHigh(), FitY ? ey.yHi : y.RangeHigh(), false, true);
    }
    RepaintIfAuto();
}

// The extent of a layer's data items, for auto-range. Relative-pixel items have no world
// point; a layer with none but those counts as empty.
void TCustomRChart::LLCalcExtents(int Layer, double Margin, double MinRange, double& xLo,
                                  double& yLo, double& xHi, double& yHi) const {
    xLo = yLo = xHi = yHi = 0;
    if (!ValidLayer(Layer))
        return;
    RChartPixels::TMinMax e;
    const auto take = [&e](double x, double y) { e.Take(x, y); };
    for (int i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (it.Layer != Layer)
            continue;
        const TrcItem kind = it.ItemKind;
        if (ItemIsRelPix(kind))
            continue;
        take(it.x, it.y);
        if (ItemHasSecondPoint(kind))
            take(it.x2, it.y2);
        if (kind == tkEllipse || kind == tkArc) {
            take(it.x - it.x2, it.y - it.y2);
            take(it.x + it.x2, it.y + it.y2);
        }
    }
    if (e.Empty())
        return;
    xLo = e.MinX, yLo = e.MinY, xHi = e.MaxX, yHi = e.MaxY;
    ApplyMarginAndMinRange(xLo, xHi, FScalePropsX[Layer]->Logarithmic(), Margin, MinRange);
    ApplyMarginAndMinRange(yLo, yHi, FScalePropsY[Layer]->Logarithmic(), Margin, MinRange);
}

// ---------------------------------------------------------------------------
// Zoom stack

void TCustomRChart::ZoomStateOnStack() {
    if (Loading())
        return;
    for (int i = 1; i <= MaxLayers; ++i) {
        const TScaleProps& x = *FScalePropsX[i];
        const TScaleProps& y = *FScalePropsY[i];
        FZoomStack[i][FZStackPoi] =
            TRectDouble{x.RangeLow(), y.RangeHigh(), x.RangeHigh(), y.RangeLow()};
    }
    FZStackPoi = FZStackPoi % ZoomStackDepth + 1;
}
