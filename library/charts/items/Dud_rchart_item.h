#pragma once
// Dud_rchart items: the chart's item record, its binary item files and its description text.
// Window-free, so that the file readers can be exercised without a chart (tests/fuzz); the
// chart control (Dud_rchart.h) keeps its items in these records.
//
//   Dud_rchart_itemfile.cpp  the record's text, the cleared record, the binary item file
//                            (reading, checking, writing, merging into a container) and
//                            ItemDescription

#include "Dud_base.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class QIODevice;

// Item kinds. tkEverything and tkNotMoveTo are search filters and are never stored; tkNone is
// the kind of "no item".
enum TrcItem : std::uint8_t {
    tkNone,
    tkMarkAt,
    tkLine,
    tkLineto,
    tkRect,
    tkRectFrame,
    tk3DBar,
    tkText,
    tkMoveTo,
    tkEllipse,
    tkEverything,
    tkNotMoveTo,
    tkMoveRelPix,
    tkLineRelPix,
    tkArrow,
    tkDoubleArrow,
    tkTextOfs,
    tkRectRelPix,
    tkMarkEBar,
    tkLineOffs,
    tkArc,
    tkLineRelPixOrig,
    tkCursorVert,
    tkCursorHoriz
};
constexpr int NumItemKinds = tkCursorHoriz + 1;

// Kinds whose (x2, y2) is a second point (ellipses and arcs keep half-axes there).
constexpr bool ItemHasSecondPoint(TrcItem kind) {
    return kind == tkLine || kind == tkRect || kind == tkRectFrame || kind == tkLineOffs ||
           kind == tk3DBar || kind == tkArrow || kind == tkDoubleArrow;
}
// Kinds whose point is a pixel displacement, not a position.
constexpr bool ItemIsRelPix(TrcItem kind) {
    return kind == tkMoveRelPix || kind == tkLineRelPix;
}

// Which coordinates of an item are world values (transformed by the item's layer) and which
// are pixels from the data area's top-left corner. Main point (x, y), secondary (x2, y2).
enum TCoordMode : std::uint8_t {
    cmAllWorld,
    cmAllScreen,
    cmWorldMainScreenSec,
    cmScreenMainWorldSec,
    cmXScreenYWorld,
    cmXWorldYScreen
};

constexpr int MaxLongTexts = 50;     // long-text slots 1..50 per container
constexpr int ItemShortTextLen = 15; // characters kept in an item's own Text field

// ===========================================================================
// The item record
// ===========================================================================

// An enumeration stored in one byte, so that the item record keeps its 104-byte layout.
template <class E> struct TByteEnum {
    std::uint8_t Value = 0;
    constexpr TByteEnum() = default;
    constexpr TByteEnum(E e) : Value(static_cast<std::uint8_t>(e)) {}
    constexpr operator E() const { return static_cast<E>(Value); }
};

// A text of at most 15 one-byte characters (Latin-1): a length byte and 15 character bytes.
// Bytes beyond the length carry no meaning.
struct TItemText {
    std::uint8_t Length = 0;
    char Chars[ItemShortTextLen] = {};

    // The first 15 characters of s; characters above U+00FF become '?'.
    void Assign(const QString& s);
    QString ToString() const;
};

// One drawing item: a plain record, copied and written to files byte for byte. What each field
// means depends on ItemKind (see the drawing operations of TCustomRChart).
struct TrcChartItem {
    double x = 0; // main point
    double y = 0;
    double x2 = 0; // secondary point, or a kind-specific size or offset
    double y2 = 0;
    TColor Color = 0;       // pen, border, mark or text colour
    TColor FillColor = 0;   // area fill; background of texts
    TColor ShadowColor = 0; // of a framed rectangle
    TColor HiLightColor = 0;
    TByteEnum<TPenStyle> PenStyle;
    std::int32_t Tag = 0; // the chart's DataTag when the item was made
    // Line width in pixels; for tkText and tkTextOfs the long-text slot (0 none, 1..50); -2 only
    // in a file header.
    std::int32_t LWid = 0;
    std::uint8_t ItemClass = 0; // 255 is the wildcard of searches, never a default class
    TByteEnum<TrcItem> ItemKind;
    std::int32_t Layer = 0; // 1..16
    bool Transp = false;    // area drawn as outline only
    TByteEnum<TFrameStyle> FrameStyle;
    TItemText Text;
    std::int32_t Param1 = 0;
    std::int32_t Param2 = 0;
    std::int32_t Param3 = 0;
    TByteEnum<TCoordMode> CoordMode;
};
static_assert(std::is_trivially_copyable_v<TrcChartItem>);
static_assert(sizeof(TrcChartItem) == 104);
static_assert(offsetof(TrcChartItem, Tag) == 52 && offsetof(TrcChartItem, ItemKind) == 61 &&
              offsetof(TrcChartItem, Layer) == 64 && offsetof(TrcChartItem, Text) == 70 &&
              offsetof(TrcChartItem, Param1) == 88 && offsetof(TrcChartItem, CoordMode) == 100);

using TRcItemContainer = std::vector<TrcChartItem>;

// The long texts of one container, slots 1..50.
class TLongTextArray {
public:
    QString& operator[](int slot) { return FTexts[slot - 1]; }
    const QString& operator[](int slot) const { return FTexts[slot - 1]; }
    void Clear() { FTexts.fill(QString()); }

private:
    std::array<QString, MaxLongTexts> FTexts;
};
// The cleared item: coordinates 0, black, fill and highlight white, shadow grey, psSolid,
// layer 1, tkNone, cmAllWorld, everything else 0 or empty.
void ClearRcChartItem(TrcChartItem& item);

// ===========================================================================
// Binary item files
// ===========================================================================
// A header record (a cleared item with Text "[DATAFORMAT]" or "[ANNOFORMAT]", LWid -2, Param1
// the number N of item records, Param2 the number M of long-text lines), N item records of 104
// bytes (little-endian, the layout of TrcChartItem), then M lines of one byte a character, each
// ended by CR LF.

enum class TrcItemFileKind { Data, Anno };

// Results of reading an item file (the loaders return them, or the number of items).
constexpr int rcfFileError = -1;   // cannot be opened or read, or inconsistent with its header
constexpr int rcfWrongHeader = -2; // not an item file of the kind asked for

// The contents of an item file, checked.
struct TrcItemFile {
    std::vector<TrcChartItem> Items;
    // The long-text lines the file holds, at most MaxLongTexts (fewer when it ends early).
    QStringList LongTexts;
};

// Reads a whole item file of the given kind: 0 with File filled, or rcfFileError /
// rcfWrongHeader with File left empty. The header counts are believed only as far as the data
// holds them, and a long-text line of more than MaxLineBytes is an error (rcfFileError). The
// file is opened through the file gate (RtlFileGate.h): a pipe or a device is not opened. Records
// are read field by field: a text length above 15 reads as 15, a pen style or frame style out of
// range as psSolid or fsNone, Transp as non-zero. Kind and coordinate-mode bytes are kept (their
// consumers skip unknown values).
int ReadRcItemFile(const QString& FName, TrcItemFileKind Kind, TrcItemFile& File);
int ReadRcItemFile(QIODevice& Stream, TrcItemFileKind Kind, TrcItemFile& File);

// The bytes of an item file of Items[0 .. NumItems-1] and long-text slots 1..NumLongTexts. A
// CR LF inside a long text is written as LF so that it stays one line.
QByteArray EncodeRcItemFile(TrcItemFileKind Kind, const TrcChartItem* Items, int NumItems,
                            const TLongTextArray& LongTexts, int NumLongTexts);
// Writes those bytes through a replacement file (an older file stays whole on failure).
// Raises EInOutError naming FName.
void WriteRcItemFile(const QString& FName, TrcItemFileKind Kind, const TrcChartItem* Items,
                     int NumItems, const TLongTextArray& LongTexts, int NumLongTexts);

// One container of a chart and its long texts.
struct TrcItemStore {
    TRcItemContainer& Items;
    int& Count;
    int& Allocated;
    TLongTextArray& LongTexts;
    int& NumLongTexts;
};

// Puts a read file into a container: emptied first unless AppendIt; the file's items follow
// the items in use (the container sized exactly to them), its long-text lines take the slots
// after the B in use (slot B + k for line k, none beyond 50), and a text item's stored slot s
// becomes B + s when line s exists and B + s <= 50, otherwise 0 (it keeps its 15 characters).
void MergeRcItemFile(const TrcItemFile& File, bool AppendIt, const TrcItemStore& Store);

// ===========================================================================
// Description text
// ===========================================================================

// The description of an item: the parts Flags selects, joined by CR LF, in this order: bit 1
// the kind ("elemtype: "), bit 2 the main point and the second point, bit 8 the tag, bit 4 the
// colour and pen style, bit 16 the class; Flags -1 adds the kind's own lines.
QString ItemDescription(const TrcChartItem& Item, int Flags);
