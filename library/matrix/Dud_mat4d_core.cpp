// TMat4D: storage, size, element access, fills, checksum, linear addressing,
// Assign and Clone.

#include "Dud_crc_detail.h"
#include "Dud_mat4d_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_range_detail.h"

#include "Dud_math1.h"
#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TMat4D::TMat4D(QObject* AOwner) : TComponent(AOwner) {
    AdoptCells(AllocCells(1, 1, 1, 1), 1, 1, 1, 1);
}

TMat4D::~TMat4D() = default;

dud_detail::TNDCells TMat4D::AllocCells(int Nc, int Nr, int Nl, int Nt) const {
    dud_detail::TNDCells cells = dud_detail::AllocNDCells(
        static_cast<unsigned __int128>(static_cast<std::uint64_t>(Nc) * static_cast<unsigned>(Nr)) *
        (static_cast<std::uint64_t>(Nl) * static_cast<unsigned>(Nt)));
    if (!cells)
        throw dud_detail::MatrixMemoryError(*this);
    return cells;
}

void TMat4D::AdoptCells(dud_detail::TNDCells Cells, int Nc, int Nr, int Nl, int Nt) noexcept {
    Mat = std::move(Cells);
    FNumX = Nc;
    FNumY = Nr;
    FNumZ = Nl;
    FNumT = Nt;
}

void TMat4D::MakeValidColRange(int& LowCol, int& HighCol) const {
    dud_detail::ValidateRange(LowCol, HighCol, FNumX);
}
void TMat4D::MakeValidRowRange(int& LowRow, int& HighRow) const {
    dud_detail::ValidateRange(LowRow, HighRow, FNumY);
}
void TMat4D::MakeValidLayerRange(int& LowLayer, int& HighLayer) const {
    dud_detail::ValidateRange(LowLayer, HighLayer, FNumZ);
}
void TMat4D::MakeValidTSlotRange(int& LowTimeSlot, int& HighTimeSlot) const {
    dud_detail::ValidateRange(LowTimeSlot, HighTimeSlot, FNumT);
}

// ---------------------------------------------------------------------------
// Size and fills

bool TMat4D::Resize(int Nc, int Nr, int Nl, int Nt) {
    if ((Nc == FNumX && Nr == FNumY && Nl == FNumZ && Nt == FNumT) || Nc <= 0 || Nr <= 0 ||
        Nl <= 0 || Nt <= 0)
        return true;
    dud_detail::TNDCells cells = AllocCells(Nc, Nr, Nl, Nt);
    // Each row inside both sizes keeps the columns inside both.
    const int keepX = std::min(Nc, FNumX);
    for (int t = 0; t < std::min(Nt, FNumT); ++t)
        for (int z = 0; z < std::min(Nl, FNumZ); ++z)
            for (int y = 0; y < std::min(Nr, FNumY); ++y)
                std::copy_n(Row(y + 1, z + 1, t + 1), keepX,
                            cells.get() +
                                ((static_cast<std::ptrdiff_t>(t) * Nl + z) * Nr + y) * Nc);
    AdoptCells(std::move(cells), Nc, Nr, Nl, Nt);
    Changed();
    return true;
}

bool TMat4D::ResizeAndClear(int Nc, int Nr, int Nl, int Nt) {
    Resize(Nc, Nr, Nl, Nt);
    Fill(0);
    return true;
}

void TMat4D::Fill(double value) {
    // NaN takes the branch of 0: it compares unequal to nothing.
    if (!(value != 0) || std::isnan(value))
        std::memset(Mat.get(), 0, CellCount() * sizeof(double));
    else
        std::fill_n(Mat.get(), CellCount(), value);
    Changed();
}

void TMat4D::FillDiag(double value) {
    const int n = std::min({FNumX, FNumY, FNumZ, FNumT});
    for (int i = 1; i <= n; ++i)
        Mat[CellIndex(i, i, i, i)] = value;
    Changed();
}

void TMat4D::FillLayer(int Layer, double value) {
    if (Layer < 1 || Layer > FNumZ)
        return;
    for (int t = 1; t <= FNumT; ++t)
        for (int y = 1; y <= FNumY; ++y)
            std::fill_n(Row(y, Layer, t), FNumX, value);
}

namespace {

// Calls Set(cell) for every cell in the order of the random draws: columns
// outer, then rows, layers, time slots inner.
template <class TSet>
void ForCellsInDrawOrder(int nx, int ny, int nz, int nt, double* cells, TSet&& Set) {
    const std::ptrdiff_t rowStride = nx;
    const std::ptrdiff_t layerStride = rowStride * ny;
    const std::ptrdiff_t slotStride = layerStride * nz;
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) {
                double* p = cells + x + y * rowStride + z * layerStride;
                for (int t = 0; t < nt; ++t)
                    Set(p[t * slotStride]);
            }
}

} // namespace

void TMat4D::FillRandomUniform(double RangeLow, double RangeHigh) {
    ForCellsInDrawOrder(FNumX, FNumY, FNumZ, FNumT, Mat.get(),
                        [&](double& v) { v = RangeLow + Random() * (RangeHigh - RangeLow); });
    Changed();
}

void TMat4D::FillRandomGauss(double Mean, double StdDev) {
    ForCellsInDrawOrder(FNumX, FNumY, FNumZ, FNumT, Mat.get(),
                        [&](double& v) { v = GRandom() * StdDev + Mean; });
    Changed();
}

// ---------------------------------------------------------------------------
// Checksum and addressing

QString TMat4D::CRCofData(int Sample) const {
    Sample = std::max(std::min(Sample, FNumZ / 2), 1);
    const long long pairs = static_cast<long long>(FNumX) * FNumY;
    const long long every = std::max(pairs / 100, 1LL);
    dud_detail::TLaneCRC<double> crc;
    long long count = 0;
    for (int x = 1; x <= FNumX; ++x)
        for (int y = 1; y <= FNumY; ++y) {
            for (int z = Sample; z <= FNumZ; z += Sample)
                for (int t = 1; t <= FNumT; ++t)
                    crc.Add(&Mat[CellIndex(x, y, z, t)], 1);
            if (++count % every == 0)
                PercDone(nullptr, static_cast<int>(std::nearbyint(static_cast<double>(count) * 100 /
                                                                  static_cast<double>(pairs))));
        }
    return crc.Text();
}

int TMat4D::Lin3DAddr(int ix, int iy, int il) const {
    if (static_cast<double>(FNumX) * FNumY * FNumZ > 2147483647.0)
        return -2;
    if (ix < 1 || ix > FNumX || iy < 1 || iy > FNumY || il < 1 || il > FNumZ)
        return -1;
    return ((iy - 1) * FNumX + (ix - 1)) * FNumZ + il - 1;
}

bool TMat4D::ConvertLinTo3DAddr(int LinAddr, int& ix, int& iy, int& il) const {
    if (LinAddr < 0 || LinAddr >= static_cast<long long>(FNumX) * FNumY * FNumZ)
        return false;
    il = LinAddr % FNumZ + 1;
    ix = (LinAddr / FNumZ) % FNumX + 1;
    iy = LinAddr / FNumZ / FNumX + 1;
    return true;
}

double TMat4D::MemoryConsumed() const {
    return static_cast<double>(FNumX) / 1048576 * FNumY * FNumZ * FNumT * 8;
}

// ---------------------------------------------------------------------------
// Copying as a whole

void TMat4D::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TMat4D*>(Source);
    if (src == nullptr) {
        TComponent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    dud_detail::TNDCells cells = AllocCells(src->FNumX, src->FNumY, src->FNumZ, src->FNumT);
    std::copy_n(src->Mat.get(), src->CellCount(), cells.get());
    AdoptCells(std::move(cells), src->FNumX, src->FNumY, src->FNumZ, src->FNumT);
    FDataID = src->FDataID;
    OnChange = src->OnChange;
    OnPercentDone = src->OnPercentDone;
    OnReadElement = src->OnReadElement;
}

void TMat4D::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TMat4D*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TComponent::AssignTo(Dest);
}

void TMat4D::Clone(const TMat4D* MatSource) {
    if (MatSource == nullptr)
        return;
    if (MatSource != this) {
        Resize(MatSource->FNumX, MatSource->FNumY, MatSource->FNumZ, MatSource->FNumT);
        MatSource->ForBlockRows(1, FNumX, 1, FNumY, 1, FNumZ, 1, FNumT,
                                [this](const double* run, int y, int z, int t) {
                                    std::copy_n(run, FNumX, Row(y, z, t));
                                });
    }
    Changed();
}
