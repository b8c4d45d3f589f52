// The chart's item files: the binary data and annotation files (layout, round trip, loaders'
// results and long-text slots, hostile headers), copying annotations, and the description text.

#include "RChartTestChart.h"

#include "RtlExceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TFilesChart : public TTestChart {
public:
    using TCustomRChart::FNumAllocAnno;
};

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

template <class T> T At(const QByteArray& bytes, int offset) {
    T v;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

template <class T> void Put(QByteArray& bytes, int offset, T v) {
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

bool SameItem(const TrcChartItem& a, const TrcChartItem& b) {
    return a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2 && a.Color == b.Color &&
           a.FillColor == b.FillColor && a.ShadowColor == b.ShadowColor &&
           a.HiLightColor == b.HiLightColor && a.PenStyle.Value == b.PenStyle.Value &&
           a.Tag == b.Tag && a.LWid == b.LWid && a.ItemClass == b.ItemClass &&
           a.ItemKind.Value == b.ItemKind.Value && a.Layer == b.Layer && a.Transp == b.Transp &&
           a.FrameStyle.Value == b.FrameStyle.Value && a.Text.ToString() == b.Text.ToString() &&
           a.Param1 == b.Param1 && a.Param2 == b.Param2 && a.Param3 == b.Param3 &&
           a.CoordMode.Value == b.CoordMode.Value;
}

constexpr TrcItem StoredKinds[] = {
    tkMarkAt,         tkLine,       tkLineto,     tkRect,       tkRectFrame,  tk3DBar,
    tkText,           tkMoveTo,     tkEllipse,    tkMoveRelPix, tkLineRelPix, tkArrow,
    tkDoubleArrow,    tkTextOfs,    tkRectRelPix, tkMarkEBar,   tkLineOffs,   tkArc,
    tkLineRelPixOrig, tkCursorVert, tkCursorHoriz};

// Puts items into a container as the drawing operations leave them: every stored kind in
// every coordinate mode, every field set; text items take long texts 1, 2, ... in item order.
void FillContainer(TTestChart& c, bool Anno) {
    TRcItemContainer& items = Anno ? c.FAnnoContainer : c.FDataContainer;
    TLongTextArray& texts = Anno ? c.FLongTextsAnno : c.FLongTextsData;
    int& numTexts = Anno ? c.FNumLongTextsAnno : c.FNumLongTextsData;
    items.clear();
    int n = 0;
    for (const TrcItem kind : StoredKinds) {
        for (int mode = cmAllWorld; mode <= cmXWorldYScreen; ++mode, ++n) {
            TrcChartItem it;
            it.x = n + 0.25;
            it.y = -n * 1e-3;
            it.x2 = 1e300;
            it.y2 = -7.5;
            it.Color = 0x123456 + n;
            it.FillColor = 0x00FF00;
            it.ShadowColor = 0x010203;
            it.HiLightColor = 0x0A0B0C;
            it.PenStyle = TPenStyle(n % 9);
            it.Tag = -n;
            it.LWid = n % 5;
            it.ItemClass = std::uint8_t(n % 256);
            it.ItemKind = kind;
            it.Layer = 1 + n % 16;
            it.Transp = n % 2 == 1;
            it.FrameStyle = TFrameStyle(n % 6);
            it.Text.Assign(QStringLiteral("Text_%1_äbcdefghij").arg(n));
            it.Param1 = n * 1000;
            it.Param2 = -n;
            it.Param3 = 7;
            it.CoordMode = TCoordMode(mode);
            if (kind == tkText || kind == tkTextOfs) {
                ++numTexts;
                it.LWid = numTexts;
                texts[numTexts] = QStringLiteral("long text number %1, ÿ and more").arg(numTexts);
            }
            items.push_back(it);
        }
    }
    (Anno ? c.FNumAnnoItems : c.FNumChartItems) = n;
}

// Data items with a long text each, through the drawing operations.
void AddTexts(TTestChart& c, int count, const QString& prefix) {
    for (int i = 1; i <= count; ++i)
        c.Text(double(i), 0.0, 10, prefix + QStringLiteral(" long text number %1").arg(i));
}

// What a failed load must leave alone.
struct TSnapshot {
    int Items;
    int Annos;
    int Texts;
    QString FirstText;
    TrcChartItem First;
    int Lines;
    explicit TSnapshot(const TTestChart& c)
        : Items(c.NumItems()), Annos(c.NumAnnos()), Texts(c.FNumLongTextsData),
          FirstText(c.FLongTextsData[1]), First(c.GetChartItem(0)), Lines(c.GetItemCount(tkLine)) {}
    bool operator==(const TSnapshot& o) const {
        return Items == o.Items && Annos == o.Annos && Texts == o.Texts &&
               FirstText == o.FirstText && SameItem(First, o.First) && Lines == o.Lines;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Layout and round trip

TEST(RChartFiles, EmptyChartWritesTheHeaderAloneAndLoadsBackEmpty) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("empty.dat"));
    TTestChart c;
    c.SaveData(name);
    const QByteArray b = ReadAll(name);
    ASSERT_EQ(b.size(), 104);
    EXPECT_EQ(At<std::uint8_t>(b, 70), 12);
    EXPECT_EQ(b.mid(71, 12), QByteArray("[DATAFORMAT]"));
    EXPECT_EQ(At<std::int32_t>(b, 56), -2);
    EXPECT_EQ(At<std::int32_t>(b, 88), 0);
    EXPECT_EQ(At<std::int32_t>(b, 92), 0);
    EXPECT_EQ(At<std::int32_t>(b, 36), 0xFFFFFF);
    EXPECT_EQ(At<std::int32_t>(b, 40), 0x808080);
    EXPECT_EQ(At<std::int32_t>(b, 44), 0xFFFFFF);
    EXPECT_EQ(At<std::int32_t>(b, 64), 1);

    c.Line(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(c.LoadData(name, false), 0);
    EXPECT_EQ(c.NumItems(), 0);
    EXPECT_EQ(c.GetItemCount(tkLine), 0);
}

TEST(RChartFiles, EveryKindInEveryModeRoundTripsFieldByField) {
    QTemporaryDir dir;
    for (const bool anno : {false, true}) {
        SCOPED_TRACE(anno ? "annotations" : "data");
        const QString name = dir.filePath(anno ? QStringLiteral("a.ann") : QStringLiteral("d.dat"));
        TTestChart src;
        FillContainer(src, anno);
        anno ? src.SaveAnno(name) : src.SaveData(name);
        EXPECT_EQ(ReadAll(name).mid(71, 12),
                  anno ? QByteArray("[ANNOFORMAT]") : QByteArray("[DATAFORMAT]"));

        TTestChart dst;
        const int n = anno ? dst.LoadAnno(name, false) : dst.LoadData(name, false);
        ASSERT_EQ(n, int(std::size(StoredKinds)) * 6);
        ASSERT_EQ(anno ? dst.NumAnnos() : dst.NumItems(), n);
        for (int i = 0; i < n; ++i) {
            const TrcChartItem a = anno ? src.GetAnnoItem(i) : src.GetChartItem(i);
            const TrcChartItem b = anno ? dst.GetAnnoItem(i) : dst.GetChartItem(i);
            EXPECT_TRUE(SameItem(a, b)) << "item " << i;
            EXPECT_EQ(anno ? dst.GetAnnoLongText(i) : dst.GetDataLongText(i),
                      anno ? src.GetAnnoLongText(i) : src.GetDataLongText(i))
                << "item " << i;
        }
        EXPECT_EQ(anno ? dst.FNumLongTextsAnno : dst.FNumLongTextsData, 12);
        if (!anno) {
            for (const TrcItem kind : StoredKinds)
                EXPECT_EQ(dst.GetItemCount(kind), 6) << kind;
        }
    }
}

TEST(RChartFiles, LongTextWithCrLfStaysOneLineAndLaterTextsKeepTheirItems) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("crlf.dat"));
    TTestChart c;
    c.Text(1.0, 1.0, 10, QStringLiteral("first line\r\nsecond line of the first text"));
    // U+010D U+010A lose their high bytes on writing and would form a CR LF pair too.
    c.Text(2.0, 1.0, 10, QStringLiteral("high \u010D\u010A characters in the second text"));
    c.Text(3.0, 1.0, 10, QStringLiteral("the third text, plain and long"));
    c.SaveData(name);
    TTestChart d;
    ASSERT_EQ(d.LoadData(name, false), 3);
    EXPECT_EQ(d.GetDataLongText(0), QStringLiteral("first line\nsecond line of the first text"));
    EXPECT_EQ(d.GetDataLongText(1), QStringLiteral("high \n characters in the second text"));
    EXPECT_EQ(d.GetDataLongText(2), QStringLiteral("the third text, plain and long"));
}

// ---------------------------------------------------------------------------
// Loaders

TEST(RChartFiles, FailedLoadsReportAndLeaveTheChartAlone) {
    QTemporaryDir dir;
    TTestChart src;
    src.Line(1.0, 2.0, 3.0, 4.0);
    AddTexts(src, 2, QStringLiteral("src"));
    const QString data = dir.filePath(QStringLiteral("good.dat"));
    src.SaveData(data);
    const QByteArray good = ReadAll(data);

    const auto variant = [&](const char* file, const std::function<void(QByteArray&)>& change) {
        QByteArray b = good;
        change(b);
        const QString name = dir.filePath(QString::fromLatin1(file));
        WriteAll(name, b);
        return name;
    };
    struct Case {
        const char* Why;
        QString File;
        bool Anno;
        int Expected;
    };
    const Case cases[] = {
        {"a data file read as annotations", data, true, -2},
        {"header LWid 0", variant("lwid0.dat", [](QByteArray& b) { Put<std::int32_t>(b, 56, 0); }),
         false, -2},
        {"header text one letter off", variant("text.dat", [](QByteArray& b) { b[75] = 'X'; }),
         false, -2},
        {"missing file", dir.filePath(QStringLiteral("none.dat")), false, -1},
        {"shorter than a header", variant("short.dat", [](QByteArray& b) { b.truncate(50); }),
         false, -1},
        {"fewer records than announced",
         variant("trunc.dat", [](QByteArray& b) { b.truncate(104 * 3 + 20); }), false, -1},
        {"a huge item count",
         variant("huge.dat", [](QByteArray& b) { Put<std::int32_t>(b, 88, 0x7FFFFFFF); }), false,
         -1},
        {"a negative item count",
         variant("negn.dat", [](QByteArray& b) { Put<std::int32_t>(b, 88, -1); }), false, -1},
        {"a negative line count",
         variant("negm.dat", [](QByteArray& b) { Put<std::int32_t>(b, 92, -5); }), false, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        for (const bool append : {false, true}) {
            TTestChart c;
            c.Line(9.0, 9.0, 8.0, 8.0);
            AddTexts(c, 1, QStringLiteral("mine"));
            c.SetAnnoMode(true);
            c.MarkAt(1, 1, 1);
            c.SetAnnoMode(false);
            const TSnapshot before(c);
            EXPECT_EQ(k.Anno ? c.LoadAnno(k.File, append) : c.LoadData(k.File, append), k.Expected);
            EXPECT_TRUE(TSnapshot(c) == before);
        }
    }
}

TEST(RChartFiles, AppendingPlacesItemsAndLongTextsAfterThoseInUse) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("two.dat"));
    TTestChart src;
    AddTexts(src, 2, QStringLiteral("file"));
    src.Line(0.0, 0.0, 1.0, 1.0);
    src.SaveData(name);

    TTestChart c;
    AddTexts(c, 2, QStringLiteral("mine"));
    c.Line(5.0, 5.0, 6.0, 6.0);
    ASSERT_EQ(c.LoadData(name, true), 3);
    ASSERT_EQ(c.NumItems(), 6);
    EXPECT_EQ(c.GetChartItem(3).x, 1.0);
    EXPECT_EQ(c.GetChartItem(3).LWid, 3);
    EXPECT_EQ(c.GetChartItem(4).LWid, 4);
    EXPECT_EQ(c.GetDataLongText(0), QStringLiteral("mine long text number 1"));
    EXPECT_EQ(c.GetDataLongText(3), QStringLiteral("file long text number 1"));
    EXPECT_EQ(c.GetDataLongText(4), QStringLiteral("file long text number 2"));
    EXPECT_EQ(c.FNumLongTextsData, 4);
    // Per-kind counts: the file's added to those in use.
    EXPECT_EQ(c.GetItemCount(tkText), 4);
    EXPECT_EQ(c.GetItemCount(tkLine), 2);
    // A chart sharing the data sees what was loaded.
    TTestChart user;
    user.SetUseDataOf(&c);
    ASSERT_EQ(c.LoadData(name, true), 3);
    EXPECT_EQ(user.NumItems(), 9);
    EXPECT_EQ(user.GetDataLongText(6), QStringLiteral("file long text number 1"));
    EXPECT_EQ(user.GetItemCount(tkText), 6);
    // Replacing: the file's counts alone.
    user.SetUseDataOf(nullptr);
    ASSERT_EQ(c.LoadData(name, false), 3);
    EXPECT_EQ(c.GetItemCount(tkText), 2);
    EXPECT_EQ(c.GetItemCount(tkLine), 1);
    EXPECT_EQ(c.GetDataLongText(1), QStringLiteral("file long text number 2"));
}

TEST(RChartFiles, LongTextsBeyondTheLastSlotKeepTheirShortText) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("two.dat"));
    TTestChart src;
    AddTexts(src, 2, QStringLiteral("file"));
    src.SaveData(name);

    TTestChart c;
    AddTexts(c, 49, QStringLiteral("mine"));
    ASSERT_EQ(c.LoadData(name, true), 2);
    EXPECT_EQ(c.GetChartItem(49).LWid, 50);
    EXPECT_EQ(c.GetDataLongText(49), QStringLiteral("file long text number 1"));
    EXPECT_EQ(c.GetChartItem(50).LWid, 0);
    EXPECT_EQ(c.GetDataLongText(50), QStringLiteral("file long text "));
    EXPECT_EQ(c.FNumLongTextsData, 50);
}

TEST(RChartFiles, ForeignBytesInRecordsReadAsValidFields) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("odd.dat"));
    TTestChart src;
    src.Text(1.0, 1.0, 10, QStringLiteral("short"));
    src.Line(0.0, 0.0, 1.0, 1.0);
    src.SaveData(name);
    QByteArray b = ReadAll(name);
    const int r1 = 104;
    Put<std::uint8_t>(b, r1 + 70, 200);     // text length
    Put<std::uint8_t>(b, r1 + 48, 77);      // pen style
    Put<std::uint8_t>(b, r1 + 69, 9);       // frame style
    Put<std::uint8_t>(b, r1 + 68, 5);       // Transp
    Put<std::int32_t>(b, r1 + 56, 40);      // a long-text slot the file has no line for
    Put<std::uint8_t>(b, 2 * r1 + 61, 250); // kind
    Put<std::uint8_t>(b, 2 * r1 + 100, 99); // coordinate mode
    WriteAll(name, b);

    TTestChart c;
    ASSERT_EQ(c.LoadData(name, false), 2);
    const TrcChartItem t = c.GetChartItem(0);
    EXPECT_EQ(t.Text.Length, 15);
    EXPECT_EQ(TPenStyle(t.PenStyle), psSolid);
    EXPECT_EQ(TFrameStyle(t.FrameStyle), fsNone);
    EXPECT_TRUE(t.Transp);
    EXPECT_EQ(t.LWid, 0);
    EXPECT_EQ(c.GetChartItem(1).ItemKind.Value, 250);
    EXPECT_EQ(c.GetItemCount(tkText), 1);
    EXPECT_EQ(c.GetItemCount(tkLine), 0);
    EXPECT_EQ(ItemDescription(c.GetChartItem(1), -1).left(10), QStringLiteral("elemtype: "));
}

// ---------------------------------------------------------------------------
// Copying annotations

TEST(RChartFiles, CopyAnnoFromSelectsByClassAndGivesTextsNewSlots) {
    TFilesChart src;
    src.SetAnnoMode(true);
    for (int cls = 1; cls <= 3; ++cls) {
        src.SetClassDefault(std::uint8_t(cls));
        src.MarkAt(cls, cls, 1);
        src.Text(cls, 10, 10, QStringLiteral("source annotation text %1").arg(cls));
    }
    TFilesChart dst;
    dst.SetAnnoMode(true);
    dst.Text(0, 0, 10, QStringLiteral("a text of the destination"));

    dst.CopyAnnoFrom(&src, {}, true);
    ASSERT_EQ(dst.NumAnnos(), 7);
    EXPECT_EQ(dst.GetAnnoItem(2).LWid, 2);
    EXPECT_EQ(dst.GetAnnoLongText(2), QStringLiteral("source annotation text 1"));
    EXPECT_EQ(dst.GetAnnoLongText(6), QStringLiteral("source annotation text 3"));
    EXPECT_EQ(dst.GetAnnoLongText(0), QStringLiteral("a text of the destination"));
    EXPECT_EQ(dst.FNumLongTextsAnno, 4);

    // Class 2 listed twice: its two annotations reserved twice, copied once.
    dst.CopyAnnoFrom(&src, {2, 2}, false);
    ASSERT_EQ(dst.NumAnnos(), 2);
    EXPECT_EQ(dst.FNumAllocAnno, 4);
    EXPECT_EQ(dst.GetAnnoItem(0).ItemClass, 2);
    EXPECT_EQ(dst.GetAnnoItem(1).LWid, 1);
    EXPECT_EQ(dst.GetAnnoLongText(1), QStringLiteral("source annotation text 2"));
    EXPECT_EQ(dst.FNumLongTextsAnno, 1);

    dst.CopyAnnoFrom(nullptr, {}, false);
    EXPECT_EQ(dst.NumAnnos(), 2);
}

// ---------------------------------------------------------------------------
// Description text

TEST(RChartFiles, DescriptionFileOfOneLine) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("desc.txt"));
    TTestChart c;
    c.SetDataColor(0);
    c.SetLineWidth(1);
    c.Line(1.5, 2.0, 30000.0, -0.001);
    c.SaveDataASC(name);
    const QList<QByteArray> lines = ReadAll(name).split('\n');
    const QList<QByteArray> expected = {"\r",
                                        "------ item 0 ------\r",
                                        "  elemtype: tkLine\r",
                                        " startpnt: [1.5000/2.0000]\r",
                                        " endpoint: [30000/-0.0010000]\r",
                                        "      tag: 00000000\r",
                                        "    color: 00000000\r",
                                        " penstyle: 00\r",
                                        " classnum: 0\r",
                                        "linewidth: 1\r",
                                        " endpoint: [30000/-0.0010000]\r",
                                        ""};
    EXPECT_EQ(lines, expected);

    TrcChartItem none;
    TCustomRChart::ClearChartItem(none);
    EXPECT_EQ(ItemDescription(none, 1), QStringLiteral("elemtype: "));
}

TEST(RChartFiles, DescriptionsOfKindsAndScreenCoordinates) {
    TrcChartItem it;
    TCustomRChart::ClearChartItem(it);
    struct Case {
        TrcItem Kind;
        TCoordMode Mode;
        int Flags;
        const char* Expected;
    };
    it.x = 3;
    it.y = 4;
    it.x2 = 5;
    it.y2 = -6;
    it.LWid = 2;
    it.Param1 = 7;
    it.Param2 = 8;
    it.Param3 = 9;
    it.Tag = 0x1AB;
    it.FrameStyle = fsEmbossed;
    it.Text.Assign(QStringLiteral("a b!c"));
    // Coordinates with 5 significant digits.
    const Case cases[] = {
        {tkCursorVert, cmAllWorld, 2, " position: [3.0000]\r\n endpoint: [5.0000/-6.0000]"},
        {tkCursorHoriz, cmAllScreen, 2,
         " position: [4.0000] (screen coords)\r\n endpoint: [5.0000/-6.0000]"},
        {tkEllipse, cmScreenMainWorldSec, 2,
         "   center: [3.0000/4.0000] (screen coords)\r\n endpoint: [5.0000/-6.0000]"},
        {tkLine, cmXScreenYWorld, 8 | 16, "      tag: 000001AB\r\n classnum: 0"},
        {tkText, cmAllWorld, -1,
         "elemtype: tkText\r\n startpnt: [3.0000/4.0000]\r\n endpoint: [5.0000/-6.0000]\r\n"
         "      tag: 000001AB\r\n    color: 00000000\r\n penstyle: 00\r\n classnum: 0\r\n"
         "     text: \"a_b_c\" (abbrev.)\r\n     size: 7\r\n    align: 9"},
        {tkRectFrame, cmAllWorld, -1,
         "elemtype: tkRectFrame\r\n startpnt: [3.0000/4.0000]\r\n endpoint: [5.0000/-6.0000]\r\n"
         "      tag: 000001AB\r\n    color: 00000000\r\n penstyle: 00\r\n classnum: 0\r\n"
         "linewidth: 2\r\n   corner: [5.0000/-6.0000]\r\nfillcolor: 00FFFFFF\r\n"
         "frametype: rbEmbossed\r\nshadowcol: 00808080\r\nhilitecol: 00FFFFFF"},
        {tkLineOffs, cmAllWorld, 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.Kind));
        it.ItemKind = k.Kind;
        it.CoordMode = k.Mode;
        EXPECT_EQ(ItemDescription(it, k.Flags).toStdString(), k.Expected);
    }
}

// ---------------------------------------------------------------------------
// Unwritable targets

TEST(RChartFiles, UnwritableTargetsRaiseInOutErrors) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/file.dat"));
    TTestChart c;
    c.Line(1.0, 1.0, 2.0, 2.0);
    EXPECT_THROW(c.SaveData(bad), EInOutError);
    EXPECT_THROW(c.SaveAnno(bad), EInOutError);
    EXPECT_THROW(c.SaveDataASC(bad), EInOutError);
    EXPECT_THROW(c.SaveData(dir.path()), EInOutError);
}
