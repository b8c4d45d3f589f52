// System-evaluation mode of the main window: the two mode switches, the panel's sliders with
// their initial values and reset, and the launchers of the Sun-noise and SEFD windows.
//
// CALCULATE is replaced by a recorder: these tests check when the panel presses it and what
// the entries hold at each press, not what it computes.

#include "MainWindowTest.h"

#include "FormsGrid.h"
#include "SefdCalculatorWindow.h"
#include "SunNoiseWindow.h"

#include <QtTest/QTest>

#include <algorithm>

namespace {
class TEvaluationMode : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteCatalogue();
        WriteSettings(SettingsModeCode);
        ASSERT_EQ(Start(), std::nullopt);
        App->CreateForm(Form35);
        App->CreateForm(Form59);
        Dialogs.Reset();
        // As the first CALCULATE leaves them.
        for (TScrollBar* slider : Sliders())
            slider->SetEnabled(true);
        Form1->Button1->OnClick = [this](QObject*) { Presses.push_back(WatchedTexts()); };
    }

    QString SettingsModeCode = "DE";

    static std::vector<TScrollBar*> Sliders() {
        return {Form1->ScrollBar1, Form1->ScrollBar2, Form1->ScrollBar3, Form1->ScrollBar4,
                Form1->ScrollBar5, Form1->ScrollBar6, Form1->ScrollBar7, Form1->ScrollBar8};
    }
    // The station entries the sliders write, and their texts as CALCULATE sees them.
    static std::vector<TEdit*> WatchedEntries() {
        return {Form1->Edit19, Form1->Edit13, Form1->Edit6, Form1->Edit5,
                Form1->Edit9,  Form1->Edit36, Form1->Edit7, Form1->Edit8};
    }
    static QStringList WatchedTexts() {
        QStringList texts;
        for (TEdit* entry : WatchedEntries())
            texts << entry->Text();
        return texts;
    }
    static bool Shown(const QWidget* control) { return !control->isHidden(); }
    std::vector<QStringList> Presses;
};

class TPulsarModeLaunchers : public TEvaluationMode {
protected:
    TPulsarModeLaunchers() { SettingsModeCode = "DP"; }
};
} // namespace

TEST_F(TEvaluationMode, ModesSwapTheRightHalfOfTheWindow) {
    EXPECT_EQ(Form1->Label103->Caption(), "System evaluation mode");
    for (QWidget* control : std::initializer_list<QWidget*>{Form1->Panel3, Form1->Label101,
                                                            Form1->Edit36, Form1->Label102})
        EXPECT_TRUE(Shown(control)) << control->objectName().toStdString();
    for (QWidget* control : {Form1->Edit11, Form1->Edit12, Form1->Edit17, Form1->Edit57})
        EXPECT_FALSE(Shown(control)) << control->objectName().toStdString();

    // The tracking commands are disabled on entering the mode.
    Form1->Button47->Click();
    for (TButton* button : {Form1->Button25, Form1->Button18, Form1->Button24, Form1->Button19,
                            Form1->Button23, Form1->Button32, Form1->Button61})
        button->SetEnabled(true);
    Form1->Button43->Click();
    for (TButton* button : {Form1->Button25, Form1->Button18, Form1->Button24, Form1->Button19,
                            Form1->Button23, Form1->Button32, Form1->Button61})
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
    EXPECT_TRUE(Form1->Button30->Enabled());
    Grab(Form1, "MainWindow-evaluation-mode");

    Form1->SetWidth(1300);
    Form1->Button3->SetHeight(40);
    Form1->Button47->Click();
    EXPECT_EQ(Form1->Label103->Caption(), "Pulsar mode");
    EXPECT_EQ(Form1->ClientWidth(), 1151); // the layout's client width, whatever the frame
    EXPECT_EQ(Form1->Button3->Height(), 25);
    EXPECT_EQ(Form1->Button30->geometry(), QRect(610, 135, 219, 25));
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form1->Label46, Form1->Label58, Form1->Button26})
        EXPECT_TRUE(Shown(control)) << control->objectName().toStdString();
    EXPECT_FALSE(Shown(Form1->Panel3));
    EXPECT_FALSE(Shown(Form1->Label101));
    EXPECT_EQ(Presses.size(), 0u); // neither switch recomputes
}

// Each row: the slider, its panel field and station entry with their texts after one step (or
// a drag), and the noise temperature that follows a noise figure.
TEST_F(TEvaluationMode, UserScrollCalculatesBeforeAndAfterTheNewValue) {
    const struct {
        TScrollBar* Slider;
        int DragTo; // 0: one step to the right
        TEdit* PanelField;
        TEdit* Entry;
        const char* Before;
        const char* After;
        TEdit* NoiseTemperature;
        const char* Temperature;
    } cases[] = {
        {Form1->ScrollBar1, 0, Form1->Edit49, Form1->Edit19, "10", "11", nullptr, ""},
        {Form1->ScrollBar2, 0, Form1->Edit48, Form1->Edit13, "35.7", "36", nullptr, ""},
        {Form1->ScrollBar3, 0, Form1->Edit43, Form1->Edit6, "20", "20.01", nullptr, ""},
        {Form1->ScrollBar4, 0, Form1->Edit38, Form1->Edit5, "0.5", "0.51", Form1->Edit37, "36"},
        {Form1->ScrollBar5, 0, Form1->Edit41, Form1->Edit9, "5", "5.01", Form1->Edit42, "629"},
        {Form1->ScrollBar6, 0, Form1->Edit50, Form1->Edit36, "2500", "3E+3", nullptr, ""},
        {Form1->ScrollBar6, 150, Form1->Edit50, Form1->Edit36, "3E+3", "2E+2", nullptr, ""},
        {Form1->ScrollBar7, 0, Form1->Edit46, Form1->Edit7, "0.5", "0.51", nullptr, ""},
        {Form1->ScrollBar8, 0, Form1->Edit47, Form1->Edit8, "0.7", "0.71", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Slider->Name().toStdString() + " to " + c.After);
        Presses.clear();
        const auto watched = WatchedEntries();
        const auto entryIndex =
            std::find(watched.begin(), watched.end(), c.Entry) - watched.begin();
        ASSERT_EQ(c.Entry->Text(), c.Before);
        if (c.DragTo)
            c.Slider->setSliderPosition(c.DragTo);
        else
            QTest::keyClick(c.Slider, Qt::Key_Right);

        EXPECT_EQ(c.PanelField->Text(), c.After);
        EXPECT_EQ(c.Entry->Text(), c.After);
        if (c.NoiseTemperature) {
            EXPECT_EQ(c.NoiseTemperature->Text(), c.Temperature);
        }
        ASSERT_EQ(Presses.size(), 2u);
        EXPECT_EQ(Presses[0][entryIndex], c.Before);
        EXPECT_EQ(Presses[1][entryIndex], c.After);
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TEvaluationMode, SliderPlacedFromCodeDoesNothingElse) {
    for (TScrollBar* slider : Sliders())
        slider->SetPosition(slider->Position() + 1);
    EXPECT_EQ(Presses.size(), 0u);
    EXPECT_EQ(Form1->Edit46->Text(), "0.5");
    EXPECT_EQ(Form1->Edit7->Text(), "0.5");
}

TEST_F(TEvaluationMode, ResetReturnsToTheLoadedValuesAndCalculates) {
    QTest::keyClick(Form1->ScrollBar7, Qt::Key_Right);
    QTest::keyClick(Form1->ScrollBar2, Qt::Key_Right);
    QTest::keyClick(Form1->ScrollBar4, Qt::Key_Right);
    Form1->ScrollBar6->setSliderPosition(150);
    ASSERT_EQ(Form1->Edit7->Text(), "0.51");
    Presses.clear();

    Form1->Button48->Click();
    ASSERT_EQ(Presses.size(), 1u);
    EXPECT_EQ(Presses[0], QStringList({"10", "35.7", "20", "0.5", "5", "2500", "0.5", "0.7"}));

    const struct {
        TEdit* Entry;
        const char* EntryText;
        TEdit* PanelField;
        const char* PanelText;
        TScrollBar* Slider;
        int Position;
    } rows[] = {
        {Form1->Edit6, "20", Form1->Edit43, "20", Form1->ScrollBar3, 2000},
        {Form1->Edit13, "35.7", Form1->Edit48, "35.7", Form1->ScrollBar2, 35},
        {Form1->Edit19, "10", Form1->Edit49, "10", Form1->ScrollBar1, 10},
        {Form1->Edit5, "0.5", Form1->Edit38, "0.5", Form1->ScrollBar4, 50},
        {Form1->Edit54, "35.4", Form1->Edit37, "35.4", nullptr, 0},
        {Form1->Edit9, "5", Form1->Edit41, "5", Form1->ScrollBar5, 500},
        {Form1->Edit55, "627.1", Form1->Edit42, "627.1", nullptr, 0},
        {Form1->Edit36, "2500", Form1->Edit50, "2.5E+3", Form1->ScrollBar6, 2500},
        {Form1->Edit7, "0.5", Form1->Edit46, "0.5", Form1->ScrollBar7, 50},
        {Form1->Edit8, "0.7", Form1->Edit47, "0.7", Form1->ScrollBar8, 70},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Entry->Name().toStdString());
        EXPECT_EQ(row.Entry->Text(), row.EntryText);
        EXPECT_EQ(row.PanelField->Text(), row.PanelText);
        if (row.Slider) {
            EXPECT_EQ(row.Slider->Position(), row.Position);
        }
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

// The reset's panel pattern shows 0 as an empty field; the slider goes to 0 and the reset
// carries on with the other rows.
TEST_F(TEvaluationMode, ResetOfAZeroValueLeavesItsPanelFieldEmpty) {
    Form1->Edit19->SetText("0");
    Form1->Edit7->SetText("0");
    Form1->Button44->Click();
    QTest::keyClick(Form1->ScrollBar1, Qt::Key_Right);
    QTest::keyClick(Form1->ScrollBar8, Qt::Key_Right);
    Dialogs.Reset();

    Form1->Button48->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->Edit19->Text(), "0");
    EXPECT_EQ(Form1->Edit49->Text(), "");
    EXPECT_EQ(Form1->ScrollBar1->Position(), 0);
    EXPECT_EQ(Form1->Edit46->Text(), "0.0");
    EXPECT_EQ(Form1->Edit8->Text(), "0.7"); // a later row is reset too
    EXPECT_EQ(Form1->ScrollBar8->Position(), 70);
}

// What the program writes into the panel is no change of the station: the results of the last
// calculation stay. (The reset here writes the entries with the texts they hold.)
TEST_F(TEvaluationMode, PanelWrittenByTheProgramKeepsTheResults) {
    Form1->Edit21->SetText("61.7");
    Form1->ListBox1->AddItem("B0329+54");
    Form1->SortState = ssSorted;
    for (TButton* button : {Form1->Button30, Form1->Button33, Form1->Button59})
        button->SetEnabled(true);

    Form1->Button44->Click();
    Form1->Button45->Click();
    EXPECT_EQ(Form1->Edit21->Text(), "61.7");
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 1);
    EXPECT_EQ(Form1->SortState, ssSorted);
    for (TButton* button : {Form1->Button30, Form1->Button33, Form1->Button59})
        EXPECT_TRUE(button->Enabled()) << button->Name().toStdString();
}

TEST_F(TEvaluationMode, LoadStopsAtAnEntryThatIsNoNumber) {
    Form1->Edit7->SetText("0,5");
    Dialogs.Reset();
    InitialValues.fill(0);
    Form1->Button44->Click();
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
    EXPECT_EQ(Dialogs.Texts()[0], "'0,5' is not a valid floating point value");
    EXPECT_FLOAT_EQ(InitialValues[7], 2500); // the rows before it were loaded ...
    EXPECT_FLOAT_EQ(InitialValues[9], 0);    // ... and none after it
}

TEST_F(TEvaluationMode, YFactorWindowOpensOnlyInsideTheSolarFluxRange) {
    const QString rangeMessage =
        "Please note that the Sun noise is only calculated in the interval 245Mhz - 15400Mhz "
        "that are the limits of NOAA RSTN \n(Radio Solar Telescope Network)";
    const struct {
        const char* Frequency;
        bool Opens;
    } cases[] = {{"244.9", false}, {"245", true}, {"15400", true}, {"15400.1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frequency);
        Form35->Hide();
        Form35->StringGrid1->SetCells(0, 0, "Date");
        Form35->StringGrid1->SetCells(Form35->StringGrid1->ColCount() - 1, 11, "7.5");
        Form35->StringGrid1->SetCells(1, 12, "kept");
        Form35->Edit2->SetText("1.2");
        Form35->Button12->SetEnabled(true);
        Form1->Edit4->SetText(c.Frequency);
        Form1->Button30->SetEnabled(true);
        Form1->Button33->SetEnabled(true);
        Form1->SunNoiseRefresh = false;
        Dialogs.Reset();

        Form1->Button30->Click();
        EXPECT_DOUBLE_EQ(Form1->Frequency, QString(c.Frequency).toDouble());
        EXPECT_EQ(Form35->isVisible(), c.Opens);
        if (c.Opens) {
            EXPECT_EQ(Dialogs.Texts(), QStringList());
            EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "");
            EXPECT_EQ(Form35->StringGrid1->Cells(Form35->StringGrid1->ColCount() - 1, 11), "");
            EXPECT_EQ(Form35->StringGrid1->Cells(1, 12), "kept");
            EXPECT_EQ(Form35->Edit2->Text(), "");
            EXPECT_FALSE(Form35->Button12->Enabled());
            EXPECT_TRUE(Form1->SunNoiseRefresh);
        } else {
            EXPECT_EQ(Dialogs.Texts(), QStringList({rangeMessage}));
            EXPECT_FALSE(Form1->Button30->Enabled());
            EXPECT_FALSE(Form1->Button33->Enabled());
            EXPECT_EQ(Form35->Edit2->Text(), "1.2");
            EXPECT_FALSE(Form1->SunNoiseRefresh);
        }
    }
}

TEST_F(TPulsarModeLaunchers, PulsarModeOpensTheYFactorWindowAtAnyFrequency) {
    Form1->Edit4->SetText("100");
    Form1->Button30->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_TRUE(Form35->isVisible());
}

TEST_F(TPulsarModeLaunchers, SefdWindowShowsTheStationsCaseReadOnly) {
    Form1->Edit57->SetText("1234");
    Form1->Button61->Click();

    EXPECT_EQ(Form59->Edit1->Text(), "1234");
    EXPECT_EQ(Form59->Edit6->Text(), "1234");
    EXPECT_EQ(Form59->Edit7->Text(), "3");
    EXPECT_EQ(Form59->Edit2->Text(), "3600");
    EXPECT_EQ(Form59->Edit3->Text(), "2000");
    EXPECT_EQ(Form59->Edit4->Text(), "10");
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form59->Edit1, Form59->Edit5, Form59->Edit7, Form59->Button2, Form59->Button5,
             Form59->Label1, Form59->Label9, Form59->Label11, Form59->Label13, Form59->Label28,
             Form59->Label41, Form59->Label142})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(Form59->isVisible());
}
