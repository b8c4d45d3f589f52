// TMatrix block copies to and from other containers (matrices, integer
// matrices, layers of a TMat3D, vectors, arrays), random fills and the data
// checksum.

#include "Dud_crc_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_copy_detail.h"
#include "Dud_matrix_error_detail.h"

#include "Dud_math1.h"
#include "Dud_vector.h"
#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <algorithm>
#include <climits>

namespace {

// CopyFrom's common part: the clamped block of a source of Nc x Nr cells,
// read by Get, to (DestCol, DestRow) on, then Changed.
template <class TGet>
void CopySourceBlock(TMatrix& Dest, int Nc, int Nr, int ColLo, int RowLo, int ColHi, int RowHi,
                     int DestCol, int DestRow, TGet&& Get) {
    const dud_detail::TSourceBlock block =
        dud_detail::ClampSourceBlock(Nc, Nr, ColLo, RowLo, ColHi, RowHi);
    std::vector<double> values;
    dud_detail::MatrixAlloc(Dest, [&] {
        dud_detail::CopyBlock(block, DestCol, DestRow, values, Get,
                              [&Dest](int c, int r, double v) { Dest.SetVal(c, r, v); });
    });
    Dest.Changed();
}

} // namespace

// ---------------------------------------------------------------------------
// Copies into this matrix

void TMatrix::CopyFrom(const TMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                       int SourceRowHi, int DestCol, int DestRow) {
    if (MatSource == nullptr)
        return;
    CopySourceBlock(*this, MatSource->FNCol, MatSource->FNRow, SourceColLo, SourceRowLo,
                    SourceColHi, SourceRowHi, DestCol, DestRow,
                    [MatSource](int c, int r) { return MatSource->GetVal(c, r); });
}

void TMatrix::CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo,
                       int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
    if (MatSource == nullptr)
        return;
    CopySourceBlock(
        *this, MatSource->NrOfColumns(), MatSource->NrOfRows(), SourceColLo, SourceRowLo,
        SourceColHi, SourceRowHi, DestCol, DestRow,
        [MatSource](int c, int r) { return static_cast<double>(MatSource->GetVal(c, r)); });
}

void TMatrix::CopyFrom(const TMat3D* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                       int SourceRowHi, int SourceLayer, int DestCol, int DestRow) {
    if (MatSource == nullptr)
        return;
    const int layer = std::clamp(SourceLayer, 1, MatSource->NrOfLayers());
    CopySourceBlock(*this, MatSource->NrOfColumns(), MatSource->NrOfRows(), SourceColLo,
                    SourceRowLo, SourceColHi, SourceRowHi, DestCol, DestRow,
                    [MatSource, layer](int c, int r) { return MatSource->GetVal(c, r, layer); });
}

void TMatrix::CopyFromVec(TDims Dim, const TVector* VecSource, int Source1stElem,
                          int SourceLastElem, int DestCol, int DestRow) {
    if (VecSource == nullptr)
        return;
    VecSource->MakeValidElemRange(Source1stElem, SourceLastElem);
    if (Dim == dimX || Dim == dimY) {
        for (int e = Source1stElem; e <= SourceLastElem; ++e) {
            const long long offset = static_cast<long long>(e) - Source1stElem;
            const long long c = Dim == dimX ? DestCol + offset : DestCol;
            const long long r = Dim == dimY ? DestRow + offset : DestRow;
            if (c > INT_MAX || r > INT_MAX)
                break;
            SetVal(static_cast<int>(c), static_cast<int>(r), VecSource->GetVal(e));
        }
    }
    Changed();
}

void TMatrix::CopyFromVec(const TVector* VecSource, int Source1stElem, int SourceLastElem,
                          int DestCol, int DestRow) {
    CopyFromVec(dimY, VecSource, Source1stElem, SourceLastElem, DestCol, DestRow);
}

void TMatrix::CopyFromArray(const TDouble2DArray& SrcArray, int Col, int Row) {
    dud_detail::CopyArrayCells(SrcArray, Col, Row,
                               [this](int c, int r, double v) { SetVal(c, r, v); });
}

// ---------------------------------------------------------------------------
// Copies out of this matrix

void TMatrix::CopyRowToVec(TVector* DestVec, int Row, int FirstCol, int LastCol) const {
    if (DestVec == nullptr)
        return;
    MakeValidColRange(FirstCol, LastCol);
    Row = std::clamp(Row, std::min(1, FNRow), FNRow);
    dud_detail::CopyRunToVec(*DestVec, FirstCol, LastCol, [&](int c) { return GetVal(c, Row); });
}

void TMatrix::CopyColToVec(TVector* DestVec, int Col, int FirstRow, int LastRow) const {
    if (DestVec == nullptr)
        return;
    MakeValidRowRange(FirstRow, LastRow);
    Col = std::clamp(Col, std::min(1, FNCol), FNCol);
    dud_detail::CopyRunToVec(*DestVec, FirstRow, LastRow, [&](int r) { return GetVal(Col, r); });
}

void TMatrix::CopyToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                          int HighRow) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    const int w = std::max(HighCol - LowCol + 1, 0);
    const int h = std::max(HighRow - LowRow + 1, 0);
    dud_detail::MatrixAlloc(*this, [&] {
        DestArray.assign(static_cast<std::size_t>(w), TDoubleArray(static_cast<std::size_t>(h)));
    });
    for (int c = LowCol; c <= HighCol; ++c)
        std::copy_n(Column(c) + (LowRow - 1), h,
                    DestArray[static_cast<std::size_t>(c - LowCol)].begin());
}

// ---------------------------------------------------------------------------
// Random fills and checksum

void TMatrix::FillRandomUniform(double RangeLow, double RangeHigh) {
    if (!HasStorage())
        return;
    for (int c = 1; c <= FNCol; ++c) {
        double* col = Column(c);
        for (int r = 0; r < FNRow; ++r)
            col[r] = RangeLow + Random() * (RangeHigh - RangeLow);
    }
    Changed();
}

void TMatrix::FillRandomGauss(double Mean, double StdDev) {
    if (!HasStorage())
        return;
    for (int c = 1; c <= FNCol; ++c) {
        double* col = Column(c);
        for (int r = 0; r < FNRow; ++r)
            col[r] = GRandom() * StdDev + Mean;
    }
    Changed();
}

QString TMatrix::CRCofData() const {
    dud_detail::TLaneCRC<double> crc;
    for (int c = 1; c <= FNCol && FNRow > 0; ++c)
        crc.Add(Column(c), static_cast<std::size_t>(FNRow));
    return crc.Text();
}
