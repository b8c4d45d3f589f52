// TIntMatrix operations: counting, means, sums, moments, order statistics,
// extremes, searches, element-wise arithmetic, products, sorts, reordering
// and edge aggregates.

#include "Dud_intmatrix_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_stats_detail.h"
#include "Dud_vector_detail.h"

#include "Dud_math1.h"
#include "Dud_matrix_sort_detail.h"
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
using dud_detail::WrapAdd;
using dud_detail::WrapMul;
using dud_detail::WrapSub;

namespace {

constexpr double MaxDouble = static_cast<double>(uc_MaxDouble);

// Strict "a belongs after b" in the sort's direction.
template <bool Ascending> bool OutOfOrder(std::int32_t a, std::int32_t b) {
    return Ascending ? a > b : a < b;
}

} // namespace

// ---------------------------------------------------------------------------
// Cell walks

std::vector<double> TIntMatrix::BlockValues(int LowCol, int LowRow, int HighCol,
                                            int HighRow) const {
    return dud_detail::MatrixAlloc(*this, [&] {
        std::vector<double> cells;
        cells.reserve(static_cast<std::size_t>(CellCount(LowCol, LowRow, HighCol, HighRow)));
        for (int c = LowCol; c <= HighCol; ++c)
            for (int r = LowRow; r <= HighRow; ++r)
                cells.push_back(GetVal(c, r));
        return cells;
    });
}

std::vector<std::int32_t> TIntMatrix::DenseCopy() const {
    if (!FIsSparse)
        return Mat;
    std::vector<std::int32_t> cells = AllocCells(FNCol, FNRow);
    const std::ptrdiff_t stride = std::max(FNRow, 1);
    ForStoredIn(1, 1, FNCol, FNRow, [&](const TSpMatElemInt& e) {
        cells[static_cast<std::size_t>((e.colidx - 1) * stride + (e.rowidx - 1))] = e.value;
    });
    return cells;
}

// ---------------------------------------------------------------------------
// Counting and thresholding

int TIntMatrix::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int RangeLow,
                            int RangeHigh) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const auto inside = [RangeLow, RangeHigh](std::int32_t v) {
        return RangeLow <= v && v <= RangeHigh;
    };
    long long count = 0;
    if (FIsSparse) {
        // The cells not stored read 0.
        long long stored = 0;
        ForStoredIn(LowCol, LowRow, HighCol, HighRow, [&](const TSpMatElemInt& e) {
            ++stored;
            count += inside(e.value);
        });
        if (inside(0))
            count += CellCount(LowCol, LowRow, HighCol, HighRow) - stored;
    } else {
        for (int c = LowCol; c <= HighCol; ++c)
            count += std::count_if(Column(c) + (LowRow - 1), Column(c) + HighRow, inside);
    }
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

int TIntMatrix::CountMaskedZeros(int LowCol, int HighCol, int LowRow, int HighRow,
                                 std::uint32_t Bitmask) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const auto masked = [Bitmask](std::int32_t v) {
        return (static_cast<std::uint32_t>(v) & Bitmask) == 0;
    };
    long long count = 0;
    if (FIsSparse) {
        long long stored = 0;
        ForStoredIn(LowCol, LowRow, HighCol, HighRow, [&](const TSpMatElemInt& e) {
            ++stored;
            count += masked(e.value);
        });
        count += CellCount(LowCol, LowRow, HighCol, HighRow) - stored;
    } else {
        for (int c = LowCol; c <= HighCol; ++c)
            count += std::count_if(Column(c) + (LowRow - 1), Column(c) + HighRow, masked);
    }
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

int TIntMatrix::Dichotomize(int Threshold, TBool2DArray& ResultArray) const {
    const std::vector<std::int32_t> cells = DenseCopy();
    dud_detail::MatrixAlloc(*this, [&] {
        ResultArray.assign(static_cast<std::size_t>(FNCol),
                           TBoolArray(static_cast<std::size_t>(FNRow)));
    });
    long long count = 0;
    const std::ptrdiff_t stride = std::max(FNRow, 1);
    for (int c = 0; c < FNCol; ++c)
        for (int r = 0; r < FNRow; ++r) {
            const bool above = cells[static_cast<std::size_t>(c * stride + r)] > Threshold;
            ResultArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = above;
            count += above;
        }
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

void TIntMatrix::MeanVec(TDims Dim, TVector* Means) const {
    if (Means == nullptr || (Dim != dimX && Dim != dimY))
        return;
    const bool perColumn = Dim == dimX;
    const int n = perColumn ? FNCol : FNRow;
    const double divisor = perColumn ? FNRow : FNCol;
    std::vector<double> sums = dud_detail::WorkArray<double>(*this, std::max(n, 0));
    if (FIsSparse) {
        ForStoredIn(1, 1, FNCol, FNRow, [&](const TSpMatElemInt& e) {
            sums[static_cast<std::size_t>((perColumn ? e.colidx : e.rowidx) - 1)] += e.value;
        });
    } else {
        for (int c = 1; c <= FNCol; ++c)
            for (int r = 1; r <= FNRow; ++r)
                sums[static_cast<std::size_t>((perColumn ? c : r) - 1)] += Cell(c, r);
    }
    Means->SetNrOfElem(n);
    for (int k = 1; k <= n; ++k)
        Means->SetVal(k, divisor > 0 ? sums[static_cast<std::size_t>(k - 1)] / divisor
                                     : 0.0); // no cells: 0
}

// ---------------------------------------------------------------------------
// Sums and moments

std::int32_t TIntMatrix::Sum(int LoC, int LoR, int HiC, int HiR) const {
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    std::int32_t sum = 0;
    if (FIsSparse) {
        ForStoredIn(LoC, LoR, HiC, HiR,
                    [&](const TSpMatElemInt& e) { sum = WrapAdd(sum, e.value); });
        return sum;
    }
    for (int c = LoC; c <= HiC; ++c)
        for (int r = LoR; r <= HiR; ++r)
            sum = WrapAdd(sum, Cell(c, r));
    return sum;
}

std::int32_t TIntMatrix::Trace() const {
    std::int32_t sum = 0;
    if (FIsSparse) {
        if (FSparseHighCol != FSparseHighRow)
            return 0;
        for (int i = 0; i < FSparseNumElem; ++i) {
            const TSpMatElemInt& e = SpMat[static_cast<std::size_t>(i)];
            if (e.colidx == e.rowidx)
                sum = WrapAdd(sum, e.value);
        }
        return sum;
    }
    if (FNCol != FNRow)
        return 0;
    for (int k = 1; k <= FNCol; ++k)
        sum = WrapAdd(sum, Cell(k, k));
    return sum;
}

void TIntMatrix::MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                         double& Variance) const {
    Mean = 0;
    Variance = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const long long count = CellCount(LowCol, LowRow, HighCol, HighRow);
    if (count == 0)
        return;
    double s1 = 0;
    double s2 = 0;
    const auto add = [&](double v) {
        s1 += v;
        s2 += v * v;
    };
    if (FIsSparse)
        ForStoredIn(LowCol, LowRow, HighCol, HighRow,
                    [&](const TSpMatElemInt& e) { add(e.value); });
    else
        for (int c = LowCol; c <= HighCol; ++c)
            for (int r = LowRow; r <= HighRow; ++r)
                add(Cell(c, r));
    const double n = static_cast<double>(count);
    Mean = s1 / n;
    Variance = count < 3 ? 1.0 : std::max((s2 - s1 * s1 / n) / (n - 1), 0.0);
}

double TIntMatrix::GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
    if (!Dense())
        return 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    return dud_detail::BlockGeometricMean(
        LowCol, LowRow, HighCol, HighRow,
        [this](int c, int r) { return static_cast<double>(Cell(c, r)); },
        [this] {
            return EDudMatrixError(
                ComponentMessage(QStringLiteral("negative argument passed to GeometricMean")));
        });
}

double TIntMatrix::HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
    if (!Dense())
        return 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    return dud_detail::BlockHarmonicMean(
        LowCol, LowRow, HighCol, HighRow,
        [this](int c, int r) { return static_cast<double>(Cell(c, r)); },
        [this] {
            return EDudMatrixError(ComponentMessage(
                QStringLiteral("negative or zero argument passed to HarmonicMean")));
        });
}

namespace {
// Skewness and kurtosis of n values whose central sums are d1..d4: with two
// values and more, even three (unlike the vector's).
void SkewKurtOf(double n, double d1, double d2, double d3, double d4, double& Skewness,
                double& Kurtosis) {
    Skewness = d3;
    Kurtosis = d4;
    if (n <= 1)
        return;
    const double s = std::sqrt((d2 - d1 * d1 / n) / (n - 1));
    if (s == 0 || std::isnan(s))
        return;
    Skewness = d3 / n / (s * s * s);
    Kurtosis = d4 / n / (s * s * s * s) - 3;
}
} // namespace

void TIntMatrix::SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                          double& Kurtosis) const {
    Skewness = 0;
    Kurtosis = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const long long count = CellCount(LowCol, LowRow, HighCol, HighRow);
    if (count == 0)
        return;
    const double n = static_cast<double>(count);
    double mean = 0;
    double variance = 0;
    MeanVar(LowCol, LowRow, HighCol, HighRow, mean, variance);
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    const auto add = [&](double v, double times) {
        const double d = v - mean;
        d1 += times * d;
        d2 += times * d * d;
        d3 += times * d * d * d;
        d4 += times * d * d * d * d;
    };
    if (FIsSparse) {
        long long stored = 0;
        ForStoredIn(LowCol, LowRow, HighCol, HighRow, [&](const TSpMatElemInt& e) {
            ++stored;
            add(e.value, 1);
        });
        add(0, static_cast<double>(count - stored)); // the cells not stored
    } else {
        for (int c = LowCol; c <= HighCol; ++c)
            for (int r = LowRow; r <= HighRow; ++r)
                add(Cell(c, r), 1);
    }
    SkewKurtOf(n, d1, d2, d3, d4, Skewness, Kurtosis);
}

void TIntMatrix::SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                                double& Kurtosis) const {
    double g1 = 0;
    double g2 = 0;
    SkewKurt(LowCol, LowRow, HighCol, HighRow, g1, g2);
    Skewness = 0;
    Kurtosis = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const double n = static_cast<double>(CellCount(LowCol, LowRow, HighCol, HighRow));
    if (n < 4)
        return;
    Skewness = n * n * g1 / ((n - 1) * (n - 2));
    Kurtosis = n * n * (n + 1) * (g2 + 3) / ((n - 1) * (n - 2) * (n - 3)) -
               3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
}

// ---------------------------------------------------------------------------
// Order statistics

bool TIntMatrix::Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                           double& Q3) const {
    Q1 = Q2 = Q3 = 0;
    if (!Dense())
        return false;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (CellCount(LowCol, LowRow, HighCol, HighRow) == 0)
        return false;
    std::vector<double> a = BlockValues(LowCol, LowRow, HighCol, HighRow);
    dud_detail::QuartilesOf(a, Q1, Q2, Q3);
    return true;
}

double TIntMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const {
    prob = ClampedProb(prob);
    if (!Dense())
        return 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (CellCount(LowCol, LowRow, HighCol, HighRow) == 0)
        return 0;
    std::vector<double> a = BlockValues(LowCol, LowRow, HighCol, HighRow);
    return dud_detail::Selected(a, PercentileRank(a.size(), prob));
}

double TIntMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                              int SampleSize) const {
    prob = ClampedProb(prob);
    if (!Dense())
        return 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const long long cells = CellCount(LowCol, LowRow, HighCol, HighRow);
    if (cells == 0)
        return 0;
    if (SampleSize == 0 || SampleSize >= cells)
        return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
    // A negative size is a working copy that cannot be had.
    std::vector<double> sample = dud_detail::WorkArray<double>(*this, SampleSize);
    Randomize();
    for (double& x : sample) {
        const int c = LowCol + Random(HighCol - LowCol + 1);
        const int r = LowRow + Random(HighRow - LowRow + 1);
        x = Cell(c, r);
    }
    return dud_detail::Selected(sample, PercentileRank(sample.size(), prob));
}

void TIntMatrix::MinMax(int LowCol, int LowRow, int HighCol, int HighRow, std::int32_t& Minimum,
                        std::int32_t& Maximum) const {
    Minimum = 2147483647;
    Maximum = -2147483647;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    bool first = true;
    const auto take = [&](std::int32_t v) {
        // The first cell considered starts both, so every value can win.
        if (first) {
            Minimum = Maximum = v;
            first = false;
        }
        Minimum = std::min(Minimum, v);
        Maximum = std::max(Maximum, v);
    };
    if (FIsSparse) {
        ForStoredIn(LowCol, LowRow, HighCol, HighRow,
                    [&](const TSpMatElemInt& e) { take(e.value); });
        return;
    }
    if (Mat.empty())
        return;
    for (int c = LowCol; c <= HighCol; ++c)
        for (int r = LowRow; r <= HighRow; ++r)
            take(Cell(c, r));
}

// ---------------------------------------------------------------------------
// Searches

void TIntMatrix::Find(int LowCol, int HighCol, int LowRow, int HighRow, std::int32_t Value,
                      int& ColIx, int& RowIx) const {
    ColIx = 0;
    RowIx = 0;
    if (!Dense())
        return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    double best = MaxDouble;
    for (int c = LowCol; c <= HighCol; ++c)
        for (int r = LowRow; r <= HighRow; ++r) {
            // The distance is a 32-bit difference, as the original forms it.
            const std::int32_t d = WrapSub(Cell(c, r), Value);
            const double dist = std::fabs(static_cast<double>(d));
            if (dist < best) {
                best = dist;
                ColIx = c;
                RowIx = r;
            }
        }
}

int TIntMatrix::FindInSortedColumn(int Col, bool ColIsAscending, std::int32_t Value) const {
    if (!IsCol(Col) || FNRow < 1)
        return 0;
    const auto at = [&](int r) { return static_cast<long long>(GetVal(Col, r)); };
    int lo = 1;
    int hi = FNRow;
    const long long v = Value;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const long long m = at(mid);
        if (m == v)
            return mid;
        if ((m < v) == ColIsAscending)
            lo = mid;
        else
            hi = mid;
    }
    // The nearer of the two rows; a tie goes to the higher one.
    return std::llabs(at(lo) - v) < std::llabs(at(hi) - v) ? lo : hi;
}

// ---------------------------------------------------------------------------
// Element-wise arithmetic

bool TIntMatrix::Add(const TIntMatrix* MatB) {
    if (MatB == nullptr || FIsSparse || Mat.empty())
        return false;
    if (MatB->FIsSparse) {
        if (FNCol < MatB->FSparseHighCol || FNRow < MatB->FSparseHighRow)
            return false;
        for (int i = 0; i < MatB->FSparseNumElem; ++i) {
            const TSpMatElemInt& e = MatB->SpMat[static_cast<std::size_t>(i)];
            Cell(e.colidx, e.rowidx) = WrapAdd(Cell(e.colidx, e.rowidx), e.value);
        }
    } else {
        if (MatB->FNCol != FNCol || MatB->FNRow != FNRow)
            return false;
        for (int c = 1; c <= FNCol; ++c)
            for (int r = 1; r <= FNRow; ++r)
                Cell(c, r) = WrapAdd(Cell(c, r), MatB->Cell(c, r));
    }
    Changed();
    return true;
}

bool TIntMatrix::Subtract(const TIntMatrix* MatB) {
    if (MatB == nullptr || !Dense() || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
        return false;
    const std::vector<std::int32_t> b = MatB->DenseCopy();
    const std::ptrdiff_t stride = std::max(FNRow, 1);
    for (int c = 1; c <= FNCol; ++c)
        for (int r = 1; r <= FNRow; ++r)
            Cell(c, r) =
                WrapSub(Cell(c, r), b[static_cast<std::size_t>((c - 1) * stride + (r - 1))]);
    Changed();
    return true;
}

bool TIntMatrix::SMult(std::int32_t Scalar) {
    if (!Dense())
        return false;
    for (std::int32_t& v : Mat)
        v = WrapMul(v, Scalar);
    Changed();
    return true;
}

bool TIntMatrix::SAdd(std::int32_t Scalar) {
    if (!Dense())
        return false;
    for (std::int32_t& v : Mat)
        v = WrapAdd(v, Scalar);
    Changed();
    return true;
}

// ---------------------------------------------------------------------------
// Products

// Sizes MatRes to Nc x Nr and stores cell(c, r) for every cell with its
// SetVal (rows outer, columns inner), then fires this matrix's Changed.
template <class Cells>
bool TIntMatrix::StoreProduct(TIntMatrix* MatRes, int Nc, int Nr, Cells&& cell) {
    MatRes->Resize(Nc, Nr);
    for (int r = 1; r <= Nr; ++r)
        for (int c = 1; c <= Nc; ++c)
            MatRes->SetVal(c, r, cell(c, r));
    Changed();
    return true;
}

namespace {
// A dense view of an operand's cells, column-major.
struct TCells {
    std::vector<std::int32_t> v;
    std::ptrdiff_t stride;
    std::int32_t operator()(int c, int r) const {
        return v[static_cast<std::size_t>((c - 1) * stride + (r - 1))];
    }
};
bool Distinct(const void* a, const void* b, const void* c) {
    return a != b && a != c;
}
} // namespace

bool TIntMatrix::Multiply(const TIntMatrix* MatB, TIntMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || !Distinct(MatRes, this, MatB) ||
        FNCol != MatB->FNRow)
        return false;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    const TCells b{MatB->DenseCopy(), std::max(MatB->FNRow, 1)};
    const int n = FNCol;
    return StoreProduct(MatRes, MatB->FNCol, FNRow, [&](int c, int r) {
        std::int32_t s = 0;
        for (int j = 1; j <= n; ++j)
            s = WrapAdd(s, WrapMul(a(j, r), b(c, j)));
        return s;
    });
}

bool TIntMatrix::MultiplyTransposed(const TIntMatrix* MatB, TIntMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || !Distinct(MatRes, this, MatB) ||
        FNCol != MatB->FNCol)
        return false;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    const TCells b{MatB->DenseCopy(), std::max(MatB->FNRow, 1)};
    const int n = FNCol;
    return StoreProduct(MatRes, MatB->FNRow, FNRow, [&](int c, int r) {
        std::int32_t s = 0;
        for (int j = 1; j <= n; ++j)
            s = WrapAdd(s, WrapMul(a(j, r), b(j, c)));
        return s;
    });
}

bool TIntMatrix::TransposeAndMultiply(const TIntMatrix* MatB, TIntMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || !Distinct(MatRes, this, MatB) ||
        FNRow != MatB->FNRow)
        return false;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    const TCells b{MatB->DenseCopy(), std::max(MatB->FNRow, 1)};
    const int n = FNRow;
    return StoreProduct(MatRes, MatB->FNCol, FNCol, [&](int c, int r) {
        std::int32_t s = 0;
        for (int j = 1; j <= n; ++j)
            s = WrapAdd(s, WrapMul(a(r, j), b(c, j)));
        return s;
    });
}

bool TIntMatrix::EMult(const TIntMatrix* MatB, TIntMatrix* MatRes) {
    if (MatB == nullptr || MatRes == nullptr || !Distinct(MatRes, this, MatB) ||
        FNCol != MatB->FNCol || FNRow != MatB->FNRow)
        return false;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    const TCells b{MatB->DenseCopy(), std::max(MatB->FNRow, 1)};
    return StoreProduct(MatRes, FNCol, FNRow,
                        [&](int c, int r) { return WrapMul(a(c, r), b(c, r)); });
}

bool TIntMatrix::Multiply(const TIntVector* VecB, TIntVector* VecRes) {
    if (VecB == nullptr || VecRes == nullptr || VecRes == VecB || VecB->NrOfElem() != FNCol)
        return false;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    VecRes->SetNrOfElem(FNRow);
    for (int r = 1; r <= FNRow; ++r) {
        std::int32_t s = 0;
        for (int c = 1; c <= FNCol; ++c)
            s = WrapAdd(s, WrapMul(a(c, r), VecB->GetVal(c)));
        VecRes->SetVal(r, s);
    }
    Changed();
    return true;
}

bool TIntMatrix::TransposeAndMultiply(const TIntVector* VecB, TIntVector* VecRes) {
    if (VecB == nullptr || VecRes == nullptr || VecRes == VecB || VecB->NrOfElem() != FNRow)
        return false;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    VecRes->SetNrOfElem(FNCol);
    for (int c = 1; c <= FNCol; ++c) {
        std::int32_t s = 0;
        for (int r = 1; r <= FNRow; ++r)
            s = WrapAdd(s, WrapMul(a(c, r), VecB->GetVal(r)));
        VecRes->SetVal(c, s);
    }
    Changed();
    return true;
}

// ---------------------------------------------------------------------------
// Sorting and reordering

template <bool Ascending>
void TIntMatrix::SortRowsBy(int SortColIx, int LowCol, int LowRow, int HighCol, int HighRow) {
    dud_detail::CombSortRows(
        dud_detail::TColumnMajor<std::int32_t>{Mat.data(), std::max(FNRow, 1)}, SortColIx, LowCol,
        LowRow, HighCol, HighRow,
        [](std::int32_t a, std::int32_t b) { return OutOfOrder<Ascending>(a, b); },
        [this](std::uint8_t what, int i, int j, int first, int last) {
            SortExchange(what, i, j, first, last);
        });
}

void TIntMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow) {
    if (!Dense() || !IsCol(SortColIx))
        return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighRow - LowRow <= 0 || HighCol < LowCol)
        return;
    if (Ascending)
        SortRowsBy<true>(SortColIx, LowCol, LowRow, HighCol, HighRow);
    else
        SortRowsBy<false>(SortColIx, LowCol, LowRow, HighCol, HighRow);
    Changed();
}

template <bool Ascending>
void TIntMatrix::SortColsBy(int SortRowIx, int LowCol, int LowRow, int HighCol, int HighRow) {
    dud_detail::CombSortColumns(
        dud_detail::TColumnMajor<std::int32_t>{Mat.data(), std::max(FNRow, 1)}, SortRowIx, LowCol,
        LowRow, HighCol, HighRow,
        [](std::int32_t a, std::int32_t b) { return OutOfOrder<Ascending>(a, b); },
        [this](std::uint8_t what, int i, int j, int first, int last) {
            SortExchange(what, i, j, first, last);
        });
}

void TIntMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow) {
    if (!Dense() || !IsRow(SortRowIx))
        return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighCol - LowCol <= 0 || HighRow < LowRow)
        return;
    if (Ascending)
        SortColsBy<true>(SortRowIx, LowCol, LowRow, HighCol, HighRow);
    else
        SortColsBy<false>(SortRowIx, LowCol, LowRow, HighCol, HighRow);
    Changed();
}

void TIntMatrix::ExchangeColumns(int c1, int c2) {
    if (!Dense() || !IsCol(c1) || !IsCol(c2))
        return;
    if (c1 != c2)
        std::swap_ranges(Column(c1), Column(c1) + FNRow, Column(c2));
    Changed();
}

void TIntMatrix::ExchangeRows(int r1, int r2) {
    if (!Dense() || !IsRow(r1) || !IsRow(r2))
        return;
    if (r1 != r2)
        for (int c = 1; c <= FNCol; ++c)
            std::swap(Cell(c, r1), Cell(c, r2));
    Changed();
}

void TIntMatrix::MirrorColumns() {
    if (!Dense())
        return;
    for (int lo = 1, hi = FNCol; lo < hi; ++lo, --hi)
        std::swap_ranges(Column(lo), Column(lo) + FNRow, Column(hi));
    Changed();
}

void TIntMatrix::MirrorRows() {
    if (!Dense())
        return;
    for (int c = 1; c <= FNCol; ++c)
        std::reverse(Column(c), Column(c) + FNRow);
    Changed();
}

void TIntMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const {
    if (DestVec == nullptr)
        return;
    const bool perRow = Orient == orVert;
    const int n = perRow ? FNRow : FNCol;
    const int across = perRow ? FNCol : FNRow;
    const TCells a{DenseCopy(), std::max(FNRow, 1)};
    DestVec->SetNrOfElem(n);
    for (int k = 1; k <= n; ++k) {
        double agg = EdgeOp == eopMin ? MaxDouble : EdgeOp == eopMax ? -MaxDouble : 0.0;
        for (int j = 1; j <= across; ++j) {
            const double v = perRow ? a(j, k) : a(k, j);
            if (EdgeOp == eopMin) {
                if (v < agg)
                    agg = v;
            } else if (EdgeOp == eopMax) {
                if (v > agg)
                    agg = v;
            } else {
                agg += v;
            }
        }
        if (EdgeOp == eopMean)
            agg = across > 0 ? agg / across : 0.0; // no cells: 0
        DestVec->SetVal(k, agg);
    }
}
