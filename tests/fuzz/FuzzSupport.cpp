// Helpers shared by the fuzz targets: the registry of the test build and the
// scratch files for readers that take a file name, in folders of the process's
// own that go when it ends.

#include "FuzzTarget.h"

#include "RtlExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvan_fuzz {

namespace {

constexpr char ScratchPrefix[] = "sorvan-fuzz-run-";

// The two bases of the scratch folders: the temporary folder, and one in
// memory for the copies written back: SORVAN_FUZZ_MEMORY_DIR when set (the
// scratch tests give each run its own), else /dev/shm where there is one.
QString TemporaryBase() {
    return QDir::tempPath();
}

QString MemoryBase() {
    const QString chosen = qEnvironmentVariable("SORVAN_FUZZ_MEMORY_DIR");
    if (!chosen.isEmpty())
        return chosen;
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                              : QDir::tempPath();
}

// Removes the scratch folders of this user under base whose processes have
// ended: those whose lock can be taken.
void RemoveAbandonedScratchFolders(const QString& base) {
    const QDir dir(base);
    const QStringList names = dir.entryList({QLatin1String(ScratchPrefix) + u'*'},
                                            QDir::Dirs | QDir::NoSymLinks | QDir::System);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        // Still the folder under that name once locked (not one that took
        // the name after another process removed it).
        if (::fstat(fd, &held) == 0 && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            QDir(QFile::decodeName(path)).removeRecursively();
        ::close(fd);
    }
}

// Every process on this code clears, as it starts, what killed runs left under both bases,
// whether or not it goes on to make folders of its own.
[[maybe_unused]] const bool AbandonedFoldersCleared = [] {
    const QString temporary = TemporaryBase();
    const QString memory = MemoryBase();
    RemoveAbandonedScratchFolders(temporary);
    if (memory != temporary)
        RemoveAbandonedScratchFolders(memory);
    return true;
}();

// A folder of the process's own under `base`, removed with all it holds when
// the process ends normally. A run that libFuzzer ends for a time-out or a
// crash (_Exit, abort) or that is killed cannot remove it: each folder is
// locked (flock) by a descriptor held for the process's life, the lock goes
// with the process however it ends, and the next process on this code
// removes the folders that nothing holds any more when it starts
// (AbandonedFoldersCleared).
class TScratchFolder {
public:
    explicit TScratchFolder(const QString& base) { Create(base); }
    ~TScratchFolder() {
        QDir(FPath).removeRecursively();
        ::close(FFd);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    QString Path() const { return FPath; }

private:
    // Without scratch room no target's run would mean anything.
    [[noreturn]] static void Fail(const QString& base, int error) {
        std::fprintf(stderr, "no scratch folder in %s: %s\n", qPrintable(base),
                     qPrintable(SysErrorMessage(error)));
        std::abort();
    }

    // Made under a name that no process takes for a scratch folder, locked,
    // then given its name: a folder so named is always held while its
    // process lives.
    void Create(const QString& base) {
        for (;;) {
            QByteArray staging = QFile::encodeName(QDir(base).filePath(
                u'.' + QLatin1String(ScratchPrefix) + QStringLiteral("XXXXXX")));
            if (::mkdtemp(staging.data()) == nullptr)
                Fail(base, errno);
            FFd = ::open(staging.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (FFd < 0 || ::flock(FFd, LOCK_EX) != 0)
                Fail(base, errno);
            const qsizetype slash = staging.lastIndexOf('/');
            const QByteArray name = staging.left(slash + 1) + staging.mid(slash + 2); // no '.'
            if (::renameat2(AT_FDCWD, staging.constData(), AT_FDCWD, name.constData(),
                            RENAME_NOREPLACE) == 0) {
                FPath = QFile::decodeName(name);
                return;
            }
            const int error = errno;
            ::close(FFd);
            ::rmdir(staging.constData());
            if (error != EEXIST)
                Fail(base, error);
        }
    }

    QString FPath;
    int FFd = -1;
};

} // namespace

std::map<std::string, TFuzzEntry>& Targets() {
    static std::map<std::string, TFuzzEntry> targets;
    return targets;
}

bool Register(const char* name, TFuzzEntry entry) {
    Targets()[name] = entry;
    return true;
}

QString ScratchFolder() {
    static const TScratchFolder folder(TemporaryBase());
    return folder.Path();
}

QString ScratchFile(const QByteArray& bytes) {
    static const QString name = QDir(ScratchFolder()).filePath(QStringLiteral("input.dat"));
    QFile f(name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return name;
}

QString ScratchCopy() {
    static const TScratchFolder memory(MemoryBase());
    static const QString name = QDir(memory.Path()).filePath(QStringLiteral("copy"));
    return name;
}

QString Text(const QByteArray& bytes, bool utf8) {
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace sorvan_fuzz
