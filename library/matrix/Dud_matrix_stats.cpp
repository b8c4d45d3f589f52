// TMatrix statistics: extremes, sums, moments, quantiles, histogram, counting,
// correlation, edge vectors, centring, standardisation, quantile
// normalisation and searches.

#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_stats_detail.h"

#include "Dud_univconst.h"
#include "Dud_vector.h"
#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <algorithm>
#include <climits>
#include <cmath>

using dud_detail::CellCount;
using dud_detail::ClampedProb;
using dud_detail::PercentileRank;
using dud_detail::Selected;

namespace {

constexpr double MaxReal = static_cast<double>(uc_MaxReal);
constexpr double MaxDouble = static_cast<double>(uc_MaxDouble);

} // namespace

// ---------------------------------------------------------------------------
// Range helpers

std::vector<double> TMatrix::RangeCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
    return dud_detail::MatrixAlloc(*this, [&] {
        std::vector<double> cells;
        cells.reserve(static_cast<std::size_t>(CellCount(LowCol, LowRow, HighCol, HighRow)));
        for (int c = LowCol; c <= HighCol; ++c)
            cells.insert(cells.end(), Column(c) + (LowRow - 1), Column(c) + HighRow);
        return cells;
    });
}

// ---------------------------------------------------------------------------
// Extremes and sums

void TMatrix::MinMax(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                     double& Maximum) const {
    Minimum = MaxReal;
    Maximum = -MaxReal;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (CellCount(LowCol, LowRow, HighCol, HighRow) == 0)
        return;
    // The first cell starts both extremes, so any value can win.
    Minimum = Maximum = Cell(LowCol, LowRow);
    for (int c = LowCol; c <= HighCol; ++c) {
        const double* col = Column(c);
        for (int r = LowRow; r <= HighRow; ++r) {
            const double v = col[r - 1];
            if (v < Minimum)
                Minimum = v;
            if (v > Maximum)
                Maximum = v;
        }
    }
}

double TMatrix::Sum(int LoC, int LoR, int HiC, int HiR) const {
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    double sum = 0;
    for (int c = LoC; c <= HiC; ++c) {
        const double* col = Column(c);
        for (int r = LoR; r <= HiR; ++r)
            sum += col[r - 1];
    }
    return sum;
}

double TMatrix::Trace() const {
    if (FNCol != FNRow || FNCol < 1)
        return 0;
    double sum = 0;
    for (int k = 1; k <= FNCol; ++k)
        sum += Cell(k, k);
    return sum;
}

// ---------------------------------------------------------------------------
// Moments

void TMatrix::MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                      double& Variance) const {
    Mean = 0;
    Variance = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const long long count = CellCount(LowCol, LowRow, HighCol, HighRow);
    if (count == 0)
        return;
    const double n = static_cast<double>(count);
    // The sums run over the differences from the first cell: the same
    // formula, without losing the variance of values far from zero.
    const double shift = Cell(LowCol, LowRow);
    double s1 = 0;
    double s2 = 0;
    for (int c = LowCol; c <= HighCol; ++c) {
        const double* col = Column(c);
        for (int r = LowRow; r <= HighRow; ++r) {
            const double d = col[r - 1] - shift;
            s1 += d;
            s2 += d * d;
        }
    }
    Mean = shift + s1 / n;
    Variance = count < 3 ? 1.0 : std::max((s2 - s1 * s1 / n) / (n - 1), 0.0);
}

double TMatrix::GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    return dud_detail::BlockGeometricMean(
        LowCol, LowRow, HighCol, HighRow, [this](int c, int r) { return Cell(c, r); },
        [this] {
            return EDudMatrixError(
                ComponentMessage(QStringLiteral("negative argument passed to GeometricMean")));
        });
}

double TMatrix::HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    return dud_detail::BlockHarmonicMean(
        LowCol, LowRow, HighCol, HighRow, [this](int c, int r) { return Cell(c, r); },
        [this] {
            return EDudMatrixError(ComponentMessage(
                QStringLiteral("negative or zero argument passed to HarmonicMean")));
        });
}

void TMatrix::SkewKurtIntern(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                             double& Kurtosis, int& NumData) const {
    Skewness = 0;
    Kurtosis = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const long long count = CellCount(LowCol, LowRow, HighCol, HighRow);
    NumData = static_cast<int>(std::min<long long>(count, INT_MAX));
    if (count < 2)
        return;
    const double n = static_cast<double>(count);
    const double mean = Sum(LowCol, LowRow, HighCol, HighRow) / n;
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    for (int c = LowCol; c <= HighCol; ++c) {
        const double* col = Column(c);
        for (int r = LowRow; r <= HighRow; ++r) {
            const double d = col[r - 1] - mean;
            d1 += d;
            d2 += d * d;
            d3 += d * d * d;
            d4 += d * d * d * d;
        }
    }
    const double s = std::sqrt((d2 - d1 * d1 / n) / (n - 1));
    if (s == 0 || std::isnan(s))
        return;
    Skewness = d3 / n / (s * s * s);
    Kurtosis = d4 / n / (s * s * s * s) - 3;
}

void TMatrix::SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                       double& Kurtosis) const {
    int n = 0;
    SkewKurtIntern(LowCol, LowRow, HighCol, HighRow, Skewness, Kurtosis, n);
}

void TMatrix::SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                             double& Kurtosis) const {
    int count = 0;
    double g1 = 0;
    double g2 = 0;
    SkewKurtIntern(LowCol, LowRow, HighCol, HighRow, g1, g2, count);
    Skewness = 0;
    Kurtosis = 0;
    if (count < 4)
        return;
    const double n = count;
    Skewness = n * n * g1 / ((n - 1) * (n - 2));
    Kurtosis = n * n * (n + 1) * (g2 + 3) / ((n - 1) * (n - 2) * (n - 3)) -
               3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
}

// ---------------------------------------------------------------------------
// Order statistics

bool TMatrix::Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                        double& Q3) const {
    Q1 = Q2 = Q3 = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (CellCount(LowCol, LowRow, HighCol, HighRow) == 0)
        return false;
    std::vector<double> a = RangeCells(LowCol, LowRow, HighCol, HighRow);
    dud_detail::QuartilesOf(a, Q1, Q2, Q3);
    return true;
}

double TMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const {
    prob = ClampedProb(prob);
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (CellCount(LowCol, LowRow, HighCol, HighRow) == 0)
        return 0;
    std::vector<double> a = RangeCells(LowCol, LowRow, HighCol, HighRow);
    return Selected(a, PercentileRank(a.size(), prob));
}

double TMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                           int SampleSize) const {
    prob = ClampedProb(prob);
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const long long cells = CellCount(LowCol, LowRow, HighCol, HighRow);
    if (cells == 0)
        return 0;
    if (SampleSize == 0 || SampleSize >= cells)
        return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
    // A negative size is an array that cannot be had.
    std::vector<double> sample = dud_detail::WorkArray<double>(*this, SampleSize);
    Randomize();
    long long negatives = 0;
    long long zeros = 0;
    for (double& x : sample) {
        const int c = LowCol + Random(HighCol - LowCol + 1);
        const int r = LowRow + Random(HighRow - LowRow + 1);
        x = Cell(c, r);
        if (x < 0)
            ++negatives;
        if (x == 0)
            ++zeros;
    }
    const double fneg = static_cast<double>(negatives) / SampleSize;
    const double fzero = static_cast<double>(zeros) / SampleSize;
    const double p = prob / 100;
    if (p > fneg && p < fneg + fzero)
        return 0; // the percentile lies among the zeros
    return Selected(sample, PercentileRank(sample.size(), prob));
}

// ---------------------------------------------------------------------------
// Histogram, counting, thresholding and correlation

bool TMatrix::Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                        int& MaxCnt) const {
    dud_detail::TRealBins bins;
    if (Histo == nullptr || !bins.Init(FirstBin, LastBin, BinWidth))
        return false;
    dud_detail::THistogramCounter<TIntVector> counter(*Histo, bins.Count(), Underflow, Overflow,
                                                      MaxCnt);
    MakeValidColRange(LoX, HiX);
    MakeValidRowRange(LoY, HiY);
    for (int c = LoX; c <= HiX; ++c)
        for (int r = LoY; r <= HiY; ++r)
            counter.Add(bins.BinOf(Cell(c, r)));
    return true;
}

int TMatrix::Dichotomize(double Threshold, TBool2DArray& ResultArray) const {
    ResultArray.assign(static_cast<std::size_t>(FNCol), {});
    int count = 0;
    for (int c = 1; c <= FNCol; ++c) {
        TBoolArray& col = ResultArray[static_cast<std::size_t>(c - 1)];
        col.resize(static_cast<std::size_t>(FNRow));
        const double* cells = Column(c);
        for (int r = 0; r < FNRow; ++r) {
            col[static_cast<std::size_t>(r)] = cells[r] > Threshold ? 1 : 0;
            count += col[static_cast<std::size_t>(r)];
        }
    }
    return count;
}

int TMatrix::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                         double RangeHigh) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    int count = 0;
    for (int c = LowCol; c <= HighCol; ++c) {
        const double* col = Column(c);
        for (int r = LowRow; r <= HighRow; ++r)
            if (col[r - 1] >= RangeLow && col[r - 1] <= RangeHigh)
                ++count;
    }
    return count;
}

double TMatrix::Correlate(const TMatrix* OtherMat) const {
    if (OtherMat == nullptr)
        return 0;
    if (OtherMat->FNCol != FNCol || OtherMat->FNRow != FNRow)
        throw EDudMatrixError(ComponentMessage(QStringLiteral("matrices do not match")));
    const long long count = static_cast<long long>(FNCol) * FNRow;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int c = 1; c <= FNCol; ++c) {
        const double* x = Column(c);
        const double* y = OtherMat->Column(c);
        for (int r = 0; r < FNRow; ++r) {
            sx += x[r];
            sy += y[r];
            sxx += x[r] * x[r];
            syy += y[r] * y[r];
            sxy += x[r] * y[r];
        }
    }
    if (count <= 2 || !(sxx > 0) || !(syy > 0))
        return 0;
    const double n = static_cast<double>(count);
    const double a = sxx - sx * sx / n;
    const double b = syy - sy * sy / n;
    if (a == 0 || b == 0)
        return 0;
    return (sxy - sx * sy / n) / std::sqrt(std::fabs(a * b));
}

// ---------------------------------------------------------------------------
// Edge vectors, centring, standardisation and normalisation

void TMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const {
    if (DestVec == nullptr)
        return;
    const bool perRow = Orient == orVert;
    const int n = perRow ? FNRow : FNCol;
    const int across = perRow ? FNCol : FNRow; // cells aggregated into each value
    if (n < 1)
        return;
    double start = 0;
    if (EdgeOp == eopMin)
        start = MaxDouble;
    if (EdgeOp == eopMax)
        start = -MaxDouble;
    std::vector<double> acc = dud_detail::WorkArray<double>(*this, n);
    std::fill(acc.begin(), acc.end(), start);
    for (int c = 1; c <= FNCol; ++c) {
        const double* col = Column(c);
        for (int r = 1; r <= FNRow; ++r) {
            double& a = acc[static_cast<std::size_t>((perRow ? r : c) - 1)];
            const double v = col[r - 1];
            switch (EdgeOp) {
            case eopMin:
                if (v < a)
                    a = v;
                break;
            case eopMax:
                if (v > a)
                    a = v;
                break;
            case eopSum:
            case eopMean:
                a += v;
                break;
            }
        }
    }
    DestVec->Resize(n);
    for (int i = 1; i <= n; ++i) {
        double v = acc[static_cast<std::size_t>(i - 1)];
        if (EdgeOp == eopMean)
            v = across > 0 ? v / across : 0.0;
        DestVec->SetVal(i, v);
    }
}

void TMatrix::MeanVec(TDims Dim, TVector* Means) const {
    if (Means == nullptr || (Dim != dimX && Dim != dimY))
        return;
    EdgeVector(Dim == dimX ? orHoriz : orVert, eopMean, Means);
}

void TMatrix::MeanCenterColumns(TVector* Means) {
    if (Means != nullptr)
        Means->Resize(FNCol);
    for (int c = 1; c <= FNCol; ++c) {
        double mean = 0, variance = 0;
        MeanVar(c, 1, c, FNRow, mean, variance);
        double* col = Column(c);
        for (int r = 0; r < FNRow; ++r)
            col[r] -= mean;
        if (Means != nullptr)
            Means->SetVal(c, mean);
    }
    Changed();
}

void TMatrix::MeanCenterRows(TVector* Means) {
    if (Means != nullptr)
        Means->Resize(FNRow);
    for (int r = 1; r <= FNRow; ++r) {
        double mean = 0, variance = 0;
        MeanVar(1, r, FNCol, r, mean, variance);
        for (int c = 1; c <= FNCol; ++c)
            Cell(c, r) -= mean;
        if (Means != nullptr)
            Means->SetVal(r, mean);
    }
    Changed();
}

void TMatrix::StandardizeColumns(TVector* Means, TVector* StdDevs) {
    for (int c = 1; c <= FNCol; ++c) {
        double mean = 0, variance = 0;
        MeanVar(c, 1, c, FNRow, mean, variance);
        const double sd = std::sqrt(variance);
        if (variance > 0) {
            double* col = Column(c);
            for (int r = 0; r < FNRow; ++r)
                col[r] = (col[r] - mean) / sd;
        }
        if (Means != nullptr)
            Means->SetVal(c, mean);
        if (StdDevs != nullptr)
            StdDevs->SetVal(c, sd);
    }
    Changed();
}

void TMatrix::StandardizeRows(TVector* Means, TVector* StdDevs) {
    for (int r = 1; r <= FNRow; ++r) {
        double mean = 0, variance = 0;
        MeanVar(1, r, FNCol, r, mean, variance);
        const double sd = std::sqrt(variance);
        if (variance > 0)
            for (int c = 1; c <= FNCol; ++c)
                Cell(c, r) = (Cell(c, r) - mean) / sd;
        if (Means != nullptr)
            Means->SetVal(r, mean);
        if (StdDevs != nullptr)
            StdDevs->SetVal(r, sd);
    }
    Changed();
}

void TMatrix::QNormalizeColumns(double RefQuant, TVector* Medians, TVector* QuantDiffs) {
    for (int c = 1; c <= FNCol; ++c) {
        const double p = Percentile(RefQuant, c, 1, c, FNRow);
        const double med = Percentile(50, c, 1, c, FNRow);
        const double d = std::fabs(med - p);
        if (d > 0) {
            double* col = Column(c);
            for (int r = 0; r < FNRow; ++r)
                col[r] = (col[r] - med) / d;
        }
        if (Medians != nullptr)
            Medians->SetVal(c, med);
        if (QuantDiffs != nullptr)
            QuantDiffs->SetVal(c, d);
    }
    Changed();
}

void TMatrix::QNormalizeRows(double RefQuant, TVector* Medians, TVector* QuantDiffs) {
    for (int r = 1; r <= FNRow; ++r) {
        const double p = Percentile(RefQuant, 1, r, FNCol, r);
        const double med = Percentile(50, 1, r, FNCol, r);
        const double d = std::fabs(med - p);
        if (d > 0)
            for (int c = 1; c <= FNCol; ++c)
                Cell(c, r) = (Cell(c, r) - med) / d;
        if (Medians != nullptr)
            Medians->SetVal(r, med);
        if (QuantDiffs != nullptr)
            QuantDiffs->SetVal(r, d);
    }
    Changed();
}

// ---------------------------------------------------------------------------
// Searches

void TMatrix::Find(int LowCol, int HighCol, int LowRow, int HighRow, double Value, int& ColIx,
                   int& RowIx) const {
    ColIx = 0;
    RowIx = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    double best = MaxDouble;
    for (int c = LowCol; c <= HighCol; ++c) {
        const double* col = Column(c);
        for (int r = LowRow; r <= HighRow; ++r) {
            const double d = std::fabs(col[r - 1] - Value);
            if (d < best) {
                best = d;
                ColIx = c;
                RowIx = r;
            }
        }
    }
}

int TMatrix::FindInSortedColumn(int Col, bool ColIsAscending, double Value) const {
    if (!IsCol(Col))
        return 0;
    int lo = 1;
    int hi = FNRow;
    while (hi - lo >= 2) {
        const int mid = lo + (hi - lo) / 2;
        const double v = GetVal(Col, mid);
        if (v == Value)
            return mid;
        if ((Value < v) == ColIsAscending)
            hi = mid;
        else
            lo = mid;
    }
    return std::fabs(GetVal(Col, lo) - Value) < std::fabs(GetVal(Col, hi) - Value) ? lo : hi;
}
