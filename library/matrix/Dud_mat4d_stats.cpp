// TMat4D statistics: search, extremes, sums, moments, counts and percentiles.
// Blocks are walked in storage order; where the order of the cells matters
// (ties of Find, the random draws) the result is that of the order columns
// outer, then rows, layers, time slots inner.

#include "Dud_mat4d_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_stats_detail.h"

#include "Dud_univconst.h"
#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

using dud_detail::ClampedProb;
using dud_detail::PercentileRank;
using dud_detail::Selected;

namespace {

// The eight bounds of a block of m, validated in place.
void ValidateBlock(const TMat4D& m, int& LowCol, int& HighCol, int& LowRow, int& HighRow,
                   int& LowLayer, int& HighLayer, int& LowTimeSlot, int& HighTimeSlot) {
    m.MakeValidColRange(LowCol, HighCol);
    m.MakeValidRowRange(LowRow, HighRow);
    m.MakeValidLayerRange(LowLayer, HighLayer);
    m.MakeValidTSlotRange(LowTimeSlot, HighTimeSlot);
}

long long BlockCellCount(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                         int HighLayer, int LowTimeSlot, int HighTimeSlot) {
    return static_cast<long long>(HighCol - LowCol + 1) * (HighRow - LowRow + 1) *
           (HighLayer - LowLayer + 1) * (HighTimeSlot - LowTimeSlot + 1);
}

} // namespace

void TMat4D::Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  int LowTimeSlot, int HighTimeSlot, double Value, int& ColIx, int& RowIx,
                  int& LayerIx, int& TimeSlotIx) const {
    ColIx = RowIx = LayerIx = TimeSlotIx = 0;
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    double best = static_cast<double>(uc_MaxDouble);
    const int n = HighCol - LowCol + 1;
    for (int t = LowTimeSlot; t <= HighTimeSlot; ++t)
        for (int z = LowLayer; z <= HighLayer; ++z)
            for (int y = LowRow; y <= HighRow; ++y) {
                const double* run = Row(y, z, t) + (LowCol - 1);
                for (int i = 0; i < n; ++i) {
                    const double d = std::fabs(run[i] - Value);
                    if (!(d <= best))
                        continue;
                    const int x = LowCol + i;
                    // A tie goes to the cell met first columns outer,
                    // time slots inner.
                    if (d < best ||
                        std::tie(x, y, z, t) < std::tie(ColIx, RowIx, LayerIx, TimeSlotIx)) {
                        best = d;
                        ColIx = x;
                        RowIx = y;
                        LayerIx = z;
                        TimeSlotIx = t;
                    }
                }
            }
}

void TMat4D::MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    int LowTimeSlot, int HighTimeSlot, double& Minimum, double& Maximum) const {
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    // The first cell starts both extremes, so any value can win.
    double lo = Mat[CellIndex(LowCol, LowRow, LowLayer, LowTimeSlot)];
    double hi = lo;
    const int n = HighCol - LowCol + 1;
    ForBlockRows(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot,
                 [&](const double* run, int, int, int) {
                     for (int i = 0; i < n; ++i) {
                         const double v = run[i];
                         if (v < lo)
                             lo = v;
                         if (v > hi)
                             hi = v;
                     }
                 });
    Minimum = lo;
    Maximum = hi;
}

void TMat4D::MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                     int LowTimeSlot, int HighTimeSlot, double& Mean, double& Variance) const {
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    const double count = static_cast<double>(BlockCellCount(
        LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot));
    // The sums run over the differences from the first cell: the same
    // formula, without losing the variance of values far from zero.
    const double shift = Mat[CellIndex(LowCol, LowRow, LowLayer, LowTimeSlot)];
    double s1 = 0;
    double s2 = 0;
    const int n = HighCol - LowCol + 1;
    ForBlockRows(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot,
                 [&](const double* run, int, int, int) {
                     for (int i = 0; i < n; ++i) {
                         const double d = run[i] - shift;
                         s1 += d;
                         s2 += d * d;
                     }
                 });
    Mean = shift + s1 / count;
    Variance = count < 3 ? 1.0 : (s2 - s1 * s1 / count) / (count - 1);
    if (Variance < 0)
        Variance = 0;
}

double TMat4D::Sum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                   int LowTimeSlot, int HighTimeSlot) const {
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    double s = 0;
    const int n = HighCol - LowCol + 1;
    ForBlockRows(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot,
                 [&](const double* run, int, int, int) {
                     for (int i = 0; i < n; ++i)
                         s += run[i];
                 });
    return s;
}

double TMat4D::SquaredSum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                          int HighLayer, int LowTimeSlot, int HighTimeSlot) const {
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    double s = 0;
    const int n = HighCol - LowCol + 1;
    ForBlockRows(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot,
                 [&](const double* run, int, int, int) {
                     for (int i = 0; i < n; ++i)
                         s += run[i] * run[i];
                 });
    return s;
}

int TMat4D::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                        int HighLayer, int LowTimeslot, int HighTimeslot, double RangeLow,
                        double RangeHigh) const {
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeslot,
                  HighTimeslot);
    long long count = 0;
    const int n = HighCol - LowCol + 1;
    for (int t = LowTimeslot; t <= HighTimeslot; ++t)
        for (int z = LowLayer; z <= HighLayer; ++z)
            for (int y = LowRow; y <= HighRow; ++y) {
                const double* run = Row(y, z, t) + (LowCol - 1);
                for (int i = 0; i < n; ++i)
                    count += (run[i] >= RangeLow && run[i] <= RangeHigh) ? 1 : 0;
            }
    return static_cast<int>(std::min<long long>(count, 2147483647));
}

// ---------------------------------------------------------------------------
// Percentiles

double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) const {
    prob = ClampedProb(prob);
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    const long long n = BlockCellCount(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                       LowTimeSlot, HighTimeSlot);
    // A candidate from fifteen random cells: the first drawn value met at
    // least 7 times among them, else the smallest drawn.
    constexpr int Draws = 15;
    std::array<double, Draws> drawn{};
    double smallest = static_cast<double>(uc_MaxDouble);
    for (double& v : drawn) {
        const int x = LowCol + Random(HighCol - LowCol + 1);
        const int y = LowRow + Random(HighRow - LowRow + 1);
        const int z = LowLayer + Random(HighLayer - LowLayer + 1);
        const int t = LowTimeSlot + Random(HighTimeSlot - LowTimeSlot + 1);
        v = Mat[CellIndex(x, y, z, t)];
        if (v < smallest)
            smallest = v;
    }
    double candidate = smallest;
    for (const double v : drawn)
        if (std::count(drawn.begin(), drawn.end(), v) >= 7) {
            candidate = v;
            break;
        }
    // The work copy, counting the cells below the candidate and equal to it:
    // the candidate is the answer exactly when the rank falls among its copies.
    long long below = 0;
    long long equal = 0;
    std::vector<double> work = dud_detail::WorkArray<double>(*this, n);
    double* out = work.data();
    const int w = HighCol - LowCol + 1;
    for (int t = LowTimeSlot; t <= HighTimeSlot; ++t)
        for (int z = LowLayer; z <= HighLayer; ++z)
            for (int y = LowRow; y <= HighRow; ++y) {
                const double* run = Row(y, z, t) + (LowCol - 1);
                for (int i = 0; i < w; ++i) {
                    const double v = run[i];
                    below += v < candidate ? 1 : 0;
                    equal += v == candidate ? 1 : 0;
                    out[i] = v;
                }
                out += w;
            }
    const auto k = static_cast<long long>(PercentileRank(work.size(), prob));
    if (below <= k && k < below + equal)
        return candidate;
    return Selected(work, static_cast<std::size_t>(k));
}

double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                          int SampleSize) const {
    prob = ClampedProb(prob);
    ValidateBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                  HighTimeSlot);
    const long long n = BlockCellCount(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                       LowTimeSlot, HighTimeSlot);
    if (SampleSize == 0 || SampleSize >= n)
        return Percentile(prob, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                          HighTimeSlot);
    return dud_detail::SampledPercentile(*this, prob, SampleSize, [&] {
        const int x = LowCol + Random(HighCol - LowCol + 1);
        const int y = LowRow + Random(HighRow - LowRow + 1);
        const int z = LowLayer + Random(HighLayer - LowLayer + 1);
        const int t = LowTimeSlot + Random(HighTimeSlot - LowTimeSlot + 1);
        return Mat[CellIndex(x, y, z, t)];
    });
}
