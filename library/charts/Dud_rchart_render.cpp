// Dud_rchart: rendering of single items. To be built; the bodies below are placeholders.

#include "Dud_rchart.h"

void TCustomRChart::DrawContainerItemOnCanvas(TCanvas*, const TrcChartItem&, int, bool, const TLongTextArray&, bool, int, int) {}

void TCustomRChart::EnterPolyline(int, int, TCanvas*) {}

void TCustomRChart::FinishPolyLine(TCanvas*) {}

int TCustomRChart::CalcTextExtents(const QString&, TCanvas*, int& Width, int& Height, int& LineHeight) {
    Width = Height = LineHeight = 0;
    return 0;
}
