#pragma once
// Dud_meter: the analogue meter TMeter: one or two needles over a round dial of 90 to 360
// degrees with ticks, labels, coloured range bands, a unit caption, two limit lamps, a cover
// with a sunken window, a pivot cover and an outer frame. It watches two thresholds on every
// value set and maps mouse positions back to values.
//
// Implementation by concern:
//   Dud_meter_core.cpp   needle layout, fields and setters, limit watch, dial geometry,
//                        value/angle/pixel conversions, Loaded, images, mouse move
//   Dud_meter_draw.cpp   Paint: background, bands, scale, caption, needles, cover, lamps, frame
//
// Angles: CalcNeedleAngle counts degrees from straight down, clockwise on the screen (Min at
// 180 - A/2, the middle straight up, Max at 180 + A/2). Pixels are the control's, x right,
// y down; reals become pixels by rounding to the nearest integer, halves to the even neighbour.
//
// Setters never raise, except BackGroundImg on a file that exists but cannot be read. Values
// that are not numbers are ignored by the value, threshold and range setters, and range ends
// that are not finite by the range setters.

#include "Dud_base.h"
#include "FormsCustomControl.h"
#include "GraphicsBitmap.h"
#include "GraphicsCanvas.h"

#include <QString>

#include <functional>
#include <memory>

enum TMeterLayout { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

// The mouse moved over the meter: WithinRange tells whether the pointer lies in the dial's
// angular span; MeterValue is the value there (0 outside).
using TMouseMoveInMeterEvent =
    std::function<void(TObject* Sender, bool WithinRange, TShiftState Shift, double MeterValue)>;
// Before a tick label is drawn: the handler may change the text or empty it (nothing drawn;
// the tick stays). ChartX, ChartY: the top-left corner the text would take.
using TmtBeforeDrawScaleLabelEvent = std::function<void(
    TObject* Sender, TCanvas* Canvas, QString& CurrentTickLabel, int ChartX, int ChartY)>;
// After the lamps, before the frame: the canvas the picture is built on.
using TMeterRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
// Before the needles: a handler that sets NeedleDrawn (false on entry) draws them itself.
using TBeforeDrawNeedleEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, bool& NeedleDrawn)>;

// The look of one needle. Every setter stores a changed value and fires OnChange.
class TNeedleLayout : public TPersistent {
public:
    TNeedleLayout() = default; // every field zero; the meter sets its needles' defaults

    TColor ColorBody() const { return FColorFill; }
    void SetColorBody(TColor Value);
    TColor ColorOutline() const { return FColorLine; }
    void SetColorOutline(TColor Value);
    // Length of the arrow head's barbs, pixels.
    int HeadSize() const { return FSize1; }
    void SetHeadSize(int Value);
    // Width of the shaft, pixels (0: a line).
    int Thickness() const { return FThickness; }
    void SetThickness(int Value);
    // Needle length in percent of R - 4, clamped to 0..100.
    int PercentNeedleLength() const { return FPctNeedleLeng; }
    void SetPercentNeedleLength(int Value);
    // Full opening angle of the arrow head in degrees, clamped to 0..180.
    int HeadAngle() const { return FAngle1; }
    void SetHeadAngle(int Value);
    // Distance from the tip back to where the shaft meets the head.
    int HeadMidLeng() const { return FBackShift1; }
    void SetHeadMidLeng(int Value);
    // The shadow is drawn moved by (-ShadowDx, -ShadowDy) when either is not 0.
    int ShadowDx() const { return FShadowDx; }
    void SetShadowDx(int Value);
    int ShadowDy() const { return FShadowDy; }
    void SetShadowDy(int Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    // The needle is in use: its value fires the limit events; the secondary needle is drawn
    // only when set.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // Fires OnChange when assigned.
    void Changed();
    TNotifyEvent OnChange;

private:
    template <typename T> void Store(T& field, T value);

    TColor FColorFill = 0;
    TColor FColorLine = 0;
    int FSize1 = 0;
    int FThickness = 0;
    int FPctNeedleLeng = 0;
    int FAngle1 = 0;
    int FBackShift1 = 0;
    int FShadowDx = 0;
    int FShadowDy = 0;
    TColor FShadowColor = 0;
    bool FVisible = false;
};

class TMeter : public TGraphicControl, public TPersistent {
public:
    // A 297 x 209 meter over 0..1, mlCirc90, thresholds 0 and 1, both lamps dark.
    explicit TMeter(QWidget* AOwner = nullptr);
    ~TMeter() override;
    TMeter(const TMeter&) = delete;
    TMeter& operator=(const TMeter&) = delete;

    // --- Values and limit watch --------------------------------------------------------------
    // Value and ValueSec: an equal value changes nothing; another is clamped to Min..Max and
    // stored, both lamp flags are cleared and, when the needle's layout is Visible, exactly one
    // of OnOverFlow (value >= ThresholdHigh, high lamp lit), OnNormalRange (above
    // ThresholdLow) or OnUnderFlow (low lamp lit) fires; then the meter repaints. ValueSec with
    // the secondary needle hidden stores, clears both flags and does not repaint. While loading
    // the values are stored unchecked.
    double Value() const { return FValue; }
    void SetValue(double v);
    double ValueSec() const { return FValue2; }
    void SetValueSec(double v);
    // Clamped to Min..Max; a ThresholdLow above ThresholdHigh pushes it up (and the reverse).
    // Each re-evaluates its own lamp against the primary value only and fires OnUnderFlow or
    // OnOverFlow when that lamp lights. Below 1e-100 on a logarithmic meter: ignored.
    double ThresholdLow() const { return FLowThreshold; }
    void SetThresholdLow(double x);
    double ThresholdHigh() const { return FHighThreshold; }
    void SetThresholdHigh(double x);

    // --- Range -------------------------------------------------------------------------------
    // A new Min at or above Max moves Max to Min + 1; a new Max at or below Min moves Min to
    // Max - 1 (Max / 10 when that is not positive on a logarithmic meter). Values and
    // thresholds follow into the range. Below 1e-100 on a logarithmic meter: ignored. The
    // lamps are not re-evaluated.
    double MeterMinValue() const { return FMinValue; }
    void SetMeterMinValue(double Value);
    double MeterMaxValue() const { return FMaxValue; }
    void SetMeterMaxValue(double Value);
    // Taken only when both range ends are above 1e-100; otherwise the meter stays linear.
    bool Logarithmic() const { return FLogarithmic; }
    void SetLogarithmic(bool Value);

    // --- Dial geometry -----------------------------------------------------------------------
    TMeterLayout MeterLayout() const { return FMeterLayout; }
    void SetMeterLayout(TMeterLayout Value);
    int RimTop() const { return FTRim; }
    void SetRimTop(int Value);
    int RimSide() const { return FSRim; }
    void SetRimSide(int Value);
    int RimBottom() const { return FBRim; }
    void SetRimBottom(int Value);
    // R, CX, CY of the dial (recomputed on every change of size, layout or rims). R <= 0: the
    // meter is too small and draws nothing.
    double ScaleRadius() const { return FMeterRadius; }
    int OriginX() const { return FMeterCenterX; }
    int OriginY() const { return FMeterCenterY; }

    // --- Scale -------------------------------------------------------------------------------
    bool ScaleVisible() const { return FScaleVis; }
    void SetScaleVisible(bool Value);
    int MeterDecPlaces() const { return FDecPlaces; } // 0..4
    void SetMeterDecPlaces(int Value);
    int MeterNrTicks() const { return FNrTicks; } // 2..21 tick intervals asked for
    void SetMeterNrTicks(int Value);
    bool MeterShortTicks() const { return FShortTicks; }
    void SetMeterShortTicks(bool Value);
    bool MeterScaleLine() const { return FScaleLine; }
    void SetMeterScaleLine(bool Value);
    TColor ColorScale() const { return FColorScale; }
    void SetColorScale(TColor Value);
    // The range bands: a ring of ScaleBkWidth percent of R (0..100) plus 4 pixels.
    bool ScaleBkVisible() const { return FScaleBkVis; }
    void SetScaleBkVisible(bool Value);
    double ScaleBkWidth() const { return FScaleBakWidth; }
    void SetScaleBkWidth(double Value);
    TColor ColorSclBkLow() const { return FColorBakGLow; }
    void SetColorSclBkLow(TColor Value);
    TColor ColorSclBkNorm() const { return FColorBakGNorm; }
    void SetColorSclBkNorm(TColor Value);
    TColor ColorSclBkHigh() const { return FColorBakGHigh; }
    void SetColorSclBkHigh(TColor Value);

    // --- Look --------------------------------------------------------------------------------
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TFont* FontCaption() const { return FFontCaption.get(); }
    // Copies the font's attributes into the caption font and repaints.
    void SetFontCaption(const TFont& Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    TColorScheme ColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    TColor ColorBakG() const { return FColorBakG; }
    void SetColorBakG(TColor Value);
    TColor ColorCover() const { return FColorCover; }
    void SetColorCover(TColor Value);
    bool AnchorCovered() const { return FAnchorCovrd; }
    void SetAnchorCovered(bool Value);
    int AnchorSize() const { return FSizeAnchor; }
    void SetAnchorSize(int Value);
    bool LimWatchHighOn() const { return FLimWatHighOn; }
    void SetLimWatchHighOn(bool Value);
    bool LimWatchLowOn() const { return FLimWatLowOn; }
    void SetLimWatchLowOn(bool Value);
    TColor LimWatchActColor() const { return FLimWatActCol; }
    void SetLimWatchActColor(TColor Value);
    TColor LimWatchPsvColor() const { return FLimWatPsvCol; }
    void SetLimWatchPsvColor(TColor Value);

    // The needles' own layout objects (owned); changing them repaints. The setters copy every
    // setting of the given layout but its OnChange.
    TNeedleLayout* NeedleLayout() const { return FNeedleLayout.get(); }
    void SetNeedleLayout(const TNeedleLayout& Value);
    TNeedleLayout* NeedleLayoutSec() const { return FNeedle2Layout.get(); }
    void SetNeedleLayoutSec(const TNeedleLayout& Value);

    // --- Images ------------------------------------------------------------------------------
    // A file that does not exist clears the name. A background file that exists but cannot be
    // read clears the name and raises the loader's EInvalidGraphic (no repaint); a pivot-cover
    // file that cannot be read only clears the name.
    QString BackGroundImg() const { return FBakGndFName; }
    void SetBackGroundImg(const QString& Value);
    TBkgFill BkgndFillMode() const { return FBGFillMode; }
    void SetBkgndFillMode(TBkgFill Value);
    QString AnchorImage() const { return FACoverFName; }
    void SetAnchorImage(const QString& Value);

    // --- Conversions -------------------------------------------------------------------------
    // Degrees from straight down, clockwise on the screen, of value clamped to Min..Max.
    double CalcNeedleAngle(double value) const;
    // The pixel at pctradius percent of R along the needle of value.
    void ConvertToPixelCoords(double value, double pctradius, int& X, int& Y) const;
    // The value whose needle points at (XPos, YPos); false and 0 outside the dial's span.
    bool ConvertPixelToValue(int XPos, int YPos, double& MeterValue) const;

    // --- Lifecycle ---------------------------------------------------------------------------
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Ends loading: clamps Value (only), reloads the images, repaints.
    void Loaded() override;
    // Builds the picture in a fresh bitmap and shows it; nothing while loading or when R <= 0.
    void Paint() override;
    // The needle layouts' change handler: repaints.
    void StyleChanged(TObject* Sender);

    // --- Events ------------------------------------------------------------------------------
    TMouseMoveInMeterEvent OnMouseMoveInMeter;
    TNotifyEvent OnOverFlow;
    TNotifyEvent OnUnderFlow;
    TNotifyEvent OnNormalRange;
    TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
    TMeterRenderedEvent OnMeterRendered;
    TBeforeDrawNeedleEvent OnBeforeDrawNeedle;

protected:
    // The inherited handling (OnMouseMove), then OnMouseMoveInMeter with the value there.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // A size given from outside SetBounds recomputes the dial too.
    void Resize() override;

private:
    // R, CX, CY and A from size, layout and rims.
    void CalcMeterLayoutParams();
    // The common part of Value and ValueSec: stores v in field (unchecked while loading);
    // true when a new value was taken (lamp flags then cleared) and the limit watch runs.
    bool AcceptValue(double& field, double v);
    // Fires the range event of v and lights its lamp (the flags are clear on entry).
    void WatchLimits(double v);
    double ScaleFraction(double v) const; // f of v clamped to Min..Max
    double Clamped(double v) const;       // v within Min..Max
    // Loads the pivot-cover image and its mask from FACoverFName; a failure clears the name.
    void LoadAnchorImage();
    void CopyNeedle(TNeedleLayout& own, const TNeedleLayout& source);
    template <typename T> void StoreAndPaint(T& field, T value);

    // Paint steps (Dud_meter_draw.cpp).
    struct TDial;
    double DialAngle(double v) const; // degrees counter-clockwise from the right, y up
    void DrawBackground(TCanvas* cv);
    void DrawBands(TCanvas* cv, const TDial& d) const;
    void DrawScale(TCanvas* cv, const TDial& d);
    void DrawLinearTicks(TCanvas* cv, const TDial& d, double firstTick, double step, double ix,
                         double iy);
    void DrawDecadeTicks(TCanvas* cv, const TDial& d, double ix, double iy);
    void DrawLabel(TCanvas* cv, const TDial& d, double t, double ix, double iy,
                   const QString& text);
    void DrawCaption(TCanvas* cv) const;
    void DrawNeedles(TCanvas* cv);
    void DrawNeedle(TCanvas* cv, const TNeedleLayout& layout, double alpha) const;
    void DrawCover(TCanvas* cv) const;
    void DrawLamps(TCanvas* cv) const;
    void DrawFrameLines(TCanvas* cv) const;

    bool FAnchorCovrd = true;
    std::unique_ptr<TBitmap> AuxBGBmp;
    std::unique_ptr<TBitmap> AuxACBmp;
    std::unique_ptr<TBitmap> AuxACMaskBmp;
    QString FBakGndFName;
    TBkgFill FBGFillMode = bfSimple;
    QString FACoverFName;
    bool FLogarithmic = false;
    bool FScaleVis = true;
    int FSizeAnchor = 24;
    bool FLimWatHighOn = true;
    bool FLimWatLowOn = true;
    TColor FLimWatActCol = clRed;
    TColor FLimWatPsvCol = clGray;
    bool FOFL = false; // high limit reached: the high lamp is lit
    bool FUFL = false; // low limit reached: the low lamp is lit
    TColor FColorScale = clNavy;
    QString FCaption;
    TFrameStyle FFrameStyle = fsRaised;
    int FDecPlaces = 1;
    int FNrTicks = 3;
    int FBRim = 10;
    int FSRim = 10;
    int FTRim = 8;
    bool FShortTicks = true;
    bool FScaleLine = true;
    TColor FColorBakG = clWhite;
    TColor FColorCover = clBtnFace;
    TColor FColGrayLine = clGray;
    TColor FColWhiteLine = clWhite;
    TColorScheme FColorScheme = csBWG;
    TColor FColorBakGLow = clLime;
    TColor FColorBakGNorm = 0x0080FF;
    TColor FColorBakGHigh = clRed;
    std::unique_ptr<TFont> FFontCaption;
    double FScaleBakWidth = 0.0;
    bool FScaleBkVis = false;
    double FLowThreshold = 0.0;
    double FHighThreshold = 1.0;
    std::unique_ptr<TNeedleLayout> FNeedleLayout;
    std::unique_ptr<TNeedleLayout> FNeedle2Layout;
    TMeterLayout FMeterLayout = mlCirc90;
    int FMeterAngle = 90;
    double FMeterRadius = 0;
    int FMeterCenterX = 0;
    int FMeterCenterY = 0;
    double FValue = 0.0;
    double FValue2 = 0.0;
    double FMinValue = 0.0;
    double FMaxValue = 1.0;
    bool FConstructed = false; // no painting until every default is set
};
