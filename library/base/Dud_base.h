#pragma once
// Dud_base: the foundation of the library. Value types, enumerations with the
// name tables the XML writers use, dynamic arrays, event signatures, the
// exception base EDudError, the component and persistent bases, the
// process-wide progress and abort hooks, and the exported name tables; the
// crosshair, date-label and text-label settings of the chart controls and the
// drawing routines they share (frames, rectangles, point marks).
//
// Implementation by concern:
//   Dud_base.cpp            object bases, hooks, name tables
//   Dud_base_settings.cpp   TCrossHair, TDTLabel
//   Dud_base_textlabel.cpp  TCustomTextLabel and its XML element
//   Dud_base_draw.cpp       frames, rectangles, point marks, printing, fonts

#include "Dud_variant.h"
#include "GraphicsTypes.h"
#include "RtlExceptions.h"
#include "RtlTypes.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// TColor, TPoint, TRect and TFontStyle are the drawing layer's (GraphicsTypes.h).

// ---------------------------------------------------------------------------
// Enumerations. The ordinal of each value is its position; the names are
// stored as text in the XML files (see the xml* tables below).

enum TBkgFill { bfSimple, bfStretch, bfTile };
enum TBoundingBox { bbNone, bbFrame, bbFaces };
enum TColorScheme { csBWG, csSystem };
enum TDecPSep { dsSystem, dsDot, dsComma, dsBoth };
enum TFigType { ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText };
enum TScaleType { sctXB, sctXT, sctYL, sctYR };
enum TVerticalAlignment { vaTop, vaCenter, vaBottom };
enum TYearLength { ylNone, ylYY, ylYYYY };
enum TDateOrder { doMMDDYY, doDDMMYY, doYYMMDD };
enum TDateForTime { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };
enum TShadowStyle { ssFlying, ssBox };
enum TFrameStyle { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
enum TTimeFormat { tfHHMMSS, tfHHhMM, tfAMPM };
enum TDirection { dirUpward, dirDownward, dirLeftward, dirRightward };
enum TOrientation { orVert, orHoriz };
enum TAxis { atXAxis, atYAxis, atZAxis };
enum TDims { dimX, dimY, dimL, dimT };
enum TTriState { tsFalse, tsTrue, tsUndefined };
enum TCrossHMode { chOff, chHoriz, chVert, chBoth, chCrossBox, chBox };
enum TTxtLblAttachMode { tlamNone, tlamXOnly, tlamYOnly, tlamBoth };
enum TTxtLblMode { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
enum TDegreeFormat { dfDeg, dfDegMin, dfDegMinSec, dfNumeric };
enum TCSVDelimiters { csvUnknown, csvSemicolon, csvComma, csvColon, csvTab };
enum TZoomPanMode { zpmPan, zpmColZoomLeft, zpmColZoomRight };
enum TLanguage { lgUnknown, lgEnglish, lgGerman, lgFrench, lgSpanish };
enum TVarKind { rnum, dnum, snum, inum, lnum, Bool, strg };
enum TMouseBoxState { msNormal, msFirstCorner, msRectDraw, msFinished };
enum TMouseActMode {
    maNone,
    maPan,
    maPanHoriz,
    maPanVert,
    maPanGrid,
    maRubberBand,
    maZoom,
    maZoomWind,
    maZoomWindPos,
    maZoomDrag,
    maDragCrossH,
    maDragLabel,
    maRotate,
    maRotAndZoom,
    maRotXOnly,
    maRotZOnly,
    maSelectRect,
    maDrawMTrace,
    maZoomPanColors
};
enum TZoomState { zsNormal, zsDrawWin };

// ---------------------------------------------------------------------------
// Records.

struct TPointDouble {
    double X = 0;
    double Y = 0;
};

// Left, Top, Right, Bottom; TopLeft() and BottomRight() view the same storage
// as two points.
struct TRectDouble {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    TPointDouble& TopLeft() { return *reinterpret_cast<TPointDouble*>(&Left); }
    const TPointDouble& TopLeft() const { return *reinterpret_cast<const TPointDouble*>(&Left); }
    TPointDouble& BottomRight() { return *reinterpret_cast<TPointDouble*>(&Right); }
    const TPointDouble& BottomRight() const {
        return *reinterpret_cast<const TPointDouble*>(&Right);
    }
};
static_assert(sizeof(TRectDouble) == 2 * sizeof(TPointDouble));

struct TColoredPoint {
    double X = 0;
    double Y = 0;
    std::uint16_t Flag = 0;
    TColor Color = 0;
};

struct TCellPosition4D {
    std::int32_t X = 0; // column
    std::int32_t Y = 0; // row
    std::int32_t L = 0; // layer
    std::int32_t T = 0; // time slot
};

struct TQuad {
    TPoint P[4];
};

// ---------------------------------------------------------------------------
// Dynamic arrays (zero-based, owned by whoever holds them).

using TDoubleArray = std::vector<double>;
using TDouble2DArray = std::vector<TDoubleArray>;
using TDouble3DArray = std::vector<TDouble2DArray>;
using TDouble4DArray = std::vector<TDouble3DArray>;
using TSingleArray = std::vector<float>;
using TIntArray = std::vector<std::int32_t>;
using TInt2DArray = std::vector<TIntArray>;
using TInt3DArray = std::vector<TInt2DArray>;
using TInt4DArray = std::vector<TInt3DArray>;
using TBoolArray = std::vector<std::uint8_t>; // one byte per element, not a bit vector
using TBool2DArray = std::vector<TBoolArray>;
using TStrArray = std::vector<QString>;
using TVariantArray = std::vector<Variant>;
using TPDblArray = std::vector<TPointDouble>;
using TBytes = std::vector<std::uint8_t>;

using TBuf4096 = std::array<std::uint8_t, 4096>;
using TBuf16K = std::array<std::uint8_t, 16384>;
using TDataBuffer = std::uint8_t; // target type of a pointer to raw data

// ---------------------------------------------------------------------------
// Object bases.

// Root of the library's classes, so that an event's Sender can be any of them.
class TObject {
public:
    virtual ~TObject() = default;
    // The class name as messages show it ("TMatrix").
    virtual QString ClassName() const;
};

// A value object that can copy another of its kind with Assign. A source that
// does not know how to copy itself into the destination raises EConvertError.
class TPersistent : public TObject {
public:
    // Copies Source into this object. The default asks Source->AssignTo(this).
    virtual void Assign(const TPersistent* Source);

protected:
    // Copies this object into Dest; the default raises EConvertError.
    virtual void AssignTo(TPersistent* Dest) const;
    friend class TComponent;
};

// An owned object: created with an owner (its Qt parent) and destroyed with it;
// Name (the Qt object name) appears in its error messages.
class TComponent : public QObject, public TPersistent {
    Q_OBJECT
public:
    explicit TComponent(QObject* AOwner = nullptr);
    ~TComponent() override;

    QObject* Owner() const { return parent(); }
    QString Name() const { return objectName(); }
    void SetName(const QString& AName) { setObjectName(AName); }
    QString ClassName() const override;

    // "Component \"Name\": text", the form of every component error message.
    QString ComponentMessage(const QString& text) const;
};

// "Component \"Name\": text" for a component that is not a TComponent (the controls).
QString ComponentMessage(const QString& Name, const QString& text);

// ---------------------------------------------------------------------------
// Events. A method event is a bound handler; "assigned" means the function is set.

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TSortExchgEvent = std::function<void(TObject* Sender, std::uint8_t ExchgWhat, int index1,
                                           int index2, int first, int last)>;
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int PercentDone)>;
using TOnCheckAbortEvent = std::function<void(TObject* Sender, bool& Abort)>;
using TZoomPanEvent = std::function<void(TObject* Sender)>;
using TSelectRectEvent =
    std::function<void(TObject* Sender, int Layer, double LoX, double LoY, double HiX, double HiY)>;
using TOnRubberBandActionEvent = std::function<void(TObject* Sender, TPoint& APoint)>;
using TFeedbackProc = std::function<void(TObject* Sender, double StateCnt, double PercentDone)>;
using FeedBackProcType = std::function<void(double StateCnt)>;

// Values of ExchgWhat in sort-exchange reports.
constexpr std::uint8_t exchgElements = 0;
constexpr std::uint8_t exchgColumns = 1;
constexpr std::uint8_t exchgRows = 2;

// ---------------------------------------------------------------------------
// Exceptions: EDudError and one subclass per library unit.

class EDudError : public Exception {
public:
    using Exception::Exception;
};

#define DUD_DECLARE_ERROR(Name)                                                                    \
    class Name : public EDudError {                                                                \
    public:                                                                                        \
        using EDudError::EDudError;                                                                \
    }

DUD_DECLARE_ERROR(EDudMath1Error);
DUD_DECLARE_ERROR(EDudColArrayError);
DUD_DECLARE_ERROR(EDudStringlError);
DUD_DECLARE_ERROR(EDudDStructError);
DUD_DECLARE_ERROR(EDudFileSysError);
DUD_DECLARE_ERROR(EDudVectorError);
DUD_DECLARE_ERROR(EDudMatrixError);
DUD_DECLARE_ERROR(EDudDataTableError);
DUD_DECLARE_ERROR(EDudStatisError);
DUD_DECLARE_ERROR(EDudMath2Error);
// The expression evaluator's error; HelpContext() is its numeric code (101..123).
class EDudMathExp : public EDudError {
public:
    explicit EDudMathExp(const QString& msg, int helpContext = 0)
        : EDudError(msg), FHelpContext(helpContext) {}
    int HelpContext() const { return FHelpContext; }

private:
    int FHelpContext;
};
DUD_DECLARE_ERROR(EDudRChartError);

#undef DUD_DECLARE_ERROR

// ---------------------------------------------------------------------------
// Progress and abort hooks, process-wide. Worker threads may add to ProcStat
// concurrently; MathFeedBackProc is only called on the computing thread.

extern std::atomic<double> ProcStat;
extern FeedBackProcType MathFeedBackProc;
extern std::atomic<bool> AbortMathProc;

// Steps of a long computation (one by default): adds them to ProcStat and
// reports the new count to MathFeedBackProc when one is assigned.
void AdvanceProcStat(double Steps = 1.0);

// ---------------------------------------------------------------------------
// Name tables.

// A read-only row of names with the index range [Lo, Hi]; out-of-range
// indices are a programming error and are checked in debug builds.
template <int Lo, int Hi> struct TNameRow {
    QString Names[Hi - Lo + 1];
    const QString& operator[](int i) const { return Names[i - Lo]; }
    static constexpr int Low() { return Lo; }
    static constexpr int High() { return Hi; }
    static constexpr int Count() { return Hi - Lo + 1; }
};

constexpr int LanguageCount = lgSpanish + 1;

extern const TNameRow<1, 12> MonthShort[LanguageCount];
extern const TNameRow<1, 12> MonthLong[LanguageCount];
extern const TNameRow<1, 7> WeekDayShort[LanguageCount];
extern const TNameRow<1, 7> WeekDayLong[LanguageCount];
extern const TNameRow<0, 12> NumWords[LanguageCount];
// LanguageID[written in][language named].
extern const QString LanguageID[LanguageCount][LanguageCount];
extern const QString ISO639_2Char[LanguageCount];
extern const QString ISO639_3Char[LanguageCount];
// Entity texts of the Latin-1 characters 160 ("&nbsp;") to 255 ("&yuml;"),
// indexed by character code.
extern const TNameRow<160, 255> HTMLLat1Entities;

// One separator character per TCSVDelimiters value (csvUnknown is code 0).
extern const QChar CSVDelimiters[csvTab + 1];

// Returns the delimiter kind whose CSVDelimiters entry is ch; csvUnknown for
// every other character, code 0 included.
TCSVDelimiters ResolveCSVDelimiter(QChar ch);

// Enumerator-name tables of the XML writers: entry i is the name of value i.
extern const QString xmlBkgFill[3];
extern const QString xmlBoundingBox[3];
extern const QString xmlColorScheme[2];
extern const QString xmlFigType[5];
extern const QString xmlScaleType[4];
extern const QString xmlVerticalAlignment[3];
extern const QString xmlYearLength[3];
extern const QString xmlDateOrder[3];
extern const QString xmlDateForTime[4];
extern const QString xmlShadowStyle[2];
extern const QString xmlFrameStyle[6];
extern const QString xmlTimeFormat[3];
extern const QString xmlDirection[4];
extern const QString xmlLanguage[5];
extern const QString xmlMouseBoxState[4];
extern const QString xmlMouseActMode[19];
extern const QString xmlZoomState[2];
extern const QString xmlCrossHMode[6];
extern const QString xmlTxtLblMode[5];
extern const QString xmlTxtLblAttachMode[4];
extern const QString xmlAlignment[3];
extern const QString xmlFontStyle[4];
extern const QString xmlVarKind[7];

// ---------------------------------------------------------------------------
// Settings objects of the chart controls (Dud_base_settings.cpp). They draw
// nothing: they store values and report every change through OnChange, so that
// the owning control can repaint. A new object holds zero in every field until
// its owner sets the defaults.

class TCanvas;
class TFont;
class TBitmap;
class TTextFile;

// One crosshair of a chart: position in the data coordinates of chart layer
// Layer, colour, shape, line style and width.
class TCrossHair : public TPersistent {
public:
    double PosX() const { return FPosX; }
    double PosY() const { return FPosY; }
    TColor Color() const { return FColor; }
    TCrossHMode Mode() const { return FMode; }
    TPenStyle LineType() const { return FLineType; }
    int LineWid() const { return FLineWid; }
    int Layer() const { return FLayer; }

    // Each setter stores the value and fires OnChange, also when the value is
    // unchanged.
    void SetCrossHPosX(double Value);
    void SetCrossHPosY(double Value);
    void SetCrossHColor(TColor Value);
    void SetCrossHMode(TCrossHMode Value);
    void SetCrossHLineType(TPenStyle Value);
    void SetCrossHLineWid(int Value);
    // Clamped to 1..16.
    void SetCrossHLayer(int Value);
    // Stores both and fires OnChange once when either differs; otherwise
    // nothing.
    void SetPos(double xpos, double ypos);

    // Fires OnChange(this) when a handler is set.
    void Changed();
    // From a crosshair: copies every field, the OnChange handler included,
    // without firing it. Any other source raises EConvertError.
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    double FPosX = 0;
    double FPosY = 0;
    TColor FColor = 0;
    TCrossHMode FMode = chOff;
    TPenStyle FLineType = psSolid;
    int FLineWid = 0;
    int FLayer = 0;
};

// How an axis scale writes date and time labels.
class TDTLabel : public TPersistent {
public:
    TTimeFormat TimeFormat() const { return FTimeFormat; }
    QChar DateSeparator() const { return FDateSeparator; }
    QChar TimeSeparator() const { return FTimeSeparator; }
    TYearLength YearLength() const { return FYearLength; }
    bool MonthName() const { return FMonthName; }
    TDateOrder DateOrder() const { return FDateOrder; }
    TDateForTime DateForTime() const { return FDateForTime; }

    // Store and fire OnChange, also when the value is unchanged.
    void SetTimeFormat(TTimeFormat Value);
    void SetDAteOrder(TDateOrder Value);
    // Store and fire OnChange only when the value differs.
    void SetDateSeparator(QChar Value);
    void SetTimeSeparator(QChar Value);
    void SetYearLength(TYearLength Value);
    void SetMonthName(bool Value);
    void SetDateForTime(TDateForTime Value);

    // Fires OnChange(this) when a handler is set.
    void Changed();
    // From a TDTLabel: copies the seven settings and the OnChange handler,
    // without firing it. Any other source raises EConvertError.
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    TTimeFormat FTimeFormat = tfHHMMSS;
    QChar FDateSeparator;
    QChar FTimeSeparator;
    TYearLength FYearLength = ylNone;
    bool FMonthName = false;
    TDateOrder FDateOrder = doMMDDYY;
    TDateForTime FDateForTime = dtNone;
};

// ---------------------------------------------------------------------------
// Text labels (Dud_base_textlabel.cpp): the settings of one text a chart
// draws over its data, and their XML element "custtextlbl".

class TCustomTextLabel : public TPersistent {
public:
    // PosX 100.0, PosY 10.0, layer 1, no shadow offset, shadow $808080,
    // centred, bottom-aligned, tlamNone, background $C0C0C0, black border,
    // opaque, a font of its own with the framework's defaults, no caption,
    // tlsimple, visible.
    TCustomTextLabel();
    // Frees the label's font.
    ~TCustomTextLabel() override;
    TCustomTextLabel(const TCustomTextLabel&) = delete;
    TCustomTextLabel& operator=(const TCustomTextLabel&) = delete;

    // Pixels or data values of the layer, by AttachToData.
    double PosX() const { return FPosX; }
    double PosY() const { return FPosY; }
    int Layer() const { return FLayer; }
    int ShadowDx() const { return FXShadow; }
    int ShadowDy() const { return FYShadow; }
    TColor ColorShadow() const { return FColorShadow; }
    TAlignment Alignment() const { return FAlignment; }
    TVerticalAlignment VerticalAlignment() const { return FVertAlign; }
    TTxtLblAttachMode AttachToData() const { return FAttachDat; }
    TColor ColorBkg() const { return FColorBkg; }
    TColor ColorBorder() const { return FColorBrd; }
    bool Transparent() const { return FTransPar; }
    // The label's own font; it lives as long as the label.
    TFont* Font() const { return FFont.get(); }
    // Lines separated by line feeds.
    QString Caption() const { return FCaption; }
    TTxtLblMode Mode() const { return FMode; }
    bool Visible() const { return FVisible; }

    // Every setter stores the value and fires OnChange, also when the value
    // is unchanged, except as noted.
    void SetTxtLblPosX(double Value);
    void SetTxtLblPosY(double Value);
    // Only 1..16 is taken; any other value changes nothing and fires nothing.
    void SetTxtLblLayer(int Value);
    void SetTxtLblShadowDx(int Value);
    void SetTxtLblShadowDy(int Value);
    void SetTxtLblColorShadow(TColor Value);
    void SetTxtLblAlignment(TAlignment Value);
    void SetTxtLblVertAlignment(TVerticalAlignment Value);
    void SetTxtLblScreenPos(TTxtLblAttachMode Value);
    void SetTxtLblColorBkg(TColor Value);
    void SetTxtLblColorBrd(TColor Value);
    void SetTxtLblTranspar(bool Value);
    // Copies the font's attributes into the label's own font (a null font
    // copies nothing but still fires).
    void SetTxtLblFont(const TFont* Value);
    // Every character below code 32 other than the line feed becomes a blank.
    void SetTxtLblCaption(const QString& Value);
    void SetTxtLblMode(TTxtLblMode Value);
    void SetTxtLblVisible(bool Value);

    // Fires OnChange(this) when a handler is set.
    void Changed();
    // From a text label: copies every setting, the font's attributes and the
    // OnChange handler, without firing it. Any other source raises
    // EConvertError.
    void Assign(const TPersistent* Source) override;

    // Writes the element "custtextlbl" with the data identifier DataID (and
    // the XML declaration first when Header is set), each line after
    // MultiChar(' ', Indent) blanks (1..255). Caption, font name and
    // identifier are written with their XML entities. File errors raise
    // EInOutError.
    void WriteToOpenXMLFile(TTextFile& F, bool Header, const QString& DataID, int Indent) const;
    // Reads the next "custtextlbl" element from the file's position whose
    // identifier equals DataID without regard to the case of A-Z (an empty
    // DataID takes the first). True when a whole element was read: the
    // settings it holds are taken and OnChange fires once. False when the file
    // ends before such an element or before its closing tag; the label is
    // then unchanged. Unreadable numbers read as 0; a layer outside 1..16, a
    // font size below 1 and unknown enumerator names are ignored. File errors
    // raise EInOutError.
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    void CopySettings(const TCustomTextLabel& Source);

    double FPosX = 100.0;
    double FPosY = 10.0;
    int FLayer = 1;
    int FXShadow = 0;
    int FYShadow = 0;
    TColor FColorShadow = 0x808080;
    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVertAlign = vaBottom;
    TTxtLblAttachMode FAttachDat = tlamNone;
    TColor FColorBkg = 0xC0C0C0;
    TColor FColorBrd = 0;
    bool FTransPar = false;
    std::unique_ptr<TFont> FFont;
    QString FCaption;
    TTxtLblMode FMode = tlsimple;
    bool FVisible = true;
};

// ---------------------------------------------------------------------------
// Drawing routines (Dud_base_draw.cpp). Coordinates are integer pixels of the
// canvas, y down; lines leave out their end pixel (the canvas's rules). A null
// canvas draws nothing.

// fsNone draws nothing; fsSimple the outline Left..Right, Top..Bottom (both
// ends included) in C5; the other styles a two-pixel 3-D edge from C1
// (lightest) to C4 (darkest): outer and inner edge, each an upper-left and a
// lower-right part. The pen colour is left at the last colour used.
void DrawFrame(TCanvas* Canvas, TFrameStyle FrameStyle, int Left, int Top, int Right, int Bottom,
               TColor C1, TColor C2, TColor C3, TColor C4, TColor C5);

// The closed outline (x1, y1) - (x1, y2) - (x2, y2) - (x2, y1) - (x1, y1) in
// the current pen, both corners included; nothing is filled.
void DrawRectangle(TCanvas* Canvas, int x1, int y1, int x2, int y2);

// Point mark MarkType centred at (x, y) in the canvas's pen colour.
// 0..51 are figures (pixel patterns on screens and bitmaps, line figures on a
// printer's canvas); the brush colour is as before afterwards, and marks with
// hollow figures leave the brush style solid. 52..255 are the character of
// that code (200..209 the digits '0'..'9') in the pen colour, centred, on a
// clear brush, which stays clear.
void DrawMarkOnCanvas(TCanvas* Canvas, std::uint8_t MarkType, int x, int y);

// A new bitmap of (2 Size + 7) pixels square, Size limited to 0..255, filled
// with Background and showing mark MarkType in MarkColor at its centre
// (Size + 3, Size + 3). The caller owns it.
std::unique_ptr<TBitmap> CreateMarkAsBitmap(std::uint8_t MarkType, TColor MarkColor,
                                            TColor Background, int Size);

// Copies the bitmap, unscaled, to (x, y) of the current page of Printer(),
// whatever the canvas's copy mode. A null or empty bitmap prints nothing.
void PrintBitmap(const TBitmap* Bitmap, int x, int y);

// Sets the canvas font to Size points with the pixel height of the screen's
// resolution; the font keeps its own PixelsPerInch.
void SetCanvasFontSizeScaled(TCanvas* Canvas, int Size);

// True when the installed font FontName (family compared without regard to
// case) has TrueType outlines. A font that is not installed raises EDudError
// "FontIsTrueType: font \"<name>\" is not installed".
bool FontIsTrueType(const QString& FontName);
