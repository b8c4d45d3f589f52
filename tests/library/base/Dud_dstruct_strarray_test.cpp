#include "Dud_dstruct.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// The texts of column c in displayed order.
QStringList Column(const TStringArray& a, int c) {
    QStringList texts;
    for (int r = 1; r <= a.NrOfRows(); ++r)
        texts << a.Elem(c, r);
    return texts;
}

// A one-column array holding the texts in column 1.
void FillColumn(TStringArray& a, const QStringList& texts) {
    a.Resize(1, int(texts.size()));
    for (int r = 1; r <= int(texts.size()); ++r)
        a.SetString(1, r, texts[r - 1]);
}

} // namespace

TEST(TStringArray, NewArrayHasColumnZeroAndOneCell) {
    TStringArray a;
    EXPECT_EQ(a.NrOfColumns(), 1);
    EXPECT_EQ(a.NrOfRows(), 1);
    EXPECT_EQ(a.AllocRowsBy(), 10);
    EXPECT_EQ(a.NumBuffers(), 1);
    a.SetString(0, 1, "zero");
    a.SetString(1, 1, "one");
    a.SetString(2, 1, "two");
    a.SetString(1, 0, "none");
    EXPECT_EQ(a.Elem(0, 1), "zero");
    EXPECT_EQ(a.Elem(1, 1), "one");
    EXPECT_EQ(a.Elem(2, 1), "");
    EXPECT_EQ(a.Elem(-1, 1), "");
    EXPECT_EQ(a.SortOrder(1), 1);
    EXPECT_EQ(a.SortOrder(2), -1);
    EXPECT_EQ(a.RowAttrib(0), 0);
    EXPECT_EQ(a.ColAttrib(0), 0);
}

TEST(TStringArray, ResizeKeepsCellsAndShowsStoredOrder) {
    TStringArray a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    FillColumn(a, {"b", "A", "c"});
    a.SetString(0, 3, "row3");
    a.Sort(1, 0, true);
    changes = 0;

    EXPECT_FALSE(a.Resize(0, 5));
    EXPECT_FALSE(a.Resize(2, -1));
    EXPECT_TRUE(a.Resize(1, 3)); // same size: the sorted view stays
    EXPECT_EQ(Column(a, 1), QStringList({"A", "b", "c"}));
    EXPECT_EQ(changes, 0);

    EXPECT_TRUE(a.Resize(3, 2)); // new column count: reallocated
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Column(a, 1), QStringList({"b", "A"}));
    EXPECT_EQ(Column(a, 3), QStringList({"", ""}));
    EXPECT_TRUE(a.Resize(3, 3)); // within the allocation: the added row is empty
    EXPECT_EQ(Column(a, 0), QStringList({"", "", ""}));
    EXPECT_EQ(changes, 2);

    EXPECT_TRUE(a.Resize(3, 25));
    EXPECT_EQ(a.AddRow(), 26);
    EXPECT_EQ(a.Elem(1, 2), "A");
    a.SetNrCols(1);
    a.SetNrRows(1);
    EXPECT_EQ(a.NrOfColumns(), 1);
    EXPECT_EQ(a.Elem(1, 1), "b");
}

TEST(TStringArray, EveryResizeShowsTheStoredOrderWhateverWroteTheView) {
    // The index is reset only as far as it was written (rows added one at a
    // time once rebuilt it whole each time); each way of writing it is undone.
    const std::vector<std::function<void(TStringArray&)>> views{
        [](TStringArray& a) { a.Sort(1, 0, false); }, [](TStringArray& a) { a.SetSortOrder(3, 1); },
        [](TStringArray& a) {
            a.Sort(1, 0, false);
            a.InsertRow(2);
        },
        [](TStringArray& a) {
            a.Sort(1, 0, false);
            a.RemoveRow(1);
        }};
    for (std::size_t v = 0; v < views.size(); ++v) {
        TStringArray a;
        a.SetAllocRowsBy(4);
        for (int r = 1; r <= 9; ++r) {
            if (r > 1)
                a.AddRow();
            a.SetString(1, r, QString::number(r));
        }
        views[v](a);
        const int rows = a.NrOfRows();
        for (const int added : {1, 4}) { // within the allocation, and beyond it
            for (int k = 0; k < added; ++k)
                a.AddRow();
            for (int r = 1; r <= a.NrOfRows(); ++r)
                ASSERT_EQ(a.SortOrder(r), r) << v << " " << added << " " << r;
            views[v](a);
        }
        EXPECT_EQ(a.NrOfRows(), rows + 5 + (v == 2 ? 2 : 0) - (v == 3 ? 2 : 0)) << v;
    }
    // 100,000 rows one at a time, in stored order throughout.
    TStringArray big;
    for (int r = 2; r <= 100000; ++r)
        big.AddRow();
    EXPECT_EQ(big.NrOfRows(), 100000);
    EXPECT_EQ(big.SortOrder(100000), 100000);
}

TEST(TStringArray, ImpossibleSizeFailsAndLeavesTheArray) {
    TStringArray a;
    FillColumn(a, {"x", "y"});
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    EXPECT_FALSE(a.Resize(INT_MAX, INT_MAX));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.NrOfColumns(), 1);
    EXPECT_EQ(Column(a, 1), QStringList({"x", "y"}));
    a.SetAllocRowsBy(0); // held at 1 when allocating
    EXPECT_TRUE(a.Resize(1, 11));
    EXPECT_EQ(a.NrOfRows(), 11);
}

TEST(TStringArray, PoolsReuseShorterPlacesAndGrowForLongerTexts) {
    TStringArray a;
    a.Resize(2, 400);
    const QString long200(200, u'x');
    // 400 texts of 201 bytes do not fit one pool of 32767 bytes.
    for (int r = 1; r <= 400; ++r)
        a.SetString(1, r, long200);
    EXPECT_EQ(a.NumBuffers(), 3);
    // Shorter texts reuse their places.
    for (int r = 1; r <= 400; ++r)
        a.SetString(1, r, QStringLiteral("short %1").arg(r));
    EXPECT_EQ(a.NumBuffers(), 3);
    // Longer texts (in column 2, so nothing reusable) need new room ...
    for (int r = 1; r <= 100; ++r)
        a.SetString(2, r, long200);
    EXPECT_EQ(a.NumBuffers(), 4);
    // ... which the garbage collection makes in the pools already there.
    a.GarbageCollection();
    for (int r = 101; r <= 250; ++r)
        a.SetString(2, r, long200);
    EXPECT_EQ(a.NumBuffers(), 4);
    for (int r = 1; r <= 400; ++r) {
        ASSERT_EQ(a.Elem(1, r), QStringLiteral("short %1").arg(r));
        ASSERT_EQ(a.Elem(2, r), r <= 250 ? long200 : QString());
    }
    a.Clear();
    EXPECT_EQ(a.NumBuffers(), 1);
    EXPECT_EQ(a.NrOfRows(), 400);
    EXPECT_TRUE(a.ColumnEmpty(1));
}

TEST(TStringArray, TextsAreLatin1AndCutTo255Characters) {
    TStringArray a;
    a.SetString(1, 1, QString(300, u'a') + u'b');
    EXPECT_EQ(a.Elem(1, 1), QString(255, u'a'));
    a.SetString(1, 1, QStringLiteral("caf\u00e9 \u20ac"));
    EXPECT_EQ(a.Elem(1, 1), QStringLiteral("caf\u00e9 ?"));
}

TEST(TStringArray, SortUnSortAndCommit) {
    TStringArray a;
    FillColumn(a, {"b", "A", "c"});
    a.SetRowAttrib(2, 7);
    std::vector<int> percents;
    a.OnPercentDone = [&](TObject*, int p) { percents.push_back(p); };
    a.Sort(1, 0, true);
    EXPECT_EQ(Column(a, 1), QStringList({"A", "b", "c"}));
    EXPECT_EQ(a.RowAttrib(1), 7);
    ASSERT_GE(percents.size(), 2u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    for (int p : percents)
        EXPECT_LE(p, 100);

    a.UnSort();
    EXPECT_EQ(Column(a, 1), QStringList({"b", "A", "c"}));
    a.Sort(1, 0, false);
    EXPECT_EQ(Column(a, 1), QStringList({"c", "b", "A"}));
    a.CommitSorting();
    EXPECT_EQ(Column(a, 1), QStringList({"c", "b", "A"}));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(a.SortOrder(r), r);
    EXPECT_EQ(a.RowAttrib(3), 7);
}

// Progress after every pass, the last pass included, then 100.
TEST(TStringArray, SortReportsEveryPass) {
    const struct {
        QStringList rows;
        std::vector<int> percents;
    } cases[] = {
        {{"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}, {0, 7, 19, 36, 55, 76, 98, 100}},
        {{"b", "a"}, {0, 33, 67, 100}},
        {{"a"}, {0, 100}},
    };
    for (const auto& c : cases) {
        TStringArray a;
        FillColumn(a, c.rows);
        std::vector<int> percents;
        a.OnPercentDone = [&](TObject*, int p) { percents.push_back(p); };
        a.Sort(1, 0, true);
        EXPECT_EQ(percents, c.percents) << c.rows.size() << " rows";
    }
}

TEST(TStringArray, SortBySecondaryColumnAndByHandlerKeys) {
    TStringArray a;
    a.Resize(2, 4);
    const QStringList first{"x", "x", "a", "x"}, second{"3", "1", "9", "2"};
    for (int r = 1; r <= 4; ++r) {
        a.SetString(1, r, first[r - 1]);
        a.SetString(2, r, second[r - 1]);
    }
    a.Sort(1, 2, true);
    EXPECT_EQ(Column(a, 2), QStringList({"9", "1", "2", "3"}));

    TStringArray b;
    FillColumn(b, {"ccc", "a", "bbbb", "dd"});
    b.OnBeforeSortExchange = [](TObject*, const QString& in, QString& out) {
        out = QString::number(in.size());
    };
    b.Sort(1, 0, true);
    EXPECT_EQ(Column(b, 1), QStringList({"a", "dd", "ccc", "bbbb"}));
}

TEST(TStringArray, LargeSortIsOrdered) {
    TStringArray a;
    a.Resize(1, 2000);
    for (int r = 1; r <= 2000; ++r)
        a.SetString(1, r, QStringLiteral("%1").arg((r * 7919) % 2000, 4, 10, QChar(u'0')));
    a.Sort(1, 0, true);
    for (int r = 1; r <= 2000; ++r)
        ASSERT_EQ(a.AsInteger(1, r), r - 1);
}

TEST(TStringArray, CommitOfARowShownTwiceGivesItsOwnTexts) {
    TStringArray a;
    FillColumn(a, {"one", "two"});
    a.SetSortOrder(2, 1); // displayed rows 1 and 2 both show stored row 1
    a.SetSortOrder(3, 1); // outside: nothing
    a.CommitSorting();
    EXPECT_EQ(Column(a, 1), QStringList({"one", "one"}));
    a.SetString(1, 2, "x"); // shorter: overwritten in place
    EXPECT_EQ(Column(a, 1), QStringList({"one", "x"}));
}

TEST(TStringArray, FindCellAndFindCellExact) {
    TStringArray a;
    a.Resize(2, 3);
    a.SetString(2, 1, "abc");
    a.SetString(1, 2, "xBy");
    a.SetString(0, 3, "b");
    int c = -5, r = -5;
    EXPECT_TRUE(a.FindCell("b", false, -1, -1, -1, -1, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(2, 1));
    EXPECT_TRUE(a.FindCell("B", true, -1, -1, -1, -1, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 2));
    EXPECT_TRUE(a.FindCell("b", false, 2, 0, 3, 2, c, r)); // bounds put in order
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 2));
    EXPECT_TRUE(a.FindCell("b", false, 0, 0, 99, 3, c, r)); // clamped
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(0, 3));
    c = r = -5;
    EXPECT_FALSE(a.FindCell("", false, -1, -1, -1, -1, c, r));
    EXPECT_FALSE(a.FindCell("q", false, -1, -1, -1, -1, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(-5, -5));
    EXPECT_TRUE(a.FindCellExact("", false, -1, -1, -1, -1, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(0, 1));
    EXPECT_FALSE(a.FindCellExact("ab", false, -1, -1, -1, -1, c, r));
    EXPECT_TRUE(a.FindCellExact("XBY", false, -1, -1, -1, -1, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 2));
}

TEST(TStringArray, FindCellInSortedColumn) {
    TStringArray a;
    FillColumn(a, {"a", "b", "b", "b", "c", "d", "f"});
    struct Case {
        QString text;
        bool found;
        int row;
    };
    for (const Case& k : std::vector<Case>{
             {"b", true, 2}, {"f", true, 7}, {"A", true, 1}, {"e", false, 7}, {"0", false, 1}}) {
        int row = 0;
        EXPECT_EQ(a.FindCellInSortedColumn(k.text, false, 1, -1, -1, true, row), k.found)
            << k.text.toStdString();
        EXPECT_EQ(row, k.row) << k.text.toStdString();
    }
    int row = 0;
    EXPECT_FALSE(a.FindCellInSortedColumn("A", true, 1, -1, -1, true, row));
    // A descending view of the same column.
    a.Sort(1, 0, false);
    EXPECT_TRUE(a.FindCellInSortedColumn("b", false, 1, 1, 7, false, row));
    EXPECT_EQ(row, 4);
    EXPECT_TRUE(a.FindCellInSortedColumn("a", false, 1, 7, 1, false, row));
    EXPECT_EQ(row, 7);
}

TEST(TStringArray, InsertAndRemoveRowsKeepTheView) {
    TStringArray a;
    FillColumn(a, {"b", "A", "c"});
    a.SetRowAttrib(1, 5);
    a.Sort(1, 0, true); // A, b, c
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.InsertRow(1);
    EXPECT_EQ(Column(a, 1), QStringList({"", "A", "b", "c"}));
    EXPECT_EQ(a.RowAttrib(1), 0);
    EXPECT_EQ(a.RowAttrib(3), 5);
    a.InsertRow(3);
    EXPECT_EQ(Column(a, 1), QStringList({"", "A", "", "b", "c"}));
    a.SetString(1, 3, "new");
    a.RemoveRow(2);
    EXPECT_EQ(Column(a, 1), QStringList({"", "new", "b", "c"}));
    EXPECT_EQ(a.RowAttrib(3), 5);
    a.InsertRow(0);
    a.RemoveRow(5);
    EXPECT_EQ(changes, 4); // two inserts, a text, a removal; nothing outside
    // Growing past the allocation.
    for (int i = 0; i < 12; ++i)
        a.InsertRow(2);
    EXPECT_EQ(a.NrOfRows(), 16);
    EXPECT_EQ(a.Elem(1, 14), "new");
    EXPECT_EQ(a.Elem(1, 16), "c");
    a.UnSort();
    EXPECT_EQ(a.NrOfRows(), 16);

    TStringArray one;
    one.SetString(0, 1, "x");
    one.SetString(1, 1, "y");
    one.SetRowAttrib(1, 3);
    one.RemoveRow(1);
    EXPECT_EQ(one.NrOfRows(), 1);
    EXPECT_EQ(one.Elem(0, 1), "");
    EXPECT_EQ(one.Elem(1, 1), "");
    EXPECT_EQ(one.RowAttrib(1), 0);
}

TEST(TStringArray, CopyRowFillAndEmptiness) {
    TStringArray a;
    a.Resize(2, 3);
    a.SetString(0, 1, "label");
    a.SetString(1, 1, "x");
    a.SetRowAttrib(1, 9);
    a.SetString(2, 2, "old");
    a.CopyRow(1, 2);
    EXPECT_EQ(a.Elem(0, 2), "label");
    EXPECT_EQ(a.Elem(1, 2), "x");
    EXPECT_EQ(a.Elem(2, 2), "");
    EXPECT_EQ(a.RowAttrib(2), 9);
    a.SetString(1, 2, "y"); // the copy is a text of its own
    EXPECT_EQ(a.Elem(1, 1), "x");

    a.SetString(1, 3, "   ");
    a.SetString(0, 3, "z");
    EXPECT_TRUE(a.RowEmpty(3));
    EXPECT_FALSE(a.RowEmpty(1));
    EXPECT_TRUE(a.ColumnEmpty(2)); // "old" was overwritten by the copy
    a.SetString(2, 2, " ");
    EXPECT_TRUE(a.ColumnEmpty(2));
    a.SetString(2, 3, " q");
    EXPECT_FALSE(a.ColumnEmpty(2));

    a.Fill("f");
    EXPECT_EQ(Column(a, 0), QStringList({"f", "f", "f"}));
    a.SetColAttrib(2, 4);
    a.Fill("");
    EXPECT_TRUE(a.ColumnEmpty(0));
    EXPECT_EQ(a.ColAttrib(2), 0);
}

TEST(TStringArray, NumbersFromCells) {
    TStringArray a;
    a.Resize(3, 2);
    a.SetString(1, 2, " 3,5 ");
    EXPECT_DOUBLE_EQ(a.AsNumber(1, 2), 3.5);
    EXPECT_DOUBLE_EQ(a.AsNumber(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(a.AsNumber(9, 9), 0.0);
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& k : std::vector<Case>{{"2.5", 2},
                                           {"3.5", 4},
                                           {"-2.5", -2},
                                           {"1e12", 2147483647},
                                           {"-1e12", -2147483647},
                                           {"+7", 7}}) {
        a.SetString(2, 1, k.text);
        EXPECT_EQ(a.AsInteger(2, 1), k.value) << k.text;
    }
    a.SetString(1, 1, "abc");
    try {
        a.AsNumber(1, 1);
        FAIL() << "no error";
    } catch (const EDudDStructError& e) {
        EXPECT_EQ(e.Message(), "Class TStringArray: invalid numeric string: [1,1]: abc");
    }
    EXPECT_THROW(a.AsInteger(1, 1), EDudDStructError);
}

TEST(TStringArray, AssignCopiesEverythingButFiresNothing) {
    TStringArray a;
    FillColumn(a, {"b", "A"});
    a.SetColAttrib(1, 2);
    a.Sort(1, 0, true);
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    TStringArray b;
    b.Assign(&a);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Column(b, 1), QStringList({"A", "b"}));
    EXPECT_EQ(b.ColAttrib(1), 2);
    b.SetString(1, 1, "z"); // its own pools, but a's handler
    EXPECT_EQ(a.Elem(1, 1), "A");
    EXPECT_EQ(changes, 1);
}
