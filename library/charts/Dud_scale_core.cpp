// Dud_scale: the scale's properties, lifecycle, value-pixel transform, copying and the user
// text routines.

#include "Dud_scale.h"

#include "Dud_axis_map.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// System colours of the button face, shadow and highlight.
constexpr TColor clSysBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clSysBtnShadow = static_cast<TColor>(0xFF000010);
constexpr TColor clSysBtnHighlight = static_cast<TColor>(0xFF000014);
} // namespace

// ---------------------------------------------------------------------------
// Lifecycle

TScale::TScale(QWidget* AOwner)
    : TCustomControl(AOwner), FDTFormat(std::make_unique<TDTLabel>()),
      FScaleTickPos(std::make_shared<std::vector<double>>()) {
    FSuppressPaint = true;
    TCustomControl::SetBounds(0, 0, 400, 400);
    ResetComp();
}

TScale::~TScale() {
    FDTFormat->OnChange = nullptr;
}

void TScale::ResetComp() {
    FFrameStyle = fsLowered;
    FColorFG = clBlack;
    FColorBG = clSysBtnFace;
    FColBlackLine = clBlack;
    FColGrayLine = 0x808080;
    FColWhiteLine = 0xFFFFFF;
    FColorScheme = csBWG;
    FAxLog = false;
    FRangeLow = 0;
    FRangeHigh = 100;
    FShortTicks = true;
    FNumTicks = 3;
    FDecPlaces = -2;
    FNotYetLoaded = true;
    FDrawBaseLine = true;
    FTransparent = false;
    FLabelType = ftNum;
    FMarginTop = FMarginBottom = FMarginLeft = FMarginRight = 20;
    FIsHelper = false;
    FLblPosX = 4;
    FLblPosY = 4;
    FLblAlign = taCenter;
    FLblAnchor = uaSclTopLft;
    FMouseAction = maNone;
    FMAnchorX = FMAnchorY = 0;
    FMAnchorWorldLow = FMAnchorWorldHigh = 0;
    FLButtonWasDown = false;
    FUserTicktext.clear();
    FScaleInscript.clear();
    FUnitLabel.clear();
    FForeignCv = nullptr;
    FForCvPosX = FForCvPosY = 0;
    FScaleType = sctXB;
    FSuppressPaint = true;
    OnScaleTickDrawn = nullptr;
    OnBeforeTickLabel = nullptr;
    OnBeforeScaleRendered = nullptr;
    OnAfterScaleRendered = nullptr;
    OnZoomPan = nullptr;

    FDTFormat->OnChange = nullptr;
    FDTFormat->SetTimeFormat(tfHHMMSS);
    FDTFormat->SetDateSeparator(u'-');
    FDTFormat->SetTimeSeparator(u':');
    FDTFormat->SetYearLength(ylYYYY);
    FDTFormat->SetMonthName(true);
    FDTFormat->SetDateForTime(dtOnePerDay);
    FDTFormat->SetDAteOrder(doDDMMYY);
    FDTFormat->OnChange = [this](TObject* Sender) { Changed(Sender); };

    AdjustScalePars();
}

void TScale::CreateWnd() {
    TCustomControl::CreateWnd();
    FSuppressPaint = false;
}

void TScale::Resize() {
    TCustomControl::Resize();
    AdjustScalePars();
}

void TScale::Loaded() {
    TCustomControl::Loaded();
    AdjustScalePars();
    FNotYetLoaded = false;
    TriggerPaint();
}

void TScale::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    AdjustScalePars();
    TriggerPaint();
}

bool TScale::Visible() const {
    return !(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide));
}

// ---------------------------------------------------------------------------
// Repaint rule

void TScale::TriggerPaint() {
    if (FTransparent && !FIsHelper)
        Invalidate();
    else
        Repaint();
}

void TScale::Changed(TObject*) {
    TriggerPaint();
}

void TScale::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint)
        return;
    FSuppressPaint = Value;
    if (!Value)
        TriggerPaint();
}

void TScale::ForcePaint() {
    const QScopedValueRollback<bool> release(FSuppressPaint, false);
    TriggerPaint();
}

// ---------------------------------------------------------------------------
// Transform

void TScale::AdjustScalePars() {
    if (Loading() || FRangeHigh == FRangeLow)
        return;
    const bool horizontal = FScaleType == sctXB || FScaleType == sctXT;
    // 64 bits: margins near the integer limits must not overflow.
    const std::int64_t n = horizontal ? std::int64_t(Width()) - FMarginLeft - FMarginRight - 1
                                      : std::int64_t(Height()) - FMarginTop - FMarginBottom - 1;
    if (n <= 0) {
        FTransf_k = 0;
        FTransf_d = (horizontal ? Width() : Height()) / 2.0;
        return;
    }
    double lo = FRangeLow;
    double hi = FRangeHigh;
    if (FAxLog) {
        if (!(lo > 0) || !(hi > 0))
            return;
        lo = std::log(lo);
        hi = std::log(hi);
    }
    if (horizontal) {
        FTransf_k = double(n) / (hi - lo);
        FTransf_d = FMarginLeft - FTransf_k * lo;
    } else {
        FTransf_k = double(n) / (lo - hi);
        FTransf_d = FMarginTop - FTransf_k * hi;
    }
}

dud_axis_map::TAxisMap<double> TScale::AxisMap() const {
    const bool horizontal = FScaleType == sctXB || FScaleType == sctXT;
    // The floor lies at pixel 0 of a rising range and at Width of a falling one, on vertical
    // scales too.
    return {FTransf_k, FTransf_d, FAxLog, FRangeHigh >= FRangeLow ? 0.0 : double(Width()),
            /*NanPixel=*/(horizontal ? Width() : Height()) / 2};
}

int TScale::R2M(double Value) const {
    return AxisMap().Pixel(Value);
}

double TScale::M2R(int PixelCoord) const {
    if (FTransf_k == 0) {
        // No room: every pixel stands for the middle of the range.
        if (FAxLog && FRangeLow > 0 && FRangeHigh > 0)
            return std::sqrt(FRangeLow * FRangeHigh);
        return Center();
    }
    return AxisMap().World(PixelCoord);
}

// ---------------------------------------------------------------------------
// Range and mode setters

void TScale::SetRangeLow(double Value) {
    FRangeLow = Value;
    if (FRangeLow == FRangeHigh)
        FRangeHigh = Value + 1;
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetRangeHigh(double Value) {
    FRangeHigh = Value;
    if (FRangeHigh == FRangeLow)
        FRangeLow = Value - 1;
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetRange(double LowVal, double HighVal) {
    FRangeLow = LowVal;
    FRangeHigh = HighVal;
    if (LowVal == HighVal)
        FRangeHigh = LowVal + 1;
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetLogarithmic(bool Value) {
    if (!Value)
        FAxLog = false;
    else if (FNotYetLoaded)
        FAxLog = true;
    else if (!(FRangeLow < dud_axis_map::LogAxisFloor || FRangeHigh < dud_axis_map::LogAxisFloor ||
               FLabelType == ftDateTime))
        FAxLog = true;
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetMinTicks(int Value) {
    FNumTicks = Value == 0 ? 0 : std::clamp(Value, 2, 10);
    TriggerPaint();
}

void TScale::SetDecPlaces(int Value) {
    FDecPlaces = std::clamp(Value, -3, 12);
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetShortTicks(bool Value) {
    if (Value == FShortTicks)
        return;
    FShortTicks = Value;
    TriggerPaint();
}

void TScale::SetLabelType(TFigType Value) {
    FLabelType = Value;
    if (Value == ftDateTime) {
        FAxLog = false;
        AdjustScalePars();
    }
    if (Value == ftTime)
        FDecPlaces = 4;
    TriggerPaint();
}

void TScale::SetUserTickText(const QString& Value) {
    FUserTicktext = Value;
    TriggerPaint();
}

void TScale::SetScaleInscript(const QString& Value) {
    FScaleInscript = Value;
    TriggerPaint();
}

void TScale::SetDateFormat(const TDTLabel* Value) {
    if (Value != nullptr && Value != FDTFormat.get()) {
        // Assign copies the handler too; the owned format keeps reporting to this scale.
        TNotifyEvent own = FDTFormat->OnChange;
        FDTFormat->Assign(Value);
        FDTFormat->OnChange = own;
    }
    TriggerPaint();
}

double TScale::TickPos(int ix) const {
    if (ix < 1 || ix > FTickCount || ix > int(FScaleTickPos->size()))
        return 0;
    return (*FScaleTickPos)[std::size_t(ix - 1)];
}

// ---------------------------------------------------------------------------
// Geometry and look setters

void TScale::SetScaleType(TScaleType Value) {
    if (Value == FScaleType)
        return;
    FScaleType = Value;
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetMarginTop(int Value) {
    FMarginTop = std::max(Value, 0);
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetMarginBottom(int Value) {
    FMarginBottom = std::max(Value, 0);
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetMarginLeft(int Value) {
    FMarginLeft = std::max(Value, 0);
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetMarginRight(int Value) {
    FMarginRight = std::max(Value, 0);
    AdjustScalePars();
    TriggerPaint();
}

void TScale::SetCaption(const QString& Value) {
    FUnitLabel = Value;
    TriggerPaint();
}

void TScale::SetCaptionPosX(int Value) {
    FLblPosX = Value;
    TriggerPaint();
}

void TScale::SetCaptionPosY(int Value) {
    FLblPosY = Value;
    TriggerPaint();
}

void TScale::SetCaptionAlignment(TAlignment Value) {
    FLblAlign = Value;
    TriggerPaint();
}

void TScale::SetCaptionAnchor(TScaleUnitAnchor Value) {
    FLblAnchor = Value;
    TriggerPaint();
}

void TScale::SetColorBackGnd(TColor Value) {
    if (Value == FColorBG)
        return;
    FColorBG = Value;
    TriggerPaint();
}

void TScale::SetColorScale(TColor Value) {
    if (Value == FColorFG)
        return;
    FColorFG = Value;
    TriggerPaint();
}

void TScale::SetColorScheme(TColorScheme Value) {
    if (Value == FColorScheme)
        return;
    FColorScheme = Value;
    if (Value == csSystem) {
        FColGrayLine = clSysBtnShadow;
        FColWhiteLine = clSysBtnHighlight;
    } else {
        FColGrayLine = 0x808080;
        FColWhiteLine = 0xFFFFFF;
    }
    TriggerPaint();
}

void TScale::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle)
        return;
    FFrameStyle = Value;
    TriggerPaint();
}

void TScale::SetShowBaseLine(bool Value) {
    FDrawBaseLine = Value;
    TriggerPaint();
}

void TScale::SetTransparent(bool Value) {
    FTransparent = Value;
    TriggerPaint();
}

void TScale::SetIsHelperComponent(bool Value) {
    if (Value == FIsHelper)
        return;
    FIsHelper = Value;
    TriggerPaint();
}

void TScale::UseForeignCanvas(TCanvas* ForeignCv, int x, int y) {
    // Drawing on another canvas, the scale needs no picture of its own (a chart's axes).
    if (ForeignCv != nullptr)
        ReleasePicture();
    FForeignCv = ForeignCv;
    FForCvPosX = x;
    FForCvPosY = y;
}

void TScale::SetForeignCanvasPosX(int Value) {
    FForCvPosX = Value;
    TriggerPaint();
}

void TScale::SetForeignCanvasPosY(int Value) {
    FForCvPosY = Value;
    TriggerPaint();
}

// ---------------------------------------------------------------------------
// Copying

void TScale::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TScale*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    FFrameStyle = src->FFrameStyle;
    FColorFG = src->FColorFG;
    FColorBG = src->FColorBG;
    FColBlackLine = src->FColBlackLine;
    FColGrayLine = src->FColGrayLine;
    FColWhiteLine = src->FColWhiteLine;
    FColorScheme = src->FColorScheme;
    OnScaleTickDrawn = src->OnScaleTickDrawn;
    OnBeforeTickLabel = src->OnBeforeTickLabel;
    FAxLog = src->FAxLog;
    FTransf_k = src->FTransf_k;
    FTransf_d = src->FTransf_d;
    FRangeHigh = src->FRangeHigh;
    FRangeLow = src->FRangeLow;
    FShortTicks = src->FShortTicks;
    FTickCount = src->FTickCount;
    FNumTicks = src->FNumTicks;
    FDecPlaces = src->FDecPlaces;
    FDrawBaseLine = src->FDrawBaseLine;
    FTransparent = src->FTransparent;
    FLabelType = src->FLabelType;
    {
        TNotifyEvent own = FDTFormat->OnChange;
        FDTFormat->Assign(src->FDTFormat.get());
        FDTFormat->OnChange = own;
    }
    FMarginTop = src->FMarginTop;
    FMarginBottom = src->FMarginBottom;
    FMarginRight = src->FMarginRight;
    FMarginLeft = src->FMarginLeft;
    FLblPosX = src->FLblPosX;
    FLblPosY = src->FLblPosY;
    FUserTicktext = src->FUserTicktext;
    FScaleInscript = src->FScaleInscript;
    FScaleTickPos = src->FScaleTickPos;
    FUnitLabel = src->FUnitLabel;
    FLblAnchor = src->FLblAnchor;
    FLblAlign = src->FLblAlign;
    FForCvPosX = src->FForCvPosX;
    FForCvPosY = src->FForCvPosY;
    FScaleType = src->FScaleType;
    FIsHelper = src->FIsHelper;
    OnBeforeScaleRendered = src->OnBeforeScaleRendered;
    OnAfterScaleRendered = src->OnAfterScaleRendered;
    FSuppressPaint = src->FSuppressPaint;
    TriggerPaint();
}

void TScale::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TScale*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// User texts

QString ExtractUserText(const QString& UserText, int Index) {
    if (Index <= 0 || UserText.isEmpty())
        return {};
    qsizetype start = 0;
    for (int part = 1; part < Index; ++part) {
        const qsizetype bar = UserText.indexOf(u'|', start);
        if (bar < 0) {
            // Fewer parts than Index: the last part (after the last '|').
            return UserText.mid(start);
        }
        start = bar + 1;
    }
    const qsizetype bar = UserText.indexOf(u'|', start);
    return bar < 0 ? UserText.mid(start) : UserText.mid(start, bar - start);
}

QString AddScaleInscription(const QString& NumText, const QString& Inscription) {
    if (NumText.isEmpty())
        return {};
    const qsizetype amp = Inscription.indexOf(u'&');
    if (amp < 0)
        return Inscription + NumText;
    return Inscription.left(amp) + NumText + Inscription.mid(amp + 1);
}
