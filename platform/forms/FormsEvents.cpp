// Handler scopes and the guard's treatment of escaped exceptions.

#include "FormsEvents.h"

#include "RtlExceptions.h"

#include <QCoreApplication>
#include <QDebug>

#include <exception>

namespace {
// Open handler scopes; the windows live on the one user-interface thread.
int HandlerDepth = 0;
TEscapedExceptionSink EscapedExceptionSink;
} // namespace

TEscapedExceptionSink SetEscapedExceptionSink(TEscapedExceptionSink sink) {
    return std::exchange(EscapedExceptionSink, std::move(sink));
}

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
        if (EscapedExceptionSink) {
            EscapedExceptionSink(error);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const EProcessHalt& halt) {
            QCoreApplication::exit(halt.ExitCode);
            return;
        } catch (...) {
        }
        qWarning().noquote() << "Unhandled exception in an event handler:"
                             << ExceptionMessage(error);
    } catch (...) {
        // The error display itself failed (or a scripted service threw): nothing more to show.
    }
}
