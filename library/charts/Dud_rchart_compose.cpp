// Dud_rchart: composition of the data area (grid, items, annotations, labels, frame). To be
// built; the bodies below are placeholders.

#include "Dud_rchart.h"

void TCustomRChart::ConstructDataBmp(TBitmap*, int, int, bool, int) {}

void TCustomRChart::ConstructDataBmpCanvas(TCanvas*, int, int, bool, int) {}

void TCustomRChart::SetGridDx(double) {}

void TCustomRChart::SetGridDy(double) {}

void TCustomRChart::SetGridStyle(GridStyleType) {}
