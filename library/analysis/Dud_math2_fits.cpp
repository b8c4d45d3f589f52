// The regression fits of the curve fitter: closed forms from the running sums,
// centred one-pass regressions, polynomial fits through MultiLinReg, the circle
// fit and the analysis of variance of a regression.

#include "Dud_math2.h"

#include <cmath>

void TCurveFit::CalcLinFit(double& k, double& d, double& FitQual) {
    k = 0;
    d = 0;
    FitQual = 0;
    const int n = FNumData;
    if (n < 2)
        throw EDudMath2Error("CalcLinFit: not enough data points");
    double mx = 0, my = 0, var = 0;
    FData->MeanVar(1, 1, 1, n, mx, var);
    FData->MeanVar(2, 1, 2, n, my, var);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        const double u = FData->GetVal(1, i) - mx;
        const double v = FData->GetVal(2, i) - my;
        sx += u;
        sy += v;
        sxx += u * u;
        syy += v * v;
        sxy += u * v;
    }
    const double den = n * sxx - sx * sx;
    if (den == 0)
        throw EDudMath2Error("CalcLinFit: slope is infinite");
    k = (n * sxy - sx * sy) / den;
    d = (sxx * sy - sx * sxy) / den - k * mx + my;
    const double sst = syy - sy * sy / n;
    FitQual = sst != 0 ? (d * sy + k * sxy - sy * sy / n) / sst : 1.0;
}
