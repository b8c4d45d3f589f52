#pragma once
// Checks shared by the matrix and vector fuzz targets: a reader may grow an
// object only to what its input can hold, a byte at least for every row,
// column or element.

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace sorvan_fuzz {

// Stops the run (a finding) when a reader trusted an announced size: Count
// must be at most the count Before the read or the bytes of the input.
inline void RequireBoundedSize(int Count, int Before, qsizetype InputBytes) {
    if (Count > std::max<qsizetype>(Before, InputBytes))
        std::abort();
}

// Stops the run when Value is not what the round trip should give.
inline void Require(bool Condition) {
    if (!Condition)
        std::abort();
}

} // namespace sorvan_fuzz
