// Tests of searching, counting, hit-testing, marking, scaling and removing chart items.

#include "RChartTestChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double NothingFound = std::sqrt(1.7e308);

} // namespace

TEST(RChartSearch, SearchesStopAtTheLastItemAndFilterByTagClassAndKind) {
    TTestChart c;
    c.FillLines(3);
    c.FDataContainer[1].Tag = 0x15;
    c.FDataContainer[2].ItemClass = 4;
    EXPECT_EQ(c.SearchDataItem(-1, 0, 0, 255, tkEverything), -1);
    EXPECT_EQ(c.SearchDataItem(0, 0, 0, 255, tkEverything), 0);
    EXPECT_EQ(c.SearchDataItem(0, 0x05, 0x0F, 255, tkLine), 1);
    EXPECT_EQ(c.SearchDataItem(0, 0, 0, 4, tkEverything), 2);
    EXPECT_EQ(c.SearchDataItem(0, 0, 0, 255, tkNotMoveTo), -1); // a filter value, not a kind
    // A stale slot beyond the last item is not searched.
    c.FNumChartItems = 2;
    EXPECT_EQ(c.SearchDataItem(2, 0, 0, 255, tkEverything), -1);
    EXPECT_EQ(c.SearchDataItem(0, 0, 0, 4, tkEverything), -1);
}

TEST(RChartSearch, AnnotationSearchAndCounts) {
    TTestChart c;
    EXPECT_EQ(c.SearchAnnoItem(0, 0, 0, 255, tkEverything), -1);
    c.SetAnnoMode(true);
    c.MarkAt(10, 10, std::uint8_t(1));
    EXPECT_EQ(c.SearchAnnoItem(0, 0, 0, 255, tkEverything), 0);
    c.SetClassDefault(3);
    c.MarkAt(20, 20, std::uint8_t(1));
    c.Line(1, 1, 5, 5);
    EXPECT_EQ(c.CountAnnos(0, 0, 3, tkEverything), 2);
    EXPECT_EQ(c.CountAnnos(0, 0, 255, tkMarkAt), 2);
    EXPECT_EQ(c.CountAnnoByClass({3, 3}), 4);
    EXPECT_EQ(c.CountAnnoByClass({0, 3, 7}), 3);
    EXPECT_EQ(c.NumItems(), 0);
}

TEST(RChartSearch, NearestItems) {
    TTestChart c;
    c.SetRange(1, 0, 0, 220, 152); // one unit per pixel on both axes
    c.MarkAt(10.0, 10.0, std::uint8_t(1));
    c.MarkAt(30.0, 10.0, std::uint8_t(1));
    c.MarkAt(20.0, 50.0, std::uint8_t(1));
    double d = 0;
    EXPECT_EQ(c.FindNearestItemReal(20, 10, tkNone, 255, d), -1);
    EXPECT_DOUBLE_EQ(d, NothingFound);
    EXPECT_EQ(c.FindNearestItemReal(20, 10, tkEverything, 255, d), 0); // a tie: the lower index
    EXPECT_DOUBLE_EQ(d, 10);
    EXPECT_EQ(c.FindNearestItemReal(21, 10, tkMarkAt, 255, d), 1);
    EXPECT_EQ(c.FindNearestItemReal(21, 10, tkLine, 255, d), -1);
    EXPECT_EQ(c.FindNearestItemReal(21, 10, tkEverything, 7, d), -1);

    EXPECT_EQ(c.FindNearestItemScreen(20, 45, tkEverything, 255, d), 2);
    EXPECT_NEAR(d, 5, 1);
    EXPECT_EQ(c.FindNearestItemAlongAxis(21, atXAxis, tkEverything, 255, d), 2);
    EXPECT_NEAR(d, 1, 1);
    EXPECT_EQ(c.FindNearestItemAlongAxis(40, atYAxis, tkEverything, 255, d), 2);
    EXPECT_EQ(c.FindNearestItemAlongAxis(21, atZAxis, tkEverything, 255, d), -1);
    EXPECT_DOUBLE_EQ(d, NothingFound);

    c.SetLayerVisib(1, false);
    EXPECT_EQ(c.FindNearestItemReal(20, 10, tkEverything, 255, true, d), -1);
    EXPECT_EQ(c.FindNearestItemReal(20, 10, tkEverything, 255, false, d), 0);
}

TEST(RChartSearch, AnnotationHitTestInSquaredPixelsForEveryKind) {
    TTestChart c;
    c.SetRange(1, 0, 0, 220, 152); // one unit per pixel
    c.SetAnnoMode(true);
    c.Rectangle(20.0, 20.0, 60.0, 40.0);
    double d = 0;
    EXPECT_EQ(c.FindNearestAnnoElem(30, 30, tkEverything, 255, false, d), 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(c.FindNearestAnnoElem(30, 30, tkNone, 255, false, d), -1);

    // A circle of 10 pixels about (150, 76), 10 pixels outside it a mark 15 pixels away: the
    // ellipse's measure is in pixels too, so the nearer mark wins over the circle's 2 x 10.
    c.Ellipse(150, 76, 10, 10);
    c.MarkAt(170.0, 91.0, std::uint8_t(1));
    EXPECT_EQ(c.FindNearestAnnoElem(170, 76, tkEverything, 255, false, d), 2);
    EXPECT_NEAR(d, 15, 1.5);
    EXPECT_EQ(c.FindNearestAnnoElem(170, 76, tkEllipse, 255, false, d), 1);
    EXPECT_NEAR(d, 20, 2);
    EXPECT_EQ(c.FindNearestAnnoElem(150, 80, tkEllipse, 255, false, d), 1); // inside
    EXPECT_EQ(d, 0);

    c.Line(0.0, 100.0, 200.0, 100.0);
    EXPECT_EQ(c.FindNearestAnnoElem(100, 97, tkEverything, 255, false, d), 3);
    EXPECT_NEAR(d, 3, 1);
}

TEST(RChartSearch, MarkingAndRecolouring) {
    TTestChart c;
    for (auto [x, y] : {std::pair{5.0, 5.0}, {10.0, 0.0}, {11.0, 5.0}, {5.0, -1.0}})
        c.MarkAt(x, y, std::uint8_t(1));
    c.MoveTo(2.0, 2.0);
    c.MarkAllItems(tkEverything, 255);
    c.MarkAllItems(tkNone, 7);
    for (int i = 0; i < c.NumItems(); ++i)
        EXPECT_EQ(c.GetItemParams(i).ItemClass, 0) << i;

    EXPECT_EQ(c.MarkItemsInWindow(10, 10, 0, 0, tkEverything, 5), 3); // bounds swapped
    EXPECT_EQ(c.MarkItemsInWindow(0, 0, 10, 10, tkNotMoveTo, 6), 2);
    std::vector<int> classes;
    for (int i = 0; i < c.NumItems(); ++i)
        classes.push_back(c.GetItemParams(i).ItemClass);
    EXPECT_EQ(classes, (std::vector<int>{6, 6, 0, 0, 5}));

    c.NewColorOfClassItems(0x123456, 6);
    EXPECT_EQ(c.GetItemParams(0).Color, TColor(0x123456));
    EXPECT_NE(c.GetItemParams(4).Color, TColor(0x123456));
    c.MarkAllItems(tkMoveTo, 9);
    EXPECT_EQ(c.GetItemParams(4).ItemClass, 9);
}

TEST(RChartSearch, ScalingMovesPointsAndStretchesHalfAxes) {
    TTestChart c;
    c.Line(1.0, 2.0, 3.0, 4.0);
    c.Ellipse(10, 20, 2, 3);
    c.Arc(10, 20, 2, 3, 0, 1);
    c.ScaleAllItems(-2, 1, 3, -1);
    const TrcChartItem line = c.GetItemParams(0);
    EXPECT_EQ(line.x, -1);
    EXPECT_EQ(line.y, 5);
    EXPECT_EQ(line.x2, -5);
    EXPECT_EQ(line.y2, 11);
    for (int i : {1, 2}) {
        const TrcChartItem e = c.GetItemParams(i);
        EXPECT_EQ(e.x, -19) << i;
        EXPECT_EQ(e.y, 59) << i;
        EXPECT_EQ(e.x2, 4) << i; // |kx| x 2, no offset
        EXPECT_EQ(e.y2, 9) << i;
    }
    c.ScaleItem(7, 100, 100, 100, 100);
    c.ScaleItem(0, 1, 1, 1, 1);
    EXPECT_EQ(c.GetItemParams(0).x, 0);
    c.ScaleSelectedItems(1, 5, 1, 5, 255); // 255 is a class here
    EXPECT_EQ(c.GetItemParams(0).x, 0);
}

TEST(RChartSearch, RemovingKeepsCountsAndOrder) {
    TTestChart c;
    c.Line(0.0, 0.0, 1.0, 1.0);
    c.SetClassDefault(2);
    c.Line(2.0, 2.0, 3.0, 3.0);
    c.SetClassDefault(0);
    c.Line(4.0, 4.0, 5.0, 5.0);
    c.RemoveItem(1);
    EXPECT_EQ(c.GetItemCount(tkLine), 2);
    EXPECT_EQ(c.NumItems(), 2);
    EXPECT_EQ(c.GetItemParams(1).x, 4);
    c.RemoveItem(5);
    c.RemoveItem(-1);
    EXPECT_EQ(c.NumItems(), 2);

    const int allocated = int(c.FDataContainer.size());
    EXPECT_EQ(c.RemoveItemsByClass(0), 2);
    EXPECT_EQ(c.NumItems(), 0);
    EXPECT_EQ(c.GetItemCount(tkLine), 0);
    EXPECT_EQ(int(c.FDataContainer.size()), allocated);

    c.MarkAt(1.0, 1.0, std::uint8_t(1));
    c.SetActiveLayer(3);
    c.MarkAt(2.0, 2.0, std::uint8_t(1));
    c.MoveTo(3.0, 3.0);
    EXPECT_EQ(c.FindUsedLayers(), (TLayerSet{1, 3}));
    EXPECT_EQ(c.RemoveItemsByLayer(3), 2);
    EXPECT_EQ(c.GetItemCount(tkMoveTo), 0);
    c.RemoveLastItem();
    EXPECT_EQ(c.NumItems(), 0);
    EXPECT_EQ(c.FDataContainer.size(), 1u);
    c.RemoveLastItem();
    c.RemoveFirstItem();

    c.SetAnnoMode(true);
    c.MarkAt(1, 1, std::uint8_t(1));
    c.MarkAt(2, 2, std::uint8_t(1));
    c.RemoveAnnoItem(0);
    EXPECT_EQ(c.NumAnnos(), 1);
    EXPECT_EQ(c.GetAnnoItem(0).x, 2);
    c.RemoveAnnoItem(0);
    EXPECT_EQ(c.NumAnnos(), 0);
}

TEST(RChartSearch, SetItemParamsMovesTheKindCount) {
    TTestChart c;
    c.MarkAt(1.0, 1.0, std::uint8_t(1));
    TrcChartItem it = c.GetItemParams(0);
    it.ItemKind = tkLine;
    c.SetItemParams(0, it);
    EXPECT_EQ(c.GetItemCount(tkMarkAt), 0);
    EXPECT_EQ(c.GetItemCount(tkLine), 1);
    it.ItemKind = tkEverything;
    c.SetItemParams(0, it);
    c.SetItemParams(1, it);
    EXPECT_EQ(c.GetItemParams(0).ItemKind, tkLine);
    EXPECT_EQ(c.GetItemParams(3).ItemKind, tkNone);
}

TEST(RChartSearch, ExtentsAndWindowExtremes) {
    TTestChart c;
    double xLo = 9, yLo = 9, xHi = 9, yHi = 9;
    c.LLCalcExtents(2, 10, 10, xLo, yLo, xHi, yHi);
    EXPECT_EQ(xLo, 0);
    EXPECT_EQ(yLo, 0);
    EXPECT_EQ(xHi, 0);
    EXPECT_EQ(yHi, 0);

    c.Ellipse(10, 10, 2, 3); // contributes its box 8..12, 7..13
    c.Line(0.0, 5.0, 4.0, 6.0);
    c.LLCalcExtents(1, 0, 0, xLo, yLo, xHi, yHi);
    EXPECT_EQ(xLo, 0);
    EXPECT_EQ(yLo, 5);
    EXPECT_EQ(xHi, 12);
    EXPECT_EQ(yHi, 13);

    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    c.FindMinMax(0, 0, 0, 11, 11, minX, minY, maxX, maxY); // the ellipse adds its centre only
    EXPECT_EQ(minX, 4);
    EXPECT_EQ(minY, 6);
    EXPECT_EQ(maxX, 10);
    EXPECT_EQ(maxY, 10);
    c.FindMinMax(5, -100, -100, 100, 100, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1.7e308);
    EXPECT_EQ(maxY, -1.7e308);
}
