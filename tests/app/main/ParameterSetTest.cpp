// The three stored parameter sets: the "User settings" window (names, save, delete, the lock
// of the station entries) and the main window's load buttons.
//
// CALCULATE is replaced by a recorder: a load is checked up to the press it makes.

#include "MainWindowTest.h"

#include "UserSettingsWindow.h"

#include <QtTest/QTest>

#include <map>

namespace {
class TParameterSets : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteCatalogue();
        WriteSettings("DP");
        WriteParameterSet(1, "Night");
        ASSERT_EQ(Start(), std::nullopt);
        App->CreateForm(Form57);
        Form1->Show();
        Dialogs.Reset();
        Form1->Button1->OnClick = [this](QObject*) { ++Calculations; };
        const TControlNotifyEvent loadInitialValues = Form1->Button44->OnClick;
        Form1->Button44->OnClick = [this, loadInitialValues](QObject* sender) {
            ++InitialValueLoads;
            loadInitialValues(sender);
        };
    }

    // A set file of seventeen lines, with lines replaced by number.
    void WriteSet(int set, const std::map<int, QString>& replaced, int lineCount = 17) {
        QStringList lines = {"DP", "3",    "0.6",  "1",    "1420", "0.5", "20",   "0.5",  "0.7",
                             "5",  "3600", "2000", "35.7", "10",   "0",   "2500", "Saved"};
        for (const auto& [line, text] : replaced)
            lines[line - 1] = text;
        WriteFile(QStringLiteral("user%1.txt").arg(set), Lines(lines.mid(0, lineCount)));
    }
    // "Set", enabled as a calculation leaves it.
    static void OpenSetWindow() {
        Form1->Button59->SetEnabled(true);
        QTest::mouseClick(Form1->Button59, Qt::LeftButton);
        ASSERT_TRUE(Form57->isVisible());
    }
    static void TypeOver(TEdit* entry, const QString& text) {
        entry->selectAll();
        QTest::keyClicks(entry, text);
    }
    // The thirteen entries that "Set" locks.
    static std::vector<TEdit*> LockedEntries() {
        return {Form1->Edit1,  Form1->Edit2,  Form1->Edit4, Form1->Edit7,  Form1->Edit5,
                Form1->Edit6,  Form1->Edit8,  Form1->Edit9, Form1->Edit13, Form1->Edit19,
                Form1->Edit36, Form1->Edit11, Form1->Edit12};
    }
    // Station members as a calculation leaves them.
    static void SetStationMembers() {
        TForm1& f = *Form1;
        f.DishDiameter = 3;
        f.AntennaGain = 30.76583;
        f.DishEfficiency = 0.55;
        f.SensitivityConstant = 1;
        f.Frequency = 1420.40575;
        f.LnaNoiseFigure = 0.35;
        f.LnaGain = 38;
        f.LossBeforeLna = 0.1;
        f.LossAfterLna = 0.5;
        f.ReceiverNoiseFigure = 4;
        f.IntegrationTime = 18000;
        f.IntegrationBandwidth = 10000;
        f.SkyTemperature = 4;
        f.SpilloverTemperature = 10;
        f.AtmosphereTemperature = 0;
        f.EvalBandwidth = 2000000;
    }

    int Calculations = 0;
    int InitialValueLoads = 0;
};
} // namespace

TEST_F(TParameterSets, SaveWritesSeventeenLinesFromTheStationMembers) {
    OpenSetWindow();
    const struct {
        bool Dish;
        bool Evaluation;
        const char* Code;
        const char* Line2;
    } cases[] = {{true, false, "DP", "3"}, {false, true, "OE", "30.7658"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        (c.Dish ? Form1->RadioButton3 : Form1->RadioButton4)->SetChecked(true);
        (c.Evaluation ? Form1->Button43 : Form1->Button47)->Click();
        SetStationMembers();
        Form1->Edit4->SetText("430"); // typed since the calculation: not saved
        TypeOver(Form57->Edit2, "Night 1");

        QTest::mouseClick(Form57->Button3, Qt::LeftButton);
        EXPECT_EQ(ReadFile("user2.txt"),
                  Lines({c.Code, c.Line2, "0.55", "1", "1420.41", "0.35", "38", "0.1", "0.5", "4",
                         "18000", "10000", "4", "10", "0", "2e+06", "Night 1"}));
        EXPECT_EQ(Form57->Edit2->Text(), "Night 1");
        EXPECT_EQ(Form1->Button57->Caption(), "Night 1");
        EXPECT_TRUE(Form1->Button57->Enabled());
        EXPECT_FALSE(QFile::exists(WorkFile("user2.txt.tmp")));
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

// A name is only a proposal until "Save"; "Delete" takes the set and its name away.
TEST_F(TParameterSets, DeleteReturnsTheSetToItsDefaultName) {
    OpenSetWindow();
    EXPECT_EQ(Form57->Edit1->Text(), "Night");
    EXPECT_EQ(Form57->Edit2->Text(), "User2");
    TypeOver(Form57->Edit1, "Day");
    EXPECT_EQ(Form1->Button55->Caption(), "Night");

    for (int press = 0; press < 2; ++press) { // the second finds the file gone already
        QTest::mouseClick(Form57->Button2, Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(WorkFile("user1.txt")));
        EXPECT_EQ(Form57->Edit1->Text(), "User1");
        EXPECT_EQ(Form1->Button55->Caption(), "User1");
        EXPECT_FALSE(Form1->Button55->Enabled());
    }
}

TEST_F(TParameterSets, NameLongerThanNineBytesIsClearedWhole) {
    OpenSetWindow();
    TypeOver(Form57->Edit3, "Dish 3m A");
    EXPECT_EQ(Form57->Edit3->Text(), "Dish 3m A");
    EXPECT_EQ(Dialogs.Texts(), QStringList());

    QTest::keyClicks(Form57->Edit3, "1");
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Must be <=9"}));
    EXPECT_EQ(Form57->Edit3->Text(), "");
}

TEST_F(TParameterSets, SetLocksTheThirteenEntriesUntilTheWindowCloses) {
    const auto unlockers = {+[] { QTest::mouseClick(Form57->Button7, Qt::LeftButton); },
                            +[] { Form57->close(); }}; // from its frame
    for (const auto& unlock : unlockers) {
        OpenSetWindow();
        for (TEdit* entry : LockedEntries())
            EXPECT_FALSE(entry->Enabled()) << entry->Name().toStdString();
        EXPECT_TRUE(Form1->Edit3->Enabled());
        EXPECT_TRUE(Form1->Edit20->Enabled());
        Grab(Form57, "ParameterSets-window");

        unlock();
        EXPECT_FALSE(Form57->isVisible());
        for (TEdit* entry : LockedEntries())
            EXPECT_TRUE(entry->Enabled()) << entry->Name().toStdString();
    }
}

TEST_F(TParameterSets, ModeCodeSelectsAntennaAndMode) {
    const struct {
        const char* Code;
        bool Dish;
        bool Evaluation;
    } cases[] = {{"DE", true, true},  {"OP", false, false}, {"D", true, false},
                 {"OE", false, true}, {"DP", true, false},  {"", false, false},
                 {"O", false, false}, {"EP", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        WriteSet(2, {{1, c.Code}});
        Calculations = InitialValueLoads = 0;
        Form1->Button57->SetEnabled(true);
        QTest::mouseClick(Form1->Button57, Qt::LeftButton);

        EXPECT_EQ(ModeCode, c.Code);
        EXPECT_EQ(Form1->RadioButton3->Checked(), c.Dish);
        EXPECT_EQ(Form1->RadioButton4->Checked(), !c.Dish);
        EXPECT_EQ(Form1->Label1->Caption(), c.Dish ? "Dish diameter" : "Antenna gain");
        EXPECT_EQ(Form1->Edit2->isHidden(), !c.Dish);
        EXPECT_EQ(Form1->Edit1->Text(), "3");
        EXPECT_EQ(Form1->EvaluationMode, c.Evaluation);
        EXPECT_EQ(Form1->PulsarMode, !c.Evaluation);
        EXPECT_EQ(Form1->Edit11->isHidden(), c.Evaluation);
        EXPECT_EQ(Form1->Edit12->isHidden(), c.Evaluation);
        EXPECT_EQ(InitialValueLoads, c.Evaluation ? 1 : 0);
        EXPECT_EQ(Calculations, 1);
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TParameterSets, LoadFillsTheEntriesStartsTheTrackersAndCalculates) {
    const struct {
        const char* Efficiency;
        const char* Shown;
    } efficiencies[] = {{"0.55", "55"}, {"55", "55"}, {"1", "100"}, {"0.5", "50"}};
    for (const auto& e : efficiencies) {
        SCOPED_TRACE(e.Efficiency);
        WriteSet(3, {{3, e.Efficiency}, {5, "1420.41"}, {15, "15"}, {16, "2000.7"}, {17, "Moon"}});
        Form1->SetAllTimers(0);
        Form1->Timer1->SetInterval(1000);
        Form1->Button25->SetEnabled(true);
        Form1->Button1->SetEnabled(false);
        Form1->ListBox1->SetEnabled(false);
        Calculations = 0;
        Form1->Button58->SetEnabled(true);
        QTest::mouseClick(Form1->Button58, Qt::LeftButton);

        EXPECT_EQ(Form1->Edit2->Text(), e.Shown);
        EXPECT_EQ(Form1->Edit4->Text(), "1420.41");
        EXPECT_EQ(Form1->Edit13->Text(), "35.7");
        EXPECT_EQ(Form1->Edit20->Text(), "0");
        EXPECT_EQ(Form1->Edit36->Text(), "2001");
        EXPECT_EQ(Form1->EvalBandwidth, 2000.7);
        EXPECT_EQ(Form1->Button58->Caption(), "Moon");
        EXPECT_EQ(TimerIntervals(), std::vector<int>(13, 1000)); // Timer1 as it was
        EXPECT_FALSE(Form1->Button25->Enabled());
        EXPECT_TRUE(Form1->Button1->Enabled());
        EXPECT_TRUE(Form1->Button3->Enabled());
        EXPECT_TRUE(Form1->ListBox1->Enabled());
        EXPECT_EQ(Calculations, 1);
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TParameterSets, ValuesKeepSixSignificantDigitsThroughSaveAndLoad) {
    SetStationMembers();
    OpenSetWindow();
    TypeOver(Form57->Edit3, "Hydrogen");
    QTest::mouseClick(Form57->Button5, Qt::LeftButton);
    QTest::mouseClick(Form57->Button7, Qt::LeftButton);
    Form1->Edit4->SetText("430");

    QTest::mouseClick(Form1->Button58, Qt::LeftButton);
    EXPECT_EQ(Form1->Edit4->Text(), "1420.41");
    EXPECT_EQ(Form1->Edit2->Text(), "55");
    EXPECT_EQ(Form1->Edit36->Text(), "2000000");
    EXPECT_EQ(Form1->Button58->Caption(), "Hydrogen");
}

// A set that has gone, or is cut short, is not loaded: the button says so by its default name.
TEST_F(TParameterSets, MissingOrShortSetIsNotLoaded) {
    const struct {
        int Lines;
        const char* Message;
    } cases[] = {{0, "The file user2.txt with the user settings was not found."},
                 {16, "The file user2.txt with the user settings is incomplete."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        QFile::remove(WorkFile("user2.txt"));
        if (c.Lines)
            WriteSet(2, {{1, "OE"}}, c.Lines);
        Form1->Button57->SetCaption("Old");
        Form1->Button57->SetEnabled(true);
        Dialogs.Reset();
        Calculations = 0;

        QTest::mouseClick(Form1->Button57, Qt::LeftButton);
        EXPECT_EQ(Dialogs.Texts(), QStringList({c.Message}));
        EXPECT_EQ(Form1->Button57->Caption(), "User2");
        EXPECT_FALSE(Form1->Button57->Enabled());
        EXPECT_TRUE(Form1->RadioButton3->Checked());
        EXPECT_TRUE(Form1->PulsarMode);
        EXPECT_EQ(ModeCode, "DP");
        EXPECT_EQ(Form1->Edit36->Text(), "2500");
        EXPECT_EQ(Calculations, 0);
    }
}

TEST_F(TParameterSets, NumberThatDoesNotConvertStopsTheLoadBeforeAnyChange) {
    for (int line : {3, 16}) {
        SCOPED_TRACE(line);
        WriteSet(1, {{1, "OE"}, {line, "abc"}});
        Dialogs.Reset();
        QTest::mouseClick(Form1->Button55, Qt::LeftButton);
        ASSERT_EQ(Dialogs.Shown().size(), 1u);
        EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
        EXPECT_EQ(Dialogs.Texts()[0], "'abc' is not a valid floating point value");
        EXPECT_TRUE(Form1->RadioButton3->Checked());
        EXPECT_TRUE(Form1->PulsarMode);
        EXPECT_EQ(Form1->Button55->Caption(), "Night");
        EXPECT_EQ(Calculations, 0);
    }
}
