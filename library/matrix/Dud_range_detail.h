#pragma once
// The range rule shared by the vectors, matrices and data tables of
// Dud_vector, Dud_matrix and Dud_datatable. Not part of any unit's interface.

#include <algorithm>
#include <utility>

namespace dud_detail {

// Validates a range of one dimension of the given size in place: (0, 0) is
// the whole dimension; otherwise each bound is clamped into 1..size and the
// two are swapped when high < low. Over a size of 0 the range is empty (1..0).
inline void ValidateRange(int& low, int& high, int size) {
    if (size <= 0) {
        low = 1;
        high = 0;
        return;
    }
    if (low == 0 && high == 0) {
        low = 1;
        high = size;
        return;
    }
    low = std::clamp(low, 1, size);
    high = std::clamp(high, 1, size);
    if (high < low)
        std::swap(low, high);
}

} // namespace dud_detail
