#pragma once
// Dud_rchart: the chart control. A chart keeps drawing items (not pixels) on 16 layers, each
// layer with its own X and Y axis; every paint replays the items through the layers' world to
// pixel transforms. Around that core: axis settings per layer, joint layers, a background
// picture, four crosshairs, 30 text labels, data sharing between charts, a zoom history and
// mouse interaction.
//
// Implementation by concern:
//   Dud_rchart_settings.cpp  TScaleProps, TScalePropsHoriz/Vert, TJointLayers, TBakGndImg
//   Dud_rchart_control.cpp   construction, reset, Loaded, Assign, destruction, SetBounds,
//                            appearance setters, crosshairs, event dispatchers, mouse-move message
//   Dud_rchart_layers.cpp    axis settings into axis controls, layer switches, isometric mode,
//                            tick accessors
//   Dud_rchart_cursors.cpp   the four pointer pictures
//   Dud_rchart_items.cpp     item store: containers, long texts, per-kind counts, class switches
//   Dud_rchart_draw.cpp      drawing API: the operations that append items
//   Dud_rchart_labels.cpp    text labels
//   Dud_rchart_search.cpp    item search, editing, hit tests, extremes inside a window
//   Dud_rchart_share.cpp     data sharing, showing items
//   Dud_rchart_layout.cpp    standard layouts, zoom history
//   Dud_rchart_transform.cpp world-pixel transform, margin and shadow setters, axis detection
//   Dud_rchart_paint.cpp     the paint pipeline: face, shadow, caption, background, crosshairs
//   Dud_rchart_render.cpp    item rendering
//   Dud_rchart_compose.cpp   data-area composition, grid
//   Dud_rchart_ranges.cpp    view ranges, zoom stack, auto-range and the extents it fits
//   Dud_rchart_mouse.cpp     mouse interaction
//   Dud_rchart_published.cpp TRChart: the window-created step and the published settings
//   Dud_rchart_files.cpp     data and annotation files, copying annotations, the description
//                            file (the record and file formats: items/Dud_rchart_item.h)
//   Dud_rchart_export.cpp    exports: black-and-white colour swap, bitmaps, BMP file, SVG
//                            metafile, printer
//   Dud_rchart_smith.cpp     TSmithChart: impedance conversions, the Smith grid, layer-1 view
//   Dud_rchart_contour.cpp   TContourPlot: reset, pivot grid, estimation, sizes, iso levels,
//                            palettes, percentiles
//   Dud_rchart_contour_render.cpp  TContourPlot: cached data area, cell renderers, mask
//                            overlay, labels, forwarders
//
// Conventions: layers, crosshairs and text labels are numbered from 1 (arrays indexed by them
// have an unused slot 0); an index out of range reads a neutral value and a write there does
// nothing, unless a declaration says otherwise. "Repaint*" below means: Paint when AutoRedraw is
// on (or at design time, which this platform does not have).

#include "Dud_base.h"
#include "Dud_rchart_item.h"
#include "Dud_scale.h"
#include "FormsCustomControl.h"
#include "GraphicsBitmap.h"
#include "GraphicsCanvas.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QMouseEvent;
class TMetafile;

// ===========================================================================
// Enumerations of the unit (values 0, 1, 2 ... in the order given)
// ===========================================================================

enum TTextBkg { tbClear, tbSolid };

enum GridStyleType {
    gsNone,
    gsPoints,
    gsVertLines,
    gsHorizLines,
    gsLines,
    gsHorizDotLines,
    gsVertDotLines,
    gsDotLines
};

enum TCaptionAnchorHoriz {
    cahControlLeft,
    cahChartLeft,
    cahChartCenter,
    cahChartRight,
    cahControlRight
};
enum TCaptionAnchorVert {
    cavControlTop,
    cavChartTop,
    cavChartCenter,
    cavChartBottom,
    cavControlBottom
};

// The predefined layouts of rims, caption and axes of layers 1..4.
enum TrcLayout {
    rcl_X1Bottom_Y1Left,
    rcl_X1Bottom_Y2Left,
    rcl_X1Bottom_Y3Left,
    rcl_X1Bottom_Y4Left,
    rcl_X1Bottom_Y2Both,
    rcl_X2Bottom_Y2Left,
    rcl_X2Both_Y2Both
};

// The part of the data area painted in BackGroundImg's AreaColor (no picture set).
enum TBGAreaMode {
    bamNone,       // no area
    bamLeft,       // left edge .. AreaLeft
    bamRight,      // AreaRight .. right edge
    bamTop,        // top edge .. AreaTop
    bamBottom,     // AreaBottom .. bottom edge
    bamVStripe,    // AreaLeft .. AreaRight, full height
    bamHStripe,    // AreaTop .. AreaBottom, full width
    bamRect,       // the rectangle of the four bounds
    bamRectInv,    // everything outside that rectangle
    bamVStripeInv, // outside the vertical stripe
    bamHStripeInv  // outside the horizontal stripe
};

// Where an axis sits. slTop gives ScaleType sctXB, slBottom sctXT, slLeft sctYR, slRight sctYL.
enum TScaleLocationHoriz { slTop, slBottom };
enum TScaleLocationVert { slLeft, slRight };

constexpr int MaxLayers = 16;      // layers 1..16
constexpr int MaxCrossHairs = 4;   // crosshairs 1..4
constexpr int MaxTextLabels = 30;  // text labels 1..30
constexpr int MaxDataUsers = 4;    // charts that may display one chart's data
constexpr int ZoomStackDepth = 16; // views kept per layer
constexpr int MaxMouseTrace = 5000;
constexpr int PolylineBatchSize = 200;

// The screen's cursor slots that a chart's reset fills with its pointer pictures.
constexpr int crChartHand = 1;     // "CURHAND": panning
constexpr int crChartZoomWin = 2;  // "CURZOOMW": drawing a zoom window
constexpr int crChartZoomDrag = 3; // "CURZOOMD": zooming by dragging
constexpr int crChartZoomPan = 4;  // "CURZOOMP": zooming and panning

// A set of layer numbers 1..16.
using TLayerSet = TSet<int>;

// ===========================================================================
// Settings objects
// ===========================================================================

class TCustomRChart;

// The settings of one axis of one layer: what a user or a form file sets. The chart copies
// them into its axis control (TScale) whenever one changes. Every setter stores its value and
// then fires OnChange, except where noted.
class TScaleProps : public TPersistent {
public:
    // Caption empty, caption shift 0/0, taCenter, uaSclTopLft, colour 0, date labels
    // tfHHMMSS '-' ':' ylYYYY with month names, dtOnePerDay, doDDMMYY; DecPlaces -2, linear,
    // ftNum, the default font, MinTicks 3, not yet loaded, range 0..1, short ticks, no
    // inscription, sctXT, ScalePos 0, MinRange 1e-10, maNone, no user ticks, invisible.
    TScaleProps();
    ~TScaleProps() override;
    TScaleProps(const TScaleProps&) = delete;
    TScaleProps& operator=(const TScaleProps&) = delete;

    QString Caption() const { return FCaption; }
    int CaptionPosX() const { return FCaptionPosX; }
    int CaptionPosY() const { return FCaptionPosY; }
    TAlignment CaptionAlignment() const { return FCaptAlign; }
    TScaleUnitAnchor CaptionAnchor() const { return FCaptAnchor; }
    TColor ColorScale() const { return FColorScale; }
    TDTLabel* DateFormat() const { return FDTFormat.get(); }
    int DecPlaces() const { return FDecPlaces; }
    bool Logarithmic() const { return FLogAx; }
    TFigType LabelType() const { return FLabelType; }
    TFont* Font() const { return FFont.get(); }
    int MinTicks() const { return FMinTicks; }
    bool NotYetLoaded() const { return FNotYetLoaded; }
    double RangeLow() const { return FRangeLow; }
    double RangeHigh() const { return FRangeHigh; }
    bool ShortTicks() const { return FShortTicks; }
    QString ScaleInscript() const { return FScaleInscript; }
    TScaleType ScaleType() const { return FScaleType; }
    // FScalePosY for a horizontal axis (sctXB, sctXT), FScalePosX for a vertical one: the
    // outward distance in pixels from the data-area edge.
    int ScalePos() const;
    double MinRange() const { return FMinRngDiff; }
    TMouseActMode MouseAction() const { return FMouseAction; }
    QString UserTickText() const { return FUserTickText; }
    bool Visible() const { return FVisible; }
    // (RangeLow + RangeHigh) / 2.
    double Center() const { return (FRangeLow + FRangeHigh) / 2; }

    void SetCaption(const QString& Value);
    void SetCaptionPosX(int Value);
    void SetCaptionPosY(int Value);
    void SetCaptAlign(TAlignment Value);
    void SetCaptAnchor(TScaleUnitAnchor Value);
    void SetColorScale(TColor Value);
    void SetMinTicks(int Value);
    void SetShortTicks(bool Value);
    void SetScaleInscript(const QString& Value);
    void SetScaleType(TScaleType Value);
    void SetUserTickText(const QString& Value);
    void SetVisible(bool Value);
    void SetMouseAction(TMouseActMode Value);
    // Copies the font's attributes into the owned font (which then fires OnChange itself).
    void SetScaleFont(const TFont* Value);
    // Copies the seven date-label settings into the owned TDTLabel.
    void SetDTFormat(const TDTLabel* Value);
    // Clamped to -3..12.
    void SetDecPlaces(int Value);
    // ftDateTime switches Logarithmic off; ftTime sets DecPlaces to 4.
    void SetLabelType(TFigType Value);
    // False is always stored. True is stored while not yet loaded; afterwards only when both
    // range ends are >= 1e-100 and LabelType is not ftDateTime. OnChange fires either way.
    void SetLogAx(bool Value);
    // When |RangeHigh - v| < MinRange: RangeLow := v, RangeHigh := v + MinRange. Otherwise a
    // v below 1e-100 on a logarithmic axis is not stored. NaN and infinities are not stored.
    void SetRangeLow(double Value);
    // The mirror of SetRangeLow: RangeLow := v - MinRange when the span would be too small.
    void SetRangeHigh(double Value);
    // Values not above 1e-100 (and NaN, infinities) are ignored without OnChange. Otherwise
    // stored; only when the span is below it is the range widened about its centre and OnChange
    // fired.
    void SetMinRngDiff(double Value);
    void SetScalePos(int Value);
    // Marks the settings as loaded (the chart's Loaded): Logarithmic checks the range from then
    // on; false returns them to the loading state.
    void SetLoaded(bool Loaded = true) { FNotYetLoaded = !Loaded; }
    // The chart's range code: stores both bounds as given (unordered, unchecked) without
    // OnChange, so that a range change does not re-enter the chart through its own handler.
    void StoreRange(double Low, double High) {
        FRangeLow = Low;
        FRangeHigh = High;
    }

    // Fires OnChange(this) when a handler is set.
    void Changed();
    // From another TScaleProps: every field, the font and date labels by copying into the owned
    // objects, OnChange and the loaded flag too; nothing fires. Other sources raise
    // EConvertError.
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;
    void FontStyleChanged();

    QString FCaption;
    int FCaptionPosX = 0;
    int FCaptionPosY = 0;
    TAlignment FCaptAlign = taCenter;
    TScaleUnitAnchor FCaptAnchor = uaSclTopLft;
    TColor FColorScale = 0;
    std::unique_ptr<TDTLabel> FDTFormat;
    int FDecPlaces = -2;
    bool FLogAx = false;
    TFigType FLabelType = ftNum;
    std::unique_ptr<TFont> FFont;
    int FMinTicks = 3;
    bool FNotYetLoaded = true;
    double FRangeLow = 0.0;
    double FRangeHigh = 1.0;
    bool FShortTicks = true;
    QString FScaleInscript;
    TScaleType FScaleType = sctXT;
    int FScalePosX = 0;
    int FScalePosY = 0;
    double FMinRngDiff = 1e-10;
    TMouseActMode FMouseAction = maNone;
    QString FUserTickText;
    bool FVisible = false;
};

// The settings of a horizontal (X) axis; ScaleLocation slBottom by default.
class TScalePropsHoriz : public TScaleProps {
public:
    TScaleLocationHoriz ScaleLocation() const { return FScaleLoc; }
    // Stores the location and sets ScaleType (slTop -> sctXB, slBottom -> sctXT).
    void SetScaleLoc(TScaleLocationHoriz Value);
    void Assign(const TPersistent* Source) override;

private:
    TScaleLocationHoriz FScaleLoc = slBottom;
};

// The settings of a vertical (Y) axis; ScaleLocation slLeft by default.
class TScalePropsVert : public TScaleProps {
public:
    TScaleLocationVert ScaleLocation() const { return FScaleLoc; }
    // Stores the location and sets ScaleType (slLeft -> sctYR, slRight -> sctYL).
    void SetScaleLoc(TScaleLocationVert Value);
    void Assign(const TPersistent* Source) override;

private:
    TScaleLocationVert FScaleLoc = slLeft;
};

// Which layer's X (Y) range each layer follows. Joins are one level deep: a layer that others
// follow follows itself, and a layer that follows another has no followers.
class TJointLayers : public TPersistent {
public:
    // Every layer follows itself. AOwner receives the range changes of a join (may be null:
    // the tables are then kept without touching any range).
    explicit TJointLayers(TCustomRChart* AOwner);

    // The master of layer Index (1..16); 0 for other indices.
    int GetControlledLayerX(int Index) const;
    int GetControlledLayerY(int Index) const;
    // Makes layer Index (1..16; others ignored) follow layer Value. Raises EDudRChartError,
    // leaving the tables unchanged:
    //   "Destination layer <Value> is out of range"            Value outside 1..16
    //   "Destination layer <Value> is already joined"          Value follows another layer
    //   "Layer <Index> is joined by other layers (<a, b, ..>)" others follow Index
    // Value = Index stores without OnChange. A join sets layer Index's X range to the
    // master's (its Y range kept), then fires OnChange.
    void SetControlledLayerX(int Index, int Value);
    void SetControlledLayerY(int Index, int Value);
    // Every layer follows itself again (no OnChange).
    void ResetComp();

    // The published properties L01xControlledBy ... L16yControlledBy.
    int LxControlledBy(int Layer) const { return GetControlledLayerX(Layer); }
    int LyControlledBy(int Layer) const { return GetControlledLayerY(Layer); }
    void SetLxControlledBy(int Layer, int Value) { SetControlledLayerX(Layer, Value); }
    void SetLyControlledBy(int Layer, int Value) { SetControlledLayerY(Layer, Value); }

    TCustomRChart* Owner() const { return FOwner; }
    void SetOwner(TCustomRChart* AOwner) { FOwner = AOwner; }

    void Changed();
    // From another TJointLayers: both tables, OnChange and the owner.
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    void SetControlledLayer(bool XAxis, int Index, int Value);

    std::array<int, MaxLayers + 1> FMasterLayerX{};
    std::array<int, MaxLayers + 1> FMasterLayerY{};
    TCustomRChart* FOwner = nullptr;
};

// The background picture of the data area and a coloured background area (shown when no
// picture is set). Bounds are world values of the active layer. Every setter fires OnChange.
class TBakGndImg : public TPersistent {
public:
    QString Name() const { return FName; }
    bool IncludePath() const { return FIncldPath; }
    TBkgFill FillMode() const { return FFillMode; }
    TBGAreaMode AreaMode() const { return FBGAreaMode; }
    TColor AreaColor() const { return FBGAreaColor; }
    double AreaLeft() const { return FBGAreaLeft; }
    double AreaRight() const { return FBGAreaRight; }
    double AreaTop() const { return FBGAreaTop; }
    double AreaBottom() const { return FBGAreaBottom; }

    // Without IncludePath only the file-name part is kept.
    void SetName(const QString& Value);
    // False also strips the directory from the current name.
    void SetIncldPath(bool Value);
    void SetFillMode(TBkgFill Value);
    void SetBGAreaMode(TBGAreaMode Value);
    void SetBGAreaColor(TColor Value);
    void SetBGAreaLeft(double Value);
    void SetBGAreaRight(double Value);
    void SetBGAreaTop(double Value);
    void SetBGAreaBottom(double Value);

    void Changed();
    // From another TBakGndImg: every field including OnChange, without firing.
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    QString FName;
    bool FIncldPath = false;
    TBkgFill FFillMode = bfStretch;
    TBGAreaMode FBGAreaMode = bamNone;
    TColor FBGAreaColor = 0xDDDDDD;
    double FBGAreaLeft = -1.0;
    double FBGAreaRight = 1.0;
    double FBGAreaTop = 1.0;
    double FBGAreaBottom = -1.0;
};

// The chart's text label: a TCustomTextLabel as it is.
class TTextLabel : public TCustomTextLabel {};

// ===========================================================================
// Events (Sender is the chart)
// ===========================================================================

// InChart: the pointer is inside the data area; rMousePos: world values of the active layer.
using TMouseMoveInChartEvent = std::function<void(TObject* Sender, bool InChart, TShiftState Shift,
                                                  double rMousePosX, double rMousePosY)>;
using TCrossHairMoveEvent = std::function<void(TObject* Sender, TCrossHair* WhichCrossHair)>;
// AllowMove starts true; a handler that clears it refuses the drag.
using TBeforeCrossHMoveEvent = std::function<void(TObject* Sender, TCrossHair* WhichCrossHair,
                                                  int dx, int dy, bool& AllowMove)>;
using TTextLabelMoveEvent = std::function<void(TObject* Sender, TTextLabel* WhichTextLabel)>;
// The handler may change the item that is about to be drawn (the stored item stays).
using TBeforeRenderCItemEvent =
    std::function<void(TObject* Sender, TrcChartItem& ChartItem, int Index, bool IsAnnotation)>;
using TBeforeRenderTextEvent =
    std::function<void(TObject* Sender, QString& Text, int Index, bool IsAnnotation)>;
using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int Top, int Left)>;

// ===========================================================================
// The chart control
// ===========================================================================

class TCustomRChart : public TCustomControl, public TPersistent {
public:
    // 280 x 200 pixels, every setting at its reset value, painting suppressed (a chart paints
    // only once SuppressPaint is cleared, which TRChart does when its window exists).
    explicit TCustomRChart(QWidget* AOwner = nullptr);
    ~TCustomRChart() override;
    TCustomRChart(const TCustomRChart&) = delete;
    TCustomRChart& operator=(const TCustomRChart&) = delete;

    QString ClassName() const override;

    // Returns every setting to its default, empties both containers and applies the standard
    // layout rcl_X1Bottom_Y1Left; leaves painting suppressed. Also fills the screen's cursor
    // slots 1..4 with the chart's pointer pictures.
    void ResetComp();
    // End of loading: copies all axis settings into the axis controls, marks them loaded,
    // adjusts the scaling and paints.
    void Loaded() override;
    // From another chart: its whole state (items, texts, settings, axes, crosshairs, labels,
    // events); the copy belongs to no sharing group and its sub-objects keep reporting to this
    // chart. Then repaints. Other sources raise EConvertError.
    void Assign(const TPersistent* Source) override;
    // The window scaled the chart: its margins, its caption's place and font, the text font,
    // every axis's caption place and font (tick labels and captions) and the text labels' fonts
    // follow the scale.
    void ChangeScale(TFormScale from, TFormScale to) override;
    // Raises AWidth to LRim + RRim + ShadowWidth + 80 and AHeight to TRim + BRim + ShadowWidth +
    // 20 at least, sizes the axis controls, re-centres isometric Y ranges; no paint.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // ---------------------------------------------------------------- item store
    // Data item idx (0..NumItems-1), or a record of kind tkNone outside.
    TrcChartItem GetChartItem(int idx) const;
    // Overwrites data item idx (ignored outside); counts, sharing and picture untouched.
    void SetChartItem(int idx, const TrcChartItem& item);
    TrcChartItem GetAnnoItem(int idx) const;
    void SetAnnoItem(int idx, const TrcChartItem& item);
    // The full text of a text item (its long text when it has one); empty for other items and
    // indices outside.
    QString GetDataLongText(int idx) const;
    // Sets a text item's text (ignored for other items and indices outside): its first 15
    // characters go into Text; a longer text also replaces the item's long text, or takes the
    // container's next free slot (none when all 50 are used: only the 15 characters stay). A
    // text of at most 15 characters sets LWid 0; the slot it had stays used.
    void SetDataLongText(int idx, const QString& txt);
    QString GetAnnoLongText(int idx) const;
    void SetAnnoLongText(int idx, const QString& txt);
    // Number of data items of kind it.
    int GetItemCount(TrcItem it) const;
    int NumItems() const { return FNumChartItems; }
    int NumAnnos() const { return FNumAnnoItems; }
    // Kind of the first / last data item; tkNone without items.
    TrcItem GetTypeOfFirstItem() const;
    TrcItem GetTypeOfLastItem() const;
    int AllocSize() const { return FAllocSize; }
    // 1..1000000; other values ignored.
    void SetAllocSize(int a);
    // True: the drawing operations append annotations. Each of the four switches stores the
    // value and calls Paint; AnnosVisible also marks the data-area picture stale.
    bool AnnoMode() const { return FAnnoMode; }
    void SetAnnoMode(bool value);
    // Annotations drawn beneath the data items (default false).
    bool AnnoBelowChart() const { return FAnnoBelowChart; }
    void SetAnnoBelow(bool value);
    // Annotation texts drawn above everything else (default true).
    bool AnnoTextOnTop() const { return FAnnoTextOnTop; }
    void SetAnnoTextOnTop(bool value);
    bool AnnosVisible() const { return FAnnosVisible; }
    void SetAnnosVisible(bool value);
    // The Tag of new items; no repaint.
    int DataTag() const { return FDataTag; }
    void SetDataTag(int value);
    // Items of an invisible class (0..255) are not drawn; all visible after reset.
    bool GetClassVisib(std::uint8_t cnum) const;
    // Paint only when the value changes (likewise SetAnnoClassVisib).
    void SetClassVisib(std::uint8_t cnum, bool value);
    bool GetAnnoClassVisib(std::uint8_t cnum) const;
    void SetAnnoClassVisib(std::uint8_t cnum, bool value);
    std::uint8_t ClassDefault() const { return RcClassDefault; }
    // 255 is ignored.
    void SetClassDefault(std::uint8_t a);
    // The cleared item: coordinates 0, black, fill and highlight white, shadow grey, psSolid,
    // layer 1, tkNone, cmAllWorld, everything else 0 or empty.
    static void ClearChartItem(TrcChartItem& item);
    // The full text of a text item: the long text of slot LWid when LWid is one of the
    // NumLongTexts slots in use, otherwise the item's own Text (an LWid written through
    // SetChartItem or a file that points nowhere reads as no long text).
    static QString ItemFullText(const TrcChartItem& Item, const TLongTextArray& LongTexts,
                                int NumLongTexts);
    // Empties the data container and its long texts (annotations stay), zeroes the per-kind
    // counts, the mouse trace and the last shown item, redraws the empty data-area picture
    // (InitGraf) and passes the emptied container to the sharing charts. No Paint.
    void ClearGraf();
    // Empties the annotation container and its long texts, then calls Paint.
    void ClearAnnotations();

    // ---------------------------------------------------------------- item files
    // Write the data items (or the annotations) and their long texts as an item file with the
    // header "[DATAFORMAT]" ("[ANNOFORMAT]"); an older file is replaced only when the new one
    // is complete. Raise EInOutError when the file cannot be written.
    void SaveData(const QString& FName);
    void SaveAnno(const QString& FName);
    // Read an item file into the data (annotation) container, after the items in use when
    // AppendIt, otherwise in their place (the last shown item becomes 0). The whole file is read
    // and checked first: -1 when it cannot be opened or read or holds less than its header
    // announces, -2 when it is not a data (annotation) file; the chart is then unchanged.
    // Otherwise returns the number of items read, recomputes the per-kind counts, passes the
    // data to the sharing charts (LoadData) and paints. Long texts: see MergeRcItemFile.
    int LoadData(const QString& FName, bool AppendIt);
    int LoadAnno(const QString& FName, bool AppendIt);
    // Copies SrcChart's annotations of the listed classes (all when ClassFilter is empty) after
    // this chart's (AppendIt) or in their place; the container grows by CountAnnoByClass of the
    // list (a class listed twice reserves its annotations twice). A copied text with a long
    // text takes this chart's next free slot, or keeps only its 15 characters when none is
    // free. Paints. A null SrcChart does nothing.
    void CopyAnnoFrom(const TCustomRChart* SrcChart, const std::vector<std::uint8_t>& ClassFilter,
                      bool AppendIt);
    // Writes the description text of the data items (CR LF lines, 8-bit): for item i an empty
    // line, "------ item i ------" and "  " + ItemDescription(item, -1). Raises EInOutError
    // when the file cannot be written.
    void SaveDataASC(const QString& FName);

    // ---------------------------------------------------------------- export
    // Every export draws the chart anew from its items onto its own surface (BlkWhite: in black
    // and white); the control on the screen is not repainted. SuppressPaint is held during the
    // export and is false afterwards; colours, the axis controls' canvas and the surface's
    // mapping come back also when the export fails, whose exception then passes on. ChartBmp
    // keeps the exported picture (the whole-chart exports) until the next paint; GrafBmp takes
    // the data area's size but keeps its content. Crosshairs are drawn only into bitmaps, when
    // IncludeCrossHairs; the mouse trace never.
    // The whole chart (the data area alone) as a bitmap on Clipboard().
    void CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs = false);
    void CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs = false);
    // The whole chart as an SVG recording on Clipboard().
    void CopyToClipboardWMF(bool BlkWhite);
    // The whole chart (the data area alone) into ABitmap, sized to it; nothing when null.
    void CopyToBitmap(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
    void CopyToBitmapDAOnly(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
    // The whole chart as a BMP file (EInvalidGraphic when it cannot be written) or an SVG file
    // (EInOutError). The name is FName's directory and its file name up to the first '.', with
    // ".bmp" or ".svg": "dir/report.final.png" gives "dir/report.bmp".
    void CopyToBMP(const QString& FName, bool BlkWhite);
    void CopyToWMF(const QString& FName, bool BlkWhite);
    // A print job on Printer() titled Caption (or the component's name): the chart at ScaleF
    // times its size on the screen, centred on the physical page width, half an inch down.
    void PrintIt(double ScaleF, bool BlkWhite);
    // Draws the chart at device position (x, y) of the page being printed (the caller starts
    // and ends the job), at ScaleF times its size on the screen; x and y then grow by the
    // printed width and height in device pixels. The canvas's mapping, font, pen and brush
    // colours come back afterwards.
    void CopyToOpenPrinter(int& x, int& y, double ScaleF, bool BlkWhite);
    // The black-and-white colour swap of the exports and its undo: the window, chart, frame,
    // caption, shadow and shadow-background colours and every layer's axis and axis-font
    // colours are kept in the ColBak fields and replaced (white face and data area, black
    // frame, caption and axes, silver shadow); the axis controls take the settings either way.
    void BackupColorsAndMakeBW();
    void ReloadBackupColors();

    // ---------------------------------------------------------------- drawing API
    // Each appends one item to the data container (AnnoMode false; world coordinates) or the
    // annotation container (AnnoMode true; Integer arguments are pixels of the data area). The
    // item takes ActiveLayer, ClassDefault, DataColor, PenStyle and DataTag. Nothing repaints:
    // ShowGraf shows the items.
    void MarkAt(double x, double y, std::uint8_t mk);
    void MarkAt(int x, int y, std::uint8_t mk);
    void MarkErrorBar(double x, double y, double dlower, double dupper, TOrientation Dir,
                      std::uint8_t mk);
    void Text(double x, double y, int size, const QString& txt);
    void Text(int x, int y, int size, const QString& txt);
    void Text(int x, double y, int size, const QString& txt);
    void Text(double x, int y, int size, const QString& txt);
    void Text(double x, double y, int size, const QString& txt, int dx, int dy,
              TAlignment Alignment);
    void MoveTo(double x, double y);
    void MoveTo(int x, int y);
    void MoveTo(int x, double y);
    void MoveTo(double x, int y);
    void MoveToRelPix(int dx, int dy);
    void DrawTo(double x, double y);
    void DrawTo(int x, int y);
    void DrawTo(int x, double y);
    void DrawTo(double x, int y);
    void DrawToRelPix(int dx, int dy);
    void DrawToRelPix(double x, double y, int dx, int dy);
    void CursorVert(double x);
    void CursorVert(int x);
    void CursorHoriz(double y);
    void CursorHoriz(int y);
    void Line(double x1, double y1, double x2, double y2);
    void Line(int x1, int y1, int x2, int y2);
    void Line(double x1, double y1, int x2, int y2);
    void Line(int x1, int y1, double x2, double y2);
    void LineOffset(double x1, double y1, double x2, double y2, int dx, int dy);
    void Rectangle(double x1, double y1, double x2, double y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(double x1, double y1, int x2, int y2);
    void Rectangle(int x1, int y1, double x2, double y2);
    void RectangleRelPix(double centx, double centy, int dx, int dy);
    void RectFrame(double x1, double y1, double x2, double y2, TFrameStyle FrameStyle,
                   TColor ShadowColor, TColor HiLightColor);
    void RectFrame(int x1, int y1, int x2, int y2, TFrameStyle FrameStyle, TColor ShadowColor,
                   TColor HiLightColor);
    void RectFrame(double x1, double y1, int x2, int y2, TFrameStyle FrameStyle, TColor ShadowColor,
                   TColor HiLightColor);
    void RectFrame(int x1, int y1, double x2, double y2, TFrameStyle FrameStyle, TColor ShadowColor,
                   TColor HiLightColor);
    void Arrow(double x1, double y1, double x2, double y2, int HeadSize);
    void Arrow(int x1, int y1, int x2, int y2, int HeadSize);
    void Arrow(double x1, double y1, int x2, int y2, int HeadSize);
    void Arrow(int x1, int y1, double x2, double y2, int HeadSize);
    void Arrow(int x1, double y1, int x2, double y2, int HeadSize);
    void Arrow(double x1, int y1, double x2, int y2, int HeadSize);
    void DoubleArrow(double x1, double y1, double x2, double y2, int HeadSize);
    void DoubleArrow(int x1, int y1, int x2, int y2, int HeadSize);
    void DoubleArrow(double x1, double y1, int x2, int y2, int HeadSize);
    void DoubleArrow(int x1, int y1, double x2, double y2, int HeadSize);
    void DoubleArrow(int x1, double y1, int x2, double y2, int HeadSize);
    void DoubleArrow(double x1, int y1, double x2, int y2, int HeadSize);
    // Angle clamped to 0..180 degrees; Depth in pixels.
    void Bar3D(double llx, double lly, double urx, double ury, int Depth, int Angle);
    void Ellipse(double cx, double cy, double HorizAxLeng, double VertAxLeng);
    // Angles in radians, clamped to -pi..pi.
    void Arc(double cx, double cy, double HorizAxLeng, double VertAxLeng, double Angle1,
             double Angle2);

    // The overloads above take int (pixels) or double (world values) and nothing else: an
    // argument of another type (long, float, size_t, ...) would silently pick one of the modes
    // through a conversion, so these catch-alls make such a call fail to compile.
    template <class X, class Y> void MarkAt(X, Y, std::uint8_t) = delete;
    template <class X, class Y> void Text(X, Y, int, const QString&) = delete;
    template <class X, class Y> void MoveTo(X, Y) = delete;
    template <class X, class Y> void DrawTo(X, Y) = delete;
    template <class X> void CursorVert(X) = delete;
    template <class Y> void CursorHoriz(Y) = delete;
    template <class X1, class Y1, class X2, class Y2> void Line(X1, Y1, X2, Y2) = delete;
    template <class X1, class Y1, class X2, class Y2> void Rectangle(X1, Y1, X2, Y2) = delete;
    template <class X1, class Y1, class X2, class Y2>
    void RectFrame(X1, Y1, X2, Y2, TFrameStyle, TColor, TColor) = delete;
    template <class X1, class Y1, class X2, class Y2> void Arrow(X1, Y1, X2, Y2, int) = delete;
    template <class X1, class Y1, class X2, class Y2>
    void DoubleArrow(X1, Y1, X2, Y2, int) = delete;

    // ---------------------------------------------------------------- search and edit
    // Index of the first data item at or after StartIx passing the tag (TagMask 0: all), kind
    // (tkEverything: all) and class (255: all) filters; -1 when none or StartIx < 0.
    int SearchDataItem(int StartIx, int Tag, std::uint32_t TagMask, int ItemClass,
                       TrcItem ItemKind) const;
    int SearchAnnoItem(int StartIx, int Tag, std::uint32_t TagMask, int ItemClass,
                       TrcItem ItemKind) const;
    int CountAnnos(int Tag, std::uint32_t TagMask, int ItemClass, TrcItem ItemKind) const;
    // Sum of the annotation counts of the classes listed (a class listed twice counts twice).
    int CountAnnoByClass(const std::vector<std::uint8_t>& ClList) const;
    TLayerSet FindUsedLayers() const;
    TrcChartItem GetItemParams(int Item) const;
    // Replaces data item Item, moving its per-kind count; ignored for kinds tkNone and
    // tkEverything and for indices outside.
    void SetItemParams(int Item, const TrcChartItem& ItParams);
    // Nearest data item to (mx, my): world distance, pixel distance on the active layer, or
    // pixel distance along one axis. -1 when none qualifies (Dist sqrt(1.7e308)).
    int FindNearestItemReal(double mx, double my, TrcItem ItemID, std::uint8_t ClassNumber,
                            double& Dist) const;
    int FindNearestItemReal(double mx, double my, TrcItem ItemID, std::uint8_t ClassNumber,
                            bool VisLayersOnly, double& Dist) const;
    int FindNearestItemScreen(double mx, double my, TrcItem ItemID, std::uint8_t ClassNumber,
                              double& Dist) const;
    int FindNearestItemScreen(double mx, double my, TrcItem ItemID, std::uint8_t ClassNumber,
                              bool VisLayersOnly, double& Dist) const;
    int FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID, std::uint8_t ClassNumber,
                                 double& dist) const;
    int FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID, std::uint8_t ClassNumber,
                                 bool VisLayersOnly, double& dist) const;
    // The annotation whose drawn shape is nearest to (mx, my) (world values of the active layer):
    // index and pixel distance (0 inside a rectangle, box, bar or ellipse), -1 when none.
    int FindNearestAnnoElem(double mx, double my, TrcItem ItemID, std::uint8_t ClassNumber,
                            bool VisLayersOnly, double& Dist);
    // Control pixels of an item's two points by its coordinate mode.
    void ConvertToScreenCoords(const TrcChartItem& Item, int& x1, int& y1, int& x2, int& y2) const;
    // Marking: data items passing the kind filter (tkEverything all, tkNotMoveTo all but
    // tkMoveTo, tkNone none) get ItemClass := ClassNumber; class 255 marks nothing. The window
    // is closed, its bounds in any order; returns how many were marked.
    void MarkAllItems(TrcItem ItemID, std::uint8_t ClassNumber);
    int MarkItemsInWindow(double xLo, double YLo, double XHi, double YHi, TrcItem ItemID,
                          std::uint8_t ClassNumber);
    // Colour of the data items of a class (255: all).
    void NewColorOfClassItems(TColor Newcol, std::uint8_t ClassNumber);
    // Points x := kx x + dx, y := ky y + dy (second points too); the half-axes of ellipses and
    // arcs are multiplied by |kx| and |ky| only. ScaleSelectedItems takes exactly one class
    // (255 included); an Item outside 0..NumItems-1 is ignored.
    void ScaleItem(int Item, double kx, double dx, double ky, double dy);
    void ScaleSelectedItems(double kx, double dx, double ky, double dy, std::uint8_t ClassNumber);
    void ScaleAllItems(double kx, double dx, double ky, double dy);
    // Removing data items keeps the order of the others and the container's allocation (the
    // only item removed empties the container); indices outside are ignored; the sharing charts
    // follow. Removed text items keep their long-text slots. RemoveItemsBy* return how many went.
    void RemoveItem(int Index);
    void RemoveFirstItem();
    void RemoveLastItem();
    int RemoveItemsByClass(std::uint8_t ClassNumber);
    int RemoveItemsByLayer(int Layer);
    void RemoveAnnoItem(int Index);
    // Extent of a layer's data items widened by Margin percent and MinRange (percent of the
    // centre); all four 0 without items.
    void LLCalcExtents(int Layer, double Margin, double MinRange, double& xLo, double& yLo,
                       double& xHi, double& yHi) const;
    // Extremes of the item points strictly inside the window (Layer 0: all layers).
    void FindMinMax(int Layer, double RangeLoX, double RangeLoY, double RangeHiX, double RangeHiY,
                    double& MinX, double& MinY, double& MaxX, double& MaxY) const;
    void LLCalcMinMax(int Layer, double RangeLoX, double RangeLoY, double RangeHiX, double RangeHiY,
                      double& MinX, double& MinY, double& MaxX, double& MaxY) const;
    // The axis control's label routines (Dud_scale.h).
    static QString ExtractUserText(const QString& UserText, int Index) {
        return ::ExtractUserText(UserText, Index);
    }
    static QString AddScaleInscription(const QString& NumText, const QString& Inscription) {
        return ::AddScaleInscription(NumText, Inscription);
    }

    // ---------------------------------------------------------------- text labels
    // Label ix (1..30); other indices raise EDudRChartError
    // "Component \"<Name>\": invalid index into TextLabel array".
    TTextLabel* GetFTextLabel(int ix) const;
    // Copies value's settings into label ix (same error); repaint*.
    void SetFTextLabel(int ix, const TTextLabel* value);
    // Fills the first free label (Mode tlOff) and returns its number; 0 when all are in use.
    // PropertyTemplate 1..30 names a label whose settings are taken over.
    int AddTextLabel(double PosX, double PosY, TColor TxtColor, const QString& Txt,
                     int PropertyTemplate);
    void SetTextLabel(int Idx, double PosX, double PosY, TColor TxtColor, const QString& Txt,
                      int PropertyTemplate);
    void HideAllTextLabels();
    void ClearAllTextLabels();

    // ---------------------------------------------------------------- sharing, showing, layout
    TCustomRChart* UseDataOf() const { return FUseDataOf; }
    // Joins (or with null leaves) the sharing group of Value; refusals are shown in a message
    // box and change nothing.
    void SetUseDataOf(TCustomRChart* Value);
    int DataUsersNum() const { return FDataUsersNum; }
    TCustomRChart* DataUser(int i) const; // 1..DataUsersNum; null outside
    void AdjustCanInfoOfSharedCharts();
    void ShowGraf();
    void ShowGrafNewOnly();
    TrcLayout StandardLayout() const { return FStdLayout; }
    void SetStdLayout(TrcLayout a);
    void ZoomHistory(int Index);
    void ClearZoomHistory();
    // Layer 1..16, StackIx -15..0 (0 the view stored last).
    TRectDouble GetZoomStackEntry(int Layer, int StackIx) const;

    // ---------------------------------------------------------------- transform and paint
    // World to control pixels on Layer (clamped to 1..16).
    void R2M(int Layer, double xin, double yin, int& xout, int& yout) const;
    // Control pixels to world on Layer (1..16).
    void M2R(int Layer, int xin, int yin, double& xout, double& yout) const;
    void GetTransformParams(int Layer, double& kx, double& dx, double& ky, double& dy) const;
    // Recomputes the transforms of all layers; raises EDudRChartError "Logarithmic axis must
    // not be negative." for a logarithmic axis with a range end <= 0.
    virtual void AdjustScaling();
    void ConstructChartBmp(TCanvas* Canvas);
    virtual void InitGraf(TCanvas* Canvas, int Left, int Top, int Width, int Height);
    virtual void ConstructDataBmp(TBitmap* Bitmap, int OffsetX, int OffsetY, bool BlkWhite,
                                  int FirstNewItem);
    virtual void ConstructDataBmpCanvas(TCanvas* Canvas, int OffsetX, int OffsetY, bool BlkWhite,
                                        int FirstNewItem);
    void DrawMouseTrace(int X, int Y, TBitmap* Bitmap);
    void DrawCrossHairs(int X, int Y, TBitmap* Bitmap);
    void DrawFinish(int X, int Y, TBitmap* Bitmap, TCanvas* Canvas);
    void CrossHairSetup(int ch, TColor chColor, TCrossHMode Mode, TPenStyle LineType,
                        int LineWidth);
    void CrossHairSetPos(int chnum, double x, double y);
    // Layer of the Y axis (positive) or X axis (negative) under a control position; 0 none.
    int DetectScale(int CoordX, int CoordY) const;
    void DrawContainerItemOnCanvas(TCanvas* Canvas, const TrcChartItem& Item, int Index,
                                   bool IsAnnotation, const TLongTextArray& LongTexts,
                                   bool BlkWhite, int OffsetX, int OffsetY);
    void EnterPolyline(int x, int y, TCanvas* Canvas);
    void FinishPolyLine(TCanvas* Canvas);
    // Measures a multi-line text; returns its number of lines.
    int CalcTextExtents(const QString& Text, TCanvas* Canvas, int& Width, int& Height,
                        int& LineHeight);

    // ---------------------------------------------------------------- ranges
    // Layer 0 sets every layer.
    void SetRange(int Layer, long double xLo, long double yLo, long double xHi, long double yHi);
    void SetEqualRange(TLayerSet Layers);
    void SetEqualRangeXOnly(TLayerSet Layers);
    void SetEqualRangeYOnly(TLayerSet Layers);
    // Margin and MinRange in percent; Layer 0 fits every layer.
    void AutoRange(int Layer, double Margin);
    void AutoRange(int Layer, double Margin, double MinRange);
    void AutoRangeXOnly(int Layer, double Margin);
    void AutoRangeXOnly(int Layer, double Margin, double MinRange);
    void AutoRangeYOnly(int Layer, double Margin);
    void AutoRangeYOnly(int Layer, double Margin, double MinRange);
    void ConfineZoomRange(double xLo, double yLo, double xHi, double yHi);
    // One layer and the layers joined to it; repaints at the end.
    void ForceRange(int Layer, long double xLo, long double yLo, long double xHi, long double yHi,
                    bool StoreZoom, bool Confine);
    void ForceRngIntern(int Layer, long double xLo, long double yLo, long double xHi,
                        long double yHi, bool StoreZoom, bool Confine);
    void SetRangeIntern(int Layer, long double xLo, long double yLo, long double xHi,
                        long double yHi, bool StoreZoom, bool Confine);
    void ZoomStateOnStack();
    // AutoRange, AutoRangeXOnly and AutoRangeYOnly: fits the axes chosen, the others keep their
    // ranges. Layer outside 0..16 is ignored.
    void AutoRangeAxes(int Layer, double Margin, double MinRange, bool FitX, bool FitY);

    // ---------------------------------------------------------------- mouse
    // Asks the user for a rectangle with the mouse; false when aborted.
    bool MouseBox(double& xLo, double& yLo, double& xHi, double& yHi);
    void MouseBoxAbort();
    // Empties the mouse trace and repaints.
    void ClearMouseTrace();
    // The mouse-move message: ignored while one is being handled; otherwise the inherited
    // handling (MouseMove), then OnMouseMoveInChart with the world position on the active layer.
    void WMMouseMoveInChart(TShiftState Shift, int X, int Y);

    // ---------------------------------------------------------------- layers and axes
    // The settings of layer sclix; those of layer 1 for other indices.
    TScalePropsHoriz* GetScalePropsX(int sclix) const;
    TScalePropsVert* GetScalePropsY(int sclix) const;
    // Copies x into layer sclix's settings (ignored outside 1..16); the settings keep reporting
    // to this chart.
    void SetScalePropsX(int sclix, const TScalePropsHoriz* x);
    void SetScalePropsY(int sclix, const TScalePropsVert* x);
    TScalePropsHoriz* Scale1X() const { return GetScalePropsX(1); }
    TScalePropsHoriz* Scale2X() const { return GetScalePropsX(2); }
    TScalePropsHoriz* Scale3X() const { return GetScalePropsX(3); }
    TScalePropsHoriz* Scale4X() const { return GetScalePropsX(4); }
    TScalePropsVert* Scale1Y() const { return GetScalePropsY(1); }
    TScalePropsVert* Scale2Y() const { return GetScalePropsY(2); }
    TScalePropsVert* Scale3Y() const { return GetScalePropsY(3); }
    TScalePropsVert* Scale4Y() const { return GetScalePropsY(4); }
    void SetScale1X(const TScalePropsHoriz* x) { SetScalePropsX(1, x); }
    void SetScale2X(const TScalePropsHoriz* x) { SetScalePropsX(2, x); }
    void SetScale3X(const TScalePropsHoriz* x) { SetScalePropsX(3, x); }
    void SetScale4X(const TScalePropsHoriz* x) { SetScalePropsX(4, x); }
    void SetScale1Y(const TScalePropsVert* x) { SetScalePropsY(1, x); }
    void SetScale2Y(const TScalePropsVert* x) { SetScalePropsY(2, x); }
    void SetScale3Y(const TScalePropsVert* x) { SetScalePropsY(3, x); }
    void SetScale4Y(const TScalePropsVert* x) { SetScalePropsY(4, x); }
    // The axis controls of layer 1..16 (null outside).
    TScale* ScaleX(int Layer) const;
    TScale* ScaleY(int Layer) const;
    // Copies one settings object into one axis control, with the margin that places its line.
    void SetScaleProps(TScale* Scale, const TScaleProps* Props);
    // Settings into all axis controls, every layer's range forced to its settings, repaint.
    void ScalePropsChanged(TObject* Sender);
    // The axis controls' OnZoomPan: the same as ScalePropsChanged.
    void ScaleZoomPan(TObject* Sender);
    int ActiveLayer() const { return FActiveLayer; }
    // 1..16; others ignored. Repaint*.
    void SetActiveLayer(int Value);
    // False outside 1..16; writes there ignored. Writing repaints when the value changes.
    bool GetLayerVisib(int Layer) const;
    void SetLayerVisib(int Layer, bool Value);
    // False outside 1..16; writes there ignored; no repaint.
    bool GetMAffLayer(int Layer) const;
    void SetMAffLayer(int Layer, bool Value);
    TJointLayers* JointLayers() const { return FJointLayers.get(); }
    // Copies the tables (the joins keep acting on this chart); repaint*.
    void SetJointLayers(const TJointLayers* Value);
    TBakGndImg* BackGroundImg() const { return FBakGndFile.get(); }
    void SetBakGndFile(const TBakGndImg* Value);
    bool Isometric() const { return FIsometric; }
    // True re-centres every layer's Y range so that a world unit is as long on both axes, saves
    // the view on the zoom stack and repaints*.
    void SetIsoMetric(bool Value);
    // Ticks of the active layer's axis controls (from their last drawing). TickPos is 1-based
    // from the low world value; 0 outside 1..count.
    int GetTickPosXCnt() const;
    int GetTickPosYCnt() const;
    double GetTickPosX(int ix) const;
    double GetTickPosY(int ix) const;

    // ---------------------------------------------------------------- appearance
    TColor DataColor() const { return RcDataCol; }
    void SetDataColor(TColor Value) { RcDataCol = Value; }
    TColor FillColor() const { return RcFillCol; }
    void SetFillColor(TColor Value) { RcFillCol = Value; }
    TColor TextBkColor() const { return RcFillCol; }
    void SetTextBkColor(TColor Value) { RcFillCol = Value; }
    TPenStyle PenStyle() const { return RcPenStyle; }
    void SetPenStyle(TPenStyle Value) { RcPenStyle = Value; }
    std::uint8_t LineWidth() const { return RcLineWid; }
    void SetLineWidth(std::uint8_t Value) { RcLineWid = Value; }
    bool TransparentItems() const { return FTranspItems; }
    void SetTransparentItems(bool Value) { FTranspItems = Value; }
    // The setters below store and repaint*.
    TColor ChartFrameColor() const { return FChartFrameCol; }
    void SetScaleCol(TColor Value);
    TColor ChartColor() const { return RcChartCol; }
    void SetChartCol(TColor Value);
    TColor WindColor() const { return RcWindCol; }
    void SetWindCol(TColor Value);
    TColor GridColor() const { return RcGridCol; }
    void SetGridCol(TColor Value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    TColor ShadowBakColor() const { return RcShadowBakCol; }
    void SetShadowBakColor(TColor Value);
    TShadowStyle ShadowStyle() const { return RcShadowStyle; }
    void SetShadowStyle(TShadowStyle value);
    int ShadowWidth() const { return F3DRim; }
    // Clamped to 0..32.
    void SetF3DRim(int a);
    GridStyleType GridStyle() const { return RcGridStyle; }
    void SetGridStyle(GridStyleType value);
    double GridDx() const { return RcGridDx; }
    double GridDy() const { return RcGridDy; }
    // Values below -3 ignored.
    void SetGridDx(double x);
    void SetGridDy(double x);
    int LRim() const { return RcLRim; }
    int RRim() const { return RcRRim; }
    int TRim() const { return RcTRim; }
    int BRim() const { return RcBRim; }
    int MarginLeft() const { return RcLRim; }
    int MarginRight() const { return RcRRim; }
    int MarginTop() const { return RcTRim; }
    int MarginBottom() const { return RcBRim; }
    void SetLRim(int a);
    void SetRRim(int a);
    void SetTRim(int a);
    void SetBRim(int a);
    QString Caption() const { return FChartCaption; }
    void SetChartCaption(const QString& Value);
    int CaptionTrim() const { return FCaptTrim; }
    // 0 stays 0 (never cut); other values clamped to 5..100.
    void SetCaptTrim(int Value);
    int CaptionPosX() const { return FCaptPosX; }
    int CaptionPosY() const { return FCaptPosY; }
    void SetCaptPosX(int Value);
    void SetCaptPosY(int Value);
    TAlignment CaptionAlignment() const { return FCaptAlignment; }
    void SetCaptAlignment(TAlignment Value);
    TCaptionAnchorHoriz CaptionAnchorHoriz() const { return FCaptAnchorX; }
    void SetCaptAnchorX(TCaptionAnchorHoriz Value);
    TCaptionAnchorVert CaptionAnchorVert() const { return FCaptAnchorY; }
    void SetCaptAnchorY(TCaptionAnchorVert Value);
    TFont* TextFont() const { return FTextFont.get(); }
    void SetTextFont(const TFont* Value);
    TFontStyles TextFontStyle() const;
    void SetTextFontStyle(TFontStyles Value);
    TTextBkg TextBkStyle() const { return FTextBkStyle; }
    void SetTextBkStyle(TTextBkg Value) { FTextBkStyle = Value; }
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    bool AvoidDuplicateMarks() const { return FAvoidDupMarks; }
    // Paint when the value changes.
    void SetAvoidDupMarks(bool Value);
    int MinDupMarkDist() const { return FDupMarksMinD; }
    // When different from the current value: clamped to 1..3, stored, Paint.
    void SetDupMarksMinD(int Value);
    bool AutoRedraw() const { return FAutoRedraw; }
    void SetAutoRedraw(bool Value) { FAutoRedraw = Value; }
    bool SuppressPaint() const { return FSuppressPaint; }
    // Nothing when unchanged; otherwise stored, and Paint when painting is allowed again.
    virtual void SetSuppressPaint(bool Value);
    // After a paint hold, the scope {const QScopedValueRollback<bool> hold(FSuppressPaint,
    // true); ...}, whose end counts as switching SuppressPaint off: Paint unless painting is
    // still suppressed (a contour plot renders its field afresh, as SetSuppressPaint(false)).
    virtual void PaintAfterHold();
    // Repaint* (the OnChange of crosshairs, text labels, joint layers, background image).
    void StyleChanged(TObject* Sender);

    // ---------------------------------------------------------------- mouse settings
    TMouseActMode MouseAction() const { return RcMouseAction; }
    void SetMouseAction(TMouseActMode Value) { RcMouseAction = Value; }
    bool MouseCursorFixed() const { return FMCurFixed; }
    void SetMouseCursorFixed(bool Value) { FMCurFixed = Value; }
    double PanGridDx() const { return FPanGridDx; }
    double PanGridDy() const { return FPanGridDy; }
    double PanGridOffsX() const { return FPanGridOffsX; }
    double PanGridOffsY() const { return FPanGridOffsY; }
    void SetPanGridDx(double Value) { FPanGridDx = Value; }
    void SetPanGridDy(double Value) { FPanGridDy = Value; }
    void SetPanGridOffsX(double Value) { FPanGridOffsX = Value; }
    void SetPanGridOffsY(double Value) { FPanGridOffsY = Value; }
    TColor MouseTraceColor() const { return FColorMTrace; }
    void SetMouseTraceColor(TColor Value) { FColorMTrace = Value; }
    bool MouseTraceInvert() const { return FMTraceInvert; }
    void SetMouseTraceInvert(bool Value) { FMTraceInvert = Value; }
    int NumMTracePoints() const { return FNumMTrace; }
    // Trace point idx (1..NumMTracePoints); outside a point whose Flag is $FFFF.
    TColoredPoint GetMTracePoint(int idx) const;
    TZoomState ZoomState() const { return FZoomState; }
    // World position of the last mouse move on the active layer.
    double GetMousePosX() const { return FMousePosX; }
    double GetMousePosY() const { return FMousePosY; }

    // ---------------------------------------------------------------- crosshairs
    TCrossHair* GetCrossHair1() const { return FCrossHair[1].get(); }
    TCrossHair* GetCrossHair2() const { return FCrossHair[2].get(); }
    TCrossHair* GetCrossHair3() const { return FCrossHair[3].get(); }
    TCrossHair* GetCrossHair4() const { return FCrossHair[4].get(); }
    // Copy the settings into the owned crosshair (which keeps reporting to this chart); repaint*.
    void SetCrossHair1(const TCrossHair* Value) { SetCrossHair(1, Value); }
    void SetCrossHair2(const TCrossHair* Value) { SetCrossHair(2, Value); }
    void SetCrossHair3(const TCrossHair* Value) { SetCrossHair(3, Value); }
    void SetCrossHair4(const TCrossHair* Value) { SetCrossHair(4, Value); }
    // Crosshair chnum's position; 0 outside 1..4, where writes are ignored. A write redraws the
    // crosshairs over the kept data picture unless the crosshair is off.
    double GetCHPosX(int chnum) const;
    double GetCHPosY(int chnum) const;
    void SetCHPosX(int chnum, double value);
    void SetCHPosY(int chnum, double value);

    // ---------------------------------------------------------------- pictures
    TBitmap* ChartBmp() const { return FChartBmp.get(); }
    TBitmap* GrafBmp() const { return FGrafBmp.get(); }
    TBitmap* AuxBmp() const { return FAuxBmp.get(); }

    // ---------------------------------------------------------------- events
    TMouseMoveInChartEvent OnMouseMoveInChart;
    // The chart's own enter and leave events (after the control's).
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TZoomPanEvent OnZoomPan;
    TSelectRectEvent OnSelectRect;
    TSelectRectEvent OnRubberBand;
    TCrossHairMoveEvent OnCrossHairMove;
    TBeforeCrossHMoveEvent OnBeforeCrossHairMove;
    TTextLabelMoveEvent OnTextLabelMove;
    TScaleTickDrawnEvent OnScaleTickDrawn;
    TBeforeTickLabelEvent OnBeforeTickLabel;
    TBeforeRenderCItemEvent OnBeforeRenderChartItem;
    TBeforeRenderTextEvent OnBeforeRenderText;
    TRenderEvent OnBeforeRenderData;
    TRenderEvent OnDataRendered;
    TRenderEvent OnScalesRendered;

    // Dispatchers: each fires its event when assigned.
    void DoZoomPanEvent();
    void DoSelectRectEvent(int Layer, double LoX, double LoY, double HiX, double HiY);
    void DoRubberBandEvent(int Layer, double LoX, double LoY, double HiX, double HiY);
    void DoCrossHMoveEvent(TCrossHair* WhichCrossHair);
    void DoTxtLblMoveEvent(TTextLabel* WhichTextLabel);
    // The axis controls' tick events, passed on with the chart as Sender.
    void DoOnScaleTickDrawn(TObject* Sender, TCanvas* Canvas, TScaleType ScaleType,
                            double CurrentTickPos, int ChartX, int ChartY);
    void DoOnBeforeTickLabel(TObject* Sender, TScaleType ScaleType, double CurrentTickPos,
                             QString& TickLabel);
    void DoOnBeforeRenderChartItem(TObject* Sender, TrcChartItem& ChartItem, int Index,
                                   bool IsAnnotation);

    // The answer to the dialog-code query: arrow keys and tab wanted (the chart keeps the tab
    // key instead of passing the focus on; see focusNextPrevChild).
    static constexpr int WMGetDlgCode = 3;

protected:
    void AssignTo(TPersistent* Dest) const override;
    // The paint pipeline; does nothing while invisible, loading or SuppressPaint. The chart's
    // own operations call it directly, so an EDudRChartError (a logarithmic axis over values
    // <= 0) reaches their caller; paints the platform starts (showing, resizing, Invalidate,
    // mouse actions) run under the forms kit's guard, so it never leaves a Qt event handler.
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // False: tab and back-tab reach the key events instead of moving the focus.
    bool focusNextPrevChild(bool next) override;
    // A size given from outside SetBounds (a layout, a form's geometry) takes the same path as
    // SetBounds; then OnResize.
    void Resize() override;

    // Repaint*: Paint when AutoRedraw is on (or at design time).
    void RepaintIfAuto();
    // The conditions under which Paint draws: shown (or designing), not loading, not suppressed.
    bool CanPaintNow() const;
    // The one-layer view of the Smith chart and the contour plot: grid points at the axis ticks,
    // pan grid 1 at 0, layer 1 at -Range .. Range (Y first, each high end first), the axes of
    // layers 2..16 hidden and layer 1's shown as AxesVisible says.
    void SetUpSingleLayerView(double Range, bool AxesVisible);
    // The renderer's start state, then the data items and annotations of visible classes and
    // layers in the order AnnoBelowChart and AnnoTextOnTop choose.
    void DrawItemsInOrder(TCanvas* Canvas, int OffsetX, int OffsetY, bool BlkWhite);
    // Draws the visible text labels, label 30 first. TransformLayer 1..16 places every label
    // through that layer's transform; 0 through each label's own layer.
    void DrawTextLabels(TCanvas* Canvas, int OffsetX, int OffsetY, int TransformLayer = 0);
    void SetCrossHair(int ch, const TCrossHair* Value);
    // After crosshair chnum moved: unless it is off, the crosshairs are drawn anew over the kept
    // data picture and shown.
    void ShowCrossHairMove(int chnum);
    // Data-area size in pixels (may be 0 or negative).
    int DataAreaWidth() const;
    int DataAreaHeight() const;
    // The isometric Y range of one layer for the given data-area size: re-centred about its
    // centre, RangeHigh set first.
    void IsometricYRange(int Layer, int W, int H);
    // Hooks the settings objects and sub-objects to this chart (after Assign copied foreign
    // handlers into them).
    void HookSubObjects();
    // Appending (item store): the record a drawing operation starts from (zeros, the common
    // fields, and the mode; data items always cmAllWorld) and the append itself.
    TrcChartItem NewItem(TrcItem ItemKind, TCoordMode CoordMode) const;
    void AppendItem(const TrcChartItem& Item);
    // Converts a text into a text item (its Text and long-text slot) of the given container.
    void PutItemText(TrcChartItem& Item, const QString& txt, bool Annotation);
    // Drawing API: the fields a kind takes from the settings (ShapeItem's Uses).
    enum : unsigned { iuFill = 1, iuWidth = 2, iuTransp = 4 };
    // NewItem with the two points and, by Uses, FillColor, LWid := LineWidth and Transp :=
    // TransparentItems.
    TrcChartItem ShapeItem(TrcItem Kind, TCoordMode CoordMode, double x1, double y1, double x2,
                           double y2, unsigned Uses) const;
    // One routine per overloaded family; the overloads pass their arguments as double with
    // the coordinate mode of their argument types.
    void MarkAtIntern(double x, double y, std::uint8_t mk, TCoordMode CoordMode);
    void TextIntern(double x, double y, int size, const QString& txt, int dx, int dy,
                    TAlignment Alignment, TCoordMode CoordMode);
    void MoveToIntern(double x, double y, TCoordMode CoordMode);
    void DrawToIntern(double x, double y, TCoordMode CoordMode);
    void CursorVertIntern(double x, TCoordMode CoordMode);
    void CursorHorizIntern(double y, TCoordMode CoordMode);
    void LineIntern(double x1, double y1, double x2, double y2, TCoordMode CoordMode);
    void RectangleIntern(double x1, double y1, double x2, double y2, TCoordMode CoordMode);
    void RectFrameIntern(double x1, double y1, double x2, double y2, TFrameStyle FrameStyle,
                         TColor ShadowColor, TColor HiLightColor, TCoordMode CoordMode);
    // Appends an arrow item, Kind tkArrow or tkDoubleArrow.
    void ArrowIntern(TrcItem Kind, double x1, double y1, double x2, double y2, int HeadSize,
                     TCoordMode CoordMode);
    // Fills label Idx (1..30) for AddTextLabel and SetTextLabel.
    void FillTextLabel(int Idx, double PosX, double PosY, TColor TxtColor, const QString& Txt,
                       int PropertyTemplate);

    // Item store.
    TRcItemContainer FDataContainer;
    int FNumChartItems = 0;
    int FNumAllocData = 0;
    TRcItemContainer FAnnoContainer;
    int FNumAnnoItems = 0;
    int FNumAllocAnno = 0;
    int FAllocSize = 1000;
    std::array<int, NumItemKinds> FItemCount{};
    int FLastElemOnShow = 0;
    int FNumLongTextsData = 0;
    TLongTextArray FLongTextsData;
    int FNumLongTextsAnno = 0;
    TLongTextArray FLongTextsAnno;
    bool FAnnoMode = false;
    bool FAnnoBelowChart = false;
    bool FAnnoTextOnTop = true;
    bool FAnnosVisible = true;
    int FDataTag = 0;
    std::array<bool, 256> FItClassVisib{};
    std::array<bool, 256> FAnnoClassVisib{};
    std::uint8_t RcClassDefault = 0;

    // Layers and axes (index 1..16). The axis controls are children of FScaleHost, a widget
    // that is never shown, so their Visible is only a setting and they never appear on screen.
    QWidget* FScaleHost = nullptr;
    std::array<TScale*, MaxLayers + 1> FScalesX{};
    std::array<TScale*, MaxLayers + 1> FScalesY{};
    std::array<std::unique_ptr<TScalePropsHoriz>, MaxLayers + 1> FScalePropsX;
    std::array<std::unique_ptr<TScalePropsVert>, MaxLayers + 1> FScalePropsY;
    int FActiveLayer = 1;
    std::array<bool, MaxLayers + 1> FLayerVisib{};
    std::array<bool, MaxLayers + 1> FMouseAffLayer{};
    std::unique_ptr<TJointLayers> FJointLayers;
    std::unique_ptr<TBakGndImg> FBakGndFile;
    bool FIsometric = false;

    // Transform per layer (1..16), extended precision.
    std::array<long double, MaxLayers + 1> Cpkx{};
    std::array<long double, MaxLayers + 1> Cpdx{};
    std::array<long double, MaxLayers + 1> Cpky{};
    std::array<long double, MaxLayers + 1> Cpdy{};

    // Pictures.
    std::unique_ptr<TBitmap> FAuxBmp;
    std::unique_ptr<TBitmap> FGrafBmp;
    std::unique_ptr<TBitmap> FChartBmp;

    // Colours kept by BackupColorsAndMakeBW (axis colours per layer 1..16).
    TColor ColBakWindow = 0;
    TColor ColBakChart = 0;
    TColor ColBakFrame = 0;
    TColor ColBakFont = 0;
    TColor ColBakShadow = 0;
    TColor ColBakShadowBgnd = 0;
    std::array<TColor, MaxLayers + 1> ColBakScalesX{};
    std::array<TColor, MaxLayers + 1> ColBakScalesY{};
    std::array<TColor, MaxLayers + 1> ColBakSclFontX{};
    std::array<TColor, MaxLayers + 1> ColBakSclFontY{};

    // Renderer state.
    TColor FLastPenCol = 0;
    TPenStyle FLastPenStyle = psSolid;
    TColor FLastBrushCol = 0;
    TColor FLastFontCol = 0;
    int FLastLWidth = 0;
    bool FInvalidDataBmp = false;
    std::array<TPoint, PolylineBatchSize> FPPa{};
    int FNumPPa = 0;
    int FLastMoveToX = 0;
    int FLastMoveToY = 0;
    std::vector<std::vector<int>> FPixMap;

    // Geometry.
    int RcLRim = 50;
    int RcRRim = 10;
    int RcTRim = 16;
    int RcBRim = 32;
    int F3DRim = 0;
    TShadowStyle RcShadowStyle = ssFlying;
    int Fxasp = 1;
    int Fyasp = 1;

    // Colours and styles.
    TColor RcDataCol = 0;
    TColor RcFillCol = 0xC0C0C0;
    TColor RcChartCol = 0xFFFFFF;
    TColor RcWindCol = clBtnFace;
    TColor RcGridCol = 0;
    TColor FChartFrameCol = 0;
    TColor FShadowColor = clGrayText;
    TColor RcShadowBakCol = clBtnFace;
    TPenStyle RcPenStyle = psSolid;
    std::uint8_t RcLineWid = 1;
    bool FTranspItems = false;
    GridStyleType RcGridStyle = gsNone;
    double RcGridDx = 0;
    double RcGridDy = 0;

    // Caption.
    QString FChartCaption;
    int FCaptPosX = 0;
    int FCaptPosY = -15;
    TAlignment FCaptAlignment = taRightJustify;
    TCaptionAnchorHoriz FCaptAnchorX = cahChartRight;
    TCaptionAnchorVert FCaptAnchorY = cavChartTop;
    int FCaptTrim = 100;

    // Texts.
    std::unique_ptr<TFont> FTextFont;
    TTextBkg FTextBkStyle = tbClear;
    TAlignment FTextAlignment = taCenter;
    std::array<std::unique_ptr<TTextLabel>, MaxTextLabels + 1> FTextLabels;
    int TLNext = 0;

    // Crosshairs (1..4).
    std::array<std::unique_ptr<TCrossHair>, MaxCrossHairs + 1> FCrossHair;
    int CHNext = 0;

    // Marks.
    bool FAvoidDupMarks = false;
    int FDupMarksMinD = 1;

    // Mouse.
    TMouseActMode RcMouseAction = maNone;
    bool FWasDblClk = false;
    bool LButtonWasDown = false;
    TMouseBoxState MouseBoxState = msNormal;
    int MouseBoxX1 = 0;
    int MouseBoxX2 = 0;
    int MouseBoxY1 = 0;
    int MouseBoxY2 = 0;
    int LastMouseX = 0;
    int LastMouseY = 0;
    bool MouseMoveActive = false;
    int WindAnchorX = 0;
    int WindAnchorY = 0;
    int WindOldCornerX = 0;
    int WindOldCornerY = 0;
    std::array<int, MaxLayers + 1> FMAnchorScrX{};
    std::array<int, MaxLayers + 1> FMAnchorScrY{};
    std::array<double, MaxLayers + 1> FMAnchorRcLoX{};
    std::array<double, MaxLayers + 1> FMAnchorRcLoY{};
    std::array<double, MaxLayers + 1> FMAnchorRcHiX{};
    std::array<double, MaxLayers + 1> FMAnchorRcHiY{};
    double FMousePosX = 0;
    double FMousePosY = 0;
    bool FMCurFixed = true;
    double FPanGridDx = 1.0;
    double FPanGridDy = 1.0;
    double FPanGridOffsX = 0;
    double FPanGridOffsY = 0;

    // Mouse trace.
    std::vector<TColoredPoint> FMTrace;
    int FNumMTrace = 0;
    TColor FColorMTrace = 0xFFFFFF;
    bool FMTraceInvert = true;

    // Zoom: per layer (1..16) a ring of views (1..16), one pointer for all layers.
    TZoomState FZoomState = zsNormal;
    std::array<std::array<TRectDouble, ZoomStackDepth + 1>, MaxLayers + 1> FZoomStack{};
    int FZStackPoi = 1;
    std::array<long double, 4> FZoomRange{}; // xLo, yLo, xHi, yHi; all 0: no confinement

    // Sharing.
    TCustomRChart* FUseDataOf = nullptr;
    std::array<TCustomRChart*, MaxDataUsers> FDataUsers{};
    int FDataUsersNum = 0;

    // Layout and control.
    TrcLayout FStdLayout = rcl_X1Bottom_Y1Left;
    bool FAutoRedraw = true;
    bool FSuppressPaint = true;
    TFigType RcXLabelType = ftNum;
    TFigType RcYLabelType = ftNum;

private:
    bool FInSetBounds = false;

    // Draws one item for DrawContainerItemOnCanvas, a member per item kind
    // (Dud_rchart_render.cpp).
    class TItemPainter;

    // Mouse (Dud_rchart_mouse.cpp).
    bool FDestroying = false;      // set when destruction begins: mouse events are ignored
    bool FMouseBoxWaiting = false; // a MouseBox call is waiting for its rectangle
    // The data area (columns RcLRim .. Width - RcRRim - F3DRim, rows RcTRim .. Height - RcBRim -
    // F3DRim, ends included): a position in it, and a position moved to its nearest point.
    bool InDataArea(int X, int Y) const;
    void ClampToDataArea(int& X, int& Y) const;
    // Every layer's anchor pixel and X and Y ranges := (X, Y) and its current ranges.
    void SetMouseAnchors(int X, int Y);
    // The steps of MouseMove, in its order. The MouseBox rectangle and the zoom window take
    // (X, Y) by reference: they clamp it to the data area for the steps after them.
    void TrackMouseBox(int& X, int& Y);
    void TrackAxisDrag(bool Left, int X, int Y);
    void DragZoomOrPan(bool Left, int X, int Y);
    void TrackMouseWindow(int& X, int& Y);
    void DragCrossHair(bool Left, int X, int Y);
    void DragLabel(bool Left, int X, int Y);
    // MousePosX/Y := the world position of (X, Y) in the active layer when it is in the data
    // area; then the pointer shape.
    void TrackMousePosition(int X, int Y);
    // Drag on an axis band: rescales the axes under the pointer; OnZoomPan once when any did.
    void RescaleAxesByMouse(int X, int Y);
    void PanLayer(int Layer, int X, int Y);
    void DragZoomLayer(int Layer, int X, int Y);
    // CHNext and TLNext := the crosshair or label nearest to (X, Y); unchanged when none counts.
    void PickCrossHair(int X, int Y);
    void PickTextLabel(int X, int Y);
    void DragTextLabel(int X, int Y);
    void AddMouseTracePoint(int X, int Y);
    // The left, right or middle release of a zoom window, band or selection.
    void FinishMouseWindow(TMouseButton Button);
    // A white XOR rectangle (or line) on the control's canvas; drawing it twice erases it.
    void XorFigure(int x1, int y1, int x2, int y2, bool AsLine);
    // Erases the figure from the anchor to the last corner, draws it to (X, Y), which becomes
    // the last corner.
    void MoveXorFigure(int AnchorX, int AnchorY, int X, int Y, bool AsLine);
    // The pointer shape over (X, Y), set on this control.
    void SetMousePointer(int X, int Y);
    // Exports (Dud_rchart_export.cpp). RunExport runs Body with painting held and, with
    // BlkWhite, the colours swapped; afterwards, also when Body raises, the colours come back,
    // the axis controls draw on ChartBmp again and SuppressPaint is false, without a paint.
    void RunExport(bool BlkWhite, const std::function<void()>& Body);
    // The data area drawn from the items into Bitmap (sized dataW x dataH; GrafBmp takes that
    // size too), with the crosshairs at their places when IncludeCrossHairs.
    void ExportDataArea(TBitmap& Bitmap, bool BlkWhite, bool IncludeCrossHairs);
    // The whole chart drawn into ChartBmp.
    void ExportWholeChart(bool BlkWhite, bool IncludeCrossHairs);
    // The whole chart as an SVG recording, the data area clipped to itself and its frame.
    void ExportMetafile(TMetafile& Metafile, bool BlkWhite);
    // Steps shared by the two printer exports: the chart on Canvas, whose mapping is set up
    // with its viewport origin at device (ox, oy).
    void DrawOnPrinterCanvas(TCanvas* Canvas, int ox, int oy, double ScaleF, bool BlkWhite);

    void CreateSubObjects();
    void ResetLayers();
    void InstallCursors();
    // Leaves a sharing group before the chart goes away, so no chart keeps pointing at it.
    void DetachFromSharing();
    // Lowers the per-kind count of a removed data item (never below 0).
    void DropKindCount(TrcItem kind);
    // Removes the data items Remove selects, keeping the order of the others; returns how
    // many went. The container keeps its allocation.
    int RemoveItemsWhere(const std::function<bool(const TrcChartItem&)>& Remove);
    // A user leaves its owner's list (the later users move up); no owner afterwards.
    void LeaveOwner();
    // Takes another chart's data state: items, count, last shown item, per-kind counts and the
    // data long texts.
    void TakeDataState(const TCustomRChart& Source);
    // The data area drawn anew from the items onto GrafBmp, copied into ChartBmp and shown with
    // the crosshairs (the axes and the face stay as they were).
    void RedrawDataArea();
    // After a margin or the shadow width changed: GrafBmp resized to the data area, isometric Y
    // ranges re-centred (when IsometricToo), the axis controls' settings and margins renewed,
    // the transform recomputed, repaint*.
    void RimsChanged(bool IsometricToo);
    // Draws the grid of the active layer (the composition's grid step).
    void DrawGrid(TCanvas* Canvas, int OffsetX, int OffsetY);
};

// ===========================================================================
// The published chart
// ===========================================================================

// The chart that windows place: TCustomRChart whose window-created step lets it paint. It can
// be a promoted widget of a .ui layout. Its published settings are set in code, or as dynamic
// properties of the widget (stdset="0" in a .ui file) under the names below; a property set
// while the chart is loading is applied when loading ends (Loaded), one set otherwise at once.
// Enumerations take their number or their name ("maNone", "rcl_X1Bottom_Y2Both"); colours a
// number; other values as their type. Unknown names and unusable values are ignored.
//   AvoidDuplicateMarks AllocSize AutoRedraw MarginLeft MarginRight MarginTop MarginBottom
//   LRim RRim TRim BRim MinDupMarkDist ClassDefault GridStyle GridDx GridDy Isometric DataColor
//   PenStyle ChartFrameColor FillColor ChartColor WindColor GridColor LineWidth Caption
//   CaptionPosX CaptionPosY CaptionAlignment CaptionAnchorHoriz CaptionAnchorVert CaptionTrim
//   MouseTraceColor MouseTraceInvert MouseAction MouseCursorFixed PanGridDx PanGridDy
//   PanGridOffsX PanGridOffsY StandardLayout ShadowWidth ShadowStyle ShadowColor ShadowBakColor
//   TextBkStyle TextAlignment TextBkColor
class TRChart : public TCustomRChart {
public:
    explicit TRChart(QWidget* parent = nullptr) : TCustomRChart(parent) {}

    // Applies every published setting held as a dynamic property, then ends loading as the
    // base does.
    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Applies one published setting by name; false for an unknown name or an unusable value.
    bool SetPublished(const QString& Name, const QVariant& Value);
    // The default a form file declares for a published setting (MarginLeft 50, MarginRight 10,
    // MarginTop 16, MarginBottom 32 and the same for the rims, GridDx 0, GridDy 0, DataColor 0,
    // PenStyle psSolid, ChartFrameColor 0, FillColor and TextBkColor $C0C0C0, ChartColor
    // $FFFFFF, WindColor $FF00000F, GridColor 0, LineWidth 1, PanGrid* 0, ShadowWidth 0); an
    // invalid value where none is declared. These are what a form file leaves out, not the
    // values of a new chart (those come from the reset and its standard layout).
    static QVariant DeclaredDefault(const QString& Name);

protected:
    // The window exists: painting is allowed from now on (the field only; no paint here).
    void CreateWnd() override;
    bool event(QEvent* e) override;
};

// ===========================================================================
// The Smith chart
// ===========================================================================

// A chart of the reflection-coefficient plane: one layer (1), always isometric, its background
// a Smith grid (the unit circle, the real axis, circles of constant normalised resistance and
// arcs of constant normalised reactance, labelled more densely the larger it is drawn). World x
// is the real part, y the imaginary part of the reflection coefficient; the conversions below
// turn a normalised impedance r + jx into it and back. Every axis is hidden. Like TRChart it
// paints once its window exists.
class TSmithChart : public TCustomRChart {
public:
    // The chart's reset, then: isometric, grid gsPoints (steps 0), pan grid 1/1 at 0, the grid
    // colours below, layer 1 at -1.2 .. 1.2 on both axes, every axis invisible.
    explicit TSmithChart(QWidget* AOwner = nullptr);

    QString ClassName() const override;

    // Reflection coefficient of the normalised impedance r + jx. At r = -1 (a denominator of
    // 0 when x = 0 too) the real part is uc_MaxReal, the imaginary part 0; never NaN.
    static double CalcReflectionReal(double Resistance, double Reactance);
    static double CalcReflectionImag(double Resistance, double Reactance);
    // Normalised impedance of the reflection coefficient u + jv; uc_MaxReal at 1 + 0j (the
    // open circuit).
    static double CalcResistance(double ReflectionReal, double ReflectionImag);
    static double CalcReactance(double ReflectionReal, double ReflectionImag);

    // Keeps the size of layer 1's view and centres it on the origin.
    void CenterChart();

    // Colours of the grid: light and dark lines, and the inside of the unit circle (also the
    // background of the resistance labels). A changed value repaints.
    TColor GridColorLight() const { return FGridColLight; }
    TColor GridColorDark() const { return FGridColDark; }
    TColor DiagramColor() const { return FDiagramColor; }
    void SetGridColLight(TColor Value);
    void SetGridColDark(TColor Value);
    void SetDiagramColor(TColor Value);

    // Crosshair 1: the writer copies Value's settings (repaint*).
    TCrossHair* GetCrossHair() const { return GetCrossHair1(); }
    void SetCrossHair(const TCrossHair* Value) { SetCrossHair1(Value); }
    double GetCrossHairPosX() const { return GetCHPosX(1); }
    double GetCrossHairPosY() const { return GetCHPosY(1); }
    void SetCrossHairPosX(double Value) { SetCHPosX(1, Value); }
    void SetCrossHairPosY(double Value) { SetCHPosY(1, Value); }

    // The view of layer 1. Writing an end keeps the view isometric and repaints once; the upper
    // Y end follows from the other three and has no writer.
    double GetRangeLowX() const;
    double GetRangeHighX() const;
    double GetRangeLowY() const;
    double GetRangeHighY() const;
    void SetRangeLowX(double Value);
    void SetRangeHighX(double Value);
    void SetRangeLowY(double Value);

    // The chart operations on layer 1 (crosshair 1).
    void M2R(int xin, int yin, double& ReflReal, double& ReflImag) const {
        TCustomRChart::M2R(1, xin, yin, ReflReal, ReflImag);
    }
    void R2M(double ReflReal, double ReflImag, int& xout, int& yout) const {
        TCustomRChart::R2M(1, ReflReal, ReflImag, xout, yout);
    }
    void GetTransformParams(double& kx, double& dx, double& ky, double& dy) const {
        TCustomRChart::GetTransformParams(1, kx, dx, ky, dy);
    }
    void SetRange(double xLo, double yLo, double xHi, double yHi) {
        TCustomRChart::SetRange(1, xLo, yLo, xHi, yHi);
    }
    void AutoRange(double Margin) { TCustomRChart::AutoRange(1, Margin); }
    void AutoRange(double Margin, double MinRange) {
        TCustomRChart::AutoRange(1, Margin, MinRange);
    }
    void CrossHairSetPos(double x, double y) { TCustomRChart::CrossHairSetPos(1, x, y); }
    void CrossHairSetup(TColor chColor, TCrossHMode Mode, TPenStyle LineType, int LineWidth) {
        TCustomRChart::CrossHairSetup(1, chColor, Mode, LineType, LineWidth);
    }
    void FindMinMax(double RangeLoX, double RangeLoY, double RangeHiX, double RangeHiY,
                    double& MinX, double& MinY, double& MaxX, double& MaxY) const {
        TCustomRChart::FindMinMax(1, RangeLoX, RangeLoY, RangeHiX, RangeHiY, MinX, MinY, MaxX,
                                  MaxY);
    }

    // The chart's Assign, then (from a Smith chart) the grid colours, then Paint.
    void Assign(const TPersistent* Source) override;
    // The Smith grid over the chart's background.
    void InitGraf(TCanvas* Canvas, int Left, int Top, int Width, int Height) override;

protected:
    void AssignTo(TPersistent* Dest) const override;
    // The chart's paint sequence without the mouse trace.
    void Paint() override;
    // The window exists: painting is allowed from now on.
    void CreateWnd() override;

private:
    TColor FGridColLight = 0xDBDBDB;
    TColor FGridColDark = 0xA7A7A7;
    TColor FDiagramColor = 0xF8E8E8;
};

// ===========================================================================
// The contour plot
// ===========================================================================

class TColorArray;
class TColorScale;
class TMatrix;
class TByteMatrix;

// How a contour plot shows its field.
enum TContourPlotMode : std::uint8_t {
    cpmDots,               // contour lines as dots in the colour of their level
    cpmMonoDots,           // contour lines as dots in the first colour of IsoColors
    cpmColorSurface,       // colour surface interpolated between the pivots
    cpmColorSurfNoIp,      // one flat colour per pivot cell
    cpmColorSurfNoIpTransp // flat cells, those of colour index 0 left undrawn
};

// Asks the value z (starting at 0) and may change the mask byte of pivot (pivx, pivy) at world
// (x, y).
using TEstimateZValEvent = std::function<void(TObject* Sender, double x, double y, int pivx,
                                              int pivy, double& z, std::uint8_t& Mask)>;

// One pixel of the 32-bit data-area bitmap.
struct TRGB32 {
    std::uint8_t B, G, R, A;
};
using TRGB32Array = TRGB32[536870912];

// A scalar field z(x, y) over layer 1's view, sampled on a grid of pivots whose values the user
// supplies through OnEstimateZVal, shown as contour-line dots or a colour surface. A mask byte
// per pivot: 0 draws the cell, 1 leaves it blank, 2..254 paints it in that MaskPalette entry,
// 255 draws it inverted. The rendered data area is a cache, rebuilt when something that affects
// it changes (DrawPlot shows new pivot values, masks and items). Like TRChart it paints once its
// window exists.
//
// Implementation: Dud_rchart_contour.cpp (grid, estimation, levels, palettes),
// Dud_rchart_contour_render.cpp (painting and the cell renderers).
class TContourPlot : public TCustomRChart {
public:
    explicit TContourPlot(QWidget* AOwner = nullptr);
    ~TContourPlot() override;

    QString ClassName() const override;

    // The chart's reset, then the contour defaults: pivots every 5 pixels of the plot area (at
    // least 2 each way), levels -1 .. 1 by 0.1, cpmColorSurface, the mask cleared, layer 1 at
    // -5.2 .. 5.2 with its axes shown, not isometric, the handlers cleared.
    void ResetComp();

    // ---------------------------------------------------------------- pivots
    // Asks OnEstimateZVal for every pivot (when assigned and Enabled; otherwise 0, mask kept).
    // PreCalcFlag true computes ahead of painting: the next rebuild uses these values once.
    // Pending window messages are processed at each progress step; a paint arriving then
    // shows the cached picture and one paint follows the estimation. An exception from the
    // event leaves the field invalid and passes on.
    void CalculatePivotPoints(bool PreCalcFlag);
    void ClearPivotPoints(bool PreCalcFlag);
    int NumPivotsX() const { return FNumPivotX; }
    int NumPivotsY() const { return FNumPivotY; }
    // 2..1000; the pivot values are discarded, the mask cleared, the plot repainted.
    void SetPivotResX(int n);
    void SetPivotResY(int n);
    // 5 x the larger pivot count.
    int GetPivotRes() const;
    // n (10..5000) pixels along the longer side of the plot area: n div 5 + 1 pivots there, the
    // other side in proportion (at least 2).
    void SetPivotRes(int n);
    void ResizePivotMatrix(int PixelsX, int PixelsY);
    // Value of pivot (ix, iy); 0 outside the grid.
    double GetPivotVal(int ix, int iy) const;
    double PivotMat(int ix, int iy) const { return GetPivotVal(ix, iy); }
    // Mask byte; 0 outside, writes there ignored; no repaint.
    std::uint8_t GetMaskVal(int ix, int iy) const;
    void SetMaskVal(int ix, int iy, std::uint8_t Value);
    std::uint8_t Mask(int ix, int iy) const { return GetMaskVal(ix, iy); }
    void FillMask(std::uint8_t value);
    // Percentile of all pivot values (nearest rank); with UseMask, of the pivots whose mask is
    // 0 (interpolated; 0 when there are none).
    double PercentilePivots(double prob) const;
    double PercentilePivots(double prob, bool UseMask) const;
    double MaxPivot() const { return FMaximum; }
    double MinPivot() const { return FMinimum; }

    // ---------------------------------------------------------------- levels and look
    TContourPlotMode PlotMode() const { return FPlotMode; }
    void SetPlotMode(TContourPlotMode Value);
    // Levels IsoLow + k IsoDist below IsoHigh; IsoLow .. IsoHigh also spans IsoColors.
    double IsoLow() const { return FIsoLow; }
    double IsoHigh() const { return FIsoHigh; }
    double IsoDist() const { return FIsoDist; }
    void SetIsoLow(double x);
    void SetIsoHigh(double x);
    void SetIsoDist(double x);
    void SetIsoParams(double iLow, double iHigh, double iDist);
    // Number of contour levels: Round((IsoHigh - IsoLow) / IsoDist), none when IsoDist <= 0.
    int NumIsoLevels() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // A colour bar kept in step with IsoColors and the level range (weak: clears itself when
    // the bar is destroyed). Assigning copies nothing by itself.
    TColorScale* AttachedColorScale() const;
    void SetAttachedColorScale(TColorScale* Value);
    void SetChartColor(TColor Value);
    void SetChartFrameCol(TColor Value);
    void SetMarginLeft(int Value);
    void SetMarginRight(int Value);
    void SetMarginTop(int Value);
    void SetMarginBottom(int Value);
    void SetShadowWidth(int Value);
    void SetClassVisib(std::uint8_t cnum, bool value);
    void SetAnnoClassVisib(std::uint8_t cnum, bool value);
    bool InvalidDataBmp() const { return FInvalidDataBmp; }
    // Invalidates the data area and paints: shows new pivot values, masks and items.
    void DrawPlot();

    // ---------------------------------------------------------------- chart operations
    void M2R(int xin, int yin, double& xout, double& yout) const {
        TCustomRChart::M2R(1, xin, yin, xout, yout);
    }
    void R2M(double xin, double yin, int& xout, int& yout) const {
        TCustomRChart::R2M(1, xin, yin, xout, yout);
    }
    void GetTransformParams(double& kx, double& dx, double& ky, double& dy) const {
        TCustomRChart::GetTransformParams(1, kx, dx, ky, dy);
    }
    void SetRange(double xLo, double yLo, double xHi, double yHi);
    void CrossHairSetPos(double x, double y) { TCustomRChart::CrossHairSetPos(1, x, y); }
    TCrossHair* GetCrossHair() const { return GetCrossHair1(); }
    void SetCrossHair(const TCrossHair* Value) { SetCrossHair1(Value); }
    int AddTextLabel(double PosX, double PosY, TColor TxtColor, const QString& Txt,
                     int PropertyTemplate);
    void HideAllTextLabels();
    void ClearAllTextLabels();
    void CopyToBMP(const QString& FName, bool BlkWhite);
    void CopyToBitmap(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
    void CopyToBitmapDAOnly(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs = false);
    void CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs);
    void CopyToClipboard(bool BlkWhite) { CopyToClipboard(BlkWhite, false); }
    void CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs = false);
    void PrintIt(double ScaleF, bool BlkWhite);
    void CopyToClipBoardWMF(bool BlkWhite);

    // ---------------------------------------------------------------- rendering
    // Rebuilds the data area when it is invalid or Bitmap is not the cache: field, items,
    // labels; then the frame.
    void ConstructDataBmp(TBitmap* Bitmap, int XOff, int YOff, bool BlkWhite,
                          int FirstItem) override;
    // The canvas composition (printer, SVG): the field drawn as a picture, then as above.
    void ConstructDataBmpCanvas(TCanvas* Canvas, int XOff, int YOff, bool BlkWhite,
                                int FirstItem) override;
    // The background; drawing it over the cached data area invalidates the cache.
    void InitGraf(TCanvas* Canvas, int Left, int Top, int Width, int Height) override;
    // Cells and mask overlay into Bitmap, whose (0, 0) is chart pixel (MarginLeft - XOff,
    // MarginTop - YOff).
    void RenderFromPivotPoints(TBitmap* Bitmap, int XOff, int YOff);
    // Contour dots / colour surface of the quad (x, y) .. (x + dx, y + dy) with corner values
    // z00 (x, y), z10 (x + dx, y), z01 (x, y + dy), z11, into 32-bit pixel rows (Pixels: row 0,
    // Stride: pixels between rows, the row width for a positive stride) or onto a canvas.
    void IsoQuadSL(TRGB32* Pixels, int Stride, int BmpHeight, int XOff, int YOff, double x,
                   double y, double dx, double dy, double z00, double z10, double z01, double z11,
                   std::uint16_t nx, std::uint16_t ny);
    void IsoColQuadSL(TRGB32* Pixels, int Stride, int BmpHeight, int XOff, int YOff, double x,
                      double y, double dx, double dy, double z00, double z10, double z01,
                      double z11, std::uint16_t nx, std::uint16_t ny);
    void IsoQuad(TCanvas* Canvas, int XOff, int YOff, double x, double y, double dx, double dy,
                 double z00, double z10, double z01, double z11, std::uint16_t nx,
                 std::uint16_t ny);
    void IsoColQuad(TCanvas* Canvas, int XOff, int YOff, double x, double y, double dx, double dy,
                    double z00, double z10, double z01, double z11, std::uint16_t nx,
                    std::uint16_t ny);
    // The 30 text labels, placed through layer 1's transform.
    void RenderLabels(TCanvas* Canvas, int XOff, int YOff);

    void SetSuppressPaint(bool Value) override;
    void PaintAfterHold() override;
    void Assign(const TPersistent* Source) override;

    // Internal handlers: label change (invalidate, paint), zoom or pan, resize (invalidate),
    // IsoColors change (colour bar, invalidate, paint).
    void CplotStyleChanged(TObject* Sender);
    void ProcessZoomPan(TObject* Sender);
    void ProcessResize(QObject* Sender);
    void ChangedIsoColorsEvent(TObject* Sender);
    void FeedbackProgress(int percent);

    // Level colours (1000 rainbow colours) and the colours of masked cells (255 entries).
    const std::unique_ptr<TColorArray> MaskPalette;
    const std::unique_ptr<TColorArray> IsoColors;

    TEstimateZValEvent OnEstimateZVal;
    TOnPercentDoneEvent OnProgress;

protected:
    void AssignTo(TPersistent* Dest) const override;
    void Paint() override;
    void CreateWnd() override;

private:
    // Colour bar follows IsoColors and the level range.
    void IsoColorsChanged();
    // Pivot matrix NumPivotsX x NumPivotsY of zeros, mask cleared, invalidated, Paint.
    void PivotCountsChanged();
    void HookLabels();
    // World position of pivot (ix, iy) and the spacing.
    void PivotGeometry(double& x0, double& y0, double& dx, double& dy) const;
    // The surface colour of z, and the line colour of level L.
    TColor SurfaceColor(double z) const;
    TColor LineColor(double L) const;
    // Chart pixel of world (x, y) on layer 1.
    TPoint Pix(double x, double y) const;
    // The data area drawn over Canvas after the field: items, labels, hooks, frame.
    void ComposeOverField(TCanvas* Canvas, int XOff, int YOff, bool BlkWhite, bool Rebuild);
    // What the field was last rendered for; a paint for another view rebuilds it.
    std::array<double, 10> ViewKey() const;
    void MaskOverlay(TBitmap* Bitmap, int XOff, int YOff);

    TContourPlotMode FPlotMode = cpmColorSurface;
    std::unique_ptr<TMatrix> FPivotMat;
    std::unique_ptr<TByteMatrix> FMaskMat;
    int FNumPivotX = 2;
    int FNumPivotY = 2;
    double FIsoLow = -1.0;
    double FIsoHigh = 1.0;
    double FIsoDist = 0.1;
    double FMaximum = 0;
    double FMinimum = 0;
    bool FEnabled = true;
    bool FPivotPreCalc = false;
    QPointer<TColorScale> FExtColScale;
    bool FEstimating = false;   // inside CalculatePivotPoints
    bool FPaintPending = false; // a paint arrived during the estimation
    bool FRebuilding = false;   // the data area is being rebuilt (its paint takes up FPaintPending)
    std::array<double, 10> FRenderedView{};
};
