// The Sun-noise window's Y-factor and measurement database, driven as a user does: the main
// window's "CALCULATE Noise Y-Factor", the calculation on the list on file, typing into the
// entries and pressing the buttons, with scripted answers, in a working folder of its own.

#include "SkyFixture.h"

#include "SunNoiseWindow.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kNumeralsOnly = "Please enter numerals only";
const QString kDecimalSeparator = "ERROR: Please use . as decimal separator";
const QString kTooHigh =
    "The measured sun noise level cannot exceed the theoretical one\n Please review data ";
const QString kUpdateQuestion = "Do you want to update the current Noise Data Base ?\nPls confirm";

// Record `number` of a database written by hand.
QStringList Record(int number, const QString& expected = "12.4095",
                   const QString& measured = "10.5", const QString& comment = "clear sky") {
    return {QString::number(number), "2025-02-20", "09:15:00", "1296",   "30.5", "150",
            "1.28232e+06",           expected,     measured,   "1.9095", comment};
}

} // namespace

class TSunNoiseWindow : public TSkyTest {
protected:
    void SetUp() override {
        TSkyTest::SetUp();
        QFile list(QStringLiteral(SORVAN_FLUX_TEST_LIST));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        WriteFile("SunFlowNoaa.txt", list.readAll());
        Form1->EffectiveAperture = 5.3;
        Form1->SystemTemperature = 150;
        Form1->AntennaGain = 30.5;
        // Plot presses are counted: the chart window is not the subject here.
        Form35->Button10->OnClick = [this](QObject*) { ++PlotPresses; };
    }

    // The main window's "CALCULATE Noise Y-Factor" at 1296 MHz, then the calculation on the
    // latest day of the list on file.
    void Calculate() {
        Form1->Edit4->SetText("1296");
        Form1->Button30->Click();
        SunFluxSkipLines = SunFluxLatestDaySkip;
        Form35->Button4->Click();
        Dialogs.Reset();
    }

    // Types text over the whole entry, as a user would.
    static void TypeOver(TEdit* entry, const QString& text) {
        entry->selectAll();
        QTest::keyClicks(entry, text);
    }

    // A measurement typed and saved.
    void Save(const QString& measured, const QString& comment) {
        TypeOver(Form35->Edit4, measured);
        TypeOver(Form35->Edit5, comment);
        Form35->Button5->Click();
    }

    void WriteDatabase(const std::vector<QStringList>& records) {
        QStringList lines;
        for (const QStringList& record : records)
            lines += record;
        WriteFile("NoiseMeasurements.txt", Lines(lines));
    }

    // The cells of a grid row, columns 0-10.
    static QStringList GridRow(int row) {
        QStringList cells;
        for (int column = 0; column < 11; ++column)
            cells.append(Form35->StringGrid2->Cells(column, row));
        return cells;
    }

    // Deletes the row typed into Edit6, answering the update question.
    void DeleteRow(const QString& row, TModalResult answer) {
        TypeOver(Form35->Edit6, row);
        Dialogs.QueueAnswer(answer);
        Form35->Button7->Click();
    }

    bool Exists(const QString& name) const { return QFile::exists(WorkFile(name)); }

    int PlotPresses = 0;
};

TEST_F(TSunNoiseWindow, ExpectedYFactorOfTheListOnFile) {
    Calculate();
    EXPECT_EQ(Form35->Edit1->Text(), "1296");
    EXPECT_EQ(Form35->Edit2->Text(), "1282316");
    EXPECT_EQ(Form35->Edit3->Text(), "12.41");
    EXPECT_TRUE(Form35->Edit4->Enabled());
    EXPECT_TRUE(Form35->Edit5->Enabled());
    EXPECT_FALSE(Form35->Button5->Enabled());
    EXPECT_DOUBLE_EQ(SunFrequency, 1296);
    EXPECT_DOUBLE_EQ(SunEffectiveAperture, 5.3);
    EXPECT_DOUBLE_EQ(SunSystemTemperature, 150);
    EXPECT_NEAR(SunAntennaTemperature, 2462.419, 5e-4);
    EXPECT_NEAR(SunExpectedNoise, 12.4095, 5e-5);
}

TEST_F(TSunNoiseWindow, MeasuredNoiseEntryTakesNumeralsOnly) {
    Calculate();
    TEdit* entry = Form35->Edit4;
    entry->SetFocus();
    QTest::keyClicks(entry, "-a");
    EXPECT_EQ(Dialogs.Texts(), QStringList({kNumeralsOnly, kNumeralsOnly}));
    EXPECT_EQ(entry->Text(), "");
    EXPECT_FALSE(Form35->Button5->Enabled());

    Dialogs.Reset();
    QTest::keyClicks(entry, "9.5");
    EXPECT_EQ(entry->Text(), "9.5");
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_TRUE(Form35->Button5->Enabled());

    // A second "." passes the filter but not the conversion; an empty entry neither. "Save"
    // keeps its state.
    QTest::keyClick(entry, '.');
    EXPECT_EQ(Dialogs.Texts(), QStringList({kDecimalSeparator}));
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(entry->Text(), "");
    EXPECT_EQ(Dialogs.Texts(), QStringList({kDecimalSeparator, kDecimalSeparator}));
    EXPECT_TRUE(Form35->Button5->Enabled());

    // The launcher's clearing disables "Save" until a calculation and a new entry.
    Form1->Button30->Click();
    EXPECT_FALSE(Form35->Button5->Enabled());
}

TEST_F(TSunNoiseWindow, SaveAppendsNumberedRecords) {
    Calculate();
    ASSERT_FALSE(Exists("NoiseMeasurements.txt"));
    Save("10.5", "clear sky");
    // Local time is one hour ahead of the pinned 10:00 UTC.
    const QStringList first = {"1",    "2025-02-21", "11:00:00",    "1296",
                               "30.5", "150",        "1.28232e+06", "12.4095",
                               "10.5", "1.90952",    "clear sky"};
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), Lines(first));
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_FALSE(Form35->Button5->Enabled());
    EXPECT_EQ(NoiseRecordCounter, 1);
    EXPECT_FLOAT_EQ(MeasuredNoise, 10.5f);
    EXPECT_EQ(Form35->StringGrid2->Row(), 2);

    // Above the expected noise: refused, nothing written, no number taken.
    Save("12.5", "too much");
    EXPECT_EQ(Dialogs.Texts(), QStringList({kTooHigh}));
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), Lines(first));
    EXPECT_EQ(NoiseRecordCounter, 1);

    // Equal to the expected noise: accepted as record 2.
    SunExpectedNoise = 11.25;
    Save("11.25", "equal");
    const QStringList second = {"2",           "2025-02-21", "11:00:00", "1296", "30.5", "150",
                                "1.28232e+06", "11.25",      "11.25",    "0",    "equal"};
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), Lines(first + second));
    EXPECT_EQ(NoiseRecordCounter, 2);
    EXPECT_EQ(Form35->StringGrid2->Row(), 3);
    EXPECT_EQ(Form35->StringGrid2->Cells(10, 3), "equal");
}

TEST_F(TSunNoiseWindow, LoaderFillsTheGridAndTheRecordArrays) {
    QStringList third = Record(3);
    third[6] = "2.34568e+06";
    WriteDatabase({Record(1), Record(2, "23.456789", "-1.2345", ""), third});
    Form35->LoadNoiseGrid();

    TStringGrid* grid = Form35->StringGrid2;
    EXPECT_EQ(GridRow(0),
              QStringList({"#", "Date", "Hour", "Frequency", "Antenna Gain", "Tsys", "SFU",
                           "Expected Noise", "Measured Noise", "Delta", "Comments"}));
    EXPECT_EQ(GridRow(1), QStringList({"", "", "", "( Mhz )", "( dBi )", "( K )", "( Jy )",
                                       "( dB )", "( dB )", "( dB )", ""}));
    const int widths[] = {35, 80, 80, 80, 100, 60, 65, 100, 110, 60, 238};
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(grid->ColWidths(column), widths[column]) << column;
    EXPECT_EQ(GridRow(3), QStringList({"2", "2025-02-20", "09:15:00", "1296", "30.5  ", "150   ",
                                       "1282320", "23.45", "-1.23", "1.909", ""}));
    EXPECT_EQ(grid->Cells(6, 4), "2345680");
    EXPECT_EQ(NoiseRecordCounter, 3);
    EXPECT_EQ(Form35->RecordCount, 4);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_FLOAT_EQ(Form35->MeasSunFluxK[3], 2345.68f);
    EXPECT_FLOAT_EQ(Form35->MeasExpected[2], 23.456789f);
    EXPECT_FLOAT_EQ(Form35->MeasMeasured[2], -1.2345f);
    EXPECT_EQ(Form35->MeasDate[1], "2025-02-20");
    EXPECT_EQ(Form35->MeasComment[3], "clear sky");
    EXPECT_EQ(Form35->MeasDate.size(), 5u);

    // A value that does not convert: no records, and the reason names the file and the line.
    QStringList bad = Record(2);
    bad[5] = "12x.6";
    WriteDatabase({Record(1), bad});
    Form35->LoadNoiseGrid();
    EXPECT_EQ(Form35->NoiseDatabaseError,
              "NoiseMeasurements.txt, line 17: '12x.6' is not a valid floating point value");
    EXPECT_EQ(NoiseRecordCounter, 0);
    EXPECT_EQ(Form35->RecordCount, 1);
    EXPECT_EQ(GridRow(2), QStringList(11, QString()));

    // Without a database: no records, and none left over for the chart.
    QFile::remove(WorkFile("NoiseMeasurements.txt"));
    Form35->LoadNoiseGrid();
    EXPECT_EQ(NoiseRecordCounter, 0);
    EXPECT_EQ(Form35->RecordCount, 1);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(GridRow(2), QStringList(11, QString()));
    EXPECT_EQ(Form35->MeasSunFluxK, std::vector<float>(2, 0.0f));
    EXPECT_EQ(Form35->MeasComment, std::vector<QString>(2));
}

TEST_F(TSunNoiseWindow, LoaderReadsWholeRecords) {
    // An empty delta line and no final line break change nothing in the count.
    QStringList first = Record(1);
    first[9] = "";
    QByteArray bytes = Lines(first + Record(2) + Record(3));
    bytes.chop(2);
    WriteFile("NoiseMeasurements.txt", bytes);
    Form35->LoadNoiseGrid();
    EXPECT_EQ(NoiseRecordCounter, 3);
    EXPECT_EQ(Form35->StringGrid2->Cells(0, 3), "2");
    EXPECT_EQ(Form35->StringGrid2->Cells(10, 4), "clear sky");
    EXPECT_EQ(Form35->StringGrid2->Cells(9, 2), "");
}

// A stray line break after the last record is no record: the next save numbers its record N + 1
// right after record N, and deletions still work.
// A last line that is empty or blank is no record: the grid shows two records, "Save" writes the
// third as number 3 right after them, and the deletions go on.
TEST_F(TSunNoiseWindow, BlankLinesAtTheEnd) {
    for (const QByteArray& tail : {QByteArray("\r\n"), QByteArray("  \t\r\n"), QByteArray("\t")}) {
        SCOPED_TRACE(tail.toStdString());
        WriteFile("NoiseMeasurements.txt", Lines(Record(1) + Record(2)) + tail);
        Form35->LoadNoiseGrid();
        EXPECT_EQ(NoiseRecordCounter, 2);
        EXPECT_EQ(Form35->RecordCount, 3);
        EXPECT_EQ(GridRow(4), QStringList(11, QString()));

        Calculate();
        Save("10.5", "third");
        EXPECT_EQ(NoiseRecordCounter, 3);
        const QStringList lines =
            QString::fromLatin1(ReadFile("NoiseMeasurements.txt")).split("\r\n");
        ASSERT_EQ(lines.size(), 34); // 33 lines and the empty text after the last line break
        EXPECT_EQ(lines[22], "3");
        EXPECT_EQ(lines[32], "third");

        DeleteRow("1", mrYes);
        EXPECT_EQ(Dialogs.Texts(), QStringList({kUpdateQuestion}));
        Dialogs.Reset();
        EXPECT_EQ(NoiseRecordCounter, 2);
        EXPECT_EQ(Form35->StringGrid2->Cells(10, 3), "third");
    }
}

// A database with a value that does not read stops nothing at start-up; the window opens
// without it, says why, and refuses everything that would write over it until it reads again.
TEST_F(TSunNoiseWindow, UnreadableDatabaseIsLeftAlone) {
    const QString reason =
        "NoiseMeasurements.txt, line 17: '12x.6' is not a valid floating point value";
    const QString refusal = "ERROR : the Noise Data Base cannot be read:\n" + reason +
                            "\n\nThe file is left as it is. Save, Delete row, Delete All Data and "
                            "the export are refused until it reads again.";
    QStringList bad = Record(2);
    bad[5] = "12x.6";
    WriteDatabase({Record(1), bad});
    const QByteArray bytes = ReadFile("NoiseMeasurements.txt");

    // Start-up goes on.
    Form35->Close();
    Restart();
    ASSERT_EQ(Start(), std::nullopt);
    CreateSecondaryForms(*App);
    Form35->Button10->OnClick = [this](QObject*) { ++PlotPresses; };
    Form1->EffectiveAperture = 5.3;
    Form1->SystemTemperature = 150;
    Form1->AntennaGain = 30.5;
    EXPECT_EQ(Form35->NoiseDatabaseError, reason);
    EXPECT_EQ(Dialogs.Texts(), QStringList());

    // Opening the window says so; every writing action is refused with the reason.
    Form1->Edit4->SetText("1296");
    Form1->Button30->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({refusal}));
    SunFluxSkipLines = SunFluxLatestDaySkip;
    Form35->Button4->Click();
    Dialogs.Reset();
    Save("10.5", "lost?");
    DeleteRow("1", mrYes);
    Dialogs.QueueAnswer(mrYes);
    Form35->Button6->Click();
    Form35->Button9->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList(4, refusal));
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), bytes);
    EXPECT_FALSE(Exists("022125.csv"));
    EXPECT_FALSE(Exists("OLD_NoiseMeasurements.txt"));

    // Corrected outside the program, the database reads again at the next action.
    WriteDatabase({Record(1), Record(2)});
    Dialogs.Reset();
    Save("10.5", "third");
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form35->NoiseDatabaseError, "");
    EXPECT_EQ(NoiseRecordCounter, 3);
}

// "Save" writes only figures of one calculation: the results on screen, of a calculation at the
// main window's present frequency and station figures.
TEST_F(TSunNoiseWindow, SaveOnlyWithTheResultsOnScreen) {
    Calculate();
    TypeOver(Form35->Edit4, "9");
    EXPECT_TRUE(Form35->Button5->Enabled());

    // Another frequency: the window is emptied, and a measured value does not enable "Save".
    Form35->Button1->Click();
    Form1->Edit4->SetText("2304");
    Form1->Button30->Click();
    EXPECT_EQ(Form35->Edit3->Text(), "");
    EXPECT_EQ(Form35->StringGrid1->Cells(1, 3), "");
    TypeOver(Form35->Edit4, "8");
    EXPECT_FALSE(Form35->Button5->Enabled());
    Form35->Button5->Click(); // pressed anyway
    EXPECT_FALSE(Exists("NoiseMeasurements.txt"));

    // New station figures after the calculation, likewise.
    Calculate();
    Form1->SystemTemperature = 160;
    TypeOver(Form35->Edit4, "8");
    EXPECT_FALSE(Form35->Button5->Enabled());
    Form1->SystemTemperature = 150;

    // A calculation that fails takes the results of the one before with it.
    Calculate();
    TypeOver(Form35->Edit4, "9");
    ASSERT_TRUE(Form35->Button5->Enabled());
    QByteArray list = ReadFile("SunFlowNoaa.txt");
    WriteFile("SunFlowNoaa.txt", list.left(list.indexOf("  2695")));
    Form35->Button4->Click();
    EXPECT_FALSE(Form35->Button5->Enabled());
    EXPECT_EQ(SunFlux, 0);
    EXPECT_EQ(SunExpectedNoise, 0);
    EXPECT_EQ(Form35->Edit2->Text(), "");
    TypeOver(Form35->Edit4, "8");
    EXPECT_FALSE(Form35->Button5->Enabled());
    EXPECT_FALSE(Exists("NoiseMeasurements.txt"));
}

TEST_F(TSunNoiseWindow, DeleteRowRenumbersAndAsks) {
    const QByteArray three = Lines(Record(1, "12.1") + Record(2, "12.2") + Record(3, "12.3"));
    WriteFile("NoiseMeasurements.txt", three);
    Form35->LoadNoiseGrid();

    DeleteRow("1", mrYes);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    const TShownDialog& question = Dialogs.Shown()[0];
    EXPECT_EQ(question.Text, kUpdateQuestion);
    EXPECT_EQ(question.Title, "Pls confirm");
    EXPECT_EQ(question.Buttons, mbYesNo);
    EXPECT_EQ(question.DefaultButton, mrNo);
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), Lines(Record(1, "12.2") + Record(2, "12.3")));
    EXPECT_EQ(ReadFile("OLD_NoiseMeasurements.txt"), three);
    EXPECT_FALSE(Exists("temp.txt"));
    EXPECT_EQ(NoiseRecordCounter, 2);
    EXPECT_EQ(Form35->StringGrid2->Cells(7, 2), "12.2 ");
    EXPECT_EQ(PlotPresses, 2);

    // The last record: the others stay as they were. Answering No puts everything back.
    const QByteArray two = ReadFile("NoiseMeasurements.txt");
    Dialogs.Reset();
    DeleteRow("2", mrNo);
    EXPECT_EQ(Dialogs.Texts(), QStringList({kUpdateQuestion}));
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), two);
    EXPECT_FALSE(Exists("OLD_NoiseMeasurements.txt"));
    EXPECT_FALSE(Exists("temp.txt"));
    EXPECT_EQ(NoiseRecordCounter, 2);
    EXPECT_EQ(PlotPresses, 4);

    DeleteRow("2", mrYes);
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), Lines(Record(1, "12.2")));
    EXPECT_EQ(ReadFile("OLD_NoiseMeasurements.txt"), two);
}

TEST_F(TSunNoiseWindow, DeleteRowRefusals) {
    const QByteArray three = Lines(Record(1) + Record(2) + Record(3));
    WriteFile("NoiseMeasurements.txt", three);
    Form35->LoadNoiseGrid();

    DeleteRow("0", mrYes);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"ERROR : row to delete cannot be 0 . Please correct"}));
    Dialogs.Reset();
    DeleteRow("4", mrYes);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Please enter valid row number"}));
    EXPECT_EQ(Form35->Edit6->Text(), "0");
    // Edit6 takes digits only; left empty, it is the run time's conversion error.
    TypeOver(Form35->Edit6, "-2");
    EXPECT_EQ(Form35->Edit6->Text(), "2");
    Form35->Show();
    Form35->Edit6->SetText("");
    Dialogs.Reset();
    QTest::mouseClick(Form35->Button7, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
    EXPECT_EQ(Dialogs.Shown()[0].Text, "'' is not a valid integer value");
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), three);

    // A file step that fails is reported; the database stays and nothing is asked.
    ASSERT_TRUE(QDir(WorkDir()).mkdir("temp.txt"));
    Dialogs.Reset();
    DeleteRow("2", mrYes);
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"ERROR : the row could not be deleted: cannot write temp.txt (Is a "
                           "directory).\nThe Noise Data Base was left as it was."}));
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), three);
    EXPECT_EQ(NoiseRecordCounter, 3);
    EXPECT_EQ(PlotPresses, 0);
}

TEST_F(TSunNoiseWindow, DeleteAllOnlyOnYes) {
    const QByteArray two = Lines(Record(1) + Record(2));
    WriteFile("NoiseMeasurements.txt", two);
    Form35->LoadNoiseGrid();
    Form35->Edit6->SetText("2");
    Form35->Hide();
    for (const TModalResult answer : {mrNo, mrCancel}) {
        Dialogs.QueueAnswer(answer);
        Form35->Button6->Click();
        EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), two);
        EXPECT_EQ(NoiseRecordCounter, 2);
    }
    EXPECT_TRUE(Form35->isVisible());
    EXPECT_EQ(Form35->Edit6->Text(), "0");
    const TShownDialog* question = Dialogs.Last();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text, "Please confirm that you want to delete Noise data base");
    EXPECT_EQ(question->Title, "test title");
    EXPECT_EQ(question->Buttons, mbYesNoCancel);

    Dialogs.QueueAnswer(mrYes);
    Form35->Button6->Click();
    EXPECT_FALSE(Exists("NoiseMeasurements.txt"));
    EXPECT_EQ(NoiseRecordCounter, 0);
    EXPECT_EQ(GridRow(2), QStringList(11, QString()));
}

TEST_F(TSunNoiseWindow, ExportNamedAfterTheLocalDate) {
    // An empty database: the two header lines.
    Form35->Edit6->SetText("3");
    Form35->Button9->Click();
    const QByteArray header =
        Lines({"#,Date,Hour,Frequency,Antenna Gain,Tsys,SFU,Expected Noise,Measured Noise,Delta,"
               "Comments",
               ",,,( Mhz ),( dB ),( K ),( Jy ),( dB ),( dB ),( dB ),"});
    EXPECT_EQ(ReadFile("022125.csv"), header);
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"Data saved in the working folder as :    022125.csv"}));
    EXPECT_EQ(Form35->Edit6->Text(), "0");

    // Rows as the grid shows them; a comment with a comma is quoted.
    WriteDatabase({Record(1), Record(2, "23.456789", "-1.2345", "wind, \"gusts\"")});
    Form35->LoadNoiseGrid();
    Form35->Button9->Click();
    EXPECT_EQ(ReadFile("022125.csv"),
              header + Lines({"1,2025-02-20,09:15:00,1296,30.5  ,150   ,1282320,12.40,10.5 ,"
                              "1.909,clear sky",
                              "2,2025-02-20,09:15:00,1296,30.5  ,150   ,1282320,23.45,-1.23,"
                              "1.909,\"wind, \"\"gusts\"\"\""}));
}

TEST_F(TSunNoiseWindow, MainScreenToggleAndClose) {
    Form35->Show();
    Form35->Button8->Click();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form35->Button8->Caption(), "Show main screen");
    EXPECT_FALSE(Form35->Button1->Enabled());
    Form35->Button8->Click();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form35->Button8->Caption(), "Hide main screen");
    EXPECT_TRUE(Form35->Button1->Enabled());

    Form35->Button12->SetEnabled(true);
    Form35->Edit6->SetText("2");
    Form1->Hide();
    Form35->Button1->Click();
    EXPECT_FALSE(Form35->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form35->Button12->Enabled());
    EXPECT_EQ(Form35->Edit6->Text(), "0");
}

TEST_F(TSunNoiseWindow, PictureWithThreeRecords) {
    WriteDatabase({Record(1, "12.4095", "10.5", "clear sky"),
                   Record(2, "12.3811", "11.02", "light rain"),
                   Record(3, "12.4410", "9.75", "dish moved, check pointing")});
    Form35->LoadNoiseGrid();
    Calculate();
    TypeOver(Form35->Edit4, "10.8");
    TypeOver(Form35->Edit5, "after the LNA swap");
    EXPECT_TRUE(Form35->Button5->Enabled());
    Grab(Form35, "SunNoiseWindow");
}
