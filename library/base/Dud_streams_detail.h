#pragma once
// Private helpers of Dud_streams shared by its source files (and by the fuzz
// target of the extraction scripts, which must see a line as the runner does).

#include "RtlExceptions.h"

#include <QIODevice>
#include <QString>

namespace dud_streams {

// Writes all bytes or raises EWriteError "Stream write error".
inline void WriteBytes(QIODevice& stream, const char* data, qint64 size) {
    if (size > 0 && stream.write(data, size) != size)
        throw EWriteError(QStringLiteral("Stream write error"));
}

// A script line as ExtractFromStream reads it: stripped of leading and
// trailing blanks, then every '$' with two characters after it replaced by the
// character of their hexadecimal code, from the left, until no such '$' is
// left (a '$' the replacement produces counts again).
QString PrepareScriptLine(const QString& Line);

} // namespace dud_streams
