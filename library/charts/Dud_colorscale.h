#pragma once
// Dud_colorscale: the colour bar TColorScale, the legend of a false-colour display: a palette
// graded from a low to a high value over a colour area, a numeric axis beside it, a crosshair
// line the user can drag, and a colour range the user can pan and stretch with the mouse.
//
// Implementation: Dud_colorscale.cpp.
//
// Pixels: integer device pixels of the control, x to the right, y down. The colour area is the
// control inside the four margins: x from MarginLeft to Width - MarginRight, y from MarginTop to
// Height - MarginBottom.

#include "Dud_base.h"
#include "Dud_colors.h"
#include "Dud_scale.h"
#include "FormsCustomControl.h"
#include "GraphicsBitmap.h"

#include <QString>

#include <functional>
#include <memory>

// Horizontal: values grow to the right, the axis runs along the lower edge of the colour area
// with ticks and labels below it. Vertical: values grow upwards, the axis runs along the right
// edge with ticks and labels to its right.
enum TColScaleOrientation { csoHorizontal, csoVertical };

// The mouse moved over the bar: whether it is over the colour area (edges included), the shift
// state, and the axis value under the pointer.
using TMouseMoveInColorScaleEvent =
    std::function<void(TObject* Sender, bool InScale, TShiftState Shift, double rMousePos)>;

// The colour bar. Entry 1 of ColorArray belongs to ColorLow, entry N (its size) to ColorHigh;
// the colour range is independent of the axis range, and the colours are placed where the axis
// puts ColorLow and ColorHigh. Everything is drawn into an off-screen bitmap, then copied to
// the control; the same bitmap serves CopyToBitMap.
//
// "Repaint" below means Paint at once. Paint draws nothing while SuppressPaint is set or when
// the bar is hidden explicitly. Setters never raise; they clamp as noted.
class TColorScale : public TCustomControl, public TPersistent {
public:
    // 300 x 75, horizontal, axis and colour range -10..10, 1000 colours, margins top 8,
    // bottom 22, left 16, right 16, a red dotted crosshair (chBoth) at 0, framed colour area on
    // silver, black axis, caption empty at (10, 10) in 12-point bold, fsLowered, csBWG.
    explicit TColorScale(QWidget* AOwner = nullptr);
    ~TColorScale() override;
    TColorScale(const TColorScale&) = delete;
    TColorScale& operator=(const TColorScale&) = delete;

    // --- Colours and ranges -----------------------------------------------------------------

    // The palette (owned by the bar); its changes repaint the bar.
    TColorArray* ColorArray() const { return FColorArray.get(); }
    // Value that gets the first / last palette colour. Setting one beyond the other drags the
    // other along, so ColorLow <= ColorHigh after these setters.
    double ColorLow() const { return FColorLow; }
    double ColorHigh() const { return FColorHigh; }
    void SetColorLow(double Value);
    void SetColorHigh(double Value);
    // The axis range; the colour range is left alone. The axis keeps its ends apart (an end set
    // equal to the other moves that one by 1), and both ends are read back from it.
    double ScaleRangeLow() const { return FScale->RangeLow(); }
    double ScaleRangeHigh() const { return FScale->RangeHigh(); }
    void SetScaleRangeLow(double Value);
    void SetScaleRangeHigh(double Value);
    // Axis range and colour range together; equal ends become lowval - 1 .. highval + 1. A
    // reversed pair is taken as it is.
    void SetScaleRange(double lowval, double highval);
    // Paint the colour area beyond ColorLow and ColorHigh in the first and last colour.
    bool ExtendColors() const { return FExtendColors; }
    void SetExtendColors(bool Value);

    // The palette entry of v: entry round(N (v - ColorLow) / (ColorHigh - ColorLow)) within
    // 1..N (halves to even); values below ColorLow give entry 1, above ColorHigh entry N; equal
    // colour ends give entry N / 2 for every value, and so does a value that is not a number.
    TColor ValueToColor(double v) const;
    // The value of the palette entry nearest to cl: ColorLow + index / N (ColorHigh - ColorLow).
    double ColorToValue(TColor cl) const;
    // The pixel column (horizontal) or row (vertical) of v on the axis.
    int ValueToPixel(double v) const;

    // --- Axis -------------------------------------------------------------------------------

    // Least number of tick intervals of the axis, 2..10.
    int MinTicks() const;
    void SetMinTicks(int Value);
    TColScaleOrientation Orientation() const { return FColScaleOrient; }
    void SetOrientation(TColScaleOrientation Value);

    // --- Geometry and look ------------------------------------------------------------------

    // A margin is cut to the control's extent minus the opposite margin minus 1.
    int MarginTop() const { return FMarginTop; }
    int MarginBottom() const { return FMarginBottom; }
    int MarginLeft() const { return FMarginLeft; }
    int MarginRight() const { return FMarginRight; }
    void SetMarginTop(int Value);
    void SetMarginBottom(int Value);
    void SetMarginLeft(int Value);
    void SetMarginRight(int Value);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TColor CaptionColor() const { return FCaptColor; }
    void SetCaptionColor(TColor Value);
    int CaptionPosX() const { return FCaptPosX; }
    int CaptionPosY() const { return FCaptPosY; }
    void SetCaptionPosX(int Value);
    void SetCaptionPosY(int Value);
    // Points.
    int CaptionSize() const { return FCaptSize; }
    void SetCaptionSize(int Value);
    TFontStyles CaptionStyle() const { return FCaptStyle; }
    void SetCaptionStyle(TFontStyles Value);

    TFrameStyle FrameStyle() const { return FFrameSt; }
    void SetFrameStyle(TFrameStyle Value);
    // A rectangle round the colour area in ColorOfScale.
    bool FramedColorScale() const { return FFramedColors; }
    void SetFramedColorScale(bool Value);
    // Background of the whole control.
    TColor ColorSclBkgd() const { return FColorSclBkgd; }
    void SetColorSclBkgd(TColor Value);
    // Axis line, ticks, labels and the colour-area frame.
    TColor ColorOfScale() const { return FColorScale; }
    void SetColorOfScale(TColor Value);
    // csBWG: outer frame shades $808080 and $FFFFFF; csSystem: the system button shadow and
    // highlight colours.
    TColorScheme ColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);

    // The crosshair line across the bar (any mode but chOff draws the one line, at PosX on a
    // horizontal bar and PosY on a vertical one). SetCrossHair copies the settings of Value;
    // the bar's own crosshair keeps repainting the bar on change.
    TCrossHair* CrossHair() const { return FCrossHair.get(); }
    void SetCrossHair(const TCrossHair* Value);

    // maDragCrossH: a left-button drag moves the crosshair (the first move only arms the drag).
    // maZoomPanColors: a left-button drag pans the range (press in the middle 16 % of the colour
    // area) or moves its low or high end (press in the low or high 42 %); axis and colours
    // follow the pointer, and the release fires OnZoomPan. Other actions do nothing here.
    TMouseActMode MouseAction() const { return FMouseAction; }
    void SetMouseAction(TMouseActMode Value) { FMouseAction = Value; }

    // --- Painting and copying ---------------------------------------------------------------

    bool SuppressPaint() const { return FSuppressPaint; }
    // Clearing it repaints.
    void SetSuppressPaint(bool Value);
    void Paint() override;
    // Copies the last painted picture into ABitmap (null: nothing). PosX or PosY below 0: the
    // bitmap takes the picture's size and the copy goes to (0, 0); otherwise to (PosX, PosY).
    // The bar is not repainted first.
    void CopyToBitMap(TBitmap* ABitmap, int PosX, int PosY) const;

    // Placement, then the axis follows the new size.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // From another TColorScale: every setting, the crosshair's, the axis settings, the palette
    // and the bar's own events (not those of the base control, such as OnMouseMove); then the
    // axis is placed for this bar's size and the bar repaints. Any other source raises
    // EConvertError.
    void Assign(const TPersistent* Source) override;

    // --- Events -----------------------------------------------------------------------------

    TMouseMoveInColorScaleEvent OnMouseMoveInScale;
    // The crosshair was dragged.
    TNotifyEvent OnCrossHairMove;
    // During Paint, after the caption, with the off-screen canvas.
    TScaleRenderedEvent OnDataRendered;
    // A colour-range drag ended.
    TZoomPanEvent OnZoomPan;

protected:
    void AssignTo(TPersistent* Dest) const override;
    void Resize() override;
    // The inherited handling (OnMouseDown) first; a left press in maZoomPanColors takes the
    // anchor and chooses pan or end move.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The inherited handling (OnMouseMove) first, then the drag of MouseAction.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // A left release in maZoomPanColors fires OnZoomPan; nothing else (no OnMouseUp).
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // After the inherited move handling: OnMouseMoveInScale with the axis value under (X, Y).
    void WMMouseMoveInScale(TShiftState Shift, int X, int Y);
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool Horizontal() const { return FColScaleOrient == csoHorizontal; }
    void PlaceAxis();
    // Repaints (the palette's and the crosshair's change handler).
    void ColorArrayChange(TObject* Sender);
    void HookSubObjects();
    void DrawStripes(TCanvas* cv);
    void DrawCrossHair(TCanvas* cv);
    // The axis value at pixel Pix along the bar.
    double AxisValueAt(int Pix) const;

    TFrameStyle FFrameSt = fsLowered;
    QString FCaption;
    TColor FCaptColor = clBlack;
    int FCaptPosX = 10;
    int FCaptPosY = 10;
    int FCaptSize = 12;
    TFontStyles FCaptStyle{fsBold};
    bool FSuppressPaint = false;
    std::unique_ptr<TCrossHair> FCrossHair;
    bool FExtendColors = false;
    bool FLeftButWasDown = false;
    int FMarginTop = 8;
    int FMarginBottom = 22;
    int FMarginLeft = 16;
    int FMarginRight = 16;
    TMouseActMode FMouseAction = maNone;
    int FMouseAnchorX = 0;
    int FMouseAnchorY = 0;
    double FAnchorSclLow = 0;
    double FAnchorSclHigh = 0;
    TZoomPanMode FZoomPanMode = zpmPan;
    bool FFramedColors = true;
    double FColorLow = -10;
    double FColorHigh = 10;
    TColScaleOrientation FColScaleOrient = csoHorizontal;
    TColor FColorSclBkgd = clSilver;
    TColor FColorScale = clBlack;
    TColor FColBlackLine = clBlack;
    TColor FColGrayLine = 0x808080;
    TColor FColWhiteLine = 0xFFFFFF;
    TColorScheme FColorScheme = csBWG;
    // The axis lives in a host widget that is never shown: it draws only into FGrafBmp.
    QWidget* FScaleHost = nullptr;
    TScale* FScale = nullptr;
    std::unique_ptr<TBitmap> FGrafBmp;
    std::unique_ptr<TColorArray> FColorArray;
};
