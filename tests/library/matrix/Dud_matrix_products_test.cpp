#include "Dud_matrix.h"
#include "Dud_vector.h"
#include "MatrixTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using matrix_test::AscendingSum;
using matrix_test::Bits;
using matrix_test::FillRandom;
using matrix_test::SameBits;

namespace {

// The three matrix products, as a table row.
struct ProductCase {
    const char* name;
    bool (TMatrix::*product)(const TMatrix*, TMatrix*);
};

const ProductCase Products[] = {
    {"Multiply", &TMatrix::Multiply},
    {"MultiplyTransposed", &TMatrix::MultiplyTransposed},
    {"TransposeAndMultiply", &TMatrix::TransposeAndMultiply},
};

// Fills a matrix with 10 * column + row.
void FillIndexed(TMatrix& m, int Nc, int Nr) {
    m.Resize(Nc, Nr);
    for (int c = 1; c <= Nc; ++c)
        for (int r = 1; r <= Nr; ++r)
            m.SetVal(c, r, 10.0 * c + r);
}

TEST(MatrixProducts, ResultSizesAndSizeMismatch) {
    struct Case {
        bool (TMatrix::*product)(const TMatrix*, TMatrix*);
        int aCols, aRows, bCols, bRows;
        bool fits;
        int resCols, resRows;
    };
    const Case cases[] = {
        {&TMatrix::Multiply, 3, 2, 2, 3, true, 2, 2},
        {&TMatrix::Multiply, 3, 2, 2, 2, false, 0, 0},
        {&TMatrix::Multiply, 4, 5, 7, 4, true, 7, 5},
        {&TMatrix::MultiplyTransposed, 4, 5, 4, 7, true, 7, 5},
        {&TMatrix::MultiplyTransposed, 4, 5, 5, 4, false, 0, 0},
        {&TMatrix::TransposeAndMultiply, 4, 5, 7, 5, true, 7, 4},
        {&TMatrix::TransposeAndMultiply, 4, 5, 5, 4, false, 0, 0},
    };
    for (const Case& k : cases) {
        TMatrix a, b, res;
        FillIndexed(a, k.aCols, k.aRows);
        FillIndexed(b, k.bCols, k.bRows);
        FillIndexed(res, 3, 3);
        int resChanges = 0;
        res.OnChange = [&](TObject*) { ++resChanges; };
        EXPECT_EQ((a.*k.product)(&b, &res), k.fits);
        if (k.fits) {
            EXPECT_EQ(res.NrOfColumns(), k.resCols);
            EXPECT_EQ(res.NrOfRows(), k.resRows);
        } else {
            EXPECT_TRUE(SameBits(res, 3, 3, [](int c, int r) { return 10.0 * c + r; }));
            EXPECT_EQ(resChanges, 0);
        }
    }
}

TEST(MatrixProducts, MissingOperandGivesFalseAndChangesNothing) {
    TMatrix a, b, res;
    FillIndexed(a, 2, 2);
    FillIndexed(b, 2, 2);
    FillIndexed(res, 1, 1);
    int changes = 0;
    a.OnChange = res.OnChange = [&](TObject*) { ++changes; };
    for (const ProductCase& p : Products) {
        EXPECT_FALSE((a.*p.product)(nullptr, &res)) << p.name;
        EXPECT_FALSE((a.*p.product)(&b, nullptr)) << p.name;
    }
    EXPECT_FALSE(a.EMult(nullptr, &res));
    EXPECT_FALSE(a.EMult(&b, nullptr));
    EXPECT_FALSE(a.Add(nullptr));
    EXPECT_FALSE(a.Subtract(nullptr));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(SameBits(res, 1, 1, [](int, int) { return 11.0; }));
}

TEST(MatrixProducts, ProductsFireOnceOnAAndPerCellOnTheResultAfterItsResize) {
    for (const ProductCase& p : Products) {
        TMatrix a, b, res;
        FillIndexed(a, 3, 3);
        if (p.product == &TMatrix::MultiplyTransposed)
            FillIndexed(b, 3, 2);
        else
            FillIndexed(b, 2, 3);
        int aChanges = 0;
        std::vector<int> resCellsSeen; // result size at each of its events
        a.OnChange = [&](TObject*) { ++aChanges; };
        res.OnChange = [&](TObject*) {
            resCellsSeen.push_back(res.NrOfColumns() * res.NrOfRows());
        };
        ASSERT_TRUE((a.*p.product)(&b, &res)) << p.name;
        const int cells = res.NrOfColumns() * res.NrOfRows();
        EXPECT_EQ(aChanges, 1) << p.name;
        ASSERT_EQ(resCellsSeen.size(), static_cast<size_t>(1 + cells)) << p.name;
        for (int seen : resCellsSeen)
            EXPECT_EQ(seen, cells) << p.name; // the resize came first
    }
}

// Odd sizes, so that partial register tiles and cache blocks are exercised;
// the depth of 300 spans two blocks of the kernel.
TEST(MatrixProducts, EveryCellEqualsTheAscendingSumBitForBit) {
    struct Size {
        int m, k, n; // result rows, depth, result columns
    };
    for (const Size s : {Size{257, 131, 93}, Size{5, 300, 7}, Size{1, 1, 1}}) {
        TMatrix a, b, res;
        // Multiply: A is k columns x m rows, B n columns x k rows.
        FillRandom(a, s.k, s.m, 1);
        FillRandom(b, s.n, s.k, 2);
        ASSERT_TRUE(a.Multiply(&b, &res));
        EXPECT_TRUE(SameBits(res, s.n, s.m,
                             [&](int c, int r) {
                                 return AscendingSum(
                                     s.k, [&](int k) { return a.GetVal(k, r) * b.GetVal(c, k); });
                             }))
            << "Multiply " << s.m << " x " << s.k << " x " << s.n;

        // MultiplyTransposed: B is k columns x n rows.
        FillRandom(b, s.k, s.n, 3);
        ASSERT_TRUE(a.MultiplyTransposed(&b, &res));
        EXPECT_TRUE(SameBits(res, s.n, s.m, [&](int c, int r) {
            return AscendingSum(s.k, [&](int k) { return a.GetVal(k, r) * b.GetVal(k, c); });
        })) << "MultiplyTransposed";

        // TransposeAndMultiply: A is m columns x k rows, B n columns x k rows.
        FillRandom(a, s.m, s.k, 4);
        FillRandom(b, s.n, s.k, 5);
        ASSERT_TRUE(a.TransposeAndMultiply(&b, &res));
        EXPECT_TRUE(SameBits(res, s.n, s.m, [&](int c, int r) {
            return AscendingSum(s.k, [&](int k) { return a.GetVal(r, k) * b.GetVal(c, k); });
        })) << "TransposeAndMultiply";
    }
}

TEST(MatrixProducts, NegativeZeroProductsSumToPositiveZeroAsInTheLoop) {
    TMatrix a, b, res;
    a.Resize(1, 1);
    a.SetVal(1, 1, -1.0);
    b.Resize(1, 1); // holds +0: the one product is -0, and 0 + -0 is +0
    ASSERT_TRUE(a.Multiply(&b, &res));
    EXPECT_FALSE(std::signbit(res.GetVal(1, 1)));
}

TEST(MatrixProducts, EmptyDepthGivesZeros) {
    TMatrix a, b, res;
    a.Resize(0, 3);
    b.Resize(2, 0);
    FillIndexed(res, 4, 4);
    ASSERT_TRUE(a.Multiply(&b, &res));
    EXPECT_TRUE(SameBits(res, 2, 3, [](int, int) { return 0.0; }));
}

// The result may be either operand: it is computed aside and then stored.
TEST(MatrixProducts, ResultMayBeAnOperand) {
    TMatrix a, b, expected;
    FillRandom(a, 6, 6, 7);
    FillRandom(b, 6, 6, 8);
    for (const ProductCase& p : Products) {
        ASSERT_TRUE((a.*p.product)(&b, &expected));
        TMatrix intoA, intoB;
        intoA.Assign(&a);
        intoB.Assign(&b);
        ASSERT_TRUE((intoA.*p.product)(&b, &intoA)) << p.name;
        ASSERT_TRUE((a.*p.product)(&intoB, &intoB)) << p.name;
        auto same = [&](int c, int r) { return expected.GetVal(c, r); };
        EXPECT_TRUE(SameBits(intoA, 6, 6, same)) << p.name << " into A";
        EXPECT_TRUE(SameBits(intoB, 6, 6, same)) << p.name << " into B";
    }
}

TEST(MatrixProducts, ResultThatCannotBeSizedRaisesAndChangesNothing) {
    TMatrix a, b, res;
    res.SetName(QStringLiteral("Res"));
    a.Resize(0, 1 << 23); // a 2^23 x 2^23 product: more than any address space
    b.Resize(1 << 23, 0);
    FillIndexed(res, 2, 2);
    try {
        a.Multiply(&b, &res);
        FAIL() << "no exception";
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Component \"Res\": not enough memory on heap"));
    }
    EXPECT_TRUE(SameBits(res, 2, 2, [](int c, int r) { return 10.0 * c + r; }));
}

// A vector of n reproducible values of mixed magnitudes.
void FillRandom(TVector& v, int n, std::uint64_t seed) {
    TMatrix column;
    matrix_test::FillRandom(column, 1, n, seed);
    v.Resize(n);
    for (int i = 1; i <= n; ++i)
        v.SetVal(i, column.GetVal(1, i));
}

TEST(MatrixVectorProducts, SizesEventsAndMismatches) {
    TMatrix a;
    FillIndexed(a, 3, 2);
    TVector three, two, res;
    FillRandom(three, 3, 12);
    FillRandom(two, 2, 13);
    res.Resize(5);
    int aChanges = 0;
    std::vector<int> resSizeSeen;
    a.OnChange = [&](TObject*) { ++aChanges; };
    res.OnChange = [&](TObject*) { resSizeSeen.push_back(res.NrOfElem()); };

    ASSERT_TRUE(a.Multiply(&three, &res));
    EXPECT_EQ(res.NrOfElem(), 2);                        // NrOfRows
    EXPECT_EQ(resSizeSeen, (std::vector<int>{2, 2, 2})); // resize, then one per element
    ASSERT_TRUE(a.TransposeAndMultiply(&two, &res));
    EXPECT_EQ(res.NrOfElem(), 3); // NrOfColumns
    EXPECT_EQ(aChanges, 2);

    resSizeSeen.clear();
    EXPECT_FALSE(a.Multiply(&two, &res));
    EXPECT_FALSE(a.TransposeAndMultiply(&three, &res));
    EXPECT_FALSE(a.Multiply(nullptr, &res));
    EXPECT_FALSE(a.Multiply(&three, nullptr));
    EXPECT_FALSE(a.TransposeAndMultiply(nullptr, &res));
    EXPECT_FALSE(a.TransposeAndMultiply(&two, nullptr));
    TMatrix noRows;
    noRows.Resize(3, 0); // its product would have no element
    EXPECT_FALSE(noRows.Multiply(&three, &res));
    EXPECT_TRUE(resSizeSeen.empty());
    EXPECT_EQ(res.NrOfElem(), 3);
    EXPECT_EQ(aChanges, 2);
}

TEST(MatrixVectorProducts, EveryElementEqualsTheAscendingSumBitForBit) {
    TMatrix a;
    FillRandom(a, 131, 257, 14);
    TVector x, y, res;
    FillRandom(x, 131, 15);
    FillRandom(y, 257, 16);
    ASSERT_TRUE(a.Multiply(&x, &res));
    ASSERT_EQ(res.NrOfElem(), 257);
    for (int r = 1; r <= 257; ++r)
        ASSERT_EQ(Bits(res.GetVal(r)),
                  Bits(AscendingSum(131, [&](int c) { return a.GetVal(c, r) * x.GetVal(c); })))
            << r;
    ASSERT_TRUE(a.TransposeAndMultiply(&y, &res));
    ASSERT_EQ(res.NrOfElem(), 131);
    for (int c = 1; c <= 131; ++c)
        ASSERT_EQ(Bits(res.GetVal(c)),
                  Bits(AscendingSum(257, [&](int r) { return a.GetVal(c, r) * y.GetVal(r); })))
            << c;
}

TEST(MatrixVectorProducts, ResultMayBeTheOperand) {
    TMatrix a;
    FillRandom(a, 9, 9, 17);
    TVector x, expected;
    FillRandom(x, 9, 18);
    using TVecProduct = bool (TMatrix::*)(const TVector*, TVector*);
    for (TVecProduct product : {static_cast<TVecProduct>(&TMatrix::Multiply),
                                static_cast<TVecProduct>(&TMatrix::TransposeAndMultiply)}) {
        TVector v;
        v.Assign(&x);
        ASSERT_TRUE((a.*product)(&x, &expected));
        ASSERT_TRUE((a.*product)(&v, &v));
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(v.GetVal(i), expected.GetVal(i)) << i;
    }
}

TEST(MatrixProducts, EMultMultipliesCellByCell) {
    TMatrix a, b, res;
    FillRandom(a, 7, 5, 9);
    FillRandom(b, 7, 5, 10);
    int aChanges = 0, resChanges = 0;
    a.OnChange = [&](TObject*) { ++aChanges; };
    res.OnChange = [&](TObject*) { ++resChanges; };
    ASSERT_TRUE(a.EMult(&b, &res));
    EXPECT_TRUE(SameBits(res, 7, 5, [&](int c, int r) { return a.GetVal(c, r) * b.GetVal(c, r); }));
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(resChanges, 1 + 35);

    ASSERT_TRUE(a.EMult(&b, &b)); // into the second operand
    EXPECT_TRUE(SameBits(b, 7, 5, [&](int c, int r) { return res.GetVal(c, r); }));

    TMatrix other;
    other.Resize(5, 7);
    EXPECT_FALSE(a.EMult(&other, &res));
}

TEST(MatrixProducts, AddAndSubtractWorkInPlace) {
    TMatrix a, b;
    FillIndexed(a, 3, 2);
    FillRandom(b, 3, 2, 11);
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(a.Add(&b));
    EXPECT_TRUE(SameBits(a, 3, 2, [&](int c, int r) { return (10.0 * c + r) + b.GetVal(c, r); }));
    ASSERT_TRUE(a.Subtract(&b));
    EXPECT_TRUE(SameBits(
        a, 3, 2, [&](int c, int r) { return ((10.0 * c + r) + b.GetVal(c, r)) - b.GetVal(c, r); }));
    EXPECT_EQ(changes, 2);

    TMatrix other;
    other.Resize(2, 3);
    EXPECT_FALSE(a.Add(&other));
    EXPECT_FALSE(a.Subtract(&other));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(a.NrOfColumns(), 3);
}

TEST(MatrixProducts, ScalarFormsChangeEveryCellWithOneEvent) {
    TMatrix a;
    FillIndexed(a, 4, 3);
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.SAdd(0.5);
    EXPECT_TRUE(SameBits(a, 4, 3, [](int c, int r) { return 10.0 * c + r + 0.5; }));
    a.SMult(-2.0);
    EXPECT_TRUE(SameBits(a, 4, 3, [](int c, int r) { return (10.0 * c + r + 0.5) * -2.0; }));
    a.SMult(0.0);
    EXPECT_TRUE(SameBits(a, 4, 3, [](int, int) { return -0.0; })); // every cell was negative
    EXPECT_EQ(changes, 3);
}

} // namespace
