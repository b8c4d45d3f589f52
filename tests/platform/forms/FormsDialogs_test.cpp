// The dialog service: the scripted one the tests use, and the set-up of the desktop's boxes.

#include "FormsDialogs.h"
#include "FormsEvents.h"
#include "OsShell.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

TEST_F(TWindowTest, ScriptedDialogsAnswerFromTheScriptAndRecordEveryBox) {
    Dialogs.QueueAnswer(mrYes);
    Dialogs.QueueAnswer(mrCancel);
    ShowMessage("Bandwidth zero value is not allowed");
    EXPECT_TRUE(AskYesNo("Please confirm", "Confirm"));
    EXPECT_EQ(MessageBox("Please confirm that you want to delete Noise data base", "test title",
                         mbYesNoCancel, mrYes),
              mrCancel);
    // Unscripted: the default button, so that nothing waits.
    EXPECT_FALSE(AskYesNo("Are you sure that you want to delete all notes ?", "Pls confirm"));

    ASSERT_EQ(Dialogs.Shown().size(), 4u);
    const TShownDialog& notice = Dialogs.Shown()[0];
    EXPECT_EQ(notice.Kind, dkNotice);
    EXPECT_EQ(notice.Buttons, mbOK);
    const TShownDialog& confirm = Dialogs.Shown()[1];
    EXPECT_EQ(confirm.Kind, dkQuestion);
    EXPECT_EQ(confirm.Text, "Please confirm");
    EXPECT_EQ(confirm.Title, "Confirm");
    EXPECT_EQ(confirm.Buttons, mbYesNo);
    EXPECT_EQ(confirm.DefaultButton, mrNo);
    EXPECT_TRUE(confirm.Scripted);
    EXPECT_EQ(Dialogs.Shown()[2].Buttons, mbYesNoCancel);
    EXPECT_EQ(Dialogs.Shown()[3].Answer, mrNo);
    EXPECT_FALSE(Dialogs.Shown()[3].Scripted);
    EXPECT_EQ(Dialogs.UnscriptedQuestions(), 1);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

// The desktop's and the window-free service hand the document's full path to the shell and
// tell the caller whether a program was started for it (a desktop without a launcher starts
// none).
TEST_F(TWindowTest, DocumentOpenersReportWhetherAProgramWasStarted) {
    TDesktopDialogs desktop;
    TConsoleDialogs console;
    for (const bool started : {true, false}) {
        for (TDialogService* service : std::initializer_list<TDialogService*>{&desktop, &console}) {
            QStringList paths;
            SetShellDocumentOpener([&](const QString& path) {
                paths << path;
                return started;
            });
            EXPECT_EQ(service->OpenDocument("SorvanManual.pdf"), started);
            SetShellDocumentOpener({});
            EXPECT_EQ(paths, QStringList({QDir::current().absoluteFilePath("SorvanManual.pdf")}));
        }
    }
}

TEST_F(TWindowTest, ScriptedDialogsRecordSavesDocumentsAndTheProcessExit) {
    TSaveDialogRequest request;
    request.Title = "Save chart";
    request.InitialDir = WorkDir();
    request.FilterNames = {"Text files", "All files"};
    request.FilterMasks = {"*.txt", "*.*"};
    request.FileName = "data";
    Dialogs.QueueSaveFile(WorkFile("data.csv"), 2);
    Dialogs.QueueSaveCancel();
    const TSaveDialogResult saved = Dialogs.SaveFile(request);
    EXPECT_TRUE(saved.Accepted);
    EXPECT_EQ(saved.FileName, WorkFile("data.csv"));
    EXPECT_EQ(saved.FilterIndex, 2);
    const TSaveDialogResult cancelled = Dialogs.SaveFile(request);
    EXPECT_FALSE(cancelled.Accepted);
    EXPECT_EQ(cancelled.FileName, "data");
    ASSERT_EQ(Dialogs.SaveRequests().size(), 2u);
    EXPECT_EQ(Dialogs.SaveRequests()[0].Title, "Save chart");

    EXPECT_TRUE(OpenDocument("SorvanManual.pdf"));
    Dialogs.SetDocumentsOpen(false);
    EXPECT_FALSE(OpenDocument("SorvanManual.pdf"));
    EXPECT_EQ(Dialogs.OpenedDocuments(), QStringList({"SorvanManual.pdf", "SorvanManual.pdf"}));

    bool after = false;
    try {
        Halt(0);
        after = true;
    } catch (const EProcessHalt& halt) {
        EXPECT_EQ(halt.ExitCode, 0);
    }
    EXPECT_FALSE(after);
    EXPECT_EQ(Dialogs.ExitCode(), 0);
}

TEST(DesktopDialogs, QuestionBoxesHaveTheButtonsAndDefaultAsked) {
    const auto yesNo = TDesktopDialogs::BuildQuestion("Please confirm", "Confirm", mbYesNo, mrNo);
    EXPECT_EQ(yesNo->windowTitle(), "Confirm");
    EXPECT_EQ(yesNo->text(), "Please confirm");
    EXPECT_EQ(yesNo->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(yesNo->defaultButton(), yesNo->button(QMessageBox::No));

    const auto three =
        TDesktopDialogs::BuildQuestion("Delete?", "test title", mbYesNoCancel, mrYes);
    EXPECT_EQ(three->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(three->defaultButton(), three->button(QMessageBox::Yes));
    EXPECT_EQ(three->textFormat(), Qt::PlainText);
}
