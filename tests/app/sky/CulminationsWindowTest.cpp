// The culminations window: its zone texts, the list of an object's culminations and its toggle.

#include "SkyFixture.h"

#include "CulminationsWindow.h"
#include "TestSupport.h"

#include <QtTest/QTest>

namespace {
QStringList CulminationRow(int item) {
    TListView* list = Form34->ListView1;
    return {list->ItemCaption(item), list->SubItem(item, 0), list->SubItem(item, 1),
            list->SubItem(item, 2)};
}
} // namespace

TEST_F(TSkyTest, CulminationWindowShowsTheZoneItWasBuiltIn) {
    EXPECT_EQ(Form34->ZoneState, tzsStandard);
    EXPECT_EQ(Form34->Edit1->Text(), "Daylight Saving starts on the Fifth Sunday of March");
    EXPECT_EQ(Form34->Edit2->Text(), "Daylight Saving ends on the Fifth Sunday of October");
    EXPECT_EQ(Form34->Edit3->Text(), "Current time Zone Bias : -1 hours");
    EXPECT_EQ(Form34->Edit5->Text(), "Current Time Zone Name: W. Europe Standard Time (Not DST)");
    EXPECT_EQ(Form34->Label1->Caption(),
              "Please note that above table is calculated assuming DST NOT ACTIVE");
}

TEST_F(TSkyTest, CulminationWindowInAZoneWithoutRules) {
    PinZone(ZoneWithoutRules());
    const QString layoutNote = TForm34().Label1->Caption();
    App->CreateForm(Form34);
    EXPECT_EQ(Form34->ZoneState, tzsUnknown);
    EXPECT_EQ(Form34->Edit1->Text(), "Daylight Saving is not used in this time zone");
    EXPECT_EQ(Form34->Edit2->Text(), "Daylight Saving is not used in this time zone");
    EXPECT_EQ(Form34->Label1->Caption(), layoutNote);
}

TEST_F(TSkyTest, CulminationsOfAnObject) {
    SelectPulsar("B0329+54");
    QTest::mouseClick(Form1->Button32, Qt::LeftButton);
    EXPECT_TRUE(Form34->Visible());
    EXPECT_EQ(Form34->Caption(), "Next 30 culminations - THIS CAN TAKE SOME TIME !");
    EXPECT_EQ(Form34->ListView1->ColumnCount(), 0);

    Form34->ListView1->AddItem("left from before");     // each list is built from nothing
    QTest::mouseClick(Form34->Button2, Qt::LeftButton); // "Sun"
    TListView* list = Form34->ListView1;
    ASSERT_EQ(list->ColumnCount(), 4);
    const struct {
        const char* Caption;
        int Width;
        TAlignment Alignment;
    } columns[] = {{"Date Time ( UTC )", 231, taLeftJustify},
                   {"Date Time ( Local )", 231, taLeftJustify},
                   {"Azimuth ( Deg.)", 146, taRightJustify},
                   {"Elevation  (Deg.)", 146, taRightJustify}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list->ColumnCaption(c), columns[c].Caption);
        ExpectColumnWidth(*list, c, columns[c].Width);
        EXPECT_EQ(list->ColumnAlignment(c), columns[c].Alignment);
    }
    ASSERT_EQ(list->ItemCount(), 30);
    EXPECT_EQ(CulminationRow(0), QStringList({"Sat Feb 22 11:48:12 2025\n",
                                              "Sat Feb 22 12:48:12 2025\n", "180.10", "27.19"}));
    Grab(Form34, "Form34-culminations-sun");
}

TEST_F(TSkyTest, CulminationSearchThatFindsNothingEndsWithAMessage) {
    Form1->ObserverLatitude = 70;
    Form34->Open();
    QTest::mouseClick(Form34->Button6, Qt::LeftButton); // "Sagittarius-A"
    ASSERT_EQ(Form34->ListView1->ItemCount(), 1);
    EXPECT_EQ(Form34->ListView1->ItemCaption(0),
              "No culmination above the horizon within one year");
    EXPECT_TRUE(Dialogs.Texts().isEmpty());
    Grab(Form34, "Form34-no-culmination");
}

TEST_F(TSkyTest, CulminationWindowToggleAndExit) {
    Form34->Open();
    QTest::mouseClick(Form34->Button9, Qt::LeftButton);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form34->Button9->Caption(), "Show main screen");
    EXPECT_FALSE(Form34->Button8->Enabled());
    QTest::mouseClick(Form34->Button9, Qt::LeftButton);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form34->Button9->Caption(), "Hide main screen");
    EXPECT_TRUE(Form34->Button8->Enabled());

    // Closed from its frame while it hides the main window, it shows the main window again.
    Form34->Button9->Click();
    Form34->close();
    EXPECT_FALSE(Form34->Visible());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(Form34->MainScreen.MainScreenShown());

    Form34->Open();
    Form1->Hide();
    QTest::mouseClick(Form34->Button8, Qt::LeftButton);
    EXPECT_FALSE(Form34->Visible());
    EXPECT_TRUE(Form1->Visible());
}
