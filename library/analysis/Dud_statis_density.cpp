// Dud_statis: percentile of an array range and kernel density estimate.

#include "Dud_statis.h"

#include "Dud_math1.h"
#include "Dud_univconst.h"
#include "Dud_vector.h"

#include <algorithm>
#include <cmath>
#include <span>

int PercentileOfArray(TDoubleArray& Data, double Prob, int LowIx, int HighIx, double& Percentile) {
    Percentile = 0;
    const int last = int(Data.size()) - 1;
    int status = 0;
    if (LowIx < 0 || LowIx > last || HighIx < 0 || HighIx > last)
        status = -1;
    if (HighIx < LowIx)
        status = -3;
    if (!(Prob >= 0 && Prob <= 100))
        status = -2;
    if (status != 0)
        return status;
    const int count = HighIx - LowIx + 1;
    const int k = std::min(int(std::nearbyint(Prob / 100.0 * count)), count - 1);
    Percentile = QuickSelect(std::span<double>(Data), LowIx + k, LowIx, HighIx);
    return 0;
}

void EstimateProbDensity(TVector& Data, TVector& Density, double RangeLow, double RangeHigh,
                         double KernelFactor, double Radius, int NumSteps, int& MinIx, int& MaxIx,
                         TDensityFeedback Feedback) {
    NumSteps = std::clamp(NumSteps, 10, 10000);
    if (KernelFactor <= 0)
        KernelFactor = 1;
    const int n = Data.NrOfElem();
    if (n > 0)
        Data.SortElems(true, 1, n);
    std::vector<double> x(std::size_t(n) + 1); // x[1..n]
    for (int i = 1; i <= n; ++i)
        x[std::size_t(i)] = Data.Elem(i);
    const double allSteps = double(n) + NumSteps;

    // Mean spacing of the neighbours closer than Radius. Both walks stay on
    // pairs of data positions (j and j - 1, j and j + 1 inside 1..n).
    std::vector<double> width(std::size_t(n) + 1, Radius);
    for (int i = 1; i <= n; ++i) {
        const double xi = x[std::size_t(i)];
        double sum = 0;
        int cnt = 0;
        for (int j = i + 1; j >= 2 && j <= n && std::fabs(x[std::size_t(j)] - xi) < Radius; --j) {
            sum += std::fabs(x[std::size_t(j)] - x[std::size_t(j - 1)]);
            ++cnt;
        }
        for (int j = i - 1; j >= 1 && j <= n - 1 && std::fabs(x[std::size_t(j)] - xi) < Radius;
             ++j) {
            sum += std::fabs(x[std::size_t(j)] - x[std::size_t(j + 1)]);
            ++cnt;
        }
        if (cnt > 0)
            width[std::size_t(i)] = sum != 0 ? sum / cnt : Radius / cnt;
        if (Feedback)
            Feedback(nullptr, i, 100.0 * i / allSteps);
    }

    for (int j = 1; j <= n; ++j) {
        const double h = KernelFactor * width[std::size_t(j)];
        width[std::size_t(j)] = h != 0 ? h : KernelFactor;
    }
    Density.Resize(NumSteps + 1);
    const double step = (RangeHigh - RangeLow) / NumSteps;
    double maxVal = 0;
    double minVal = double(uc_MaxDouble);
    for (int s = 0; s <= NumSteps; ++s) {
        const double at = RangeLow + s * step;
        double sum = 0;
        for (int j = 1; j <= n; ++j) {
            const double h = width[std::size_t(j)];
            const double z = (at - x[std::size_t(j)]) / h;
            sum += std::exp(-0.5 * z * z) / h;
        }
        const double value = n > 0 ? double(uc_sqrt2pitom1) * sum / n : 0.0;
        Density.SetElem(s + 1, value);
        if (value > maxVal) {
            maxVal = value;
            MaxIx = s + 1;
        }
        if (value < minVal) {
            minVal = value;
            MinIx = s + 1;
        }
        if (Feedback)
            Feedback(nullptr, n + s + 1, 100.0 * (n + s + 1) / allSteps);
    }
}
