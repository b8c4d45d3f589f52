// Writing a file under a temporary name beside its target.

#include "Dud_filesys_detail.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dud_detail {

namespace {
QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

// A name beside target that no other writer of this process or another uses.
QString TemporaryNameFor(const QString& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const unsigned serial = counter.fetch_add(1);
    return target + QStringLiteral(".~%1-%2-%3.tmp")
                        .arg(static_cast<qint64>(::getpid()))
                        .arg(serial)
                        .arg(attempt);
}
} // namespace

TReplacementFile::TReplacementFile(const QString& target) : FTarget(target), FName(target) {}

TReplacementFile::~TReplacementFile() {
    if (FTemporary && !FCommitted)
        ::unlink(Native(FName).constData());
}

int TReplacementFile::Open() {
    struct stat st;
    mode_t mode = 0666;
    bool keepMode = false;
    if (::lstat(Native(FTarget).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Write beside the file the link names, so that the link stays.
        const QString resolved = QFileInfo(FTarget).canonicalFilePath();
        if (!resolved.isEmpty())
            FTarget = resolved;
    }
    if (::stat(Native(FTarget).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            FName = FTarget;
            FTemporary = false;
            return ::open(Native(FName).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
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
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const QString name = TemporaryNameFor(FTarget, attempt);
        const int fd =
            ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        FName = name;
        FTemporary = true;
        if (keepMode)
            ::fchmod(fd, mode);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool TReplacementFile::Commit() {
    if (!FTemporary)
        return true;
    if (::rename(Native(FName).constData(), Native(FTarget).constData()) != 0)
        return false;
    FCommitted = true;
    return true;
}

} // namespace dud_detail
