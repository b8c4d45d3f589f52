// The two list windows and the creation of the windows after the main window.

#include "MainWindowTest.h"

#include "CulminationsWindow.h"
#include "LocationWindow.h"
#include "NoiseSourceTrackingWindow.h"
#include "ObjectSelectionWindow.h"
#include "PulsarListWindow.h"
#include "SefdCalculatorWindow.h"
#include "SortingWindow.h"
#include "SorvanForms.h"
#include "SourceYFactorWindow.h"
#include "SunNoiseWindow.h"
#include "TestSupport.h"
#include "TrackingTableWindow.h"
#include "TrackingWindow.h"

#include <QtTest/QTest>

namespace {
class TListWindows : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteCatalogue();
        WriteSettings();
        ASSERT_EQ(Start(), std::nullopt);
        Form1->SetVisible(true);
    }
};
} // namespace

TEST_F(TListWindows, TrackingTableWindowHidesAndShowsTheMainWindow) {
    App->CreateForm(Form13);
    EXPECT_TRUE(Form13->MainScreenShown);
    Form13->Show();

    QTest::mouseClick(Form13->Button2, Qt::LeftButton);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form13->Button2->Caption(), "Show main screen");
    EXPECT_FALSE(Form13->Button1->Enabled());
    EXPECT_FALSE(Form13->MainScreenShown);
    // "Exit" cannot be pressed while the main window is hidden.
    QTest::mouseClick(Form13->Button1, Qt::LeftButton);
    EXPECT_TRUE(Form13->Visible());

    // A filler hides and shows the window again: the toggle keeps its state.
    Form13->Hide();
    Form13->Show();
    EXPECT_EQ(Form13->Button2->Caption(), "Show main screen");

    QTest::mouseClick(Form13->Button2, Qt::LeftButton);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form13->Button2->Caption(), "Hide main screen");
    EXPECT_TRUE(Form13->Button1->Enabled());
    EXPECT_TRUE(Form13->MainScreenShown);

    Form1->Hide();
    QTest::mouseClick(Form13->Button1, Qt::LeftButton);
    EXPECT_FALSE(Form13->Visible());
    EXPECT_TRUE(Form1->Visible());
    Grab(Form13, "Form13-tracking-table");
}

TEST_F(TListWindows, ClosingTheTrackingTableFromItsFrameBringsTheMainWindowBack) {
    App->CreateForm(Form13);
    Form13->Show();
    Form13->Button2->Click();
    ASSERT_FALSE(Form1->Visible());
    Form13->close(); // the frame's close button
    EXPECT_FALSE(Form13->Visible());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(Form13->MainScreenShown);
    EXPECT_EQ(Form13->Button2->Caption(), "Hide main screen");
    EXPECT_TRUE(Form13->Button1->Enabled());
}

TEST_F(TListWindows, PulsarListWindowExitShowsTheMainWindow) {
    App->CreateForm(Form30);
    EXPECT_EQ(Form30->Label1->Caption(), "Sorted by NAME");
    EXPECT_EQ(Form30->Label3->Caption(), "Frequency  : ");
    EXPECT_EQ(Form30->Label4->Caption(), "Mhz");
    EXPECT_EQ(Form30->ClientWidth(), 1089);
    EXPECT_EQ(Form30->ClientHeight(), 619);
    Form30->Show();
    Form1->Hide();
    QTest::mouseClick(Form30->Button2, Qt::LeftButton);
    EXPECT_FALSE(Form30->Visible());
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(TListWindows, WindowsAfterTheMainWindowAreCreatedInTheProgramsOrder) {
    CreateSecondaryForms(*App);
    QStringList names;
    for (TForm* form : App->Forms())
        names << form->objectName();
    EXPECT_EQ(names,
              QStringList({"Form1",  "Form2",  "Form4",  "Form5",  "Form6",  "Form7",  "Form8",
                           "Form11", "Form12", "Form13", "Form17", "Form18", "Form19", "Form20",
                           "Form21", "Form23", "Form24", "Form25", "Form26", "Form27", "Form28",
                           "Form29", "Form30", "Form34", "Form35", "Form36", "Form38", "Form39",
                           "Form40", "Form41", "Form42", "Form46", "Form47", "Form48", "Form49",
                           "Form50", "Form51", "Form53", "Form55", "Form57", "Form58", "Form59"}));
    EXPECT_EQ(App->MainForm(), Form1);
    for (TForm* form : App->Forms())
        EXPECT_EQ(form->Visible(), form == Form1) << form->objectName().toStdString();
    EXPECT_EQ(Form13->ClientWidth(), 706);
    EXPECT_EQ(Form13->ClientHeight(), 719);
}
