#pragma once
// Private helpers of Dud_streams shared by its source files (and by the fuzz
// target of the extraction scripts, which must see a line as the runner does),
// and the size check of the XML element writers.

#include "RtlExceptions.h"

#include <QIODevice>
#include <QString>

#include <functional>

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

// Whether the lines that Write hands to its line writer are enough: Enough
// sees each line in turn and answers true once the lines so far suffice; the
// writing stops there, so a large element is not formatted to its end twice.
// False when the lines end without Enough answering true.
inline bool
LinesSuffice(const std::function<void(const std::function<void(const QString&)>&)>& Write,
             const std::function<bool(const QString&)>& Enough) {
    struct TEnough {};
    try {
        Write([&Enough](const QString& line) {
            if (Enough(line))
                throw TEnough{};
        });
    } catch (const TEnough&) {
        return true;
    }
    return false;
}

} // namespace dud_streams
