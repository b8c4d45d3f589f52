// Dud_rchart: item search, editing, hit tests and extents. To be built; the bodies below are
// placeholders.

#include "Dud_rchart.h"

int TCustomRChart::SearchDataItem(int, int, std::uint32_t, int, TrcItem) const {
    return -1;
}

int TCustomRChart::SearchAnnoItem(int, int, std::uint32_t, int, TrcItem) const {
    return -1;
}

int TCustomRChart::CountAnnos(int, std::uint32_t, int, TrcItem) const {
    return 0;
}

int TCustomRChart::CountAnnoByClass(const std::vector<std::uint8_t>&) const {
    return 0;
}

TLayerSet TCustomRChart::FindUsedLayers() const {
    return TLayerSet();
}

TrcChartItem TCustomRChart::GetItemParams(int) const {
    return TrcChartItem{};
}

void TCustomRChart::SetItemParams(int, const TrcChartItem&) {}

int TCustomRChart::FindNearestItemReal(double, double, TrcItem, std::uint8_t, double&) const {
    return -1;
}

int TCustomRChart::FindNearestItemReal(double, double, TrcItem, std::uint8_t, bool, double&) const {
    return -1;
}

int TCustomRChart::FindNearestItemScreen(double, double, TrcItem, std::uint8_t, double&) const {
    return -1;
}

int TCustomRChart::FindNearestItemScreen(double, double, TrcItem, std::uint8_t, bool, double&) const {
    return -1;
}

int TCustomRChart::FindNearestItemAlongAxis(double, TAxis, TrcItem, std::uint8_t, double&) const {
    return -1;
}

int TCustomRChart::FindNearestItemAlongAxis(double, TAxis, TrcItem, std::uint8_t, bool, double&) const {
    return -1;
}

int TCustomRChart::FindNearestAnnoElem(double, double, TrcItem, std::uint8_t, bool, double&) {
    return -1;
}

void TCustomRChart::ConvertToScreenCoords(const TrcChartItem&, int&, int&, int&, int&) const {}

void TCustomRChart::MarkAllItems(TrcItem, std::uint8_t) {}

int TCustomRChart::MarkItemsInWindow(double, double, double, double, TrcItem, std::uint8_t) {
    return 0;
}

void TCustomRChart::NewColorOfClassItems(TColor, std::uint8_t) {}

void TCustomRChart::ScaleItem(int, double, double, double, double) {}

void TCustomRChart::ScaleSelectedItems(double, double, double, double, std::uint8_t) {}

void TCustomRChart::ScaleAllItems(double, double, double, double) {}

void TCustomRChart::RemoveItem(int) {}

void TCustomRChart::RemoveFirstItem() {}

void TCustomRChart::RemoveLastItem() {}

int TCustomRChart::RemoveItemsByClass(std::uint8_t) {
    return 0;
}

int TCustomRChart::RemoveItemsByLayer(int) {
    return 0;
}

void TCustomRChart::RemoveAnnoItem(int) {}

void TCustomRChart::LLCalcExtents(int, double, double, double&, double&, double&, double&) const {}

void TCustomRChart::FindMinMax(int, double, double, double, double, double&, double&, double&, double&) const {}

void TCustomRChart::LLCalcMinMax(int, double, double, double, double, double&, double&, double&, double&) const {}
