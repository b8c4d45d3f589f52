// TMat3D: storage, size, element access, fills, search, extremes,
// percentiles, layer copies and the data checksum.

#include "Dud_crc_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_range_detail.h"
#include "Dud_stats_detail.h"

#include "Dud_math1.h"
#include "Dud_univconst.h"
#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using dud_detail::ClampedProb;
using dud_detail::PercentileRank;
using dud_detail::Selected;

TMat3D::TMat3D(QObject* AOwner) : TComponent(AOwner), Mat(dud_detail::AllocNDCells(1)) {
    if (!Mat)
        throw dud_detail::MatrixMemoryError(*this);
}

TMat3D::~TMat3D() = default;

void TMat3D::MakeValidColRange(int& LowCol, int& HighCol) const {
    dud_detail::ValidateRange(LowCol, HighCol, FNumX);
}
void TMat3D::MakeValidRowRange(int& LowRow, int& HighRow) const {
    dud_detail::ValidateRange(LowRow, HighRow, FNumY);
}
void TMat3D::MakeValidLayerRange(int& LowLayer, int& HighLayer) const {
    dud_detail::ValidateRange(LowLayer, HighLayer, FNumZ);
}

// ---------------------------------------------------------------------------
// Size and fills

bool TMat3D::Resize(int Nc, int Nr, int Nl) {
    if ((Nc == FNumX && Nr == FNumY && Nl == FNumZ) || Nc <= 0 || Nr <= 0 || Nl <= 0)
        return true;
    dud_detail::TNDCells cells = dud_detail::AllocNDCells(
        static_cast<unsigned __int128>(Nc) * static_cast<unsigned>(Nr) * static_cast<unsigned>(Nl));
    if (!cells)
        throw dud_detail::MatrixMemoryError(*this);
    // Each (column, row) pair inside both sizes keeps its run of layers.
    const int keepZ = std::min(Nl, FNumZ);
    for (int x = 0; x < std::min(Nc, FNumX); ++x)
        for (int y = 0; y < std::min(Nr, FNumY); ++y)
            std::copy_n(Mat.get() + (static_cast<std::ptrdiff_t>(x) * FNumY + y) * FNumZ, keepZ,
                        cells.get() + (static_cast<std::ptrdiff_t>(x) * Nr + y) * Nl);
    Mat = std::move(cells);
    FNumX = Nc;
    FNumY = Nr;
    FNumZ = Nl;
    Changed();
    return true;
}

bool TMat3D::ResizeAndClear(int Nc, int Nr, int Nl) {
    Resize(Nc, Nr, Nl);
    Fill(0);
    return true;
}

void TMat3D::Fill(double value) {
    // NaN takes the branch of 0: it compares unequal to nothing.
    if (!(value != 0) || std::isnan(value))
        std::memset(Mat.get(), 0, CellCount() * sizeof(double));
    else
        std::fill_n(Mat.get(), CellCount(), value);
}

void TMat3D::FillDiag(double value) {
    const int n = std::min({FNumX, FNumY, FNumZ});
    for (int i = 1; i <= n; ++i)
        Mat[CellIndex(i, i, i)] = value;
    Changed();
}

void TMat3D::FillRandomUniform(double RangeLow, double RangeHigh) {
    // Storage order is the order of the draws: columns, rows, layers.
    for (std::size_t i = 0, n = CellCount(); i < n; ++i)
        Mat[i] = RangeLow + Random() * (RangeHigh - RangeLow);
    Changed();
}

void TMat3D::FillRandomGauss(double Mean, double StdDev) {
    for (std::size_t i = 0, n = CellCount(); i < n; ++i)
        Mat[i] = GRandom() * StdDev + Mean;
    Changed();
}

// ---------------------------------------------------------------------------
// Search, extremes and percentiles

void TMat3D::Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  double Value, int& ColIx, int& RowIx, int& LayerIx) const {
    ColIx = RowIx = LayerIx = 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLayer, HighLayer);
    double best = static_cast<double>(uc_MaxDouble);
    for (int x = LowCol; x <= HighCol; ++x)
        for (int y = LowRow; y <= HighRow; ++y) {
            const double* run = Mat.get() + CellIndex(x, y, 1);
            for (int z = LowLayer; z <= HighLayer; ++z) {
                const double d = std::fabs(run[z - 1] - Value);
                if (d < best) {
                    best = d;
                    ColIx = x;
                    RowIx = y;
                    LayerIx = z;
                }
            }
        }
}

void TMat3D::MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    double& Minimum, double& Maximum) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLayer, HighLayer);
    // The first cell starts both extremes, so any value can win.
    Minimum = Maximum = Mat[CellIndex(LowCol, LowRow, LowLayer)];
    for (int x = LowCol; x <= HighCol; ++x)
        for (int y = LowRow; y <= HighRow; ++y) {
            const double* run = Mat.get() + CellIndex(x, y, 1);
            for (int z = LowLayer; z <= HighLayer; ++z) {
                const double v = run[z - 1];
                if (v < Minimum)
                    Minimum = v;
                if (v > Maximum)
                    Maximum = v;
            }
        }
}

std::vector<double> TMat3D::BlockCells(int LowCol, int HighCol, int LowRow, int HighRow,
                                       int LowLayer, int HighLayer) const {
    return dud_detail::MatrixAlloc(*this, [&] {
        std::vector<double> cells;
        cells.reserve(static_cast<std::size_t>(HighCol - LowCol + 1) *
                      static_cast<std::size_t>(HighRow - LowRow + 1) *
                      static_cast<std::size_t>(HighLayer - LowLayer + 1));
        for (int x = LowCol; x <= HighCol; ++x)
            for (int y = LowRow; y <= HighRow; ++y) {
                const double* run = Mat.get() + CellIndex(x, y, 1);
                cells.insert(cells.end(), run + (LowLayer - 1), run + HighLayer);
            }
        return cells;
    });
}

double TMat3D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer) const {
    prob = ClampedProb(prob);
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLayer, HighLayer);
    std::vector<double> a = BlockCells(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
    return Selected(a, PercentileRank(a.size(), prob));
}

double TMat3D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int SampleSize) const {
    prob = ClampedProb(prob);
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLayer, HighLayer);
    const long long cells = static_cast<long long>(HighCol - LowCol + 1) * (HighRow - LowRow + 1) *
                            (HighLayer - LowLayer + 1);
    if (SampleSize == 0 || SampleSize >= cells)
        return Percentile(prob, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
    return dud_detail::SampledPercentile(*this, prob, SampleSize, [&] {
        const int x = LowCol + Random(HighCol - LowCol + 1);
        const int y = LowRow + Random(HighRow - LowRow + 1);
        const int z = LowLayer + Random(HighLayer - LowLayer + 1);
        return Mat[CellIndex(x, y, z)];
    });
}

// ---------------------------------------------------------------------------
// Copies and checksum

void TMat3D::Clone(const TMat3D* MatSource) {
    if (MatSource == nullptr)
        return;
    if (MatSource != this) {
        Resize(MatSource->FNumX, MatSource->FNumY, MatSource->FNumZ);
        std::copy_n(MatSource->Mat.get(), CellCount(), Mat.get());
    }
    Changed();
}

void TMat3D::CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int Layer) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (Layer < 1 || Layer > FNumZ)
        throw EDudMatrixError(
            ComponentMessage(QStringLiteral("specified layer beyond data range")));
    if (DestMat == nullptr)
        return;
    DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1);
    for (int x = LowCol; x <= HighCol; ++x)
        for (int y = LowRow; y <= HighRow; ++y)
            DestMat->SetVal(x - LowCol + 1, y - LowRow + 1, Mat[CellIndex(x, y, Layer)]);
}

void TMat3D::CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                               int SrcHighRow, int Layer, int LayLowCol, int LayLowRow) {
    if (Layer < 1 || Layer > FNumZ)
        throw EDudMatrixError(
            ComponentMessage(QStringLiteral("specified layer beyond data range")));
    if (SrcMat == nullptr)
        return;
    // The source block is taken as given (cells outside SrcMat read 0); only
    // the positions that land inside the layer are visited, in 64 bits so
    // that no bound can wrap or make the walk long.
    const long long x0 = std::max<long long>(1, LayLowCol);
    const long long x1 =
        std::min<long long>(FNumX, static_cast<long long>(SrcHighCol) - SrcLowCol + LayLowCol);
    const long long y0 = std::max<long long>(1, LayLowRow);
    const long long y1 =
        std::min<long long>(FNumY, static_cast<long long>(SrcHighRow) - SrcLowRow + LayLowRow);
    for (long long x = x0; x <= x1; ++x) {
        const auto c = static_cast<int>(x - LayLowCol + SrcLowCol);
        for (long long y = y0; y <= y1; ++y)
            Mat[CellIndex(static_cast<int>(x), static_cast<int>(y), Layer)] =
                SrcMat->GetVal(c, static_cast<int>(y - LayLowRow + SrcLowRow));
    }
}

QString TMat3D::CRCofData() const {
    dud_detail::TLaneCRC<double> crc;
    crc.Add(Mat.get(), CellCount());
    return crc.Text();
}
