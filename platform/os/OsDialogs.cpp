// The dialog service: the service in force, the shortcuts the windows call, the window-free
// default and the scripted service of the tests.

#include "OsDialogs.h"

#include "OsShell.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
TDialogService* InstalledService = nullptr;
TDialogService* DefaultService = nullptr;

TConsoleDialogs& ConsoleService() {
    static TConsoleDialogs service;
    return service;
}

void WriteToStandardError(const QString& kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(kind), qUtf8Printable(text));
}
} // namespace

QString ApplicationTitle() {
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

TDialogService& Dialogs() {
    if (InstalledService)
        return *InstalledService;
    return DefaultService ? *DefaultService : ConsoleService();
}

TDialogService* SetDialogService(TDialogService* service) {
    TDialogService* previous = InstalledService;
    InstalledService = service;
    return previous;
}

TDialogService* SetDefaultDialogService(TDialogService* service) {
    TDialogService* previous = DefaultService;
    DefaultService = service;
    return previous;
}

void ShowMessage(const QString& text) {
    Dialogs().Notice(text);
}

TModalResult MessageBox(const QString& text, const QString& title, TMessageButtons buttons,
                        TModalResult defaultButton) {
    return Dialogs().Question(text, title, buttons, defaultButton);
}

bool AskYesNo(const QString& text, const QString& title) {
    return Dialogs().Question(text, title, mbYesNo, mrNo) == mrYes;
}

bool OpenDocument(const QString& fileName) {
    return Dialogs().OpenDocument(fileName);
}

void Halt(int exitCode) {
    Dialogs().Halt(exitCode);
    throw EProcessHalt(exitCode);
}

// ---- the window-free default -----------------------------------------------------------------

void TConsoleDialogs::Notice(const QString& text) {
    WriteToStandardError(ApplicationTitle(), text);
}

void TConsoleDialogs::ErrorBox(const QString& message) {
    WriteToStandardError(ApplicationTitle(), message);
}

TModalResult TConsoleDialogs::Question(const QString& text, const QString& title, TMessageButtons,
                                       TModalResult defaultButton) {
    WriteToStandardError(title, text);
    return defaultButton;
}

TSaveDialogResult TConsoleDialogs::SaveFile(const TSaveDialogRequest& request) {
    TSaveDialogResult result;
    result.FileName = request.FileName;
    result.FilterIndex = request.FilterIndex;
    return result;
}

bool TConsoleDialogs::OpenDocument(const QString& fileName) {
    return ShellOpenDocument(fileName);
}

void TConsoleDialogs::Halt(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// ---- the scripted service --------------------------------------------------------------------

void TScriptedDialogs::QueueAnswer(TModalResult answer) {
    FAnswers.push_back(answer);
}

void TScriptedDialogs::QueueSaveFile(const QString& fileName, int filterIndex) {
    FSaveAnswers.push_back({true, fileName, filterIndex});
}

void TScriptedDialogs::QueueSaveCancel() {
    FSaveAnswers.push_back({false, QString(), 0});
}

QStringList TScriptedDialogs::Texts() const {
    QStringList texts;
    for (const TShownDialog& shown : FShown)
        texts << shown.Text;
    return texts;
}

const TShownDialog* TScriptedDialogs::Last() const {
    return FShown.empty() ? nullptr : &FShown.back();
}

void TScriptedDialogs::Reset() {
    FShown.clear();
    FAnswers.clear();
    FSaveAnswers.clear();
    FSaveRequests.clear();
    FOpened.clear();
    FExitCode.reset();
    FUnscripted = 0;
    FDocumentsOpen = true;
}

void TScriptedDialogs::Notice(const QString& text) {
    FShown.push_back({dkNotice, text, ApplicationTitle(), mbOK, mrOk, mrOk, false});
}

void TScriptedDialogs::ErrorBox(const QString& message) {
    FShown.push_back({dkError, message, ApplicationTitle(), mbOK, mrOk, mrOk, false});
}

TModalResult TScriptedDialogs::Question(const QString& text, const QString& title,
                                        TMessageButtons buttons, TModalResult defaultButton) {
    TShownDialog shown{dkQuestion, text, title, buttons, defaultButton, defaultButton, false};
    if (!FAnswers.empty()) {
        shown.Answer = FAnswers.front();
        shown.Scripted = true;
        FAnswers.pop_front();
    } else {
        ++FUnscripted;
    }
    FShown.push_back(shown);
    return shown.Answer;
}

TSaveDialogResult TScriptedDialogs::SaveFile(const TSaveDialogRequest& request) {
    FSaveRequests.push_back(request);
    TSaveDialogResult result;
    result.FileName = request.FileName;
    result.FilterIndex = request.FilterIndex;
    if (FSaveAnswers.empty()) {
        ++FUnscripted;
        return result;
    }
    const TSaveAnswer answer = FSaveAnswers.front();
    FSaveAnswers.pop_front();
    if (!answer.Accept)
        return result;
    result.Accepted = true;
    if (answer.FilterIndex > 0)
        result.FilterIndex = answer.FilterIndex;
    result.FileName = answer.FileName;
    return result;
}

bool TScriptedDialogs::OpenDocument(const QString& fileName) {
    FOpened << fileName;
    return FDocumentsOpen;
}

void TScriptedDialogs::Halt(int exitCode) {
    if (!FExitCode)
        FExitCode = exitCode;
}
