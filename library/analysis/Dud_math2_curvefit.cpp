// TCurveFit's data model: the pair table, the running sums, the domain flags
// and entering, removing and flipping pairs.

#include "Dud_math2.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Rows added to the pair table whenever it is full.
constexpr int PairTableBlock = 1000;
// A value counts as zero at or below this magnitude.
constexpr double ZeroLimit = 1e-30;

bool CountsAsZero(double v) {
    return std::fabs(v) <= ZeroLimit;
}

} // namespace

TCurveFit::TCurveFit(QObject* AOwner) : TComponent(AOwner), FData(std::make_unique<TMatrix>()) {
    FData->Resize(2, PairTableBlock);
    Init();
}

TCurveFit::~TCurveFit() = default;

void TCurveFit::InvalidateCaches() {
    FSplineValid = false;
    FPenSplineValid = false;
    FKendallValid = false;
}

void TCurveFit::Init() {
    FSums = TCurveFitSums{};
    FNumData = 0;
    FPSplineFQ = 0;
    FData->Fill(0);
    FMinX = FMinY = std::numeric_limits<double>::max();
    FMaxX = FMaxY = -std::numeric_limits<double>::max();
    FErrIndic.reset();
    // The caches describe the old data; a new data set must rebuild them.
    InvalidateCaches();
}

void TCurveFit::AdjustSums(double x, double y, Extended sign) {
    const Extended X = x, Y = y;
    TCurveFitSums& s = FSums;
    s.sumx += sign * X;
    s.sumy += sign * Y;
    s.sumxq += sign * X * X;
    s.sumyq += sign * Y * Y;
    s.sumDiff += sign * (X - Y);
    s.SumDiffq += sign * (X - Y) * (X - Y);
    s.sumxy += sign * X * Y;
    s.sumx2y += sign * X * X * Y;
    s.sumxy2 += sign * X * Y * Y;
    s.sumx3 += sign * X * X * X;
    s.sumy3 += sign * Y * Y * Y;
    s.sumx4 += sign * X * X * X * X;
    s.sumy4 += sign * Y * Y * Y * Y;

    // Reciprocal sums: a value counting as zero is replaced by uc_MaxReal.
    const bool xZero = CountsAsZero(x);
    const bool yZero = CountsAsZero(y);
    s.sum1byy += sign * (yZero ? uc_MaxReal : 1 / Y);
    if (xZero && yZero)
        s.sum1byxy += sign * uc_MaxReal;
    else if (xZero)
        s.sum1byxy += sign * (uc_MaxReal / Y);
    else if (yZero)
        s.sum1byxy += sign * (uc_MaxReal / X);
    else
        s.sum1byxy += sign * ((1 / X) / Y);
    s.sum1byyq += sign * (yZero ? uc_MaxReal * uc_MaxReal : 1 / (Y * Y));
    s.sumxbyy += sign * (yZero ? uc_MaxReal * X : X / Y);
    s.sumybyx += sign * (xZero ? uc_MaxReal * Y : Y / X);
    s.sum1byx += sign * (xZero ? uc_MaxReal : 1 / X);
    s.sum1byxq += sign * (xZero ? uc_MaxReal * uc_MaxReal : 1 / (X * X));

    // Logarithmic sums: only where the logarithms are defined.
    if (x > 0) {
        const Extended lnx = std::log(X);
        s.sumlnx += sign * lnx;
        s.sumlnxq += sign * lnx * lnx;
        s.sumylnx += sign * Y * lnx;
        s.sumxlnx += sign * X * lnx;
        s.sumyqlnx += sign * Y * Y * lnx;
        if (y > 0)
            s.sumlnxlny += sign * lnx * std::log(Y);
        if (y != 0)
            s.sumlnxbyy += sign * (lnx / Y);
    }
    if (y > 0) {
        const Extended lny = std::log(Y);
        s.sumylny += sign * Y * lny;
        s.sumlny += sign * lny;
        s.sumlnyq += sign * lny * lny;
        s.sumxlny += sign * X * lny;
        s.sumxqlny += sign * X * X * lny;
        if (x != 0)
            s.sumlnybyx += sign * (lny / X);
    }
}

int TCurveFit::EnterStatValue(double x, double y) {
    if (x < FMinX)
        FMinX = x;
    if (y < FMinY)
        FMinY = y;
    if (x > FMaxX)
        FMaxX = x;
    if (y > FMaxY)
        FMaxY = y;
    AdjustSums(x, y, 1);
    if (x <= 0)
        FErrIndic.set(cfeXLE0);
    if (y <= 0)
        FErrIndic.set(cfeYLE0);
    if (CountsAsZero(x))
        FErrIndic.set(cfeXEQ0);
    if (CountsAsZero(y))
        FErrIndic.set(cfeYEQ0);
    ++FNumData;
    if (FData->NrOfRows() < FNumData)
        FData->Resize(2, FData->NrOfRows() + PairTableBlock);
    FData->SetVal(1, FNumData, x);
    FData->SetVal(2, FNumData, y);
    InvalidateCaches();
    return FNumData;
}

void TCurveFit::RemoveStatValue(int ix) {
    if (ix >= 1 && ix <= FNumData) {
        AdjustSums(FData->GetVal(1, ix), FData->GetVal(2, ix), -1);
        for (int r = ix; r < FNumData; ++r) {
            FData->SetVal(1, r, FData->GetVal(1, r + 1));
            FData->SetVal(2, r, FData->GetVal(2, r + 1));
        }
        --FNumData;
    }
    InvalidateCaches();
}

void TCurveFit::FlipXY() {
    std::swap(FMinX, FMinY);
    std::swap(FMaxX, FMaxY);
    TCurveFitSums& s = FSums;
    std::swap(s.sumx, s.sumy);
    std::swap(s.sumxq, s.sumyq);
    std::swap(s.sumx2y, s.sumxy2);
    std::swap(s.sumx3, s.sumy3);
    std::swap(s.sumx4, s.sumy4);
    std::swap(s.sum1byy, s.sum1byx);
    std::swap(s.sum1byyq, s.sum1byxq);
    std::swap(s.sumxbyy, s.sumybyx);
    std::swap(s.sumlnx, s.sumlny);
    std::swap(s.sumlnxq, s.sumlnyq);
    std::swap(s.sumylnx, s.sumxlny);
    std::swap(s.sumxlnx, s.sumylny);
    std::swap(s.sumlnxbyy, s.sumlnybyx);
    std::swap(s.sumxqlny, s.sumyqlnx);
    s.sumDiff = -s.sumDiff;
    for (int r = 1; r <= FData->NrOfRows(); ++r) {
        const double x = FData->GetVal(1, r);
        FData->SetVal(1, r, FData->GetVal(2, r));
        FData->SetVal(2, r, x);
    }
    // The domain flags follow their variables.
    const TCurveFitErrors old = FErrIndic;
    FErrIndic[cfeXLE0] = old[cfeYLE0];
    FErrIndic[cfeYLE0] = old[cfeXLE0];
    FErrIndic[cfeXEQ0] = old[cfeYEQ0];
    FErrIndic[cfeYEQ0] = old[cfeXEQ0];
    InvalidateCaches();
}

double TCurveFit::GetDataX(int ix) const {
    return ix >= 1 && ix <= FNumData ? FData->GetVal(1, ix) : 0.0;
}

double TCurveFit::GetDataY(int ix) const {
    return ix >= 1 && ix <= FNumData ? FData->GetVal(2, ix) : 0.0;
}

void TCurveFit::SetNatural1(bool value) {
    FNatural1 = value;
    FSplineValid = false;
}

void TCurveFit::SetNaturalN(bool value) {
    FNaturalN = value;
    FSplineValid = false;
}

void TCurveFit::SetY1Dash(double value) {
    FY1Dash = value;
    FSplineValid = false;
}

void TCurveFit::SetYNDash(double value) {
    FYNDash = value;
    FSplineValid = false;
}

void TCurveFit::SetSplineSmoothing(double value) {
    FPSplineSmooth = value;
    FPenSplineValid = false;
}
