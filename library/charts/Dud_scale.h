#pragma once
// Dud_scale: the axis scale control TScale (a base line, ticks, tick labels and a caption for
// a value range mapped linearly or logarithmically onto the control), its tick walks and the
// text routines of its labels. The walks compute the ticks as values (Ticks); painting reads
// them and fires the events.
//
// Implementation by concern:
//   Dud_scale_core.cpp    properties, lifecycle, transform (Dud_axis_map.h), copying, user texts
//   Dud_scale_ticks.cpp   Ticks: choice of walk, the numeric, decade and time walks, label texts
//   Dud_scale_datetime.cpp  the date-time walk (calendar ticks, date lines, its messages) and
//                         the date and time label texts
//   Dud_scale_draw.cpp    Paint, DrawXScale, DrawYScale, the ticks, labels, date lines and
//                         message of a drawing, PlaceXTickLabel
//   Dud_scale_mouse.cpp   Rescale, the scale's mouse drag and double click
//
// Pixels: integer device pixels of the control, x to the right, y down. Values become pixels
// by rounding to the nearest integer, halves to the even neighbour.

#include "Dud_base.h"
#include "FormsCustomControl.h"
#include "GraphicsCanvas.h"
#include "RtlTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dud_axis_map {
template <typename Real> struct TAxisMap;
}

// Where the caption's reference point lies along the axis: at the low-coordinate end of the
// working area (left or top margin), at its middle, or at its high-coordinate end.
enum TScaleUnitAnchor { uaSclTopLft, uaSclCenter, uaSclBotRgt };

// Fired for every tick drawn: the canvas drawn on, the scale's type, the tick value and the
// tick's point on the base line (pixels of that canvas).
using TScaleTickDrawnEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TScaleType ScaleType,
                       double CurrentTickPos, int ChartX, int ChartY)>;
// Fired before a tick label is drawn; the handler may change the text that is drawn.
using TBeforeTickLabelEvent = std::function<void(TObject* Sender, TScaleType ScaleType,
                                                 double CurrentTickPos, QString& TickLabel)>;
// Fired before and after a scale is drawn, with the canvas it is drawn on.
using TScaleRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;

// At most this many tick values are recorded per drawing (TickPos); further ticks are drawn.
constexpr int MaxScaleTickPos = 250;

// Which event of a labelled tick comes first when it is painted: OnScaleTickDrawn, then the
// OnBeforeTickLabel of its label (numeric ticks of vertical scales, decade ticks), or the
// OnBeforeTickLabel of its label and date line, then OnScaleTickDrawn (numeric ticks of
// horizontal scales, time and date-time ticks). A tick without a label fires OnScaleTickDrawn
// alone.
enum class TTickEventOrder { TickFirst, LabelFirst };

// One tick of a drawing as the scale computes it: a line Length pixels long from the base line
// at Pixel along the axis (ConvertToPixelCoords of Value), kept for TickPos when Recorded, with
// a label when Label is set (an empty text is still a label: OnBeforeTickLabel fires for it)
// and, on date-time scales, a date line one text line further from the base line.
struct TScaleTick {
    double Value = 0;
    int Pixel = 0;
    int Length = 0;
    bool Recorded = false;
    std::optional<QString> Label;
    std::optional<QString> DateLine;
    TTickEventOrder Order = TTickEventOrder::TickFirst;
};

// The ticks of a drawing in painting order, or (date-time scales only, Ticks then empty) the
// lines of the message that stands at the middle of the range instead.
struct TScaleTicks {
    std::vector<TScaleTick> Ticks;
    QStringList Message;
};

// One axis scale. Placed on a form it draws itself; as a helper of a chart or colour bar the
// host copies settings in (SuppressPaint held meanwhile), lets it draw on the host's canvas
// (UseForeignCanvas, ForcePaint) and reads the recorded ticks back (NumTicks, TickPos).
//
// Every setter ends with the repaint rule: a transparent scale that is not a helper
// invalidates itself (its parent repaints the background first); any other scale paints at
// once. Paint draws nothing while SuppressPaint is set, while loading, or when the scale is
// hidden. Setters never raise; out-of-range values are clamped as noted.
class TScale : public TCustomControl, public TPersistent {
public:
    // A 400 x 400 scale with the initial settings of ResetComp; painting is held back until
    // the control's window exists (or SuppressPaint is cleared).
    explicit TScale(QWidget* AOwner = nullptr);
    ~TScale() override;
    TScale(const TScale&) = delete;
    TScale& operator=(const TScale&) = delete;

    // Puts every setting to its initial value (range 0..100, margins 20, MinTicks 3,
    // DecPlaces -2, sctXB, ftNum, linear, short ticks, base line, opaque, fsLowered, black
    // scale on the button face, csBWG, caption empty at offset 4, 4, centred, uaSclTopLft,
    // maNone), drops the events, the foreign canvas and the drag state, marks the scale as not
    // yet loaded, holds painting back and recomputes the transform. NumTicks and the recorded
    // ticks are left alone.
    void ResetComp();

    // --- Range and transform --------------------------------------------------------------

    double RangeLow() const { return FRangeLow; }
    double RangeHigh() const { return FRangeHigh; }
    // Stores the value; a value equal to the other end moves that end by 1 (RangeLow := x
    // makes RangeHigh x + 1 when they meet; RangeHigh := x makes RangeLow x - 1). Reversed
    // ranges are accepted.
    void SetRangeLow(double Value);
    void SetRangeHigh(double Value);
    // Both ends at once; equal ends give LowVal .. LowVal + 1.
    void SetRange(double LowVal, double HighVal);
    // (RangeLow + RangeHigh) / 2.
    double Center() const { return (FRangeLow + FRangeHigh) / 2; }

    bool Logarithmic() const { return FAxLog; }
    // False is always taken. True is taken at once while not yet loaded; afterwards it is
    // refused silently when an end of the range is below 1e-100 or LabelType is ftDateTime.
    // A logarithmic range with an end <= 0 keeps the previous transform.
    void SetLogarithmic(bool Value);

    // Value to pixel (along the axis, in the control's pixels): linear k v + d, logarithmic
    // k ln v + d (v <= 1e-100 gives 0 when RangeHigh >= RangeLow, Width otherwise), clamped to
    // -2147483647..2147483647. A value that gives no number (NaN) maps to the middle pixel of
    // the axis.
    int ConvertToPixelCoords(double Value) const { return R2M(Value); }
    // Pixel to value, the inverse of the transform. With no room (k = 0) it answers the
    // middle of the range (the geometric middle on a logarithmic scale).
    double ConvertPixelToScale(int PixelCoord) const { return M2R(PixelCoord); }

    // --- Ticks and labels -------------------------------------------------------------------

    // Least number of tick intervals: 0 (unit steps) or 2..10; 1 becomes 2, above 10 becomes 10.
    int MinTicks() const { return FNumTicks; }
    void SetMinTicks(int Value);
    // Label decimals -3..12 (clamped): >= 0 fixed decimals, -1 exponent labels, -2 automatic,
    // -3 automatic on linear scales and decade exponents on logarithmic ones.
    int DecPlaces() const { return FDecPlaces; }
    void SetDecPlaces(int Value);
    bool ShortTicks() const { return FShortTicks; }
    void SetShortTicks(bool Value);
    // ftDateTime also switches logarithmic mode off; ftTime also sets DecPlaces to 4.
    TFigType LabelType() const { return FLabelType; }
    void SetLabelType(TFigType Value);
    // '|'-separated labels for LabelType ftUserText (see ExtractUserText).
    QString UserTickText() const { return FUserTicktext; }
    void SetUserTickText(const QString& Value);
    // Placed around each number label (see AddScaleInscription).
    QString ScaleInscript() const { return FScaleInscript; }
    void SetScaleInscript(const QString& Value);
    // The date and time label format, owned by the scale; its changes repaint the scale.
    TDTLabel* DateFormat() const { return FDTFormat.get(); }
    // Copies the seven settings of Value (a null Value changes nothing but repaints).
    void SetDateFormat(const TDTLabel* Value);

    // The ticks the next drawing paints, from the current range, settings and size: the
    // date-time walk (or its message) for ftDateTime; else none for a range without numbers;
    // else the time walk for ftTime unless it declines (MinTicks 0, or a tick interval below
    // 1 ms or of a day or more); else the decade walk on a logarithmic scale (the numeric walk
    // below a decade, none when an end is <= 0), the numeric walk on a linear one. Painting takes
    // the list once, before the first tick event, then paints each tick in order, recording the
    // Recorded ones (up to MaxScaleTickPos).
    TScaleTicks Ticks() const;

    // Number of tick values recorded by the last drawing (0..250).
    int NumTicks() const { return FTickCount; }
    // The ix-th recorded tick value, 1-based; 0 outside 1..NumTicks.
    double TickPos(int ix) const;

    // --- Geometry and look ------------------------------------------------------------------

    TScaleType ScaleType() const { return FScaleType; }
    void SetScaleType(TScaleType Value);
    // Pixels kept free at each edge; negative values become 0.
    int MarginTop() const { return FMarginTop; }
    int MarginBottom() const { return FMarginBottom; }
    int MarginLeft() const { return FMarginLeft; }
    int MarginRight() const { return FMarginRight; }
    void SetMarginTop(int Value);
    void SetMarginBottom(int Value);
    void SetMarginLeft(int Value);
    void SetMarginRight(int Value);

    // Axis caption and where it goes (offset from the anchor point, alignment on it).
    QString Caption() const { return FUnitLabel; }
    void SetCaption(const QString& Value);
    int CaptionPosX() const { return FLblPosX; }
    int CaptionPosY() const { return FLblPosY; }
    void SetCaptionPosX(int Value);
    void SetCaptionPosY(int Value);
    TAlignment CaptionAlignment() const { return FLblAlign; }
    void SetCaptionAlignment(TAlignment Value);
    TScaleUnitAnchor CaptionAnchor() const { return FLblAnchor; }
    void SetCaptionAnchor(TScaleUnitAnchor Value);

    TColor ColorBackGnd() const { return FColorBG; }
    void SetColorBackGnd(TColor Value);
    // Pen colour of base line and ticks.
    TColor ColorScale() const { return FColorFG; }
    void SetColorScale(TColor Value);
    // csBWG: frame shades $808080 and $FFFFFF; csSystem: the system button shadow and
    // highlight colours.
    TColorScheme ColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    bool ShowBaseLine() const { return FDrawBaseLine; }
    void SetShowBaseLine(bool Value);
    // A transparent scale draws straight onto its target without background or frame.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    // What a left-button drag does (maPan, maZoom, maZoomDrag act on the range; see Rescale).
    // A double click toggles maPan and maZoom; other actions stay.
    TMouseActMode MouseAction() const { return FMouseAction; }
    void SetMouseAction(TMouseActMode Value) { FMouseAction = Value; }

    // The scale works for another control (chart, colour bar).
    bool IsHelperComponent() const { return FIsHelper; }
    void SetIsHelperComponent(bool Value);

    // Visible unless hidden explicitly (a scale never shown still counts as visible).
    bool Visible() const;

    // --- Painting ---------------------------------------------------------------------------

    // Draw on ForeignCv (not owned; it must outlive its use) with the scale's top-left corner
    // at (x, y) instead of the own canvas; a null canvas returns to the own one. No repaint.
    void UseForeignCanvas(TCanvas* ForeignCv, int x, int y);
    TCanvas* ForeignCanvas() const { return FForeignCv; }
    int ForeignCanvasPosX() const { return FForCvPosX; }
    int ForeignCanvasPosY() const { return FForCvPosY; }
    void SetForeignCanvasPosX(int Value);
    void SetForeignCanvasPosY(int Value);
    // Painting held back while set; clearing it applies the repaint rule.
    bool SuppressPaint() const { return FSuppressPaint; }
    void SetSuppressPaint(bool Value);
    // Paints now even while painting is held back, then restores SuppressPaint.
    void ForcePaint();
    // Draws the scale onto the foreign canvas or its own canvas (see the class comment for
    // when it draws nothing). Starts the recorded ticks afresh.
    void Paint() override;
    // Applies the repaint rule (the date format's change handler).
    void Changed(TObject* Sender);

    // --- Lifecycle and copying --------------------------------------------------------------

    // Ends loading: recomputes the transform, marks the scale loaded, repaint rule.
    void Loaded() override;
    // Placement, then transform and repaint rule.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // From another TScale: copies every setting, the tick events, both render events, the
    // transform and the recorded ticks, the foreign-canvas offsets and SuppressPaint, then the
    // repaint rule. Not copied: mouse action, drag state, OnZoomPan, the loaded flag, the
    // foreign canvas itself, the font and the bounds. Any other source raises EConvertError.
    void Assign(const TPersistent* Source) override;

    // --- Events -----------------------------------------------------------------------------

    TScaleTickDrawnEvent OnScaleTickDrawn;
    TBeforeTickLabelEvent OnBeforeTickLabel;
    TScaleRenderedEvent OnBeforeScaleRendered;
    TScaleRenderedEvent OnAfterScaleRendered;
    // Fires after every change of the range by the mouse.
    TZoomPanEvent OnZoomPan;

protected:
    // The left-button drag. A move counts only with the left button held and inside the
    // working area (horizontal: MarginLeft < X < Width - MarginRight and 0 < Y < Height;
    // vertical: 0 < X < Width and MarginTop < Y < Height - MarginBottom); other moves change
    // nothing, so a drag that leaves the area and comes back goes on from its anchor. The
    // first counting move takes the anchor (pixel and range); each later one sets the range
    // Rescale gives from the anchor, repaints once and fires OnZoomPan. The inherited handler
    // (OnMouseMove) runs first.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // Ends the drag, then the inherited handler (OnMouseUp).
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // maPan becomes maZoom and maZoom maPan, then the inherited handler (OnDblClick).
    void DblClick() override;
    void AssignTo(TPersistent* Dest) const override;
    // Painting is allowed once the window exists.
    void CreateWnd() override;
    // Any change of size (also one that bypasses SetBounds) recomputes the transform.
    void Resize() override;

    // Recomputes the transform from range, margins, size, type and logarithmic mode.
    void AdjustScalePars();
    // Value to pixel and back (see ConvertToPixelCoords, ConvertPixelToScale).
    int R2M(double Value) const;
    double M2R(int PixelCoord) const;
    // The repaint rule.
    void TriggerPaint();
    // Ticks, labels and caption of a horizontal scale whose base line is row PosY, or of a
    // vertical scale whose base line is column PosX; positions along the axis come from R2M.
    void DrawXScale(TCanvas* Canvas, int PosY);
    void DrawYScale(TCanvas* Canvas, int PosX);

private:
    // The list one tick walk builds.
    struct TTickWalk {
        TScaleTicks Result;
        bool Vertical = false;
        int LabelCounter = 0; // labelled ticks so far (selects the user text)
    };
    // The canvas and base line of one drawing, shared by the tick painting.
    struct TTickPainter {
        TCanvas* Canvas = nullptr;
        int Pos = 0; // base line: row of a horizontal, column of a vertical scale
        bool Vertical = false;
        int LabelHeight = 0; // height of "0", centres the labels of vertical scales
    };

    // The transform as an axis map (see ConvertToPixelCoords).
    dud_axis_map::TAxisMap<double> AxisMap() const;

    // Appends the tick at value v with its pixel.
    void AddTick(TTickWalk& w, double v, bool Record, int Length, std::optional<QString> Label,
                 TTickEventOrder Order) const;
    // The text of the k-th labelled tick v of the numeric walk.
    QString NumericLabel(double v, double Span, int Decimals, int k) const;
    void NumericWalk(TTickWalk& w) const;
    void DecadeWalk(TTickWalk& w) const;
    // False when the time walk declines (no step fits); nothing has been added then.
    bool TimeWalk(TTickWalk& w) const;
    // Calendar ticks of DateTimeTicks, or its message.
    void DateTimeWalk(TTickWalk& w) const;

    void DrawScale(TCanvas* Canvas, int Pos);
    void DrawCaption(TCanvas* Canvas, int Pos);
    // Fires OnBeforeTickLabel, then writes a horizontal scale's label centred on column x
    // (kept inside columns 2 .. Width - 2) beside the base line row y.
    void PlaceXTickLabel(TCanvas* Canvas, double TickValue, int x, int y, QString Text);
    // One tick: recorded when Recorded is set, drawn Length pixels long from the base line,
    // OnScaleTickDrawn fired (before or after the label and date line, by Order), and Label,
    // when set, passed to OnBeforeTickLabel and written; then DateLine, when set, likewise one
    // line further from the base line.
    void PaintTick(const TTickPainter& tp, const TScaleTick& Tick);
    // Fires OnBeforeTickLabel and writes the label beside the tick at pixel Pix.
    void DrawTickLabel(const TTickPainter& tp, double v, int Pix, QString Text);
    // The date-time message at the middle of the range.
    void DrawDateTimeMessage(const TTickPainter& tp, const QStringList& Lines);
    // Fires OnBeforeTickLabel and writes the date line of the tick at pixel Pix, one line
    // further from the base line than its time label.
    void DrawDateLine(const TTickPainter& tp, double v, int Pix, QString Text);
    void RecordTick(double Value);
    // Base line, ticks, labels and caption on Target with the offset (ox, oy).
    void DrawOn(TCanvas* Target, int ox, int oy);

    TFrameStyle FFrameStyle = fsLowered;
    TColor FColorFG = 0;
    TColor FColorBG = 0;
    TColor FColBlackLine = 0;
    TColor FColGrayLine = 0;
    TColor FColWhiteLine = 0;
    TColorScheme FColorScheme = csBWG;
    bool FAxLog = false;
    double FTransf_k = 0;
    double FTransf_d = 0;
    double FRangeHigh = 100;
    double FRangeLow = 0;
    bool FShortTicks = true;
    int FTickCount = 0;
    int FNumTicks = 3;
    int FDecPlaces = -2;
    bool FNotYetLoaded = true;
    bool FDrawBaseLine = true;
    bool FTransparent = false;
    TFigType FLabelType = ftNum;
    std::unique_ptr<TDTLabel> FDTFormat;
    int FMarginTop = 20;
    int FMarginBottom = 20;
    int FMarginRight = 20;
    int FMarginLeft = 20;
    bool FIsHelper = false;
    int FLblPosX = 4;
    int FLblPosY = 4;
    TAlignment FLblAlign = taCenter;
    TScaleUnitAnchor FLblAnchor = uaSclTopLft;
    TMouseActMode FMouseAction = maNone;
    int FMAnchorX = 0;
    int FMAnchorY = 0;
    double FMAnchorWorldLow = 0;
    double FMAnchorWorldHigh = 0;
    bool FLButtonWasDown = false;
    QString FUserTicktext;
    QString FScaleInscript;
    // Shared between scales after Assign until either draws again.
    std::shared_ptr<std::vector<double>> FScaleTickPos;
    QString FUnitLabel;
    TCanvas* FForeignCv = nullptr;
    int FForCvPosX = 0;
    int FForCvPosY = 0;
    TScaleType FScaleType = sctXB;
    bool FSuppressPaint = true;
};

// The range a mouse drag gives on one axis, from the drag's anchor pixel (AnchorX, AnchorY)
// and the range when it began (AnchorLow, AnchorHigh) to the pointer at (X, Y); the geometry is
// the axis area's size and margins (working extent PW = Width - MarginLeft - MarginRight,
// PH = Height - MarginTop - MarginBottom), RangeLow, RangeHigh the current range; sctXB and
// sctXT are horizontal, sctYL and sctYR vertical.
// - maPan: the content follows the pointer (on a logarithmic axis by factors).
// - maZoom: one end stays, the high end when the drag began in the left (horizontal) or lower
//   (vertical) half, else the low end (an anchor exactly at the middle counts as the right or
//   upper half); on a linear axis the value grabbed at the anchor comes back under the pointer.
// - maZoomDrag: the range shrinks or grows about its (geometric, when logarithmic) centre by
//   the drag relative to Width or Height: right or up zooms in, left or down out.
// Answers true with NewLow, NewHigh set. Answers false and leaves them untouched for any other
// action, when a divisor is 0 (PW, PH, Width, Height, the anchor's or the pointer's distance
// from the fixed end), when a logarithmic axis has an anchor or current end <= 0, or when the
// result is not finite (or not positive on a logarithmic axis). No other effect.
bool Rescale(int X, int Y, int AnchorX, int AnchorY, int Width, int Height, int MarginLeft,
             int MarginRight, int MarginTop, int MarginBottom, double AnchorLow, double AnchorHigh,
             TMouseActMode MouseAction, TScaleType ScaleType, bool AxLog, double RangeLow,
             double RangeHigh, double& NewLow, double& NewHigh);

// The Index-th part (from 1) of a '|'-separated list. Index <= 0 or an empty text gives ''.
// An index beyond the parts gives the last part, or '' when the text ends with '|'.
QString ExtractUserText(const QString& UserText, int Index);
// NumText placed into Inscription: at its first '&' when it has one, else after it. An empty
// NumText gives ''; an empty inscription gives NumText.
QString AddScaleInscription(const QString& NumText, const QString& Inscription);
// x as a label: DecPlaces >= 0 fixed notation right-aligned in at least Width characters;
// DecPlaces -1 (and any other negative value) exponent notation in max(Width + 2, 10)
// characters less the two dropped exponent digits (' 4.3E+03'), all '*' when the exponent
// needs three or more digits. Not-a-number and infinities give "Nan", "+Inf", "-Inf".
QString ScaleNumStr(int Width, int DecPlaces, double x);
// Label decimals of a linear scale over Low..High for the automatic modes -2 and -3: -1 for
// spans >= 1e6 or <= 1e-4, 0 for spans >= 100, else 2 - Round(ln span / 2.5). Other DecPlaces
// are returned unchanged.
int LinDecPlaces(int DecPlaces, double High, double Low);
// Label decimals of a logarithmic scale for the automatic mode -2: -1 for spans >= 1e6 or
// <= 1e-4, 0 when the lower bound is >= 1, else 1 - Round(log10 |lower bound|). Other
// DecPlaces (-3 included) are returned unchanged.
int LogDecPlaces(int DecPlaces, double Hi, double Lo);
// A time of x seconds as sign (blank or '-'), hh:mm:ss and with WithMs '.zzz'; hours count on
// past 24 modulo 65536. The parts come from x rounded to whole milliseconds, so 59.9999 s
// reads 00:01:00 (not 00:00:59 or 00:00:59.1000). Not-a-number and infinities give '*' digits.
QString TimeTickStr(double x, bool WithMs);

// --- Date-time ticks (Dud_scale_datetime.cpp) ------------------------------------------------
// Values are day numbers from 1899-12-30 00:00 with the time of day as fraction, read as a
// continuous count also below 0 (-0.75 is 29 December 1899, 06:00).

// v formatted by the FormatDateTime codes of Fmt. |v| < 1e-8 counts as 0; a negative v is first
// turned into the run time's date-time convention (the day, then the time of day forward from
// its midnight: -0.75 becomes -1.25); a negative value within 1e-8 of a whole day counts as
// that day.
QString DateTimeLabelStr(const QString& Fmt, double v);
// The date of v as day, month (mmm or mm by MonthName) and year (none, yy or yyyy) in the
// order of DateOrder, separated by DateSeparator (quoted, so any character stands as it is);
// without a year MMDDYY and YYMMDD give month-day, DDMMYY day-month.
QString DateLabelStr(bool MonthName, TYearLength YearLength, TDateOrder DateOrder,
                     QChar DateSeparator, double v);

// One tick of the date-time walk: short, or long with its label and, under time-of-day
// labels, perhaps a date line.
struct TDateTimeTick {
    double Value = 0;
    bool Labelled = false;
    QString Label;
    bool WithDate = false;
    QString DateLabel;
};
// The date-time walk over a range: the ticks in walking order, or (Message not empty) the
// lines of the message that stands instead of ticks: "invalid DateTime scale" for a range
// that is reversed, not finite or beyond 1 January 1 .. 3000000, and "DateTime range is below
// 1 second" when one tick interval is shorter than the walk can show (one line on horizontal
// scales, a word group per line on vertical ones). MinTicks 0 gives neither ticks nor message.
// At most MaxWalkSteps candidates are visited; the year walk ends at 31 December 9999.
struct TDateTimeTicks {
    std::vector<TDateTimeTick> Ticks;
    QStringList Message;
};
TDateTimeTicks DateTimeTicks(double RangeLow, double RangeHigh, int MinTicks, bool Vertical,
                             bool ShortTicks, const TDTLabel& Format);
