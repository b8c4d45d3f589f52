// Replacing a file: a temporary file beside the target, flushed, then renamed over it.

#include "OsFiles.h"

#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates Name for writing only when nothing holds it; -1 with errno otherwise.
int CreateNew(const QString& name) {
    return ::open(QFile::encodeName(name).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool IsRegularFile(const QString& name) {
    struct stat st;
    return ::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name beside target that no other writer of this process or another uses.
QString UniqueNameFor(const QString& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const unsigned serial = counter.fetch_add(1);
    return target + QStringLiteral(".tmp.%1-%2-%3")
                        .arg(static_cast<qint64>(::getpid()))
                        .arg(serial)
                        .arg(attempt);
}
} // namespace

TReplacementFile::TReplacementFile(const QString& target) : FTarget(target), FName(target) {}

TReplacementFile::~TReplacementFile() {
    if (FTemporary && !FCommitted)
        ::unlink(QFile::encodeName(FName).constData());
}

int TReplacementFile::Open() {
    struct stat st;
    mode_t mode = 0666;
    bool keepMode = false;
    if (::lstat(QFile::encodeName(FTarget).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Write beside the file the link names, so that the link stays.
        const QString resolved = QFileInfo(FTarget).canonicalFilePath();
        if (!resolved.isEmpty())
            FTarget = resolved;
    }
    if (::stat(QFile::encodeName(FTarget).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            FName = FTarget;
            FTemporary = false;
            return ::open(QFile::encodeName(FName).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        }
        if (!(st.st_mode & S_IWUSR)) {
            errno = EACCES;
            return -1;
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    } else if (errno != ENOENT) {
        return -1;
    }

    QString name = FTarget + QStringLiteral(".tmp");
    int fd = CreateNew(name);
    for (unsigned attempt = 0; fd < 0 && errno == EEXIST && attempt < 100; ++attempt) {
        if (attempt == 0 && !IsRegularFile(name)) {
            errno = EEXIST; // something that is no file holds the temporary name
            return -1;
        }
        name = UniqueNameFor(FTarget, attempt);
        fd = CreateNew(name);
    }
    if (fd < 0)
        return -1;
    FName = name;
    FTemporary = true;
    if (keepMode)
        ::fchmod(fd, mode);
    return fd;
}

bool TReplacementFile::Commit() {
    if (!FTemporary)
        return true;
    // The contents reach the disk before the name does.
    const int fd = ::open(QFile::encodeName(FName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) {
        errno = error;
        return false;
    }
    if (::rename(QFile::encodeName(FName).constData(), QFile::encodeName(FTarget).constData()) != 0)
        return false;
    FCommitted = true;
    return true;
}

void WriteTextFileReplacing(const QString& FileName, const std::function<void(TTextFile&)>& Write) {
    TReplacementFile target(FileName);
    const int fd = target.Open();
    if (fd < 0)
        RaiseInOutError(errno, FileName);
    ::close(fd);
    try {
        TTextFile out(target.Name());
        out.Rewrite();
        Write(out);
        out.Close();
    } catch (const EInOutError& e) {
        // Named after the file the caller asked for, not the temporary one.
        RaiseInOutError(e.ErrorCode, FileName);
    }
    if (!target.Commit())
        RaiseInOutError(errno, FileName);
}

bool TryWriteTextFileReplacing(const QString& FileName,
                               const std::function<void(TTextFile&)>& Write) {
    try {
        WriteTextFileReplacing(FileName, Write);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

void WriteLinesReplacingFile(const QString& fileName, const QStringList& lines,
                             bool lineEndAfterLast) {
    WriteTextFileReplacing(fileName, [&](TTextFile& file) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lineEndAfterLast || i + 1 < lines.size())
                file.WriteLn(lines[i]);
            else
                file.Write(lines[i]);
        }
    });
}

namespace {

// The error number of the call that just failed; EIO when it left none.
int FailedCallError() {
    return errno != 0 ? errno : EIO;
}

// Copies as CopyFileBytes does; 0, or the error number of the step that failed, taken before the
// files are closed and the temporary file removed.
int CopyFileBytesError(const QString& source, const QString& dest) {
    errno = 0;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return FailedCallError();
    TReplacementFile target(dest);
    const int fd = target.Open();
    if (fd < 0)
        return FailedCallError();
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int error = FailedCallError();
        ::close(fd);
        return error;
    }
    char buffer[64 * 1024];
    while (true) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return FailedCallError();
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            return FailedCallError();
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        return FailedCallError();
    return target.Commit() ? 0 : FailedCallError();
}

} // namespace

bool CopyFileBytes(const QString& source, const QString& dest) {
    const int error = CopyFileBytesError(source, dest);
    if (error != 0)
        errno = error; // set last, after the clean-up of the failed copy
    return error == 0;
}
