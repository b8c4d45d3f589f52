#include "Dud_matrix.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A matrix whose rows are the given objects.
void SetRows(TMatrix& m, const std::vector<std::vector<double>>& rows) {
    m.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int r = 1; r <= m.NrOfRows(); ++r)
        for (int c = 1; c <= m.NrOfColumns(); ++c)
            m.SetVal(c, r, rows[r - 1][c - 1]);
}

TEST(MatrixDistance, ModeNames) {
    const QString names[] = {"Jaccard coefficient", "Manhattan",        "Euclidean",
                             "squared Euclidean",   "Dice coefficient", "user defined"};
    for (int mode = dmJaccard; mode <= dmUserDef; ++mode)
        EXPECT_EQ(DistModeId[mode], names[mode]);
}

TEST(MatrixDistance, ValuesOfEachMode) {
    TMatrix m;
    SetRows(m, {{0, 3}, {4, 0}, {1, 2}, {2, 4}, {0, 0}, {0, 0}});
    struct Case {
        TDistMode mode;
        int a, b;
        double want;
    };
    const Case cases[] = {
        {dmManhattan, 1, 2, 7},  {dmEuclid, 1, 2, 5},
        {dmEuclidSqr, 1, 2, 25}, {dmJaccard, 1, 2, 0},
        {dmDice, 1, 2, 0},       {dmJaccard, 3, 4, 2.0 / 3.0},
        {dmDice, 3, 4, 0.8},     {dmJaccard, 3, 3, 1},
        {dmDice, 4, 4, 1},       {dmJaccard, 5, 6, 0},
        {dmDice, 5, 6, 0},       {dmJaccard, 5, 5, 0},
        {dmEuclid, 0, 2, 4},     {dmManhattan, 1, 99, 3}, // rows outside read as zeros
        {dmUserDef, 1, 2, 0},    {static_cast<TDistMode>(dmUserDef + 1), 1, 2, 0},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(m.DistanceOfObjects(k.mode, k.a, k.b), k.want)
            << DistModeId[std::min<int>(k.mode, dmUserDef)].toStdString() << " " << k.a << ","
            << k.b;
}

TEST(MatrixDistance, DistMatIsSymmetricWithZeroDiagonal) {
    TMatrix m;
    SetRows(m, {{0, 3}, {4, 0}, {1, 1}});
    TMatrix d;
    d.Resize(3, 3);
    d.Fill(-1);
    int writes = 0;
    d.OnChange = [&](TObject*) { ++writes; };
    ASSERT_EQ(m.CalcDistMat(dmEuclidSqr, &d), 0);
    EXPECT_EQ(writes, 9); // every cell through SetVal
    const double want[3][3] = {{0, 25, 5}, {25, 0, 10}, {5, 10, 0}};
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(d.Elem(c, r), want[c - 1][r - 1]) << c << "," << r;
}

TEST(MatrixDistance, DistMatRefusesWrongSizes) {
    TMatrix m;
    SetRows(m, {{1}, {2}, {3}});
    struct Case {
        int cols, rows, result;
    };
    for (Case k : {Case{3, 4, -1}, Case{4, 4, -2}, Case{4, 3, -2}, Case{2, 2, -2}}) {
        TMatrix d;
        d.Resize(k.cols, k.rows);
        d.Fill(7);
        EXPECT_EQ(m.CalcDistMat(dmManhattan, &d), k.result) << k.cols << "x" << k.rows;
        EXPECT_EQ(d.Elem(1, 1), 7);
    }
    EXPECT_EQ(m.CalcDistMat(dmManhattan, nullptr), -2);
}

TEST(MatrixDistance, UserDefinedHandlerFillsEachPairOnce) {
    TMatrix m;
    SetRows(m, {{1}, {2}, {3}});
    TMatrix d;
    d.Resize(3, 3);
    ASSERT_EQ(m.CalcDistMat(dmUserDef, &d), 0);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(d.Elem(c, r), 0);

    std::vector<std::pair<int, int>> calls;
    m.OnCalcDistance = [&](TObject* sender, int row1, int row2, double& distance) {
        EXPECT_EQ(sender, &m);
        EXPECT_EQ(distance, 0);
        calls.emplace_back(row1, row2);
        distance = row1 * 10 + row2;
    };
    ASSERT_EQ(m.CalcDistMat(dmUserDef, &d), 0);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
    const double want[3][3] = {{0, 12, 13}, {12, 0, 23}, {13, 23, 0}};
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(d.Elem(c, r), want[c - 1][r - 1]) << c << "," << r;
}

TEST(MatrixDistance, OneRowGivesSingleZero) {
    TMatrix m;
    SetRows(m, {{5, 6}});
    TMatrix d;
    d.SetVal(1, 1, 7);
    EXPECT_EQ(m.CalcDistMat(dmEuclid, &d), 0);
    EXPECT_EQ(d.Elem(1, 1), 0);
}

} // namespace
