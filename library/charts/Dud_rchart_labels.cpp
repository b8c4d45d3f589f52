// Dud_rchart: the chart's 30 text labels. To be built; the bodies below are placeholders.

#include "Dud_rchart.h"

TTextLabel* TCustomRChart::GetFTextLabel(int ix) const {
    if (ix < 1 || ix > MaxTextLabels)
        throw EDudRChartError(QStringLiteral("Component \"%1\": invalid index into TextLabel array").arg(Name()));
    return FTextLabels[ix].get();
}

void TCustomRChart::SetFTextLabel(int, const TTextLabel*) {}

int TCustomRChart::AddTextLabel(double, double, TColor, const QString&, int) {
    return 0;
}

void TCustomRChart::SetTextLabel(int, double, double, TColor, const QString&, int) {}

void TCustomRChart::HideAllTextLabels() {}

void TCustomRChart::ClearAllTextLabels() {}
