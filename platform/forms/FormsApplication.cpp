// The application object.

#include "FormsApplication.h"

#include "FormsDialogs.h"
#include "PrintDesktop.h"

#include <QApplication>

TApplication* Application = nullptr;

TApplication::TApplication() {
    Q_ASSERT_X(qApp, "TApplication", "a QApplication must exist first");
    Application = this;
    FPreviousSink =
        SetEscapedExceptionSink([this](std::exception_ptr error) { HandleEscaped(error); });
    InstallDesktopPrinter();
    FPreviousDialogs = InstallDesktopDialogs();
}

TApplication::~TApplication() {
    while (!FForms.empty())
        FForms.pop_back();
    if (Application == this)
        Application = nullptr;
    SetEscapedExceptionSink(std::move(FPreviousSink));
    SetDefaultDialogService(FPreviousDialogs);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (!FMainForm)
        FMainForm = form.get();
    FForms.push_back(std::move(form));
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> forms;
    forms.reserve(FForms.size());
    for (const auto& form : FForms)
        forms.push_back(form.get());
    return forms;
}

int TApplication::Execute(const std::function<void()>& createForms) {
    // Windows are hidden, not closed; the loop ends when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        THandlerScope scope;
        createForms();
    } catch (const EProcessHalt& halt) {
        return halt.ExitCode;
    } catch (...) {
        ShowException(std::current_exception());
        return 0;
    }
    if (FHaltCode)
        return *FHaltCode;
    if (FTerminated)
        return 0;
    if (FMainForm)
        FMainForm->SetVisible(true);
    QApplication::exec();
    return FHaltCode.value_or(0);
}

QString TApplication::Title() const {
    return QGuiApplication::applicationDisplayName();
}

void TApplication::SetTitle(const QString& title) {
    QGuiApplication::setApplicationDisplayName(title);
}

void TApplication::Terminate() {
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TApplication::ShowException(std::exception_ptr error) {
    Dialogs().ErrorBox(ExceptionMessage(error));
}

void TApplication::HandleEscaped(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EProcessHalt& halt) {
        NoteHalt(halt.ExitCode);
        return;
    } catch (...) {
    }
    ShowException(error);
}

void TApplication::NoteHalt(int exitCode) {
    if (!FHaltCode)
        FHaltCode = exitCode;
    FTerminated = true;
    QCoreApplication::exit(exitCode);
}

void ProcessMessages() {
    if (Application)
        Application->ProcessMessages();
    else
        QCoreApplication::processEvents();
}
