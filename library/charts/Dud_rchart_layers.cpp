// Dud_rchart: the layers' axis settings and axis controls, the layer switches, isometric mode
// and the tick accessors.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"

#include <QScopedValueRollback>

using dud_rchart_detail::ValidLayer;

// ---------------------------------------------------------------------------
// Settings into axis controls

void TCustomRChart::SetScaleProps(TScale* Scale, const TScaleProps* Props) {
    if (Scale == nullptr || Props == nullptr)
        return;
    const TScaleType type = Props->ScaleType();
    Scale->SetScaleType(type);
    // The margin that puts the axis line on its data-area edge, ScalePos further out.
    const int pos = Props->ScalePos();
    switch (type) {
    case sctXB:
        Scale->SetMarginBottom(pos + Height() - RcTRim - 1);
        break;
    case sctXT:
        Scale->SetMarginTop(pos + dud_rchart_detail::DataArea(*this).Bottom);
        break;
    case sctYL:
        Scale->SetMarginLeft(pos + dud_rchart_detail::DataArea(*this).Right);
        break;
    case sctYR:
        Scale->SetMarginRight(pos + Width() - RcLRim - 1);
        break;
    }
    Scale->SetRange(Props->RangeLow(), Props->RangeHigh());
    Scale->setVisible(Props->Visible());
    Scale->SetCaption(Props->Caption());
    Scale->SetCaptionPosX(Props->CaptionPosX());
    Scale->SetCaptionPosY(Props->CaptionPosY());
    Scale->SetCaptionAlignment(Props->CaptionAlignment());
    Scale->SetCaptionAnchor(Props->CaptionAnchor());
    Scale->SetColorScale(Props->ColorScale());
    // The label type first: ftTime would otherwise override the decimals the settings hold.
    Scale->SetLabelType(Props->LabelType());
    Scale->SetDecPlaces(Props->DecPlaces());
    Scale->SetLogarithmic(Props->Logarithmic());
    Scale->SetShortTicks(Props->ShortTicks());
    Scale->SetMinTicks(Props->MinTicks());
    Scale->SetScaleInscript(Props->ScaleInscript());
    Scale->SetUserTickText(Props->UserTickText());
    Scale->SetFont(*Props->Font());
    Scale->SetDateFormat(Props->DateFormat());
}

void TCustomRChart::ScalePropsChanged(TObject*) {
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        for (int i = 1; i <= MaxLayers; ++i) {
            SetScaleProps(FScalesX[i], FScalePropsX[i].get());
            SetScaleProps(FScalesY[i], FScalePropsY[i].get());
        }
        for (int i = 1; i <= MaxLayers; ++i) {
            const TScaleProps& x = *FScalePropsX[i];
            const TScaleProps& y = *FScalePropsY[i];
            ForceRange(i, x.RangeLow(), y.RangeLow(), x.RangeHigh(), y.RangeHigh(), false, false);
        }
    }
    Paint();
}

void TCustomRChart::ScaleZoomPan(TObject* Sender) {
    ScalePropsChanged(Sender);
}

// ---------------------------------------------------------------------------
// Settings per layer

TScalePropsHoriz* TCustomRChart::GetScalePropsX(int sclix) const {
    return FScalePropsX[ValidLayer(sclix) ? sclix : 1].get();
}

TScalePropsVert* TCustomRChart::GetScalePropsY(int sclix) const {
    return FScalePropsY[ValidLayer(sclix) ? sclix : 1].get();
}

namespace {

// Copies settings into a chart's own settings object, which keeps reporting to the chart and
// keeps its loading state (a detached source would otherwise cut the chart off its axes).
void CopyInto(TScaleProps& own, const TScaleProps& source) {
    const TNotifyEvent handler = own.OnChange;
    const TNotifyEvent dateHandler = own.DateFormat()->OnChange;
    const bool loaded = !own.NotYetLoaded();
    own.Assign(&source);
    own.OnChange = handler;
    own.DateFormat()->OnChange = dateHandler;
    own.SetLoaded(loaded);
}

} // namespace

void TCustomRChart::SetScalePropsX(int sclix, const TScalePropsHoriz* x) {
    if (!ValidLayer(sclix) || x == nullptr)
        return;
    CopyInto(*FScalePropsX[sclix], *x);
}

void TCustomRChart::SetScalePropsY(int sclix, const TScalePropsVert* x) {
    if (!ValidLayer(sclix) || x == nullptr)
        return;
    CopyInto(*FScalePropsY[sclix], *x);
}

TScale* TCustomRChart::ScaleX(int Layer) const {
    return ValidLayer(Layer) ? FScalesX[Layer] : nullptr;
}

TScale* TCustomRChart::ScaleY(int Layer) const {
    return ValidLayer(Layer) ? FScalesY[Layer] : nullptr;
}

// ---------------------------------------------------------------------------
// Layer switches

void TCustomRChart::SetActiveLayer(int Value) {
    if (!ValidLayer(Value))
        return;
    FActiveLayer = Value;
    RepaintIfAuto();
}

bool TCustomRChart::GetLayerVisib(int Layer) const {
    return ValidLayer(Layer) && FLayerVisib[Layer];
}

void TCustomRChart::SetLayerVisib(int Layer, bool Value) {
    if (!ValidLayer(Layer) || FLayerVisib[Layer] == Value)
        return;
    FLayerVisib[Layer] = Value;
    Paint();
}

bool TCustomRChart::GetMAffLayer(int Layer) const {
    return ValidLayer(Layer) && FMouseAffLayer[Layer];
}

void TCustomRChart::SetMAffLayer(int Layer, bool Value) {
    if (ValidLayer(Layer))
        FMouseAffLayer[Layer] = Value;
}

void TCustomRChart::SetJointLayers(const TJointLayers* Value) {
    if (Value == nullptr)
        return;
    FJointLayers->Assign(Value);
    FJointLayers->SetOwner(this);
    FJointLayers->OnChange = [this](TObject* sender) { StyleChanged(sender); };
    RepaintIfAuto();
}

void TCustomRChart::SetBakGndFile(const TBakGndImg* Value) {
    if (Value == nullptr)
        return;
    FBakGndFile->Assign(Value);
    FBakGndFile->OnChange = [this](TObject* sender) { StyleChanged(sender); };
    RepaintIfAuto();
}

// ---------------------------------------------------------------------------
// Isometric mode

void TCustomRChart::IsometricYRange(int Layer, int W, int H) {
    const TScaleProps& x = *FScalePropsX[Layer];
    const auto half =
        dud_rchart_detail::IsometricHalfSpanY(x.RangeHigh() - x.RangeLow(), W, H, Fxasp, Fyasp);
    if (!half)
        return; // a data area without pixels has no aspect to keep
    TScaleProps& y = *FScalePropsY[Layer];
    const double cy = y.Center();
    y.SetRangeHigh(cy + *half);
    y.SetRangeLow(cy - *half);
}

void TCustomRChart::SetIsoMetric(bool Value) {
    FIsometric = Value;
    if (!Value)
        return;
    for (int i = 1; i <= MaxLayers; ++i)
        IsometricYRange(i, DataAreaWidth(), DataAreaHeight());
    ZoomStateOnStack();
    RepaintIfAuto();
}

void TCustomRChart::SetUpSingleLayerView(double Range, bool AxesVisible) {
    SetGridStyle(gsPoints);
    SetGridDx(0);
    SetGridDy(0);
    SetPanGridDx(1);
    SetPanGridDy(1);
    SetPanGridOffsX(0);
    SetPanGridOffsY(0);
    GetScalePropsY(1)->SetRangeHigh(Range);
    GetScalePropsY(1)->SetRangeLow(-Range);
    GetScalePropsX(1)->SetRangeHigh(Range);
    GetScalePropsX(1)->SetRangeLow(-Range);
    for (int L = 2; L <= MaxLayers; ++L) {
        GetScalePropsX(L)->SetVisible(false);
        GetScalePropsY(L)->SetVisible(false);
    }
    GetScalePropsX(1)->SetVisible(AxesVisible);
    GetScalePropsY(1)->SetVisible(AxesVisible);
}

// ---------------------------------------------------------------------------
// Ticks of the active layer

int TCustomRChart::GetTickPosXCnt() const {
    return FScalesX[FActiveLayer]->NumTicks();
}

int TCustomRChart::GetTickPosYCnt() const {
    return FScalesY[FActiveLayer]->NumTicks();
}

namespace {

// Recorded tick ix of the axis control; on a reversed range (RangeLow > RangeHigh) the index is
// mirrored, so that ix counts from the low world value.
double TickFromLow(const TScale& scale, const TScaleProps& props, int ix) {
    const int count = scale.NumTicks();
    if (ix < 1 || ix > count)
        return 0;
    if (props.RangeLow() > props.RangeHigh())
        ix = count - ix + 1;
    return scale.TickPos(ix);
}

} // namespace

double TCustomRChart::GetTickPosX(int ix) const {
    return TickFromLow(*FScalesX[FActiveLayer], *FScalePropsX[FActiveLayer], ix);
}

double TCustomRChart::GetTickPosY(int ix) const {
    return TickFromLow(*FScalesY[FActiveLayer], *FScalePropsY[FActiveLayer], ix);
}
