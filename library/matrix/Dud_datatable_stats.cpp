// TDataTable statistics: counts, sums, moments, extremes and order statistics
// over ranges of cells chosen by their states and their columns' levels; the
// covariance and correlation matrix; standardisation and mean-centring; tests
// on a column; the statistics of the row and column attributes.

#include "Dud_datatable.h"

#include "Dud_stats_detail.h"
#include "Dud_univconst.h"

#include <cmath>
#include <new>

namespace {

// Count, sum and sum of squares of the values added.
struct TMoments {
    int N = 0;
    double S = 0;
    double Q = 0;

    void Add(double x) {
        ++N;
        S += x;
        Q += x * x;
    }
    // Mean (0 without values) and variance (1 for fewer than three values).
    void Result(double& mean, double& variance) const {
        mean = N > 0 ? S / N : 0.0;
        variance = N < 3 ? 1.0 : (Q - S * S / N) / (N - 1);
    }
};

// The extremes of the values added; the first value starts both.
struct TExtremes {
    int N = 0;
    double Min = static_cast<double>(uc_MaxReal);
    double Max = -static_cast<double>(uc_MaxReal);

    void Add(double x) {
        if (N++ == 0) {
            Min = Max = x;
            return;
        }
        if (!(x >= Min))
            Min = x;
        if (x > Max)
            Max = x;
    }
    int Result(double& minimum, double& maximum) const {
        minimum = Min;
        maximum = Max;
        return N;
    }
};

bool SharesMark(std::uint8_t state, std::uint8_t mask) {
    return ((state >> 2) & (mask >> 2)) != 0;
}

int DistinctCount(TIntArray values) {
    std::sort(values.begin(), values.end());
    return static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
}

// The first index of lo..hi whose value is the extreme (greater when
// wantMax, else smaller); the extreme is returned, its index in index.
template <class Value> int FirstExtreme(int lo, int hi, bool wantMax, Value value, int& index) {
    index = lo;
    int best = value(lo);
    for (int i = lo + 1; i <= hi; ++i) {
        const int v = value(i);
        if (wantMax ? v > best : v < best) {
            best = v;
            index = i;
        }
    }
    return best;
}

} // namespace

template <class ColOk, class F>
void TDataTable::ForEachNumberCell(int LowCol, int LowRow, int HighCol, int HighRow, ColOk colOk,
                                   F f) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    for (int c = LowCol; c <= HighCol; ++c) {
        if (!colOk(c))
            continue;
        const std::uint8_t* const states = FCState[static_cast<size_t>(c - 1)].data();
        for (int r = LowRow; r <= HighRow; ++r) {
            const std::uint8_t s = states[r - 1];
            if (!(s & 3))
                f(NumericData->GetVal(c, r), s);
        }
    }
}

std::vector<double> TDataTable::MarkedValues(int LowCol, int LowRow, int HighCol, int HighRow,
                                             std::uint8_t CellState, bool all) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    std::vector<double> values;
    values.reserve(static_cast<size_t>(HighCol - LowCol + 1) *
                   static_cast<size_t>(HighRow - LowRow + 1));
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumericCol(c); },
        [&](double x, std::uint8_t s) {
            if (all || SharesMark(s, CellState))
                values.push_back(x);
        });
    return values;
}

// ---------------------------------------------------------------------------
// Counts

int TDataTable::CountNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
    int n = 0;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumericCol(c); },
        [&n](double, std::uint8_t) { ++n; });
    return n;
}

int TDataTable::CountValidCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
    int n = 0;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [](int) { return true; },
        [&n](double, std::uint8_t) { ++n; });
    return n;
}

int TDataTable::CountStateBits(int LowCol, int LowRow, int HighCol, int HighRow,
                               std::uint8_t bits) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    int n = 0;
    for (int c = LowCol; c <= HighCol; ++c)
        for (int r = LowRow; r <= HighRow; ++r)
            n += (State(c, r) & bits) != 0;
    return n;
}

int TDataTable::CountEmptyCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
    return CountStateBits(LowCol, LowRow, HighCol, HighRow, csEmpty);
}

int TDataTable::CountImputedCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
    return CountStateBits(LowCol, LowRow, HighCol, HighRow, csImputed);
}

// ---------------------------------------------------------------------------
// Sums, moments, extremes

void TDataTable::NumCellMoments(int LowCol, int LowRow, int HighCol, int HighRow,
                                std::uint8_t CellState, bool all, int& n, double& sum,
                                double& squares) const {
    TMoments m;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumericCol(c); },
        [&](double x, std::uint8_t s) {
            if (all || SharesMark(s, CellState))
                m.Add(x);
        });
    n = m.N;
    sum = m.S;
    squares = m.Q;
}

double TDataTable::SumOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 int& NumData) const {
    double sum = 0, squares = 0;
    NumCellMoments(LowCol, LowRow, HighCol, HighRow, 0, true, NumData, sum, squares);
    return sum;
}

double TDataTable::SumOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                    std::uint8_t CellState, int& NumData) const {
    double sum = 0, squares = 0;
    NumCellMoments(LowCol, LowRow, HighCol, HighRow, CellState, false, NumData, sum, squares);
    return sum;
}

int TDataTable::MeanVarOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                                  double& Variance) const {
    TMoments m;
    NumCellMoments(LowCol, LowRow, HighCol, HighRow, 0, true, m.N, m.S, m.Q);
    m.Result(Mean, Variance);
    return m.N;
}

int TDataTable::MeanVarOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                     std::uint8_t CellState, double& Mean, double& Variance) const {
    TMoments m;
    NumCellMoments(LowCol, LowRow, HighCol, HighRow, CellState, false, m.N, m.S, m.Q);
    m.Result(Mean, Variance);
    return m.N;
}

int TDataTable::MinMaxOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                                 double& Maximum) const {
    TExtremes e;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumericCol(c); },
        [&e](double x, std::uint8_t) { e.Add(x); });
    return e.Result(Minimum, Maximum);
}

int TDataTable::MinMaxOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                    std::uint8_t CellState, double& Minimum,
                                    double& Maximum) const {
    TExtremes e;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [](int) { return true; },
        [&](double x, std::uint8_t s) {
            if (SharesMark(s, CellState))
                e.Add(x);
        });
    return e.Result(Minimum, Maximum);
}

int TDataTable::MinMaxOfValidCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                   double& Minimum, double& Maximum) const {
    MakeValidColRange(LowCol, HighCol);
    TExtremes e;
    for (int c = LowCol; c <= HighCol; ++c) {
        const bool rounded = IsCategorial(c);
        ForEachNumberCell(
            c, LowRow, c, HighRow, [](int) { return true; },
            [&](double x, std::uint8_t) { e.Add(rounded ? std::nearbyint(x) : x); });
    }
    return e.Result(Minimum, Maximum);
}

double TDataTable::GeometricMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                           int& NumData) const {
    dud_detail::TLogSum logs;
    int n = 0;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumericCol(c); },
        [&](double x, std::uint8_t) {
            if (!logs.Add(x))
                throw EDudMatrixError(
                    ComponentMessage("negative argument passed to GeometricMean"));
            n += x != 0;
        });
    NumData = n;
    // Without a positive cell there is no mean: 0 (as for a zero cell).
    return n > 0 ? logs.Mean(n) : 0.0;
}

double TDataTable::HarmonicMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                          int& NumData) const {
    dud_detail::TReciprocalSum reciprocals;
    int n = 0;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumericCol(c); },
        [&](double x, std::uint8_t) {
            if (!reciprocals.Add(x))
                throw EDudMatrixError(
                    ComponentMessage("negative or zero argument passed to HarmonicMean"));
            ++n;
        });
    NumData = n;
    return n > 0 ? reciprocals.Mean(n) : 0.0;
}

// ---------------------------------------------------------------------------
// Order statistics

bool TDataTable::QuartilesOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1,
                                     double& Q2, double& Q3, int& NumData) const {
    Q1 = Q2 = Q3 = 0;
    std::vector<double> values;
    try {
        values = MarkedValues(LowCol, LowRow, HighCol, HighRow, 0, true);
    } catch (const std::bad_alloc&) {
        throw EDudDataTableError(ComponentMessage("not enough memory on heap"));
    }
    const auto n = static_cast<double>(values.size());
    NumData = static_cast<int>(values.size());
    if (values.empty())
        return true;
    // Positions (n + 1) p counted from 1, held to the ends.
    Q1 = dud_detail::Interpolated(values, (n + 1) * 0.25 - 1);
    Q2 = dud_detail::Interpolated(values, (n + 1) * 0.5 - 1);
    Q3 = dud_detail::Interpolated(values, (n + 1) * 0.75 - 1);
    return true;
}

double TDataTable::PercentileOfNumCells(double prob, int LowCol, int LowRow, int HighCol,
                                        int HighRow, int& NumData) const {
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow, 0, true, NumData);
}

double TDataTable::PercentileOfMarkedCells(double prob, int LowCol, int LowRow, int HighCol,
                                           int HighRow, std::uint8_t CellState,
                                           int& NumData) const {
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow, CellState, false, NumData);
}

double TDataTable::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                              std::uint8_t CellState, bool all, int& NumData) const {
    prob = std::clamp(prob, 0.0, 100.0);
    std::vector<double> values;
    try {
        values = MarkedValues(LowCol, LowRow, HighCol, HighRow, CellState, all);
    } catch (const std::bad_alloc&) {
        throw EDudMatrixError(ComponentMessage("not enough memory on heap"));
    }
    NumData = static_cast<int>(values.size());
    if (values.empty())
        return 0;
    // Position (n - 1) prob / 100 counted from 0.
    return dud_detail::Interpolated(values, static_cast<double>(values.size() - 1) * prob / 100);
}

int TDataTable::CopyCellsToVector(int LowCol, int LowRow, int HighCol, int HighRow,
                                  std::uint8_t CellState, TVector* DestVect) const {
    if (DestVect == nullptr)
        return 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    DestVect->Resize((HighCol - LowCol + 1) * (HighRow - LowRow + 1));
    int n = 0;
    ForEachNumberCell(
        LowCol, LowRow, HighCol, HighRow, [](int) { return true; },
        [&](double x, std::uint8_t s) {
            if (CellState == 255 || (s & CellState))
                DestVect->SetVal(++n, x);
        });
    if (n > 0)
        DestVect->Resize(n);
    return n;
}

// ---------------------------------------------------------------------------
// Column tests

bool TDataTable::CheckDichotomousColumn(int col, double& v1, double& v2) const {
    v1 = v2 = 0;
    if (FNrOfRows < 2)
        return false;
    v1 = NumericData->GetVal(col, 1);
    bool second = false;
    for (int r = 2; r <= FNrOfRows; ++r) {
        const double v = NumericData->GetVal(col, r);
        if (v == v1 || (second && v == v2))
            continue;
        if (second)
            return false;
        v2 = v;
        second = true;
    }
    return second;
}

bool TDataTable::IsConstantColumn(int ColIx) const {
    if (!IsCol(ColIx))
        return false;
    const double first = NumericData->GetVal(ColIx, 1);
    for (int r = 2; r <= FNrOfRows; ++r)
        if (NumericData->GetVal(ColIx, r) != first)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Transformations

void TDataTable::StandardizeNumCellColumns(TVector* Means, TVector* StdDevs) {
    bool changed = false;
    for (int c = 1; c <= FNrOfCols; ++c) {
        if (!IsNumericCol(c))
            continue;
        double m = 0, v = 0;
        MeanVarOfNumCells(c, 1, c, FNrOfRows, m, v);
        const double sd = std::sqrt(v);
        if (v > 0) {
            changed = true;
            for (int r = 1; r <= FNrOfRows; ++r)
                if (!(State(c, r) & 3))
                    NumericData->SetVal(c, r, (NumericData->GetVal(c, r) - m) / sd);
        }
        if (Means)
            Means->SetVal(c, m);
        if (StdDevs)
            StdDevs->SetVal(c, sd);
    }
    if (changed)
        ChangedData();
}

void TDataTable::MeanCenterNumCellColumns(TVector* Means) {
    for (int c = 1; c <= FNrOfCols; ++c) {
        if (!IsNumericCol(c))
            continue;
        double m = 0, v = 0;
        MeanVarOfNumCells(c, 1, c, FNrOfRows, m, v);
        for (int r = 1; r <= FNrOfRows; ++r)
            if (!(State(c, r) & 3))
                NumericData->SetVal(c, r, NumericData->GetVal(c, r) - m);
        if (Means)
            Means->SetVal(c, m);
    }
    ChangedData();
}

void TDataTable::StandardizeNumCellRows(TVector* Means, TVector* StdDevs) {
    if (!ListOfCategorialVars().empty())
        throw EDudDataTableError(QStringLiteral(
            "standardization of rows is not possible with nominal or ordinal variables"));
    for (int r = 1; r <= FNrOfRows; ++r) {
        double m = 0, v = 0;
        MeanVarOfNumCells(1, r, FNrOfCols, r, m, v);
        const double sd = std::sqrt(v);
        if (v > 0)
            for (int c = 1; c <= FNrOfCols; ++c)
                if (!(State(c, r) & 3))
                    NumericData->SetVal(c, r, (NumericData->GetVal(c, r) - m) / sd);
        if (Means)
            Means->SetVal(r, m);
        if (StdDevs)
            StdDevs->SetVal(r, sd);
    }
    ChangedData();
}

void TDataTable::MeanCenterNumCellRows(TVector* Means) {
    if (!ListOfCategorialVars().empty())
        throw EDudDataTableError(QStringLiteral(
            "mean centering of rows is not possible with nominal or ordinal variables"));
    for (int r = 1; r <= FNrOfRows; ++r) {
        double m = 0, v = 0;
        MeanVarOfNumCells(1, r, FNrOfCols, r, m, v);
        for (int c = 1; c <= FNrOfCols; ++c)
            if (!(State(c, r) & 3))
                NumericData->SetVal(c, r, NumericData->GetVal(c, r) - m);
        if (Means)
            Means->SetVal(r, m);
    }
    ChangedData();
}

// ---------------------------------------------------------------------------
// Covariance and correlation

bool TDataTable::CalcCovar(TMatrix* CovarMat, int LoC, int HiC, int LoR, int HiR, int Mode) {
    AbortMathProc = false;
    if (CovarMat == nullptr || LoC < 1 || LoC > HiC || HiC > FNrOfCols || LoR < 1 || LoR > HiR ||
        HiR > FNrOfRows)
        return false;
    const int n = HiC - LoC + 1;
    if (CovarMat->NrOfColumns() < n || CovarMat->NrOfRows() < n)
        return false;
    const auto rows = static_cast<size_t>(HiR - LoR + 1);
    // The columns' values (as Elem reads them, less the column's mean in mode
    // 1) and validity, gathered once: every pair then runs over plain arrays.
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::uint8_t>> valid;
    try {
        values.assign(static_cast<size_t>(n), std::vector<double>(rows));
        valid.assign(static_cast<size_t>(n), std::vector<std::uint8_t>(rows));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int k = 0; k < n; ++k) {
        const int c = LoC + k;
        double mean = 0, variance = 0;
        if (Mode > 0) {
            MeanVarOfNumCells(c, LoR, c, HiR, mean, variance);
            AdvanceProcStat();
        }
        const bool rounded = IsCategorial(c);
        double* const x = values[static_cast<size_t>(k)].data();
        std::uint8_t* const ok = valid[static_cast<size_t>(k)].data();
        const std::uint8_t* const states = FCState[static_cast<size_t>(c - 1)].data() + (LoR - 1);
        for (size_t r = 0; r < rows; ++r) {
            const double v = NumericData->GetVal(c, LoR + static_cast<int>(r));
            x[r] = rounded ? std::nearbyint(v) : v;
            if (Mode == 1)
                x[r] -= mean;
            ok[r] = (states[r] & 3) == 0;
        }
    }

    for (int a = 0; a < n; ++a) {
        if (AbortMathProc)
            return false;
        AdvanceProcStat();
        const double* const xa = values[static_cast<size_t>(a)].data();
        const std::uint8_t* const va = valid[static_cast<size_t>(a)].data();
        for (int b = 0; b <= a; ++b) {
            const double* const xb = values[static_cast<size_t>(b)].data();
            const std::uint8_t* const vb = valid[static_cast<size_t>(b)].data();
            // Rows valid in only one of the two add 0, which leaves a sum
            // that starts at +0 unchanged.
            int count = 0;
            double e = 0;
            if (Mode == 0 || Mode == 1 || Mode == 4) {
                double sum = 0;
                for (size_t r = 0; r < rows; ++r) {
                    const bool both = va[r] & vb[r];
                    count += both;
                    const double term =
                        Mode == 4 ? (xa[r] - xb[r]) * (xa[r] - xb[r]) : xa[r] * xb[r];
                    sum += both ? term : 0.0;
                }
                e = count >= 2 ? sum / (count - 1) : 0.0;
            } else if (Mode == 2 || Mode == 3) {
                double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
                for (size_t r = 0; r < rows; ++r) {
                    const bool both = va[r] & vb[r];
                    count += both;
                    const double x = both ? xa[r] : 0.0;
                    const double y = both ? xb[r] : 0.0;
                    sx += x;
                    sy += y;
                    sxx += x * x;
                    syy += y * y;
                    sxy += x * y;
                }
                if (count >= 3 && sxx > 0 && syy > 0) {
                    const double u = sxx - sx * sx / count;
                    const double w = syy - sy * sy / count;
                    if (u != 0 && w != 0)
                        e = (sxy - sx * sy / count) / std::sqrt(std::fabs(u * w));
                }
                if (Mode == 3)
                    e *= e;
            }
            CovarMat->SetVal(a + 1, b + 1, e);
            CovarMat->SetVal(b + 1, a + 1, e);
        }
        if (Mode == 2 || Mode == 3)
            CovarMat->SetVal(a + 1, a + 1, 1);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Attributes

int TDataTable::RowAttribLevels() const {
    return DistinctCount(FRowAtt);
}

int TDataTable::ColAttribLevels() const {
    return DistinctCount(FColAtt);
}

int TDataTable::MaxRowAttrib(int FirstRow, int LastRow, int& Row) const {
    MakeValidRowRange(FirstRow, LastRow);
    return FirstExtreme(
        FirstRow, LastRow, true, [this](int r) { return RowAttrib(r); }, Row);
}

int TDataTable::MinRowAttrib(int FirstRow, int LastRow, int& Row) const {
    MakeValidRowRange(FirstRow, LastRow);
    return FirstExtreme(
        FirstRow, LastRow, false, [this](int r) { return RowAttrib(r); }, Row);
}

int TDataTable::MaxColAttrib(int FirstCol, int LastCol, int& Col) const {
    MakeValidColRange(FirstCol, LastCol);
    return FirstExtreme(
        FirstCol, LastCol, true, [this](int c) { return ColAttrib(c); }, Col);
}

int TDataTable::MinColAttrib(int FirstCol, int LastCol, int& Col) const {
    MakeValidColRange(FirstCol, LastCol);
    return FirstExtreme(
        FirstCol, LastCol, false, [this](int c) { return ColAttrib(c); }, Col);
}
