#pragma once
// Fixture of the observation-plan tests: the sky fixture (2025-02-21 10:00:00 UTC, a zone one
// hour east, the observer at 52.8119 N 6.39639 E, 1420 MHz) with the windows on the screen
// as a user drives them: CALCULATE, then "PLAN Observation"; helpers click grid cells, type
// into edits and choose dates and list entries.

#include "SkyFixture.h"

#include "FormsGrid.h"
#include "ObservationPlanWindow.h"

#include <QAbstractItemView>
#include <QTest>

class TPlanTest : public TSkyTest {
protected:
    // CALCULATE and "PLAN Observation", as the user presses them.
    void OpenPlan() {
        Form1->Button1->Click();
        ASSERT_TRUE(Form1->Button33->isEnabled());
        Form1->Button33->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form38));
    }

    // A mouse click on a button or a grid cell.
    static void Press(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void ClickCell(TStringGrid* grid, int column, int row) {
        const QRect cell = grid->CellRect(column, row);
        ASSERT_FALSE(cell.isEmpty()) << column << ", " << row;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Replaces an edit's text by typing.
    static void Type(TEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // The user chooses a date in a picker's calendar.
    static void ChooseDate(TDateTimePicker* picker, const QDate& date) {
        QCalendarWidget* calendar = picker->calendarWidget();
        calendar->setSelectedDate(date);
        QTest::keyClick(calendar->findChild<QAbstractItemView*>(), Qt::Key_Return);
    }
    // The user chooses an entry of a drop-down list.
    static void ChooseEntry(TComboBox* list, int entry) {
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(entry, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
    }

    // No header or cell of the grid is wider than its column: every text shows whole.
    static void ExpectEveryCellWhole(const TStringGrid* grid) {
        for (int column = 0; column < grid->ColCount(); ++column)
            for (int row = 0; row < grid->RowCount(); ++row)
                EXPECT_LE(grid->TextWidth(grid->Cells(column, row)), grid->ColWidths(column))
                    << '"' << grid->Cells(column, row).toStdString() << "\" in column " << column;
    }

    static QString Cell(int column, int row) { return Form38->StringGrid1->Cells(column, row); }
    static QString HourCell(int row, int hour) { return Cell(PlanFirstHourColumn + hour, row); }
};
