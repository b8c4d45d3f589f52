// The main window's pulsar tracking and visibility tables in the list window.

#include "SkyFixture.h"

#include "TestSupport.h"
#include "TrackingTableWindow.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <vector>

namespace {
QStringList TableRow(int item) {
    TListView* list = Form13->ListView1;
    return {list->ItemCaption(item), list->SubItem(item, 0), list->SubItem(item, 1),
            list->SubItem(item, 2)};
}

// Records the paints of a widget: how many rows the list window held and whether the busy
// pointer was up at each.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<int> RowsAtPaint;
    std::vector<bool> BusyAtPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            RowsAtPaint.push_back(Form13->ListView1->ItemCount());
            const QCursor* cursor = QGuiApplication::overrideCursor();
            BusyAtPaint.push_back(cursor && cursor->shape() == Qt::BusyCursor);
        }
        return false;
    }
};

// Turns the message loop, as it runs while the user waits, until the list window's table is
// complete or holds at least `rows` rows.
void RunLoopWhileFilling(int rows = 720) {
    while (Form13->Filling() && Form13->ListView1->ItemCount() < rows)
        QCoreApplication::processEvents();
}

// A turn of the mouse wheel over a widget, three notches towards the user.
void TurnWheelDown(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

void ExpectColumns() {
    TListView* list = Form13->ListView1;
    ASSERT_EQ(list->ColumnCount(), 4);
    const std::pair<const char*, int> columns[] = {{"Date Time ( UTC )", 200},
                                                   {"Date Time ( Local )", 200},
                                                   {"Azimuth ( Deg.)", 110},
                                                   {"Elevation  (Deg.)", 110}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list->ColumnCaption(c), columns[c].first);
        ExpectColumnWidth(*list, c, columns[c].second);
        EXPECT_EQ(list->ColumnAlignment(c), taRightJustify);
    }
}
} // namespace

TEST_F(TSkyTest, NextDayTrackingTable) {
    SelectPulsar("B0329+54");
    QTest::mouseClick(Form1->Button24, Qt::LeftButton);
    EXPECT_TRUE(Form13->Visible());
    EXPECT_EQ(Form13->Caption(), "24h Pulsar tracking");
    EXPECT_EQ(Form13->Label1->Caption(), "Next 24 hours Pulsar full tracking table : B0329+54");
    ExpectColumns();
    ASSERT_EQ(Form13->ListView1->ItemCount(), 48);
    EXPECT_EQ(TableRow(0), QStringList({"Fri Feb 21 10:00:00 2025\n", "Fri Feb 21 11:00:00 2025\n",
                                        "42.00", "33.72"}));
    EXPECT_EQ(TableRow(1).mid(2), QStringList({"45.68", "36.86"}));
    EXPECT_EQ(TableRow(47), QStringList({"Sat Feb 22 09:30:00 2025\n", "Sat Feb 22 10:30:00 2025\n",
                                         "38.71", "31.16"}));
    EXPECT_EQ(Form13->Label2->Caption(),
              "Please note that above table is calculated assuming DST NOT ACTIVE");
    Grab(Form13, "Form13-24h-tracking");

    // A second press rebuilds the table from nothing.
    QTest::mouseClick(Form1->Button24, Qt::LeftButton);
    EXPECT_EQ(Form13->ListView1->ItemCount(), 48);
    EXPECT_EQ(Form13->ListView1->ColumnCount(), 4);
}

TEST_F(TSkyTest, VisibilityTablesListOnlyTheInstantsAboveTheHorizon) {
    SelectPulsar("B0950+08");
    QTest::mouseClick(Form1->Button18, Qt::LeftButton);
    EXPECT_EQ(Form13->Caption(), "24h Pulsar visibility");
    EXPECT_EQ(Form13->Label1->Caption(), "Next 24 hours Pulsar visibility : B0950+08");
    ExpectColumns();
    ASSERT_EQ(Form13->ListView1->ItemCount(), 27);
    EXPECT_EQ(Form13->ListView1->ItemCaption(0), "Fri Feb 21 17:00:00 2025\n");
    Grab(Form13, "Form13-24h-visibility");

    // Circumpolar here: the visibility table is the tracking table.
    SelectPulsar("B0329+54");
    QTest::mouseClick(Form1->Button18, Qt::LeftButton);
    ASSERT_EQ(Form13->ListView1->ItemCount(), 48);
    EXPECT_EQ(TableRow(47), QStringList({"Sat Feb 22 09:30:00 2025\n", "Sat Feb 22 10:30:00 2025\n",
                                         "38.71", "31.16"}));

    // Never above the horizon: the columns, no row, and the table's own note.
    Form13->Label2->SetCaption("earlier note");
    Form1->PulsarDec = -60;
    QTest::mouseClick(Form1->Button19, Qt::LeftButton);
    RunLoopWhileFilling();
    EXPECT_EQ(Form13->Caption(), "1 Month Pulsar visibility");
    EXPECT_EQ(Form13->Label1->Caption(), "1 Month Pulsar visibility : B0329+54");
    ExpectColumns();
    EXPECT_EQ(Form13->ListView1->ItemCount(), 0);
    EXPECT_EQ(Form13->Label2->Caption(),
              "Please note that above table is calculated assuming DST NOT ACTIVE");
}

// The note under a table is the table's own from the press on, read with the clock its rows
// start from: not an earlier table's while the first listed row is still to come, nor when the
// zone has no daylight time to assume.
TEST_F(TSkyTest, DaylightNoteBelongsToTheTableFromItsStart) {
    const QString daylight = "Please note that above table is calculated assuming DST ACTIVE";
    const QString standard = "Please note that above table is calculated assuming DST NOT ACTIVE";
    SelectPulsar("B0950+08");
    PinUtc(2025, 7, 1, 12, 0, 0);
    QTest::mouseClick(Form1->Button24, Qt::LeftButton);
    ASSERT_EQ(Form13->Label2->Caption(), daylight);

    // In standard time, a month's visibility whose first instants are below the horizon: the
    // note is there before any row, and the rows keep the offset it names.
    PinUtc(2025, 2, 21, 10, 0, 0);
    QTest::mouseClick(Form1->Button19, Qt::LeftButton);
    ASSERT_TRUE(Form13->Filling());
    EXPECT_EQ(Form13->ListView1->ItemCount(), 0);
    EXPECT_EQ(Form13->Label2->Caption(), standard);
    RunLoopWhileFilling(1);
    ASSERT_GT(Form13->ListView1->ItemCount(), 0);
    EXPECT_EQ(TableRow(0)[0], "Fri Feb 21 17:00:00 2025\n");
    EXPECT_EQ(TableRow(0)[1], "Fri Feb 21 18:00:00 2025\n");
    EXPECT_EQ(Form13->Label2->Caption(), standard);

    // A zone without daylight rules: no assumption to note, and the earlier note goes.
    PinZone(ZoneWithoutRules());
    QTest::mouseClick(Form1->Button24, Qt::LeftButton);
    EXPECT_EQ(TableRow(0)[1], "Fri Feb 21 11:00:00 2025\n");
    EXPECT_EQ(Form13->Label2->Caption(), "");
}

TEST_F(TSkyTest, MonthTrackingKeepsTheOffsetOfItsStart) {
    PinUtc(2025, 3, 20, 12, 0, 0);
    SelectPulsar("B0329+54");
    QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    RunLoopWhileFilling();
    EXPECT_EQ(Form13->Caption(), "1 Month Pulsar tracking");
    EXPECT_EQ(Form13->Label1->Caption(), "1 Month Pulsar full tracking table : B0329+54");
    ASSERT_EQ(Form13->ListView1->ItemCount(), 720);
    EXPECT_EQ(TableRow(719), QStringList({"Sat Apr 19 11:00:00 2025\n",
                                          "Sat Apr 19 12:00:00 2025\n", "70.91", "69.71"}));
    EXPECT_EQ(Form13->Label2->Caption(),
              "Please note that above table is calculated assuming DST NOT ACTIVE");

    // Started in daylight time, the note says so.
    PinUtc(2025, 7, 1, 12, 0, 0);
    QTest::mouseClick(Form1->Button24, Qt::LeftButton);
    EXPECT_EQ(TableRow(0)[1], "Tue Jul  1 14:00:00 2025\n");
    EXPECT_EQ(Form13->Label2->Caption(),
              "Please note that above table is calculated assuming DST ACTIVE");
}

TEST_F(TSkyTest, MonthTablePaintsItsRowsAsTheyFill) {
    SelectPulsar("B0329+54");
    Form13->Hide();
    TPaintWatch list(Form13->ListView1->viewport());
    TPaintWatch main(Form1);
    // The main window is on the screen, as the user sees it when pressing the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QTest::mouseClick(Form1->Button19, Qt::LeftButton);
    RunLoopWhileFilling();
    ASSERT_EQ(Form13->ListView1->ItemCount(), 720);

    // The main window is repainted after every instant; the list window paints while the
    // table fills, its rows growing, under the busy pointer, which goes when the table is done.
    EXPECT_GE(main.RowsAtPaint.size(), 720u);
    ASSERT_FALSE(list.RowsAtPaint.empty());
    EXPECT_LT(list.RowsAtPaint.front(), 720);
    EXPECT_TRUE(list.BusyAtPaint.front());
    int partial = 0;
    for (int rows : list.RowsAtPaint)
        partial += rows > 0 && rows < 720;
    EXPECT_GT(partial, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Grab(Form13, "Form13-month-visibility");
}

// The month table fills from the message loop: the press returns at once, the user scrolls the
// rows already there, and "Exit", closing the window, choosing another pulsar (which hides it)
// or the next table ends the fill where it stands; EXIT of the main window ends the program with
// the table half full.
TEST_F(TSkyTest, MonthTableLetsTheUserScrollAndLeaveWhileItFills) {
    SelectPulsar("B0329+54");
    TListView* list = Form13->ListView1;
    QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    ASSERT_TRUE(Form13->Filling());
    EXPECT_LE(list->ItemCount(), TForm13::FillSliceSteps);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // A slice adds at most FillSliceSteps rows, so the table is far from full here.
    RunLoopWhileFilling(100);
    ASSERT_TRUE(Form13->Filling());
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    TurnWheelDown(list->viewport());
    const int scrolled = list->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    RunLoopWhileFilling(200);
    ASSERT_TRUE(Form13->Filling());
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled); // new rows leave the view alone
    Grab(Form13, "Form13-month-tracking-filling");

    // "Exit": the window goes and the fill ends; its rows stay as they were.
    QTest::mouseClick(Form13->Button1, Qt::LeftButton);
    EXPECT_FALSE(Form13->Visible());
    EXPECT_FALSE(Form13->Filling());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const int left = list->ItemCount();
    EXPECT_LT(left, 720);
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(list->ItemCount(), left);

    // Closed from its frame, the same.
    QTest::mouseClick(Form1->Button19, Qt::LeftButton);
    RunLoopWhileFilling(50);
    ASSERT_TRUE(Form13->Filling());
    Form13->close();
    EXPECT_FALSE(Form13->Filling());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Choosing another pulsar hides the window: the same.
    QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    RunLoopWhileFilling(50);
    ASSERT_TRUE(Form13->Filling());
    SelectPulsar("B0950+08");
    EXPECT_FALSE(Form13->Visible());
    EXPECT_FALSE(Form13->Filling());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SelectPulsar("B0329+54");

    // A table pressed while another fills replaces it.
    QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    RunLoopWhileFilling(50);
    QTest::mouseClick(Form1->Button24, Qt::LeftButton);
    EXPECT_FALSE(Form13->Filling());
    EXPECT_EQ(Form13->Caption(), "24h Pulsar tracking");
    EXPECT_EQ(list->ItemCount(), 48);
    QTest::mouseClick(Form1->Button19, Qt::LeftButton);
    QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    RunLoopWhileFilling();
    EXPECT_EQ(Form13->Caption(), "1 Month Pulsar tracking");
    EXPECT_EQ(list->ItemCount(), 720);

    // EXIT of the main window while a table fills ends the program; the windows then go with
    // the fill under way.
    QTest::mouseClick(Form1->Button23, Qt::LeftButton);
    RunLoopWhileFilling(50);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    EXPECT_EQ(Dialogs.ExitCode(), 0);
}
