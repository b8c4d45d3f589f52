// Dud_dstruct: sorting and searching the string array TStringArray.

#include "Dud_dstruct.h"

#include "Dud_combsort.h"
#include "Dud_stringl_ascii.h"

#include "RtlTextFile.h"

#include <algorithm>
#include <cmath>
#include <utility>

using dud_stringl::AsciiLowerCopy;

namespace {

// Cell texts and search texts as 8-bit bytes, A-Z folded when asked.
QByteArray Folded(QByteArray bytes, bool fold) {
    if (fold)
        for (char& b : bytes)
            if (b >= 'A' && b <= 'Z')
                b = char(b + 32);
    return bytes;
}

std::uint8_t FoldByte(char b, bool fold) {
    return std::uint8_t(fold && b >= 'A' && b <= 'Z' ? b + 32 : b);
}

// text equals needle (already folded), text folded on the fly.
bool EqualFolded(QByteArrayView text, QByteArrayView needle, bool fold) {
    if (text.size() != needle.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (FoldByte(text[i], fold) != std::uint8_t(needle[i]))
            return false;
    return true;
}

// text contains the non-empty needle (already folded); texts hold at most 255 bytes.
bool ContainsFolded(QByteArrayView text, QByteArrayView needle, bool fold) {
    for (qsizetype at = 0; at + needle.size() <= text.size(); ++at)
        if (EqualFolded(text.sliced(at, needle.size()), needle, fold))
            return true;
    return false;
}

// a < b by character codes, a folded on the fly (b already folded).
bool LessFolded(QByteArrayView a, QByteArrayView b, bool fold) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [fold](char x, char y) { return FoldByte(x, fold) < std::uint8_t(y); });
}

void ClampRange(int& low, int& high, int min, int max) {
    low = std::clamp(low, min, max);
    high = std::clamp(high, min, max);
    if (low > high)
        std::swap(low, high);
}

} // namespace

// ---------------------------------------------------------------------------
// Searching

bool TStringArray::FindCell(const QString& FindStr, bool MatchCase, int ColLow, int ColHigh,
                            int RowLow, int RowHigh, int& Col, int& Row) const {
    return FindCellIntern(FindStr, MatchCase, ColLow, ColHigh, RowLow, RowHigh, Col, Row, false);
}

bool TStringArray::FindCellExact(const QString& FindStr, bool MatchCase, int ColLow, int ColHigh,
                                 int RowLow, int RowHigh, int& Col, int& Row) const {
    return FindCellIntern(FindStr, MatchCase, ColLow, ColHigh, RowLow, RowHigh, Col, Row, true);
}

bool TStringArray::FindCellIntern(const QString& FindStr, bool MatchCase, int ColLow, int ColHigh,
                                  int RowLow, int RowHigh, int& Col, int& Row, bool Exact) const {
    const bool fold = !MatchCase;
    const QByteArray needle = Folded(EncodeCodePage(FindStr), fold);
    if (!Exact && needle.isEmpty())
        return false;
    if (ColLow == -1 || ColHigh == -1) {
        ColLow = 0;
        ColHigh = FNCol;
    }
    if (RowLow == -1 && RowHigh == -1) {
        RowLow = 1;
        RowHigh = FNRow;
    }
    ClampRange(ColLow, ColHigh, 0, FNCol);
    ClampRange(RowLow, RowHigh, 1, FNRow);
    for (int r = RowLow; r <= RowHigh; ++r) {
        const std::size_t p = Stored(r);
        for (int c = ColLow; c <= ColHigh; ++c) {
            const QByteArrayView text = TextOf(FPoiArray[std::size_t(c)][p]);
            if (Exact ? EqualFolded(text, needle, fold) : ContainsFolded(text, needle, fold)) {
                Col = c;
                Row = r;
                return true;
            }
        }
    }
    return false;
}

bool TStringArray::FindCellInSortedColumn(const QString& FindStr, bool MatchCase, int ColIx,
                                          int RowLow, int RowHigh, bool ColIsAscending,
                                          int& Row) const {
    const bool fold = !MatchCase;
    const QByteArray needle = Folded(EncodeCodePage(FindStr), fold);
    if (RowLow == -1 && RowHigh == -1) {
        RowLow = 1;
        RowHigh = FNRow;
    }
    ColIx = std::clamp(ColIx, 0, FNCol);
    ClampRange(RowLow, RowHigh, 1, FNRow);
    const std::vector<std::uint32_t>& column = FPoiArray[std::size_t(ColIx)];
    const auto cell = [&](int r) { return TextOf(column[Stored(r)]); };

    int lo = RowLow;
    int hi = RowHigh + 1;
    bool found = false;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        Row = mid;
        const QByteArrayView text = cell(mid);
        if (EqualFolded(text, needle, fold)) {
            found = true;
            break;
        }
        // FindStr < text, written as not (text < FindStr) since they differ.
        if (!LessFolded(text, needle, fold) == ColIsAscending)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (!found)
        return false;
    while (Row > 1 && EqualFolded(cell(Row - 1), needle, fold))
        --Row;
    return true;
}

// ---------------------------------------------------------------------------
// Sorting

void TStringArray::BeforeSortExchange(const QString& InString, QString& OutString) {
    OutString = InString;
    if (OnBeforeSortExchange)
        OnBeforeSortExchange(this, InString, OutString);
}

void TStringArray::Sort(int Col, int ColSec, bool Ascending) {
    if (OnPercentDone)
        OnPercentDone(this, 0);
    const int n = FNRow;
    if (n >= 2) {
        // The key of every stored row, made once: its text passed through
        // BeforeSortExchange, A-Z folded.
        const auto keysOf = [this, n](int c) {
            std::vector<QString> keys(static_cast<std::size_t>(n));
            if (c < 0 || c > FNCol)
                return keys;
            for (std::size_t p = 0; p < keys.size(); ++p) {
                const QByteArrayView text = TextOf(FPoiArray[std::size_t(c)][p]);
                BeforeSortExchange(QString::fromLatin1(text.data(), text.size()), keys[p]);
                keys[p] = AsciiLowerCopy(keys[p]);
            }
            return keys;
        };
        const std::vector<QString> primary = keysOf(Col);
        const std::vector<QString> secondary =
            ColSec >= 1 ? keysOf(ColSec) : std::vector<QString>();

        long long total = n;
        for (long long gap = CombSortNextGap(n);; gap = CombSortNextGap(gap)) {
            total += n - gap;
            if (gap == 1)
                break;
        }
        long long compared = 0;
        const auto report = [&] {
            if (OnPercentDone)
                OnPercentDone(this,
                              int(std::min<long long>(
                                  std::llround(100.0 * double(compared) / double(total)), 100)));
        };
        const auto keyLess = [&](std::int32_t a, std::int32_t b) {
            const QString& ka = primary[std::size_t(a - 1)];
            const QString& kb = primary[std::size_t(b - 1)];
            if (ka == kb && ColSec >= 1)
                return secondary[std::size_t(a - 1)] < secondary[std::size_t(b - 1)];
            return ka < kb;
        };
        CombSort(
            1, n,
            [&](long long i, long long j) {
                // A pass starts at the first row: report the passes before it.
                if (i == 1 && compared > 0)
                    report();
                ++compared;
                const std::int32_t a = FSortIx[std::size_t(i - 1)];
                const std::int32_t b = FSortIx[std::size_t(j - 1)];
                return Ascending ? keyLess(b, a) : keyLess(a, b);
            },
            [&](long long i, long long j) {
                std::swap(FSortIx[std::size_t(i - 1)], FSortIx[std::size_t(j - 1)]);
            });
        report(); // the last pass, which no further pass reports
        Changed();
    }
    if (OnPercentDone)
        OnPercentDone(this, 100);
}
