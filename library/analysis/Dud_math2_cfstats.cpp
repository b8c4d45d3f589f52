// Descriptive statistics and rank correlations of the curve fitter: moments
// from the running sums, order statistics and ranks from the pair table.

#include "Dud_math1.h"
#include "Dud_math2.h"

#include <cmath>
#include <vector>

double TCurveFit::MeanX() const {
    return FNumData > 0 ? static_cast<double>(FSums.sumx / FNumData) : 0.0;
}

double TCurveFit::MeanY() const {
    return FNumData > 0 ? static_cast<double>(FSums.sumy / FNumData) : 0.0;
}

double TCurveFit::MeanDiff() const {
    return FNumData > 0 ? static_cast<double>(FSums.sumDiff / FNumData) : 0.0;
}

namespace {

// Sample standard deviation from the sum and the sum of squares.
double StdDevOfSums(Extended S1, Extended S2, int N) {
    if (N < 3)
        return 0;
    return static_cast<double>(std::sqrt(std::fabs((S2 - S1 * S1 / N) / (N - 1))));
}

constexpr double DegPerRad = 180 / 3.14159265358979323846;

} // namespace

double TCurveFit::StdDevX() const {
    return StdDevOfSums(FSums.sumx, FSums.sumxq, FNumData);
}

double TCurveFit::StdDevY() const {
    return StdDevOfSums(FSums.sumy, FSums.sumyq, FNumData);
}

double TCurveFit::StdDevDiff() const {
    return StdDevOfSums(FSums.sumDiff, FSums.SumDiffq, FNumData);
}

double TCurveFit::ColumnSkewKurt(int Nc, bool Kurtosis) const {
    if (FNumData < 1)
        return 0;
    double skew = 0, kurt = 0;
    FData->SkewKurtSample(Nc, 1, Nc, FNumData, skew, kurt);
    return Kurtosis ? kurt : skew;
}

double TCurveFit::SkewnessX() const {
    return ColumnSkewKurt(1, false);
}
double TCurveFit::SkewnessY() const {
    return ColumnSkewKurt(2, false);
}
double TCurveFit::KurtosisX() const {
    return ColumnSkewKurt(1, true);
}
double TCurveFit::KurtosisY() const {
    return ColumnSkewKurt(2, true);
}

bool TCurveFit::QuartilesX(double& q1, double& q2, double& q3) const {
    q1 = q2 = q3 = 0;
    return FNumData >= 1 && FData->Quartiles(1, 1, 1, FNumData, q1, q2, q3);
}

bool TCurveFit::QuartilesY(double& q1, double& q2, double& q3) const {
    q1 = q2 = q3 = 0;
    return FNumData >= 1 && FData->Quartiles(2, 1, 2, FNumData, q1, q2, q3);
}

double TCurveFit::CalcMeanDegrees(int Nc) const {
    double sinSum = 0, cosSum = 0;
    for (int i = 1; i <= FNumData; ++i) {
        const double a = FData->GetVal(Nc, i) / DegPerRad;
        sinSum += std::sin(a);
        cosSum += std::cos(a);
    }
    // Directions straight up or down the y axis; no direction at all gives 0.
    if (cosSum == 0)
        return sinSum > 0 ? 90.0 : sinSum < 0 ? 270.0 : 0.0;
    double m = std::atan(sinSum / cosSum) * DegPerRad;
    if (cosSum < 0)
        m += 180;
    else if (sinSum < 0)
        m += 360;
    return m;
}

double TCurveFit::MeanAngleX() const {
    return CalcMeanDegrees(1);
}
double TCurveFit::MeanAngleY() const {
    return CalcMeanDegrees(2);
}

double TCurveFit::CorrCoeff() const {
    const int n = FNumData;
    const TCurveFitSums& s = FSums;
    if (n <= 2 || s.sumxq <= 0 || s.sumyq <= 0)
        return 0;
    const auto a = static_cast<double>(s.sumxq - s.sumx * s.sumx / n);
    const auto c = static_cast<double>(s.sumyq - s.sumy * s.sumy / n);
    if (a == 0 || c == 0)
        return 0;
    return static_cast<double>((s.sumxy - s.sumx * s.sumy / n) / std::sqrt(std::fabs(a * c)));
}

void TCurveFit::CalcStatistics(int& NumData, double& MeanX, double& MeanY, double& StdevX,
                               double& StdevY, double& MeanDiff, double& StdevDiff,
                               double& rxy) const {
    MeanX = MeanY = StdevX = StdevY = MeanDiff = StdevDiff = rxy = 0;
    if (FNumData > 0) {
        MeanX = this->MeanX();
        MeanY = this->MeanY();
        MeanDiff = this->MeanDiff();
    }
    if (FNumData >= 3) {
        StdevX = StdDevX();
        StdevY = StdDevY();
        StdevDiff = StdDevDiff();
        rxy = CorrCoeff();
    }
    NumData = FNumData;
}

// ---------------------------------------------------------------------------
// Rank correlations

void TCurveFit::BasicRankCounts() {
    FKendallConcord = FKendallDiscord = FKendallTies1 = FKendallTies2 = 0;
    const int n = FNumData;
    if (n >= 3) {
        std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
        for (int i = 1; i <= n; ++i) {
            x[static_cast<std::size_t>(i) - 1] = FData->GetVal(1, i);
            y[static_cast<std::size_t>(i) - 1] = FData->GetVal(2, i);
        }
        for (std::size_t i = 0; i + 1 < x.size(); ++i)
            for (std::size_t j = i + 1; j < x.size(); ++j) {
                const double dx = x[i] - x[j];
                const double dy = y[i] - y[j];
                const double h = dx * dy;
                if (h > 0)
                    ++FKendallConcord;
                else if (h < 0)
                    ++FKendallDiscord;
                else if (dx != 0)
                    ++FKendallTies1;
                else if (dy != 0)
                    ++FKendallTies2;
            }
    }
    FKendallValid = true;
}

double TCurveFit::KendallsTau(double& p) {
    if (!FKendallValid)
        BasicRankCounts();
    const auto nc = static_cast<double>(FKendallConcord);
    const auto nd = static_cast<double>(FKendallDiscord);
    const double den = std::sqrt((nc + nd + static_cast<double>(FKendallTies1)) *
                                 (nc + nd + static_cast<double>(FKendallTies2)));
    if (den == 0) {
        p = 0;
        return 0;
    }
    const double n = FNumData;
    const double tau = (nc - nd) / den;
    const double z = tau / std::sqrt((4 * n + 10) / (9 * n * (n - 1)));
    p = 1 - ErfApprox(std::fabs(z) / static_cast<double>(uc_sqrt2));
    return tau;
}

double TCurveFit::KruskalGamma() {
    if (!FKendallValid)
        BasicRankCounts();
    const auto nc = static_cast<double>(FKendallConcord);
    const auto nd = static_cast<double>(FKendallDiscord);
    return nc + nd != 0 ? (nc - nd) / (nc + nd) : 0.0;
}

namespace {

// Ranks 1..n of column SortCol of the sorted work rows into column RankCol,
// ties sharing their mean rank; returns the tie sum, sum of (t^3 - t) / 12.
double RankColumn(TMatrix& Work, int SortCol, int RankCol, int n) {
    Work.SortRows(SortCol, true, 1, 1, 4, n);
    double ties = 0;
    int first = 1;
    while (first <= n) {
        const double v = Work.GetVal(SortCol, first);
        int last = first;
        while (last < n && Work.GetVal(SortCol, last + 1) == v)
            ++last;
        const double mid = 0.5 * (first + last);
        for (int r = first; r <= last; ++r)
            Work.SetVal(RankCol, r, mid);
        const double t = last - first + 1;
        ties += (t * t * t - t) / 12;
        first = last + 1;
    }
    return ties;
}

} // namespace

double TCurveFit::SpearmanRankCorr() const {
    const int n = FNumData;
    if (n < 3)
        return 0;
    TMatrix work;
    work.Resize(4, n);
    for (int i = 1; i <= n; ++i) {
        work.SetVal(1, i, FData->GetVal(1, i));
        work.SetVal(2, i, FData->GetVal(2, i));
    }
    const double tx = RankColumn(work, 1, 3, n);
    const double ty = RankColumn(work, 2, 4, n);
    TKahanSum d;
    for (int i = 1; i <= n; ++i) {
        const double diff = work.GetVal(3, i) - work.GetVal(4, i);
        d.Add(diff * diff);
    }
    const double N = n;
    const double w = N * (N * N - 1);
    if (tx == 0 && ty == 0)
        return 1 - 6 * d.Sum / w;
    if (12 * tx == w || 12 * ty == w)
        return 0;
    return (w - 6 * (d.Sum + tx + ty)) / std::sqrt((w - 12 * tx) * (w - 12 * ty));
}
