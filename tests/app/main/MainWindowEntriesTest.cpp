// Station entries of the main window: the checks on every change, the invalidation of the
// last results, the two antenna layouts and the two modes.

#include "MainWindowTest.h"

#include "SourceYFactorWindow.h"
#include "SunNoiseWindow.h"
#include "TestSupport.h"

#include <QtTest/QTest>

namespace {

class TStationEntries : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteCatalogue();
        WriteSettings();
        ASSERT_EQ(Start(), std::nullopt);
        Dialogs.Reset();
    }
    // Types text over the whole entry, as a user would.
    static void TypeOver(TEdit* entry, const QString& text) {
        entry->selectAll();
        QTest::keyClicks(entry, text);
    }
};
} // namespace

TEST_F(TStationEntries, TextThatIsNoNumberIsRefusedAtEveryChange) {
    TypeOver(Form1->Edit4, "0,5");
    EXPECT_EQ(Dialogs.Texts(), QStringList({SeparatorMessage, SeparatorMessage}));
    EXPECT_FALSE(Form1->Button3->Enabled());

    Dialogs.Reset();
    Form1->Edit4->Clear();
    EXPECT_EQ(Dialogs.Texts(), QStringList({SeparatorMessage}));

    Dialogs.Reset();
    TypeOver(Form1->Edit4, "430");
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_TRUE(Form1->Button3->Enabled());
}

TEST_F(TStationEntries, NoiseFiguresAndEfficiencyAreCutToTheirLimits) {
    TypeOver(Form1->Edit5, "12");
    EXPECT_EQ(Form1->Edit5->Text(), "10");
    EXPECT_EQ(Form1->Edit54->Text(), "2610");
    TypeOver(Form1->Edit9, "25");
    EXPECT_EQ(Form1->Edit9->Text(), "20");
    EXPECT_EQ(Form1->Edit55->Text(), "28710");
    EXPECT_EQ(Dialogs.Texts(), QStringList()); // only the efficiency says so

    TypeOver(Form1->Edit2, "120");
    EXPECT_EQ(Form1->Edit2->Text(), "100");
    EXPECT_EQ(Dialogs.Texts(), QStringList({"ERROR: The value must be <=100"}));
}

TEST_F(TStationEntries, EvaluationBandwidthChecksTheIntegrationBandwidth) {
    Form1->Edit12->SetText("2 MHz");
    Dialogs.Reset();
    Form1->Edit36->SetText("3000");
    EXPECT_EQ(Dialogs.Texts(), QStringList({SeparatorMessage}));
}

TEST_F(TStationEntries, AcceptedChangeClearsTheResults) {
    Form1->SortState = ssSorted;
    Form1->Edit21->SetText("61.7");
    Form1->Edit26->SetText("Any !");
    Form1->ListBox1->AddItem("B0329+54");
    for (TButton* button : {Form1->Button18, Form1->Button28, Form1->Button59})
        button->SetEnabled(true);

    Form1->Edit13->SetText("12");
    EXPECT_EQ(Form1->Edit21->Text(), "");
    EXPECT_EQ(Form1->Edit26->Text(), "");
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 0);
    EXPECT_EQ(Form1->SortState, ssResortPending);
    for (TButton* button : {Form1->Button18, Form1->Button28, Form1->Button59})
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
}

TEST_F(TStationEntries, YFactorWindowsCloseOnlyOnceACalculationHasRun) {
    App->CreateForm(Form35);
    App->CreateForm(Form36);
    Form35->Show();
    Form36->Show();
    Form1->Edit13->SetText("12");
    EXPECT_TRUE(Form35->Visible());
    EXPECT_TRUE(Form36->Visible());

    FirstCalculationPending = false;
    Form1->Edit13->SetText("13");
    EXPECT_FALSE(Form35->Visible());
    EXPECT_FALSE(Form36->Visible());
}

TEST_F(TStationEntries, OtherAntennaTakesTheLastGainWithTwoDecimals) {
    const struct {
        double Gain;
        const char* Shown;
    } cases[] = {{0, "30.00"}, {27.456, "27.46"}};
    for (const auto& c : cases) {
        Form1->RadioButton3->SetChecked(true);
        Form1->AntennaGain = c.Gain;
        Form1->RadioButton4->SetChecked(true);
        EXPECT_EQ(Form1->Edit1->Text(), c.Shown);
        EXPECT_EQ(Form1->Label1->Caption(), "Antenna gain");
        EXPECT_EQ(Form1->Label19->Caption(), "dBi");
        EXPECT_FALSE(Form1->Edit2->Visible());
        EXPECT_FALSE(Form1->Edit27->Visible());
        EXPECT_FALSE(Form1->Button17->Visible());
        EXPECT_TRUE(Form1->Edit16->Visible());
        EXPECT_EQ(Form1->Edit16->y(), 314);
        EXPECT_EQ(Form1->Edit1->y(), 245);
        EXPECT_FALSE(Form1->ComboBox1->Enabled());
    }
    Form1->RadioButton3->SetChecked(true);
    EXPECT_EQ(Form1->Label1->Caption(), "Dish diameter");
    EXPECT_EQ(Form1->Edit16->y(), 206);
    EXPECT_EQ(Form1->Edit1->y(), 218);
    EXPECT_TRUE(Form1->Edit27->Visible());
    EXPECT_TRUE(Form1->Button17->Visible());
}

TEST_F(TStationEntries, ModeButtonsSwapThePanelAndTheRows) {
    Form1->Button43->Click();
    EXPECT_TRUE(Form1->EvaluationMode);
    EXPECT_EQ(Form1->Panel3->geometry(), QRect(601, 177, 539, 420));
    EXPECT_TRUE(Form1->Panel3->Visible());
    EXPECT_TRUE(Form1->Button30->Enabled());
    EXPECT_FALSE(Form1->Button61->Visible());
    EXPECT_TRUE(Form1->Edit36->Visible());
    EXPECT_FALSE(Form1->Edit17->Visible()); // MDS
    EXPECT_FALSE(Form1->Edit57->Visible()); // SEFD
    EXPECT_FALSE(Form1->Button43->Enabled());
    EXPECT_TRUE(Form1->Button47->Enabled());

    Form1->Button47->Click();
    EXPECT_TRUE(Form1->PulsarMode);
    EXPECT_FALSE(Form1->Panel3->Visible());
    EXPECT_EQ(Form1->Button30->geometry(), QRect(610, 135, 219, 25));
    EXPECT_FALSE(Form1->Button30->Enabled());
    EXPECT_TRUE(Form1->Button61->Visible());
    EXPECT_TRUE(Form1->Edit11->Visible());
    EXPECT_TRUE(Form1->Edit17->Visible());
    EXPECT_FALSE(Form1->Edit36->Visible());
    EXPECT_EQ(Form1->Label103->Caption(), "Pulsar mode");
}
