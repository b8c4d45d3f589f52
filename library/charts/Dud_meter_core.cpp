// Dud_meter: the needle layout, the meter's settings, limit watch, dial geometry, conversions
// between values, angles and pixels, loading, images and the mouse-move report.

#include "Dud_meter.h"

#include "Dud_math1.h"
#include "Dud_rchart_detail.h"
#include "OsFiles.h"
#include "RtlHandlerHold.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

using dud_rchart_detail::LogAxisFloor;

namespace {
constexpr double DegPerRad = 57.29577951308232;

// min() that keeps the first operand when both are equal.
double FirstMin(double a, double b) {
    return b < a ? b : a;
}

int RoundToInt(double v) {
    return static_cast<int>(
        RoundLimit(v, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}
} // namespace

// ---------------------------------------------------------------------------
// TNeedleLayout

template <typename T> void TNeedleLayout::Store(T& field, T value) {
    if (field == value)
        return;
    field = value;
    Changed();
}

void TNeedleLayout::Changed() {
    if (OnChange)
        OnChange(this);
}

void TNeedleLayout::SetColorBody(TColor Value) {
    Store(FColorFill, Value);
}
void TNeedleLayout::SetColorOutline(TColor Value) {
    Store(FColorLine, Value);
}
void TNeedleLayout::SetHeadSize(int Value) {
    Store(FSize1, Value);
}
void TNeedleLayout::SetThickness(int Value) {
    Store(FThickness, Value);
}
void TNeedleLayout::SetPercentNeedleLength(int Value) {
    Store(FPctNeedleLeng, std::clamp(Value, 0, 100));
}
void TNeedleLayout::SetHeadAngle(int Value) {
    Store(FAngle1, std::clamp(Value, 0, 180));
}
void TNeedleLayout::SetHeadMidLeng(int Value) {
    Store(FBackShift1, Value);
}
void TNeedleLayout::SetShadowDx(int Value) {
    Store(FShadowDx, Value);
}
void TNeedleLayout::SetShadowDy(int Value) {
    Store(FShadowDy, Value);
}
void TNeedleLayout::SetShadowColor(TColor Value) {
    Store(FShadowColor, Value);
}
void TNeedleLayout::SetVisible(bool Value) {
    Store(FVisible, Value);
}

// ---------------------------------------------------------------------------
// Lifecycle

TMeter::TMeter(QWidget* AOwner)
    : TGraphicControl(AOwner), AuxBGBmp(std::make_unique<TBitmap>(10, 10)),
      AuxACBmp(std::make_unique<TBitmap>(10, 10)), AuxACMaskBmp(std::make_unique<TBitmap>(10, 10)),
      FFontCaption(std::make_unique<TFont>()), FNeedleLayout(std::make_unique<TNeedleLayout>()),
      FNeedle2Layout(std::make_unique<TNeedleLayout>()) {
    TGraphicControl::SetBounds(0, 0, 297, 209);
    FFontCaption->Assign(*Font());
    for (TNeedleLayout* n : {FNeedleLayout.get(), FNeedle2Layout.get()}) {
        n->SetColorBody(clSilver);
        n->SetColorOutline(clBlack);
        n->SetHeadSize(20);
        n->SetThickness(0);
        n->SetPercentNeedleLength(100);
        n->SetHeadAngle(30);
        n->SetHeadMidLeng(20);
        n->SetShadowDx(0);
        n->SetShadowDy(0);
        n->SetShadowColor(clGray);
        n->SetVisible(n == FNeedleLayout.get());
        n->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    }
    CalcMeterLayoutParams();
    FConstructed = true;
}

TMeter::~TMeter() {
    FNeedleLayout->OnChange = nullptr;
    FNeedle2Layout->OnChange = nullptr;
}

void TMeter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    CalcMeterLayoutParams();
}

void TMeter::Resize() {
    TGraphicControl::Resize();
    CalcMeterLayoutParams();
}

void TMeter::Loaded() {
    TGraphicControl::Loaded();
    FValue = Clamped(FValue);
    if (!FBakGndFName.isEmpty()) {
        try {
            AuxBGBmp->LoadFromFile(FBakGndFName);
        } catch (const EInvalidGraphic&) {
            FBakGndFName.clear();
        }
    }
    if (!FACoverFName.isEmpty())
        LoadAnchorImage();
    Repaint();
}

void TMeter::StyleChanged(TObject*) {
    Repaint();
}

template <typename T> void TMeter::StoreAndPaint(T& field, T value) {
    if (field == value)
        return;
    field = value;
    Repaint();
}

// ---------------------------------------------------------------------------
// Dial geometry

void TMeter::CalcMeterLayoutParams() {
    const int W = Width();
    const double H = Height();
    const int halfW = W / 2;
    // Rims may be any integers: the arithmetic runs in doubles.
    const double inner = H - FBRim - FTRim - 16;
    const double sideRoom = double(halfW) - FSRim - 8;
    const double exactSideRoom = W / 2.0 - FSRim - 8;
    FMeterCenterX = halfW;
    double cy = H - FBRim - 8;
    double r = inner;
    switch (FMeterLayout) {
    case mlCirc90:
        FMeterAngle = 90;
        r = FirstMin(inner, exactSideRoom * 1.414);
        break;
    case mlCirc120:
        FMeterAngle = 120;
        r = FirstMin(inner, exactSideRoom * 1.1547);
        break;
    case mlCirc180:
        FMeterAngle = 180;
        r = FirstMin(sideRoom, inner);
        break;
    case mlCirc270:
        FMeterAngle = 270;
        r = FirstMin(sideRoom, inner / 1.7071);
        cy = std::nearbyint(double(FTRim) + 8 + r);
        break;
    case mlCirc300:
        FMeterAngle = 300;
        r = FirstMin(sideRoom, inner / 1.866);
        cy = std::nearbyint(double(FTRim) + 8 + r);
        break;
    case mlCirc360:
        FMeterAngle = 360;
        r = FirstMin(sideRoom, inner / 2);
        cy = std::nearbyint(double(FTRim) + 8 + r);
        break;
    }
    FMeterRadius = r;
    FMeterCenterY = RoundToInt(cy);
}

void TMeter::SetMeterLayout(TMeterLayout Value) {
    if (Value == FMeterLayout)
        return;
    FMeterLayout = Value;
    CalcMeterLayoutParams();
    Repaint();
}

void TMeter::SetRimTop(int Value) {
    if (Value == FTRim)
        return;
    FTRim = Value;
    CalcMeterLayoutParams();
    Repaint();
}

void TMeter::SetRimSide(int Value) {
    if (Value == FSRim)
        return;
    FSRim = Value;
    CalcMeterLayoutParams();
    Repaint();
}

void TMeter::SetRimBottom(int Value) {
    if (Value == FBRim)
        return;
    FBRim = Value;
    CalcMeterLayoutParams();
    Repaint();
}

// ---------------------------------------------------------------------------
// Conversions

double TMeter::Clamped(double v) const {
    // Not std::clamp: after loading Min may exceed Max.
    if (v > FMaxValue)
        v = FMaxValue;
    if (v < FMinValue)
        v = FMinValue;
    return v;
}

double TMeter::ScaleFraction(double v) const {
    v = Clamped(v);
    if (FLogarithmic)
        return (std::log(v) - std::log(FMinValue)) / (std::log(FMaxValue) - std::log(FMinValue));
    return (v - FMinValue) / (FMaxValue - FMinValue);
}

double TMeter::CalcNeedleAngle(double value) const {
    return 180.0 - FMeterAngle / 2.0 + FMeterAngle * ScaleFraction(value);
}

void TMeter::ConvertToPixelCoords(double value, double pctradius, int& X, int& Y) const {
    const double phi = (-90.0 - CalcNeedleAngle(value)) * std::numbers::pi / 180.0;
    const double r = 0.01 * pctradius * FMeterRadius;
    X = RoundToInt(std::cos(phi) * r + FMeterCenterX);
    Y = RoundToInt(FMeterCenterY - std::sin(phi) * r);
}

bool TMeter::ConvertPixelToValue(int XPos, int YPos, double& MeterValue) const {
    const double psi = AngleToXAxis(double(XPos) - FMeterCenterX, double(YPos) - FMeterCenterY);
    double d = psi * DegPerRad - 90.0;
    if (d < 0)
        d += 360.0;
    const double A = FMeterAngle;
    const double lo = 180.0 - A / 2;
    const double hi = 180.0 + A / 2;
    if (d < lo || d > hi) {
        MeterValue = 0;
        return false;
    }
    if (FLogarithmic)
        MeterValue = std::exp((std::log(FMaxValue) - std::log(FMinValue)) * (d - lo) / A +
                              std::log(FMinValue));
    else
        MeterValue = FMinValue + (d - lo) / A * (FMaxValue - FMinValue);
    return true;
}

// ---------------------------------------------------------------------------
// Values and limit watch

void TMeter::WatchLimits(double v) {
    if (v >= FHighThreshold) {
        FOFL = true;
        if (OnOverFlow)
            OnOverFlow(this);
    } else if (v > FLowThreshold) {
        if (OnNormalRange)
            OnNormalRange(this);
    } else {
        FUFL = true;
        if (OnUnderFlow)
            OnUnderFlow(this);
    }
}

bool TMeter::AcceptValue(double& field, double v) {
    if (std::isnan(v))
        return false;
    if (Loading()) {
        field = v;
        return false;
    }
    if (v == field)
        return false;
    field = Clamped(v);
    FOFL = false;
    FUFL = false;
    return true;
}

void TMeter::SetValue(double v) {
    if (!AcceptValue(FValue, v))
        return;
    if (FNeedleLayout->Visible())
        WatchLimits(FValue);
    Repaint();
}

void TMeter::SetValueSec(double v) {
    if (!AcceptValue(FValue2, v))
        return;
    if (!FNeedle2Layout->Visible())
        return; // the lamps show it at the next paint
    WatchLimits(FValue2);
    Repaint();
}

void TMeter::SetThresholdLow(double x) {
    if (std::isnan(x) || (FLogarithmic && x < LogAxisFloor))
        return;
    if (Loading()) {
        FLowThreshold = x;
        return;
    }
    if (x == FLowThreshold)
        return;
    FLowThreshold = Clamped(x);
    if (FLowThreshold > FHighThreshold)
        FHighThreshold = FLowThreshold;
    FUFL = false;
    if (FValue <= FLowThreshold) {
        FUFL = true;
        if (OnUnderFlow)
            OnUnderFlow(this);
    }
    Repaint();
}

void TMeter::SetThresholdHigh(double x) {
    if (std::isnan(x) || (FLogarithmic && x < LogAxisFloor))
        return;
    if (Loading()) {
        FHighThreshold = x;
        return;
    }
    if (x == FHighThreshold)
        return;
    FHighThreshold = Clamped(x);
    if (FHighThreshold < FLowThreshold)
        FLowThreshold = FHighThreshold;
    FOFL = false;
    if (FValue >= FHighThreshold) {
        FOFL = true;
        if (OnOverFlow)
            OnOverFlow(this);
    }
    Repaint();
}

// ---------------------------------------------------------------------------
// Range

void TMeter::SetMeterMinValue(double Value) {
    if (!std::isfinite(Value) || (FLogarithmic && Value < LogAxisFloor))
        return;
    if (Loading()) {
        FMinValue = Value;
        return;
    }
    if (Value == FMinValue)
        return;
    FMinValue = Value;
    if (!(FMaxValue > Value))
        FMaxValue = Value + 1;
    for (double* v : {&FValue, &FValue2, &FLowThreshold, &FHighThreshold})
        if (*v < Value)
            *v = Value;
    Repaint();
}

void TMeter::SetMeterMaxValue(double Value) {
    if (!std::isfinite(Value) || (FLogarithmic && Value < LogAxisFloor))
        return;
    if (Loading()) {
        FMaxValue = Value;
        return;
    }
    if (Value == FMaxValue)
        return;
    FMaxValue = Value;
    if (!(FMinValue < Value)) {
        FMinValue = Value - 1;
        if (FLogarithmic && FMinValue <= 0)
            FMinValue = Value / 10;
    }
    for (double* v : {&FValue, &FValue2, &FLowThreshold, &FHighThreshold})
        if (*v > Value)
            *v = Value;
    Repaint();
}

void TMeter::SetLogarithmic(bool Value) {
    if (Loading()) {
        FLogarithmic = Value;
        return;
    }
    if (Value == FLogarithmic)
        return;
    FLogarithmic = Value && FMinValue > LogAxisFloor && FMaxValue > LogAxisFloor;
    Repaint();
}

// ---------------------------------------------------------------------------
// Plain settings

void TMeter::SetAnchorCovered(bool Value) {
    StoreAndPaint(FAnchorCovrd, Value);
}
void TMeter::SetAnchorSize(int Value) {
    StoreAndPaint(FSizeAnchor, Value);
}
void TMeter::SetLimWatchHighOn(bool Value) {
    StoreAndPaint(FLimWatHighOn, Value);
}
void TMeter::SetLimWatchLowOn(bool Value) {
    StoreAndPaint(FLimWatLowOn, Value);
}
void TMeter::SetLimWatchActColor(TColor Value) {
    StoreAndPaint(FLimWatActCol, Value);
}
void TMeter::SetLimWatchPsvColor(TColor Value) {
    StoreAndPaint(FLimWatPsvCol, Value);
}
void TMeter::SetColorScale(TColor Value) {
    StoreAndPaint(FColorScale, Value);
}
void TMeter::SetFrameStyle(TFrameStyle Value) {
    StoreAndPaint(FFrameStyle, Value);
}
void TMeter::SetMeterShortTicks(bool Value) {
    StoreAndPaint(FShortTicks, Value);
}
void TMeter::SetMeterScaleLine(bool Value) {
    StoreAndPaint(FScaleLine, Value);
}
void TMeter::SetColorBakG(TColor Value) {
    StoreAndPaint(FColorBakG, Value);
}
void TMeter::SetColorCover(TColor Value) {
    StoreAndPaint(FColorCover, Value);
}
void TMeter::SetColorSclBkLow(TColor Value) {
    StoreAndPaint(FColorBakGLow, Value);
}
void TMeter::SetColorSclBkNorm(TColor Value) {
    StoreAndPaint(FColorBakGNorm, Value);
}
void TMeter::SetColorSclBkHigh(TColor Value) {
    StoreAndPaint(FColorBakGHigh, Value);
}

void TMeter::SetMeterDecPlaces(int Value) {
    if (Value == FDecPlaces)
        return;
    FDecPlaces = std::clamp(Value, 0, 4);
    Repaint();
}

void TMeter::SetMeterNrTicks(int Value) {
    if (Value == FNrTicks)
        return;
    FNrTicks = std::clamp(Value, 2, 21);
    Repaint();
}

void TMeter::SetScaleBkWidth(double Value) {
    if (std::isnan(Value))
        return;
    FScaleBakWidth = std::clamp(Value, 0.0, 100.0);
    Repaint();
}

void TMeter::SetScaleBkVisible(bool Value) {
    FScaleBkVis = Value;
    Repaint();
}

void TMeter::SetScaleVisible(bool Value) {
    FScaleVis = Value;
    Repaint();
}

void TMeter::SetBkgndFillMode(TBkgFill Value) {
    FBGFillMode = Value;
    Repaint();
}

void TMeter::SetCaption(const QString& Value) {
    FCaption = Value;
    Repaint();
}

void TMeter::SetFontCaption(const TFont& Value) {
    FFontCaption->Assign(Value);
    Repaint();
}

void TMeter::SetColorScheme(TColorScheme Value) {
    if (Value == FColorScheme)
        return;
    FColorScheme = Value;
    FColGrayLine = Value == csSystem ? clBtnShadow : clGray;
    FColWhiteLine = Value == csSystem ? clBtnHighlight : clWhite;
    Repaint();
}

void TMeter::CopyNeedle(TNeedleLayout& own, const TNeedleLayout& source) {
    {
        // One repaint for the whole copy instead of one per setting.
        const THandlerHold quiet(own.OnChange);
        own.SetColorBody(source.ColorBody());
        own.SetColorOutline(source.ColorOutline());
        own.SetHeadSize(source.HeadSize());
        own.SetThickness(source.Thickness());
        own.SetPercentNeedleLength(source.PercentNeedleLength());
        own.SetHeadAngle(source.HeadAngle());
        own.SetHeadMidLeng(source.HeadMidLeng());
        own.SetShadowDx(source.ShadowDx());
        own.SetShadowDy(source.ShadowDy());
        own.SetShadowColor(source.ShadowColor());
        own.SetVisible(source.Visible());
    }
    Repaint();
}

void TMeter::SetNeedleLayout(const TNeedleLayout& Value) {
    CopyNeedle(*FNeedleLayout, Value);
}

void TMeter::SetNeedleLayoutSec(const TNeedleLayout& Value) {
    CopyNeedle(*FNeedle2Layout, Value);
}

// ---------------------------------------------------------------------------
// Images

void TMeter::SetBackGroundImg(const QString& Value) {
    if (FileExists(Value)) {
        FBakGndFName = Value;
        try {
            AuxBGBmp->LoadFromFile(Value);
        } catch (...) {
            // The name must not stay behind for a picture that was never loaded.
            FBakGndFName.clear();
            throw;
        }
    } else {
        FBakGndFName.clear();
    }
    Repaint();
}

void TMeter::LoadAnchorImage() {
    for (TBitmap* bmp : {AuxACBmp.get(), AuxACMaskBmp.get()}) {
        try {
            bmp->LoadFromFile(FACoverFName);
        } catch (const EInvalidGraphic&) {
            FACoverFName.clear();
            return;
        }
    }
    // The mask is the image's shape cleared to black: AND with it, then OR with the image,
    // shows the image opaque.
    for (int row = 0; row < AuxACMaskBmp->Height(); ++row)
        std::memset(AuxACMaskBmp->ScanLine(row), 0, std::size_t(AuxACMaskBmp->Width()) * 4);
}

void TMeter::SetAnchorImage(const QString& Value) {
    if (FileExists(Value)) {
        FACoverFName = Value;
        LoadAnchorImage();
    } else {
        FACoverFName.clear();
    }
    Repaint();
}

// ---------------------------------------------------------------------------
// Mouse

void TMeter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    double value = 0;
    const bool within = ConvertPixelToValue(X, Y, value);
    if (OnMouseMoveInMeter)
        OnMouseMoveInMeter(this, within, Shift, value);
}
