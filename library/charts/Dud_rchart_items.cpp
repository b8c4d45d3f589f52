// Dud_rchart: the item store (containers, long texts, per-kind counts, class switches). To be
// built; the bodies below are placeholders that keep the chart usable.

#include "Dud_rchart.h"

void TItemText::Assign(const QString&) {}

QString TItemText::ToString() const {
    return QString();
}

TrcChartItem TCustomRChart::GetChartItem(int) const {
    return TrcChartItem{};
}

void TCustomRChart::SetChartItem(int, const TrcChartItem&) {}

TrcChartItem TCustomRChart::GetAnnoItem(int) const {
    return TrcChartItem{};
}

void TCustomRChart::SetAnnoItem(int, const TrcChartItem&) {}

QString TCustomRChart::GetDataLongText(int) const {
    return QString();
}

void TCustomRChart::SetDataLongText(int, const QString&) {}

QString TCustomRChart::GetAnnoLongText(int) const {
    return QString();
}

void TCustomRChart::SetAnnoLongText(int, const QString&) {}

int TCustomRChart::GetItemCount(TrcItem) const {
    return 0;
}

TrcItem TCustomRChart::GetTypeOfFirstItem() const {
    return tkNone;
}

TrcItem TCustomRChart::GetTypeOfLastItem() const {
    return tkNone;
}

void TCustomRChart::SetAllocSize(int) {}

void TCustomRChart::SetAnnoMode(bool) {}

void TCustomRChart::SetAnnoBelow(bool) {}

void TCustomRChart::SetAnnoTextOnTop(bool) {}

void TCustomRChart::SetAnnosVisible(bool) {}

void TCustomRChart::SetDataTag(int) {}

bool TCustomRChart::GetClassVisib(std::uint8_t) const {
    return true;
}

void TCustomRChart::SetClassVisib(std::uint8_t, bool) {}

bool TCustomRChart::GetAnnoClassVisib(std::uint8_t) const {
    return true;
}

void TCustomRChart::SetAnnoClassVisib(std::uint8_t, bool) {}

void TCustomRChart::SetClassDefault(std::uint8_t) {}

void TCustomRChart::ClearChartItem(TrcChartItem& item) {
    item = TrcChartItem{};
}

void TCustomRChart::ClearGraf() {}

void TCustomRChart::ClearAnnotations() {}

TrcChartItem TCustomRChart::NewItem(TrcItem, TCoordMode) const {
    return TrcChartItem{};
}

void TCustomRChart::AppendItem(const TrcChartItem&) {}

void TCustomRChart::PutItemText(TrcChartItem&, const QString&, bool) {}
