#pragma once
// Helpers of the matrix arithmetic tests: reproducible random fills and a
// bit-for-bit comparison of every cell against a reference.

#include "Dud_matrix.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace matrix_test {

// Fills m (resized to Nc x Nr) with values of mixed signs and magnitudes, so
// that a sum taken in another order would round differently.
inline void FillRandom(TMatrix& m, int Nc, int Nr, std::uint64_t seed) {
    m.Resize(Nc, Nr);
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int c = 1; c <= Nc; ++c)
        for (int r = 1; r <= Nr; ++r)
            m.SetVal(c, r, std::ldexp(mantissa(gen), exponent(gen)));
}

// The bit pattern of a double, for exact comparisons (-0 differs from +0).
inline std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Every cell of m equals expected(c, r) bit for bit; reports the first cell
// that does not.
template <class Expected>
::testing::AssertionResult SameBits(const TMatrix& m, int Nc, int Nr, Expected expected) {
    if (m.NrOfColumns() != Nc || m.NrOfRows() != Nr)
        return ::testing::AssertionFailure() << "size " << m.NrOfColumns() << " x " << m.NrOfRows()
                                             << ", expected " << Nc << " x " << Nr;
    for (int c = 1; c <= Nc; ++c)
        for (int r = 1; r <= Nr; ++r) {
            const double want = expected(c, r);
            if (Bits(m.GetVal(c, r)) != Bits(want))
                return ::testing::AssertionFailure() << "cell (" << c << ", " << r
                                                     << ") = " << m.GetVal(c, r) << ", expected "
                                                     << want;
        }
    return ::testing::AssertionSuccess();
}

// The sum of f(k) for k = 1..n, added in ascending order from 0.
template <class Term> double AscendingSum(int n, Term f) {
    double s = 0.0;
    for (int k = 1; k <= n; ++k)
        s += f(k);
    return s;
}

} // namespace matrix_test
