#pragma once
// Helpers of the analysis unit's tests: the message of a raised exception,
// relative comparisons and random test matrices.

#include "Dud_base.h"
#include "Dud_matrix.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <random>

namespace math2_test {

// The message of the exception of class E that fn raises; "<no exception>"
// when it raises none (another class propagates and fails the test).
template <class E, class Fn> QString RaisedMessage(Fn&& fn) {
    try {
        fn();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// |a - b| relative to the larger magnitude (absolute below 1).
inline double RelDiff(double a, double b) {
    return std::fabs(a - b) / std::max({1.0, std::fabs(a), std::fabs(b)});
}

// m resized to cols x rows, every cell uniform in -2..2 from a generator
// seeded with seed.
inline void FillRandom(TMatrix& m, int cols, int rows, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-2, 2);
    m.Resize(cols, rows);
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r)
            m.SetVal(c, r, u(rng));
}

} // namespace math2_test
