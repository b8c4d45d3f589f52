#pragma once
// The application object: it creates the windows in the program's order and owns them until
// the end, runs the message loop, and is how a handler ends the loop. It needs a QApplication.
//
//     int main(int argc, char** argv) {
//         QApplication qt(argc, argv);
//         TApplication application;
//         return application.Execute([&] {
//             application.CreateForm(Form1); // the first window created is the main window
//             application.CreateForm(Form2);
//         });
//     }
//
// An exception that escapes a window's constructor is shown by the default error display and
// ends the process (Execute returns 0 without running the loop). Halt ends the process with its
// exit code from anywhere, a constructor or a handler.

#include "FormsEvents.h"
#include "FormsForm.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TDialogService;

class TApplication {
public:
    // Installs itself as the sink of exceptions that escape handlers (SetEscapedExceptionSink).
    TApplication();
    // Destroys the windows, the last created first, and puts the previous sink back.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates a window (constructed with no parent) and sets the program's pointer to it once
    // it is built. Handlers that its constructor raises run inside it, so their exceptions leave
    // the constructor; they reach the caller.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        static_assert(std::is_base_of_v<TForm, TFormClass>, "CreateForm makes windows");
        std::unique_ptr<TFormClass> form;
        {
            THandlerScope scope;
            form = std::make_unique<TFormClass>();
        }
        reference = form.get();
        // The global pointer never outlives its window.
        QObject::connect(form.get(), &QObject::destroyed, [&reference, created = form.get()] {
            if (reference == created)
                reference = nullptr;
        });
        Adopt(std::move(form));
    }

    // Creates the windows, shows the main window and runs the message loop until the main
    // window closes or Terminate is called. Returns the process's exit code.
    int Execute(const std::function<void()>& createForms);

    // The first window created.
    TForm* MainForm() const { return FMainForm; }
    // The windows in creation order.
    std::vector<TForm*> Forms() const;

    // The title of message boxes (the application's display name).
    QString Title() const;
    void SetTitle(const QString& title);

    // Ends the message loop; Execute then returns.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Lets the loop deliver pending events (paints, input, timers) inside a long handler.
    void ProcessMessages();
    // Shows an exception with the default error display.
    void ShowException(std::exception_ptr error);

    // Called by an event guard when Halt unwound a handler (the tests' dialog service); ends the
    // loop with the exit code.
    void NoteHalt(int exitCode);
    std::optional<int> HaltCode() const { return FHaltCode; }

private:
    void Adopt(std::unique_ptr<TForm> form);
    // The sink of escaped exceptions: a process halt ends the loop (NoteHalt); anything else
    // goes to ShowException.
    void HandleEscaped(std::exception_ptr error);

    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::optional<int> FHaltCode;
    TEscapedExceptionSink FPreviousSink;
    TDialogService* FPreviousDialogs = nullptr; // the default dialog service before this one
};

// The application object in force (the one most recently constructed and not yet destroyed).
extern TApplication* Application;

// Delivers pending events (Application->ProcessMessages when there is no application object).
void ProcessMessages();
