// The Sun-noise database's record deletion and its undoing, every file step checked.

#include "NoiseDatabase.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// "what failed (the system's reason)".
QString Failure(const QString& what, int error) {
    return what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) +
           QStringLiteral(")");
}

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Writes the records as Transient; false with Error set (Transient removed) on a failure.
bool WriteTransient(const QString& Transient, const std::vector<TNoiseRecordLines>& records,
                    QString& Error) {
    try {
        TTextFile file(Transient);
        file.Rewrite();
        for (const TNoiseRecordLines& record : records)
            for (const QString& line : record)
                file.WriteLn(line);
        file.Close();
        return true;
    } catch (const EInOutError& error) {
        Error = Failure(QStringLiteral("cannot write ") + NameOf(Transient), error.ErrorCode);
        DeleteFile(Transient);
        return false;
    }
}

} // namespace

bool DeleteNoiseRecord(const TNoiseDatabaseFiles& Files, int Position, QString& Error) {
    std::optional<std::vector<TNoiseRecordLines>> records = ReadNoiseRecords(Files.Database);
    if (!records) {
        Error = Failure(QStringLiteral("cannot read ") + NameOf(Files.Database), errno);
        return false;
    }
    const int count = static_cast<int>(records->size());
    if (Position < 1 || Position > count) {
        Error = QStringLiteral("%1 holds no record %2").arg(NameOf(Files.Database)).arg(Position);
        return false;
    }

    // The records after the deleted one move up one place and take the number below theirs.
    for (int k = Position; k < count; ++k) {
        QString& number = (*records)[k][0];
        std::int32_t value = 0;
        // The lowest number has none below it (lowering it would overflow).
        if (!TryStrToInt(number, value) || value == std::numeric_limits<std::int32_t>::min()) {
            Error = QStringLiteral("record %1 of %2 has no valid number")
                        .arg(k + 1)
                        .arg(NameOf(Files.Database));
            return false;
        }
        number = QString::number(value - 1);
    }
    records->erase(records->begin() + (Position - 1));

    if (!WriteTransient(Files.Transient, *records, Error))
        return false;
    if (!DeleteFile(Files.Previous)) {
        Error = Failure(QStringLiteral("cannot delete ") + NameOf(Files.Previous), errno);
        DeleteFile(Files.Transient);
        return false;
    }
    if (!RenameFile(Files.Database, Files.Previous)) {
        Error = Failure(QStringLiteral("cannot rename ") + NameOf(Files.Database), errno);
        DeleteFile(Files.Transient);
        return false;
    }
    if (!RenameFile(Files.Transient, Files.Database)) {
        Error = Failure(QStringLiteral("cannot rename ") + NameOf(Files.Transient), errno);
        // The database goes back under its name; the previous copy of before is lost already.
        if (!RenameFile(Files.Previous, Files.Database))
            Error += QStringLiteral("; the data base is kept as ") + NameOf(Files.Previous);
        DeleteFile(Files.Transient);
        return false;
    }
    return true;
}

bool RestoreNoiseDatabase(const TNoiseDatabaseFiles& Files, QString& Error) {
    if (!FileExists(Files.Previous)) {
        Error = NameOf(Files.Previous) + QStringLiteral(" is missing");
        return false;
    }
    if (!ReplaceFile(Files.Previous, Files.Database)) {
        Error = Failure(QStringLiteral("cannot rename ") + NameOf(Files.Previous), errno);
        return false;
    }
    DeleteFile(Files.Transient);
    return true;
}
