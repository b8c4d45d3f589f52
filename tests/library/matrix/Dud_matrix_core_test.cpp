#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <climits>
#include <memory>

// A persistent class that knows nothing of matrices.
class TPlainPersistent : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TPlainPersistent"); }
};

namespace {

// Counts OnChange calls of a matrix.
struct ChangeCounter {
    int count = 0;
    void Attach(TMatrix& m) {
        m.OnChange = [this](TObject*) { ++count; };
    }
};

// Fills every cell with 100 * column + row.
void FillPattern(TMatrix& m) {
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            m.SetVal(c, r, 100.0 * c + r);
}

TEST(MatrixCore, NewMatrixIsOneByOneZero) {
    TMatrix m;
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.NrOfRows(), 1);
    EXPECT_EQ(m.Elem(1, 1), 0.0);
    EXPECT_TRUE(m.DataID().isEmpty());
    EXPECT_EQ(m.Precision(1), 15);
    EXPECT_EQ(m.Precision(2), -1);
    EXPECT_FALSE(m.OnChange);
    EXPECT_FALSE(m.OnSortExchange);
    EXPECT_FALSE(m.OnCalcDistance);
    EXPECT_EQ(m.ClassName(), QStringLiteral("TMatrix"));
}

TEST(MatrixCore, OwnerDestroysMatrix) {
    auto owner = std::make_unique<QObject>();
    QPointer<TMatrix> m = new TMatrix(owner.get());
    EXPECT_EQ(m->Owner(), owner.get());
    owner.reset();
    EXPECT_TRUE(m.isNull());
}

TEST(MatrixCore, CellsOutsideReadZeroAndIgnoreWrites) {
    TMatrix m;
    ChangeCounter changes;
    changes.Attach(m);
    m.SetVal(1, 1, 4.5);
    EXPECT_EQ(changes.count, 1);
    const std::pair<int, int> outside[] = {{0, 1},  {2, 1},       {1, 2},       {1, 0},
                                           {-1, 1}, {INT_MIN, 1}, {1, INT_MAX}, {INT_MAX, INT_MIN}};
    for (auto [c, r] : outside) {
        EXPECT_EQ(m.Elem(c, r), 0.0) << c << "," << r;
        m.SetElem(c, r, 9.0);
    }
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(m.GetVal(1, 1), 4.5);
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.NrOfRows(), 1);
}

TEST(MatrixCore, BandTableLayoutGivesZeroCellsAndTwoChanges) {
    TMatrix m;
    m.SetName(QStringLiteral("Matrix_DB_400Mhz"));
    ChangeCounter changes;
    changes.Attach(m);
    m.SetNrOfColumns(20);
    EXPECT_EQ(m.NrOfColumns(), 20);
    EXPECT_EQ(m.NrOfRows(), 1);
    m.SetNrOfRows(5000);
    EXPECT_EQ(changes.count, 2);
    ASSERT_EQ(m.NrOfColumns() * m.NrOfRows(), 100000);
    int nonZero = 0;
    for (int c = 1; c <= 20; ++c)
        for (int r = 1; r <= 5000; ++r)
            nonZero += m.Elem(c, r) != 0.0;
    EXPECT_EQ(nonZero, 0);

    // Cell-by-cell filling fires once per write.
    changes.count = 0;
    for (int c = 1; c <= 12; ++c)
        for (int r = 1; r <= 5000; ++r)
            m.SetVal(c, r, c + r);
    EXPECT_EQ(changes.count, 60000);
    EXPECT_EQ(m.Elem(12, 5000), 5012.0);
    EXPECT_EQ(m.Elem(13, 5000), 0.0);
}

TEST(MatrixCore, SettersPassNegativeAsZero) {
    TMatrix m;
    m.Resize(3, 4);
    m.SetNCols(-5);
    EXPECT_EQ(m.NrOfColumns(), 0);
    EXPECT_EQ(m.NrOfRows(), 4);
    m.SetNRows(-1);
    EXPECT_EQ(m.NrOfRows(), 0);
}

TEST(MatrixCore, ResizeKeepsOverlapAndZeroesNewCells) {
    TMatrix m;
    ChangeCounter changes;
    ASSERT_TRUE(m.Resize(3, 4));
    FillPattern(m);
    changes.Attach(m);

    EXPECT_TRUE(m.Resize(3, 4));
    EXPECT_EQ(changes.count, 0);

    EXPECT_TRUE(m.Resize(5, 6));
    EXPECT_EQ(changes.count, 1);
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(m.Elem(c, r), (c <= 3 && r <= 4) ? 100.0 * c + r : 0.0) << c << "," << r;

    // Shrinking drops cells for good: growing again brings them back as 0.
    m.Resize(2, 2);
    m.Resize(3, 4);
    EXPECT_EQ(changes.count, 3);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(m.Elem(c, r), (c <= 2 && r <= 2) ? 100.0 * c + r : 0.0) << c << "," << r;
}

TEST(MatrixCore, NegativeResizeGivesEmptyDimension) {
    TMatrix m;
    m.SetVal(1, 1, 3.0);
    ChangeCounter changes;
    changes.Attach(m);
    m.Resize(-3, 4);
    EXPECT_EQ(m.NrOfColumns(), 0);
    EXPECT_EQ(m.NrOfRows(), 4);
    EXPECT_EQ(changes.count, 1);
    for (int r = 0; r <= 5; ++r) {
        EXPECT_EQ(m.Elem(1, r), 0.0);
        m.SetVal(1, r, 7.0);
    }
    EXPECT_EQ(changes.count, 1);
    // The hidden storage column never surfaces.
    m.Resize(1, 4);
    EXPECT_EQ(m.Elem(1, 1), 0.0);
    // Range operations over an empty dimension visit nothing.
    m.Resize(0, 4);
    m.Fill(5.0);
    m.FillDiag(5.0);
    m.Resize(1, 4);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(m.Elem(1, r), 0.0);
}

TEST(MatrixCore, ResizeAndClearZeroesAndFiresOnce) {
    TMatrix m;
    m.Resize(3, 3);
    FillPattern(m);
    ChangeCounter changes;
    changes.Attach(m);
    EXPECT_TRUE(m.ResizeAndClear(3, 3));
    EXPECT_EQ(changes.count, 1);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(m.Elem(c, r), 0.0);
}

TEST(MatrixCore, AllocationFailureRaisesAndKeepsSize) {
    TMatrix m;
    m.SetName(QStringLiteral("Band400"));
    m.Resize(2, 3);
    FillPattern(m);
    ChangeCounter changes;
    changes.Attach(m);
    const std::pair<int, int> tooLarge[] = {{INT_MAX, INT_MAX}, {1 << 20, 1 << 30}};
    for (auto [nc, nr] : tooLarge) {
        try {
            m.Resize(nc, nr);
            ADD_FAILURE() << "no exception for " << nc << " x " << nr;
        } catch (const EDudMatrixError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Component \"Band400\": not enough memory on heap"));
        }
    }
    EXPECT_THROW(m.ResizeAndClear(INT_MAX, INT_MAX), EDudMatrixError);
    EXPECT_EQ(m.NrOfColumns(), 2);
    EXPECT_EQ(m.NrOfRows(), 3);
    EXPECT_EQ(m.Elem(2, 3), 203.0);
    EXPECT_EQ(changes.count, 0);
}

TEST(MatrixCore, WorkArraysThatCannotBeHadRaiseTheUnitsMemoryError) {
    TMatrix owner;
    owner.SetName(QStringLiteral("Work"));
    struct TCase {
        const char* Why;
        std::ptrdiff_t Size;
    };
    for (const TCase& c :
         {TCase{"a negative size is an array that cannot be had", -1},
          TCase{"beyond what a vector can hold (its length_error)", PTRDIFF_MAX / 2}}) {
        SCOPED_TRACE(c.Why);
        try {
            dud_detail::WorkArray<double>(owner, c.Size);
            ADD_FAILURE() << "no exception";
        } catch (const EDudMatrixError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Component \"Work\": not enough memory on heap"));
        }
    }
    EXPECT_EQ(dud_detail::WorkArray<int>(owner, 3), std::vector<int>(3, 0));
}

TEST(MatrixCore, MakeValidRangeFollowsTheRangeRule) {
    TMatrix m;
    m.Resize(4, 10);
    struct Case {
        int lo, hi, wantLo, wantHi;
    };
    const Case rows[] = {{0, 0, 1, 10},    {7, 3, 3, 7}, {3, 0, 1, 3},
                         {12, 15, 10, 10}, {0, 5, 1, 5}, {-2, 99, 1, 10}};
    for (const Case& k : rows) {
        int lo = k.lo, hi = k.hi;
        m.MakeValidRowRange(lo, hi);
        EXPECT_EQ(lo, k.wantLo) << k.lo << ".." << k.hi;
        EXPECT_EQ(hi, k.wantHi) << k.lo << ".." << k.hi;
    }
    int lo = 0, hi = 0;
    m.MakeValidColRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    lo = 9, hi = 2;
    m.MakeValidColRange(lo, hi);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 4);

    // Over a dimension of size 0 every range is empty.
    m.Resize(0, 10);
    const std::pair<int, int> any[] = {{0, 0}, {3, 5}, {5, 0}, {-1, -1}};
    for (auto [l, h] : any) {
        lo = l, hi = h;
        m.MakeValidColRange(lo, hi);
        EXPECT_LT(hi, lo) << l << ".." << h;
    }
}

TEST(MatrixCore, PrecisionClampsAndFiresNothing) {
    TMatrix m;
    ChangeCounter changes;
    changes.Attach(m);
    m.SetPrecision(2, -5);
    EXPECT_EQ(m.Precision(2), -1);
    m.SetPrecision(1, 40);
    EXPECT_EQ(m.Precision(1), 25);
    EXPECT_EQ(m.Precision(0), 25);
    EXPECT_EQ(m.Precision(-7), 25);
    m.SetFPrecis(0, 8); // index 0 writes the width
    m.SetFPrecis(9, 3); // any index above 1 writes the decimals
    EXPECT_EQ(m.GetFPrecis(1), 8);
    EXPECT_EQ(m.GetFPrecis(2), 3);
    EXPECT_EQ(m.GetFPrecis(5), 3);
    EXPECT_EQ(changes.count, 0);
}

TEST(MatrixCore, AssignCopiesEverythingIncludingHandlers) {
    TMatrix src;
    src.Resize(3, 2);
    FillPattern(src);
    src.SetDataID(QStringLiteral("bands"));
    src.SetPrecision(1, 10);
    src.SetPrecision(2, 4);
    int srcChanges = 0, exchanges = 0, distances = 0;
    src.OnChange = [&](TObject*) { ++srcChanges; };
    src.OnSortExchange = [&](TObject*, std::uint8_t, int, int, int, int) { ++exchanges; };
    src.OnCalcDistance = [&](TObject*, int, int, double&) { ++distances; };

    TMatrix copy;
    int copyChanges = 0;
    copy.OnChange = [&](TObject*) { ++copyChanges; };
    copy.Assign(&src);
    EXPECT_EQ(srcChanges, 0);
    EXPECT_EQ(copyChanges, 0);
    EXPECT_EQ(copy.NrOfColumns(), 3);
    EXPECT_EQ(copy.NrOfRows(), 2);
    EXPECT_EQ(copy.Elem(3, 2), 302.0);
    EXPECT_EQ(copy.DataID(), QStringLiteral("bands"));
    EXPECT_EQ(copy.Precision(1), 10);
    EXPECT_EQ(copy.Precision(2), 4);

    // The copy fires the source's handlers on its own changes.
    copy.SetVal(1, 1, 0.5);
    EXPECT_EQ(srcChanges, 1);
    EXPECT_EQ(copyChanges, 0);
    copy.SortRows(1, false, 0, 0, 0, 0);
    EXPECT_GT(exchanges, 0);
    copy.DistanceOfObjects(dmUserDef, 1, 2);
    EXPECT_EQ(distances, 1);
    // The cells were copied, not shared.
    EXPECT_EQ(src.Elem(1, 1), 101.0);

    copy.Assign(&copy); // self-assignment keeps everything
    EXPECT_EQ(copy.NrOfColumns(), 3);
}

TEST(MatrixCore, AssignBetweenMatrixAndOtherClassIsRefused) {
    TMatrix m;
    TPlainPersistent other;
    try {
        m.Assign(&other);
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TPlainPersistent to a TMatrix"));
    }
    try {
        other.Assign(&m); // goes through TMatrix::AssignTo
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TMatrix to a TPlainPersistent"));
    }
}

TEST(MatrixCore, CloneTakesCellsButKeepsOwnSettings) {
    TMatrix src;
    src.Resize(2, 3);
    FillPattern(src);
    src.SetDataID(QStringLiteral("source"));
    src.SetPrecision(1, 7);
    int srcChanges = 0;
    src.OnChange = [&](TObject*) { ++srcChanges; };

    TMatrix dest;
    dest.SetDataID(QStringLiteral("dest"));
    dest.SetPrecision(2, 6);
    ChangeCounter changes;
    changes.Attach(dest);
    dest.Clone(&src);
    EXPECT_EQ(dest.NrOfColumns(), 2);
    EXPECT_EQ(dest.NrOfRows(), 3);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(dest.Elem(c, r), 100.0 * c + r);
    EXPECT_EQ(dest.DataID(), QStringLiteral("dest"));
    EXPECT_EQ(dest.Precision(1), 15);
    EXPECT_EQ(dest.Precision(2), 6);
    // Resize, one SetVal per cell, and the closing Changed.
    EXPECT_EQ(changes.count, 1 + 6 + 1);
    EXPECT_EQ(srcChanges, 0);

    // Without a handler the copy is the same.
    TMatrix quiet;
    quiet.Clone(&src);
    EXPECT_EQ(quiet.Elem(2, 3), 203.0);

    changes.count = 0;
    dest.Clone(nullptr);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(dest.NrOfRows(), 3);
}

TEST(MatrixCore, FillAndFillDiag) {
    TMatrix m;
    m.Resize(3, 5);
    ChangeCounter changes;
    changes.Attach(m);
    m.Fill(2.0);
    EXPECT_EQ(changes.count, 1);
    m.FillDiag(9.0);
    EXPECT_EQ(changes.count, 2);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(m.Elem(c, r), c == r ? 9.0 : 2.0) << c << "," << r;
}

} // namespace

TEST(MatrixReserve, ColumnsGrowIntoTheRoomWithoutLosingCells) {
    TMatrix m;
    m.Resize(2, 3);
    m.SetVal(2, 3, 23);
    m.ReserveColumns(10);
    for (int c = 3; c <= 10; ++c) {
        m.Resize(c, 3);
        m.SetVal(c, 3, c);
    }
    EXPECT_EQ(m.GetVal(2, 3), 23);
    EXPECT_EQ(m.GetVal(10, 3), 10);
    m.Resize(6, 3); // stays in place
    m.Resize(8, 3); // old cells do not come back
    EXPECT_EQ(m.GetVal(7, 3), 0);
    EXPECT_EQ(m.GetVal(6, 3), 6);
    m.Resize(8, 5); // rows keep the column room
    m.Resize(9, 5);
    EXPECT_EQ(m.GetVal(9, 3), 0);
    EXPECT_EQ(m.GetVal(8, 5), 0);
    m.Resize(2, 5); // below half the room: a smaller block
    m.ReserveColumns(0);
    EXPECT_EQ(m.NrOfColumns(), 2);
    EXPECT_EQ(m.GetVal(2, 3), 23);
}

TEST(MatrixReserve, RowsGrowIntoTheRoomWithoutLosingCells) {
    TMatrix m;
    m.Resize(2, 3);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            m.SetVal(c, r, c * 10 + r);
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.ReserveRows(2500);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(m.NrOfRows(), 3);
    EXPECT_EQ(m.GetVal(2, 3), 23);
    EXPECT_EQ(m.GetVal(1, 4), 0);

    m.Resize(2, 1003);
    m.SetVal(2, 1003, 7);
    m.Resize(3, 1003); // a new column keeps the room
    m.Resize(3, 2003);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(m.GetVal(1, 2), 12);
    EXPECT_EQ(m.GetVal(2, 1003), 7);
    EXPECT_EQ(m.GetVal(3, 1003), 0);
    EXPECT_EQ(m.GetVal(2, 1004), 0);

    // Shrinking (in place, or into a smaller block) and growing again never
    // shows old cells; the room can be given back.
    m.SetVal(3, 2003, 9);
    m.Resize(3, 1500);
    m.Resize(3, 2003);
    EXPECT_EQ(m.GetVal(3, 2003), 0);
    EXPECT_EQ(m.GetVal(2, 1003), 7);
    m.Resize(3, 1000);
    m.Resize(3, 1003);
    EXPECT_EQ(m.GetVal(2, 1003), 0);
    m.SetVal(1, 1003, 5);
    m.ReserveRows(0);
    EXPECT_EQ(m.GetVal(1, 1003), 5);
    EXPECT_EQ(m.GetVal(2, 3), 23);
    m.SortRows(1, false, 0, 0, 0, 0); // 13, 12, 11, 5, then the zeros
    EXPECT_EQ(m.GetVal(1, 1), 13);
    EXPECT_EQ(m.GetVal(2, 1), 23);
    EXPECT_EQ(m.GetVal(1, 4), 5);
}
