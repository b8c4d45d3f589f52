// Dud_statis: TRandGen, random numbers from a tabulated distribution by
// rejection sampling against the table.

#include "Dud_statis.h"

#include "RtlRandom.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int kMinResolution = 10;
constexpr int kMaxResolution = 4000;
constexpr int kMaxDraws = 100001;
// The search start of Normalize and Standardize (uc_MaxReal, 1.7e38).
constexpr double kMaxReal = 1.7e38;

} // namespace

TRandGen::TRandGen(QObject* AOwner) : TComponent(AOwner) {
    try {
        FDistVec.assign(500, 1.0);
    } catch (const std::bad_alloc&) {
        throw EDudStatisError(ComponentMessage(QStringLiteral("not enough memory on heap")));
    }
    FResolution = 500;
}

void TRandGen::SetResolution(int count) {
    count = std::clamp(count, kMinResolution, kMaxResolution);
    try {
        FDistVec.assign(std::size_t(count), 1.0);
    } catch (const std::bad_alloc&) {
        throw EDudStatisError(ComponentMessage(QStringLiteral("not enough memory")));
    }
    FResolution = count;
}

double TRandGen::Random() {
    const std::vector<double>& p = FDistVec;
    int bin = 1;
    double u1 = 0;
    for (int draws = 1;; ++draws) {
        bin = ::Random(FResolution) + 1;
        u1 = ::Random();
        const double here = p[std::size_t(bin - 1)];
        const double v =
            bin == FResolution ? here * (1.0 - u1) : here + u1 * (p[std::size_t(bin)] - here);
        if (v >= 1.0 || ::Random() < v || draws >= kMaxDraws)
            break;
    }
    return FLowBorder + (bin + u1 - 1.0) * (FHighBorder - FLowBorder) / FResolution;
}

double TRandGen::Lambda(int ix) const {
    if (ix <= 0)
        return FLowBorder;
    if (ix > FResolution)
        return FHighBorder;
    return FLowBorder + (ix - 1) * (FHighBorder - FLowBorder) / FResolution;
}

int TRandGen::IndexOfLambda(double x) const {
    if (x < FLowBorder)
        return 0;
    if (x > FHighBorder)
        return FResolution + 1;
    const double pos = (x - FLowBorder) * FResolution / (FHighBorder - FLowBorder);
    // Equal borders (0/0) and the right border itself lie past the last bin.
    if (!(pos < FResolution))
        return FResolution + 1;
    return int(std::floor(pos)) + 1;
}

double TRandGen::Probability(int Idx) const {
    return Idx >= 1 && Idx <= FResolution ? FDistVec[std::size_t(Idx - 1)] : 0.0;
}

void TRandGen::SetProbability(int Idx, double Value) {
    if (Idx >= 1 && Idx <= FResolution)
        FDistVec[std::size_t(Idx - 1)] = std::clamp(Value, 0.0, 1.0);
}

template <class Shape> void TRandGen::FillShape(Shape shape) {
    for (int i = 1; i <= FResolution; ++i)
        FDistVec[std::size_t(i - 1)] = shape(Lambda(i));
}

void TRandGen::NormalDistri(double m, double s) {
    FillShape([&](double x) { return std::exp(-0.5 * (x - m) * (x - m) / (s * s)); });
}

void TRandGen::tDistri(std::int32_t df) {
    FillShape([&](double x) { return tDistriDensity(x, df); });
}

void TRandGen::Chi2Distri(std::int32_t df) {
    FillShape([&](double x) { return x < 0 ? 0.0 : Chi2DistriDensity(x, df); });
}

void TRandGen::FDistri(std::int32_t df1, std::int32_t df2) {
    FillShape([&](double x) { return x <= 0 ? 0.0 : FDistriDensity(x, df1, df2); });
}

void TRandGen::WeibullDistri(double beta, double eta) {
    FillShape([&](double x) { return WeibullDensity(x, beta, eta); });
}

void TRandGen::UniformDistri() {
    FillShape([](double) { return 1.0; });
}

void TRandGen::Normalize() {
    double hi = -kMaxReal;
    double lo = kMaxReal;
    for (const double v : FDistVec) {
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    if (hi == lo)
        return;
    for (double& v : FDistVec)
        v = (v - lo) / (hi - lo);
}

bool TRandGen::Standardize() {
    double hi = -kMaxReal;
    for (const double v : FDistVec)
        hi = std::max(hi, v);
    if (hi == 0)
        return false;
    for (double& v : FDistVec)
        v /= hi;
    return true;
}
