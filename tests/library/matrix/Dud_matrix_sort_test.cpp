#include "Dud_matrix.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace {

using Report = std::tuple<int, int, int, int, int>; // what, index1, index2, first, last

// Records the exchange reports and the OnChange count of a matrix.
struct Recorder {
    std::vector<Report> reports;
    int changes = 0;
    void Attach(TMatrix& m) {
        m.OnSortExchange = [this](TObject*, std::uint8_t what, int i1, int i2, int first,
                                  int last) { reports.emplace_back(what, i1, i2, first, last); };
        m.OnChange = [this](TObject*) { ++changes; };
    }
};

// Column c of m, rows 1..NrOfRows.
std::vector<double> ValuesOfColumn(const TMatrix& m, int c) {
    std::vector<double> v;
    for (int r = 1; r <= m.NrOfRows(); ++r)
        v.push_back(m.Elem(c, r));
    return v;
}

std::vector<double> RowOf(const TMatrix& m, int r) {
    std::vector<double> v;
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        v.push_back(m.Elem(c, r));
    return v;
}

// A matrix with key column 1 set to keys and column 2 to the original row number.
void SetKeys(TMatrix& m, const std::vector<double>& keys) {
    m.Resize(2, static_cast<int>(keys.size()));
    for (int r = 1; r <= m.NrOfRows(); ++r) {
        m.SetVal(1, r, keys[r - 1]);
        m.SetVal(2, r, r);
    }
}

TEST(MatrixSort, ThreeOneTwoReportsTwoExchanges) {
    TMatrix m;
    SetKeys(m, {3, 1, 2});
    Recorder rec;
    rec.Attach(m);
    m.SortRows(1, true, 1, 1, 2, 3);
    EXPECT_EQ(ValuesOfColumn(m, 1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(ValuesOfColumn(m, 2), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{2, 1, 2, 1, 2}, {2, 2, 3, 1, 2}}));
    EXPECT_EQ(rec.changes, 1);
}

TEST(MatrixSort, GapSequenceOf5000Rows) {
    const int n = 5000;
    std::vector<double> keys(n);
    std::mt19937 gen(1);
    for (int i = 0; i < n; ++i)
        keys[i] = i + 1;
    std::shuffle(keys.begin(), keys.end(), gen); // every pass finds something to exchange
    TMatrix m;
    SetKeys(m, keys);
    std::vector<int> gaps;
    m.OnSortExchange = [&](TObject*, std::uint8_t, int i1, int i2, int, int) {
        if (gaps.empty() || gaps.back() != i2 - i1)
            gaps.push_back(i2 - i1);
    };
    ProcStat = 0;
    m.SortRows(1, true, 0, 0, 0, 0);
    const std::vector<int> expected = {3845, 2957, 2274, 1749, 1345, 1034, 795, 611, 470, 361,
                                       277,  213,  163,  125,  96,   73,   56,  43,  33,  25,
                                       19,   14,   10,   7,    5,    3,    2,   1};
    EXPECT_EQ(gaps, expected);
    EXPECT_GE(ProcStat.load(), expected.size() + 1); // the closing gap-1 pass exchanges nothing
    ProcStat = 0;
    for (int r = 1; r <= n; ++r)
        ASSERT_EQ(m.Elem(1, r), r);
}

TEST(MatrixSort, DescendingKeepsEqualKeysAndNaNOrdersLast) {
    TMatrix m;
    SetKeys(m, {1, 2, 2, 3});
    m.SortRows(1, false, 0, 0, 0, 0);
    EXPECT_EQ(ValuesOfColumn(m, 1), (std::vector<double>{3, 2, 2, 1}));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    SetKeys(m, {nan, 4, 1, nan, 3, 2});
    m.SortRows(1, true, 0, 0, 0, 0);
    auto keys = ValuesOfColumn(m, 1);
    EXPECT_EQ(std::vector<double>(keys.begin(), keys.begin() + 4),
              (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(std::isnan(keys[4]) && std::isnan(keys[5]));

    m.SortRows(1, false, 0, 0, 0, 0);
    keys = ValuesOfColumn(m, 1);
    EXPECT_TRUE(std::isnan(keys[0]) && std::isnan(keys[1]));
    EXPECT_EQ(std::vector<double>(keys.begin() + 2, keys.end()), (std::vector<double>{4, 3, 2, 1}));
}

// The band table: 20 columns, the first 12 ordered by column 9 descending.
TEST(MatrixSort, BandTableMovesOnlyTheGivenColumns) {
    const int nCols = 20, nRows = 700;
    TMatrix m;
    m.Resize(nCols, nRows);
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> key(0, 99); // many equal keys
    for (int r = 1; r <= nRows; ++r) {
        m.SetVal(1, r, r); // the row's identity travels in column 1
        for (int c = 2; c <= nCols; ++c)
            m.SetVal(c, r, c == 9 ? key(gen) : 1000.0 * c + r);
    }
    TMatrix before;
    before.Assign(&m);
    Recorder rec;
    rec.Attach(m);
    m.SortRows(9, false, 1, 1, 12, nRows);

    EXPECT_EQ(rec.changes, 1);
    ASSERT_FALSE(rec.reports.empty());
    for (const Report& r : rec.reports) {
        EXPECT_EQ(std::get<0>(r), 2);
        EXPECT_EQ(std::get<3>(r), 1);
        EXPECT_EQ(std::get<4>(r), 12);
    }
    auto keys = ValuesOfColumn(m, 9);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), std::greater<>()));
    std::vector<bool> seen(nRows + 1, false);
    for (int r = 1; r <= nRows; ++r) {
        const int from = static_cast<int>(m.Elem(1, r));
        ASSERT_FALSE(seen[from]);
        seen[from] = true;
        for (int c = 2; c <= 12; ++c)
            EXPECT_EQ(m.Elem(c, r), before.Elem(c, from)) << c << "," << r;
        for (int c = 13; c <= nCols; ++c)
            EXPECT_EQ(m.Elem(c, r), before.Elem(c, r)) << c << "," << r;
    }
}

TEST(MatrixSort, KeyOutsideMovedColumnsTravelsWithItsRow) {
    TMatrix m;
    m.Resize(5, 4);
    const double keys[] = {40, 10, 30, 20};
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c)
            m.SetVal(c, r, 10 * c + r);
        m.SetVal(5, r, keys[r - 1]);
    }
    Recorder rec;
    rec.Attach(m);
    m.SortRows(5, true, 3, 1, 1, 4); // reversed column bounds are validated to 1..3
    EXPECT_EQ(ValuesOfColumn(m, 5), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(ValuesOfColumn(m, 1), (std::vector<double>{12, 14, 13, 11}));
    EXPECT_EQ(ValuesOfColumn(m, 3), (std::vector<double>{32, 34, 33, 31}));
    EXPECT_EQ(ValuesOfColumn(m, 4), (std::vector<double>{41, 42, 43, 44})); // not moved
    ASSERT_FALSE(rec.reports.empty());
    for (const Report& r : rec.reports) {
        EXPECT_EQ(std::get<3>(r), 1);
        EXPECT_EQ(std::get<4>(r), 3);
    }
}

TEST(MatrixSort, SubrangeOfRowsOnly) {
    TMatrix m;
    SetKeys(m, {9, 5, 4, 3, 8, 0});
    m.SortRows(1, true, 0, 2, 0, 5);
    EXPECT_EQ(ValuesOfColumn(m, 1), (std::vector<double>{9, 3, 4, 5, 8, 0}));
}

TEST(MatrixSort, NoWorkWithoutEventsBelowTwoRows) {
    struct Case {
        int lowRow, highRow;
    };
    // 4..4, 12..15 (validated to 10..10) and the single row of a 1-row table.
    for (Case k : {Case{4, 4}, Case{12, 15}}) {
        TMatrix m;
        SetKeys(m, {5, 4, 3, 2, 1, 0, 9, 8, 7, 6});
        Recorder rec;
        rec.Attach(m);
        m.SortRows(1, true, 0, k.lowRow, 0, k.highRow);
        m.SortCols(1, true, 2, 0, 2, 0); // one column
        EXPECT_TRUE(rec.reports.empty());
        EXPECT_EQ(rec.changes, 0);
        EXPECT_EQ(m.Elem(1, 1), 5);
    }
}

TEST(MatrixSort, EqualKeysOrKeyOutsideMatrixExchangeNothing) {
    TMatrix m;
    SetKeys(m, {3, 1, 2});
    m.SetVal(1, 1, 7);
    m.SetVal(1, 2, 7);
    m.SetVal(1, 3, 7);
    for (int key : {1, 0, 3, -4}) { // equal keys; keys outside the matrix read as 0
        Recorder rec;
        rec.Attach(m);
        m.SortRows(key, false, 0, 0, 0, 0);
        EXPECT_TRUE(rec.reports.empty()) << key;
        EXPECT_EQ(rec.changes, 1) << key;
        EXPECT_EQ(ValuesOfColumn(m, 2), (std::vector<double>{1, 2, 3}));
    }
    Recorder rec;
    rec.Attach(m);
    m.SortCols(5, true, 0, 0, 0, 0);
    EXPECT_TRUE(rec.reports.empty());
    EXPECT_EQ(rec.changes, 1);
}

TEST(MatrixSort, SortColsReportsColumnExchanges) {
    TMatrix m;
    m.Resize(3, 4);
    const double keys[] = {3, 1, 2};
    for (int c = 1; c <= 3; ++c) {
        m.SetVal(c, 1, keys[c - 1]);
        for (int r = 2; r <= 4; ++r)
            m.SetVal(c, r, 10 * r + c);
    }
    Recorder rec;
    rec.Attach(m);
    // Key row 1 lies outside the moved rows 2..3; it travels anyway, row 4 stays.
    m.SortCols(1, true, 0, 2, 0, 3);
    EXPECT_EQ(RowOf(m, 1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(RowOf(m, 2), (std::vector<double>{22, 23, 21}));
    EXPECT_EQ(RowOf(m, 3), (std::vector<double>{32, 33, 31}));
    EXPECT_EQ(RowOf(m, 4), (std::vector<double>{41, 42, 43}));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{1, 1, 2, 2, 3}, {1, 2, 3, 2, 3}}));
    EXPECT_EQ(rec.changes, 1);

    m.SortCols(2, false, 0, 0, 0, 0);
    EXPECT_EQ(RowOf(m, 2), (std::vector<double>{23, 22, 21}));
    EXPECT_EQ(RowOf(m, 1), (std::vector<double>{2, 1, 3}));
}

TEST(MatrixSort, ExchangesAndMirrors) {
    TMatrix m;
    m.Resize(3, 5);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 5; ++r)
            m.SetVal(c, r, 10 * c + r);
    Recorder rec;
    rec.Attach(m);

    m.MirrorRows();
    EXPECT_EQ(ValuesOfColumn(m, 2), (std::vector<double>{25, 24, 23, 22, 21}));
    m.MirrorColumns();
    EXPECT_EQ(RowOf(m, 1), (std::vector<double>{35, 25, 15}));
    m.ExchangeRows(1, 5);
    EXPECT_EQ(RowOf(m, 1), (std::vector<double>{31, 21, 11}));
    EXPECT_EQ(RowOf(m, 5), (std::vector<double>{35, 25, 15}));
    m.ExchangeColumns(1, 3);
    EXPECT_EQ(ValuesOfColumn(m, 1), (std::vector<double>{11, 14, 13, 12, 15}));
    EXPECT_EQ(ValuesOfColumn(m, 3), (std::vector<double>{31, 34, 33, 32, 35}));
    EXPECT_EQ(rec.changes, 4);

    // Indices outside the matrix change nothing and fire nothing.
    m.ExchangeRows(0, 2);
    m.ExchangeRows(2, 6);
    m.ExchangeColumns(4, 1);
    m.ExchangeColumns(1, -1);
    EXPECT_EQ(rec.changes, 4);
    EXPECT_TRUE(rec.reports.empty());
    EXPECT_EQ(ValuesOfColumn(m, 1), (std::vector<double>{11, 14, 13, 12, 15}));

    // A middle column stays; an even count swaps every pair.
    TMatrix even;
    even.Resize(4, 1);
    for (int c = 1; c <= 4; ++c)
        even.SetVal(c, 1, c);
    even.MirrorColumns();
    EXPECT_EQ(RowOf(even, 1), (std::vector<double>{4, 3, 2, 1}));
}

} // namespace
