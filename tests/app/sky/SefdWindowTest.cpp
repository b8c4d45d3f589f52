// The SEFD calculator, opened by the main window's "SEFD Analysis" and driven by typing and
// pressing.

#include "SkyFixture.h"

#include "SefdCalculatorWindow.h"

#include <QTest>

#include <gtest/gtest.h>

class TSefdWindow : public TSkyTest {
protected:
    // "SEFD Analysis" with an SEFD of 100 Jy, 10 s and 1000 kHz on the main window.
    void Launch() {
        Form1->Edit11->SetText("10");
        Form1->Edit12->SetText("1000");
        Form1->Edit57->SetText("100");
        Form1->Button61->Click();
        ASSERT_TRUE(Form59->isVisible());
        Dialogs.Reset();
    }

    // Types text over the whole entry, as a user would.
    static void TypeOver(TEdit* entry, const QString& text) {
        entry->selectAll();
        QTest::keyClicks(entry, text);
    }

    static std::vector<QWidget*> SignalToNoiseGroup() {
        return {Form59->Edit1,  Form59->Edit2,   Form59->Edit3,  Form59->Edit4,
                Form59->Edit5,  Form59->Button2, Form59->Label1, Form59->Label3,
                Form59->Label5, Form59->Label7,  Form59->Label9, Form59->Label11};
    }
    static std::vector<QWidget*> SefdGroup() {
        return {Form59->Edit6,   Form59->Edit7,    Form59->Button5, Form59->Label28,
                Form59->Label41, Form59->Label142, Form59->Label143};
    }
    static void ExpectEnabled(const std::vector<QWidget*>& group, bool enabled) {
        for (QWidget* control : group)
            EXPECT_EQ(control->isEnabled(), enabled) << control->objectName().toStdString();
    }
};

TEST_F(TSefdWindow, LauncherFillsTheEntriesWithBothGroupsOff) {
    Launch();
    EXPECT_EQ(Form59->windowTitle(), "SEFD");
    EXPECT_EQ(Form59->Edit1->Text(), "100");
    EXPECT_EQ(Form59->Edit6->Text(), "100");
    EXPECT_EQ(Form59->Edit2->Text(), "10");
    EXPECT_EQ(Form59->Edit3->Text(), "1000");
    EXPECT_EQ(Form59->Edit4->Text(), "10");
    EXPECT_EQ(Form59->Edit7->Text(), "3");
    ExpectEnabled(SignalToNoiseGroup(), false);
    ExpectEnabled(SefdGroup(), false);
    EXPECT_FALSE(Form59->Edit8->isEnabled());
    EXPECT_FALSE(Form59->Edit9->isEnabled());
    EXPECT_TRUE(Form59->Button3->isEnabled());
    EXPECT_TRUE(Form59->Button4->isEnabled());

    Form59->Button3->Click();
    ExpectEnabled(SignalToNoiseGroup(), true);
    ExpectEnabled(SefdGroup(), false);
    Form59->Button4->Click();
    ExpectEnabled(SignalToNoiseGroup(), false);
    ExpectEnabled(SefdGroup(), true);
    EXPECT_FALSE(Form59->Edit8->isEnabled());

    Form59->Button7->Click();
    EXPECT_FALSE(Form59->isVisible());
}

TEST_F(TSefdWindow, PredictsTheSignalToNoise) {
    Launch();
    Form59->Button3->Click();
    TypeOver(Form59->Edit4, "1000");
    Form59->Button2->Click();
    EXPECT_EQ(Form59->Edit5->Text(), "32");
    EXPECT_EQ(Form59->Edit9->Text(), "15");
    Grab(Form59, "SefdWindow-signal-to-noise");

    // Any change in the group empties both results.
    for (TEdit* entry : {Form59->Edit1, Form59->Edit2, Form59->Edit3, Form59->Edit4}) {
        SCOPED_TRACE(entry->objectName().toStdString());
        Form59->Button2->Click();
        ASSERT_EQ(Form59->Edit9->Text(), "15");
        QTest::keyClick(entry, '0');
        EXPECT_EQ(Form59->Edit5->Text(), "");
        EXPECT_EQ(Form59->Edit9->Text(), "");
        QTest::keyClick(entry, Qt::Key_Backspace);
    }

    // A zero divisor empties the results; so does a source of 0 mJy, which has no decibels.
    for (TEdit* entry : {Form59->Edit1, Form59->Edit2, Form59->Edit3, Form59->Edit4}) {
        SCOPED_TRACE(entry->objectName().toStdString());
        const QString kept = entry->Text();
        Form59->Button2->Click();
        TypeOver(entry, "0");
        Form59->Edit9->SetText("stale");
        Form59->Edit5->SetText("stale");
        Form59->Button2->Click();
        EXPECT_EQ(Form59->Edit9->Text(), "");
        EXPECT_EQ(Form59->Edit5->Text(), "");
        TypeOver(entry, kept);
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TSefdWindow, DerivesTheSefd) {
    Launch();
    Form59->Button4->Click();
    TypeOver(Form59->Edit6, "1000");
    Form59->Button5->Click();
    EXPECT_EQ(Form59->Edit8->Text(), "1005");
    Grab(Form59, "SefdWindow-sefd");

    for (TEdit* entry : {Form59->Edit6, Form59->Edit7}) {
        SCOPED_TRACE(entry->objectName().toStdString());
        const QString kept = entry->Text();
        Form59->Button5->Click();
        Form59->Edit5->SetText("stale");
        TypeOver(entry, "0");
        EXPECT_EQ(Form59->Edit8->Text(), "");
        EXPECT_EQ(Form59->Edit5->Text(), "");
        Form59->Edit8->SetText("stale");
        Form59->Button5->Click();
        EXPECT_EQ(Form59->Edit8->Text(), "");
        TypeOver(entry, kept);
    }
}

TEST_F(TSefdWindow, KeyFilters) {
    Launch();
    Form59->Button3->Click();
    Form59->Button4->Click();
    Form59->Button3->Click();
    for (TEdit* entry : {Form59->Edit1, Form59->Edit3, Form59->Edit4}) {
        SCOPED_TRACE(entry->objectName().toStdString());
        TypeOver(entry, "-1.5.2e");
        EXPECT_EQ(entry->Text(), "1.52");
    }
    TypeOver(Form59->Edit2, "-1.5e");
    EXPECT_EQ(Form59->Edit2->Text(), "15");
    Form59->Button4->Click();
    for (TEdit* entry : {Form59->Edit6, Form59->Edit7}) {
        SCOPED_TRACE(entry->objectName().toStdString());
        TypeOver(entry, "-0.2.5a");
        EXPECT_EQ(entry->Text(), "0.25");
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

// An entry that does not convert reaches the default error display; the results stay.
TEST_F(TSefdWindow, BadEntryRaisesAndKeepsTheResults) {
    Launch();
    Form59->Button3->Click();
    TypeOver(Form59->Edit4, "1000");
    Form59->Button2->Click();
    Form59->Edit1->SetText("");
    Form59->Edit5->SetText("32");
    Form59->Edit9->SetText("15");
    QTest::mouseClick(Form59->Button2, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
    EXPECT_EQ(Dialogs.Shown()[0].Text, "'' is not a valid floating point value");
    EXPECT_EQ(Form59->Edit5->Text(), "32");
    EXPECT_EQ(Form59->Edit9->Text(), "15");

    Form59->Button4->Click();
    TypeOver(Form59->Edit7, "3");
    Form59->Edit7->SetText(".");
    Form59->Edit8->SetText("1005");
    Dialogs.Reset();
    QTest::mouseClick(Form59->Button5, Qt::LeftButton);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"'.' is not a valid floating point value"}));
    EXPECT_EQ(Form59->Edit8->Text(), "1005");
}
