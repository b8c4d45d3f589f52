#pragma once
// Dud_base: the foundation of the library. Value types, enumerations with the
// name tables the XML writers use, dynamic arrays, event signatures, the
// exception base EDudError, the component and persistent bases, the
// process-wide progress and abort hooks, and the exported name tables.

#include "GraphicsTypes.h"
#include "RtlExceptions.h"
#include "RtlTypes.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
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
using TVariantArray = std::vector<QVariant>;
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
DUD_DECLARE_ERROR(EDudMathExp);
DUD_DECLARE_ERROR(EDudRChartError);

#undef DUD_DECLARE_ERROR

// ---------------------------------------------------------------------------
// Progress and abort hooks, process-wide. Worker threads may add to ProcStat
// concurrently; MathFeedBackProc is only called on the computing thread.

extern std::atomic<double> ProcStat;
extern FeedBackProcType MathFeedBackProc;
extern std::atomic<bool> AbortMathProc;

// One step of a long computation: adds 1 to ProcStat and reports it to
// MathFeedBackProc when one is assigned.
void AdvanceProcStat();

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
