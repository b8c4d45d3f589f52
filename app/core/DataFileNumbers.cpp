// Numbers of the outside data files, refused with file and line.

#include "DataFileNumbers.h"

#include "RtlExceptions.h"
#include "RtlNumText.h"

QString FileLinePrefix(const QString& fileName, int line) {
    return fileName.isEmpty()
               ? QString()
               : QStringLiteral("%1, line %2: ").arg(fileName, QString::number(line));
}

float SingleAtLine(QStringView text, const QString& fileName, int line) {
    try {
        return StrToSingle(text);
    } catch (const EConvertError& error) {
        if (fileName.isEmpty())
            throw;
        throw EConvertError(FileLinePrefix(fileName, line) + error.Message());
    }
}
