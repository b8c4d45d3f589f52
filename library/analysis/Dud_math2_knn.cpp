// Distance-based methods on the rows of a data matrix: mean distance to the
// k nearest neighbours, the neighbours of a query point and estimates from
// them, representative centres by agglomeration, k-means clustering and
// Gaussian kernels.

#include "Dud_math1.h"
#include "Dud_math2.h"
#include "Dud_math2_detail.h"
#include "RtlRandom.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace {

// Longest neighbour lists of MeanDistanceKNN and FindNearestNeighbors.
constexpr int MaxMeanDistNeighbors = 50;
constexpr int MaxNeighbors = 100;
// Mean distance that stands in for 0 in the weights of EstimateByKNN.
constexpr double ZeroMeanDistance = 0.001;
// Squared nearest-centre distance of a centre that has no other centre.
constexpr double LoneCentreSqrDist = 1e10;
// Last k-means pass.
constexpr int MaxKMeansPasses = 1001;
// Largest exponent of the Gaussian kernels.
constexpr double MaxKernelExponent = 20;

using dud_math2_detail::Sz;

// Rows First..Last of a matrix as one row-major block (cols values a row).
struct TRowBlock {
    int First = 1, Rows = 0, Cols = 0;
    std::vector<double> v;

    TRowBlock(const TMatrix& M, int FirstRow, int LastRow)
        : First(FirstRow), Rows(std::max(LastRow - FirstRow + 1, 0)), Cols(M.NrOfColumns()),
          v(Sz(Rows) * Sz(Cols)) {
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                v[Sz(r) * Sz(Cols) + Sz(c)] = M.GetVal(c + 1, First + r);
    }
    double* Row(int i) { return v.data() + Sz(i) * Sz(Cols); }
    const double* Row(int i) const { return v.data() + Sz(i) * Sz(Cols); }
};

double SqrDist(const double* a, const double* b, int n) {
    double s = 0;
    for (int c = 0; c < n; ++c) {
        const double d = a[c] - b[c];
        s += d * d;
    }
    return s;
}

// A fixed-length list of (distance, row), ascending: a distance goes before
// the first one not below it, the last entry dropping out.
struct TNeighborList {
    std::vector<double> Dist;
    std::vector<std::int32_t> Row;

    explicit TNeighborList(int Slots)
        : Dist(Sz(Slots), static_cast<double>(uc_MaxReal)), Row(Sz(Slots), 0) {}
    void Clear() {
        std::fill(Dist.begin(), Dist.end(), static_cast<double>(uc_MaxReal));
        std::fill(Row.begin(), Row.end(), 0);
    }
    void Insert(double d, int row) {
        const int ix = SortIntoArray(std::span<double>(Dist), d, /*Ascending=*/true,
                                     /*AllowDuplicates=*/true);
        if (ix >= 0)
            InsertIntoArray(std::span<std::int32_t>(Row), row, ix);
    }
};

double KernelOf(double s, double Width) {
    double e = s / (Width * Width);
    if (e > MaxKernelExponent)
        e = MaxKernelExponent;
    return std::exp(-e);
}

// The local quadratic regression of kwmBiQuad: design terms 1, x_i, x_i^2,
// x_i x_j (i < j) of the p columns.
int BiQuadTerms(int p) {
    return 1 + 2 * p + p * (p - 1) / 2;
}
void BiQuadRow(const double* x, int p, double* terms) {
    int k = 0;
    terms[k++] = 1;
    for (int i = 0; i < p; ++i)
        terms[k++] = x[i];
    for (int i = 0; i < p; ++i)
        terms[k++] = x[i] * x[i];
    for (int i = 0; i < p - 1; ++i)
        for (int j = i + 1; j < p; ++j)
            terms[k++] = x[i] * x[j];
}

double BiQuadEstimate(const TMatrix& InMat, const TMatrix& List, int K,
                      const std::vector<double>& y, const TVector& DatVec) {
    const int p = InMat.NrOfColumns();
    const int m = BiQuadTerms(p);
    TMatrix design;
    TVector target, coeffs;
    design.Resize(m, K);
    target.Resize(K);
    coeffs.Resize(m);
    std::vector<double> x(Sz(p)), terms(Sz(m));
    for (int i = 1; i <= K; ++i) {
        const int row = static_cast<int>(std::nearbyint(List.GetVal(1, i)));
        for (int c = 0; c < p; ++c)
            x[Sz(c)] = InMat.GetVal(c + 1, row);
        BiQuadRow(x.data(), p, terms.data());
        for (int c = 0; c < m; ++c)
            design.SetVal(c + 1, i, terms[Sz(c)]);
        target.SetVal(i, y[Sz(i - 1)]);
    }
    bool nearSingular = false;
    if (!MultiLinReg(&design, &target, &coeffs, nullptr, nearSingular))
        return 0;
    for (int c = 0; c < p; ++c)
        x[Sz(c)] = DatVec.GetVal(c + 1);
    BiQuadRow(x.data(), p, terms.data());
    double est = 0;
    for (int c = 0; c < m; ++c)
        est += coeffs.GetVal(c + 1) * terms[Sz(c)];
    return est;
}

} // namespace

void MeanDistanceKNN(const TMatrix* InMat, int K, int LowRow, int HighRow, TVector* MDist) {
    if (!InMat || !MDist)
        return;
    const int rows = InMat->NrOfRows();
    if (rows < 1)
        return;
    LowRow = std::min(std::max(LowRow, 1), rows);
    HighRow = std::min(std::max(HighRow, 1), rows);
    if (LowRow > HighRow)
        std::swap(LowRow, HighRow);
    K = std::min({std::max(K, 1), MaxMeanDistNeighbors, rows});

    const TRowBlock block(*InMat, LowRow, HighRow);
    TNeighborList list(MaxMeanDistNeighbors + 1);
    for (int d = 0; d < block.Rows; ++d) {
        list.Clear();
        for (int r = 0; r < block.Rows; ++r)
            list.Insert(std::sqrt(SqrDist(block.Row(d), block.Row(r), block.Cols)), LowRow + r);
        double sum = 0;
        for (int k = 0; k < K; ++k)
            sum += list.Dist[Sz(k)];
        MDist->SetVal(LowRow + d, sum / K);
    }
}

void FindNearestNeighbors(int K, const TMatrix* InMat, int LowRow, int HighRow,
                          const TVector* DatVec, TMatrix* KNNList, const TCalcDistFunc& CalcDist) {
    if (!InMat || !KNNList || (!DatVec && !CalcDist))
        return;
    const int rows = InMat->NrOfRows();
    K = std::min({K, MaxNeighbors, rows});
    // Only rows of the matrix take part.
    LowRow = std::max(LowRow, 1);
    HighRow = std::min(HighRow, rows);

    TNeighborList list(MaxNeighbors + 1);
    if (CalcDist) {
        for (int ix = LowRow; ix <= HighRow; ++ix)
            list.Insert(CalcDist(ix), ix);
    } else {
        const int n = DatVec->NrOfElem();
        std::vector<double> q(Sz(n));
        for (int i = 0; i < n; ++i)
            q[Sz(i)] = DatVec->GetVal(i + 1);
        const TRowBlock block(*InMat, LowRow, HighRow);
        const int common = std::min(n, block.Cols);
        for (int r = 0; r < block.Rows; ++r) {
            // Elements beyond the matrix's columns meet cells that read 0.
            double s = SqrDist(block.Row(r), q.data(), common);
            for (int i = common; i < n; ++i)
                s += q[Sz(i)] * q[Sz(i)];
            list.Insert(std::sqrt(s), LowRow + r);
        }
    }
    for (int r = 1; r <= K; ++r) {
        KNNList->SetVal(1, r, list.Row[Sz(r - 1)]);
        KNNList->SetVal(2, r, list.Dist[Sz(r - 1)]);
    }
}

void EstimateByKNN(const TMatrix* InMat, const TVector* TargVec, int K, TKnnWMode WMode,
                   double KWidth, const TVector* DatVec, double& Estimate, double& MeanDist) {
    Estimate = 0;
    MeanDist = 0;
    if (!InMat || !TargVec || !DatVec)
        return;
    const int rows = InMat->NrOfRows();
    if (rows < 1)
        return;
    K = std::clamp(K, 1, std::min(MaxNeighbors, rows));
    TMatrix list;
    list.Resize(2, K);
    FindNearestNeighbors(K, InMat, 1, rows, DatVec, &list, nullptr);

    std::vector<double> d(Sz(K)), y(Sz(K));
    double mean = 0;
    for (int i = 0; i < K; ++i) {
        d[Sz(i)] = list.GetVal(2, i + 1);
        y[Sz(i)] = TargVec->GetVal(static_cast<int>(std::nearbyint(list.GetVal(1, i + 1))));
        mean += d[Sz(i)];
    }
    mean /= K;
    MeanDist = mean;
    if (mean == 0)
        mean = ZeroMeanDistance;

    auto weighted = [&](auto weight) {
        double sw = 0, swy = 0;
        for (int i = 0; i < K; ++i) {
            const double w = weight(d[Sz(i)]);
            if (!(w > 0))
                continue;
            sw += w;
            swy += w * y[Sz(i)];
        }
        return sw > 0 ? swy / sw : 0.0;
    };
    switch (WMode) {
    case kwmGauss:
        Estimate = weighted([&](double di) {
            const double e = di * KWidth / mean;
            return std::exp(-(e * e));
        });
        break;
    case kwmAverage: {
        double s = 0;
        for (double v : y)
            s += v;
        Estimate = s / K;
        break;
    }
    case kwmMedian: {
        TVector v;
        v.Resize(K);
        for (int i = 0; i < K; ++i)
            v.SetVal(i + 1, y[Sz(i)]);
        double q1 = 0, q2 = 0, q3 = 0;
        v.Quartiles(1, K, q1, q2, q3);
        Estimate = q2;
        break;
    }
    case kwmLinear:
        Estimate = weighted([&](double di) { return 1 - di / mean / KWidth; });
        break;
    case kwmBiQuad:
        Estimate = BiQuadEstimate(*InMat, list, K, y, *DatVec);
        break;
    }
}

void FindCenters(const TMatrix* InMat, int LowRow, int HighRow, int NumCenters, TMatrix* Centers,
                 double& MeanDist) {
    if (!InMat || !Centers || NumCenters < 1)
        return;
    // The merges work on a copy of the range; rows the centres take from
    // beyond it are read from InMat itself.
    TRowBlock work(*InMat, LowRow, HighRow);
    const int p = work.Cols;
    std::vector<double> weight(Sz(work.Rows), 1.0);
    int inPlay = work.Rows;
    while (inPlay > NumCenters && inPlay > 1) {
        AdvanceProcStat();
        double best = std::numeric_limits<double>::infinity();
        int a = 0, b = 1;
        for (int i = 0; i < inPlay - 1; ++i)
            for (int j = i + 1; j < inPlay; ++j) {
                const double s = SqrDist(work.Row(i), work.Row(j), p);
                if (s < best) {
                    best = s;
                    a = i;
                    b = j;
                }
            }
        double* ra = work.Row(a);
        const double* rb = work.Row(b);
        const double wa = weight[Sz(a)], wb = weight[Sz(b)];
        for (int c = 0; c < p; ++c)
            ra[c] = (wa * ra[c] + wb * rb[c]) / (wa + wb);
        weight[Sz(a)] = wa + wb;
        const int last = inPlay - 1;
        std::copy_n(work.Row(last), p, work.Row(b));
        weight[Sz(b)] = weight[Sz(last)];
        --inPlay;
    }

    // The centres: the rows in play, then rows of InMat past them.
    std::vector<double> centres(Sz(NumCenters) * Sz(p));
    for (int k = 0; k < NumCenters; ++k)
        for (int c = 0; c < p; ++c)
            centres[Sz(k) * Sz(p) + Sz(c)] =
                k < inPlay ? work.Row(k)[c] : InMat->GetVal(c + 1, LowRow + k);
    const int cc = Centers->NrOfColumns();
    for (int k = 0; k < NumCenters; ++k)
        for (int c = 1; c <= cc; ++c)
            Centers->SetVal(c, k + 1, c <= p ? centres[Sz(k) * Sz(p) + Sz(c - 1)] : 0.0);

    double sum = 0;
    for (int k = 0; k < NumCenters; ++k) {
        double best = std::numeric_limits<double>::infinity();
        for (int j = 0; j < NumCenters; ++j)
            if (j != k)
                best = std::min(best, SqrDist(&centres[Sz(k) * Sz(p)], &centres[Sz(j) * Sz(p)], p));
        if (NumCenters == 1)
            best = LoneCentreSqrDist;
        sum += std::sqrt(best);
    }
    MeanDist = sum / NumCenters;
}

double kMeansClustering(const TMatrix* InMat, int, int, int NumClust, int RandSeed,
                        TMatrix* Centers, TIntVector* ClassAssign, TIntVector* ClusterSize) {
    if (!InMat || !Centers || !ClassAssign || !ClusterSize)
        return 0;
    const int rows = InMat->NrOfRows(), p = InMat->NrOfColumns();
    if (NumClust > rows)
        throw EDudMath2Error(
            "kMeansClustering: number of clusters is greater than number of objects");
    if (NumClust < 1)
        return 0;
    if (Centers->NrOfColumns() != p || Centers->NrOfRows() != NumClust)
        Centers->Resize(p, NumClust);
    ClassAssign->Resize(rows);
    ClusterSize->Resize(NumClust);
    // Assignments of an earlier call must not count as this call's.
    ClassAssign->Fill(0);

    const TRowBlock data(*InMat, 1, rows);
    std::vector<double> centre(Sz(NumClust) * Sz(p));
    std::vector<int> assign(Sz(rows), 0), size(Sz(NumClust), 0);
    if (RandSeed > 0)
        SetRandSeed(static_cast<std::uint32_t>(RandSeed));
    for (int c = 0; c < NumClust; ++c) {
        const int row = RandSeed > 0 ? Random(rows) : c;
        std::copy_n(data.Row(row), p, &centre[Sz(c) * Sz(p)]);
    }

    int pass = 0;
    for (bool changed = true; changed && pass < MaxKMeansPasses;) {
        ++pass;
        AdvanceProcStat();
        changed = false;
        for (int r = 0; r < rows; ++r) {
            double best = DBL_MAX;
            int nearest = 1; // also when every distance overflows
            for (int c = 0; c < NumClust; ++c) {
                const double s = SqrDist(data.Row(r), &centre[Sz(c) * Sz(p)], p);
                if (s < best) {
                    best = s;
                    nearest = c + 1;
                }
            }
            if (nearest != assign[Sz(r)]) {
                assign[Sz(r)] = nearest;
                changed = true;
            }
        }
        if (changed) {
            std::fill(size.begin(), size.end(), 0);
            std::fill(centre.begin(), centre.end(), 0.0);
            for (int r = 0; r < rows; ++r) {
                const int c = assign[Sz(r)] - 1;
                double* ce = &centre[Sz(c) * Sz(p)];
                const double* x = data.Row(r);
                for (int k = 0; k < p; ++k)
                    ce[k] += x[k];
                ++size[Sz(c)];
            }
            for (int c = 0; c < NumClust; ++c)
                if (size[Sz(c)] != 0)
                    for (int k = 0; k < p; ++k)
                        centre[Sz(c) * Sz(p) + Sz(k)] /= size[Sz(c)];
        }
        if (AbortMathProc) {
            // Return at once with what the passes so far have left.
            for (int r = 0; r < rows; ++r)
                ClassAssign->SetVal(r + 1, assign[Sz(r)]);
            return 0;
        }
    }

    double result = 0;
    for (int r = 0; r < rows; ++r)
        result += SqrDist(data.Row(r), &centre[Sz(assign[Sz(r)] - 1) * Sz(p)], p);

    // Renumber by decreasing size: rank r goes to the cluster in row r of
    // the sorted (size, old number) table.
    TIntMatrix order;
    order.Resize(2, NumClust);
    for (int c = 1; c <= NumClust; ++c) {
        order.SetVal(1, c, size[Sz(c - 1)]);
        order.SetVal(2, c, c);
    }
    order.SortRows(1, /*Ascending=*/false, 1, 1, 2, NumClust);
    std::vector<int> newNumber(Sz(NumClust) + 1);
    for (int rank = 1; rank <= NumClust; ++rank) {
        const int old = order.GetVal(2, rank);
        newNumber[Sz(old)] = rank;
        ClusterSize->SetVal(rank, order.GetVal(1, rank));
        for (int k = 0; k < p; ++k)
            Centers->SetVal(k + 1, rank, centre[Sz(old - 1) * Sz(p) + Sz(k)]);
    }
    for (int r = 0; r < rows; ++r)
        ClassAssign->SetVal(r + 1, newNumber[Sz(assign[Sz(r)])]);

    if (pass >= MaxKMeansPasses)
        throw EDudMath2Error("kMeansClustering: max. number of iterations exceeded");
    return result;
}

double kMeansClustering(const TMatrix* InMat, int Unused1, int Unused2, int NumClust,
                        TMatrix* Centers, TIntVector* ClassAssign) {
    TIntVector sizes;
    return kMeansClustering(InMat, Unused1, Unused2, NumClust, 0, Centers, ClassAssign, &sizes);
}

int kMeansEstimatedSteps(int a, int b, int c) {
    const double A = a, B = b, C = c;
    const double v = 0.18232 * std::sqrt(A * B) - 108 - 0.00092427 * A - 0.00017557 * A * C +
                     0.38775 * std::sqrt(A * C);
    // nearbyint rounds halves to even in the default rounding mode.
    const double r = std::nearbyint(v);
    return r > 20 ? static_cast<int>(std::min(r, 2147483647.0)) : 20;
}

double CalcGaussKernel(const TVector* Vec1, const TVector* Vec2, double Width) {
    if (!Vec1 || !Vec2)
        return 0;
    double s = 0;
    for (int i = 1; i <= Vec2->NrOfElem(); ++i) {
        const double d = Vec1->GetVal(i) - Vec2->GetVal(i);
        s += d * d;
    }
    return KernelOf(s, Width);
}

double CalcGaussKernelMat(const TVector* Vec1, const TMatrix* InMat, int Row, double Width) {
    if (!Vec1 || !InMat)
        return 0;
    double s = 0;
    for (int c = 1; c <= InMat->NrOfColumns(); ++c) {
        const double d = Vec1->GetVal(c) - InMat->GetVal(c, Row);
        s += d * d;
    }
    return KernelOf(s, Width);
}
