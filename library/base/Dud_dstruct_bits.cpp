// Dud_dstruct: the bit field TBitFld and the byte matrix TByteMatrix.

#include "Dud_dstruct.h"

#include "RtlRandom.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <new>

namespace {

std::uint8_t Combine(std::uint8_t a, std::uint8_t b, TLogicOp op) {
    switch (op) {
    case loAND:
        return a & b;
    case loOR:
        return a | b;
    case loXOR:
        return a ^ b;
    case loANDNot:
        return a & static_cast<std::uint8_t>(~b);
    case loORNot:
        return a | static_cast<std::uint8_t>(~b);
    case loXORNot:
        return a ^ static_cast<std::uint8_t>(~b);
    }
    return a;
}

// Larger blocks than this are refused without asking the allocator.
constexpr std::uint64_t MaxStorageBytes = std::uint64_t{1} << 47;

// Resizes storage, turning an allocation failure into the component's error.
void ResizeStorage(const TComponent& owner, TBytes& bytes, std::uint64_t size) {
    const auto fail = [&owner] {
        return EDudDStructError(
            owner.ComponentMessage(QStringLiteral("not enough memory on heap")));
    };
    if (size > MaxStorageBytes)
        throw fail();
    try {
        bytes.resize(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        throw fail();
    } catch (const std::length_error&) {
        throw fail();
    }
}

std::size_t StorageBytes(int size) {
    return static_cast<std::size_t>(size / 8 + 2);
}

} // namespace

// ===========================================================================
// TBitFld

TBitFld::TBitFld(QObject* AOwner) : TComponent(AOwner) {
    FSize = 1000;
    ResizeStorage(*this, FBitArray, StorageBytes(FSize));
}

void TBitFld::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TBitFld*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    Clone(src);
}

void TBitFld::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TBitFld*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TBitFld::Clone(const TBitFld* Source) {
    if (Source == nullptr || Source == this)
        return;
    TBytes copy = Source->FBitArray;
    copy.resize(StorageBytes(Source->FSize), 0);
    FBitArray = std::move(copy);
    FSize = Source->FSize;
}

void TBitFld::SetSize(int value) {
    if (value <= 0 || value == FSize)
        return;
    // Whole-byte operations may have left bits set above the old Size; the
    // bits that growth brings into the field start clear.
    if (value > FSize && !FBitArray.empty()) {
        const auto last = static_cast<std::size_t>(FSize / 8);
        FBitArray[last] &= static_cast<std::uint8_t>((2u << (FSize % 8)) - 1);
        std::fill(FBitArray.begin() + static_cast<std::ptrdiff_t>(last) + 1, FBitArray.end(),
                  std::uint8_t{0});
    }
    ResizeStorage(*this, FBitArray, StorageBytes(value));
    FSize = value;
}

bool TBitFld::GetBit(int ix) const {
    if (ix < 0 || ix > FSize || FBitArray.empty())
        return false;
    return (FBitArray[static_cast<std::size_t>(ix / 8)] >> (ix % 8)) & 1;
}

void TBitFld::SetBit(int ix, bool value) {
    if (ix < 0 || ix > FSize || FBitArray.empty())
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (ix % 8));
    auto& b = FBitArray[static_cast<std::size_t>(ix / 8)];
    b = value ? (b | mask) : (b & static_cast<std::uint8_t>(~mask));
}

void TBitFld::ToggleBit(int ix) {
    if (ix < 0 || ix > FSize || FBitArray.empty())
        return;
    FBitArray[static_cast<std::size_t>(ix / 8)] ^= static_cast<std::uint8_t>(1u << (ix % 8));
}

void TBitFld::Clear() {
    std::fill(FBitArray.begin(), FBitArray.end(), std::uint8_t{0});
}

int TBitFld::CountTrueBits() const {
    if (FBitArray.empty())
        return 0;
    const int whole = FSize / 8;
    int count = 0;
    for (int i = 0; i < whole; ++i)
        count += std::popcount(FBitArray[static_cast<std::size_t>(i)]);
    const std::uint8_t last = FBitArray[static_cast<std::size_t>(whole)];
    for (int k = 0; k <= FSize % 8; ++k)
        count += (last >> k) & 1;
    return count;
}

int TBitFld::FirstTrueBit() const {
    if (FBitArray.empty())
        return -1;
    const int whole = FSize / 8;
    for (int i = 0; i < whole; ++i) {
        const std::uint8_t b = FBitArray[static_cast<std::size_t>(i)];
        if (b != 0)
            return 8 * i + std::countr_zero(b);
    }
    const std::uint8_t last = FBitArray[static_cast<std::size_t>(whole)];
    for (int k = 0; k <= FSize % 8; ++k)
        if ((last >> k) & 1)
            return 8 * whole + k;
    return -1;
}

void TBitFld::Invert() {
    if (FBitArray.empty())
        return;
    for (int i = 0; i <= FSize / 8; ++i)
        FBitArray[static_cast<std::size_t>(i)] ^= 0xFF;
}

void TBitFld::CombineWith(const TBitFld* SecondBArray, TLogicOp Operation) {
    if (SecondBArray == nullptr || FBitArray.empty() || SecondBArray->FBitArray.empty() ||
        SecondBArray->FSize != FSize)
        return;
    for (int i = 0; i <= FSize / 8; ++i) {
        const auto ix = static_cast<std::size_t>(i);
        FBitArray[ix] = Combine(FBitArray[ix], SecondBArray->FBitArray[ix], Operation);
    }
}

void TBitFld::MakeListOfBits(TIntArray& BitList, bool State) const {
    if (FBitArray.empty())
        return;
    BitList.clear();
    for (int i = 0; i <= FSize; ++i)
        if (GetBit(i) == State)
            BitList.push_back(i);
}

void TBitFld::RandomFill(double Percent) {
    Percent = std::clamp(Percent, 0.0, 100.0);
    const double n = std::nearbyint(Percent * 0.01 * static_cast<double>(BitCount()));
    SetRandBitsIntern(static_cast<int>(std::min(n, double{INT_MAX})));
}

void TBitFld::RandomFill(int NBits) {
    SetRandBitsIntern(static_cast<int>(std::clamp<long long>(NBits, 0, BitCount())));
}

void TBitFld::SetRandBitsIntern(int n) {
    // Draws over 0..Size, the two end positions half as often as the others.
    auto draw = [this] { return static_cast<int>(std::nearbyint(Random() * FSize)); };
    if (n > FSize / 2) {
        std::fill(FBitArray.begin(), FBitArray.end(), std::uint8_t{0xFF});
        for (int cleared = 0; cleared < BitCount() - n;) {
            const int p = draw();
            if (GetBit(p)) {
                SetBit(p, false);
                ++cleared;
            }
        }
    } else {
        Clear();
        for (int set = 0; set < n;) {
            const int p = draw();
            if (!GetBit(p)) {
                SetBit(p, true);
                ++set;
            }
        }
    }
}

// ===========================================================================
// TByteMatrix

TByteMatrix::TByteMatrix(QObject* AOwner) : TComponent(AOwner) {
    ResizeStorage(*this, FData, 1);
    FNCol = 1;
    FNRow = 1;
}

void TByteMatrix::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TByteMatrix*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    FData = src->FData;
    FNCol = src->FNCol;
    FNRow = src->FNRow;
    OnChange = src->OnChange;
}

void TByteMatrix::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TByteMatrix*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TByteMatrix::SetNrCols(int value) {
    Resize(std::max(value, 1), FNRow);
}

void TByteMatrix::SetNrRows(int value) {
    Resize(FNCol, std::max(value, 1));
}

bool TByteMatrix::Resize(int NrColumns, int NrRows) {
    if (NrColumns < 1 || NrRows < 1 || (NrColumns == FNCol && NrRows == FNRow))
        return false;
    TBytes data;
    ResizeStorage(*this, data,
                  static_cast<std::uint64_t>(NrColumns) * static_cast<std::uint64_t>(NrRows));
    const int cols = std::min(NrColumns, FNCol);
    const int rows = std::min(NrRows, FNRow);
    for (int c = 0; c < cols; ++c)
        std::copy_n(FData.begin() + static_cast<std::ptrdiff_t>(c) * FNRow, rows,
                    data.begin() + static_cast<std::ptrdiff_t>(c) * NrRows);
    FData = std::move(data);
    FNCol = NrColumns;
    FNRow = NrRows;
    Changed();
    return true;
}

void TByteMatrix::Changed() {
    if (OnChange)
        OnChange(this);
}

void TByteMatrix::Fill(std::uint8_t value) {
    std::fill(FData.begin(), FData.end(), value);
    Changed();
}

void TByteMatrix::MirrorColumns() {
    for (int c = 1; c <= FNCol / 2; ++c)
        std::swap_ranges(FData.begin() + static_cast<std::ptrdiff_t>(Offset(c, 1)),
                         FData.begin() + static_cast<std::ptrdiff_t>(Offset(c, 1)) + FNRow,
                         FData.begin() + static_cast<std::ptrdiff_t>(Offset(FNCol + 1 - c, 1)));
    Changed();
}

void TByteMatrix::MirrorRows() {
    for (int c = 1; c <= FNCol; ++c) {
        const auto first = FData.begin() + static_cast<std::ptrdiff_t>(Offset(c, 1));
        std::reverse(first, first + FNRow);
    }
    Changed();
}

std::uint8_t TByteMatrix::GetByte(int ix, int iy) const {
    return Inside(ix, iy) ? FData[Offset(ix, iy)] : 0;
}

void TByteMatrix::SetByte(int ix, int iy, std::uint8_t value) {
    if (!Inside(ix, iy))
        return;
    FData[Offset(ix, iy)] = value;
    Changed();
}

bool TByteMatrix::GetBit(int ix, int iy, int ixBit) const {
    if (!Inside(ix, iy) || ixBit < 0 || ixBit > 7)
        return false;
    return (FData[Offset(ix, iy)] >> ixBit) & 1;
}

void TByteMatrix::SetBit(int ix, int iy, int ixBit, bool value) {
    if (!Inside(ix, iy) || ixBit < 0 || ixBit > 7)
        return;
    const auto mask = static_cast<std::uint8_t>(1u << ixBit);
    auto& b = FData[Offset(ix, iy)];
    b = value ? (b | mask) : (b & static_cast<std::uint8_t>(~mask));
    Changed();
}

void TByteMatrix::ToggleBit(int col, int row, int ixBit) {
    if (!Inside(col, row) || ixBit < 0 || ixBit > 7)
        return;
    FData[Offset(col, row)] ^= static_cast<std::uint8_t>(1u << ixBit);
    Changed();
}

void TByteMatrix::CombineWith(const TByteMatrix* SecondByteMatrix, TLogicOp Operation) {
    if (SecondByteMatrix == nullptr || FData.empty() || SecondByteMatrix->FData.empty() ||
        SecondByteMatrix->FNCol != FNCol || SecondByteMatrix->FNRow != FNRow)
        return;
    for (std::size_t i = 0; i < FData.size(); ++i)
        FData[i] = Combine(FData[i], SecondByteMatrix->FData[i], Operation);
}
