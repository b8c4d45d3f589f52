// Dud_rchart: data sharing, showing items, standard layouts and the zoom history. To be built;
// the bodies below are placeholders.

#include "Dud_rchart.h"

void TCustomRChart::SetUseDataOf(TCustomRChart*) {}

TCustomRChart* TCustomRChart::DataUser(int i) const {
    return i >= 1 && i <= FDataUsersNum ? FDataUsers[std::size_t(i - 1)] : nullptr;
}

void TCustomRChart::AdjustCanInfoOfSharedCharts() {}

void TCustomRChart::ShowGraf() {}

void TCustomRChart::ShowGrafNewOnly() {}

void TCustomRChart::SetStdLayout(TrcLayout) {}

void TCustomRChart::ZoomHistory(int) {}

void TCustomRChart::ClearZoomHistory() {}

TRectDouble TCustomRChart::GetZoomStackEntry(int, int) const {
    return TRectDouble{};
}
