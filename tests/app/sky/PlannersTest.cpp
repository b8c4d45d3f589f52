// The drift-scan and tracking planners opened from the observation plan.

#include "PlanFixture.h"

#include "DriftScanPlannerWindow.h"
#include "TrackingPlannerWindow.h"

TEST_F(TPlanTest, DriftScanShowsTheNextTwoHoursAboveTheHorizon) {
    OpenPlan();
    Press(Form38->Button2); // local 11:00:00
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form40));
    EXPECT_EQ(Form40->Caption(), "Drift scan planner");
    const auto cell = [](int column, int row) { return Form40->StringGrid1->Cells(column, row); };

    EXPECT_EQ(cell(0, 0), "Object");
    const QStringList headers = {"+10min.(11:10:00)", "+20min.(11:20:00)", "+30min.(11:30:00)",
                                 "+40min.(11:40:00)", "+60min.(12:00:00)", "+120min.(13:00:00)"};
    for (int column = 1; column <= 6; ++column)
        EXPECT_EQ(cell(column, 0), headers[column - 1]);
    const QStringList names = {"Moon",       "Sun",           "Cygnus-A",     "Taurus-A",
                               "Cassiopeia", "Sagittarius-A", "3C273",        "FRB 20220912A",
                               "VIRGO A",    "FRB 20201124A", "SGR 1935+2154"};
    for (int row = 1; row <= 11; ++row)
        EXPECT_EQ(cell(0, row), names[row - 1]);

    EXPECT_EQ(cell(1, 2), "153.62 : 23.41");
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(cell(column, 4), "") << column;
    EXPECT_EQ(cell(5, 4), "052.63 : 00.60");
    EXPECT_EQ(cell(1, 6), "217.13 : -00.06");
    for (int column = 0; column <= 6; ++column)
        EXPECT_GE(Form40->StringGrid1->ColWidths(column), 110) << column;
    ExpectEveryCellWhole(Form40->StringGrid1);
    Grab(Form40, "drift_scan");

    // The same press with sector 8 (210-240 degrees) raised hides Sagittarius A.
    Type(Form38->Edit31, "5");
    Press(Form38->Button1);
    Press(Form38->Button2);
    EXPECT_EQ(cell(1, 6), "");
    EXPECT_EQ(cell(1, 2), "153.62 : 23.41");
}

TEST_F(TPlanTest, DriftScanWindowHidesTheMainWindowUntilClosed) {
    OpenPlan();
    Press(Form38->Button2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form40));
    EXPECT_EQ(Form40->Button2->Caption(), "Hide main screen");

    Press(Form40->Button2);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form40->Button2->Caption(), "Show main screen");
    EXPECT_FALSE(Form40->Button1->isEnabled());

    // Closed from its frame while it hides the main window: the main window comes back.
    Form40->Close();
    EXPECT_FALSE(Form40->Visible());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form40->Button2->Caption(), "Hide main screen");
    EXPECT_TRUE(Form40->Button1->isEnabled());

    Press(Form38->Button2);
    Press(Form40->Button1);
    EXPECT_FALSE(Form40->Visible());
    EXPECT_TRUE(Form1->Visible());
}

namespace {
// Which of the tracking planner's controls are enabled: start picker, stop picker, interval
// list, "Calculate".
std::vector<bool> PlannerSteps() {
    return {Form41->CalendarPicker1->isEnabled(), Form41->CalendarPicker2->isEnabled(),
            Form41->ComboBox1->isEnabled(), Form41->Button1->isEnabled()};
}
const std::vector<bool> FirstStep = {true, false, false, false};
} // namespace

TEST_F(TPlanTest, TrackingPlannerRefusesBadSpansAndMissingInterval) {
    OpenPlan();
    Press(Form38->Button7);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form41));
    EXPECT_EQ(Form41->Caption(), "Tracking planner");
    EXPECT_EQ(PlannerSteps(), FirstStep);
    EXPECT_FALSE(Form41->StringGrid1->Visible());
    EXPECT_EQ(Form41->ComboBox1->Items(), QStringList({"Select interval", "1 minute", "5 minutes",
                                                       "10 minutes", "30 minutes", "60 minutes"}));
    EXPECT_EQ(Form41->ComboBox1->ItemIndex(), -1);

    ChooseDate(Form41->CalendarPicker1, QDate(2025, 2, 21));
    EXPECT_EQ(PlannerSteps(), std::vector<bool>({false, true, false, false}));
    ChooseDate(Form41->CalendarPicker2, QDate(2025, 2, 20));
    EXPECT_EQ(Dialogs.Texts(), QStringList({" ERROR : Stop Date must be after Start date"}));
    EXPECT_EQ(PlannerSteps(), FirstStep);

    ChooseDate(Form41->CalendarPicker1, QDate(2024, 1, 1));
    ChooseDate(Form41->CalendarPicker2, QDate(2024, 12, 31));
    EXPECT_EQ(Dialogs.Last()->Text, " ERROR : Max 1 year time window allowed");
    EXPECT_EQ(TrackingDays, 366);
    EXPECT_EQ(PlannerSteps(), FirstStep);

    // A whole non-leap year is accepted.
    ChooseDate(Form41->CalendarPicker1, QDate(2025, 1, 1));
    ChooseDate(Form41->CalendarPicker2, QDate(2025, 12, 31));
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_EQ(PlannerSteps(), std::vector<bool>({false, false, true, false}));
    EXPECT_EQ(Form41->ComboBox1->ItemIndex(), 0);

    // The list's first entry before any interval was chosen.
    ChooseEntry(Form41->ComboBox1, 0);
    EXPECT_EQ(Dialogs.Last()->Text, "ERROR: Please use dropdown menu");
    EXPECT_EQ(PlannerSteps(), std::vector<bool>({false, false, true, false}));
    EXPECT_EQ(TrackingRowCount, 0);

    ChooseEntry(Form41->ComboBox1, 1);
    EXPECT_EQ(TrackingInterval, 1);
    EXPECT_EQ(TrackingRowCount, 525600);
    EXPECT_EQ(Form41->StringGrid1->RowCount(), 525601);
    EXPECT_EQ(PlannerSteps(), std::vector<bool>({false, false, false, true}));
}

TEST_F(TPlanTest, TrackingPlannerFillsOneDayHourByHour) {
    OpenPlan();
    Press(Form38->Button7);
    ChooseDate(Form41->CalendarPicker1, QDate(2025, 2, 21));
    ChooseDate(Form41->CalendarPicker2, QDate(2025, 2, 21));
    ChooseEntry(Form41->ComboBox1, 5);
    Press(Form41->Button1);
    EXPECT_TRUE(Dialogs.Shown().empty());

    TStringGrid* grid = Form41->StringGrid1;
    EXPECT_TRUE(grid->Visible());
    EXPECT_EQ(grid->RowCount(), 25);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(PlannerSteps(), FirstStep);
    const QStringList headers = {"Local time",    "Moon",       "Sun",           "Cygnus-A",
                                 "Taurus-A",      "Cassiopeia", "Sgr-A*",        "3C273",
                                 "FRB 20220912A", "VIRGO A",    "FRB 20201124A", "SGR 1935+2154"};
    const int widths[] = {190, 80, 80, 80, 80, 80, 80, 70, 90, 80, 90, 90};
    for (int column = 0; column < 12; ++column) {
        EXPECT_EQ(grid->Cells(column, 0), headers[column]);
        EXPECT_GE(grid->ColWidths(column), widths[column]) << column;
        EXPECT_GE(grid->ColWidths(column),
                  grid->TextWidth(column ? "359 : -90" : "Wed May 24 23:59:59 2025\n"))
            << column;
    }
    ExpectEveryCellWhole(grid);
    EXPECT_EQ(grid->Cells(0, 1), "Fri Feb 21 00:00:00 2025\n");
    EXPECT_EQ(grid->Cells(0, 24), "Fri Feb 21 23:00:00 2025\n");
    EXPECT_EQ(grid->Cells(2, 13), "167 : 26");
    EXPECT_EQ(grid->Cells(2, 1), "-");
    EXPECT_EQ(grid->Cells(3, 1), "17 : 6");
    Grab(Form41, "tracking_planner");

    Press(Form41->Button2);
    EXPECT_FALSE(Form41->Visible());
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(TPlanTest, TrackingPlannerKeepsTheOffsetOfThePressAcrossDaylightChange) {
    OpenPlan();
    Press(Form38->Button7);
    ChooseDate(Form41->CalendarPicker1, QDate(2025, 3, 29));
    ChooseDate(Form41->CalendarPicker2, QDate(2025, 3, 31));
    ChooseEntry(Form41->ComboBox1, 5);
    Press(Form41->Button1);

    TStringGrid* grid = Form41->StringGrid1;
    ASSERT_EQ(grid->RowCount(), 73);
    const TDateTime start = EncodeDate(2025, 3, 29);
    for (int row = 1; row <= 72; ++row)
        EXPECT_EQ(grid->Cells(0, row), AscTime(start + (row - 1) / 24.0)) << row;
    EXPECT_EQ(grid->Cells(0, 27), "Sun Mar 30 02:00:00 2025\n");
}

// "Calculate" fills the objects' columns on worker threads: on one thread, on eight and column
// by column the whole grid is the same, cell by cell (a raised sector included).
TEST_F(TPlanTest, TrackingGridOnThreadsEqualsColumnByColumn) {
    const TRadioHorizon saved = PlanHorizon;
    PlanHorizon.HorizonMinElevations[8] = 25;
    const QDate start(2025, 3, 29);
    const QDate stop(2025, 3, 31);
    constexpr int interval = 10;
    const int rows = TrackingRowsOf(TrackingDayCount(start, stop), interval);
    const TObserver observer{Form1->ObserverLatitude, Form1->ObserverLongitude};
    const auto fill = [&](int threads) {
        auto grid = std::make_unique<TStringGrid>();
        grid->SetColCount(PlanObjectCount + 1);
        grid->SetRowCount(rows + 1);
        PrepareTrackingGrid(*grid, rows);
        if (threads == 0) {
            for (int code = 1; code <= PlanObjectCount; ++code)
                FillTrackingColumn(*grid, observer,
                                   PlanObjects[static_cast<std::size_t>(code - 1)].Target, code,
                                   start, stop, interval);
        } else {
            FillTrackingGrid(*grid, observer, start, stop, interval, threads);
        }
        return grid;
    };
    const auto byColumn = fill(0);
    for (int threads : {1, 8}) {
        const auto grid = fill(threads);
        for (int row = 0; row <= rows + 1; ++row)
            for (int column = 0; column <= PlanObjectCount; ++column)
                ASSERT_EQ(grid->Cells(column, row), byColumn->Cells(column, row))
                    << threads << ' ' << column << ' ' << row;
    }
    EXPECT_EQ(byColumn->Cells(0, rows), "Mon Mar 31 23:50:00 2025\n");
    PlanHorizon = saved;
}
