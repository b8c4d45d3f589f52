// Dud_rchart: the chart's settings objects: axis settings, joint layers and background image.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "RtlHandlerHold.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

bool IsHorizontal(TScaleType t) {
    return t == sctXB || t == sctXT;
}

// Runs f with the font's change handler detached, so that copying into it reports nothing.
template <class F> void Quietly(TFont& font, F&& f) {
    const THandlerHold quiet(font.OnChange);
    f();
}

// Copies the seven date-label settings; the destination keeps its own change handler.
void CopyDateLabel(TDTLabel& dest, const TDTLabel& source) {
    TNotifyEvent handler = dest.OnChange;
    dest.Assign(&source);
    dest.OnChange = std::move(handler);
}

} // namespace

// ---------------------------------------------------------------------------
// TScaleProps

TScaleProps::TScaleProps()
    : FDTFormat(std::make_unique<TDTLabel>()), FFont(std::make_unique<TFont>()) {
    FDTFormat->SetTimeFormat(tfHHMMSS);
    FDTFormat->SetDateSeparator('-');
    FDTFormat->SetTimeSeparator(':');
    FDTFormat->SetYearLength(ylYYYY);
    FDTFormat->SetMonthName(true);
    FDTFormat->SetDateForTime(dtOnePerDay);
    FDTFormat->SetDAteOrder(doDDMMYY);
    FFont->OnChange = [this](TFont*) { FontStyleChanged(); };
}

TScaleProps::~TScaleProps() {
    FFont->OnChange = nullptr;
    FDTFormat->OnChange = nullptr;
}

void TScaleProps::Changed() {
    if (OnChange)
        OnChange(this);
}

void TScaleProps::FontStyleChanged() {
    Changed();
}

int TScaleProps::ScalePos() const {
    return IsHorizontal(FScaleType) ? FScalePosY : FScalePosX;
}

void TScaleProps::SetCaption(const QString& Value) {
    FCaption = Value;
    Changed();
}

void TScaleProps::SetCaptionPosX(int Value) {
    FCaptionPosX = Value;
    Changed();
}

void TScaleProps::SetCaptionPosY(int Value) {
    FCaptionPosY = Value;
    Changed();
}

void TScaleProps::SetCaptAlign(TAlignment Value) {
    FCaptAlign = Value;
    Changed();
}

void TScaleProps::SetCaptAnchor(TScaleUnitAnchor Value) {
    FCaptAnchor = Value;
    Changed();
}

void TScaleProps::SetColorScale(TColor Value) {
    FColorScale = Value;
    Changed();
}

void TScaleProps::SetMinTicks(int Value) {
    FMinTicks = Value;
    Changed();
}

void TScaleProps::SetShortTicks(bool Value) {
    FShortTicks = Value;
    Changed();
}

void TScaleProps::SetScaleInscript(const QString& Value) {
    FScaleInscript = Value;
    Changed();
}

void TScaleProps::SetScaleType(TScaleType Value) {
    FScaleType = Value;
    Changed();
}

void TScaleProps::SetUserTickText(const QString& Value) {
    FUserTickText = Value;
    Changed();
}

void TScaleProps::SetVisible(bool Value) {
    FVisible = Value;
    Changed();
}

void TScaleProps::SetMouseAction(TMouseActMode Value) {
    FMouseAction = Value;
    Changed();
}

void TScaleProps::SetScaleFont(const TFont* Value) {
    if (Value != nullptr)
        Quietly(*FFont, [&] { FFont->Assign(*Value); });
    Changed();
}

void TScaleProps::SetDTFormat(const TDTLabel* Value) {
    if (Value != nullptr)
        CopyDateLabel(*FDTFormat, *Value);
    Changed();
}

void TScaleProps::SetDecPlaces(int Value) {
    FDecPlaces = std::clamp(Value, -3, 12);
    Changed();
}

void TScaleProps::SetLabelType(TFigType Value) {
    FLabelType = Value;
    if (Value == ftDateTime)
        FLogAx = false;
    if (Value == ftTime)
        FDecPlaces = 4;
    Changed();
}

void TScaleProps::SetLogAx(bool Value) {
    if (!Value)
        FLogAx = false;
    else if (FNotYetLoaded ||
             (FRangeLow >= dud_rchart_detail::LogAxisFloor &&
              FRangeHigh >= dud_rchart_detail::LogAxisFloor && FLabelType != ftDateTime))
        FLogAx = true;
    Changed();
}

// Range ends that are not finite numbers are ignored: they would leave the chart without a
// transform it can paint with.
void TScaleProps::SetRangeLow(double Value) {
    if (!std::isfinite(Value))
        return;
    if (std::abs(FRangeHigh - Value) < FMinRngDiff) {
        const double high = Value + FMinRngDiff;
        if (!std::isfinite(high))
            return;
        FRangeLow = Value;
        FRangeHigh = high;
    } else if (!(FLogAx && Value < dud_rchart_detail::LogAxisFloor)) {
        FRangeLow = Value;
    }
    Changed();
}

void TScaleProps::SetRangeHigh(double Value) {
    if (!std::isfinite(Value))
        return;
    if (std::abs(FRangeLow - Value) < FMinRngDiff) {
        const double low = Value - FMinRngDiff;
        if (!std::isfinite(low))
            return;
        FRangeHigh = Value;
        FRangeLow = low;
    } else if (!(FLogAx && Value < dud_rchart_detail::LogAxisFloor)) {
        FRangeHigh = Value;
    }
    Changed();
}

void TScaleProps::SetMinRngDiff(double Value) {
    if (!(Value > dud_rchart_detail::LogAxisFloor) || !std::isfinite(Value))
        return;
    FMinRngDiff = Value;
    if (std::abs(FRangeHigh - FRangeLow) >= Value)
        return;
    const double c = (FRangeLow + FRangeHigh) / 2;
    FRangeLow = c - Value / 2;
    FRangeHigh = c + Value / 2;
    Changed();
}

void TScaleProps::SetScalePos(int Value) {
    (IsHorizontal(FScaleType) ? FScalePosY : FScalePosX) = Value;
    Changed();
}

void TScaleProps::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TScaleProps*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FCaption = src->FCaption;
    FCaptionPosX = src->FCaptionPosX;
    FCaptionPosY = src->FCaptionPosY;
    FCaptAlign = src->FCaptAlign;
    FCaptAnchor = src->FCaptAnchor;
    FColorScale = src->FColorScale;
    OnChange = src->OnChange;
    CopyDateLabel(*FDTFormat, *src->FDTFormat);
    FDecPlaces = src->FDecPlaces;
    FLogAx = src->FLogAx;
    FLabelType = src->FLabelType;
    Quietly(*FFont, [&] { FFont->Assign(*src->FFont); });
    FMinTicks = src->FMinTicks;
    FNotYetLoaded = src->FNotYetLoaded;
    FRangeLow = src->FRangeLow;
    FRangeHigh = src->FRangeHigh;
    FShortTicks = src->FShortTicks;
    FScaleInscript = src->FScaleInscript;
    FScaleType = src->FScaleType;
    FScalePosX = src->FScalePosX;
    FScalePosY = src->FScalePosY;
    FMinRngDiff = src->FMinRngDiff;
    FMouseAction = src->FMouseAction;
    FUserTickText = src->FUserTickText;
    FVisible = src->FVisible;
}

void TScaleProps::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TScaleProps*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TScalePropsHoriz::SetScaleLoc(TScaleLocationHoriz Value) {
    FScaleLoc = Value;
    SetScaleType(Value == slTop ? sctXB : sctXT);
}

void TScalePropsHoriz::Assign(const TPersistent* Source) {
    TScaleProps::Assign(Source);
    if (const auto* src = dynamic_cast<const TScalePropsHoriz*>(Source))
        FScaleLoc = src->FScaleLoc;
}

void TScalePropsVert::SetScaleLoc(TScaleLocationVert Value) {
    FScaleLoc = Value;
    SetScaleType(Value == slLeft ? sctYR : sctYL);
}

void TScalePropsVert::Assign(const TPersistent* Source) {
    TScaleProps::Assign(Source);
    if (const auto* src = dynamic_cast<const TScalePropsVert*>(Source))
        FScaleLoc = src->FScaleLoc;
}

// ---------------------------------------------------------------------------
// TJointLayers

TJointLayers::TJointLayers(TCustomRChart* AOwner) : FOwner(AOwner) {
    ResetComp();
}

void TJointLayers::ResetComp() {
    for (int i = 1; i <= MaxLayers; ++i) {
        FMasterLayerX[i] = i;
        FMasterLayerY[i] = i;
    }
}

int TJointLayers::GetControlledLayerX(int Index) const {
    return dud_rchart_detail::ValidLayer(Index) ? FMasterLayerX[Index] : 0;
}

int TJointLayers::GetControlledLayerY(int Index) const {
    return dud_rchart_detail::ValidLayer(Index) ? FMasterLayerY[Index] : 0;
}

void TJointLayers::SetControlledLayerX(int Index, int Value) {
    SetControlledLayer(true, Index, Value);
}

void TJointLayers::SetControlledLayerY(int Index, int Value) {
    SetControlledLayer(false, Index, Value);
}

void TJointLayers::SetControlledLayer(bool XAxis, int Index, int Value) {
    auto& master = XAxis ? FMasterLayerX : FMasterLayerY;
    if (!dud_rchart_detail::ValidLayer(Value))
        throw EDudRChartError(QStringLiteral("Destination layer %1 is out of range").arg(Value));
    if (!dud_rchart_detail::ValidLayer(Index))
        return;
    if (Value == Index) {
        master[Index] = Index;
        return;
    }
    if (master[Value] != Value)
        throw EDudRChartError(QStringLiteral("Destination layer %1 is already joined").arg(Value));
    QStringList followers;
    for (int i = 1; i <= MaxLayers; ++i)
        if (i != Index && master[i] == Index)
            followers << QString::number(i);
    if (!followers.isEmpty())
        throw EDudRChartError(QStringLiteral("Layer %1 is joined by other layers (%2)")
                                  .arg(Index)
                                  .arg(followers.join(QStringLiteral(", "))));
    master[Index] = Value;
    if (FOwner != nullptr) {
        // The follower takes its master's range on the joined axis and keeps the other one.
        const TScaleProps* mx = FOwner->GetScalePropsX(XAxis ? Value : Index);
        const TScaleProps* my = FOwner->GetScalePropsY(XAxis ? Index : Value);
        FOwner->ForceRngIntern(Index, mx->RangeLow(), my->RangeLow(), mx->RangeHigh(),
                               my->RangeHigh(), false, false);
    }
    Changed();
}

void TJointLayers::Changed() {
    if (OnChange)
        OnChange(this);
}

void TJointLayers::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TJointLayers*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FMasterLayerX = src->FMasterLayerX;
    FMasterLayerY = src->FMasterLayerY;
    OnChange = src->OnChange;
    FOwner = src->FOwner;
}

void TJointLayers::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TJointLayers*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// TBakGndImg

void TBakGndImg::Changed() {
    if (OnChange)
        OnChange(this);
}

void TBakGndImg::SetName(const QString& Value) {
    FName = FIncldPath ? Value : QFileInfo(Value).fileName();
    Changed();
}

void TBakGndImg::SetIncldPath(bool Value) {
    FIncldPath = Value;
    if (!Value)
        FName = QFileInfo(FName).fileName();
    Changed();
}

void TBakGndImg::SetFillMode(TBkgFill Value) {
    FFillMode = Value;
    Changed();
}

void TBakGndImg::SetBGAreaMode(TBGAreaMode Value) {
    FBGAreaMode = Value;
    Changed();
}

void TBakGndImg::SetBGAreaColor(TColor Value) {
    FBGAreaColor = Value;
    Changed();
}

void TBakGndImg::SetBGAreaLeft(double Value) {
    FBGAreaLeft = Value;
    Changed();
}

void TBakGndImg::SetBGAreaRight(double Value) {
    FBGAreaRight = Value;
    Changed();
}

void TBakGndImg::SetBGAreaTop(double Value) {
    FBGAreaTop = Value;
    Changed();
}

void TBakGndImg::SetBGAreaBottom(double Value) {
    FBGAreaBottom = Value;
    Changed();
}

void TBakGndImg::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TBakGndImg*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FName = src->FName;
    OnChange = src->OnChange;
    FIncldPath = src->FIncldPath;
    FFillMode = src->FFillMode;
    FBGAreaMode = src->FBGAreaMode;
    FBGAreaColor = src->FBGAreaColor;
    FBGAreaLeft = src->FBGAreaLeft;
    FBGAreaRight = src->FBGAreaRight;
    FBGAreaTop = src->FBGAreaTop;
    FBGAreaBottom = src->FBGAreaBottom;
}

void TBakGndImg::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TBakGndImg*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}
