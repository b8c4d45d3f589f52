#pragma once
// Storage and statistics pieces that TMat3D and TMat4D share. Not part of the
// unit's interface.

#include "Dud_formats_detail.h"
#include "Dud_matrix.h"
#include "Dud_stats_detail.h"

#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <vector>

namespace dud_detail {

// A zeroed block of Cells doubles, or null when it cannot be had. No block
// larger than the x86-64 user address space (128 TiB) can ever be had; such a
// request is refused before it reaches the allocator.
inline TNDCells AllocNDCells(unsigned __int128 Cells) {
    constexpr std::uint64_t MaxCellBytes = std::uint64_t{1} << 47;
    if (Cells > MaxCellBytes / sizeof(double)) return nullptr;
    const auto n = static_cast<std::size_t>(Cells < 1 ? 1 : Cells);
    return TNDCells(static_cast<double*>(std::calloc(n, sizeof(double))));
}

// The percentile prob of SampleSize values drawn with replacement by Draw(),
// after the generator is reseeded from the clock. A negative size is an
// array that cannot be had: MakeError() is thrown.
template <class TDraw, class TMakeError>
double SampledPercentile(double prob, int SampleSize, TDraw&& Draw, TMakeError&& MakeError) {
    std::vector<double> sample = MapAllocFailure(
        [SampleSize] { return std::vector<double>(static_cast<std::size_t>(SampleSize)); },
        MakeError);
    Randomize();
    for (double& v : sample)
        v = Draw();
    return Selected(sample, PercentileRank(sample.size(), prob));
}

// Whether the counts an XML element announced, each already believed up to
// its bytes or XmlCountAllowance (zero cells are not written, so a short
// element may stand for a large matrix), make no more cells than a
// two-dimensional element of the same bytes could announce. Counts of 0 or
// less resize nothing and are always believed.
inline bool XmlCountsBelievable(std::initializer_list<int> Counts, std::uint64_t BytesLeft) {
    const std::uint64_t bound = std::max(BytesLeft, XmlCountAllowance);
    unsigned __int128 cells = 1;
    for (const int c : Counts) {
        if (c <= 0) return true;
        cells *= static_cast<unsigned>(c);
    }
    return cells <= static_cast<unsigned __int128>(bound) * bound;
}

// Opens FName as a text file, runs Read on it and closes it; any failure
// gives false.
template <class TRead> bool ReadXmlFileOrFalse(const QString& FName, TRead&& Read) {
    TTextFile file(FName);
    try {
        file.Reset();
        const bool result = Read(file);
        file.Close();
        return result;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dud_detail
