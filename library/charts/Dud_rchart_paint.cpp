// Dud_rchart: the world-pixel transform and the paint pipeline. To be built; the bodies below
// are placeholders (a chart paints nothing yet).

#include "Dud_rchart.h"

void TCustomRChart::R2M(int, double, double, int& xout, int& yout) const {
    xout = 0;
    yout = 0;
}

void TCustomRChart::M2R(int, int, int, double& xout, double& yout) const {
    xout = 0;
    yout = 0;
}

void TCustomRChart::GetTransformParams(int, double& kx, double& dx, double& ky, double& dy) const {
    kx = dx = ky = dy = 0;
}

void TCustomRChart::AdjustScaling() {}

void TCustomRChart::Paint() {}

void TCustomRChart::ConstructChartBmp(TCanvas*) {}

void TCustomRChart::InitGraf(TCanvas*, int, int, int, int) {}

void TCustomRChart::DrawMouseTrace(int, int, TBitmap*) {}

void TCustomRChart::DrawCrossHairs(int, int, TBitmap*) {}

void TCustomRChart::DrawFinish(int, int, TBitmap*, TCanvas*) {}

void TCustomRChart::CrossHairSetup(int, TColor, TCrossHMode, TPenStyle, int) {}

void TCustomRChart::CrossHairSetPos(int, double, double) {}

int TCustomRChart::DetectScale(int, int) const {
    return 0;
}

void TCustomRChart::SetLRim(int) {}

void TCustomRChart::SetRRim(int) {}

void TCustomRChart::SetTRim(int) {}

void TCustomRChart::SetBRim(int) {}

void TCustomRChart::SetF3DRim(int) {}

void TCustomRChart::SetShadowStyle(TShadowStyle) {}
