// Texts of the run time's own error codes and of operating-system errors for its exceptions.

#include "RtlExceptions.h"

#include <cerrno>
#include <cstring>

QString SysErrorMessage(int errorCode) {
    switch (errorCode) {
    case rteReadBeyondEnd:
        return QStringLiteral("Read beyond end of file");
    case rteFileNotAssigned:
        return QStringLiteral("File not assigned");
    case rteFileNotOpen:
        return QStringLiteral("File not open");
    case rteFileNotOpenForInput:
        return QStringLiteral("File not open for input");
    case rteFileNotOpenForOutput:
        return QStringLiteral("File not open for output");
    case rteInvalidNumericFormat:
        return QStringLiteral("Invalid numeric format");
    case rteNotARegularFile:
        return QStringLiteral("Not a regular file");
    case rteNotTheUsersFile:
        return QStringLiteral("Another account's file in a shared folder");
    case rteLineTooLong:
        return QStringLiteral("Line too long");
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
