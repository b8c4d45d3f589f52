// The observation-plan window: the plan grid, the radio horizon, pulsar rows, detection notes
// and the day buttons.

#include "PlanFixture.h"

#include "PulsarCatalogue.h"
#include "RtlExceptions.h"
#include "WorkingFiles.h"

#include <QGuiApplication>
#include <QScreen>

TEST_F(TPlanTest, PlanShowsTheDayOfEveryObjectAboveTheHorizon) {
    OpenPlan();
    EXPECT_TRUE(Form38->Visible());
    EXPECT_EQ(Form38->Caption(), "PLAN Observation");
    EXPECT_EQ(Form38->Edit1->Text(), "2/21/2025");
    EXPECT_EQ(Form38->Label1->Caption(), "1420");

    TStringGrid* grid = Form38->StringGrid1;
    const QStringList headers = {"Object", "Detection", "S/N", "   00", "   01"};
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(Cell(column, 0), headers[column]);
    EXPECT_EQ(Cell(26, 0), "   23");
    // The columns are at least as wide as the layout's and wide enough for every text in the
    // grid's font; the hour columns share one width, enough for three-digit azimuths.
    const int layoutWidths[] = {90, 60, 30, 40};
    for (int column = 0; column < PlanColumnCount; ++column) {
        EXPECT_GE(grid->ColWidths(column), layoutWidths[std::min(column, 3)]) << column;
        if (column > 3) {
            EXPECT_EQ(grid->ColWidths(column), grid->ColWidths(3)) << column;
        }
    }
    EXPECT_GE(grid->ColWidths(3), grid->TextWidth("359:90"));
    ExpectEveryCellWhole(grid);

    const QStringList names = {"Moon",       "Sun",           "Cygnus-A",     "Taurus-A",
                               "Cassiopeia", "Sagittarius-A", "3C273",        "FRB 20220912A",
                               "VIRGO A",    "FRB 20201124A", "SGR 1935+2154"};
    for (int row = 1; row <= 11; ++row) {
        EXPECT_EQ(Cell(0, row), names[row - 1]);
        EXPECT_EQ(Cell(2, row), "") << row;
    }

    for (int hour = 0; hour < 24; ++hour)
        EXPECT_FALSE(HourCell(3, hour).isEmpty()) << hour;
    EXPECT_EQ(HourCell(3, 0), "17:6");
    EXPECT_EQ(HourCell(3, 11), "207:77");
    EXPECT_EQ(HourCell(3, 23), "6:4");

    for (int hour : {0, 1, 2, 3, 4, 5, 6, 7, 18, 19, 20, 21, 22, 23})
        EXPECT_EQ(HourCell(2, hour), "") << hour;
    EXPECT_EQ(HourCell(2, 8), "111:2");
    EXPECT_EQ(HourCell(2, 12), "167:26");
    EXPECT_EQ(HourCell(2, 17), "242:7");

    EXPECT_EQ(HourCell(4, 13), "64:8");
    EXPECT_EQ(HourCell(4, 14), "76:17");
    EXPECT_EQ(HourCell(4, 15), "87:26");

    // The two pulsars of the 1400 MHz band follow from row 12.
    EXPECT_EQ(grid->RowCount(), 2 + 12);
    EXPECT_EQ(Cell(0, 12), "B0329+54");
    EXPECT_EQ(Cell(0, 13), "B0950+08");
    EXPECT_FALSE(Cell(2, 12).isEmpty());
}

TEST_F(TPlanTest, RaisedSectorHidesLowPositionsAndSavingKeepsThePlan) {
    OpenPlan();
    // The start edit of each sector after the first mirrors the end edit before it.
    const auto limits = Form38->AzimuthLimitEdits();
    const auto starts = Form38->SectorStartEdits();
    for (int k = 1; k < HorizonSectorCount; ++k)
        EXPECT_EQ(starts[k]->Text(), limits[k]->Text()) << k;
    EXPECT_TRUE(Form38->Edit3->isReadOnly());

    Type(Form38->Edit26, "20");
    EXPECT_EQ(Form38->Edit26->Text(), "20");
    Press(Form38->Button1);
    EXPECT_EQ(HourCell(4, 13), "");
    EXPECT_EQ(HourCell(4, 14), "");
    EXPECT_EQ(HourCell(4, 15), "87:26");
    EXPECT_FALSE(QFile::exists(WorkFile(HorizonFile)));

    // Saving stores the edits and computes nothing: the cell of an elevation below 30 stays.
    Type(Form38->Edit26, "30");
    Press(Form38->Button5);
    EXPECT_EQ(HourCell(4, 15), "87:26");
    EXPECT_EQ(ReadFile(HorizonFile),
              "0\r\n30\r\n60\r\n90\r\n120\r\n150\r\n180\r\n210\r\n240\r\n270\r\n300\r\n330\r\n"
              "360\r\n0\r\n0\r\n30\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0");
    EXPECT_EQ(PlanHorizon.HorizonMinElevations[2], 30);
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(TPlanTest, EmptyMinimumElevationStopsWithTheConversionError) {
    OpenPlan();
    Type(Form38->Edit26, "20");
    Press(Form38->Button5);
    const QByteArray saved = ReadFile(HorizonFile);
    const QString before = HourCell(4, 15);

    Type(Form38->Edit30, ""); // sector 7
    for (TButton* button : {Form38->Button1, Form38->Button5})
        Press(button);
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"'' is not a valid integer value", "'' is not a valid integer value"}));
    EXPECT_EQ(HourCell(4, 15), before);
    EXPECT_EQ(ReadFile(HorizonFile), saved);
}

TEST_F(TPlanTest, HorizonFileIsLoadedWhenTheWindowIsBuilt) {
    const auto horizonLines = [](const QByteArray& sector3) {
        QByteArray lines;
        for (int k = 0; k <= 12; ++k)
            lines += QByteArray::number(k * 30) + "\r\n";
        for (int k = 0; k < 12; ++k)
            lines += (k == 2 ? sector3 : QByteArray("0")) + (k < 11 ? "\r\n" : "");
        return lines;
    };
    WriteFile(HorizonFile, horizonLines("20"));
    {
        TForm38 rebuilt;
        EXPECT_EQ(rebuilt.Edit26->Text(), "20");
        EXPECT_EQ(rebuilt.Edit4->Text(), "30");
        EXPECT_EQ(PlanHorizon.HorizonMinElevations[2], 20);
    }
    WriteFile(HorizonFile, horizonLines("2O"));
    try {
        TForm38 broken;
        FAIL() << "built";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'2O' is not a valid integer value");
    }
}

TEST_F(TPlanTest, PulsarRowsShowTheirSnrOnlyForTheBandOfTheTable) {
    Form1->Button1->Click(); // the 1400 MHz table
    // The worked example: S1400 100 mJy, W50 5 ms, P0 0.5 s; Ae 100 m2, B 1000 kHz, t 60 s,
    // Tsys 50 K give an S/N of 5.5849.
    double* row = &Form1->PulsarTable[0];
    row[bcS1400 - 1] = 100;
    row[bcW50 - 1] = 5;
    row[bcP0 - 1] = 0.5;
    Form1->EffectiveAperture = 100;
    Form1->IntegrationBandwidth = 1000;
    Form1->IntegrationTime = 60;
    Form1->SystemTemperature = 50;
    // A pulsar whose pulse is wider than its period has no S/N to show.
    Form1->PulsarTable[12 + bcW50 - 1] = 300;
    Form1->PulsarTable[12 + bcP0 - 1] = 0.25;
    Form1->Button33->Click();
    EXPECT_EQ(Form38->StringGrid1->RowCount(), 14);
    EXPECT_EQ(Cell(2, 12), "6");
    EXPECT_EQ(Cell(2, 13), "");
    EXPECT_EQ(Cell(0, 13), "B0950+08");

    // Band edges belong to no band; a frequency of another band than the table's lists none.
    for (double frequency : {390.0, 500.0, 1000.0, 1500.0, 2800.0, 3200.0, 430.0, 3000.0}) {
        Form1->Frequency = frequency;
        Press(Form38->Button1);
        EXPECT_EQ(Form38->StringGrid1->RowCount(), 12) << frequency;
        EXPECT_EQ(Cell(0, 12), "") << frequency;
        EXPECT_EQ(Cell(2, 12), "") << frequency;
    }
}

TEST_F(TPlanTest, DetectionNotesAreRecordedShownAndDeleted) {
    OpenPlan();
    EXPECT_FALSE(Form38->Edit39->isEnabled());
    EXPECT_FALSE(Form38->Button8->isEnabled());

    ClickCell(Form38->StringGrid1, 1, 1);
    EXPECT_EQ(NoteObjectName, "Moon");
    EXPECT_EQ(Form38->Edit38->Text(), "Moon");
    EXPECT_EQ(Form38->Edit39->Text(), "Enter note here");
    EXPECT_TRUE(Form38->Edit39->isEnabled());
    EXPECT_TRUE(Form38->Button8->isEnabled());
    EXPECT_TRUE(Form38->Button9->isEnabled());
    EXPECT_EQ(Form38->focusWidget(), Form38->Edit39);

    Type(Form38->Edit39, "echo 1296 MHz");
    EXPECT_EQ(Form38->Edit39->Text(), "echo 1296");
    Press(Form38->Button8);
    EXPECT_EQ(ReadFile(DetectionNotesFile), "Moon\r\necho 1296\r\n");
    EXPECT_EQ(Cell(1, 1), "echo 1296");

    ClickCell(Form38->StringGrid1, 1, 1);
    Type(Form38->Edit39, "faint");
    Press(Form38->Button8);
    EXPECT_EQ(Cell(1, 1), "faint");
    EXPECT_EQ(ReadFile(DetectionNotesFile), "Moon\r\necho 1296\r\nMoon\r\nfaint\r\n");

    ClickCell(Form38->StringGrid1, 1, 12);
    Type(Form38->Edit39, "seen");
    Press(Form38->Button8);
    EXPECT_EQ(Cell(1, 12), "seen");

    // A note of the nine characters the edit takes shows whole.
    ClickCell(Form38->StringGrid1, 1, 8);
    Type(Form38->Edit39, "WWWWWWWWW");
    Press(Form38->Button8);
    EXPECT_EQ(Cell(1, 8), "WWWWWWWWW");
    ExpectEveryCellWhole(Form38->StringGrid1);
    // The whole day fits beside the names: no hour column lies partly beyond the grid's edge.
    int gridWidth = 0;
    for (int column = 0; column < Form38->StringGrid1->ColCount(); ++column)
        gridWidth += Form38->StringGrid1->ColWidths(column) + 1;
    EXPECT_LE(gridWidth, Form38->StringGrid1->viewport()->width());
    Grab(Form38, "plan_with_notes");

    // A click on another cell empties and disables the panel.
    ClickCell(Form38->StringGrid1, 5, 3);
    EXPECT_EQ(Form38->Edit38->Text(), "");
    EXPECT_EQ(Form38->Edit39->Text(), "");
    EXPECT_FALSE(Form38->Edit39->isEnabled());
    EXPECT_FALSE(Form38->Button9->isEnabled());

    ClickCell(Form38->StringGrid1, 1, 2);
    Dialogs.QueueAnswer(mrNo);
    Press(Form38->Button9);
    ASSERT_NE(Dialogs.Last(), nullptr);
    EXPECT_EQ(Dialogs.Last()->Text, "Are you sure that you want to delete all notes ?");
    EXPECT_EQ(Dialogs.Last()->Title, "Pls confirm");
    EXPECT_EQ(Dialogs.Last()->Buttons, mbYesNo);
    EXPECT_EQ(Dialogs.Last()->DefaultButton, mrNo);
    EXPECT_TRUE(QFile::exists(WorkFile(DetectionNotesFile)));
    EXPECT_EQ(Cell(1, 1), "faint");

    Dialogs.QueueAnswer(mrYes);
    Press(Form38->Button9);
    EXPECT_FALSE(QFile::exists(WorkFile(DetectionNotesFile)));
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Cell(1, 12), "");
    // Deleting again, with no file, is no error.
    Dialogs.QueueAnswer(mrYes);
    Form38->Button9->Click();
    EXPECT_EQ(Dialogs.Shown().size(), 3u);
}

// The click on a "Detection" cell offers the prompt selected: what the user types next replaces
// it, up to the nine characters the edit takes, and "Record note" saves what was typed.
TEST_F(TPlanTest, TypingAfterTheClickReplacesTheNotePrompt) {
    OpenPlan();
    ClickCell(Form38->StringGrid1, 1, 2);
    ASSERT_EQ(Form38->focusWidget(), Form38->Edit39);
    EXPECT_EQ(Form38->Edit39->Text(), "Enter note here");

    QTest::keyClicks(Form38->Edit39, "strong pulse");
    EXPECT_EQ(Form38->Edit39->Text(), "strong pu");
    Press(Form38->Button8);
    EXPECT_EQ(ReadFile(DetectionNotesFile), "Sun\r\nstrong pu\r\n");
    EXPECT_EQ(Cell(1, 2), "strong pu");

    // The prompt is offered again with the next click, and one typed character replaces it.
    ClickCell(Form38->StringGrid1, 1, 3);
    QTest::keyClicks(Form38->Edit39, "x");
    EXPECT_EQ(Form38->Edit39->Text(), "x");
    Press(Form38->Button8);
    EXPECT_EQ(ReadFile(DetectionNotesFile), "Sun\r\nstrong pu\r\nCygnus-A\r\nx\r\n");
}

TEST_F(TPlanTest, NotesFileIsReadAsWholeLinePairs) {
    WriteFile(DetectionNotesFile,
              "Sun\nMoon\nCygnus-A\n" + QByteArray(80, 'x') + "\nTaurus-A\nstrong\n");
    OpenPlan();
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Cell(1, 2), "Moon");
    EXPECT_EQ(Cell(1, 3), QString(80, 'x'));
    EXPECT_EQ(Cell(1, 4), "strong");
}

// With the main window at the left edge of the screen and low on it, the plan window, centred
// on the main window, still opens on the screen: its top left corner inside the screen's
// available area and as much of it as the area holds.
TEST_F(TPlanTest, PlanOpensOnTheScreenBesideAMainWindowAtItsEdge) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Form1->move(screen.left(), screen.bottom() - Form1->frameGeometry().height() / 2);
    OpenPlan();
    const QRect frame = Form38->frameGeometry();
    // Centred on the main window (1151 pixels wide, the plan 1310) it would stand left of the
    // screen and reach below it.
    EXPECT_EQ(frame.left(), screen.left());
    EXPECT_EQ(frame.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height()));
    EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
}

TEST_F(TPlanTest, DayButtonsMoveThePlanAndExitGoesBackToToday) {
    OpenPlan();
    Press(Form38->Button4);
    Press(Form38->Button4);
    Press(Form38->Button6);
    EXPECT_EQ(Form38->Edit1->Text(), "2/22/2025");
    EXPECT_EQ(PlanDayOffset, 1);

    Press(Form38->Button3);
    EXPECT_FALSE(Form38->Visible());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(PlanDayOffset, 0);
    EXPECT_FALSE(Form1->Button33->isEnabled());
    EXPECT_FALSE(Form1->Button28->isEnabled());

    OpenPlan();
    EXPECT_EQ(Form38->Edit1->Text(), "2/21/2025");
}

TEST_F(TPlanTest, RecalculateEmptiesEveryRowOfTheLastPlan) {
    Form1->Button1->Click();
    Form1->PulsarCount1400 = 2500; // the table's rows past the catalogue's two hold zeros
    Form1->Button33->Click();
    TStringGrid* grid = Form38->StringGrid1;
    ASSERT_EQ(grid->RowCount(), 2512);
    grid->SetCells(1, 2400, "stale");
    grid->SetCells(2, 2511, "stale");
    Press(Form38->Button1);
    EXPECT_EQ(grid->Cells(1, 2400), "");
    EXPECT_EQ(grid->Cells(2, 2511), "");
    EXPECT_EQ(grid->Cells(0, 2511), "");
}
