// Dud_colorscale: the colour bar's lifecycle, setters, value-colour mapping, painting and mouse.

#include "Dud_colorscale.h"
#include "Dud_rchart_pixels.h"
#include "RtlHandlerHold.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

using RChartPixels::RoundPix;

namespace {

constexpr TColor clSysBtnShadow = static_cast<TColor>(0xFF000010);
constexpr TColor clSysBtnHighlight = static_cast<TColor>(0xFF000014);

// The press position along the bar splits it at these fractions of the colour area: below the
// first the drag moves the low end (horizontal) or the high end (vertical, upper part), beyond
// the second the other end, between them it pans.
constexpr double LowEndPart = 0.42;
constexpr double HighEndPart = 0.58;

// Pixel arithmetic of settings that may lie anywhere in the integer range.
int ToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// v within lo..hi, lo winning when the bounds cross (a control smaller than its margins).
std::int64_t Within(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return std::max(lo, std::min(v, hi));
}

} // namespace

// ---------------------------------------------------------------------------
// Lifecycle

TColorScale::TColorScale(QWidget* AOwner)
    : TCustomControl(AOwner), FCrossHair(std::make_unique<TCrossHair>()),
      FGrafBmp(std::make_unique<TBitmap>()), FColorArray(std::make_unique<TColorArray>()) {
    TCustomControl::SetBounds(0, 0, 300, 75);
    FCrossHair->SetCrossHPosX(0);
    FCrossHair->SetCrossHPosY(0);
    FCrossHair->SetCrossHColor(clRed);
    FCrossHair->SetCrossHMode(chBoth);
    FCrossHair->SetCrossHLineType(psDot);
    FCrossHair->SetCrossHLineWid(1);

    FScaleHost = new QWidget(this);
    FScaleHost->hide();
    FScale = new TScale(FScaleHost);
    // Window creation, which would let the axis paint on its own, happens now, once.
    FScale->ensurePolished();
    FScale->SetSuppressPaint(true);
    FScale->SetIsHelperComponent(true);
    FScale->UseForeignCanvas(FGrafBmp->Canvas(), 0, 0);
    FScale->SetName(QStringLiteral("ColorScale"));
    FScale->SetBounds(0, 0, 300, 75);
    FScale->SetFrameStyle(fsNone);
    FScale->SetTransparent(true);
    FScale->SetScaleType(sctXT);
    FScale->SetRangeLow(-10);
    FScale->SetRangeHigh(10);
    HookSubObjects();
    PlaceAxis();
}

TColorScale::~TColorScale() {
    // The axis draws on the bitmap's canvas: it goes first, then bitmap, crosshair, palette.
    delete FScaleHost;
    FScaleHost = nullptr;
    FScale = nullptr;
    FGrafBmp.reset();
    FCrossHair->OnChange = nullptr;
    FCrossHair.reset();
    FColorArray->OnChange = nullptr;
    FColorArray.reset();
}

void TColorScale::HookSubObjects() {
    FColorArray->OnChange = [this](TObject* Sender) { ColorArrayChange(Sender); };
    FCrossHair->OnChange = [this](TObject* Sender) { ColorArrayChange(Sender); };
}

void TColorScale::ColorArrayChange(TObject*) {
    Repaint();
}

void TColorScale::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceAxis();
}

void TColorScale::Resize() {
    TCustomControl::Resize();
    PlaceAxis();
}

// The axis spans the whole control; its margins put its line on the lower (horizontal) or
// right (vertical) edge of the colour area.
void TColorScale::PlaceAxis() {
    if (FScale == nullptr)
        return;
    const std::int64_t w = Width();
    const std::int64_t h = Height();
    if (Horizontal()) {
        FScale->SetScaleType(sctXT);
        FScale->SetBounds(0, FScale->Top(), Width(), Height());
        FScale->SetMarginTop(ToInt(h - FMarginBottom));
        FScale->SetMarginLeft(FMarginLeft);
        FScale->SetMarginRight(FMarginRight);
    } else {
        FScale->SetScaleType(sctYL);
        FScale->SetBounds(FScale->Left(), FScale->Top(), Width(), Height());
        FScale->SetMarginLeft(ToInt(w - FMarginRight));
        FScale->SetMarginTop(FMarginTop);
        FScale->SetMarginBottom(FMarginBottom);
    }
}

// ---------------------------------------------------------------------------
// Copying

void TColorScale::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TColorScale*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    FFrameSt = src->FFrameSt;
    FColBlackLine = src->FColBlackLine;
    FColGrayLine = src->FColGrayLine;
    FColWhiteLine = src->FColWhiteLine;
    FColorScheme = src->FColorScheme;
    OnDataRendered = src->OnDataRendered;
    FCaption = src->FCaption;
    FCaptColor = src->FCaptColor;
    FCaptPosX = src->FCaptPosX;
    FCaptPosY = src->FCaptPosY;
    FCaptSize = src->FCaptSize;
    FCaptStyle = src->FCaptStyle;
    FCrossHair->Assign(src->FCrossHair.get());
    FExtendColors = src->FExtendColors;
    FMarginTop = src->FMarginTop;
    FMarginBottom = src->FMarginBottom;
    FMarginLeft = src->FMarginLeft;
    FMarginRight = src->FMarginRight;
    FMouseAction = src->FMouseAction;
    FZoomPanMode = src->FZoomPanMode;
    FFramedColors = src->FFramedColors;
    FColorLow = src->FColorLow;
    FColorHigh = src->FColorHigh;
    FColScaleOrient = src->FColScaleOrient;
    FColorSclBkgd = src->FColorSclBkgd;
    FColorScale = src->FColorScale;
    OnMouseMoveInScale = src->OnMouseMoveInScale;
    OnCrossHairMove = src->OnCrossHairMove;
    OnZoomPan = src->OnZoomPan;
    FScale->Assign(src->FScale);
    // The axis's own canvas stays this bar's bitmap; its placement follows this bar's size.
    FScale->UseForeignCanvas(FGrafBmp->Canvas(), 0, 0);
    FColorArray->Assign(src->FColorArray.get());
    // The copied crosshair reported to the source; the own one reports to this bar.
    HookSubObjects();
    PlaceAxis();
    Repaint();
}

void TColorScale::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TColorScale*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// Setters

namespace {
// Stores a changed value and repaints; an unchanged one does nothing.
template <class T, class Owner> void StoreAndRepaint(Owner* owner, T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    owner->Repaint();
}
} // namespace

void TColorScale::SetFramedColorScale(bool Value) {
    StoreAndRepaint(this, FFramedColors, Value);
}
void TColorScale::SetExtendColors(bool Value) {
    StoreAndRepaint(this, FExtendColors, Value);
}
void TColorScale::SetColorSclBkgd(TColor Value) {
    StoreAndRepaint(this, FColorSclBkgd, Value);
}
void TColorScale::SetColorOfScale(TColor Value) {
    StoreAndRepaint(this, FColorScale, Value);
}
void TColorScale::SetCaption(const QString& Value) {
    StoreAndRepaint(this, FCaption, Value);
}
void TColorScale::SetCaptionStyle(TFontStyles Value) {
    StoreAndRepaint(this, FCaptStyle, Value);
}
void TColorScale::SetCaptionColor(TColor Value) {
    StoreAndRepaint(this, FCaptColor, Value);
}
void TColorScale::SetCaptionPosX(int Value) {
    StoreAndRepaint(this, FCaptPosX, Value);
}
void TColorScale::SetCaptionPosY(int Value) {
    StoreAndRepaint(this, FCaptPosY, Value);
}
void TColorScale::SetCaptionSize(int Value) {
    StoreAndRepaint(this, FCaptSize, Value);
}
void TColorScale::SetFrameStyle(TFrameStyle Value) {
    StoreAndRepaint(this, FFrameSt, Value);
}

void TColorScale::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint)
        return;
    FSuppressPaint = Value;
    if (!Value)
        Repaint();
}

void TColorScale::SetCrossHair(const TCrossHair* Value) {
    if (Value != nullptr && Value != FCrossHair.get()) {
        {
            // One repaint for the whole copy.
            const THandlerHold quiet(FCrossHair->OnChange);
            FCrossHair->Assign(Value);
        }
        HookSubObjects();
    }
    Repaint();
}

void TColorScale::SetMarginTop(int Value) {
    if (Value == FMarginTop)
        return;
    FMarginTop = ToInt(std::min<std::int64_t>(Value, std::int64_t(Height()) - FMarginBottom - 1));
    if (!Horizontal())
        FScale->SetMarginTop(FMarginTop);
    Repaint();
}

void TColorScale::SetMarginBottom(int Value) {
    if (Value == FMarginBottom)
        return;
    FMarginBottom = ToInt(std::min<std::int64_t>(Value, std::int64_t(Height()) - FMarginTop - 1));
    if (Horizontal())
        FScale->SetMarginTop(ToInt(std::int64_t(Height()) - FMarginBottom));
    else
        FScale->SetMarginBottom(FMarginBottom);
    Repaint();
}

void TColorScale::SetMarginLeft(int Value) {
    if (Value == FMarginLeft)
        return;
    FMarginLeft = ToInt(std::min<std::int64_t>(Value, std::int64_t(Width()) - FMarginRight - 1));
    if (Horizontal())
        FScale->SetMarginLeft(FMarginLeft);
    Repaint();
}

void TColorScale::SetMarginRight(int Value) {
    if (Value == FMarginRight)
        return;
    FMarginRight = ToInt(std::min<std::int64_t>(Value, std::int64_t(Width()) - FMarginLeft - 1));
    if (Horizontal())
        FScale->SetMarginRight(FMarginRight);
    else
        FScale->SetMarginLeft(ToInt(std::int64_t(Width()) - FMarginRight));
    Repaint();
}

int TColorScale::MinTicks() const {
    return FScale->MinTicks();
}

void TColorScale::SetMinTicks(int Value) {
    if (Value == FScale->MinTicks())
        return;
    FScale->SetMinTicks(std::clamp(Value, 2, 10));
    Repaint();
}

void TColorScale::SetScaleRangeLow(double Value) {
    FScale->SetRangeLow(Value);
    Repaint();
}

void TColorScale::SetScaleRangeHigh(double Value) {
    FScale->SetRangeHigh(Value);
    Repaint();
}

void TColorScale::SetScaleRange(double lowval, double highval) {
    if (lowval == highval) {
        lowval -= 1;
        highval += 1;
    }
    FColorLow = lowval;
    FColorHigh = highval;
    FScale->SetRange(lowval, highval);
    Repaint();
}

void TColorScale::SetColorLow(double Value) {
    FColorLow = Value;
    if (FColorLow > FColorHigh)
        FColorHigh = Value;
    Repaint();
}

void TColorScale::SetColorHigh(double Value) {
    FColorHigh = Value;
    if (FColorHigh < FColorLow)
        FColorLow = Value;
    Repaint();
}

void TColorScale::SetOrientation(TColScaleOrientation Value) {
    if (Value == FColScaleOrient)
        return;
    FColScaleOrient = Value;
    PlaceAxis();
    Repaint();
}

void TColorScale::SetColorScheme(TColorScheme Value) {
    if (Value == FColorScheme)
        return;
    FColorScheme = Value;
    FColGrayLine = Value == csSystem ? clSysBtnShadow : TColor(0x808080);
    FColWhiteLine = Value == csSystem ? clSysBtnHighlight : TColor(0xFFFFFF);
    Repaint();
}

// ---------------------------------------------------------------------------
// Values and colours

TColor TColorScale::ValueToColor(double v) const {
    const int n = FColorArray->Size();
    const double d = FColorHigh - FColorLow;
    double a = d != 0 ? n * (v - FColorLow) / d : n / 2.0;
    if (std::isnan(a))
        a = n / 2.0;
    a = std::clamp(a, 1.0, double(std::max(n, 1)));
    return FColorArray->ColorElem(RoundPix(a));
}

double TColorScale::ColorToValue(TColor cl) const {
    double distance = 0;
    const int index = FColorArray->ColorToIndex(cl, distance);
    return FColorLow + double(index) / FColorArray->Size() * (FColorHigh - FColorLow);
}

int TColorScale::ValueToPixel(double v) const {
    return FScale->ConvertToPixelCoords(v);
}

double TColorScale::AxisValueAt(int Pix) const {
    return FScale->ConvertPixelToScale(Pix);
}

// ---------------------------------------------------------------------------
// Painting

void TColorScale::Paint() {
    const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    if ((hidden || FSuppressPaint) && !Designing())
        return;
    if (FScale == nullptr)
        return;
    const int W = Width();
    const int H = Height();
    FGrafBmp->SetSize(W, H);
    TCanvas* cv = FGrafBmp->Canvas();
    cv->Pen()->SetWidth(1);
    cv->Pen()->SetStyle(psSolid);
    cv->Pen()->SetColor(FColorSclBkgd);
    cv->Brush()->SetColor(FColorSclBkgd);
    cv->Brush()->SetStyle(bsSolid);
    cv->Rectangle(0, 0, W, H);

    DrawStripes(cv);

    if (FFramedColors) {
        cv->Pen()->SetColor(FColorScale);
        cv->Brush()->SetStyle(bsClear);
        if (Horizontal())
            cv->Rectangle(FMarginLeft, FMarginTop, ToInt(std::int64_t(W) - FMarginRight),
                          ToInt(std::int64_t(H) - FMarginBottom + 1));
        else
            cv->Rectangle(FMarginLeft, FMarginTop, ToInt(std::int64_t(W) - FMarginRight + 1),
                          ToInt(std::int64_t(H) - FMarginBottom));
    }

    FScale->SetFont(*Font());
    FScale->SetColorScale(FColorScale);
    FScale->ForcePaint();

    cv->SetFont(*Font());
    cv->Font()->SetSize(FCaptSize);
    cv->Font()->SetStyle(FCaptStyle);
    cv->Font()->SetColor(FCaptColor);
    cv->Brush()->SetStyle(bsClear);
    cv->TextOut(FCaptPosX, FCaptPosY, FCaption);

    if (OnDataRendered)
        OnDataRendered(this, cv);

    DrawCrossHair(cv);

    DrawFrame(cv, FFrameSt, 0, 0, W - 1, H - 1, FColWhiteLine, clSilver, FColGrayLine,
              FColBlackLine, FColBlackLine);
    Canvas()->Draw(0, 0, FGrafBmp.get());
}

// One line of one palette colour per pixel row (vertical) or column (horizontal) from the
// pixel of ColorLow to that of ColorHigh, cut to the colour area; with ExtendColors the area
// beyond them in the first and last colour. The extension goes first, so that a stripe on its
// boundary (the single stripe of equal colour ends among them) keeps its colour.
void TColorScale::DrawStripes(TCanvas* cv) {
    const bool horizontal = Horizontal();
    const std::int64_t left = FMarginLeft;
    const std::int64_t right = std::int64_t(Width()) - FMarginRight;
    const std::int64_t top = FMarginTop;
    const std::int64_t bottom = std::int64_t(Height()) - FMarginBottom;
    // Along the bar: its outer edges at the low and the high end, and the step from low to
    // high (to the right, or upwards).
    const std::int64_t lowEdge = horizontal ? left : bottom;
    const std::int64_t highEdge = horizontal ? right : top;
    const int step = horizontal ? 1 : -1;
    const std::int64_t p = ValueToPixel(FColorLow);
    const std::int64_t q = ValueToPixel(FColorHigh);
    const std::int64_t first = horizontal ? left : top;
    const std::int64_t last = (horizontal ? right : bottom) - 1;
    const std::int64_t a = Within(p, first, last);
    const std::int64_t d = Within(q, first, last);
    const int n = FColorArray->Size();

    // One line across the bar at pixel e along it.
    auto line = [&](std::int64_t e, TColor c) {
        cv->Pen()->SetColor(c);
        if (horizontal) {
            cv->MoveTo(ToInt(e), ToInt(top));
            cv->LineTo(ToInt(e), ToInt(bottom));
        } else {
            cv->MoveTo(ToInt(left), ToInt(e));
            cv->LineTo(ToInt(right), ToInt(e));
        }
    };
    // Lines from..to (both included, in the low-to-high direction).
    auto run = [&](std::int64_t from, std::int64_t to, auto colour) {
        for (std::int64_t e = from; (to - e) * step >= 0; e += step)
            line(e, colour(e));
    };
    if (FExtendColors) {
        const TColor firstColour = FColorArray->ColorElem(1);
        const TColor lastColour = FColorArray->ColorElem(n);
        if ((a - lowEdge) * step > 0)
            run(lowEdge, a, [&](std::int64_t) { return firstColour; });
        if ((highEdge - d) * step > 0)
            run(d, highEdge, [&](std::int64_t) { return lastColour; });
    }
    if ((d - a) * step >= 0) {
        run(a, d, [&](std::int64_t e) {
            const int f = a == d ? n / 2 : RoundPix(double(e - p) / double(q - p) * n);
            return FColorArray->ColorElem(std::clamp(f, 1, std::max(n, 1)));
        });
    }
}

void TColorScale::DrawCrossHair(TCanvas* cv) {
    if (FCrossHair->Mode() == chOff)
        return;
    cv->Brush()->SetColor(clWhite);
    const std::int64_t w = FCrossHair->LineWid();
    cv->Pen()->SetColor(FCrossHair->Color());
    cv->Pen()->SetWidth(FCrossHair->LineWid());
    cv->Pen()->SetStyle(FCrossHair->LineType());
    if (Horizontal()) {
        const int a = ValueToPixel(FCrossHair->PosX());
        cv->MoveTo(a, ToInt(FMarginTop + w / 2 + 1));
        cv->LineTo(a, ToInt(std::int64_t(Height()) - FMarginBottom - w / 2));
    } else {
        const int a = ValueToPixel(FCrossHair->PosY());
        cv->MoveTo(ToInt(FMarginLeft + w / 2 + 1), a);
        cv->LineTo(ToInt(std::int64_t(Width()) - FMarginRight - w / 2), a);
    }
    cv->Pen()->SetWidth(1);
    cv->Pen()->SetStyle(psSolid);
}

void TColorScale::CopyToBitMap(TBitmap* ABitmap, int PosX, int PosY) const {
    if (ABitmap == nullptr)
        return;
    if (PosX < 0 || PosY < 0) {
        ABitmap->SetSize(FGrafBmp->Width(), FGrafBmp->Height());
        ABitmap->Canvas()->Draw(0, 0, FGrafBmp.get());
        return;
    }
    const int w = FGrafBmp->Width();
    const int h = FGrafBmp->Height();
    ABitmap->Canvas()->CopyRect(
        Rect(PosX, PosY, ToInt(std::int64_t(PosX) + w), ToInt(std::int64_t(PosY) + h)),
        FGrafBmp->Canvas(), Rect(0, 0, w, h));
}

// ---------------------------------------------------------------------------
// Mouse

void TColorScale::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (FMouseAction != maZoomPanColors || Button != mbLeft)
        return;
    FMouseAnchorX = X;
    FMouseAnchorY = Y;
    FAnchorSclLow = FScale->RangeLow();
    FAnchorSclHigh = FScale->RangeHigh();
    const bool horizontal = Horizontal();
    const std::int64_t lead = horizontal ? FMarginLeft : FMarginTop;
    const std::int64_t length = horizontal ? std::int64_t(Width()) - FMarginLeft - FMarginRight
                                           : std::int64_t(Height()) - FMarginTop - FMarginBottom;
    const std::int64_t b1 = RoundPix(double(length) * LowEndPart) + lead;
    const std::int64_t b2 = RoundPix(double(length) * HighEndPart) + lead;
    const std::int64_t at = horizontal ? X : Y;
    // The low end lies left on a horizontal bar and below on a vertical one.
    const TZoomPanMode before = horizontal ? zpmColZoomLeft : zpmColZoomRight;
    const TZoomPanMode after = horizontal ? zpmColZoomRight : zpmColZoomLeft;
    FZoomPanMode = at < b1 ? before : at > b2 ? after : zpmPan;
}

void TColorScale::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    const bool left = Shift.Contains(ssLeft);
    if (FMouseAction == maDragCrossH) {
        if (!left || FCrossHair->Mode() == chOff) {
            FLeftButWasDown = false;
            return;
        }
        if (FLeftButWasDown) {
            const double lo = std::min(FScale->RangeLow(), FScale->RangeHigh());
            const double hi = std::max(FScale->RangeLow(), FScale->RangeHigh());
            const double v = std::max(lo, std::min(AxisValueAt(Horizontal() ? X : Y), hi));
            {
                // One repaint for both coordinates.
                const THandlerHold quiet(FCrossHair->OnChange);
                FCrossHair->SetCrossHPosX(v);
                FCrossHair->SetCrossHPosY(v);
            }
            Repaint();
            if (OnCrossHairMove)
                OnCrossHairMove(this);
        }
        FLeftButWasDown = true;
        return;
    }
    if (FMouseAction != maZoomPanColors || !left)
        return;
    const double span = FScale->RangeHigh() - FScale->RangeLow();
    const std::int64_t extent = Horizontal() ? std::int64_t(Width()) - FMarginLeft - FMarginRight
                                             : std::int64_t(Height()) - FMarginTop - FMarginBottom;
    // No colour area, no shift.
    if (extent <= 0)
        return;
    const double moved = Horizontal() ? double(X) - FMouseAnchorX : double(FMouseAnchorY) - Y;
    const double s = moved * span / double(extent);
    double low = FAnchorSclLow;
    double high = FAnchorSclHigh;
    if (FZoomPanMode != zpmColZoomRight)
        low -= s;
    if (FZoomPanMode != zpmColZoomLeft)
        high -= s;
    FColorLow = low;
    FColorHigh = high;
    FScale->SetRange(low, high);
    Repaint();
}

void TColorScale::MouseUp(TMouseButton Button, TShiftState, int, int) {
    if (FMouseAction == maZoomPanColors && Button == mbLeft && OnZoomPan)
        OnZoomPan(this);
}

void TColorScale::mouseMoveEvent(QMouseEvent* event) {
    TCustomControl::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    RunGuarded([&] { WMMouseMoveInScale(shift, pos.x(), pos.y()); });
}

void TColorScale::WMMouseMoveInScale(TShiftState Shift, int X, int Y) {
    const double v = AxisValueAt(Horizontal() ? X : Y);
    const bool inScale =
        FMarginLeft <= X && std::int64_t(X) <= std::int64_t(Width()) - FMarginRight &&
        FMarginTop <= Y && std::int64_t(Y) <= std::int64_t(Height()) - FMarginBottom;
    if (OnMouseMoveInScale)
        OnMouseMoveInScale(this, inScale, Shift, v);
}
