// The regression fits of the curve fitter: closed forms from the running sums,
// centred one-pass regressions, polynomial fits through MultiLinReg, the circle
// fit and the analysis of variance of a regression.

#include "Dud_math2.h"

#include <cmath>
#include <initializer_list>
#include <limits>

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

// ---------------------------------------------------------------------------
// Refusals and the two-parameter closed form

namespace {

// N < Minimum raises "<Fit>: not enough data points".
void RequireData(int N, int Minimum, const char* Fit) {
    if (N < Minimum)
        throw EDudMath2Error(QString::fromLatin1(Fit) + ": not enough data points");
}

// A domain refusal: any of the flags raises "<Fit>: <text>".
struct TDomainRule {
    TCurveFitErrors flags;
    const char* text;
};

TCurveFitErrors Flags(TCurveFitError e) {
    return TCurveFitErrors().set(e);
}

// The sums of a linearised model Y = b0 + b1 X.
struct TLinearSums {
    Extended SX, SXX, SY, SXY, SYY;
};

// Least squares Y = b0 + b1 X from the sums of the transformed values, in
// extended precision, after the count check and the domain rules in order.
// LogIntercept: k0 = exp(b0), refused below uc_lnMinDouble with "cannot fit
// function" (k1 already set). All X equal leave the outputs 0.
void ClosedFormFit(int N, const TCurveFitErrors& ErrIndic, const char* Fit,
                   std::initializer_list<TDomainRule> Rules, const TLinearSums& S,
                   bool LogIntercept, double& k0, double& k1, double& FitQual) {
    k0 = k1 = FitQual = 0;
    RequireData(N, 3, Fit);
    for (const TDomainRule& rule : Rules)
        if ((ErrIndic & rule.flags).any())
            throw EDudMath2Error(QString::fromLatin1(Fit) + ": " + QString::fromLatin1(rule.text));
    const Extended den = N * S.SXX - S.SX * S.SX;
    if (den == 0)
        return;
    const Extended b0 = (S.SY * S.SXX - S.SX * S.SXY) / den;
    const Extended b1 = (N * S.SXY - S.SX * S.SY) / den;
    const Extended e = S.SY * S.SY / N;
    k1 = static_cast<double>(b1);
    if (LogIntercept && b0 < uc_lnMinDouble)
        throw EDudMath2Error(QString::fromLatin1(Fit) + ": cannot fit function");
    k0 = static_cast<double>(LogIntercept ? std::exp(b0) : b0);
    FitQual = S.SYY != e ? static_cast<double>((S.SY * b0 + S.SXY * b1 - e) / (S.SYY - e)) : 1.0;
}

const char* const YNotZero = "y values must not be zero";
const char* const XNotZero = "x values must not be zero";
const char* const YPositive = "y values must not be negative or zero";
const char* const XPositive = "x values must not be negative or zero";

} // namespace

void TCurveFit::CalcReciLinFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcReciLinFit", {{Flags(cfeYEQ0), YNotZero}},
                  {s.sumx, s.sumxq, s.sum1byy, s.sumxbyy, s.sum1byyq}, false, k0, k1, FitQual);
}

void TCurveFit::CalcHyperbolFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcHyperbolFit", {{Flags(cfeXEQ0), XNotZero}},
                  {s.sum1byx, s.sum1byxq, s.sumy, s.sumybyx, s.sumyq}, false, k0, k1, FitQual);
}

void TCurveFit::CalcReciHyperbolFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcReciHyperbolFit",
                  {{Flags(cfeYEQ0), YNotZero}, {Flags(cfeXEQ0), XNotZero}},
                  {s.sum1byx, s.sum1byxq, s.sum1byy, s.sum1byxy, s.sum1byyq}, false, k0, k1,
                  FitQual);
}

void TCurveFit::CalcLogFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcLogFit", {{Flags(cfeXLE0), XPositive}},
                  {s.sumlnx, s.sumlnxq, s.sumy, s.sumylnx, s.sumyq}, false, k0, k1, FitQual);
}

void TCurveFit::CalcReciLogFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcReciLogFit",
                  {{Flags(cfeYEQ0) | Flags(cfeYLE0), YPositive}, {Flags(cfeXLE0), XPositive}},
                  {s.sumlnx, s.sumlnxq, s.sum1byy, s.sumlnxbyy, s.sum1byyq}, false, k0, k1,
                  FitQual);
}

void TCurveFit::CalcPowerFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcPowerFit",
                  {{Flags(cfeYLE0), YPositive}, {Flags(cfeXLE0), XPositive}},
                  {s.sumlnx, s.sumlnxq, s.sumlny, s.sumlnxlny, s.sumlnyq}, true, k0, k1, FitQual);
}

void TCurveFit::CalcExponentialFit(double& k0, double& k1, double& FitQual) {
    const TCurveFitSums& s = FSums;
    ClosedFormFit(FNumData, FErrIndic, "CalcExponentialFit",
                  {{Flags(cfeYLE0), YPositive}, {Flags(cfeXLE0), XPositive}},
                  {s.sumx, s.sumxq, s.sumlny, s.sumxlny, s.sumlnyq}, true, k0, k1, FitQual);
}

// ---------------------------------------------------------------------------
// Centred quadratic regressions

// Sums of the centred pass: u = x - mean x, v = y - mean y (or ln y).
struct TCurveFit::TQuadSums {
    double mx = 0, my = 0;
    double Su = 0, Sv = 0, Suu = 0, Svv = 0, Suv = 0, Suuv = 0, Suuu = 0, Suuuu = 0;
    // The determinants of the normal equations.
    double D1 = 0, D2 = 0, D3 = 0, D4 = 0, D5 = 0;
};

TCurveFit::TQuadSums TCurveFit::CentredQuadSums(bool LogY) {
    const int n = FNumData;
    TQuadSums q;
    double var = 0;
    FData->MeanVar(1, 1, 1, n, q.mx, var);
    if (!LogY)
        FData->MeanVar(2, 1, 2, n, q.my, var);
    for (int i = 1; i <= n; ++i) {
        const double u = FData->GetVal(1, i) - q.mx;
        const double y = FData->GetVal(2, i);
        q.Su += u;
        q.Suu += u * u;
        q.Suuu += u * u * u;
        q.Suuuu += u * u * u * u;
        if (LogY && y <= 0) {
            FErrIndic.set(cfeYLE0);
            continue;
        }
        const double v = LogY ? std::log(y) : y - q.my;
        q.Sv += v;
        q.Svv += v * v;
        q.Suv += u * v;
        q.Suuv += u * u * v;
    }
    q.D1 = n * q.Suu - q.Su * q.Su;
    q.D2 = n * q.Suuv - q.Suu * q.Sv;
    q.D3 = n * q.Suuu - q.Suu * q.Su;
    q.D4 = n * q.Suv - q.Su * q.Sv;
    q.D5 = n * q.Suuuu - q.Suu * q.Suu;
    return q;
}

void TCurveFit::CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual) {
    k0 = k1 = k2 = FitQual = 0;
    const int n = FNumData;
    RequireData(n, 3, "CalcParabolFit");
    const TQuadSums q = CentredQuadSums(false);
    const double a2 =
        q.D3 * q.D3 != q.D1 * q.D5 ? (q.D1 * q.D2 - q.D3 * q.D4) / (q.D1 * q.D5 - q.D3 * q.D3) : 0;
    const double a1 = q.D1 != 0 ? (q.D4 - q.D3 * a2) / q.D1 : 0;
    const double a0 = (q.Sv - a1 * q.Su - a2 * q.Suu) / n;
    k2 = a2;
    k1 = a1 - 2 * a2 * q.mx;
    k0 = q.mx * q.mx * a2 + a0 - a1 * q.mx + q.my;
    const double sst = q.Svv - q.Sv * q.Sv / n;
    FitQual = sst != 0 ? (q.Sv * a0 + a1 * q.Suv + a2 * q.Suuv - q.Sv * q.Sv / n) / sst : 1.0;
}

void TCurveFit::CalcGaussFit(double& k0, double& k1, double& k2, double& FitQual) {
    k0 = k1 = FitQual = 0;
    k2 = static_cast<double>(uc_MaxReal);
    const int n = FNumData;
    RequireData(n, 3, "CalcGaussFit");
    if (FErrIndic.test(cfeYLE0))
        throw EDudMath2Error("CalcGaussFit: y values must not be negative");
    const TQuadSums q = CentredQuadSums(true);
    const double maxReal = static_cast<double>(uc_MaxReal);
    const double c = q.D3 * q.D3 != q.D1 * q.D5
                         ? (q.D1 * q.D2 - q.D3 * q.D4) / (q.D1 * q.D5 - q.D3 * q.D3)
                         : maxReal;
    const double b = q.D1 != 0 ? (q.D4 - q.D3 * c) / q.D1 : maxReal;
    const double a = (q.Sv - b * q.Su - c * q.Suu) / n;
    const double sst = q.Svv - q.Sv * q.Sv / n;
    FitQual = sst != 0 ? (a * q.Sv + b * q.Suv + c * q.Suuv - q.Sv * q.Sv / n) / sst : 1.0;
    if (c != 0) {
        k0 = std::exp(a - b * b / (4 * c));
        k1 = q.mx - b / (2 * c);
        k2 = -1 / c;
    } else {
        k2 = -maxReal;
        k1 = 0;
        k0 = 0;
    }
}

void TCurveFit::CalcHoerlFit(double& k0, double& k1, double& k2, double& FitQual) {
    k0 = k1 = k2 = FitQual = 0;
    const int n = FNumData;
    RequireData(n, 3, "CalcHoerlFit");
    if (FErrIndic.test(cfeYLE0))
        throw EDudMath2Error(QStringLiteral("CalcHoerlFit: ") + YPositive);
    if (FErrIndic.test(cfeXLE0))
        throw EDudMath2Error(QStringLiteral("CalcHoerlFit: ") + XPositive);
    const TCurveFitSums& s = FSums;
    const Extended M1 = n * s.sumxq - s.sumx * s.sumx;
    const Extended M2 = n * s.sumlnxlny - s.sumlnx * s.sumlny;
    const Extended M3 = n * s.sumxlnx - s.sumx * s.sumlnx;
    const Extended M4 = n * s.sumxlny - s.sumx * s.sumlny;
    const Extended M5 = n * s.sumlnxq - s.sumlnx * s.sumlnx;
    const Extended den = M1 * M5 - M3 * M3;
    // x and ln x not independent (all x equal): no fit, outputs stay 0.
    if (den == 0 || M1 == 0)
        return;
    const Extended K2 = (M1 * M2 - M3 * M4) / den;
    const Extended q = (M4 - M3 * K2) / M1;
    const Extended p = (s.sumlny - s.sumx * q - s.sumlnx * K2) / n;
    k2 = static_cast<double>(K2);
    if (p < uc_lnMinDouble)
        throw EDudMath2Error("CalcHoerlFit: cannot fit function");
    k0 = static_cast<double>(std::exp(p));
    k1 = static_cast<double>(std::exp(q));
    // All y equal leave a denominator of rounding noise only: the quality stays 0.
    const Extended sst = s.sumlnyq - s.sumlny * s.sumlny / n;
    if (std::fabs(sst) > 64 * std::numeric_limits<Extended>::epsilon() * std::fabs(s.sumlnyq))
        FitQual = static_cast<double>(
            (s.sumlny * p + s.sumxlny * q + s.sumlnxlny * K2 - s.sumlny * s.sumlny / n) / sst);
}

void TCurveFit::CalcCircleFit(double& r, double& dx, double& dy) {
    r = dx = dy = 0;
    const int n = FNumData;
    RequireData(n, 3, "CalcCircleFit");
    const TCurveFitSums& s = FSums;
    const Extended a = n * s.sumxy - s.sumx * s.sumy;
    const Extended by = (s.sumxq + s.sumyq) * s.sumy - n * (s.sumx2y + s.sumy3);
    const Extended cy = s.sumy * s.sumy - n * s.sumyq;
    const Extended bx = (s.sumxq + s.sumyq) * s.sumx - n * (s.sumxy2 + s.sumx3);
    const Extended cx = s.sumx * s.sumx - n * s.sumxq;
    const Extended D = cy * cx - a * a;
    if (D == 0)
        throw EDudMath2Error("CalcCircleFit: radius is infinite");
    const Extended DX = (a * by + cy * bx) / 2 / D;
    const Extended DY = (a * bx + cx * by) / 2 / D;
    dx = static_cast<double>(DX);
    dy = static_cast<double>(DY);
    const Extended msq =
        (s.sumxq + s.sumyq - 2 * (s.sumx * DX + s.sumy * DY) + n * (DX * DX + DY * DY)) / n;
    r = msq > 0 ? static_cast<double>(std::sqrt(msq)) : 0.0;
}

// ---------------------------------------------------------------------------
// Polynomial fits

bool TCurveFit::PolyFit(int nOrder, double Shift, double Scale, double YShift, TDoubleArray& kArray,
                        TDoubleArray& Alpha, double& FitQual, bool& NearSingular) {
    const int n = FNumData;
    const int nc = nOrder + 1;
    AbortMathProc = false;
    TMatrix design;
    TVector target, coeffs, devs;
    design.Resize(nc, n);
    target.Resize(n);
    coeffs.Resize(nc);
    devs.Resize(nc);
    for (int i = 1; i <= n; ++i) {
        const double u = (FData->GetVal(1, i) - Shift) / Scale;
        double power = 1;
        for (int j = 1; j <= nOrder; ++j) {
            power *= u;
            design.SetVal(j, i, power);
        }
        design.SetVal(nc, i, 1);
        target.SetVal(i, FData->GetVal(2, i) - YShift);
    }
    const bool ok = MultiLinReg(&design, &target, &coeffs, &devs, NearSingular);

    // Fit statistics of the (shifted) target.
    double syy = 0, sff = 0, sy = 0, sf = 0, syf = 0, sse = 0;
    for (int i = 1; i <= n; ++i) {
        const double u = (FData->GetVal(1, i) - Shift) / Scale;
        double fitted = coeffs.GetVal(nc), power = 1;
        for (int j = 1; j <= nOrder; ++j) {
            power *= u;
            fitted += coeffs.GetVal(j) * power;
        }
        const double y = FData->GetVal(2, i) - YShift;
        syy += y * y;
        sff += fitted * fitted;
        sy += y;
        sf += fitted;
        syf += y * fitted;
        sse += (fitted - y) * (fitted - y);
    }
    const int df = n - nOrder - 1;
    const double sigma = df > 0 ? std::sqrt(sse / df) : 0.0;
    double r = 0;
    if (syy > 0 && sff > 0) {
        const double a = syy - sy * sy / n;
        const double b = sff - sf * sf / n;
        if (a != 0 && b != 0)
            r = (syf - sy * sf / n) / std::sqrt(std::fabs(a * b));
    }
    FitQual = r * r;

    // kArray[j] and Alpha[j] belong to x^j; index 0 is the constant.
    const auto len = static_cast<std::size_t>(nc);
    if (kArray.size() < len)
        kArray.resize(len, 0.0);
    Alpha.assign(len, 0.0);
    double scalePower = 1;
    for (int j = 0; j <= nOrder; ++j) {
        const int ix = j == 0 ? nc : j;
        if (j > 0)
            scalePower *= Scale;
        const double c = coeffs.GetVal(ix);
        const double sd = devs.GetVal(ix);
        kArray[static_cast<std::size_t>(j)] = j == 0 ? c + YShift : c / scalePower;
        if (sigma != 0 && sd != 0)
            Alpha[static_cast<std::size_t>(j)] =
                2 * (1 - tDistriIntegral(std::fabs(c / sigma / sd), df));
    }
    return ok;
}

bool TCurveFit::CalcPolyFit(int nOrder, TDoubleArray& kArray, TDoubleArray& Alpha, double& FitQual,
                            bool& NearSingular) {
    if (nOrder < 0 || FNumData <= nOrder)
        return false;
    return PolyFit(nOrder, 0, 1, 0, kArray, Alpha, FitQual, NearSingular);
}

bool TCurveFit::CalcPolyFit(int nOrder, TDoubleArray& kArray, double& FitQual, bool& NearSingular) {
    TDoubleArray alpha;
    return CalcPolyFit(nOrder, kArray, alpha, FitQual, NearSingular);
}

bool TCurveFit::CalcCenteredPolyFit(int nOrder, TDoubleArray& kArray, TDoubleArray& alpha,
                                    double& XShift, double& FitQual, bool& NearSingular) {
    const int n = FNumData;
    if (nOrder < 0 || n <= nOrder)
        return false;
    double mx = 0, varX = 0, my = 0, varY = 0;
    FData->MeanVar(1, 1, 1, n, mx, varX);
    FData->MeanVar(2, 1, 2, n, my, varY);
    if (XShift == 0)
        XShift = mx;
    const double sx = varX != 0 ? std::sqrt(varX) : 1.0;
    return PolyFit(nOrder, XShift, sx, my, kArray, alpha, FitQual, NearSingular);
}

bool TCurveFit::CalcCenteredPolyFit(int nOrder, TDoubleArray& kArray, double& XShift,
                                    double& FitQual, bool& NearSingular) {
    TDoubleArray alpha;
    return CalcCenteredPolyFit(nOrder, kArray, alpha, XShift, FitQual, NearSingular);
}

// ---------------------------------------------------------------------------
// Analysis of variance

void TCurveFit::CalcAnovaReg(int NumVars, bool IncludeConst, int& dfreg, int& dfres, int& dftotal,
                             double& SSE, double& SSR, double& SST, double& MSE, double& MSR,
                             double& F) {
    const int n = FNumData;
    const TCurveFitSums& s = FSums;
    SSE = SSR = SST = MSE = MSR = F = 0;
    dfreg = NumVars;
    Extended m = 0;
    if (IncludeConst) {
        dftotal = n - 1;
        if (n > 0)
            m = s.sumx / n;
    } else {
        dftotal = n;
    }
    dfres = dftotal - dfreg;
    SSE = static_cast<double>(s.SumDiffq);
    SSR = static_cast<double>(s.sumyq - 2 * m * s.sumy + n * m * m);
    SST = static_cast<double>(s.sumxq - 2 * m * s.sumx + n * m * m);
    // A zero degree of freedom leaves its mean square (and F) at 0.
    if (dfres != 0)
        MSE = SSE / dfres;
    if (dfreg != 0)
        MSR = SSR / dfreg;
    if (MSR == 0 || dfres == 0)
        F = 0;
    else if (MSE == 0)
        F = 1e10;
    else
        F = MSR / MSE;
}
