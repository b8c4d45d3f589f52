// Dud_rchart: view ranges, the zoom stack and auto-range. To be built; the bodies below are
// placeholders.

#include "Dud_rchart.h"

void TCustomRChart::SetRange(int, long double, long double, long double, long double) {}

void TCustomRChart::SetEqualRange(TLayerSet) {}

void TCustomRChart::SetEqualRangeXOnly(TLayerSet) {}

void TCustomRChart::SetEqualRangeYOnly(TLayerSet) {}

void TCustomRChart::AutoRange(int, double) {}

void TCustomRChart::AutoRange(int, double, double) {}

void TCustomRChart::AutoRangeXOnly(int, double) {}

void TCustomRChart::AutoRangeXOnly(int, double, double) {}

void TCustomRChart::AutoRangeYOnly(int, double) {}

void TCustomRChart::AutoRangeYOnly(int, double, double) {}

void TCustomRChart::ConfineZoomRange(double, double, double, double) {}

void TCustomRChart::ForceRange(int, long double, long double, long double, long double, bool, bool) {}

void TCustomRChart::ForceRngIntern(int, long double, long double, long double, long double, bool, bool) {}

void TCustomRChart::SetRangeIntern(int, long double, long double, long double, long double, bool, bool) {}

void TCustomRChart::ZoomStateOnStack() {}
