// Dud_rchart: data and annotation files and item descriptions. To be built; the bodies below
// are placeholders.

#include "Dud_rchart.h"

QString ItemDescription(const TrcChartItem&, int) {
    return QString();
}

void TCustomRChart::SaveData(const QString&) {}

void TCustomRChart::SaveAnno(const QString&) {}

int TCustomRChart::LoadData(const QString&, bool) {
    return -1;
}

int TCustomRChart::LoadAnno(const QString&, bool) {
    return -1;
}

void TCustomRChart::CopyAnnoFrom(const TCustomRChart*, const std::vector<std::uint8_t>&, bool) {}

void TCustomRChart::SaveDataASC(const QString&) const {}
