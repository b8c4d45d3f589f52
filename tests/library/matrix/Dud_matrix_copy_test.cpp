// TMatrix block copies to and from matrices, integer matrices, layers,
// vectors and arrays; random fills; the data checksum.

#include "Dud_matrix.h"
#include "Dud_vector.h"
#include "MatrixTestSupport.h"

#include "RtlRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills every cell with 100 * column + row.
void FillPattern(TMatrix& m, int Nc, int Nr) {
    m.Resize(Nc, Nr);
    for (int c = 1; c <= Nc; ++c)
        for (int r = 1; r <= Nr; ++r)
            m.SetVal(c, r, 100.0 * c + r);
}

// The cells of m that are not 0, as (column, row, value).
struct TCell {
    int c, r;
    double v;
    bool operator==(const TCell&) const = default;
};
std::vector<TCell> NonZero(const TMatrix& m) {
    std::vector<TCell> cells;
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            if (m.GetVal(c, r) != 0)
                cells.push_back({c, r, m.GetVal(c, r)});
    return cells;
}

using matrix_test::ZeroCrc;

} // namespace

TEST(MatrixCopyFrom, CornersAreClampedOrderedAndPlaced) {
    TMatrix src;
    FillPattern(src, 3, 3);
    struct Case {
        const char* why;
        int colLo, rowLo, colHi, rowHi, destCol, destRow;
        std::vector<TCell> expected; // on a 5 x 5 destination
    };
    const Case cases[] = {
        {"0 means 1, not the whole range", 0, 0, 0, 0, 1, 1, {{1, 1, 101}}},
        {"swapped pairs; the cells beyond the destination are dropped",
         3,
         2,
         1,
         1,
         5,
         5,
         {{5, 5, 101}}},
        {"corners beyond the source are clamped to it",
         2,
         3,
         9,
         9,
         1,
         1,
         {{1, 1, 203}, {2, 1, 303}}},
        {"a destination before the matrix drops the cells that land there",
         1,
         1,
         2,
         2,
         0,
         0,
         {{1, 1, 202}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        TMatrix dest;
        dest.Resize(5, 5);
        int changes = 0;
        dest.OnChange = [&changes](TObject*) { ++changes; };
        dest.CopyFrom(&src, k.colLo, k.rowLo, k.colHi, k.rowHi, k.destCol, k.destRow);
        EXPECT_EQ(NonZero(dest), k.expected);
        // One event per cell stored, and one at the end.
        EXPECT_EQ(changes, static_cast<int>(k.expected.size()) + 1);
    }
    TMatrix dest;
    dest.CopyFrom(static_cast<const TMatrix*>(nullptr), 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(dest.GetVal(1, 1), 0);
}

TEST(MatrixCopyFrom, IntegerMatrixAndLayerSourcesConvertAndClampTheSameWay) {
    TIntMatrix ints;
    ints.Resize(3, 3);
    TMat3D cube;
    cube.Resize(3, 3, 2);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) {
            ints.SetVal(c, r, 100 * c + r);
            cube.SetVal(c, r, 1, -100.0 * c - r);
            cube.SetVal(c, r, 2, 100.0 * c + r + 0.5);
        }
    TMatrix a;
    a.Resize(5, 5);
    a.CopyFrom(&ints, 3, 2, 1, 1, 5, 5);
    EXPECT_EQ(NonZero(a), (std::vector<TCell>{{5, 5, 101}}));
    // Layer 7 is clamped to the last layer, 2.
    TMatrix b;
    b.Resize(5, 5);
    b.CopyFrom(&cube, 0, 0, 0, 0, 7, 1, 1);
    EXPECT_EQ(NonZero(b), (std::vector<TCell>{{1, 1, 101.5}}));
    // Layer -4 is clamped to the first.
    b.CopyFrom(&cube, 2, 2, 3, 3, -4, 4, 4);
    EXPECT_EQ(b.GetVal(4, 4), -202);
    EXPECT_EQ(b.GetVal(5, 5), -303);
}

TEST(MatrixCopyFrom, OverlappingCopyWithinOneMatrixReadsTheBlockFirst) {
    TMatrix m;
    FillPattern(m, 4, 1);
    m.CopyFrom(&m, 1, 1, 3, 1, 2, 1);
    EXPECT_EQ(NonZero(m), (std::vector<TCell>{{1, 1, 101}, {2, 1, 101}, {3, 1, 201}, {4, 1, 301}}));
}

TEST(MatrixCopyVectors, FromAndToVectors) {
    TVector v;
    v.Resize(3);
    for (int e = 1; e <= 3; ++e)
        v.SetVal(e, e * 1.5);
    TMatrix m;
    m.Resize(5, 5);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    m.CopyFromVec(dimX, &v, 0, 0, 2, 3);
    EXPECT_EQ(NonZero(m), (std::vector<TCell>{{2, 3, 1.5}, {3, 3, 3.0}, {4, 3, 4.5}}));
    EXPECT_EQ(changes, 4);
    m.Fill(0);
    m.CopyFromVec(&v, 3, 2, 5, 4); // dimY, elements 2..3, the second beyond the matrix
    EXPECT_EQ(NonZero(m), (std::vector<TCell>{{5, 4, 3.0}, {5, 5, 4.5}}));
    m.Fill(0);
    changes = 0;
    m.CopyFromVec(dimL, &v, 0, 0, 1, 1);
    EXPECT_TRUE(NonZero(m).empty());
    EXPECT_EQ(changes, 1);

    TMatrix src;
    FillPattern(src, 5, 2);
    TVector two, ten;
    two.Resize(2);
    ten.Resize(10);
    ten.Fill(9);
    src.CopyRowToVec(&two, 2, 0, 0);
    EXPECT_EQ(two.GetVal(1), 102);
    EXPECT_EQ(two.GetVal(2), 202);
    src.CopyRowToVec(&ten, 7, 0, 0); // row clamped to 2
    for (int e = 1; e <= 10; ++e)
        EXPECT_EQ(ten.GetVal(e), e <= 5 ? 100.0 * e + 2 : 0.0) << e;
    src.CopyColToVec(&ten, 3, 2, 1);
    EXPECT_EQ(ten.GetVal(1), 301);
    EXPECT_EQ(ten.GetVal(2), 302);
    EXPECT_EQ(ten.GetVal(3), 0);
}

TEST(MatrixCopyArrays, ToArrayAndFromRaggedArray) {
    TMatrix m;
    FillPattern(m, 3, 2);
    TDouble2DArray a;
    m.CopyToArray(a, 0, 0, 0, 0);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(a[0].size(), 2u);
    EXPECT_EQ(a[0][1], m.GetVal(1, 2));
    EXPECT_EQ(a[2][0], 301);
    m.CopyToArray(a, 3, 2, 2, 2);
    EXPECT_EQ(a, (TDouble2DArray{{202}, {302}}));

    // The first column is 3 long; the second has only one cell, which is all
    // that may be read of it; the third is longer than the first.
    const TDouble2DArray ragged{{1, 2, 3}, {4}, {5, 6, 7, 8}};
    TMatrix d;
    d.Resize(4, 4);
    d.CopyFromArray(ragged, 1, 2);
    EXPECT_EQ(NonZero(d),
              (std::vector<TCell>{
                  {1, 2, 1}, {1, 3, 2}, {1, 4, 3}, {2, 2, 4}, {3, 2, 5}, {3, 3, 6}, {3, 4, 7}}));
}

TEST(MatrixRandomFill, ConstantRangeAndTheGeneratorsOrder) {
    TMatrix m;
    m.Resize(3, 4);
    m.FillRandomUniform(5, 5);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(m.GetVal(c, r), 5);
    SetRandSeed(1234);
    m.FillRandomUniform(0, 1);
    SetRandSeed(1234);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(m.GetVal(c, r), Random()) << c << ", " << r;
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    m.FillRandomGauss(10, 0);
    EXPECT_EQ(m.GetVal(3, 4), 10);
    EXPECT_EQ(changes, 1);
}

TEST(MatrixChecksum, EightLanesOfTheCellsBytes) {
    TMatrix m;
    EXPECT_EQ(m.CRCofData(), ZeroCrc);
    FillPattern(m, 7, 3);
    TMatrix same;
    same.Clone(&m);
    same.SetDataID(QStringLiteral("other"));
    EXPECT_EQ(same.CRCofData(), m.CRCofData());
    same.SetVal(7, 3, 703.0000001);
    EXPECT_NE(same.CRCofData(), m.CRCofData());
    EXPECT_EQ(m.CRCofData().size(), 64);
}
