// Dud_rchart items: the record's short text, the cleared record, binary item files and the
// description text of an item.

#include "Dud_rchart_item.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cstring>

// ---------------------------------------------------------------------------
// The short text of an item

void TItemText::Assign(const QString& s) {
    const QByteArray bytes = EncodeCodePage(QStringView(s).left(ItemShortTextLen));
    Length = static_cast<std::uint8_t>(bytes.size());
    std::memset(Chars, 0, sizeof Chars);
    std::memcpy(Chars, bytes.constData(), Length);
}

QString TItemText::ToString() const {
    // A length byte from a file may claim more than the field holds.
    return DecodeCodePage(Chars, std::min<int>(Length, ItemShortTextLen));
}

void ClearRcChartItem(TrcChartItem& item) {
    item = TrcChartItem{};
    item.FillColor = 0xFFFFFF;
    item.ShadowColor = 0x808080;
    item.HiLightColor = 0xFFFFFF;
    item.PenStyle = psSolid;
    item.ItemKind = tkNone;
    item.Layer = 1;
    item.FrameStyle = fsNone;
    item.CoordMode = cmAllWorld;
}

// ---------------------------------------------------------------------------
// Records on disk

namespace {

static_assert(std::endian::native == std::endian::little,
              "item records are stored little-endian, as they lie in memory here");

constexpr int RecordSize = 104;
static_assert(sizeof(TrcChartItem) == RecordSize);

bool IsTextItem(const TrcChartItem& item) {
    return item.ItemKind == tkText || item.ItemKind == tkTextOfs;
}

template <class T> T Field(const char* record, std::size_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

template <class T> void PutField(char* record, std::size_t offset, T value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// The record's fields at their offsets; padding stays zero.
void EncodeRecord(const TrcChartItem& it, char* out) {
    std::memset(out, 0, RecordSize);
    PutField(out, offsetof(TrcChartItem, x), it.x);
    PutField(out, offsetof(TrcChartItem, y), it.y);
    PutField(out, offsetof(TrcChartItem, x2), it.x2);
    PutField(out, offsetof(TrcChartItem, y2), it.y2);
    PutField(out, offsetof(TrcChartItem, Color), std::int32_t(it.Color));
    PutField(out, offsetof(TrcChartItem, FillColor), std::int32_t(it.FillColor));
    PutField(out, offsetof(TrcChartItem, ShadowColor), std::int32_t(it.ShadowColor));
    PutField(out, offsetof(TrcChartItem, HiLightColor), std::int32_t(it.HiLightColor));
    PutField(out, offsetof(TrcChartItem, PenStyle), it.PenStyle.Value);
    PutField(out, offsetof(TrcChartItem, Tag), it.Tag);
    PutField(out, offsetof(TrcChartItem, LWid), it.LWid);
    PutField(out, offsetof(TrcChartItem, ItemClass), it.ItemClass);
    PutField(out, offsetof(TrcChartItem, ItemKind), it.ItemKind.Value);
    PutField(out, offsetof(TrcChartItem, Layer), it.Layer);
    PutField(out, offsetof(TrcChartItem, Transp), std::uint8_t(it.Transp ? 1 : 0));
    PutField(out, offsetof(TrcChartItem, FrameStyle), it.FrameStyle.Value);
    PutField(out, offsetof(TrcChartItem, Text), it.Text.Length);
    std::memcpy(out + offsetof(TrcChartItem, Text) + 1, it.Text.Chars, ItemShortTextLen);
    PutField(out, offsetof(TrcChartItem, Param1), it.Param1);
    PutField(out, offsetof(TrcChartItem, Param2), it.Param2);
    PutField(out, offsetof(TrcChartItem, Param3), it.Param3);
    PutField(out, offsetof(TrcChartItem, CoordMode), it.CoordMode.Value);
}

// The record's fields, each made valid for its type: a bool byte is 0 or 1, enumerations
// without a fixed byte type stay inside their values, the text length inside its field.
TrcChartItem DecodeRecord(const char* in) {
    TrcChartItem it;
    it.x = Field<double>(in, offsetof(TrcChartItem, x));
    it.y = Field<double>(in, offsetof(TrcChartItem, y));
    it.x2 = Field<double>(in, offsetof(TrcChartItem, x2));
    it.y2 = Field<double>(in, offsetof(TrcChartItem, y2));
    it.Color = Field<std::int32_t>(in, offsetof(TrcChartItem, Color));
    it.FillColor = Field<std::int32_t>(in, offsetof(TrcChartItem, FillColor));
    it.ShadowColor = Field<std::int32_t>(in, offsetof(TrcChartItem, ShadowColor));
    it.HiLightColor = Field<std::int32_t>(in, offsetof(TrcChartItem, HiLightColor));
    const auto pen = Field<std::uint8_t>(in, offsetof(TrcChartItem, PenStyle));
    it.PenStyle.Value = pen <= psAlternate ? pen : std::uint8_t(psSolid);
    it.Tag = Field<std::int32_t>(in, offsetof(TrcChartItem, Tag));
    it.LWid = Field<std::int32_t>(in, offsetof(TrcChartItem, LWid));
    it.ItemClass = Field<std::uint8_t>(in, offsetof(TrcChartItem, ItemClass));
    it.ItemKind.Value = Field<std::uint8_t>(in, offsetof(TrcChartItem, ItemKind));
    it.Layer = Field<std::int32_t>(in, offsetof(TrcChartItem, Layer));
    it.Transp = Field<std::uint8_t>(in, offsetof(TrcChartItem, Transp)) != 0;
    const auto frame = Field<std::uint8_t>(in, offsetof(TrcChartItem, FrameStyle));
    it.FrameStyle.Value = frame <= fsEngraved ? frame : std::uint8_t(fsNone);
    it.Text.Length = std::min<std::uint8_t>(Field<std::uint8_t>(in, offsetof(TrcChartItem, Text)),
                                            ItemShortTextLen);
    std::memcpy(it.Text.Chars, in + offsetof(TrcChartItem, Text) + 1, ItemShortTextLen);
    it.Param1 = Field<std::int32_t>(in, offsetof(TrcChartItem, Param1));
    it.Param2 = Field<std::int32_t>(in, offsetof(TrcChartItem, Param2));
    it.Param3 = Field<std::int32_t>(in, offsetof(TrcChartItem, Param3));
    it.CoordMode.Value = Field<std::uint8_t>(in, offsetof(TrcChartItem, CoordMode));
    return it;
}

QByteArray HeaderText(TrcItemFileKind Kind) {
    return Kind == TrcItemFileKind::Data ? QByteArrayLiteral("[DATAFORMAT]")
                                         : QByteArrayLiteral("[ANNOFORMAT]");
}

} // namespace

// ---------------------------------------------------------------------------
// Reading

int ReadRcItemFile(QIODevice& Stream, TrcItemFileKind Kind, TrcItemFile& File) {
    File = TrcItemFile{};
    const qint64 size = Stream.size();
    char record[RecordSize];
    if (Stream.read(record, RecordSize) != RecordSize)
        return rcfFileError;
    const TrcChartItem header = DecodeRecord(record);
    const QByteArray text = HeaderText(Kind);
    if (header.Text.Length != text.size() ||
        std::memcmp(header.Text.Chars, text.constData(), std::size_t(text.size())) != 0 ||
        header.LWid >= 0)
        return rcfWrongHeader;
    const std::int64_t n = header.Param1;
    const std::int64_t m = header.Param2;
    // The records the header announces must be there: nothing is sized by a count alone.
    if (n < 0 || m < 0 || RecordSize * (n + 1) > size)
        return rcfFileError;

    TrcItemFile read;
    read.Items.reserve(std::size_t(n));
    for (std::int64_t i = 0; i < n; ++i) {
        if (Stream.read(record, RecordSize) != RecordSize)
            return rcfFileError;
        read.Items.push_back(DecodeRecord(record));
    }
    // Lines that would land beyond the last slot are not needed by any load.
    const std::int64_t wanted = std::min<std::int64_t>(m, MaxLongTexts);
    for (std::int64_t k = 1; k <= wanted && !Stream.atEnd(); ++k) {
        bool end = false;
        QString line;
        if (!ReadBoundedLnStream(Stream, MaxLineBytes, line, end, lemCRLF))
            return rcfFileError;
        read.LongTexts.append(line);
    }
    File = std::move(read);
    return 0;
}

int ReadRcItemFile(const QString& FName, TrcItemFileKind Kind, TrcItemFile& File) {
    File = TrcItemFile{};
    // Through the file gate: a pipe or a device is refused at once, a link another account put
    // in a shared folder is not followed.
    TGateFile opened = OpenFile(FName, TFileUse::Read);
    QFile f;
    if (!opened || !f.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return rcfFileError;
    opened.Take();
    return ReadRcItemFile(f, Kind, File);
}

// ---------------------------------------------------------------------------
// Writing

QByteArray EncodeRcItemFile(TrcItemFileKind Kind, const TrcChartItem* Items, int NumItems,
                            const TLongTextArray& LongTexts, int NumLongTexts) {
    NumItems = std::max(0, NumItems);
    NumLongTexts = std::clamp(NumLongTexts, 0, MaxLongTexts);
    QByteArray bytes;
    bytes.reserve(qsizetype(RecordSize) * (NumItems + 1));
    char record[RecordSize];

    TrcChartItem header;
    ClearRcChartItem(header);
    header.Text.Assign(QString::fromLatin1(HeaderText(Kind)));
    header.LWid = -2;
    header.Param1 = NumItems;
    header.Param2 = NumLongTexts;
    EncodeRecord(header, record);
    bytes.append(record, RecordSize);
    for (int i = 0; i < NumItems; ++i) {
        EncodeRecord(Items[i], record);
        bytes.append(record, RecordSize);
    }

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    for (int k = 1; k <= NumLongTexts; ++k) {
        // One byte a character (the low byte); a CR LF that the text holds, also one made of
        // high characters losing their high bytes, would end the line early and shift every
        // later text, so it is written as LF.
        QByteArray low;
        low.reserve(LongTexts[k].size());
        for (const QChar c : LongTexts[k])
            low.append(char(c.unicode() & 0xFF));
        low.replace("\r\n", "\n");
        WriteLnStream(buffer, QString::fromLatin1(low));
    }
    buffer.close();
    return bytes;
}

void WriteRcItemFile(const QString& FName, TrcItemFileKind Kind, const TrcChartItem* Items,
                     int NumItems, const TLongTextArray& LongTexts, int NumLongTexts) {
    WriteBytesReplacingFile(FName,
                            EncodeRcItemFile(Kind, Items, NumItems, LongTexts, NumLongTexts));
}

// ---------------------------------------------------------------------------
// Merging a read file into a container

void MergeRcItemFile(const TrcItemFile& File, bool AppendIt, const TrcItemStore& Store) {
    if (!AppendIt) {
        Store.Count = 0;
        Store.LongTexts.Clear();
        Store.NumLongTexts = 0;
    }
    const int b = std::clamp(Store.NumLongTexts, 0, MaxLongTexts);
    const int lines = int(File.LongTexts.size());
    const int n = int(File.Items.size());
    const int count = Store.Count;
    Store.Items.resize(std::size_t(std::max(1, count + n)));
    Store.Allocated = count + n;
    for (int i = 0; i < n; ++i) {
        TrcChartItem item = File.Items[std::size_t(i)];
        if (IsTextItem(item) && item.LWid != 0) {
            const int s = item.LWid;
            item.LWid = s >= 1 && s <= lines && b + s <= MaxLongTexts ? b + s : 0;
        }
        Store.Items[std::size_t(count + i)] = item;
    }
    Store.Count = count + n;
    for (int k = 1; k <= lines && b + k <= MaxLongTexts; ++k)
        Store.LongTexts[b + k] = File.LongTexts[k - 1];
    Store.NumLongTexts = std::min(MaxLongTexts, b + lines);
}

// ---------------------------------------------------------------------------
// Description

namespace {

// Names of the stored kinds; empty for tkNone, the two search filters and unknown values.
QString KindName(int kind) {
    static const char* const Names[NumItemKinds] = {"",
                                                    "tkMarkAt",
                                                    "tkLine",
                                                    "tkLineTo",
                                                    "tkRect",
                                                    "tkRectFrame",
                                                    "tk3DBar",
                                                    "tkText",
                                                    "tkMoveTo",
                                                    "tkEllipse",
                                                    "",
                                                    "",
                                                    "tkMoveRelPix",
                                                    "tkLineRelPix",
                                                    "tkArrow",
                                                    "tkDoubleArrow",
                                                    "tkTextOfs",
                                                    "tkRectRelPix",
                                                    "tkMarkEBar",
                                                    "tkLineOffs",
                                                    "tkArc",
                                                    "tkLineRelPixOrig",
                                                    "tkCursorVert",
                                                    "tkCursorHoriz"};
    return kind >= 0 && kind < NumItemKinds ? QString::fromLatin1(Names[kind]) : QString();
}

QString Num(double v) {
    return SigDigStr(v, 10, 5, true);
}

QString Pair(double a, double b) {
    return u'[' + Num(a) + u'/' + Num(b) + u']';
}

void KindLines(const TrcChartItem& it, QStringList& out) {
    const QString W = QStringLiteral("linewidth: ") + QString::number(it.LWid);
    const QString F = QStringLiteral("fillcolor: ") + Hex(it.FillColor, 8);
    const QString T = QStringLiteral("  transp.: ") + BoolToStr(it.Transp, 0);
    const auto textLines = [&] {
        out << QStringLiteral("     text: \"") + ReduceStringToAZ09(it.Text.ToString()) + u'"' +
                   (it.LWid > 0 ? QStringLiteral(" (abbrev.)") : QString())
            << QStringLiteral("     size: ") + QString::number(it.Param1)
            << QStringLiteral("    align: ") + QString::number(it.Param3);
    };
    switch (TrcItem(it.ItemKind)) {
    case tkMarkAt:
        out << QStringLiteral(" marktype: ") + QString::number(it.Param3);
        break;
    case tkLine:
        out << W << QStringLiteral(" endpoint: ") + Pair(it.x2, it.y2);
        break;
    case tkRect:
        out << W << QStringLiteral("   corner: ") + Pair(it.x2, it.y2) << F << T;
        break;
    case tkRectFrame:
        out << W << QStringLiteral("   corner: ") + Pair(it.x2, it.y2) << F;
        switch (TFrameStyle(it.FrameStyle)) {
        case fsLowered:
            out << QStringLiteral("frametype: rbLowered");
            break;
        case fsRaised:
            out << QStringLiteral("frametype: rbRaised");
            break;
        case fsEmbossed:
            out << QStringLiteral("frametype: rbEmbossed");
            break;
        case fsEngraved:
            out << QStringLiteral("frametype: rbEngraved");
            break;
        default:
            break;
        }
        out << QStringLiteral("shadowcol: ") + Hex(it.ShadowColor, 8)
            << QStringLiteral("hilitecol: ") + Hex(it.HiLightColor, 8);
        break;
    case tk3DBar:
        out << W << QStringLiteral(" endpoint: ") + Pair(it.x2, it.y2) << F
            << QStringLiteral("    depth: ") + QString::number(it.Param2)
            << QStringLiteral("    angle: ") + QString::number(it.Param1);
        break;
    case tkText:
        textLines();
        break;
    case tkTextOfs:
        textLines();
        out << QStringLiteral(" offset x: '") + SigDigStr(it.x2, 10, 0, true) + u'\''
            << QStringLiteral(" offset y: '") + SigDigStr(it.y2, 10, 0, true) + u'\'';
        break;
    case tkEllipse:
        out << W << QStringLiteral(" halfaxes: ") + Num(it.x2) + u' ' + Num(it.y2) << F << T;
        break;
    case tkArrow:
    case tkDoubleArrow:
        out << W << QStringLiteral("    arrow: ") + Pair(it.x2, it.y2) << F << T
            << QStringLiteral(" headsize: ") + QString::number(it.Param1);
        break;
    case tkRectRelPix:
        out << W
            << QStringLiteral("    dx/dy: ") + QString::number(it.Param1) + u'/' +
                   QString::number(it.Param2)
            << F << T;
        break;
    case tkMarkEBar:
        out << W << QStringLiteral("   errors: ") + Pair(it.x2, it.y2)
            << QStringLiteral(" marktype: ") + QString::number(it.Param3)
            << QStringLiteral("direction: ") + QString::number(it.Param1);
        break;
    case tkLineOffs:
        out << W << QStringLiteral(" endpoint: ") + Pair(it.x2, it.y2)
            << QStringLiteral("   offset: ") + Pair(it.Param1, it.Param2);
        break;
    case tkArc:
        out << W << QStringLiteral(" halfaxes: ") + Num(it.x2) + u' ' + Num(it.y2)
            << QStringLiteral("   angles: ") + SigDigStr(it.Param1 / 1e8, 16, 8, true) + u' ' +
                   SigDigStr(it.Param2 / 1e8, 16, 8, true);
        break;
    case tkLineRelPixOrig:
        out << W
            << QStringLiteral("    dx/dy: ") + SigDigStr(it.x2, 10, 0, true) + u'/' +
                   SigDigStr(it.y2, 10, 0, true);
        break;
    default:
        break;
    }
}

} // namespace

QString ItemDescription(const TrcChartItem& Item, int Flags) {
    QStringList parts;
    const TrcItem kind = Item.ItemKind;
    if (Flags & 1)
        parts << QStringLiteral("elemtype: ") + KindName(kind);
    if (Flags & 2) {
        QString main;
        if (kind == tkCursorVert)
            main = QStringLiteral(" position: [") + Num(Item.x) + u']';
        else if (kind == tkCursorHoriz)
            main = QStringLiteral(" position: [") + Num(Item.y) + u']';
        else if (kind == tkEllipse)
            main = QStringLiteral("   center: ") + Pair(Item.x, Item.y);
        else
            main = QStringLiteral(" startpnt: ") + Pair(Item.x, Item.y);
        if (Item.CoordMode == cmAllScreen || Item.CoordMode == cmScreenMainWorldSec)
            main += QStringLiteral(" (screen coords)");
        parts << main << QStringLiteral(" endpoint: ") + Pair(Item.x2, Item.y2);
    }
    if (Flags & 8)
        parts << QStringLiteral("      tag: ") + Hex(Item.Tag, 8);
    if (Flags & 4)
        parts << QStringLiteral("    color: ") + Hex(Item.Color, 8)
              << QStringLiteral(" penstyle: ") + Hex(Item.PenStyle.Value, 2);
    if (Flags & 16)
        parts << QStringLiteral(" classnum: ") + QString::number(Item.ItemClass);
    if (Flags == -1)
        KindLines(Item, parts);
    return parts.join(QStringLiteral("\r\n"));
}
