// The chart's item store: container bounds and growth, long texts, per-kind counts, clearing,
// and which switches repaint.

#include "RChartTestChart.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TItemsChart : public TTestChart {
public:
    using TCustomRChart::FInvalidDataBmp;
    using TCustomRChart::FNumAllocAnno;
};

QString Chars(int n, QChar first = u'a') {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(first.unicode() + i % 26);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Single items and containers

TEST(RChartItems, IndicesOutsideTheContainersReadNoItemAndIgnoreWrites) {
    TItemsChart c;
    c.Line(1.0, 2.0, 3.0, 4.0);
    c.SetAnnoMode(true);
    c.MarkAt(5, 6, 1);
    TrcChartItem item;
    TCustomRChart::ClearChartItem(item);
    item.ItemKind = tkEllipse;
    item.x = 99;
    for (const int idx : {-1, 1, 1000}) {
        EXPECT_EQ(TrcItem(c.GetChartItem(idx).ItemKind), tkNone) << idx;
        EXPECT_EQ(TrcItem(c.GetAnnoItem(idx).ItemKind), tkNone) << idx;
        c.SetChartItem(idx, item);
        c.SetAnnoItem(idx, item);
        EXPECT_EQ(c.GetDataLongText(idx), QString());
        c.SetDataLongText(idx, QStringLiteral("x"));
    }
    EXPECT_EQ(c.NumItems(), 1);
    EXPECT_EQ(c.NumAnnos(), 1);
    EXPECT_EQ(c.FDataContainer[1].x, 0.0);
    EXPECT_EQ(c.FAnnoContainer[1].x, 0.0);
    EXPECT_EQ(c.GetChartItem(0).x, 1.0);
    EXPECT_EQ(c.GetAnnoItem(0).x, 5.0);

    // Inside, the whole record is written; counts are not touched.
    c.SetChartItem(0, item);
    EXPECT_EQ(TrcItem(c.GetChartItem(0).ItemKind), tkEllipse);
    EXPECT_EQ(c.GetChartItem(0).x, 99.0);
    EXPECT_EQ(c.GetItemCount(tkLine), 1);
    EXPECT_EQ(c.GetItemCount(tkEllipse), 0);
}

TEST(RChartItems, ClearChartItemGivesTheClearedValues) {
    TrcChartItem it;
    std::memset(static_cast<void*>(&it), 0x5A, sizeof it);
    TCustomRChart::ClearChartItem(it);
    EXPECT_EQ(it.x, 0.0);
    EXPECT_EQ(it.y, 0.0);
    EXPECT_EQ(it.x2, 0.0);
    EXPECT_EQ(it.y2, 0.0);
    EXPECT_EQ(it.Color, 0);
    EXPECT_EQ(it.FillColor, 0xFFFFFF);
    EXPECT_EQ(it.ShadowColor, 0x808080);
    EXPECT_EQ(it.HiLightColor, 0xFFFFFF);
    EXPECT_EQ(TPenStyle(it.PenStyle), psSolid);
    EXPECT_EQ(it.Tag, 0);
    EXPECT_EQ(it.LWid, 0);
    EXPECT_EQ(it.ItemClass, 0);
    EXPECT_EQ(TrcItem(it.ItemKind), tkNone);
    EXPECT_EQ(it.Layer, 1);
    EXPECT_FALSE(it.Transp);
    EXPECT_EQ(TFrameStyle(it.FrameStyle), fsNone);
    EXPECT_EQ(it.Text.Length, 0);
    EXPECT_EQ(it.Param1, 0);
    EXPECT_EQ(it.Param2, 0);
    EXPECT_EQ(it.Param3, 0);
    EXPECT_EQ(TCoordMode(it.CoordMode), cmAllWorld);
    // The record read for an index outside is a cleared one.
    TItemsChart c;
    EXPECT_EQ(c.GetChartItem(0).FillColor, 0xFFFFFF);
    EXPECT_EQ(c.GetChartItem(0).Layer, 1);
}

TEST(RChartItems, ContainersGrowByAllocSizeAndStartAgainAfterClearing) {
    TItemsChart c;
    EXPECT_EQ(c.FNumAllocData, 0);
    EXPECT_EQ(c.FDataContainer.size(), 1u);
    for (int i = 0; i < 1000; ++i)
        c.DrawTo(double(i), 0.0);
    EXPECT_EQ(c.FNumAllocData, 1000);
    c.DrawTo(1000.0, 0.0);
    EXPECT_EQ(c.NumItems(), 1001);
    EXPECT_EQ(c.FNumAllocData, 2000);
    EXPECT_EQ(c.FDataContainer.size(), 2000u);
    EXPECT_EQ(c.GetChartItem(999).x, 999.0);
    EXPECT_EQ(c.GetChartItem(1000).x, 1000.0);

    c.ClearGraf();
    EXPECT_EQ(c.NumItems(), 0);
    EXPECT_EQ(c.FNumAllocData, 0);
    EXPECT_EQ(c.FDataContainer.size(), 1u);
    c.SetAllocSize(7);
    c.DrawTo(1.0, 1.0);
    EXPECT_EQ(c.FNumAllocData, 7);
    EXPECT_EQ(c.FDataContainer.size(), 7u);

    // The annotation container grows the same way, on its own.
    c.SetAnnoMode(true);
    for (int i = 0; i < 8; ++i)
        c.MarkAt(i, i, 1);
    EXPECT_EQ(c.NumAnnos(), 8);
    EXPECT_EQ(c.FNumAllocAnno, 14);
    EXPECT_EQ(c.FNumAllocData, 7);
    c.ClearAnnotations();
    EXPECT_EQ(c.NumAnnos(), 0);
    EXPECT_EQ(c.FNumAllocAnno, 0);
    EXPECT_EQ(c.FAnnoContainer.size(), 1u);
}

TEST(RChartItems, AllocSizeAndClassDefaultIgnoreValuesOutsideTheirRange) {
    TItemsChart c;
    for (const int bad : {0, -1, 1000001}) {
        c.SetAllocSize(bad);
        EXPECT_EQ(c.AllocSize(), 1000) << bad;
    }
    c.SetAllocSize(1);
    EXPECT_EQ(c.AllocSize(), 1);
    c.SetAllocSize(1000000);
    EXPECT_EQ(c.AllocSize(), 1000000);

    c.SetClassDefault(254);
    c.SetClassDefault(255);
    EXPECT_EQ(c.ClassDefault(), 254);
    c.Line(0.0, 0.0, 1.0, 1.0);
    EXPECT_EQ(c.GetChartItem(0).ItemClass, 254);
}

TEST(RChartItems, TypeOfFirstAndLastItem) {
    TItemsChart c;
    EXPECT_EQ(c.GetTypeOfFirstItem(), tkNone);
    EXPECT_EQ(c.GetTypeOfLastItem(), tkNone);
    c.MoveTo(0.0, 0.0);
    c.DrawTo(1.0, 1.0);
    c.SetAnnoMode(true);
    c.Ellipse(0, 0, 1, 1);
    EXPECT_EQ(c.GetTypeOfFirstItem(), tkMoveTo);
    EXPECT_EQ(c.GetTypeOfLastItem(), tkLineto);
}

// ---------------------------------------------------------------------------
// Long texts

TEST(RChartItems, TextsLongerThan15CharactersTakeALongTextSlot) {
    TItemsChart c;
    c.Text(1.0, 2.0, 10, Chars(15));
    c.Text(1.0, 2.0, 10, Chars(16));
    c.Text(1.0, 2.0, 10, QString());
    EXPECT_EQ(c.GetChartItem(0).LWid, 0);
    EXPECT_EQ(c.GetChartItem(0).Text.ToString(), Chars(15));
    EXPECT_EQ(c.GetDataLongText(0), Chars(15));
    EXPECT_EQ(c.GetChartItem(1).LWid, 1);
    EXPECT_EQ(c.GetChartItem(1).Text.ToString(), Chars(15));
    EXPECT_EQ(c.GetDataLongText(1), Chars(16));
    EXPECT_EQ(c.GetDataLongText(2), QString());
    EXPECT_EQ(c.FNumLongTextsData, 1);
    // Items that are not texts have no text.
    c.Line(0.0, 0.0, 1.0, 1.0);
    c.SetDataLongText(3, Chars(20));
    EXPECT_EQ(c.GetDataLongText(3), QString());
    EXPECT_EQ(c.FNumLongTextsData, 1);
}

TEST(RChartItems, The51stLongTextKeeps15Characters) {
    TItemsChart c;
    for (int i = 0; i < 51; ++i)
        c.Text(1.0, 2.0, 10, Chars(20, QChar(u'A' + i % 26)));
    EXPECT_EQ(c.GetChartItem(49).LWid, 50);
    EXPECT_EQ(c.GetDataLongText(49), Chars(20, QChar(u'A' + 49 % 26)));
    EXPECT_EQ(c.GetChartItem(50).LWid, 0);
    EXPECT_EQ(c.GetDataLongText(50), Chars(15, QChar(u'A' + 50 % 26)));
    EXPECT_EQ(c.FNumLongTextsData, 50);
    // An item that has a slot still takes a new long text into it.
    c.SetDataLongText(3, Chars(30));
    EXPECT_EQ(c.GetChartItem(3).LWid, 4);
    EXPECT_EQ(c.GetDataLongText(3), Chars(30));
    // One without a slot gets none.
    c.SetDataLongText(50, Chars(30));
    EXPECT_EQ(c.GetChartItem(50).LWid, 0);
    EXPECT_EQ(c.GetDataLongText(50), Chars(15));
}

TEST(RChartItems, AShortTextDropsTheLongTextButItsSlotStaysUsed) {
    TItemsChart c;
    c.Text(1.0, 2.0, 10, Chars(16));
    c.SetDataLongText(0, QStringLiteral("short"));
    EXPECT_EQ(c.GetChartItem(0).LWid, 0);
    EXPECT_EQ(c.GetDataLongText(0), QStringLiteral("short"));
    EXPECT_EQ(c.FNumLongTextsData, 1);
    c.SetDataLongText(0, Chars(17));
    EXPECT_EQ(c.GetChartItem(0).LWid, 2);
    EXPECT_EQ(c.GetDataLongText(0), Chars(17));
}

TEST(RChartItems, DataAndAnnotationLongTextsAreSeparateTables) {
    TItemsChart c;
    c.Text(1.0, 2.0, 10, Chars(16));
    c.Text(1.0, 2.0, 10, Chars(17));
    c.SetAnnoMode(true);
    c.Text(1, 2, 10, Chars(18));
    EXPECT_EQ(c.GetAnnoItem(0).LWid, 1);
    EXPECT_EQ(c.GetAnnoLongText(0), Chars(18));
    EXPECT_EQ(c.FNumLongTextsAnno, 1);
    EXPECT_EQ(c.FNumLongTextsData, 2);
    c.SetAnnoLongText(0, Chars(19));
    EXPECT_EQ(c.GetAnnoLongText(0), Chars(19));
    EXPECT_EQ(c.GetDataLongText(0), Chars(16));
}

TEST(RChartItems, CharactersOutsideTheCodePageBecomeQuestionMarksInTheShortText) {
    TItemsChart c;
    const QString text = QStringLiteral("Ωmega Ä 3C273 wavelength");
    c.Text(1.0, 2.0, 10, text);
    EXPECT_EQ(c.GetChartItem(0).Text.ToString(), QStringLiteral("?mega Ä 3C273 w"));
    EXPECT_EQ(c.GetDataLongText(0), text);
}

// A text item's LWid may come from SetChartItem or a file; one that names no used slot reads
// and writes as no long text, and nothing outside the table is touched.
TEST(RChartItems, ALongTextNumberThatNamesNoUsedSlotMeansNoLongText) {
    for (const int lwid : {2, 50, 51, 1000000, -1, -2}) {
        SCOPED_TRACE(lwid);
        TItemsChart c;
        c.Text(1.0, 2.0, 10, Chars(16));
        TrcChartItem item = c.GetChartItem(0);
        item.LWid = lwid;
        c.SetChartItem(0, item);
        EXPECT_EQ(c.GetDataLongText(0), Chars(15));
        c.SetDataLongText(0, Chars(20));
        EXPECT_EQ(c.GetChartItem(0).LWid, 2);
        EXPECT_EQ(c.GetDataLongText(0), Chars(20));
        EXPECT_EQ(c.FLongTextsData[1], Chars(16));
    }
}

TEST(RChartItems, AShortTextLengthBeyondTheFieldReadsAtMost15Characters) {
    TrcChartItem item{};
    item.Text.Assign(Chars(15));
    item.Text.Length = 200;
    EXPECT_EQ(item.Text.ToString(), Chars(15));
}

// ---------------------------------------------------------------------------
// Counts and clearing

TEST(RChartItems, PerKindCountsCountDataItemsOnly) {
    TItemsChart c;
    for (int i = 0; i < 3; ++i)
        c.Line(0.0, 0.0, 1.0, 1.0);
    c.MarkAt(1.0, 1.0, 2);
    c.SetAnnoMode(true);
    c.Line(0, 0, 1, 1);
    c.Text(1, 1, 8, QStringLiteral("anno"));
    EXPECT_EQ(c.GetItemCount(tkLine), 3);
    EXPECT_EQ(c.GetItemCount(tkMarkAt), 1);
    EXPECT_EQ(c.GetItemCount(tkText), 0);
    EXPECT_EQ(c.GetItemCount(tkEverything), 0);
}

TEST(RChartItems, ClearGrafEmptiesDataOnlyAndClearAnnotationsAnnotationsOnly) {
    TItemsChart c;
    c.Line(0.0, 0.0, 1.0, 1.0);
    c.Text(1.0, 2.0, 10, Chars(16));
    c.SetAnnoMode(true);
    c.Text(1, 2, 10, Chars(17));
    c.SetAnnoMode(false);

    c.ClearGraf();
    EXPECT_EQ(c.NumItems(), 0);
    for (int k = 0; k < NumItemKinds; ++k)
        EXPECT_EQ(c.GetItemCount(TrcItem(k)), 0) << k;
    EXPECT_EQ(c.NumAnnos(), 1);
    EXPECT_EQ(c.GetAnnoLongText(0), Chars(17));
    EXPECT_EQ(c.FNumLongTextsAnno, 1);

    c.Rectangle(0.0, 0.0, 1.0, 1.0);
    c.ClearAnnotations();
    EXPECT_EQ(c.NumAnnos(), 0);
    EXPECT_EQ(c.FNumLongTextsAnno, 0);
    EXPECT_EQ(c.FLongTextsAnno[1], QString());
    EXPECT_EQ(c.NumItems(), 1);
    EXPECT_EQ(c.GetItemCount(tkRect), 1);
}

// No data item refers to the old long texts after ClearGraf, so their slots are free again:
// a chart that is cleared and redrawn keeps its long texts whole.
TEST(RChartItems, ClearGrafFreesTheDataLongTexts) {
    TItemsChart c;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i)
            c.Text(1.0, 2.0, 10, Chars(16 + i));
        EXPECT_EQ(c.GetDataLongText(29), Chars(45)) << round;
        EXPECT_EQ(c.GetChartItem(29).LWid, 30) << round;
        c.ClearGraf();
        EXPECT_EQ(c.FNumLongTextsData, 0);
        EXPECT_EQ(c.FLongTextsData[30], QString());
    }
}

// ---------------------------------------------------------------------------
// Repaints

TEST(RChartItems, SwitchesRepaintAsTheyShould) {
    TItemsChart c;
    auto paintsOf = [&c](auto&& change) {
        const int before = c.Paints;
        change();
        return c.Paints - before;
    };
    EXPECT_EQ(paintsOf([&] { c.SetClassVisib(5, true); }), 0);
    EXPECT_EQ(paintsOf([&] { c.SetClassVisib(5, false); }), 1);
    EXPECT_FALSE(c.GetClassVisib(5));
    EXPECT_EQ(paintsOf([&] { c.SetClassVisib(5, false); }), 0);
    EXPECT_EQ(paintsOf([&] { c.SetAnnoClassVisib(255, true); }), 0);
    EXPECT_EQ(paintsOf([&] { c.SetAnnoClassVisib(255, false); }), 1);
    EXPECT_TRUE(c.GetClassVisib(255));
    EXPECT_FALSE(c.GetAnnoClassVisib(255));

    EXPECT_EQ(paintsOf([&] { c.SetAnnoMode(false); }), 1);
    EXPECT_EQ(paintsOf([&] { c.SetAnnoBelow(true); }), 1);
    EXPECT_EQ(paintsOf([&] { c.SetAnnoTextOnTop(false); }), 1);
    EXPECT_TRUE(c.AnnoBelowChart());
    EXPECT_FALSE(c.AnnoTextOnTop());
    c.FInvalidDataBmp = false;
    EXPECT_EQ(paintsOf([&] { c.SetAnnosVisible(false); }), 1);
    EXPECT_TRUE(c.FInvalidDataBmp);
    EXPECT_FALSE(c.AnnosVisible());
    EXPECT_EQ(paintsOf([&] { c.ClearAnnotations(); }), 1);

    EXPECT_EQ(paintsOf([&] {
                  c.SetDataTag(17);
                  c.SetClassDefault(3);
                  c.SetAllocSize(10);
                  c.Line(0.0, 0.0, 1.0, 1.0);
                  c.Text(1.0, 2.0, 10, Chars(20));
                  c.SetAnnoMode(true);
              }),
              1); // only the AnnoMode switch
    EXPECT_EQ(paintsOf([&] {
                  c.Arc(0, 0, 1, 1, 0, 1);
                  c.SetDataLongText(1, Chars(25));
                  c.SetChartItem(0, c.GetChartItem(1));
              }),
              0);
    EXPECT_EQ(c.GetChartItem(0).Tag, 17);
}
