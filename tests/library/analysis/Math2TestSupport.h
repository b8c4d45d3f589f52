#pragma once
// Helpers of the analysis unit's tests: the message of a raised exception,
// relative comparisons, Pearson's coefficient, random test matrices,
// matrices and vectors written as lists, and a fixture that clears the
// unit's process-wide abort flag and progress handler.

#include "Dud_base.h"
#include "Dud_matrix.h"
#include "Dud_vector.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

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

// Pearson's correlation coefficient of two equally long samples.
inline double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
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

// Matrix rows as a test writes them: cell (c, r) is rows[r - 1][c - 1].
inline void SetRows(TMatrix& m, const std::vector<std::vector<double>>& rows) {
    m.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            m.SetVal(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
}

// The elements of v, from 1 on, as a test writes them.
inline void Fill(TVector& v, const std::vector<double>& values) {
    v.Resize(int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        v.SetElem(int(i) + 1, values[i]);
}

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline void SetElems(TVector& v, const std::vector<double>& e) {
    v.Resize(static_cast<int>(e.size()));
    for (std::size_t i = 0; i < e.size(); ++i)
        v.SetVal(static_cast<int>(i) + 1, e[i]);
}

// A test that starts and ends with the analysis unit's process-wide abort flag cleared and no
// progress handler installed, so that no case leaks them into the next.
class MathGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearMathGlobals(); }
    void TearDown() override { ClearMathGlobals(); }
    static void ClearMathGlobals() {
        AbortMathProc = false;
        MathFeedBackProc = nullptr;
    }
};

} // namespace math2_test
