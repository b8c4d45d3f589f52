// The Savitzky-Golay convolution integers, computed at compile time from the
// closed forms of the least-squares coefficients for windows 2m + 1:
//   smoothing       c_i = 3 (3m^2 + 3m - 1 - 5i^2) / ((2m-1)(2m+1)(2m+3))
//   2nd derivative  d_i = 30 (3i^2 - m(m+1)) / (m(m+1)(2m-1)(2m+1)(2m+3))
// Reference: A. Savitzky, M. J. E. Golay, Anal. Chem. 36 (1964) 1627.

#include "Dud_math2.h"

#include <numeric>

namespace {

// Row of numerators num(i), i = 0..m, over the denominator den, reduced by the
// greatest common divisor of all of them.
template <class Num> constexpr std::array<int, 14> ReducedRow(int m, long long den, Num num) {
    long long g = den;
    for (int i = 0; i <= m; ++i)
        g = std::gcd(g, num(i));
    std::array<int, 14> row{};
    row[0] = static_cast<int>(den / g);
    for (int i = 0; i <= m; ++i)
        row[i + 1] = static_cast<int>(num(i) / g);
    return row;
}

constexpr TGolayTable MakeGolayPoly() {
    TGolayTable t{};
    for (int r = 0; r < 11; ++r) {
        const long long m = r + 2;
        t[r] = ReducedRow(static_cast<int>(m), (2 * m - 1) * (2 * m + 1) * (2 * m + 3),
                          [m](long long i) { return 3 * (3 * m * m + 3 * m - 1 - 5 * i * i); });
    }
    return t;
}

constexpr TGolayTable MakeGolay2ndDeriv() {
    TGolayTable t{};
    for (int r = 0; r < 11; ++r) {
        const long long m = r + 2;
        t[r] =
            ReducedRow(static_cast<int>(m), m * (m + 1) * (2 * m - 1) * (2 * m + 1) * (2 * m + 3),
                       [m](long long i) { return 30 * (3 * i * i - m * (m + 1)); });
    }
    return t;
}

} // namespace

constexpr TGolayTable GolayPolyTable = MakeGolayPoly();
constexpr TGolayTable Golay2ndDerivTable = MakeGolay2ndDeriv();

// The normaliser of a smoothing row is the sum of its coefficients.
static_assert(GolayPolyTable[0][0] == 35 && GolayPolyTable[0][1] == 17 &&
              GolayPolyTable[0][2] == 12 && GolayPolyTable[0][3] == -3);
static_assert(GolayPolyTable[10][0] == 5175 && GolayPolyTable[10][1] == 467);
static_assert(Golay2ndDerivTable[0][0] == 7 && Golay2ndDerivTable[0][1] == -2 &&
              Golay2ndDerivTable[0][2] == -1 && Golay2ndDerivTable[0][3] == 2);

const TGolayTable GolayPoly = GolayPolyTable;
const TGolayTable Golay2ndDeriv = Golay2ndDerivTable;
