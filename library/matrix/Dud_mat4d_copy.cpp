// TMat4D: blocks to and from other TMat4Ds, TMat3Ds, TMatrix layers and
// arrays, and the free array-layer copies of the unit.

#include "Dud_mat4d_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"

#include "RtlExceptions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The element [i][j][k] of a possibly ragged array, or null when absent.
const double* ArrayElement(const TDouble3DArray& a, long long i, long long j, long long k) {
    if (i < 0 || j < 0 || k < 0 || i >= static_cast<long long>(a.size()))
        return nullptr;
    const TDouble2DArray& plane = a[static_cast<std::size_t>(i)];
    if (j >= static_cast<long long>(plane.size()))
        return nullptr;
    const TDoubleArray& run = plane[static_cast<std::size_t>(j)];
    if (k >= static_cast<long long>(run.size()))
        return nullptr;
    return &run[static_cast<std::size_t>(k)];
}

// A zeroed n1 x n2 array; a count below 1 gives an empty level.
TDouble2DArray Zeroed2D(long long n1, long long n2) {
    return TDouble2DArray(static_cast<std::size_t>(std::max(n1, 0LL)),
                          TDoubleArray(static_cast<std::size_t>(std::max(n2, 0LL))));
}

// [Lo, Hi] of a destination axis of Count positions that a source run
// Lo0..Hi0 placed at Dest0 lands on, as source indices; empty when Lo > Hi.
void ClipRun(int Lo0, int Hi0, int Dest0, int Count, long long& Lo, long long& Hi) {
    const long long shift = static_cast<long long>(Dest0) - Lo0;
    Lo = std::max<long long>(Lo0, 1 - shift);
    Hi = std::min<long long>(Hi0, Count - shift);
}

// Raises EDudMatrixError "specified What beyond data range" unless Index is
// 1..Count.
void RequireIndex(const TMat4D& m, int Index, int Count, const char* What) {
    if (Index < 1 || Index > Count)
        throw EDudMatrixError(m.ComponentMessage(
            QStringLiteral("specified %1 beyond data range").arg(QLatin1String(What))));
}

void CheckTimeSlot(const TMat4D& m, int TimeSlot) {
    RequireIndex(m, TimeSlot, m.NrOfTimeSlots(), "time slot");
}

void CheckLayerAndSlot(const TMat4D& m, int Layer, int TimeSlot) {
    RequireIndex(m, Layer, m.NrOfLayers(), "layer");
    CheckTimeSlot(m, TimeSlot);
}

} // namespace

void TMat4D::CopyFrom(const TMat4D* MatSource, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                      int SrcHighRow, int SrcLowLayer, int SrcHighLayer, int SrcLowTSlot,
                      int SrcHighTSlot, int DestCol, int DestRow, int DestLayer, int DestTSlot) {
    if (MatSource == nullptr)
        return;
    MatSource->MakeValidColRange(SrcLowCol, SrcHighCol);
    MatSource->MakeValidRowRange(SrcLowRow, SrcHighRow);
    MatSource->MakeValidLayerRange(SrcLowLayer, SrcHighLayer);
    MatSource->MakeValidTSlotRange(SrcLowTSlot, SrcHighTSlot);
    // Only the part that lands inside is copied, row run by row run; a block
    // of this matrix itself is taken from a copy of the cells, so that an
    // overlapping place gets the block as it was.
    long long x0, x1, y0, y1, z0, z1, t0, t1;
    ClipRun(SrcLowCol, SrcHighCol, DestCol, FNumX, x0, x1);
    ClipRun(SrcLowRow, SrcHighRow, DestRow, FNumY, y0, y1);
    ClipRun(SrcLowLayer, SrcHighLayer, DestLayer, FNumZ, z0, z1);
    ClipRun(SrcLowTSlot, SrcHighTSlot, DestTSlot, FNumT, t0, t1);
    std::vector<double> snapshot;
    const double* src = MatSource->Mat.get();
    if (MatSource == this && x0 <= x1 && y0 <= y1 && z0 <= z1 && t0 <= t1) {
        dud_detail::MatrixAlloc(*this,
                                [&] { snapshot.assign(Mat.get(), Mat.get() + CellCount()); });
        src = snapshot.data();
    }
    // ProcStat advances once per Trunc(c r / 100) + 1 source (column, row)
    // pairs, spread over the runs copied.
    const long long pairs =
        static_cast<long long>(SrcHighCol - SrcLowCol + 1) * (SrcHighRow - SrcLowRow + 1);
    dud_detail::TSpreadProcStat progress(
        pairs, pairs / 100 + 1,
        x0 <= x1 ? std::max(0LL, (y1 - y0 + 1) * (z1 - z0 + 1) * (t1 - t0 + 1)) : 0);
    for (long long t = t0; t <= t1 && x0 <= x1; ++t)
        for (long long z = z0; z <= z1; ++z)
            for (long long y = y0; y <= y1; ++y) {
                const double* from =
                    src + MatSource->CellIndex(static_cast<int>(x0), static_cast<int>(y),
                                               static_cast<int>(z), static_cast<int>(t));
                double* to = &Mat[CellIndex(static_cast<int>(x0 - SrcLowCol + DestCol),
                                            static_cast<int>(y - SrcLowRow + DestRow),
                                            static_cast<int>(z - SrcLowLayer + DestLayer),
                                            static_cast<int>(t - SrcLowTSlot + DestTSlot))];
                std::memmove(to, from, static_cast<std::size_t>(x1 - x0 + 1) * sizeof(double));
                progress.UnitDone();
            }
    progress.Finish();
    Changed();
}

void TMat4D::CopyTimeSlotToArray(TDouble3DArray& DestMat, int LowCol, int HighCol, int LowRow,
                                 int HighRow, int LowLay, int HighLay, int TimeSlot) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLay, HighLay);
    CheckTimeSlot(*this, TimeSlot);
    TDouble3DArray out(static_cast<std::size_t>(HighCol - LowCol + 1),
                       Zeroed2D(HighRow - LowRow + 1, HighLay - LowLay + 1));
    for (int z = LowLay; z <= HighLay; ++z)
        for (int y = LowRow; y <= HighRow; ++y) {
            const double* run = Row(y, z, TimeSlot);
            for (int x = LowCol; x <= HighCol; ++x)
                out[static_cast<std::size_t>(x - LowCol)][static_cast<std::size_t>(y - LowRow)]
                   [static_cast<std::size_t>(z - LowLay)] = run[x - 1];
        }
    DestMat = std::move(out);
}

void TMat4D::CopyTimeSlotToMat3D(TMat3D* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLay, int HighLay, int TimeSlot) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLay, HighLay);
    CheckTimeSlot(*this, TimeSlot);
    if (DestMat == nullptr)
        return;
    DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1, HighLay - LowLay + 1);
    for (int z = LowLay; z <= HighLay; ++z)
        for (int y = LowRow; y <= HighRow; ++y)
            for (int x = LowCol; x <= HighCol; ++x)
                DestMat->SetVal(x - LowCol + 1, y - LowRow + 1, z - LowLay + 1,
                                Mat[CellIndex(x, y, z, TimeSlot)]);
}

void TMat4D::CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int Layer, int TimeSlot) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    CheckLayerAndSlot(*this, Layer, TimeSlot);
    if (DestMat == nullptr)
        return;
    DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1);
    for (int x = LowCol; x <= HighCol; ++x)
        for (int y = LowRow; y <= HighRow; ++y)
            DestMat->SetVal(x - LowCol + 1, y - LowRow + 1, Mat[CellIndex(x, y, Layer, TimeSlot)]);
}

void TMat4D::CopyLayerToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                              int HighRow, int Layer, int TimeSlot) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    CheckLayerAndSlot(*this, Layer, TimeSlot);
    TDouble2DArray out = Zeroed2D(HighCol - LowCol + 1, HighRow - LowRow + 1);
    for (int y = LowRow; y <= HighRow; ++y) {
        const double* run = Row(y, Layer, TimeSlot);
        for (int x = LowCol; x <= HighCol; ++x)
            out[static_cast<std::size_t>(x - LowCol)][static_cast<std::size_t>(y - LowRow)] =
                run[x - 1];
    }
    DestArray = std::move(out);
}

void TMat4D::CopyArrayToLayer(const TDouble2DArray& SrcArray, int Col, int Row, int Layer,
                              int TimeSlot) {
    CheckLayerAndSlot(*this, Layer, TimeSlot);
    // Each inner array is taken at its own length.
    for (std::size_t i = 0; i < SrcArray.size(); ++i) {
        const long long x = Col + static_cast<long long>(i);
        if (x > FNumX)
            break;
        if (x < 1)
            continue;
        const TDoubleArray& run = SrcArray[i];
        for (std::size_t j = 0; j < run.size(); ++j) {
            const long long y = Row + static_cast<long long>(j);
            if (y > FNumY)
                break;
            if (y >= 1)
                Mat[CellIndex(static_cast<int>(x), static_cast<int>(y), Layer, TimeSlot)] = run[j];
        }
    }
}

void TMat4D::Copy1DArrayToPixel(const TDoubleArray& Src, int Col, int Row, int FirstLayer,
                                int TimeSlot) {
    RequireIndex(*this, Col, FNumX, "column");
    RequireIndex(*this, Row, FNumY, "row");
    CheckLayerAndSlot(*this, FirstLayer, TimeSlot);
    const std::size_t n = std::min(Src.size(), static_cast<std::size_t>(FNumZ - FirstLayer + 1));
    for (std::size_t i = 0; i < n; ++i)
        Mat[CellIndex(Col, Row, FirstLayer + static_cast<int>(i), TimeSlot)] = Src[i];
}

void TMat4D::CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                               int SrcHighRow, int Layer, int TimeSlot, int LayLowCol,
                               int LayLowRow) {
    MakeValidColRange(SrcLowCol, SrcHighCol);
    MakeValidRowRange(SrcLowRow, SrcHighRow);
    CheckLayerAndSlot(*this, Layer, TimeSlot);
    if (SrcMat == nullptr)
        return;
    long long x0, x1, y0, y1;
    ClipRun(SrcLowCol, SrcHighCol, LayLowCol, FNumX, x0, x1);
    ClipRun(SrcLowRow, SrcHighRow, LayLowRow, FNumY, y0, y1);
    for (long long y = y0; y <= y1; ++y) {
        double* run = Row(static_cast<int>(y - SrcLowRow + LayLowRow), Layer, TimeSlot);
        for (long long x = x0; x <= x1; ++x)
            run[x - SrcLowCol + LayLowCol - 1] =
                SrcMat->GetVal(static_cast<int>(x), static_cast<int>(y));
    }
}

void TMat4D::CopyMat3DToTimeSlot(const TMat3D* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                                 int SrcHighRow, int SrcLowLay, int SrcHighLay, int TimeSlot,
                                 int DestCol, int DestRow, int DestLayer) {
    CheckTimeSlot(*this, TimeSlot);
    if (SrcMat == nullptr)
        return;
    SrcMat->MakeValidColRange(SrcLowCol, SrcHighCol);
    SrcMat->MakeValidRowRange(SrcLowRow, SrcHighRow);
    SrcMat->MakeValidLayerRange(SrcLowLay, SrcHighLay);
    long long x0, x1, y0, y1, z0, z1;
    ClipRun(SrcLowCol, SrcHighCol, DestCol, FNumX, x0, x1);
    ClipRun(SrcLowRow, SrcHighRow, DestRow, FNumY, y0, y1);
    ClipRun(SrcLowLay, SrcHighLay, DestLayer, FNumZ, z0, z1);
    for (long long z = z0; z <= z1; ++z)
        for (long long y = y0; y <= y1; ++y) {
            double* run = Row(static_cast<int>(y - SrcLowRow + DestRow),
                              static_cast<int>(z - SrcLowLay + DestLayer), TimeSlot);
            for (long long x = x0; x <= x1; ++x)
                run[x - SrcLowCol + DestCol - 1] =
                    SrcMat->GetVal(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
        }
}

void TMat4D::CopyArrayToTimeSlot(const TDouble3DArray& SrcMat, int SrcLowCol, int SrcHighCol,
                                 int SrcLowRow, int SrcHighRow, int SrcLowLay, int SrcHighLay,
                                 int TimeSlot, int DestCol, int DestRow, int DestLayer) {
    CheckTimeSlot(*this, TimeSlot);
    MakeValidColRange(SrcLowCol, SrcHighCol);
    MakeValidRowRange(SrcLowRow, SrcHighRow);
    MakeValidLayerRange(SrcLowLay, SrcHighLay);
    long long x0, x1, y0, y1, z0, z1;
    ClipRun(SrcLowCol, SrcHighCol, DestCol, FNumX, x0, x1);
    ClipRun(SrcLowRow, SrcHighRow, DestRow, FNumY, y0, y1);
    ClipRun(SrcLowLay, SrcHighLay, DestLayer, FNumZ, z0, z1);
    for (long long x = x0; x <= x1; ++x)
        for (long long y = y0; y <= y1; ++y)
            for (long long z = z0; z <= z1; ++z)
                if (const double* v = ArrayElement(SrcMat, x - 1, y - 1, z - 1))
                    Mat[CellIndex(static_cast<int>(x - SrcLowCol + DestCol),
                                  static_cast<int>(y - SrcLowRow + DestRow),
                                  static_cast<int>(z - SrcLowLay + DestLayer), TimeSlot)] = *v;
}

// ---------------------------------------------------------------------------
// Free array-layer copies

void CopyArr3DLayerToMatrix(const TDouble3DArray& Src, TMatrix* Dest, int LowFirst, int HighFirst,
                            int LowSecond, int HighSecond, int k) {
    if (Dest == nullptr)
        return;
    const long long n1 = std::max(0LL, static_cast<long long>(HighFirst) - LowFirst + 1);
    const long long n2 = std::max(0LL, static_cast<long long>(HighSecond) - LowSecond + 1);
    if (n1 > INT_MAX || n2 > INT_MAX)
        return;
    Dest->Resize(static_cast<int>(n1), static_cast<int>(n2));
    for (long long i = 0; i < n1; ++i)
        for (long long j = 0; j < n2; ++j)
            if (const double* v = ArrayElement(Src, LowFirst + i, LowSecond + j, k))
                Dest->SetVal(static_cast<int>(i + 1), static_cast<int>(j + 1), *v);
}

void CopyMatrixToArray(const TMatrix* Src, TDouble2DArray& Dest, int LowCol, int HighCol,
                       int LowRow, int HighRow) {
    TDouble2DArray out = Zeroed2D(static_cast<long long>(HighCol) - LowCol + 1,
                                  static_cast<long long>(HighRow) - LowRow + 1);
    if (Src != nullptr)
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = 0; j < out[i].size(); ++j)
                out[i][j] = Src->GetVal(LowCol + static_cast<int>(i), LowRow + static_cast<int>(j));
    Dest = std::move(out);
}

void CopyArr3DLayerToArr2D(const TDouble3DArray& Src, TDouble2DArray& Dest, int LowFirst,
                           int HighFirst, int LowSecond, int HighSecond, int k) {
    TDouble2DArray out = Zeroed2D(static_cast<long long>(HighFirst) - LowFirst + 1,
                                  static_cast<long long>(HighSecond) - LowSecond + 1);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t j = 0; j < out[i].size(); ++j)
            if (const double* v = ArrayElement(Src, LowFirst + static_cast<long long>(i),
                                               LowSecond + static_cast<long long>(j), k))
                out[i][j] = *v;
    Dest = std::move(out);
}
