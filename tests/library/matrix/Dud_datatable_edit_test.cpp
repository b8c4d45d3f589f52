#include "Dud_datatable.h"

#include "DataTableTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// A table of cols x rows whose cell (c, r) holds 10 c + r with state c + r
// (bits 1 and 2 left clear from 4 on), columns named "c1"..., rows "r1"...,
// column attributes c and row attributes 10 r.
void Fill(TDataTable& t, int cols, int rows) {
    t.Resize(cols, rows);
    for (int c = 1; c <= cols; ++c) {
        t.SetColName(c, QString("c%1").arg(c));
        t.SetColAttrib(c, c);
        for (int r = 1; r <= rows; ++r) {
            t.SetElem(c, r, 10 * c + r);
            t.SetCellState(c, r, static_cast<std::uint8_t>(4 * (c + r)));
        }
    }
    for (int r = 1; r <= rows; ++r) {
        t.SetRowName(r, QString("r%1").arg(r));
        t.SetRowAttrib(r, 10 * r);
    }
}

// Whether row `at` of t holds everything of row `from` of a table made by Fill.
void ExpectRowFrom(const TDataTable& t, int at, int from) {
    SCOPED_TRACE(testing::Message() << "row " << at << " from " << from);
    EXPECT_EQ(t.RowName(at), QString("r%1").arg(from));
    EXPECT_EQ(t.RowAttrib(at), 10 * from);
    for (int c = 1; c <= t.NrOfColumns(); ++c) {
        EXPECT_EQ(t.Elem(c, at), 10 * c + from);
        EXPECT_EQ(t.CellState(c, at), 4 * (c + from));
    }
}

TEST(DataTableEdit, InsertAndRemoveRows) {
    TDataTable t;
    Fill(t, 2, 3);
    TEventLog log;
    log.Attach(t);

    t.InsertRow(0);
    t.InsertRow(5);
    t.RemoveRow(0);
    t.RemoveRow(4);
    EXPECT_EQ(log.Take(), TEvents{});
    EXPECT_EQ(t.NrOfRows(), 3);

    t.InsertRow(4); // appended: empty, without a default name
    EXPECT_EQ(log.events.front(), "Resize 2x3->2x4");
    EXPECT_EQ(log.Take().back(), "Setup");
    EXPECT_EQ(t.RowName(4), "");
    EXPECT_EQ(t.RowAttrib(4), 0);

    t.InsertRow(2);
    EXPECT_EQ(log.Take().back(), "Setup");
    ASSERT_EQ(t.NrOfRows(), 5);
    ExpectRowFrom(t, 1, 1);
    ExpectRowFrom(t, 3, 2);
    ExpectRowFrom(t, 4, 3);
    EXPECT_EQ(t.RowName(2), "");
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(t.Elem(c, 2), 0);
        EXPECT_EQ(t.CellState(c, 2), 0);
    }

    t.RemoveRow(2);
    EXPECT_EQ(log.Take().back(), "Setup");
    for (int r = 1; r <= 3; ++r)
        ExpectRowFrom(t, r, r);

    TDataTable one;
    one.RemoveRow(1);
    EXPECT_EQ(one.NrOfRows(), 1);
}

TEST(DataTableEdit, InsertAndRemoveColumnsMoveLevelsAndIDs) {
    TDataTable t;
    Fill(t, 3, 2);
    t.AddNominalID(2, "b1"); // column 2 becomes nominal
    t.AddNominalID(2, "b2");
    t.AddNominalID(3, "stale"); // column 3 holds an ID under another level
    t.SetMScaleType(3, stRatio);
    TEventLog log;
    log.Attach(t);

    t.InsertColumn(5);
    t.InsertColumn(0);
    t.RemoveColumn(4);
    EXPECT_EQ(log.Take(), TEvents{});

    t.InsertColumn(2);
    EXPECT_EQ(log.Take().back(), "Setup");
    ASSERT_EQ(t.NrOfColumns(), 4);
    EXPECT_EQ(t.ColName(2), "");
    EXPECT_EQ(t.MScaleType(2), stInterval);
    EXPECT_EQ(t.ColName(3), "c2");
    EXPECT_EQ(t.ColAttrib(3), 2);
    EXPECT_EQ(t.MScaleType(3), stNominal);
    EXPECT_EQ(t.NominalID(3, 2), "b2");
    EXPECT_EQ(t.Elem(3, 1), 21);
    EXPECT_EQ(t.CellState(3, 2), 16);
    EXPECT_EQ(t.ColName(4), "c3");
    t.SetMScaleType(4, stNominal);
    EXPECT_EQ(t.NominalID(4, 1), ""); // a ratio column's IDs arrive empty
    t.SetMScaleType(4, stRatio);

    t.RemoveColumn(2);
    EXPECT_EQ(log.Take().back(), "Setup");
    EXPECT_EQ(t.ColName(2), "c2");
    EXPECT_EQ(t.NominalID(2, 1), "b1");
    t.RemoveColumn(2);
    ASSERT_EQ(t.NrOfColumns(), 2);
    EXPECT_EQ(t.ColName(2), "c3");
    EXPECT_EQ(t.MScaleType(2), stRatio);
    // The ratio column that moved into the nominal column's place brings its
    // own (empty) IDs, not those left in the place.
    t.SetMScaleType(2, stNominal);
    EXPECT_EQ(t.NominalID(2, 1), "");
    EXPECT_EQ(t.NominalID(2, 2), "");

    TDataTable one;
    one.RemoveColumn(1);
    EXPECT_EQ(one.NrOfColumns(), 1);
}

TEST(DataTableEdit, ExchangesAndMirrors) {
    TDataTable t;
    Fill(t, 3, 5);
    t.AddNominalID(3, "x");
    TEventLog log;
    log.Attach(t);
    const TEvents fiveEvents{"Change", "CellState", "Attrib", "Names", "Setup"};

    t.ExchangeColumns(1, 3);
    EXPECT_EQ(log.TakeLast(5), fiveEvents);
    EXPECT_EQ(t.ColName(1), "c3");
    EXPECT_EQ(t.ColAttrib(1), 3);
    EXPECT_EQ(t.MScaleType(1), stNominal);
    EXPECT_EQ(t.NominalID(1, 1), "x");
    EXPECT_EQ(t.MScaleType(3), stInterval);
    EXPECT_EQ(t.NumericData->GetVal(1, 2), 32);
    EXPECT_EQ(t.CellState(3, 2), 12);

    t.ExchangeRows(2, 4);
    EXPECT_EQ(log.TakeLast(5), fiveEvents);
    EXPECT_EQ(t.RowName(2), "r4");
    EXPECT_EQ(t.RowAttrib(4), 20);
    EXPECT_EQ(t.Elem(2, 2), 24);
    EXPECT_EQ(t.CellState(2, 4), 16);

    // Outside the table: nothing at all.
    const QString states = t.CRCofCellStates();
    t.ExchangeColumns(0, 2);
    t.ExchangeColumns(2, 4);
    t.ExchangeRows(1, 6);
    t.ExchangeRows(-1, 1);
    EXPECT_EQ(log.Take(), TEvents{});
    EXPECT_EQ(t.CRCofCellStates(), states);

    TDataTable m;
    Fill(m, 2, 5);
    log.Attach(m);
    m.MirrorRows();
    EXPECT_EQ(log.Take(), fiveEvents);
    const int from[] = {5, 4, 3, 2, 1};
    for (int r = 1; r <= 5; ++r)
        ExpectRowFrom(m, r, from[r - 1]);
    m.MirrorColumns();
    EXPECT_EQ(m.ColName(1), "c2");
    EXPECT_EQ(m.Elem(1, 1), 25);
}

TEST(DataTableEdit, CopyContentsFrom) {
    TDataTable source;
    Fill(source, 3, 2);
    source.SetComment("note");
    source.SetMScaleType(1, stNominal);
    source.NumericData->SetVal(1, 1, 2.5); // rounded on the way
    source.SetNominalID(1, 2, "two");
    source.SetMScaleType(2, stNominal);
    source.SetNominalID(2, 1, "gone");
    source.SetMScaleType(2, stUnknown); // its IDs do not travel

    TDataTable t;
    t.Resize(3, 2);
    TEventLog log;
    log.Attach(t);
    t.CopyContentsFrom(&source);
    EXPECT_EQ(log.Take(),
              (TEvents{"Change", "CellState", "Setup", "Names", "Attrib", "Resize 3x2->3x2"}));
    EXPECT_EQ(t.Comment(), "note");
    EXPECT_EQ(t.NumericData->GetVal(1, 1), 2);
    EXPECT_EQ(t.NominalID(1, 2), "two");
    EXPECT_EQ(t.MScaleType(2), stUnknown);
    t.SetMScaleType(2, stNominal);
    EXPECT_EQ(t.NominalID(2, 1), "");
    EXPECT_EQ(t.ColName(3), "c3");
    EXPECT_EQ(t.RowAttrib(2), 20);
    EXPECT_EQ(t.CellState(3, 2), 20);
    EXPECT_EQ(t.Elem(3, 2), 32);

    TDataTable small;
    log.Attach(small);
    log.Take();
    small.CopyContentsFrom(&source);
    // The resize reports itself, and the copy reports it once more at the end.
    EXPECT_EQ(log.Take(), (TEvents{"Resize 1x1->3x2", "Change", "CellState", "Setup", "Names",
                                   "Attrib", "Resize 1x1->3x2"}));
}

TEST(DataTableEdit, CopyFromClipsTheBlock) {
    TDataTable source;
    Fill(source, 3, 3);
    TDataTable t;
    t.Resize(4, 4);
    TEventLog log;
    log.Attach(t);

    t.CopyFrom(&source, 1, 1, 3, 3, 4, 4); // only the corner cell fits
    EXPECT_EQ(log.Take(), (TEvents{"Change", "CellState"}));
    EXPECT_EQ(t.Elem(4, 4), 11);
    EXPECT_EQ(t.CellState(4, 4), 8);
    EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 16);
    int used = 0;
    EXPECT_EQ(t.SumOfNumCells(0, 0, 0, 0, used), 11);

    // Corners clamped into the source (0 is 1) and put in order; names stay.
    t.CopyFrom(&source, 9, 0, 0, 2, 1, 1);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(t.Elem(c, r), 10 * c + r);
    EXPECT_EQ(t.Elem(1, 3), 0);
    EXPECT_EQ(t.ColName(1), "C-1");

    // Within the table itself, overlapping: every cell read before written.
    source.CopyFrom(&source, 1, 1, 2, 3, 2, 1);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(source.Elem(2, r), 10 + r);
        EXPECT_EQ(source.Elem(3, r), 20 + r);
    }
    t.CopyFrom(nullptr, 1, 1, 1, 1, 1, 1);
}

TEST(DataTableEdit, HandlersComeBackAfterAnException) {
    TDataTable source;
    Fill(source, 2, 2);
    TDataTable t;
    TEventLog log;
    log.Attach(t);
    t.OnResize = [](TObject*, int, int, int, int) { throw std::runtime_error("resize"); };
    EXPECT_THROW(t.CopyContentsFrom(&source), std::runtime_error);
    EXPECT_THROW(t.InsertRow(1), std::runtime_error);
    EXPECT_THROW(t.Serialize(false, false), std::runtime_error);
    log.Take();
    t.SetElem(1, 1, 5); // the matrix's hook and the table's handler are both back
    t.SetColName(1, "x");
    t.SetCellState(1, 1, 4);
    t.SetRowAttrib(1, 1);
    t.SetMScaleType(1, stRatio);
    EXPECT_EQ(log.Take(), (TEvents{"Change", "Change", "Names", "CellState", "Attrib", "Setup"}));
}

TEST(DataTableEdit, FindByName) {
    TDataTable t;
    t.Resize(3, 2);
    EXPECT_EQ(t.FindColIndex("  c-2  "), 2);
    EXPECT_EQ(t.FindColIndex("C-3"), 3);
    EXPECT_EQ(t.FindColIndex("C-4"), 0);
    EXPECT_EQ(t.FindColIndex(""), 0);
    t.SetRowName(2, " Pulsar b ");
    EXPECT_EQ(t.FindRowIndex("PULSAR B"), 2);
    EXPECT_EQ(t.FindRowIndex("pulsar"), 0);
}

TEST(DataTableEdit, Serialize) {
    TDataTable t;
    Fill(t, 2, 3);
    TEventLog log;
    log.Attach(t);
    t.Serialize(false, false);
    const TEvents events = log.Take();
    EXPECT_EQ(events.back(), "Change");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Change"), 1);
    ASSERT_EQ(t.NrOfColumns(), 1);
    ASSERT_EQ(t.NrOfRows(), 6);
    EXPECT_EQ(t.ColName(1), "(data)");
    const int cells[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    for (int n = 1; n <= 6; ++n) {
        const auto [c, r] = cells[n - 1];
        EXPECT_EQ(t.Elem(1, n), 10 * c + r);
        EXPECT_EQ(t.CellState(1, n), 4 * (c + r));
        EXPECT_EQ(t.RowName(n), QString("r%1").arg(r));
        EXPECT_EQ(t.RowAttrib(n), 10 * r);
    }

    TDataTable w;
    Fill(w, 2, 2);
    w.SetColName(2, "a long column name");
    w.SetCellState(2, 2, csEmpty);
    w.Serialize(true, true);
    ASSERT_EQ(w.NrOfColumns(), 4);
    EXPECT_EQ(w.ColName(1), "(column)");
    EXPECT_EQ(w.ColName(2), "(col. index)");
    EXPECT_EQ(w.ColName(3), "(row index)");
    EXPECT_EQ(w.ColName(4), "(data)");
    EXPECT_EQ(w.MScaleType(1), stNominal);
    EXPECT_EQ(w.NominalID(1, 1), "1:c1");
    EXPECT_EQ(w.NominalID(1, 2), "2:a long c");
    EXPECT_EQ(w.ElemNominal(1, 3), "2:a long c");
    EXPECT_EQ(w.Elem(2, 3), 2);
    EXPECT_EQ(w.Elem(3, 3), 1);
    EXPECT_EQ(w.Elem(4, 3), 21);
    EXPECT_TRUE(w.IsEmpty(4, 4));
    // The index columns hold valid numbers, whatever states survived there.
    EXPECT_EQ(w.CountValidCells(1, 0, 3, 0), 12);
    EXPECT_EQ(w.CellState(2, 2), 0);
}

} // namespace
