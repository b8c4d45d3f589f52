// Texts of operating-system errors for the run time's exceptions.

#include "RtlExceptions.h"

#include <cerrno>
#include <cstring>

QString SysErrorMessage(int errorCode) {
    switch (errorCode) {
    case ENOENT:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
        return QStringLiteral("File access denied");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case ENOSPC:
        return QStringLiteral("Disk full");
    case ELOOP:
        return QStringLiteral("Symbolic link not followed");
    default:
        break;
    }
    // strerrordesc_np gives the untranslated description (strerror would
    // follow LC_MESSAGES).
    if (const char* text = strerrordesc_np(errorCode))
        return QString::fromLatin1(text);
    return QStringLiteral("Unknown error %1").arg(errorCode);
}

void RaiseInOutError(int errorCode, const QString& fileName) {
    throw EInOutError(SysErrorMessage(errorCode) + QStringLiteral(": \"") + fileName + u'"',
                      errorCode);
}
