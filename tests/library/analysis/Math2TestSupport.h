#pragma once
// Helpers of the analysis unit's tests: the message of a raised exception and
// relative comparisons.

#include "Dud_base.h"

#include <QString>

#include <algorithm>
#include <cmath>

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

} // namespace math2_test
