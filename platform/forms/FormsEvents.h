#pragma once
// How the forms kit runs event handlers, and what happens to an exception that escapes one.
//
// The windows keep the original framework's rules:
// - An event that comes from the user or the message loop (a click, a typed key, a timer tick)
//   runs its handler inside a guard. An exception that escapes the handler is shown by the
//   default error display (a box with its message); the rest of the handler is skipped and the
//   program goes on.
// - An event raised from code (a handler pressing another button, a loader writing an entry
//   whose change handler runs a check) runs its handler directly inside the caller, so an
//   exception leaves the caller too, up to the guard of the event that started the chain.
//   Raised from code outside any handler (a test, start-up code), it gets a guard of its own.
//
// Handler types follow the original signatures; the Sender is the control that raised the event.

#include "OsDialogs.h" // EProcessHalt

#include <QChar>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

// A control's plain event (the library's TNotifyEvent reports a TObject; controls report
// the QObject that raised the event).
using TControlNotifyEvent = std::function<void(QObject* Sender)>;
// A typed character; setting Key to 0 drops it, setting another character replaces it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
// A released key (Qt key code, which equals the original's virtual-key code for digits and
// letters) with the modifiers held.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Mouse position in the control's client coordinates.
using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;

// True while a handler (or a window constructor run by the application object) is running.
bool InEventHandler();

// Marks the extent of a handler: while one is open, events raised from code run unguarded.
class THandlerScope {
public:
    THandlerScope();
    ~THandlerScope();
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;
};

// The message of an exception as the error display shows it: the run time's Exception gives
// its message, a standard exception its what() text, anything else an empty message.
QString ExceptionMessage(std::exception_ptr error);

// Where a guard sends an exception that escaped a handler. The application object
// (TApplication) installs the program's sink while it lives: a process halt ends its loop,
// anything else is shown by the default error display. Without a sink, a halt ends Qt's event
// loop and anything else is written to the log. Returns the sink it replaces.
using TEscapedExceptionSink = std::function<void(std::exception_ptr error)>;
TEscapedExceptionSink SetEscapedExceptionSink(TEscapedExceptionSink sink);

// What a guard does with an escaped exception: hands it to the sink. Never throws.
void HandleEscapedException(std::exception_ptr error) noexcept;

// Runs a handler of an event that comes from the user or the message loop, inside a guard.
template <class F> void RunGuarded(F&& handler) noexcept {
    THandlerScope scope;
    try {
        std::forward<F>(handler)();
    } catch (...) {
        HandleEscapedException(std::current_exception());
    }
}

// Runs a handler of an event raised from code: directly inside a running handler, or guarded
// when no handler runs.
template <class F> void RunFromCode(F&& handler) {
    if (InEventHandler())
        std::forward<F>(handler)();
    else
        RunGuarded(std::forward<F>(handler));
}
