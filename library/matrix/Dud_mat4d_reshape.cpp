// TMat4D reshaping in place: Cut, Resample, Transpose and the four mirrors.

#include "Dud_mat4d_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"

#include "RtlExceptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// OnPercentDone every max(1, Total div 100)-th of Total counted steps, with
// the nearest integer to count x 100 / Total.
class TPercentSteps {
public:
    TPercentSteps(const TMat4D& m, long long Total)
        : FMat(m), FTotal(Total), FEvery(std::max(1LL, Total / 100)) {}
    void Add(long long Steps) {
        const long long next = FCount + Steps;
        for (long long due = (FCount / FEvery + 1) * FEvery; due <= next; due += FEvery)
            FMat.PercDone(nullptr,
                          static_cast<int>(std::nearbyint(static_cast<double>(due) * 100.0 /
                                                          static_cast<double>(FTotal))));
        FCount = next;
    }

private:
    const TMat4D& FMat;
    long long FTotal, FEvery, FCount = 0;
};

// The step of the mirrors' progress: Trunc(a x 0.005 x b x c) + 1, the
// product formed in floating point in that order.
long long MirrorEvery(int a, int b, int c) {
    return static_cast<long long>(std::trunc(static_cast<double>(a) * 0.005 * b * c)) + 1;
}

dud_detail::TNDCells CellsOrOutOfMemory(long long Nc, long long Nr, long long Nl, long long Nt) {
    dud_detail::TNDCells cells = dud_detail::AllocNDCells(static_cast<unsigned __int128>(Nc * Nr) *
                                                          static_cast<unsigned long long>(Nl * Nt));
    if (!cells)
        throw EOutOfMemory();
    return cells;
}

} // namespace

void TMat4D::Cut(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                 int LowTimeslot, int HighTimeslot) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLayer, HighLayer);
    MakeValidTSlotRange(LowTimeslot, HighTimeslot);
    const int nx = HighCol - LowCol + 1, ny = HighRow - LowRow + 1;
    const int nz = HighLayer - LowLayer + 1, nt = HighTimeslot - LowTimeslot + 1;
    dud_detail::TNDCells cells = CellsOrOutOfMemory(nx, ny, nz, nt);
    // One pass straight into the new cells stands for the copy out and the
    // copy back: each (time slot, layer) pair counts twice.
    TPercentSteps progress(*this, 2LL * nt * nz);
    double* to = cells.get();
    for (int t = LowTimeslot; t <= HighTimeslot; ++t)
        for (int z = LowLayer; z <= HighLayer; ++z) {
            for (int y = LowRow; y <= HighRow; ++y, to += nx)
                std::copy_n(Row(y, z, t) + (LowCol - 1), nx, to);
            progress.Add(2);
        }
    AdoptCells(std::move(cells), nx, ny, nz, nt);
    Changed();
}

void TMat4D::Resample(int XDiv, int XOffset, int YDiv, int YOffset, int ZDiv, int ZOffset, int TDiv,
                      int TOffset, bool Average) {
    if (XDiv < 1 || YDiv < 1 || ZDiv < 1 || TDiv < 1)
        throw EDudMatrixError(ComponentMessage(QStringLiteral("Resample: divisor below 1")));
    // Offsets into 0..Div - 1, negative ones too.
    const auto wrap = [](int off, int div) { return (off % div + div) % div; };
    XOffset = wrap(XOffset, XDiv);
    YOffset = wrap(YOffset, YDiv);
    ZOffset = wrap(ZOffset, ZDiv);
    TOffset = wrap(TOffset, TDiv);
    const int nx = (FNumX - XOffset - 1) / XDiv + 1, ny = (FNumY - YOffset - 1) / YDiv + 1;
    const int nz = (FNumZ - ZOffset - 1) / ZDiv + 1, nt = (FNumT - TOffset - 1) / TDiv + 1;
    dud_detail::TNDCells cells = CellsOrOutOfMemory(nx, ny, nz, nt);
    const double divisor = static_cast<double>(XDiv) * YDiv * ZDiv * TDiv;
    TPercentSteps progress(*this, static_cast<long long>(nt) * nz);
    double* to = cells.get();
    for (int t = 0; t < nt; ++t)
        for (int z = 0; z < nz; ++z) {
            for (int y = 0; y < ny; ++y)
                for (int x = 0; x < nx; ++x, ++to) {
                    const int x0 = x * XDiv + XOffset + 1, y0 = y * YDiv + YOffset + 1;
                    const int z0 = z * ZDiv + ZOffset + 1, t0 = t * TDiv + TOffset + 1;
                    if (!Average) {
                        *to = GetVal(x0, y0, z0, t0);
                        continue;
                    }
                    // The block's cells that exist; the missing ones count 0.
                    double sum = 0;
                    const auto last = [](int n, int first, int div) {
                        return static_cast<int>(std::min<long long>(n, first + div - 1LL));
                    };
                    const int x1 = last(FNumX, x0, XDiv), y1 = last(FNumY, y0, YDiv);
                    const int z1 = last(FNumZ, z0, ZDiv), t1 = last(FNumT, t0, TDiv);
                    for (int tt = t0; tt <= t1; ++tt)
                        for (int zz = z0; zz <= z1; ++zz)
                            for (int yy = y0; yy <= y1; ++yy) {
                                const double* run = Row(yy, zz, tt);
                                for (int xx = x0; xx <= x1; ++xx)
                                    sum += run[xx - 1];
                            }
                    *to = sum / divisor;
                }
            progress.Add(1);
        }
    AdoptCells(std::move(cells), nx, ny, nz, nt);
    Changed();
}

bool TMat4D::Transpose() {
    const int nx = FNumX, ny = FNumY, nz = FNumZ, nt = FNumT;
    dud_detail::TNDCells cells = AllocCells(ny, nx, nz, nt);
    // One pass into new cells, old column by old column: each (column, row)
    // pair counts for the copy out and the copy back. Stopped, it leaves the
    // matrix as it was.
    TPercentSteps progress(*this, 2LL * nx * ny);
    const std::ptrdiff_t layerCells = static_cast<std::ptrdiff_t>(nx) * ny;
    for (int x = 1; x <= nx; ++x) {
        if (AbortMathProc)
            return false;
        for (int t = 1; t <= nt; ++t)
            for (int z = 1; z <= nz; ++z) {
                // New row x of this layer: old column x.
                double* to = cells.get() +
                             ((static_cast<std::ptrdiff_t>(t - 1) * nz + (z - 1)) * layerCells) +
                             static_cast<std::ptrdiff_t>(x - 1) * ny;
                const double* from = Row(1, z, t) + (x - 1);
                for (int y = 0; y < ny; ++y)
                    to[y] = from[static_cast<std::ptrdiff_t>(y) * nx];
            }
        progress.Add(2LL * ny);
    }
    AdoptCells(std::move(cells), ny, nx, nz, nt);
    Changed();
    return true;
}

void TMat4D::MirrorColumns() {
    dud_detail::TSpreadProcStat progress(static_cast<long long>(FNumX / 2) * FNumY * FNumZ,
                                         MirrorEvery(FNumX, FNumY, FNumZ),
                                         static_cast<long long>(FNumT) * FNumZ * FNumY);
    for (int t = 1; t <= FNumT; ++t)
        for (int z = 1; z <= FNumZ; ++z)
            for (int y = 1; y <= FNumY; ++y) {
                std::reverse(Row(y, z, t), Row(y, z, t) + FNumX);
                progress.UnitDone();
            }
    Changed();
}

void TMat4D::MirrorRows() {
    dud_detail::TSpreadProcStat progress(static_cast<long long>(FNumY / 2) * FNumX * FNumZ,
                                         MirrorEvery(FNumX, FNumY, FNumZ),
                                         static_cast<long long>(FNumT) * FNumZ * (FNumY / 2));
    for (int t = 1; t <= FNumT; ++t)
        for (int z = 1; z <= FNumZ; ++z)
            for (int i = 1, j = FNumY; i < j; ++i, --j) {
                std::swap_ranges(Row(i, z, t), Row(i, z, t) + FNumX, Row(j, z, t));
                progress.UnitDone();
            }
    Changed();
}

void TMat4D::MirrorLayers() {
    dud_detail::TSpreadProcStat progress(static_cast<long long>(FNumZ / 2) * FNumX * FNumY,
                                         MirrorEvery(FNumX, FNumY, FNumZ),
                                         static_cast<long long>(FNumT) * (FNumZ / 2));
    const std::ptrdiff_t layerCells = static_cast<std::ptrdiff_t>(FNumX) * FNumY;
    for (int t = 1; t <= FNumT; ++t)
        for (int i = 1, j = FNumZ; i < j; ++i, --j) {
            std::swap_ranges(Row(1, i, t), Row(1, i, t) + layerCells, Row(1, j, t));
            progress.UnitDone();
        }
    Changed();
}

void TMat4D::MirrorTimeSlots() {
    dud_detail::TSpreadProcStat progress(static_cast<long long>(FNumT / 2) * FNumX * FNumY,
                                         MirrorEvery(FNumX, FNumY, FNumT), FNumT / 2);
    const std::ptrdiff_t slotCells = static_cast<std::ptrdiff_t>(FNumX) * FNumY * FNumZ;
    for (int i = 1, j = FNumT; i < j; ++i, --j) {
        std::swap_ranges(Row(1, 1, i), Row(1, 1, i) + slotCells, Row(1, 1, j));
        progress.UnitDone();
    }
    Changed();
}
