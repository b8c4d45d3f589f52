// The string grid and its cell store; the list view's column widths, which follow the same rule
// as the grid's for captions.

#include "FormsControls.h"
#include "FormsGrid.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QtTest/QTest>

#include <algorithm>
#include <map>
#include <random>

TEST(GridCellStore, KeepsEveryTextAcrossRewritesAndCompaction) {
    // Random writes checked against a plain map: short and long texts (two-byte lengths),
    // non-ASCII ones, same-text rewrites, growth in place and by moving, clearing.
    TGridCellStore store;
    std::map<std::pair<int, int>, QString> expected;
    std::mt19937 random(20240315);
    const QStringList texts = {"247 : 12",
                               "-",
                               "Sagittarius  A",
                               "m\u00B2 / \u00B0C",
                               "\u65E5",
                               QString(300, QLatin1Char('x')),
                               "Sun",
                               ""};
    for (int step = 0; step < 40000; ++step) {
        const int column = static_cast<int>(random() % 12);
        const int row = static_cast<int>(random() % 500);
        QString text = texts[static_cast<int>(random() % texts.size())];
        if (random() % 3 == 0)
            text += QString::number(step);
        store.Set(column, row, text);
        if (text.isEmpty())
            expected.erase({column, row});
        else
            expected[{column, row}] = text;
    }
    for (int column = 0; column < 12; ++column) {
        for (int row = 0; row < 500; ++row) {
            const auto it = expected.find({column, row});
            ASSERT_EQ(store.Get(column, row), it == expected.end() ? QString() : it->second)
                << column << "," << row;
        }
    }
}

TEST(GridCellStore, ReportsChangesAndReleasesTruncatedCells) {
    TGridCellStore store;
    EXPECT_TRUE(store.Set(2, 3, u"Moon"));
    EXPECT_FALSE(store.Set(2, 3, u"Moon"));
    EXPECT_FALSE(store.Set(-1, 0, u"x"));
    EXPECT_FALSE(store.Set(0, 9, u"")); // already empty
    EXPECT_EQ(store.Get(2, 3), "Moon");
    EXPECT_EQ(store.Get(2, -3), "");
    EXPECT_EQ(store.Get(40, 3), "");

    for (int row = 0; row < 20000; ++row) {
        const QString minute = QStringLiteral("%1").arg(row % 60, 2, 10, QLatin1Char('0'));
        store.Set(1, row, QStringLiteral("Sat Mar 16 00:%1:00 2024\n").arg(minute));
    }
    // About the text, a length byte and four bytes a cell, with at most half of it spare.
    const std::size_t full = store.MemoryUsage();
    EXPECT_LT(full, 20000u * (25 + 1 + 4) * 3 / 2);
    store.Truncate(12, 100);
    EXPECT_EQ(store.Get(1, 99), "Sat Mar 16 00:39:00 2024\n");
    EXPECT_EQ(store.Get(1, 100), "");
    EXPECT_LT(store.MemoryUsage(), full / 10);
    store.Truncate(2, 100);
    EXPECT_EQ(store.Get(2, 3), "");
}

TEST_F(TWindowTest, GridSizesFixedPartsAndCellsFollowTheOriginalRules) {
    TStringGrid grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.ColWidths(3), 64);
    EXPECT_EQ(grid.DefaultRowHeight(), 24);

    // Cells written beyond the rows are kept and appear when the grid grows to them; those of
    // rows cut off by shrinking are gone.
    grid.SetCells(10, 4998, "far");
    grid.SetCells(1, 7, "record 6");
    grid.SetRowCount(10);
    grid.SetColCount(11);
    EXPECT_EQ(grid.Cells(1, 7), "record 6");
    grid.SetRowCount(8);
    EXPECT_EQ(grid.Cells(1, 7), "record 6");
    grid.SetRowCount(5000);
    EXPECT_EQ(grid.Cells(10, 4998), "");
    EXPECT_EQ(grid.Cells(1, 7), "record 6");

    // The fixed parts stay fewer than the rows and columns.
    grid.SetFixedRows(2);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.SetFixedCols(20);
    EXPECT_EQ(grid.FixedCols(), 10);
    grid.SetColCount(12);
    grid.SetFixedCols(0);

    // The current row is a scrolling row; anything else is ignored.
    grid.SetRowCount(100);
    grid.SetFixedRows(2);
    EXPECT_EQ(grid.Row(), 2);
    grid.SetRow(1);
    grid.SetRow(100);
    EXPECT_EQ(grid.Row(), 2);
    grid.SetRow(99);
    EXPECT_EQ(grid.Row(), 99);

    grid.SetDefaultColWidth(40);
    grid.SetColWidths(0, 190);
    grid.SetColWidths(12, 5);
    EXPECT_EQ(grid.ColWidths(0), 190);
    EXPECT_EQ(grid.ColWidths(1), 40);
    EXPECT_EQ(grid.ColWidths(12), 40);
}

TEST_F(TWindowTest, GridScrollsUnderItsFixedRowsAndReportsTheCellUnderTheMouse) {
    TForm window;
    window.SetClientSize(400, 300);
    auto* grid = new TStringGrid(&window);
    grid->SetBounds(0, 0, 400, 300);
    grid->SetColCount(27);
    grid->SetRowCount(2000 + 12);
    grid->SetDefaultColWidth(40);
    grid->SetColWidths(0, 90);
    grid->SetColWidths(1, 60);
    grid->SetCells(0, 0, "Object");
    grid->SetCells(1, 0, "Detection");
    grid->SetCells(0, 3, "Cygnus-A");
    grid->SetRow(5); // fits on screen before the window was ever shown: no scrolling
    EXPECT_EQ(grid->TopRow(), 1);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int column = -2;
    int row = -2;
    QPoint released;
    grid->OnMouseUp = [&](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                          int y) {
        EXPECT_EQ(sender, grid);
        EXPECT_EQ(button, Qt::LeftButton);
        released = QPoint(x, y);
        grid->MouseToCell(x, y, column, row);
    };
    const QRect detection = grid->CellRect(1, 3);
    ASSERT_FALSE(detection.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, detection.center());
    EXPECT_EQ(released, detection.center());
    EXPECT_EQ(QPoint(column, row), QPoint(1, 3));
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(1, 3));

    // Scrolled: the header row stays; the rows below it move.
    grid->SetTopRow(500);
    EXPECT_EQ(grid->TopRow(), 500);
    grid->MouseToCell(5, 5, column, row);
    EXPECT_EQ(QPoint(column, row), QPoint(0, 0));
    grid->MouseToCell(95, 25 + 12, column, row);
    EXPECT_EQ(QPoint(column, row), QPoint(1, 500));
    grid->MouseToCell(1000, 30, column, row);
    EXPECT_EQ(QPoint(column, row), QPoint(-1, -1));
    EXPECT_TRUE(grid->CellRect(0, 3).isEmpty());

    // Going to the last row scrolls it into view; TopRow never passes the last page.
    grid->SetRow(grid->RowCount() - 1);
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - grid->VisibleRowCount());
    grid->SetTopRow(1000000);
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - grid->VisibleRowCount());
    grid->SetTopRow(1); // scroll to row 1
    EXPECT_EQ(grid->TopRow(), 1);

    // The picture: the header row keeps the fixed colour, a scrolling cell the window colour.
    grid->SetTopRow(700);
    const QImage picture = grid->viewport()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(120, 1), grid->palette().color(QPalette::Button));
    EXPECT_EQ(picture.pixelColor(120, 40), grid->palette().color(QPalette::Base));
}

TEST_F(TWindowTest, TextWidthIsTheColumnWidthThatShowsTheTextWhole) {
    // The same texts drawn in columns of exactly their TextWidth, of more and of less: in the
    // exact column every pixel matches the wide one's, in the narrow one the text is cut.
    TForm window;
    window.SetClientSize(300, 100);
    auto* grid = new TStringGrid(&window);
    grid->SetBounds(0, 0, 300, 100);
    grid->setFont(QFont(grid->font().family(), 8));
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The pixels of the first Columns pixels of the cell, drawn in a column Width wide.
    const auto picture = [grid](int width, int columns) {
        grid->SetColWidths(0, width);
        return grid->viewport()->grab().toImage().copy(0, 0, columns, grid->DefaultRowHeight());
    };
    for (const QString text : {"101:56", "175:41", "FRB 20220912A", "WWWWWWWWW"}) {
        grid->SetCells(0, 0, text);
        const int exact = grid->TextWidth(text);
        EXPECT_EQ(grid->ColTextWidth(0), exact);
        EXPECT_EQ(picture(exact, exact), picture(exact + 40, exact)) << text.toStdString();
        EXPECT_NE(picture(exact - 4, exact - 4), picture(exact + 40, exact - 4))
            << text.toStdString();
    }
    // A line end is drawn as a blank.
    EXPECT_EQ(grid->TextWidth("Sun\n"), grid->TextWidth("Sun "));
    EXPECT_EQ(grid->TextWidth(""), 0);
}

TEST_F(TWindowTest, GridColumnsShowTheirCaptionsWholeNeverNarrowerThanGiven) {
    TStringGrid grid;
    const QString family = grid.font().family();
    grid.setFont(QFont(family, 8));
    grid.SetColCount(4);
    grid.SetRowCount(6);
    grid.SetFixedRows(2);
    grid.SetDefaultColWidth(30);
    const QString caption = "Barycentric Period(sec.)";
    grid.SetCells(1, 0, caption);          // wider than its column
    grid.SetCells(2, 1, "Expected S/N");   // in the second fixed row
    grid.SetCells(3, 4, caption);          // a scrolling cell is no caption
    grid.SetCells(5, 0, "Distance (kpc)"); // for a column still to come
    ASSERT_GT(grid.TextWidth(caption), 30);
    EXPECT_EQ(grid.ColWidths(1), grid.TextWidth(caption));
    EXPECT_EQ(grid.ColWidths(2), grid.TextWidth("Expected S/N"));
    EXPECT_EQ(grid.ColWidths(3), 30);
    grid.SetColCount(6);
    EXPECT_EQ(grid.ColWidths(5), grid.TextWidth("Distance (kpc)"));

    // A width given afterwards counts where it is more.
    grid.SetColWidths(1, 20);
    EXPECT_EQ(grid.ColWidths(1), grid.TextWidth(caption));
    grid.SetColWidths(1, 400);
    EXPECT_EQ(grid.ColWidths(1), 400);
    grid.SetColWidths(1, 20);

    // A larger font widens the column to the caption as drawn in it.
    const int at8 = grid.ColWidths(1);
    grid.setFont(QFont(family, 16));
    EXPECT_GT(grid.ColWidths(1), at8);
    EXPECT_EQ(grid.ColWidths(1), grid.TextWidth(caption));

    // A shorter caption, or a row that is no longer fixed, gives the given width back.
    grid.SetCells(1, 0, "P");
    EXPECT_EQ(grid.ColWidths(1), std::max(20, grid.TextWidth("P")));
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.ColWidths(2), 30);
}

TEST_F(TWindowTest, ListViewColumnsShowTheirCaptionsWholeNeverNarrowerThanGiven) {
    TListView list;
    const QString family = list.font().family();
    list.setFont(QFont(family, 8));
    list.header()->setMinimumSectionSize(1);
    const QString caption = "Barycentric Period(sec.)";
    list.AddColumn(" ", 1); // a blank caption needs no room
    list.AddColumn("PSR #", 200);
    list.AddColumn(caption, 30, taRightJustify);
    EXPECT_EQ(list.ColumnWidth(0), 1);
    EXPECT_EQ(list.ColumnWidth(1), 200);
    const int needed = list.header()->sectionSizeHint(2);
    EXPECT_GT(needed, QFontMetrics(list.header()->font()).horizontalAdvance(caption));
    EXPECT_EQ(list.ColumnWidth(2), needed);

    list.setFont(QFont(family, 16));
    EXPECT_GT(list.ColumnWidth(2), needed);
    EXPECT_EQ(list.ColumnWidth(2), list.header()->sectionSizeHint(2));
    EXPECT_EQ(list.ColumnWidth(0), 1);
    EXPECT_EQ(list.ColumnWidth(1), 200);

    list.ClearColumns();
    list.AddColumn(caption, 500);
    EXPECT_EQ(list.ColumnWidth(0), 500);
}
