#pragma once
// The dialog service: every message box, the file-save dialog, opening a document with its
// program and ending the process go through one replaceable object. It needs no windows: a
// window-free program gets TConsoleDialogs (messages on standard error, questions answered with
// their default button, save dialogs cancelled); the forms kit's application installs the
// desktop's own (TDesktopDialogs, FormsDialogs.h) when it starts; tests install
// TScriptedDialogs, which answers from a script, records what was shown and never blocks.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Results of a box, with the original framework's values.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The buttons of a question box.
enum TMessageButtons { mbOK, mbYesNo, mbYesNoCancel };

// What kind of box was shown.
enum TDialogKind { dkNotice, dkError, dkQuestion };

// A file-save dialog: title, folder to open in, typed file masks (names and masks side by
// side) with the selected one (from 1) and the proposed file name. OnTypeChange is told the
// newly selected type (from 1) and the name typed so far, and returns the name to put back.
struct TSaveDialogRequest {
    QString Title;
    QString InitialDir;
    QStringList FilterNames;
    QStringList FilterMasks;
    int FilterIndex = 1;
    QString FileName;
    std::function<QString(int FilterIndex, const QString& TypedName)> OnTypeChange;
};

// Accepted or not, FileName and FilterIndex are the dialog's last state; ErrorCode is a
// platform error of the dialog itself (0 when none).
struct TSaveDialogResult {
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 1;
    int ErrorCode = 0;
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // A notice with one OK button, titled with the application's title.
    virtual void Notice(const QString& text) = 0;
    // The default error display: a box with the message of an exception and an OK button.
    virtual void ErrorBox(const QString& message) = 0;
    // A question; returns the button chosen.
    virtual TModalResult Question(const QString& text, const QString& title,
                                  TMessageButtons buttons, TModalResult defaultButton) = 0;
    virtual TSaveDialogResult SaveFile(const TSaveDialogRequest& request) = 0;
    // Opens a document (relative to the working folder) with its associated program; false
    // when no program could be started to open it.
    virtual bool OpenDocument(const QString& fileName) = 0;
    // Ends the process with the exit code. A service that returns instead (tests) leaves the
    // caller to unwind with EProcessHalt.
    virtual void Halt(int exitCode) = 0;
};

// Thrown, in place of ending the process, by Halt when the dialog service does not end the
// process itself (the scripted service of the tests). Not an std::exception, so that handlers
// catching errors do not catch it; the event guards and the application object stop it.
class EProcessHalt {
public:
    explicit EProcessHalt(int exitCode) : ExitCode(exitCode) {}
    int ExitCode;
};

// The service in force: the one installed with SetDialogService, else the default.
TDialogService& Dialogs();
// Installs a service (nullptr: the default again); returns the one it replaces, or nullptr
// when that was the default. The caller keeps ownership.
TDialogService* SetDialogService(TDialogService* service);
// Makes service the default (nullptr: TConsoleDialogs again); returns the default it
// replaces, nullptr for TConsoleDialogs. The forms kit's application makes the desktop's own
// service the default while it lives.
TDialogService* SetDefaultDialogService(TDialogService* service);

// The title of the boxes: the application's display name, else its name.
QString ApplicationTitle();

// Shortcuts the windows call.
void ShowMessage(const QString& text);
TModalResult MessageBox(const QString& text, const QString& title, TMessageButtons buttons,
                        TModalResult defaultButton);
// Yes/No with No as the default; true for Yes.
bool AskYesNo(const QString& text, const QString& title);
bool OpenDocument(const QString& fileName);
// Ends the process with the exit code, at once: nothing after the call runs.
[[noreturn]] void Halt(int exitCode);

// The default of a program without windows: notices and errors are written to standard error,
// a question gets its default button, a save dialog is cancelled, a document is opened by the
// desktop's shell (ShellOpenDocument), and Halt ends the process at once.
class TConsoleDialogs : public TDialogService {
public:
    void Notice(const QString& text) override;
    void ErrorBox(const QString& message) override;
    TModalResult Question(const QString& text, const QString& title, TMessageButtons buttons,
                          TModalResult defaultButton) override;
    TSaveDialogResult SaveFile(const TSaveDialogRequest& request) override;
    bool OpenDocument(const QString& fileName) override;
    void Halt(int exitCode) override;
};

// One box as the scripted service saw it.
struct TShownDialog {
    TDialogKind Kind = dkNotice;
    QString Text;
    QString Title;
    TMessageButtons Buttons = mbOK;
    TModalResult DefaultButton = mrOk;
    TModalResult Answer = mrOk;
    bool Scripted = false; // the answer came from the script (not the default button)
};

// The tests' service: questions take their answers from a queue (an unscripted question gets
// its default button), save dialogs take queued file names, and everything is recorded.
class TScriptedDialogs : public TDialogService {
public:
    // The answer of the next question.
    void QueueAnswer(TModalResult answer);
    // The next save dialog accepts this name (and this type, from 1; 0 keeps the proposed).
    void QueueSaveFile(const QString& fileName, int filterIndex = 0);
    // The next save dialog is cancelled.
    void QueueSaveCancel();
    // Whether OpenDocument reports a program started for the document (true until set, and
    // after Reset); the document is recorded either way.
    void SetDocumentsOpen(bool open) { FDocumentsOpen = open; }

    const std::vector<TShownDialog>& Shown() const { return FShown; }
    // The texts of the boxes shown, in order.
    QStringList Texts() const;
    // The last box shown (nullptr when none).
    const TShownDialog* Last() const;
    int PendingAnswers() const { return static_cast<int>(FAnswers.size()); }
    int UnscriptedQuestions() const { return FUnscripted; }
    const std::vector<TSaveDialogRequest>& SaveRequests() const { return FSaveRequests; }
    const QStringList& OpenedDocuments() const { return FOpened; }
    // The exit code of the first Halt, if any.
    std::optional<int> ExitCode() const { return FExitCode; }
    // Forgets everything shown and every queued answer; documents open again.
    void Reset();

    void Notice(const QString& text) override;
    void ErrorBox(const QString& message) override;
    TModalResult Question(const QString& text, const QString& title, TMessageButtons buttons,
                          TModalResult defaultButton) override;
    TSaveDialogResult SaveFile(const TSaveDialogRequest& request) override;
    bool OpenDocument(const QString& fileName) override;
    void Halt(int exitCode) override;

private:
    struct TSaveAnswer {
        bool Accept;
        QString FileName;
        int FilterIndex;
    };
    std::vector<TShownDialog> FShown;
    std::deque<TModalResult> FAnswers;
    std::deque<TSaveAnswer> FSaveAnswers;
    std::vector<TSaveDialogRequest> FSaveRequests;
    QStringList FOpened;
    std::optional<int> FExitCode;
    int FUnscripted = 0;
    bool FDocumentsOpen = true;
};
