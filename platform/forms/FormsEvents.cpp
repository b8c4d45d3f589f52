// Handler scopes and the guard's treatment of escaped exceptions.

#include "FormsEvents.h"

#include "FormsApplication.h"
#include "FormsDialogs.h"
#include "RtlExceptions.h"

#include <QCoreApplication>

#include <exception>

namespace {
// Open handler scopes; the windows live on the one user-interface thread.
int HandlerDepth = 0;
} // namespace

bool InEventHandler() {
    return HandlerDepth > 0;
}

THandlerScope::THandlerScope() {
    ++HandlerDepth;
}

THandlerScope::~THandlerScope() {
    --HandlerDepth;
}

QString ExceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

void HandleEscapedException(std::exception_ptr error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EProcessHalt& halt) {
            if (Application)
                Application->NoteHalt(halt.ExitCode);
            else
                QCoreApplication::exit(halt.ExitCode);
            return;
        } catch (...) {
        }
        Dialogs().ErrorBox(ExceptionMessage(error));
    } catch (...) {
        // The error display itself failed (or a scripted service threw): nothing more to show.
    }
}
