#include "Dud_datatable.h"

#include "DataTableTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using TReport = std::array<int, 5>; // ExchgWhat, index1, index2, first, last

// A 3-column table whose rows carry keys 3, 1, 2 in column 1, the key times
// 10 in columns 2 and 3, state 4 key in column 2 and 64 in column 3, names
// "k<key>" and attributes equal to the key.
void KeyedRows(TDataTable& t) {
    t.Resize(3, 3);
    const int keys[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        const int k = keys[r - 1];
        t.SetElem(1, r, k);
        t.SetElem(2, r, 10 * k);
        t.SetElem(3, r, 10 * k);
        t.SetCellState(2, r, static_cast<std::uint8_t>(4 * k));
        t.SetCellState(3, r, 64);
        t.SetRowName(r, QString("k%1").arg(k));
        t.SetRowAttrib(r, k);
    }
}

TEST(DataTableSort, SortRowsThroughTheMatrix) {
    TDataTable t;
    KeyedRows(t);
    TEventLog log;
    log.Attach(t);
    t.SortRows(1, true, 0, 0, 0, 0, false);
    EXPECT_EQ(log.Take(), TEvents{"Change"});
    const int keys[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.Elem(2, r), 10 * r);
        EXPECT_EQ(t.CellState(2, r), 4 * r); // states travel with the numbers
        EXPECT_EQ(t.RowName(r), QString("k%1").arg(keys[r - 1]));
        EXPECT_EQ(t.RowAttrib(r), keys[r - 1]);
        t.SetRowName(r, QString("k%1").arg(r)); // names and attributes matching the keys
        t.SetRowAttrib(r, r);
    }
    log.Take();

    t.SortRows(1, false, 0, 0, 0, 0, true);
    EXPECT_EQ(log.Take(), (TEvents{"Change", "Names", "Attrib"}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.Elem(1, r), 4 - r);
        EXPECT_EQ(t.CellState(2, r), 4 * (4 - r));
        EXPECT_EQ(t.RowName(r), QString("k%1").arg(4 - r));
        EXPECT_EQ(t.RowAttrib(r), 4 - r);
    }

    // A later sort of the matrix itself keeps the last IncludeHeaders.
    t.NumericData->SortRows(1, true, 0, 0, 0, 0);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.RowName(r), QString("k%1").arg(r));
        EXPECT_EQ(t.CellState(2, r), 4 * r);
    }
}

// Every cell's state keeps following its number: with a handler that looks at
// the states during the sort, and when the sort ends by an exception.
TEST(DataTableSort, StatesStayWithTheirNumbers) {
    TDataTable t;
    t.Resize(3, 200);
    const auto stateOf = [](double v) {
        return static_cast<std::uint8_t>(static_cast<int>(v) * 4);
    };
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 3; ++c) {
            const int v = (r * 37 + c * 11) % 61;
            t.SetElem(c, r, v);
            t.SetCellState(c, r, stateOf(v));
        }
    const auto consistent = [&] {
        for (int r = 1; r <= 200; ++r)
            for (int c = 1; c <= 3; ++c)
                if (t.CellState(c, r) != stateOf(t.Elem(c, r)))
                    return false;
        return true;
    };
    int seen = 0;
    t.OnSortExchange = [&](TObject*, std::uint8_t, int i, int j, int, int) {
        if (seen++ % 50 == 0) {
            EXPECT_EQ(t.CellState(2, i), stateOf(t.Elem(2, i)));
            EXPECT_EQ(t.CellState(3, j), stateOf(t.Elem(3, j)));
        }
    };
    t.SortRows(1, true, 0, 0, 0, 0, false);
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(consistent());

    t.OnSortExchange = nullptr;
    bool checked = false;
    t.OnChange = [&](TObject*) { checked = consistent(); };
    t.SortRows(2, false, 0, 0, 0, 0, false);
    EXPECT_TRUE(checked); // OnChange already sees the states in place

    const FeedBackProcType saved = MathFeedBackProc;
    int passes = 0;
    MathFeedBackProc = [&](double) {
        if (++passes == 3)
            throw std::runtime_error("stop");
    };
    EXPECT_THROW(t.SortRows(3, true, 0, 0, 0, 0, false), std::runtime_error);
    MathFeedBackProc = saved;
    t.OnChange = nullptr;
    EXPECT_TRUE(consistent());
    t.NumericData->SortRows(1, false, 0, 0, 0, 0); // the direct path after it
    EXPECT_TRUE(consistent());
}

TEST(DataTableSort, StatesMoveOnlyWithinTheExchangedRange) {
    TDataTable t;
    KeyedRows(t);
    t.SetCellState(3, 1, 128); // column 3 stays out of the sort
    t.SortRows(1, true, 1, 0, 2, 0, false);
    EXPECT_EQ(t.CellState(3, 1), 128);
    EXPECT_EQ(t.Elem(3, 1), 30);
    EXPECT_EQ(t.CellState(2, 1), 4);

    // Columns: sorted by row 1, rows 2..3 moved; row 1's states stay.
    TDataTable c;
    c.Resize(3, 3);
    for (int col = 1; col <= 3; ++col) {
        c.SetElem(col, 1, 4 - col);
        c.SetColName(col, QString("n%1").arg(col));
        c.SetCellState(col, 1, static_cast<std::uint8_t>(4 * col));
        c.SetCellState(col, 3, static_cast<std::uint8_t>(64 + 4 * col));
    }
    c.AddNominalID(3, "z");
    c.SortCols(1, true, 0, 2, 0, 3, true);
    // The key row lies outside the moved rows: its numbers move with their
    // columns, its states do not.
    EXPECT_EQ(c.Elem(1, 1), 1);
    EXPECT_EQ(c.CellState(1, 1), 4);
    EXPECT_EQ(c.CellState(1, 3), 64 + 12);
    EXPECT_EQ(c.ColName(1), "n3");
    EXPECT_EQ(c.NominalID(1, 1), "z");
}

TEST(DataTableSort, OwnSortsByNames) {
    TDataTable t;
    t.Resize(3, 3);
    const char* names[] = {"b", "A", "a"};
    for (int r = 1; r <= 3; ++r) {
        t.SetRowName(r, names[r - 1]);
        t.SetElem(1, r, r);
        t.SetElem(3, r, r);
        t.SetCellState(2, r, static_cast<std::uint8_t>(4 * r));
    }
    std::vector<TReport> reports;
    const TSortExchgEvent record = [&](TObject* sender, std::uint8_t what, int i, int j, int first,
                                       int last) {
        EXPECT_EQ(sender, &t);
        reports.push_back({what, i, j, first, last});
    };
    t.OnSortExchange = record;
    TEventLog log;
    log.Attach(t);
    t.SortRowNames(true, 1, 0, 2, 0);
    EXPECT_EQ(t.RowName(1), "A");
    EXPECT_EQ(t.RowName(2), "a");
    EXPECT_EQ(t.RowName(3), "b");
    EXPECT_EQ(t.Elem(1, 1), 2); // numbers and states of columns 1..2 travel
    EXPECT_EQ(t.CellState(2, 3), 4);
    EXPECT_EQ(t.Elem(3, 1), 1); // column 3 stays
    EXPECT_EQ(reports, (std::vector<TReport>{{2, 1, 2, 1, 2}, {2, 2, 3, 1, 2}}));
    EXPECT_EQ(log.TakeLast(2), (TEvents{"Change", "Names"}));

    // Ignoring case, A and a are equal and never exchanged with each other.
    t.SetRowName(1, "a");
    t.SetRowName(2, "A");
    t.SetRowName(3, "B");
    reports.clear();
    t.SortRowNames(true, true, 0, 0, 0, 0);
    EXPECT_EQ(reports, std::vector<TReport>{});
    t.OnSortExchange = [&](TObject*, std::uint8_t, int i, int j, int, int) {
        EXPECT_NE(t.RowName(i).toLower(), t.RowName(j).toLower()) << i << " and " << j;
        reports.push_back({exchgRows, i, j, 0, 0});
    };
    t.SortRowNames(false, true, 0, 0, 0, 0);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(t.RowName(1), "B");

    // Columns by name carry their type; reports name the rows moved.
    reports.clear();
    t.OnSortExchange = record;
    t.SetColName(1, "z");
    t.AddNominalID(1, "id");
    t.SortColNames(true, 0, 2, 0, 3);
    EXPECT_EQ(t.ColName(3), "z");
    EXPECT_EQ(t.MScaleType(3), stNominal);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front()[0], 1);
    EXPECT_EQ(reports.front()[3], 2);
    EXPECT_EQ(reports.front()[4], 3);
}

TEST(DataTableSort, OwnSortsByAttributes) {
    TDataTable t;
    t.Resize(4, 4);
    const int attributes[] = {5, -1, 3, 5};
    for (int k = 1; k <= 4; ++k) {
        t.SetRowAttrib(k, attributes[k - 1]);
        t.SetColAttrib(k, attributes[k - 1]);
        t.SetElem(k, k, k);
    }
    t.SortRowAttributes(true, 0, 0, 0, 0);
    const int ascending[] = {-1, 3, 5, 5};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(t.RowAttrib(r), ascending[r - 1]);
    EXPECT_EQ(t.Elem(2, 1), 2);
    t.SortColAttributes(false, 0, 0, 0, 0);
    EXPECT_EQ(t.ColAttrib(1), 5);
    EXPECT_EQ(t.ColAttrib(4), -1);
    EXPECT_EQ(t.Elem(4, 1), 2);

    // A single row (column): nothing at all.
    TEventLog log;
    log.Attach(t);
    int reports = 0;
    t.OnSortExchange = [&](TObject*, std::uint8_t, int, int, int, int) { ++reports; };
    t.SortRowAttributes(true, 0, 2, 0, 2);
    t.SortColAttributes(true, 3, 0, 3, 0);
    t.SortRowNames(true, 0, 4, 0, 4);
    EXPECT_EQ(log.Take(), TEvents{});
    EXPECT_EQ(reports, 0);
}

} // namespace
