// Dud_rchart: the world-pixel transform of the 16 layers, the margin and shadow setters that
// change the data area, and the test for the axis under a mouse position.

#include "Dud_axis_map.h"
#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"

#include <algorithm>
#include <cmath>

using dud_axis_map::TAxisMap;
using namespace dud_rchart_detail;

namespace {

int ClampLayer(int Layer) {
    return std::clamp(Layer, 1, MaxLayers);
}

const QString LogAxisNegative = QStringLiteral("Logarithmic axis must not be negative.");

// Factor and offset of one axis: lo maps to pixel `from`, hi to pixel `to` (span = to - from,
// negative for a Y axis). A span <= 0 along the axis (no data area) gives factor 0 and the
// control's centre.
void AxisFactors(const TScaleProps& props, long double from, long double to, long double size,
                 long double center, long double& k, long double& d) {
    if (size <= 0) {
        k = 0;
        d = center;
        return;
    }
    long double lo = props.RangeLow();
    long double hi = props.RangeHigh();
    if (props.Logarithmic()) {
        if (lo <= 0 || hi <= 0)
            throw EDudRChartError(LogAxisNegative);
        lo = std::log(lo);
        hi = std::log(hi);
    }
    if (hi == lo) { // the settings keep a minimum span; this only guards the division
        k = 0;
        d = center;
        return;
    }
    k = (to - from) / (hi - lo);
    d = (from * hi - to * lo) / (hi - lo);
}

// The map of one axis by its factors; a value at or below the logarithmic floor lies infinitely
// far to the low side: `lowEdge` normally, `highEdge` when reversed. A NaN pixel becomes 0.
TAxisMap<long double> LayerAxisMap(const TScaleProps& props, long double k, long double d,
                                   double lowEdge, double highEdge) {
    return {k, d, props.Logarithmic(), props.RangeHigh() >= props.RangeLow() ? lowEdge : highEdge,
            /*NanPixel=*/0};
}

} // namespace

void TCustomRChart::AdjustScaling() {
    if (Loading())
        return;
    const TDataArea area = DataArea(*this);
    const long double w = area.SpanX();
    const long double h = area.SpanY();
    for (int L = 1; L <= MaxLayers; ++L) {
        AxisFactors(*FScalePropsX[L], area.Left, area.Right, w, Width() / 2.0L, Cpkx[L], Cpdx[L]);
        AxisFactors(*FScalePropsY[L], area.Bottom, area.Top, h, Height() / 2.0L, Cpky[L], Cpdy[L]);
    }
}

void TCustomRChart::R2M(int Layer, double xin, double yin, int& xout, int& yout) const {
    const int L = ClampLayer(Layer);
    xout = LayerAxisMap(*FScalePropsX[L], Cpkx[L], Cpdx[L], 0, Width()).Pixel(xin);
    yout = LayerAxisMap(*FScalePropsY[L], Cpky[L], Cpdy[L], Height(), 0).Pixel(yin);
}

void TCustomRChart::M2R(int Layer, int xin, int yin, double& xout, double& yout) const {
    const int L = ClampLayer(Layer);
    xout = LayerAxisMap(*FScalePropsX[L], Cpkx[L], Cpdx[L], 0, Width()).World(xin);
    yout = LayerAxisMap(*FScalePropsY[L], Cpky[L], Cpdy[L], Height(), 0).World(yin);
}

void TCustomRChart::GetTransformParams(int Layer, double& kx, double& dx, double& ky,
                                       double& dy) const {
    const int L = ClampLayer(Layer);
    kx = static_cast<double>(Cpkx[L]);
    dx = static_cast<double>(Cpdx[L]);
    ky = static_cast<double>(Cpky[L]);
    dy = static_cast<double>(Cpdy[L]);
}

// ---------------------------------------------------------------------------
// Margins and shadow

int TCustomRChart::DataAreaWidth() const {
    return DataArea(*this).Columns();
}

int TCustomRChart::DataAreaHeight() const {
    return DataArea(*this).Rows();
}

void TCustomRChart::RimsChanged(bool IsometricToo) {
    FGrafBmp->SetSize(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    for (int L = 1; L <= MaxLayers; ++L) {
        if (IsometricToo && FIsometric)
            IsometricYRange(L, DataAreaWidth(), DataAreaHeight());
        SetScaleProps(FScalesX[L], FScalePropsX[L].get());
        SetScaleProps(FScalesY[L], FScalePropsY[L].get());
        FScalesX[L]->SetMarginLeft(RcLRim);
        FScalesX[L]->SetMarginRight(RcRRim + F3DRim - 1);
        FScalesY[L]->SetMarginTop(RcTRim);
        FScalesY[L]->SetMarginBottom(RcBRim + F3DRim - 1);
    }
    AdjustScaling();
    RepaintIfAuto();
}

void TCustomRChart::SetLRim(int a) {
    RcLRim = a;
    RimsChanged(true);
}

void TCustomRChart::SetRRim(int a) {
    RcRRim = a;
    RimsChanged(true);
}

void TCustomRChart::SetTRim(int a) {
    RcTRim = a;
    RimsChanged(true);
}

void TCustomRChart::SetBRim(int a) {
    RcBRim = a;
    RimsChanged(true);
}

void TCustomRChart::SetF3DRim(int a) {
    F3DRim = std::clamp(a, 0, 32);
    RimsChanged(false);
}

void TCustomRChart::SetShadowStyle(TShadowStyle value) {
    RcShadowStyle = value;
    RepaintIfAuto();
}

// ---------------------------------------------------------------------------
// Axis under a position

int TCustomRChart::DetectScale(int CoordX, int CoordY) const {
    const int W = Width();
    const int H = Height();
    const bool betweenTopAndBottom = RcTRim < CoordY && CoordY < H - RcBRim;
    for (int L = 1; L <= MaxLayers; ++L) {
        const TScalePropsVert& p = *FScalePropsY[L];
        if (!p.Visible() || !betweenTopAndBottom)
            continue;
        const int pos = p.ScalePos();
        if (p.ScaleType() == sctYL) { // right axis
            if (W + pos - RcRRim < CoordX && CoordX < W + pos - RcRRim + HitBandDepthY)
                return L;
        } else if (p.ScaleType() == sctYR) { // left axis
            if (RcLRim - pos - HitBandDepthY < CoordX && CoordX < RcLRim - pos)
                return L;
        }
    }
    if (!(RcLRim < CoordX && CoordX < W - RcRRim))
        return 0;
    for (int L = 1; L <= MaxLayers; ++L) {
        const TScalePropsHoriz& p = *FScalePropsX[L];
        if (!p.Visible())
            continue;
        const int pos = p.ScalePos();
        if (p.ScaleType() == sctXT) { // bottom axis
            if (H + pos - RcBRim < CoordY && CoordY < H + pos - RcBRim + HitBandDepthX)
                return -L;
        } else if (p.ScaleType() == sctXB) { // top axis
            if (RcTRim - pos - HitBandDepthX < CoordY && CoordY < RcTRim - pos)
                return -L;
        }
    }
    return 0;
}
