// The main window's 'i' buttons, "Rev.  History" and "Help".

#include "MainWindowTest.h"

#include "ExplanationWindows.h"
#include "ReleaseHistoryWindow.h"
#include "SorvanForms.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {
class TInfoButtons : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteSettings();
        WriteCatalogue();
        ASSERT_FALSE(Start());
        CreateSecondaryForms(*App);
    }
};
} // namespace

TEST_F(TInfoButtons, EachOpensItsExplanationOnce) {
    const struct {
        TButton* button;
        const char* caption;
    } cases[] = {
        {Form1->Button5, "Effective antenna aperture"},
        {Form1->Button8, "Dish Gain"},
        {Form1->Button7, "Far Field"},
        {Form1->Button29, "HPBW"},
        {Form1->Button10, "T System"},
        {Form1->Button9, "System noise figure"},
        {Form1->Button40, "G/T ratio"},
        {Form1->Button41, "Noise floor"},
        {Form1->Button49, "SEFD"},
        {Form1->Button6, "MDS"},
        {Form1->Button17, "Ks Sensitivity constant"},
        {Form1->Button12, "T Sky"},
        {Form1->Button11, "T Spillover"},
        {Form1->Button13, "T Atmosphere"},
        {Form1->Button38, "Pulsar Period"},
        {Form1->Button16, "Pulse width"},
        {Form1->Button15, "Pulsar Dispersion measure"},
        {Form1->Button21, "Pulsar flow @400 MHz"},
        {Form1->Button22, "Pulsar flow @ 1,400 Mhz"},
        {Form1->Button56, "Pulsar flow @ 3000 Mhz"},
        {Form1->Button37, "Distance"},
        {Form1->Button39, "Age"},
        {Form1->Button14, "Pulsar Max integration bandwidth allowed without de-dispersion"},
        {Form1->Button27, "Expected system S/N ratio for the specific Pulsar"},
    };
    for (const auto& c : cases) {
        auto visibleWithCaption = [&] {
            int n = 0;
            for (TForm* form : App->Forms())
                n += form->isVisible() && form->windowTitle() == c.caption;
            return n;
        };
        EXPECT_EQ(visibleWithCaption(), 0) << c.caption;
        c.button->Click();
        c.button->Click();
        EXPECT_EQ(visibleWithCaption(), 1) << c.caption;
    }
}

// The SEFD and S3000 windows come to the front when pressed again; the others stay where they
// are in the window order.
TEST_F(TInfoButtons, OnlySefdAndS3000ComeToTheFrontWhenOpenAlready) {
    const auto activate = [](TForm* window) {
        window->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), window);
    };
    const struct {
        TButton* button;
        TForm* window;
        bool raised;
    } cases[] = {{Form1->Button49, Form55, true},
                 {Form1->Button56, Form58, true},
                 {Form1->Button5, Form11, false}};
    Form1->Button8->Click(); // another window to lie behind
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->Caption().toStdString());
        c.button->Click();
        activate(Form18);
        c.button->Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow() == c.window, c.raised);
        EXPECT_TRUE(c.window->isVisible());
    }
}

TEST_F(TInfoButtons, HistoryAndHelp) {
    Form1->Button4->Click();
    EXPECT_TRUE(Form12->isVisible());

    // A manual that cannot be opened is named with its full path, to be opened by hand.
    const QString path = QDir::current().absoluteFilePath("SorvanManual.pdf");
    const struct {
        const char* Name;
        bool OnFile;
        bool Opens;
        QStringList Opened;
        QStringList Texts;
    } cases[] = {
        {"opened", true, true, {"SorvanManual.pdf"}, {}},
        {"no program for it",
         true,
         false,
         {"SorvanManual.pdf"},
         {"No program was found to open the user manual. You may open it with a PDF viewer:\n" +
          path}},
        {"missing",
         false,
         true,
         {},
         {"The user manual is not on file or cannot be read:\n" + path}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove("SorvanManual.pdf");
        if (c.OnFile)
            WriteFile("SorvanManual.pdf", "%PDF-1.4\n");
        Dialogs.Reset();
        Dialogs.SetDocumentsOpen(c.Opens);
        Form1->Button42->Click();
        EXPECT_EQ(Dialogs.OpenedDocuments(), c.Opened);
        EXPECT_EQ(Dialogs.Texts(), c.Texts);
    }
}
