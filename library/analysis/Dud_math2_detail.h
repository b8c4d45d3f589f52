#pragma once
// Dud_math2: helpers shared by the multivariate units (private to them; not included by users
// of Dud_math2.h).

#include <cstddef>

namespace dud_math2_detail {

// An index or count of the int-based interface as an index of the units' std::vector stores.
inline std::size_t Sz(long long v) {
    return static_cast<std::size_t>(v);
}

} // namespace dud_math2_detail
