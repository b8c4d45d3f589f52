// The Sun-noise database's record deletion and its undoing, every file step checked.

#include "NoiseDatabase.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace {

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// "what failed (the system's reason)".
QString Failure(const QString& what, int error) {
    return what + QStringLiteral(" (") + SysErrorMessage(error) + QStringLiteral(")");
}

// Raises the failure with the error number of the failing call.
[[noreturn]] void Fail(const QString& what, int error) {
    throw EInOutError(Failure(what, error), error);
}

// The database's records; raises "cannot read ..." when it is missing or does not read.
std::vector<TNoiseRecordLines> ReadDatabase(const QString& Database) {
    int error = ENOENT;
    try {
        if (std::optional<std::vector<TNoiseRecordLines>> records = ReadNoiseRecords(Database))
            return std::move(*records);
    } catch (const EInOutError& failure) {
        error = failure.ErrorCode;
    }
    Fail(QStringLiteral("cannot read ") + NameOf(Database), error);
}

// Writes the records as Transient, created anew: whatever held that name (a leftover, or a link
// put there) is removed first, never written through. Transient is to take Database's place and
// has its access (owner, group, mode, ACL) before any record is written. On a failure Transient
// is removed and the failure raised.
void WriteTransient(const QString& Transient, const QString& Database,
                    const std::vector<TNoiseRecordLines>& records) {
    DeleteFile(Transient);
    try {
        WriteTextFileReplacing(
            Transient,
            [&](TTextFile& file) {
                for (const TNoiseRecordLines& record : records)
                    for (const QString& line : record)
                        file.WriteLn(line);
            },
            /*TakesPlaceOf=*/Database);
    } catch (const EInOutError& failure) {
        DeleteFile(Transient);
        Fail(QStringLiteral("cannot write ") + NameOf(Transient), failure.ErrorCode);
    }
}

} // namespace

void DeleteNoiseRecord(const TNoiseDatabaseFiles& Files, int Position) {
    std::vector<TNoiseRecordLines> records = ReadDatabase(Files.Database);
    const int count = static_cast<int>(records.size());
    if (Position < 1 || Position > count)
        throw EInOutError(QStringLiteral("%1 holds no record %2")
                              .arg(NameOf(Files.Database), QString::number(Position)),
                          rteReadBeyondEnd);

    // The records after the deleted one move up one place and take the number below theirs.
    for (int k = Position; k < count; ++k) {
        QString& number = records[k][0];
        std::int32_t value = 0;
        // The lowest number has none below it (lowering it would overflow).
        if (!TryStrToInt(number, value) || value == std::numeric_limits<std::int32_t>::min())
            throw EInOutError(QStringLiteral("record %1 of %2 has no valid number")
                                  .arg(k + 1)
                                  .arg(NameOf(Files.Database)),
                              rteInvalidNumericFormat);
        number = QString::number(value - 1);
    }
    records.erase(records.begin() + (Position - 1));

    WriteTransient(Files.Transient, Files.Database, records);
    // Each failing step's error number is taken before the clean-up calls that follow it.
    if (!DeleteFile(Files.Previous)) {
        const int error = errno;
        DeleteFile(Files.Transient);
        Fail(QStringLiteral("cannot delete ") + NameOf(Files.Previous), error);
    }
    if (!RenameFile(Files.Database, Files.Previous)) {
        const int error = errno;
        DeleteFile(Files.Transient);
        Fail(QStringLiteral("cannot rename ") + NameOf(Files.Database), error);
    }
    if (!RenameFile(Files.Transient, Files.Database)) {
        const int error = errno;
        QString message =
            Failure(QStringLiteral("cannot rename ") + NameOf(Files.Transient), error);
        // The database goes back under its name; the previous copy of before is lost already.
        if (!RenameFile(Files.Previous, Files.Database))
            message += QStringLiteral("; the data base is kept as ") + NameOf(Files.Previous);
        DeleteFile(Files.Transient);
        throw EInOutError(message, error);
    }
}

void RestoreNoiseDatabase(const TNoiseDatabaseFiles& Files) {
    if (!FileExists(Files.Previous))
        throw EInOutError(NameOf(Files.Previous) + QStringLiteral(" is missing"), ENOENT);
    if (!ReplaceFile(Files.Previous, Files.Database)) {
        const int error = errno;
        Fail(QStringLiteral("cannot rename ") + NameOf(Files.Previous), error);
    }
    DeleteFile(Files.Transient);
}
