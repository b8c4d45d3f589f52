#pragma once
// The block rules of the matrices' CopyFrom and CopyFromArray, shared by
// TMatrix and TIntMatrix. Not part of the unit's interface.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

namespace dud_detail {

// The source block of CopyFrom: each corner clamped into a source of Nc x Nr
// (0 or less becomes 1, not the whole range), then each pair put in order.
struct TSourceBlock {
    int ColLo, RowLo, ColHi, RowHi;
    long long Cols() const { return static_cast<long long>(ColHi) - ColLo + 1; }
    long long Rows() const { return static_cast<long long>(RowHi) - RowLo + 1; }
};
inline TSourceBlock ClampSourceBlock(int Nc, int Nr, int ColLo, int RowLo, int ColHi, int RowHi) {
    TSourceBlock b{std::clamp(ColLo, 1, std::max(Nc, 1)), std::clamp(RowLo, 1, std::max(Nr, 1)),
                   std::clamp(ColHi, 1, std::max(Nc, 1)), std::clamp(RowHi, 1, std::max(Nr, 1))};
    if (b.RowHi < b.RowLo)
        std::swap(b.RowLo, b.RowHi);
    if (b.ColHi < b.ColLo)
        std::swap(b.ColLo, b.ColHi);
    return b;
}

// Writes the block's values, read first into Values (columns outer, by
// Get(c, r)), to Set(DestCol + c - ColLo, DestRow + r - RowLo); positions
// beyond the int range are dropped like any other outside the matrix. Values
// are read before writing, so the source may be the destination.
template <class T, class TGet, class TSet>
void CopyBlock(const TSourceBlock& b, int DestCol, int DestRow, std::vector<T>& Values, TGet&& Get,
               TSet&& Set) {
    const long long w = b.Cols();
    const long long h = b.Rows();
    Values.resize(static_cast<std::size_t>(w * h));
    for (long long c = 0; c < w; ++c)
        for (long long r = 0; r < h; ++r)
            Values[static_cast<std::size_t>(c * h + r)] =
                Get(static_cast<int>(b.ColLo + c), static_cast<int>(b.RowLo + r));
    for (long long c = 0; c < w; ++c)
        for (long long r = 0; r < h; ++r) {
            const long long dc = DestCol + c;
            const long long dr = DestRow + r;
            if (dc > INT_MAX || dr > INT_MAX)
                continue;
            Set(static_cast<int>(dc), static_cast<int>(dr),
                Values[static_cast<std::size_t>(c * h + r)]);
        }
}

// SrcArray[i][j] to Set(Col + i, Row + j) for j below the length of the
// first inner array; a shorter inner array gives only the cells it has, so
// nothing is read beyond any array.
template <class T2D, class TSet>
void CopyArrayCells(const T2D& SrcArray, int Col, int Row, TSet&& Set) {
    if (SrcArray.empty())
        return;
    const std::size_t inner = SrcArray.front().size();
    for (std::size_t i = 0; i < SrcArray.size(); ++i) {
        const std::size_t n = std::min(inner, SrcArray[i].size());
        for (std::size_t j = 0; j < n; ++j) {
            const long long c = Col + static_cast<long long>(i);
            const long long r = Row + static_cast<long long>(j);
            if (c > INT_MAX || r > INT_MAX)
                continue;
            Set(static_cast<int>(c), static_cast<int>(r), SrcArray[i][j]);
        }
    }
}

// The cells First..Last of a validated range, read by Get(i), to DestVec from
// element 1, cut to the vector's length; the vector is cleared first.
template <class TVec, class TGet>
void CopyRunToVec(TVec& DestVec, int First, int Last, TGet&& Get) {
    if (Last - First + 1 > DestVec.NrOfElem())
        Last = First + DestVec.NrOfElem() - 1;
    DestVec.Fill(0);
    for (int i = First; i <= Last; ++i)
        DestVec.SetVal(i - First + 1, Get(i));
}

} // namespace dud_detail
