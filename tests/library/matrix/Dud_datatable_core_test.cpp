#include "Dud_datatable.h"

#include "DataTableTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Short strings take their bytes in fixed-size moves that overlap at the end: every length up to
// the capacity and beyond (cut there) must give back exactly its bytes, also over a longer text.
TEST(DataTable, ShortStringsKeepEveryLengthExactly) {
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    TNominalIDStr id;
    TDTNameStr name;
    id.Assign(source.data() + 40, NominalIDLength);
    name.Assign(source.data() + 3, DTNameLength);
    for (int length = 0; length <= DTNameLength + 2; ++length) {
        SCOPED_TRACE(length);
        id.Assign(source.data(), length);
        name.Assign(source.data(), length);
        EXPECT_EQ(id.ToString().toStdString(),
                  source.substr(0, static_cast<size_t>(std::min(length, NominalIDLength))));
        EXPECT_EQ(name.ToString().toStdString(),
                  source.substr(0, static_cast<size_t>(std::min(length, DTNameLength))));
    }
}

TEST(DataTable, NewTableIsOneEmptyIntervalCell) {
    TDataTable t;
    EXPECT_EQ(t.NrOfColumns(), 1);
    EXPECT_EQ(t.NrOfRows(), 1);
    EXPECT_EQ(t.ColName(1), "C-1");
    EXPECT_EQ(t.RowName(1), "R-1");
    EXPECT_EQ(t.Elem(1, 1), 0);
    EXPECT_EQ(t.CellState(1, 1), 0);
    EXPECT_EQ(t.MScaleType(1), stInterval);
    EXPECT_EQ(t.Comment(), "");
    EXPECT_EQ(t.NumericData->NrOfColumns(), 1);
    EXPECT_EQ(t.NumericData->NrOfRows(), 1);
    EXPECT_EQ(t.CRCofCellStates(), "00000000D202EF8D" + QString(48, u'0'));
    EXPECT_EQ(t.CRCofNamesAndAttributes(), "000000002F407EE0242C1465D65A1577" + QString(32, u'0'));
    // Outside the table: 0, empty, false.
    EXPECT_EQ(t.Elem(2, 1), 0);
    EXPECT_EQ(t.ColName(0), "");
    EXPECT_FALSE(t.IsNumber(1, 2));
    EXPECT_EQ(t.MScaleType(2), stUnknown);
}

TEST(DataTable, ResizeNamesNewColumnsAndRowsAndFiresOnlyOnResize) {
    TDataTable t;
    TEventLog log;
    log.Attach(t);
    t.Resize(2, 3);
    t.SetElem(2, 3, 7.5);
    t.SetCellState(2, 3, 64);
    t.SetColName(2, "kept");
    log.Take();

    t.SetNrCols(4);
    EXPECT_EQ(log.Take(), TEvents{"Resize 2x3->4x3"});
    EXPECT_EQ(t.ColName(3), "C-3");
    EXPECT_EQ(t.ColName(4), "C-4");
    EXPECT_EQ(t.RowName(3), "R-3");
    t.SetNrCols(2);
    t.SetNrCols(4);
    EXPECT_EQ(t.ColName(2), "kept");
    EXPECT_EQ(t.ColName(4), "C-4");
    // Names counted up past a new digit.
    t.SetNrRows(10001);
    for (int r : {9, 10, 99, 100, 999, 1000, 9999, 10000, 10001})
        EXPECT_EQ(t.RowName(r), "R-" + QString::number(r));
    t.SetNrRows(3);
    t.SetNrRows(3); // unchanged: no event
    log.Take();
    t.Resize(4, 3);
    EXPECT_EQ(log.Take(), TEvents{});
    EXPECT_EQ(t.Elem(2, 3), 7.5);
    EXPECT_EQ(t.CellState(2, 3), 64);
    EXPECT_EQ(t.NumericData->NrOfColumns(), 4);

    t.SetName("T");
    try {
        t.Resize(INT_MAX, INT_MAX);
        FAIL() << "no exception";
    } catch (const EDudDataTableError& e) {
        EXPECT_EQ(e.Message(), "Component \"T\": not enough memory on heap");
    }
    EXPECT_EQ(t.NrOfColumns(), 4);
    EXPECT_EQ(t.NrOfRows(), 3);
    EXPECT_EQ(t.NumericData->NrOfColumns(), 4);
    EXPECT_EQ(t.Elem(2, 3), 7.5);
}

TEST(DataTable, CellsValuesStatesAndTheirEvents) {
    TDataTable t;
    t.Resize(3, 3);
    TEventLog log;
    log.Attach(t);
    t.SetElem(1, 1, 2.5);
    EXPECT_EQ(log.Take(), (TEvents{"Change", "Change"}));
    t.SetElem(9, 9, 1);             // outside: nothing
    t.NumericData->SetVal(2, 2, 1); // the matrix's own writes reach the table
    EXPECT_EQ(log.Take(), TEvents{"Change"});

    EXPECT_EQ(t.Elem(1, 1), 2.5);
    t.SetMScaleType(1, stNominal);
    EXPECT_EQ(t.Elem(1, 1), 2); // rounded, halves to even
    t.SetElem(1, 2, 3.5);
    EXPECT_EQ(t.Elem(1, 2), 4);
    EXPECT_EQ(t.NumericData->GetVal(1, 1), 2.5);
    log.Take();

    t.SetCellState(1, 1, 0); // unchanged: silent
    t.SetCellState(1, 1, 1);
    EXPECT_EQ(log.Take(), TEvents{"CellState"});
    EXPECT_FALSE(t.IsNumber(1, 1));
    t.SetIsEmpty(1, 1, true);
    EXPECT_EQ(log.Take(), (TEvents{"CellState", "Change"}));
    EXPECT_EQ(t.CellState(1, 1), 3);
    t.SetIsImputed(1, 1, false); // no change of the byte, OnChange all the same
    EXPECT_EQ(log.Take(), TEvents{"Change"});
    t.SetIsImputed(2, 2, true);
    EXPECT_TRUE(t.IsImputed(2, 2));
    EXPECT_TRUE(t.IsNumber(2, 2));
    EXPECT_TRUE(t.IsEmpty(1, 1));
}

TEST(DataTable, WholeTableStateOperations) {
    TDataTable t;
    t.Resize(3, 2);
    t.SetCellState(1, 1, 64);
    t.SetCellState(2, 1, 128 | 4);
    t.SetCellState(3, 2, 64 | 128 | 1);
    TEventLog log;
    log.Attach(t);

    EXPECT_TRUE(t.IfRowHasCellState(1, 128));
    EXPECT_FALSE(t.IfRowHasCellState(2, 4));
    EXPECT_FALSE(t.IfRowHasCellState(3, 255));
    EXPECT_TRUE(t.IfColHasCellState(3, 1));
    EXPECT_EQ(t.CountMarkedCellsInRow(1, 64 | 128), 2);
    EXPECT_EQ(t.CountMarkedCellsInColumn(3, 128), 1);
    EXPECT_EQ(t.CountMarkedCellsInColumn(4, 128), 0);
    EXPECT_EQ(log.Take(), TEvents{});

    t.ExchangeMarkings();
    EXPECT_EQ(t.CellState(1, 1), 128);
    EXPECT_EQ(t.CellState(2, 1), 64 | 4);
    EXPECT_EQ(t.CellState(3, 2), 64 | 128 | 1);
    EXPECT_EQ(t.FillMarkedCells(9, 4 | 1), 2);
    EXPECT_EQ(t.Elem(2, 1), 9);
    EXPECT_EQ(t.Elem(3, 2), 9);
    EXPECT_EQ(t.FillMarkedCells(9, 32), 0);
    EXPECT_EQ(log.Take(), (TEvents{"CellState", "Change", "Change", "Change"}));

    TDataTable other;
    other.Resize(3, 2);
    EXPECT_TRUE(other.CopyCellStatesFrom(&t));
    EXPECT_EQ(other.CRCofCellStates(), t.CRCofCellStates());
    other.Resize(3, 3);
    EXPECT_FALSE(other.CopyCellStatesFrom(&t));

    t.UnmarkAllCells();
    EXPECT_EQ(t.CellState(2, 1), 4);
    t.InvertCellStates(3);
    EXPECT_EQ(t.CellState(2, 1), 7);
    t.SetAllCellStates(2);
    EXPECT_TRUE(t.IsEmpty(3, 2));
    EXPECT_EQ(log.Take(), (TEvents{"CellState", "CellState", "CellState"}));
}

TEST(DataTable, NominalIDs) {
    TDataTable t;
    t.SetName("DB");
    t.Resize(2, 3);
    TEventLog log;
    log.Attach(t);

    EXPECT_EQ(t.AddNominalID(1, "ABC"), 1);
    EXPECT_EQ(t.MScaleType(1), stNominal);
    EXPECT_EQ(log.Take(), TEvents{"Setup"});
    EXPECT_EQ(t.AddNominalID(1, "abc"), 1); // found ignoring case: nothing changes
    EXPECT_EQ(log.Take(), TEvents{});
    EXPECT_EQ(t.OrdinalOfNominalID(1, "abc", false), 0);
    EXPECT_EQ(t.OrdinalOfNominalID(1, "abc", true), 1);
    EXPECT_EQ(t.AddNominalID(1, "0123456789AB"), 2);
    EXPECT_EQ(t.NominalID(1, 2), "0123456789");
    EXPECT_EQ(t.OrdinalOfNominalID(1, "0123456789XY", false), 2);
    EXPECT_EQ(t.AddNominalID(1, "caf\u00e9\u20ac"), 3); // 8-bit: the euro sign becomes '?'
    EXPECT_EQ(t.NominalID(1, 3), "caf\u00e9?");
    EXPECT_EQ(t.AddNominalID(1, ""), 0);
    EXPECT_EQ(t.AddNominalID(5, "x"), 0);

    // An ordinal column turns nominal when an ID is added; an interval column
    // shows no IDs and is never searched.
    t.SetMScaleType(2, stOrdinal);
    EXPECT_EQ(t.AddNominalID(2, "low"), 1);
    EXPECT_EQ(t.MScaleType(2), stNominal);
    t.SetMScaleType(2, stInterval);
    EXPECT_EQ(t.NominalID(2, 1), "");
    EXPECT_EQ(t.OrdinalOfNominalID(2, "low", true), 0);
    EXPECT_EQ(t.ListOfCategorialVars(), TIntArray{1});
    log.Take();
    t.SetNominalID(2, 2, "mid"); // not stored in an interval column, but announced
    EXPECT_EQ(log.Take(), TEvents{"Setup"});
    t.SetMScaleType(2, stOrdinal);
    EXPECT_EQ(t.NominalID(2, 1), "low");
    EXPECT_EQ(t.NominalID(2, 2), "");
    t.SetNominalID(2, 1, "");
    EXPECT_EQ(t.NominalID(2, 1), "");

    // Cells seen through their IDs.
    t.SetElemNominal(1, 1, "abc");
    EXPECT_EQ(t.Elem(1, 1), 1);
    t.SetElemNominal(1, 2, "new");
    EXPECT_EQ(t.Elem(1, 2), 4);
    EXPECT_EQ(t.ElemNominal(1, 2), "new");
    t.SetElem(1, 3, 0);
    EXPECT_EQ(t.ElemNominal(1, 3), "0");
    t.SetElem(1, 3, 151);
    EXPECT_EQ(t.ElemNominal(1, 3), "151");
    t.SetElem(1, 3, 12345678901234.0);
    EXPECT_EQ(t.ElemNominal(1, 3), "1234567890");
    t.SetElem(1, 3, 149.6);
    EXPECT_EQ(t.ElemNominal(1, 3), ""); // slot 150 is free

    // 150 IDs: AddNominalID refuses with 0, SetElemNominal raises; nothing changes.
    for (int k = 5; k <= MaxNominalIDs; ++k)
        ASSERT_EQ(t.AddNominalID(1, QString("id%1").arg(k)), k);
    const QString before = t.CRCofNamesAndAttributes();
    EXPECT_EQ(t.AddNominalID(1, "one more"), 0);
    try {
        t.SetElemNominal(1, 3, "one more");
        FAIL() << "no exception";
    } catch (const EDudDataTableError& e) {
        EXPECT_EQ(e.Message(), "Component \"DB\": number of available nominal values exceeded");
    }
    EXPECT_EQ(t.CRCofNamesAndAttributes(), before);
    EXPECT_EQ(t.Elem(1, 3), 150);
    t.SetElemNominal(1, 3, "ID7"); // an existing ID still works
    EXPECT_EQ(t.Elem(1, 3), 7);

    t.ClearNominalIDs(1);
    EXPECT_EQ(t.NominalID(1, 1), "");
    EXPECT_EQ(t.MScaleType(1), stNominal);
    EXPECT_EQ(t.AddNominalID(1, "fresh"), 1);
}

TEST(DataTable, NamesAttributesLevelsAndComment) {
    TDataTable t;
    t.Resize(3, 2);
    TEventLog log;
    log.Attach(t);
    const QString longName(60, u'n');
    t.SetColName(2, longName);
    t.SetRowName(2, "row two");
    t.SetColName(7, "outside");
    EXPECT_EQ(log.Take(), (TEvents{"Names", "Names"}));
    EXPECT_EQ(t.ColName(2), longName.left(50));
    EXPECT_EQ(t.MaxColNameLength(), 50);
    EXPECT_EQ(t.MaxRowNameLength(), 7);

    t.SetRowAttributes(0x0F);
    t.SetRowAttrib(2, 0x31);
    t.SetRowAttributes(0xA0, 0xF0);
    EXPECT_EQ(t.RowAttrib(1), 0xAF);
    EXPECT_EQ(t.RowAttrib(2), 0xA1);
    t.SetColAttributes(5);
    t.SetColAttrib(3, 9);
    t.SetColAttributes(2, 0x02);
    EXPECT_EQ(t.ColAttrib(1), 7);
    EXPECT_EQ(t.ColAttrib(3), 11);
    EXPECT_EQ(t.ColAttrib(4), 0);
    EXPECT_EQ(log.Take(), TEvents(6, "Attrib"));

    t.SetMScaleType(1, stRatio);
    t.SetMScaleType(2, stOrdinal);
    EXPECT_EQ(t.FindHighestMLevel(0, 0), stRatio);
    EXPECT_EQ(t.FindLowestMLevel(0, 0), stOrdinal);
    EXPECT_EQ(t.FindHighestMLevel(3, 2), stInterval);
    t.SetMScaleType(3, stUnknown);
    EXPECT_EQ(t.FindHighestMLevel(3, 3), stNominal);
    EXPECT_EQ(t.FindLowestMLevel(1, 1), stRatio);

    t.SetFComment("two\tlines\r\nhere");
    EXPECT_EQ(t.Comment(), "twolineshere");
    EXPECT_EQ(log.Take(), (TEvents{"Setup", "Setup", "Setup", "Setup"}));
}

TEST(DataTable, ChecksumsFollowTheDescriptionAndTheStates) {
    TDataTable a, b;
    a.Resize(3, 4);
    b.Resize(3, 4);
    EXPECT_EQ(a.CRCofNamesAndAttributes(), b.CRCofNamesAndAttributes());
    const QString start = a.CRCofNamesAndAttributes();
    const QString states = a.CRCofCellStates();
    EXPECT_EQ(start.size(), 64);

    const std::function<void(TDataTable&)> changes[] = {
        [](TDataTable& t) { t.SetFComment("c"); },
        [](TDataTable& t) { t.SetColName(2, "x"); },
        [](TDataTable& t) { t.SetRowName(4, "x"); },
        [](TDataTable& t) { t.SetColAttrib(1, 1); },
        [](TDataTable& t) { t.SetRowAttrib(3, 256 + 1); },
        [](TDataTable& t) { t.SetMScaleType(3, stRatio); },
        [](TDataTable& t) { t.AddNominalID(1, "id"); },
    };
    for (const auto& change : changes) {
        TDataTable t;
        t.Resize(3, 4);
        change(t);
        EXPECT_NE(t.CRCofNamesAndAttributes(), start);
        EXPECT_EQ(t.CRCofCellStates(), states);
    }
    a.SetCellState(3, 4, 2);
    EXPECT_NE(a.CRCofCellStates(), states);
    EXPECT_EQ(a.CRCofNamesAndAttributes(), start);
    // Only the low 8 bits of an attribute count.
    a.SetRowAttrib(1, 256);
    EXPECT_EQ(a.CRCofNamesAndAttributes(), start);
}

TEST(DataTable, RangeValidation) {
    TDataTable t;
    t.Resize(4, 9);
    const struct {
        int lo, hi, wantLo, wantHi;
    } cases[] = {{0, 0, 1, 9}, {0, 3, 1, 3}, {7, 2, 2, 7}, {-5, 1000000, 1, 9}, {4, 4, 4, 4}};
    for (const auto& c : cases) {
        int lo = c.lo, hi = c.hi;
        t.MakeValidRowRange(lo, hi);
        EXPECT_EQ(lo, c.wantLo);
        EXPECT_EQ(hi, c.wantHi);
    }
    int lo = 0, hi = 0;
    t.MakeValidColRange(lo, hi);
    EXPECT_EQ(hi, 4);
}

TEST(DataTable, ClearKeepsTheSize) {
    TDataTable t;
    t.Resize(2, 2);
    t.SetElem(2, 2, 5);
    t.SetColName(1, "name");
    t.SetRowAttrib(2, 3);
    t.SetCellState(1, 2, 64);
    t.AddNominalID(2, "id");
    t.SetFComment("comment");
    TEventLog log;
    log.Attach(t);
    t.Clear();
    EXPECT_EQ(log.Take(), (TEvents{"Change", "Names", "Attrib", "CellState", "Setup"}));
    TDataTable fresh;
    fresh.Resize(2, 2);
    EXPECT_EQ(t.CRCofNamesAndAttributes(), fresh.CRCofNamesAndAttributes());
    EXPECT_EQ(t.CRCofCellStates(), fresh.CRCofCellStates());
    EXPECT_EQ(t.Elem(2, 2), 0);
    EXPECT_EQ(t.NrOfRows(), 2);
}

TEST(DataTable, StatesFollowASortOfTheMatrix) {
    TDataTable t;
    t.Resize(2, 3);
    const double keys[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        t.SetElem(1, r, keys[r - 1]);
        t.SetCellState(2, r, static_cast<std::uint8_t>(r * 4));
        t.SetRowName(r, QString("r%1").arg(r));
    }
    int reports = 0;
    t.OnSortExchange = [&](TObject* sender, std::uint8_t what, int, int, int, int) {
        EXPECT_EQ(sender, &t);
        EXPECT_EQ(what, exchgRows);
        ++reports;
    };
    t.NumericData->SortRows(1, true, 0, 0, 0, 0);
    EXPECT_GT(reports, 0);
    const std::uint8_t expected[] = {8, 12, 4}; // the states of keys 1, 2, 3
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.Elem(1, r), r);
        EXPECT_EQ(t.CellState(2, r), expected[r - 1]);
        EXPECT_EQ(t.RowName(r), QString("r%1").arg(r)); // names stay unless asked
    }
}

TEST(DataTable, HandedInMatrix) {
    TEventLog log;
    auto caller = std::make_unique<TMatrix>();
    caller->Resize(3, 2);
    caller->SetVal(3, 2, 8);
    {
        TDataTable t;
        t.AddNominalID(1, "id");
        log.Attach(t);
        t.AssignAnotherDataMatrix(caller.get());
        EXPECT_EQ(log.Take(), (TEvents{"Resize 1x1->3x2", "Resize 1x1->3x2", "Change", "Setup",
                                       "Names", "Attrib", "CellState"}));
        EXPECT_EQ(t.NumericData, caller.get());
        EXPECT_EQ(t.NrOfColumns(), 3);
        EXPECT_EQ(t.Elem(3, 2), 8);
        EXPECT_EQ(t.MScaleType(1), stInterval);
        caller->SetVal(1, 1, 4); // the caller's writes reach the table
        EXPECT_EQ(log.Take(), TEvents{"Change"});
    }
    // The table is gone; the matrix stays, without its hooks.
    EXPECT_FALSE(caller->OnChange);
    EXPECT_FALSE(caller->OnSortExchange);
    EXPECT_EQ(caller->GetVal(1, 1), 4);

    // A matrix freed before its table: the table goes on with zeroed numbers
    // of its own and never touches the freed one.
    TDataTable t;
    t.AssignAnotherDataMatrix(caller.get());
    auto second = std::make_unique<TMatrix>();
    second->Resize(2, 2);
    t.AssignAnotherDataMatrix(second.get());
    EXPECT_FALSE(caller->OnChange); // the replaced matrix no longer reports to the table
    second.reset();
    EXPECT_NE(t.NumericData, nullptr);
    EXPECT_EQ(t.NumericData->NrOfColumns(), 2);
    EXPECT_EQ(t.NumericData->NrOfRows(), 2);
    t.SetElem(2, 2, 5);
    EXPECT_EQ(t.Elem(2, 2), 5);
    t.Resize(4, 4);
    EXPECT_EQ(t.NumericData->NrOfColumns(), 4);
}

} // namespace
