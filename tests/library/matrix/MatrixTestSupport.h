#pragma once
// Helpers of the matrix arithmetic tests: reproducible random fills and a
// bit-for-bit comparison of every cell against a reference.

#include "Dud_matrix.h"

#include "RtlExceptions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace matrix_test {

// The CRC text of data that are all zero: eight times the CRC of a zero block.
inline const QString ZeroCrc = QStringLiteral("D202EF8D").repeated(8);

// The message of the exception f raises, or "<no exception>".
template <class F> QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// Cells (x, y, z, t) := 1000 x + 100 y + 10 z + t.
inline void FillPattern(TMat4D& m, int Nx, int Ny, int Nz, int Nt) {
    m.Resize(Nx, Ny, Nz, Nt);
    for (int x = 1; x <= Nx; ++x)
        for (int y = 1; y <= Ny; ++y)
            for (int z = 1; z <= Nz; ++z)
                for (int t = 1; t <= Nt; ++t)
                    m.SetVal(x, y, z, t, 1000.0 * x + 100 * y + 10 * z + t);
}

// The four counts as the digits of one number (columns first).
inline int Size(const TMat4D& m) {
    return m.NrOfColumns() * 1000 + m.NrOfRows() * 100 + m.NrOfLayers() * 10 + m.NrOfTimeSlots();
}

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
                return ::testing::AssertionFailure()
                       << "cell (" << c << ", " << r << ") = " << m.GetVal(c, r) << ", expected "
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

// A fixture that starts and ends every test with the progress and abort hooks
// cleared.
class MathHooksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHooks(); }
    void TearDown() override { ResetHooks(); }
    static void ResetHooks() {
        ProcStat = 0.0;
        MathFeedBackProc = nullptr;
        AbortMathProc = false;
    }
};

} // namespace matrix_test
