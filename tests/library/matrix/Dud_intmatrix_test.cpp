// TIntMatrix: the dense and sparse forms, their conversions, the operations
// and the file and stream formats.

#include "Dud_matrix.h"
#include "Dud_vector.h"

#include "RtlExceptions.h"
#include "TempDirTest.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>

#include <climits>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using TStoredCell = std::tuple<int, int, int>;

std::vector<TStoredCell> Stored(const TIntMatrix& m) {
    std::vector<TStoredCell> cells;
    for (int i = 0; i < m.SparseNumElem(); ++i) {
        const TSpMatElemInt& e = m.SparseElems()[i];
        cells.emplace_back(e.colidx, e.rowidx, e.value);
    }
    return cells;
}

// The box as (LowCol, HighCol, LowRow, HighRow) and the size.
std::tuple<int, int, int, int> Box(const TIntMatrix& m) {
    return {m.SparseLowCol(), m.SparseHighCol(), m.SparseLowRow(), m.SparseHighRow()};
}
std::pair<int, int> Size(const TIntMatrix& m) {
    return {m.NrOfColumns(), m.NrOfRows()};
}

// A dense matrix of the given rows.
std::unique_ptr<TIntMatrix> Rows(const std::vector<std::vector<int>>& rows) {
    auto m = std::make_unique<TIntMatrix>();
    m->Resize(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            m->SetVal(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c]);
    return m;
}

std::vector<std::vector<int>> RowsOf(const TIntMatrix& m) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(m.NrOfRows()));
    for (int r = 1; r <= m.NrOfRows(); ++r)
        for (int c = 1; c <= m.NrOfColumns(); ++c)
            rows[static_cast<std::size_t>(r - 1)].push_back(m.GetVal(c, r));
    return rows;
}

std::unique_ptr<TIntMatrix> Sparse(int AllocBy = 1) {
    return std::unique_ptr<TIntMatrix>(TIntMatrix::CreateSparse(nullptr, AllocBy));
}

// ---------------------------------------------------------------------------
// Storage

TEST(IntMatrixSparse, InsertionKeepsOrderBoxAndSize) {
    auto m = Sparse(0);
    EXPECT_EQ(m->SparseAllocBy(), 1);
    EXPECT_EQ(Size(*m), std::pair(0, 0));
    EXPECT_EQ(m->GetVal(1, 1), 0);
    int changes = 0;
    m->OnChange = [&](TObject*) { ++changes; };
    m->SetVal(5, 7, 3);
    m->SetVal(2, 9, 4);
    EXPECT_EQ(Stored(*m), (std::vector<TStoredCell>{{2, 9, 4}, {5, 7, 3}}));
    EXPECT_EQ(Box(*m), std::tuple(2, 5, 7, 9));
    EXPECT_EQ(Size(*m), std::pair(5, 9));
    EXPECT_EQ(m->Elem(3, 8), 0);
    EXPECT_EQ(m->Elem(6, 1), 0);
    m->SetVal(5, 7, 0);
    EXPECT_EQ(Stored(*m), (std::vector<TStoredCell>{{2, 9, 4}, {5, 7, 0}}));
    m->SetVal(0, 3, 1); // below index 1: dropped
    EXPECT_EQ(changes, 3);

    EXPECT_FALSE(m->Resize(4, 8));
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(Stored(*m).empty());
    EXPECT_EQ(Box(*m), std::tuple(2, 4, 7, 8));
    EXPECT_EQ(Size(*m), std::pair(4, 8));
    m->SetVal(1, 1, 1);
    EXPECT_EQ(Box(*m), std::tuple(1, 4, 1, 8));
    EXPECT_EQ(Size(*m), std::pair(4, 8));
}

TEST(IntMatrixSparse, ManyCellsInAnyOrderStaySortedAndReadBack) {
    auto m = Sparse(7);
    for (int k = 0; k < 500; ++k) {
        const int c = 1 + (k * 37) % 29;
        const int r = 1 + (k * 11) % 31;
        m->SetVal(c, r, c * 1000 + r);
    }
    const auto cells = Stored(*m);
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end(),
                                 [](const TStoredCell& a, const TStoredCell& b) {
                                     return std::get<0>(a) == std::get<0>(b) &&
                                            std::get<1>(a) == std::get<1>(b);
                                 }),
              cells.end());
    EXPECT_EQ(m->SparseAllocated() % 7, 0);
    EXPECT_GE(m->SparseAllocated(), m->SparseNumElem());
    for (const auto& [c, r, v] : cells)
        EXPECT_EQ(m->GetVal(c, r), v);
}

TEST(IntMatrixDense, ResizeAndClearClearOnlyOnANewSize) {
    auto m = Rows({{1, 2}, {3, 4}});
    int changes = 0;
    m->OnChange = [&](TObject*) { ++changes; };
    EXPECT_FALSE(m->Resize(2, 2));
    EXPECT_FALSE(m->ResizeAndClear(2, 2));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(m->Resize(3, 2));
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{1, 2, 0}, {3, 4, 0}}));
    EXPECT_TRUE(m->ResizeAndClear(2, 1));
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{0, 0}}));
    m->SetVal(3, 1, 5); // outside: ignored
    EXPECT_EQ(m->GetVal(3, 1), 0);
}

TEST(IntMatrixForms, ConversionsFillTransposeAndClone) {
    auto d = Rows({{1, 0}, {0, 4}});
    d->ArrayToSparse(0);
    EXPECT_TRUE(d->IsSparse());
    EXPECT_EQ(Stored(*d), (std::vector<TStoredCell>{{1, 1, 1}, {2, 2, 4}}));
    EXPECT_EQ(Size(*d), std::pair(2, 2));
    d->SparseToArray();
    EXPECT_FALSE(d->IsSparse());
    EXPECT_EQ(RowsOf(*d), (std::vector<std::vector<int>>{{1, 0}, {0, 4}}));

    auto s = Sparse();
    s->SetVal(2, 5, 1);
    s->SetVal(1, 3, 2);
    EXPECT_TRUE(s->Transpose());
    EXPECT_EQ(Stored(*s), (std::vector<TStoredCell>{{3, 1, 2}, {5, 2, 1}}));
    EXPECT_EQ(Box(*s), std::tuple(3, 5, 1, 2));
    EXPECT_EQ(Size(*s), std::pair(5, 2));
    s->Fill(3);
    EXPECT_EQ(Stored(*s), (std::vector<TStoredCell>{{3, 1, 3}, {5, 2, 3}}));
    auto copy = Sparse();
    copy->Clone(s.get());
    EXPECT_EQ(Stored(*copy), Stored(*s));
    EXPECT_EQ(Size(*copy), Size(*s));
    s->Fill(0);
    EXPECT_EQ(s->SparseNumElem(), 0);
    EXPECT_EQ(Size(*s), std::pair(5, 2));

    // Between forms Clone does nothing.
    auto dense = Rows({{7}});
    dense->Clone(copy.get());
    EXPECT_EQ(RowsOf(*dense), (std::vector<std::vector<int>>{{7}}));

    auto t = Rows({{1, 2, 3}, {4, 5, 6}});
    t->Transpose();
    EXPECT_EQ(RowsOf(*t), (std::vector<std::vector<int>>{{1, 4}, {2, 5}, {3, 6}}));
}

TEST(IntMatrixCopies, BlocksArraysAndVectors) {
    auto src = Rows({{1, 2, 3}, {4, 5, 6}});
    auto dst = Rows({{0, 0, 0}, {0, 0, 0}});
    dst->CopyFrom(src.get(), 3, 2, 2, 1, 1, 1); // reversed bounds put in order
    EXPECT_EQ(RowsOf(*dst), (std::vector<std::vector<int>>{{2, 3, 0}, {5, 6, 0}}));

    // An inner array shorter than the first gives what it has.
    auto m = Rows({{0, 0}, {0, 0}});
    m->CopyFromArray({{1, 2}, {3}}, 1, 1);
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{1, 3}, {2, 0}}));

    TInt2DArray out;
    src->CopyToArray(out, 2, 3, 0, 0);
    EXPECT_EQ(out, (TInt2DArray{{2, 5}, {3, 6}}));
    auto sp = Sparse();
    sp->SetVal(2, 2, 9);
    sp->CopyToArray(out, 0, 0, 0, 0);
    EXPECT_EQ(out, (TInt2DArray{{0, 0}, {0, 9}}));

    auto wide = Rows({{1, 2, 3, 4, 5}});
    TIntVector v;
    v.Resize(2);
    wide->CopyRowToVec(&v, 1, 0, 0);
    EXPECT_EQ(v.GetVal(1), 1);
    EXPECT_EQ(v.GetVal(2), 2);
    src->CopyColToVec(&v, 3, 0, 0);
    EXPECT_EQ(v.GetVal(1), 3);
    EXPECT_EQ(v.GetVal(2), 6);
}

TEST(IntMatrixChecksum, ThirtyTwoHexDigitsEqualForEqualCells) {
    auto a = Rows({{1, 2}, {3, 4}});
    auto b = Rows({{1, 2}, {3, 4}});
    const QString crc = a->CRCofData();
    EXPECT_EQ(crc.size(), 32);
    EXPECT_EQ(crc, crc.toUpper());
    EXPECT_EQ(crc, b->CRCofData());
    b->SetVal(2, 2, 5);
    EXPECT_NE(crc, b->CRCofData());
    // A sparse matrix checks the cells it reads.
    auto s = Sparse();
    s->SetVal(1, 1, 1);
    s->SetVal(2, 1, 2);
    s->SetVal(1, 2, 3);
    s->SetVal(2, 2, 4);
    EXPECT_EQ(s->CRCofData(), crc);
    // The vector's checksum is the same routine: one lane per byte.
    TIntVector v;
    v.Resize(4);
    for (int i = 1; i <= 4; ++i)
        v.SetVal(i, std::vector{1, 3, 2, 4}[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(v.CRCofData(), crc);
}

TEST(IntMatrixChecksum, ASparseMatrixChecksTheZerosItDoesNotStore) {
    // The same cells in a sparse and a dense box give the same checksum, the
    // unstored zeros before, between and after the stored cells included.
    const std::vector<std::vector<std::array<int, 3>>> patterns{{},
                                                                {{1, 1, 7}},
                                                                {{37, 23, -1}},
                                                                {{5, 2, 9}, {5, 3, 0}, {20, 11, 4}},
                                                                {{1, 23, 2}, {2, 1, 3}}};
    for (const auto& cells : patterns) {
        auto sparse = Sparse();
        TIntMatrix dense;
        dense.Resize(37, 23);
        for (const auto& [c, r, v] : cells) {
            sparse->SetVal(c, r, v);
            dense.SetVal(c, r, v);
        }
        sparse->Resize(37, 23); // a stored cell moves the box to the highest one
        EXPECT_EQ(sparse->CRCofData(), dense.CRCofData()) << cells.size();
    }
    // Two cells in a box of 1e10 (it walked every cell: 77 s).
    auto big = Sparse();
    big->Resize(100000, 100000);
    const QString empty = big->CRCofData();
    big->SetVal(1, 1, 1);
    big->SetVal(100000, 100000, 2);
    const QString two = big->CRCofData();
    EXPECT_NE(two, empty);
    big->SetVal(100000, 100000, 0);
    big->SetVal(99999, 100000, 2);
    EXPECT_NE(big->CRCofData(), two);
}

// ---------------------------------------------------------------------------
// Operations

TEST(IntMatrixOps, CountingMeansAndMoments) {
    auto m = Rows({{1, 3}, {2, 4}}); // columns (1, 2) and (3, 4)
    EXPECT_EQ(m->CountValues(0, 0, 0, 0, 2, 3), 2);
    EXPECT_EQ(m->CountMaskedZeros(0, 0, 0, 0, 1), 2);
    TBool2DArray above;
    EXPECT_EQ(m->Dichotomize(2, above), 2);
    EXPECT_EQ(above, (TBool2DArray{{0, 0}, {1, 1}}));

    auto cols = Rows({{1, 2}, {3, 6}}); // columns (1, 3) and (2, 6)
    TVector means;
    cols->MeanVec(dimX, &means);
    EXPECT_EQ(means.NrOfElem(), 2);
    EXPECT_DOUBLE_EQ(means.GetVal(1), 2);
    EXPECT_DOUBLE_EQ(means.GetVal(2), 4);
    cols->MeanVec(dimY, &means);
    EXPECT_DOUBLE_EQ(means.GetVal(1), 1.5);
    EXPECT_DOUBLE_EQ(means.GetVal(2), 4.5);
    cols->Resize(2, 0); // means of no cells are 0, not NaN
    cols->MeanVec(dimX, &means);
    EXPECT_EQ(means.GetVal(1), 0);

    EXPECT_EQ(Rows({{1, 2}, {3, 4}})->Trace(), 5);
    EXPECT_EQ(Rows({{1, 2}, {3, 4}, {5, 6}})->Trace(), 0);

    double mean = 0, var = 0;
    Rows({{2, 4, 6}})->MeanVar(0, 0, 0, 0, mean, var);
    EXPECT_DOUBLE_EQ(mean, 4);
    EXPECT_DOUBLE_EQ(var, 4);
    Rows({{7}})->MeanVar(0, 0, 0, 0, mean, var);
    EXPECT_DOUBLE_EQ(mean, 7);
    EXPECT_DOUBLE_EQ(var, 1);
    double skew = 0, kurt = 0;
    Rows({{1, 2, 6}})->SkewKurt(0, 0, 0, 0, skew, kurt);
    EXPECT_NE(skew, 0);
    EXPECT_NE(kurt, 0);

    // Sums wrap in 32 bits.
    EXPECT_EQ(Rows({{INT_MAX, 1}})->Sum(0, 0, 0, 0), INT_MIN);
}

TEST(IntMatrixOps, SparseReadersCountUnstoredCellsAsZeros) {
    auto s = Sparse();
    s->SetVal(1, 1, 4);
    s->SetVal(3, 2, 9); // 3 x 2, four cells not stored
    int lo = 0, hi = 0;
    s->MinMax(0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(s->Sum(0, 0, 0, 0), 13);
    EXPECT_EQ(s->CountValues(0, 0, 0, 0, 0, 0), 4);
    double mean = 0, var = 0;
    s->MeanVar(0, 0, 0, 0, mean, var);
    EXPECT_DOUBLE_EQ(mean, 13.0 / 6);
    double skewS = 0, kurtS = 0, skewD = 0, kurtD = 0;
    s->SkewKurt(0, 0, 0, 0, skewS, kurtS);
    Rows({{4, 0, 0}, {0, 0, 9}})->SkewKurt(0, 0, 0, 0, skewD, kurtD);
    EXPECT_NEAR(skewS, skewD, 1e-12);
    EXPECT_NEAR(kurtS, kurtD, 1e-12);
    TVector edge;
    s->EdgeVector(orVert, eopMin, &edge);
    EXPECT_DOUBLE_EQ(edge.GetVal(1), 0);
    // Those that work on the dense storage keep their first results.
    double q1 = 1, q2 = 1, q3 = 1;
    EXPECT_FALSE(s->Quartiles(0, 0, 0, 0, q1, q2, q3));
    EXPECT_EQ(s->Percentile(50, 0, 0, 0, 0), 0);
    int c = 5, r = 5;
    s->Find(0, 0, 0, 0, 9, c, r);
    EXPECT_EQ(std::pair(c, r), std::pair(0, 0));
    // Writers leave it alone.
    int changes = 0;
    s->OnChange = [&](TObject*) { ++changes; };
    EXPECT_FALSE(s->SMult(2));
    EXPECT_FALSE(s->SAdd(2));
    EXPECT_FALSE(s->Subtract(s.get()));
    s->SortRows(1, true, 0, 0, 0, 0);
    s->MirrorRows();
    s->ExchangeColumns(1, 3);
    s->FillDiag(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Stored(*s), (std::vector<TStoredCell>{{1, 1, 4}, {3, 2, 9}}));
}

TEST(IntMatrixOps, MinMaxStartsFromTheFirstCell) {
    int lo = 0, hi = 0;
    Rows({{INT_MIN, INT_MIN}})->MinMax(0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, INT_MIN);
    EXPECT_EQ(hi, INT_MIN);
    Sparse()->MinMax(0, 0, 0, 0, lo, hi); // no cell
    EXPECT_EQ(lo, 2147483647);
    EXPECT_EQ(hi, -2147483647);
}

TEST(IntMatrixOps, PercentilesQuartilesAndSearches) {
    auto m = Rows({{5, 1, 3}});
    struct {
        double prob;
        double want;
    } const cases[] = {{100, 5}, {0, 1}, {40, 3}, {50, 5}, {-3, 1}, {200, 5}};
    for (const auto& k : cases) {
        EXPECT_EQ(m->Percentile(k.prob, 0, 0, 0, 0), k.want) << k.prob;
        EXPECT_EQ(m->Percentile(k.prob, 0, 0, 0, 0, 0), k.want) << k.prob;
    }
    EXPECT_THROW(m->Percentile(50, 0, 0, 0, 0, -1), EDudMatrixError);
    const double sampled = m->Percentile(50, 0, 0, 0, 0, 2);
    EXPECT_TRUE(sampled == 1 || sampled == 3 || sampled == 5);
    double q1 = 0, q2 = 0, q3 = 0;
    EXPECT_TRUE(Rows({{4, 1, 3, 2}})->Quartiles(0, 0, 0, 0, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, 1.25);
    EXPECT_DOUBLE_EQ(q2, 2.5);
    EXPECT_DOUBLE_EQ(q3, 3.75);
    EXPECT_THROW(Rows({{1, -1}})->GeometricMean(0, 0, 0, 0), EDudMatrixError);
    EXPECT_THROW(Rows({{1, 0}})->HarmonicMean(0, 0, 0, 0), EDudMatrixError);
    EXPECT_NEAR(Rows({{1, 4}})->GeometricMean(0, 0, 0, 0), 2, 1e-12);

    auto col = Rows({{3}, {7}});
    int c = 0, r = 0;
    col->Find(0, 0, 0, 0, 5, c, r);
    EXPECT_EQ(std::pair(c, r), std::pair(1, 1));
    auto sorted = Rows({{1}, {4}, {9}, {16}});
    EXPECT_EQ(sorted->FindInSortedColumn(1, true, 9), 3);
    EXPECT_EQ(sorted->FindInSortedColumn(1, true, 12), 3);
    EXPECT_EQ(Rows({{10}, {20}})->FindInSortedColumn(1, true, 15), 2); // a tie: the higher row
    EXPECT_EQ(Rows({{20}, {10}})->FindInSortedColumn(1, false, 11), 2);
    EXPECT_EQ(sorted->FindInSortedColumn(2, true, 9), 0); // no such column
    EXPECT_EQ(sorted->FindInSortedColumn(0, true, 9), 0);
}

TEST(IntMatrixOps, ArithmeticAndProducts) {
    auto sp = Sparse();
    sp->SetVal(2, 3, 5);
    auto zero = Rows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(zero->Add(sp.get()));
    EXPECT_EQ(zero->GetVal(2, 3), 5);
    EXPECT_FALSE(Rows({{0}})->Add(sp.get()));
    EXPECT_FALSE(sp->Add(zero.get()));

    auto a = Rows({{1, 2}, {3, 4}});
    EXPECT_TRUE(a->Subtract(Rows({{1, 1}, {1, 1}}).get()));
    EXPECT_EQ(RowsOf(*a), (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
    a->SAdd(1);
    a->SMult(INT_MAX); // wraps
    EXPECT_EQ(a->GetVal(1, 1), INT_MAX);

    auto A = Rows({{1, 2}, {3, 4}});
    TIntVector x, y;
    x.Resize(2);
    x.Fill(1);
    y.Resize(5);
    y.Fill(-1);
    int changes = 0;
    A->OnChange = [&](TObject*) { ++changes; };
    EXPECT_TRUE(A->Multiply(&x, &y));
    EXPECT_EQ(y.NrOfElem(), 2);
    EXPECT_EQ(y.GetVal(1), 3);
    EXPECT_EQ(y.GetVal(2), 7);
    EXPECT_EQ(x.GetVal(1), 1);
    EXPECT_EQ(changes, 1);
    TIntVector x3;
    x3.Resize(3);
    EXPECT_FALSE(A->Multiply(&x3, &y));
    EXPECT_TRUE(A->TransposeAndMultiply(&x, &y));
    EXPECT_EQ(y.GetVal(1), 4);
    EXPECT_EQ(y.GetVal(2), 6);

    auto B = Rows({{5, 6}, {7, 8}});
    TIntMatrix R;
    EXPECT_TRUE(A->Multiply(B.get(), &R));
    EXPECT_EQ(RowsOf(R), (std::vector<std::vector<int>>{{19, 22}, {43, 50}}));
    EXPECT_TRUE(A->MultiplyTransposed(B.get(), &R));
    EXPECT_EQ(RowsOf(R), (std::vector<std::vector<int>>{{17, 23}, {39, 53}}));
    EXPECT_TRUE(A->TransposeAndMultiply(B.get(), &R));
    EXPECT_EQ(RowsOf(R), (std::vector<std::vector<int>>{{26, 30}, {38, 44}}));
    EXPECT_TRUE(A->EMult(B.get(), &R));
    EXPECT_EQ(RowsOf(R), (std::vector<std::vector<int>>{{5, 12}, {21, 32}}));
    auto unfit = Rows({{1, 2, 3}});
    EXPECT_FALSE(A->Multiply(unfit.get(), &R));
    EXPECT_FALSE(A->EMult(unfit.get(), &R));
    EXPECT_EQ(RowsOf(R), (std::vector<std::vector<int>>{{5, 12}, {21, 32}}));
}

TEST(IntMatrixOps, SortsExchangesMirrorsAndEdges) {
    auto m = Rows({{1, 30}, {2, 10}, {3, 20}});
    std::vector<std::tuple<int, int, int, int, int>> reports;
    int changes = 0;
    m->OnSortExchange = [&](TObject*, std::uint8_t what, int i, int j, int first, int last) {
        reports.emplace_back(what, i, j, first, last);
    };
    m->OnChange = [&](TObject*) { ++changes; };
    m->SortRows(2, true, 0, 0, 0, 0);
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{2, 10}, {3, 20}, {1, 30}}));
    ASSERT_FALSE(reports.empty());
    for (const auto& [what, i, j, first, last] : reports) {
        EXPECT_EQ(what, 2);
        EXPECT_LT(i, j);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 2);
    }
    EXPECT_EQ(changes, 1);
    // A key column outside the matrix, or bad exchange indices: nothing at all.
    m->SortRows(3, true, 0, 0, 0, 0);
    m->ExchangeRows(1, 4);
    m->ExchangeColumns(0, 1);
    EXPECT_EQ(changes, 1);
    // The key column moves along though outside the moved columns.
    m->SortRows(2, false, 1, 1, 1, 3);
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{1, 30}, {3, 20}, {2, 10}}));

    auto cols = Rows({{3, 1, 2}});
    cols->SortCols(1, true, 0, 0, 0, 0);
    EXPECT_EQ(RowsOf(*cols), (std::vector<std::vector<int>>{{1, 2, 3}}));

    auto four = Rows({{1}, {2}, {3}, {4}});
    four->MirrorRows();
    EXPECT_EQ(RowsOf(*four), (std::vector<std::vector<int>>{{4}, {3}, {2}, {1}}));
    auto one = Rows({{1, 2}});
    changes = 0;
    one->OnChange = [&](TObject*) { ++changes; };
    one->MirrorRows();
    EXPECT_EQ(changes, 1);
    one->MirrorColumns();
    EXPECT_EQ(RowsOf(*one), (std::vector<std::vector<int>>{{2, 1}}));

    auto e = Rows({{1, 5, 3}, {4, 2, 6}});
    TVector v;
    e->EdgeVector(orVert, eopMax, &v);
    EXPECT_EQ(v.NrOfElem(), 2);
    EXPECT_DOUBLE_EQ(v.GetVal(1), 5);
    EXPECT_DOUBLE_EQ(v.GetVal(2), 6);
    e->EdgeVector(orHoriz, eopMean, &v);
    EXPECT_EQ(v.NrOfElem(), 3);
    EXPECT_DOUBLE_EQ(v.GetVal(1), 2.5);
    EXPECT_DOUBLE_EQ(v.GetVal(3), 4.5);
}

// ---------------------------------------------------------------------------
// Files and streams

class IntMatrixFiles : public TTempDirTest {};

const QByteArray SparseExample = "DUD_sparse_matrix\r\n"
                                 "     2     // number of elements in sparse matrix\r\n"
                                 "     2      5   // lowest and highest column\r\n"
                                 "     7      9   // lowest and highest row\r\n"
                                 "[2,9]=4\r\n"
                                 "[5,7]=3\r\n";

TEST_F(IntMatrixFiles, SparseFileWrittenExactlyAndReadBack) {
    auto m = Sparse();
    m->SetVal(5, 7, 3);
    m->SetVal(2, 9, 4);
    EXPECT_TRUE(m->StoreSparseMat(Path("s.txt")));
    EXPECT_EQ(Content("s.txt"), SparseExample);

    auto back = Sparse();
    EXPECT_TRUE(back->LoadSparseMat(Path("s.txt")));
    EXPECT_EQ(Stored(*back), Stored(*m));
    EXPECT_EQ(Box(*back), std::tuple(2, 5, 7, 9));
    EXPECT_EQ(Size(*back), std::pair(5, 9));

    auto empty = Sparse();
    EXPECT_TRUE(empty->StoreSparseMat(Path("e.txt")));
    EXPECT_TRUE(Content("e.txt").contains("2147483647      1   // lowest and highest column"));
    EXPECT_TRUE(back->LoadSparseMat(Path("e.txt")));

    auto dense = Rows({{1}});
    EXPECT_FALSE(dense->StoreSparseMat(Path("d.txt")));
    EXPECT_EQ(Content("d.txt"), QByteArray("this matrix is not a sparse matrix\r\n"));
    EXPECT_FALSE(m->StoreSparseMat(Path("missing/s.txt")));
}

TEST_F(IntMatrixFiles, SparseFileDefectsGiveFalseAndKeepTheCellsRead) {
    const QByteArray head = "DUD_sparse_matrix\r\n     1\r\n 1 1\r\n 1 1\r\n";
    struct {
        QByteArray text;
        bool result;
        std::vector<TStoredCell> cells;
    } const cases[] = {
        {SparseExample + "[1,1]=8\r\n", false, {{1, 1, 8}, {2, 9, 4}, {5, 7, 3}}},
        {"dud_SPARSE_matrix\r\n     1\r\n 3 3\r\n 4 4\r\n[3,4]=-12\r\n", true, {{3, 4, -12}}},
        {"matrix\r\n     1\r\n 3 3\r\n 4 4\r\n[3,4]=1\r\n", false, {}},
        {head + "[3,4]\r\n", false, {}},
        {head + "\r\n[3,4]=2\r\n", false, {{3, 4, 2}}},
        {head, false, {}},
        {"", false, {}},
        {"DUD_sparse_matrix\r\n     0\r\n", true, {}},
    };
    for (const auto& k : cases) {
        auto m = Sparse();
        EXPECT_EQ(m->LoadSparseMat(Write("f.txt", k.text)), k.result) << k.text.constData();
        EXPECT_EQ(Stored(*m), k.cells) << k.text.constData();
    }
    EXPECT_FALSE(Sparse()->LoadSparseMat(Path("nothing.txt")));
    // A dense matrix stores the cells inside its size.
    auto dense = Rows({{0, 0}, {0, 0}});
    EXPECT_FALSE(dense->LoadSparseMat(Write("g.txt", head + "[2,1]=6\r\n[7,7]=1\r\n")));
    EXPECT_EQ(RowsOf(*dense), (std::vector<std::vector<int>>{{0, 6}, {0, 0}}));
}

TEST_F(IntMatrixFiles, XmlElementRoundTripAndIntegerCells) {
    auto m = Rows({{7, 0}, {0, -3}});
    m->SetDataID(QStringLiteral("ints"));
    m->SaveAsXMLFile(Path("m.xml"), QString());
    const QByteArray text = Content("m.xml");
    EXPECT_TRUE(text.contains("<!-- TIntMatrix / DUD Component Suite -->\r\n"));
    EXPECT_TRUE(text.contains("<cell ix=\"2\" iy=\"2\">-3</cell>"));
    auto back = std::make_unique<TIntMatrix>();
    EXPECT_TRUE(back->LoadFromXMLFile(Path("m.xml"), QStringLiteral("INTS")));
    EXPECT_EQ(RowsOf(*back), RowsOf(*m));

    QByteArray xml = "<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"2\" id=\"x\">\r\n"
                     "<numcols>2</numcols>\r\n<numrows>1</numrows>\r\n"
                     "<cell ix=\"1\" iy=\"1\">7.9</cell>\r\n<cell ix=\"2\" iy=\"1\">abc</cell>\r\n"
                     "</matrix>\r\n";
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    auto x = Rows({{0, 5}});
    EXPECT_TRUE(x->ReadFromXMLStream(&in, QString()));
    EXPECT_EQ(RowsOf(*x), (std::vector<std::vector<int>>{{7, 5}}));

    // A sparse matrix writes what it reads.
    auto s = Sparse();
    s->SetVal(2, 1, 4);
    s->SetVal(1, 2, 6);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    s->WriteToXMLStream(&out, false, QString());
    out.seek(0);
    auto d = std::make_unique<TIntMatrix>();
    EXPECT_TRUE(d->ReadFromXMLStream(&out, QString()));
    EXPECT_EQ(RowsOf(*d), (std::vector<std::vector<int>>{{0, 4}, {6, 0}}));
}

TEST_F(IntMatrixFiles, MostlyZeroXmlElementsOfAnyShapeReadBack) {
    // Zero cells are not written: a long row or column of zeros is a short
    // element, which reads back at its size, dense or sparse.
    for (const auto& [cols, rows] : {std::pair{1, 2048}, {2048, 1}, {1, 1024 * 1024}}) {
        SCOPED_TRACE(testing::Message() << cols << " x " << rows);
        auto m = std::make_unique<TIntMatrix>();
        m->Resize(cols, rows);
        m->SetVal(1, rows, 5);
        m->SetVal(cols, 1, -3);
        auto s = Sparse();
        s->SetVal(1, rows, 5);
        s->SetVal(cols, 1, -3);
        for (const TIntMatrix* written : {m.get(), s.get()}) {
            QBuffer out;
            out.open(QIODevice::ReadWrite);
            written->WriteToXMLStream(&out, true, QString());
            EXPECT_LT(out.size(), 400);
            out.seek(0);
            auto back = std::make_unique<TIntMatrix>();
            EXPECT_TRUE(back->ReadFromXMLStream(&out, QString()));
            EXPECT_EQ(Size(*back), std::pair(cols, rows));
            EXPECT_EQ(back->CRCofData(), m->CRCofData());
        }
    }
}

TEST_F(IntMatrixFiles, BinaryFileSizeProgressAndErrors) {
    auto m = std::make_unique<TIntMatrix>();
    m->Resize(3, 400);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 400; ++r)
            m->SetVal(c, r, c * 1000 - r);
    m->SetName(QStringLiteral("IM"));
    m->SetDataID(QStringLiteral("bin"));
    std::vector<int> percents;
    m->OnPercentDone = [&](TObject* sender, int p) {
        EXPECT_EQ(sender, m.get());
        percents.push_back(p);
    };
    m->SaveBinary(Path("m.bin"));
    EXPECT_EQ(Content("m.bin").size(), 12288);
    EXPECT_EQ(percents.size(), 100u);
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 100);

    auto back = Sparse();
    percents.clear();
    back->OnPercentDone = m->OnPercentDone;
    back->OnPercentDone = [&](TObject*, int p) { percents.push_back(p); };
    back->LoadBinary(Path("m.bin"));
    EXPECT_EQ(percents.size(), 100u);
    EXPECT_EQ(back->SparseNumElem(), 1200);
    EXPECT_EQ(back->DataID(), QStringLiteral("bin"));
    EXPECT_EQ(back->CRCofData(), m->CRCofData());
    int nc = 0, nr = 0;
    QString id;
    EXPECT_TRUE(m->ReadBinaryHeader(Path("m.bin"), nc, nr, id));
    EXPECT_EQ(std::tuple(nc, nr, id), std::tuple(3, 400, QStringLiteral("bin")));

    QByteArray bad = Content("m.bin");
    bad[8] = 1;
    Write("bad.bin", bad);
    try {
        m->LoadBinary(Path("bad.bin"));
        ADD_FAILURE() << "no error";
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Component \"IM\": binary matrix data has wrong format"));
    }
    // Short and missing files raise the input/output error, the matrix kept.
    auto small = Rows({{9}});
    Write("short.bin", Content("m.bin").left(8192));
    EXPECT_THROW(small->LoadBinary(Path("short.bin")), EInOutError);
    EXPECT_THROW(small->LoadBinary(Path("none.bin")), EInOutError);
    EXPECT_EQ(RowsOf(*small), (std::vector<std::vector<int>>{{9}}));
}

TEST_F(IntMatrixFiles, TextFileAndStreamBlock) {
    auto m = Rows({{1, -2, 3}, {4, 5, 6}});
    EXPECT_TRUE(m->StoreOnFile(0, 0, 0, 0, Path("m.txt")));
    EXPECT_EQ(Content("m.txt"), QByteArray("1 2\r\n1 3\r\n1 -2 3 \r\n4 5 6 \r\n"));
    auto back = std::make_unique<TIntMatrix>();
    EXPECT_TRUE(back->LoadFromFile(Path("m.txt"), true));
    EXPECT_EQ(RowsOf(*back), RowsOf(*m));
    // A token that is no integer keeps its cell; reading goes on.
    EXPECT_TRUE(back->LoadFromFile(Write("t.txt", "1 1\r\n1 3\r\n7 2.5 9\r\n"), false));
    EXPECT_EQ(RowsOf(*back), (std::vector<std::vector<int>>{{7, -2, 9}, {4, 5, 6}}));
    EXPECT_FALSE(back->LoadFromFile(Write("big.txt", "1 46340\r\n1 46340\r\n1\r\n"), true));
    EXPECT_EQ(Size(*back), std::pair(3, 2));
    EXPECT_FALSE(m->StoreOnFile(0, 0, 0, 0, Path("missing/m.txt")));

    QBuffer* out = nullptr;
    m->SaveToStream(out, 1, 1, 3, 2);
    std::unique_ptr<QBuffer> owned(out);
    const QByteArray block = out->data();
    ASSERT_EQ(block.size(), 40);
    std::int32_t head[4];
    std::memcpy(head, block.constData(), sizeof head);
    EXPECT_EQ(std::vector<int>(head, head + 4), (std::vector<int>{1, 2, 1, 3}));
    out->seek(0);
    auto s = Sparse();
    int changes = 0;
    s->OnChange = [&](TObject*) { ++changes; };
    EXPECT_TRUE(s->LoadFromStream(out, true));
    EXPECT_EQ(RowsOf(*s), RowsOf(*m));
    // A block that announces more than the stream holds is refused.
    QByteArray lying = block.left(16);
    QBuffer in(&lying);
    in.open(QIODevice::ReadOnly);
    auto kept = Rows({{9}});
    EXPECT_FALSE(kept->LoadFromStream(&in, true));
    EXPECT_EQ(RowsOf(*kept), (std::vector<std::vector<int>>{{9}}));
}

TEST_F(IntMatrixFiles, AnnouncedSizesTheInputCannotHoldAreRefused) {
    // A binary header of 46,340 x 46,340 cells (8.6 GB) over one data record.
    QByteArray bin(2 * 4096, '\0');
    const std::int32_t side = 46340;
    std::memcpy(bin.data(), &side, 4);
    std::memcpy(bin.data() + 4, &side, 4);
    auto m = Rows({{9}});
    int changes = 0;
    m->OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(m->LoadBinary(Write("big.bin", bin)), EInOutError);
    // An XML element announcing 2^31 - 1 columns in a few bytes.
    QByteArray xml =
        "<matrix sig=\"DORAVadir\" dim=\"2\" id=\"x\">\r\n<numcols>2147483647</numcols>\r\n"
        "<cell ix=\"1\" iy=\"1\">5</cell>\r\n</matrix>\r\n";
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(m->ReadFromXMLStream(&in, QString()));
    // A stream block of rows -2^31..2^31-1 and an empty column range.
    QByteArray block(16, '\0');
    const std::int32_t bounds[4] = {INT_MIN, INT_MAX, 5, 0};
    std::memcpy(block.data(), bounds, sizeof bounds);
    QBuffer s(&block);
    s.open(QIODevice::ReadOnly);
    EXPECT_FALSE(m->LoadFromStream(&s, true));
    EXPECT_EQ(RowsOf(*m), (std::vector<std::vector<int>>{{9}}));
    EXPECT_EQ(changes, 0);

    // A sparse matrix takes a far cell without storage for the cells between.
    auto sp = Sparse();
    EXPECT_TRUE(sp->LoadSparseMat(
        Write("far.txt", "DUD_sparse_matrix\r\n1\r\n\r\n\r\n[2147483647,2147483647]=1\r\n")));
    EXPECT_EQ(Size(*sp), std::pair(INT_MAX, INT_MAX));
    EXPECT_EQ(sp->SparseNumElem(), 1);
    EXPECT_EQ(sp->CountValues(0, 0, 0, 0, 0, 0), INT_MAX); // 2^62 zeros, counted, not visited
    EXPECT_EQ(sp->Sum(0, 0, 0, 0), 1);
}

} // namespace
