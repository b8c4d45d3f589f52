// Dud_rchart: TContourPlot, the model side: reset, the pivot grid and its sizes, the estimation
// through OnEstimateZVal, the iso levels, the palettes and the percentiles of the pivots.

#include "Dud_colors.h"
#include "Dud_colorscale.h"
#include "Dud_dstruct.h"
#include "Dud_matrix.h"
#include "Dud_rchart.h"
#include "Dud_rchart_pixels.h"
#include "Dud_vector.h"
#include "FormsApplication.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <typeinfo>

using namespace RChartPixels;

namespace {

constexpr int MinPivots = 2;
constexpr int MaxPivots = 1000;

// Pivots every 5 pixels of a plot-area side, at least 2.
int PivotsFor(int pixels) {
    return std::max(MinPivots, pixels / 5);
}

} // namespace

TContourPlot::TContourPlot(QWidget* AOwner)
    : TCustomRChart(AOwner), MaskPalette(std::make_unique<TColorArray>()),
      IsoColors(std::make_unique<TColorArray>()), FPivotMat(std::make_unique<TMatrix>()),
      FMaskMat(std::make_unique<TByteMatrix>()) {
    ResetComp();
}

TContourPlot::~TContourPlot() = default;

QString TContourPlot::ClassName() const {
    return QStringLiteral("TContourPlot");
}

void TContourPlot::ResetComp() {
    TCustomRChart::ResetComp();
    OnEstimateZVal = nullptr;
    OnBeforeRenderChartItem = nullptr;
    OnDataRendered = nullptr;
    OnProgress = nullptr;
    HookLabels();
    // Through the Sender, so that a chart given these handlers by Assign acts on itself.
    OnZoomPan = [](TObject* Sender) {
        if (auto* plot = dynamic_cast<TContourPlot*>(Sender))
            plot->ProcessZoomPan(Sender);
    };
    OnResize = [](QObject* Sender) {
        if (auto* plot = dynamic_cast<TContourPlot*>(Sender))
            plot->ProcessResize(Sender);
    };
    IsoColors->OnChange = [this](TObject* Sender) { ChangedIsoColorsEvent(Sender); };

    FNumPivotX = PivotsFor(Width() - RcLRim - RcRRim);
    FNumPivotY = PivotsFor(Height() - RcTRim - RcBRim);
    FInvalidDataBmp = true;
    FPivotPreCalc = false;
    FExtColScale = nullptr;
    FEnabled = true;
    SetDataColor(0);
    FPivotMat->Resize(FNumPivotX, FNumPivotY);
    FMaskMat->Resize(FNumPivotX, FNumPivotY);
    FMaskMat->Fill(0);

    MaskPalette->SetSize(255);
    const TColor ramp[] = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x00FFFF, 0xFFFFFF};
    MaskPalette->FillByInterpolation(0, ramp);
    for (int i = 0; i < 16; ++i)
        MaskPalette->SetColorElem(i + 2, PredefinedColors[std::size_t(i)]);

    SetIsoMetric(false);
    FPlotMode = cpmColorSurface;
    FIsoLow = -1.0;
    FIsoDist = 0.1;
    FIsoHigh = 1.0;

    SetUpSingleLayerView(5.2, true);
}

void TContourPlot::HookLabels() {
    for (int i = 1; i <= MaxTextLabels; ++i)
        GetFTextLabel(i)->OnChange = [this](TObject* Sender) { CplotStyleChanged(Sender); };
}

// ---------------------------------------------------------------------------
// Estimation

void TContourPlot::PivotGeometry(double& x0, double& y0, double& dx, double& dy) const {
    const TScaleProps& px = *GetScalePropsX(1);
    const TScaleProps& py = *GetScalePropsY(1);
    x0 = px.RangeLow();
    y0 = py.RangeLow();
    dx = (px.RangeHigh() - px.RangeLow()) / (FNumPivotX - 1);
    dy = (py.RangeHigh() - py.RangeLow()) / (FNumPivotY - 1);
}

void TContourPlot::CalculatePivotPoints(bool PreCalcFlag) {
    if (FEstimating)
        return; // a handler running inside the estimation asked again
    if (!(FPivotPreCalc && !PreCalcFlag)) {
        {
            const QScopedValueRollback<bool> estimating(FEstimating, true);
            FMinimum = 1.7e308;
            FMaximum = -1.7e308;
            double x0 = 0, y0 = 0, dx = 0, dy = 0;
            PivotGeometry(x0, y0, dx, dy);
            const int step = std::max(1, FNumPivotX / 100);
            try {
                for (int ix = 1; ix <= FNumPivotX; ++ix) {
                    if (ix % step == 0) {
                        FeedbackProgress(RoundPix(ix * 100.0 / FNumPivotX));
                        ProcessMessages();
                    }
                    for (int iy = 1; iy <= FNumPivotY; ++iy) {
                        const double x = x0 + dx * (ix - 1);
                        const double y = y0 + dy * (iy - 1);
                        double z = 0;
                        std::uint8_t mask = FMaskMat->GetByte(ix, iy);
                        if (OnEstimateZVal && FEnabled)
                            OnEstimateZVal(this, x, y, ix, iy, z, mask);
                        FPivotMat->SetVal(ix, iy, z);
                        FMaskMat->SetByte(ix, iy, mask);
                        if (z > FMaximum)
                            FMaximum = z;
                        if (z < FMinimum)
                            FMinimum = z;
                    }
                }
            } catch (...) {
                // The field is incomplete: the next paint asks again.
                FInvalidDataBmp = true;
                FPaintPending = false;
                throw;
            }
        }
    }
    FPivotPreCalc = PreCalcFlag;
    // A paint that arrived during a stand-alone estimation follows now (one inside a rebuild is
    // taken up by the paint that rebuilds).
    if (FPaintPending && !FRebuilding) {
        FPaintPending = false;
        Paint();
    }
}

void TContourPlot::ClearPivotPoints(bool PreCalcFlag) {
    if (PreCalcFlag || !FPivotPreCalc)
        FPivotMat->Fill(0);
    FPivotPreCalc = PreCalcFlag;
}

void TContourPlot::FeedbackProgress(int percent) {
    if (OnProgress)
        OnProgress(this, percent);
}

// ---------------------------------------------------------------------------
// Grid size

void TContourPlot::PivotCountsChanged() {
    FPivotMat->Resize(FNumPivotX, FNumPivotY);
    FPivotMat->Fill(0);
    FMaskMat->Resize(FNumPivotX, FNumPivotY);
    FMaskMat->Fill(0);
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetPivotResX(int n) {
    FNumPivotX = std::clamp(n, MinPivots, MaxPivots);
    PivotCountsChanged();
}

void TContourPlot::SetPivotResY(int n) {
    FNumPivotY = std::clamp(n, MinPivots, MaxPivots);
    PivotCountsChanged();
}

int TContourPlot::GetPivotRes() const {
    return 5 * std::max(FNumPivotX, FNumPivotY);
}

void TContourPlot::SetPivotRes(int n) {
    n = std::clamp(n, 10, 5000);
    const double w = Width() - RcLRim - RcRRim;
    const double h = Height() - RcTRim - RcBRim;
    // The shorter side in proportion; a side of no extent gets the fewest pivots.
    const auto other = [n](double part, double whole) {
        return whole > 0 && part > 0 ? RoundPix(n / 5.0 * part / whole) + 1 : MinPivots;
    };
    if (w < h) {
        FNumPivotY = n / 5 + 1;
        FNumPivotX = std::max(MinPivots, other(w, h));
    } else {
        FNumPivotX = n / 5 + 1;
        FNumPivotY = std::max(MinPivots, other(h, w));
    }
    PivotCountsChanged();
}

void TContourPlot::ResizePivotMatrix(int PixelsX, int PixelsY) {
    FNumPivotX = std::clamp(PixelsX, 10, 5000) / 5;
    FNumPivotY = std::clamp(PixelsY, 10, 5000) / 5;
    PivotCountsChanged();
}

// ---------------------------------------------------------------------------
// Pivot and mask access

double TContourPlot::GetPivotVal(int ix, int iy) const {
    if (ix < 1 || ix > FNumPivotX || iy < 1 || iy > FNumPivotY)
        return 0;
    return FPivotMat->GetVal(ix, iy);
}

std::uint8_t TContourPlot::GetMaskVal(int ix, int iy) const {
    if (ix < 1 || ix > FNumPivotX || iy < 1 || iy > FNumPivotY)
        return 0;
    return FMaskMat->GetByte(ix, iy);
}

void TContourPlot::SetMaskVal(int ix, int iy, std::uint8_t Value) {
    if (ix < 1 || ix > FNumPivotX || iy < 1 || iy > FNumPivotY)
        return;
    FMaskMat->SetByte(ix, iy, Value);
}

void TContourPlot::FillMask(std::uint8_t value) {
    FMaskMat->Fill(value);
}

double TContourPlot::PercentilePivots(double prob) const {
    return FPivotMat->Percentile(prob, 1, 1, FPivotMat->NrOfColumns(), FPivotMat->NrOfRows());
}

double TContourPlot::PercentilePivots(double prob, bool UseMask) const {
    if (!UseMask)
        return PercentilePivots(prob);
    TVector work;
    work.SetVecSize(FNumPivotX * FNumPivotY);
    int n = 0;
    for (int ix = 1; ix <= FNumPivotX; ++ix)
        for (int iy = 1; iy <= FNumPivotY; ++iy)
            if (FMaskMat->GetByte(ix, iy) == 0)
                work.SetVal(++n, FPivotMat->GetVal(ix, iy));
    return n == 0 ? 0.0 : work.Percentile(prob, 1, n);
}

// ---------------------------------------------------------------------------
// Levels, palettes, look

int TContourPlot::NumIsoLevels() const {
    if (!(FIsoDist > 0))
        return 0;
    const double n = std::nearbyint((FIsoHigh - FIsoLow) / FIsoDist);
    return n > 0 ? int(std::min(n, 2147483647.0)) : 0;
}

void TContourPlot::SetIsoLow(double x) {
    if (x == FIsoLow)
        return;
    FIsoLow = x;
    if (FIsoHigh <= FIsoLow)
        FIsoHigh = FIsoLow + 1;
    FInvalidDataBmp = true;
    IsoColorsChanged();
    Paint();
}

void TContourPlot::SetIsoHigh(double x) {
    if (x == FIsoHigh)
        return;
    FIsoHigh = x;
    if (FIsoLow >= FIsoHigh)
        FIsoLow = FIsoHigh - 1;
    FInvalidDataBmp = true;
    IsoColorsChanged();
    Paint();
}

void TContourPlot::SetIsoDist(double x) {
    if (x == FIsoDist)
        return;
    FIsoDist = x;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetIsoParams(double iLow, double iHigh, double iDist) {
    if (iLow == FIsoLow && iHigh == FIsoHigh && iDist == FIsoDist)
        return;
    FIsoLow = iLow;
    FIsoHigh = iHigh;
    if (FIsoLow >= FIsoHigh)
        FIsoLow = FIsoHigh - 1;
    FIsoDist = iDist;
    FInvalidDataBmp = true;
    IsoColorsChanged();
    Paint();
}

void TContourPlot::IsoColorsChanged() {
    if (FExtColScale == nullptr)
        return;
    FExtColScale->ColorArray()->CopyFrom(IsoColors.get(), 1, IsoColors->Size(), 1);
    FExtColScale->SetScaleRange(FIsoLow, FIsoHigh);
}

void TContourPlot::ChangedIsoColorsEvent(TObject*) {
    IsoColorsChanged();
    FInvalidDataBmp = true;
    Paint();
}

TColorScale* TContourPlot::AttachedColorScale() const {
    return FExtColScale.data();
}

void TContourPlot::SetAttachedColorScale(TColorScale* Value) {
    FExtColScale = Value;
}

void TContourPlot::SetPlotMode(TContourPlotMode Value) {
    if (Value == FPlotMode)
        return;
    FPlotMode = Value;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetChartColor(TColor Value) {
    if (Value == RcChartCol)
        return;
    RcChartCol = Value;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetChartFrameCol(TColor Value) {
    if (Value == FChartFrameCol)
        return;
    FChartFrameCol = Value;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetMarginLeft(int Value) {
    if (Value == RcLRim)
        return;
    FInvalidDataBmp = true;
    SetLRim(Value);
}

void TContourPlot::SetMarginRight(int Value) {
    if (Value == RcRRim)
        return;
    FInvalidDataBmp = true;
    SetRRim(Value);
}

void TContourPlot::SetMarginTop(int Value) {
    if (Value == RcTRim)
        return;
    FInvalidDataBmp = true;
    SetTRim(Value);
}

void TContourPlot::SetMarginBottom(int Value) {
    if (Value == RcBRim)
        return;
    FInvalidDataBmp = true;
    SetBRim(Value);
}

void TContourPlot::SetShadowWidth(int Value) {
    if (Value == F3DRim)
        return;
    FInvalidDataBmp = true;
    SetF3DRim(Value);
}

void TContourPlot::SetClassVisib(std::uint8_t cnum, bool value) {
    if (FItClassVisib[cnum] == value)
        return;
    FItClassVisib[cnum] = value;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::SetAnnoClassVisib(std::uint8_t cnum, bool value) {
    if (FAnnoClassVisib[cnum] == value)
        return;
    FAnnoClassVisib[cnum] = value;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::DrawPlot() {
    FInvalidDataBmp = true;
    Paint();
}

// ---------------------------------------------------------------------------
// Handlers, copying, window

void TContourPlot::CplotStyleChanged(TObject*) {
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::ProcessZoomPan(TObject*) {
    FInvalidDataBmp = true;
}

void TContourPlot::ProcessResize(QObject*) {
    FInvalidDataBmp = true;
}

void TContourPlot::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint)
        return;
    FSuppressPaint = Value;
    if (!Value) {
        FInvalidDataBmp = true;
        Paint();
    }
}

void TContourPlot::PaintAfterHold() {
    if (FSuppressPaint)
        return;
    FInvalidDataBmp = true;
    Paint();
}

void TContourPlot::CreateWnd() {
    TCustomRChart::CreateWnd();
    FSuppressPaint = false;
}

void TContourPlot::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TContourPlot*>(Source);
    if (src == nullptr || src == this) {
        TCustomRChart::Assign(Source);
        return;
    }
    FPlotMode = src->FPlotMode;
    FPivotMat->Assign(src->FPivotMat.get());
    FMaskMat->Assign(src->FMaskMat.get());
    IsoColors->Assign(src->IsoColors.get());
    FNumPivotX = src->FNumPivotX;
    FNumPivotY = src->FNumPivotY;
    FIsoLow = src->FIsoLow;
    FIsoHigh = src->FIsoHigh;
    FIsoDist = src->FIsoDist;
    FMaximum = src->FMaximum;
    FMinimum = src->FMinimum;
    FInvalidDataBmp = src->FInvalidDataBmp;
    OnEstimateZVal = src->OnEstimateZVal;
    OnProgress = src->OnProgress;
    MaskPalette->Assign(src->MaskPalette.get());
    TCustomRChart::Assign(Source);
    // The copied sub-objects report to this plot, not to the source.
    HookLabels();
    IsoColors->OnChange = [this](TObject* Sender) { ChangedIsoColorsEvent(Sender); };
    Paint();
}

void TContourPlot::AssignTo(TPersistent* Dest) const {
    if (Dest != nullptr &&
        (typeid(*Dest) == typeid(TContourPlot) || typeid(*Dest) == typeid(TCustomRChart))) {
        Dest->Assign(this);
        return;
    }
    TCustomRChart::AssignTo(Dest);
}
