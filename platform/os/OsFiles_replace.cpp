// Replacing a file: a temporary file beside the target, flushed, then renamed over it.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlLinks.h"
#include "RtlTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates name in the folder dir for writing, with the permission bits mode (less the umask),
// only when nothing holds it; -1 with errno otherwise.
int CreateNew(int dir, const QByteArray& name, mode_t mode) {
    return ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode);
}

bool IsRegularFile(int dir, const QByteArray& name) {
    struct stat st;
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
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

// Opens the device or pipe that dir/name was found to be (st) for writing in place: never
// through a link, never anything else put there meanwhile, never waiting for a pipe's reader.
int OpenInPlace(int dir, const QByteArray& name, const struct stat& st) {
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !SameFile(opened, st) || S_ISREG(opened.st_mode)) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The access of dir/name, the file st that a walk found; its ACL unknown where it cannot be read.
TFileAccess AccessOf(int dir, const QByteArray& name, const struct stat& st) {
    TFileAccess access;
    if (!ReadFileAccess(dir, name, st, access)) {
        access = {};
        access.AclRead = false;
    }
    access.Stat = st;
    return access;
}

// Flushes the folder dir (held with O_PATH) to the disk, so that a rename in it survives a
// crash. That needs the folder opened for reading: a folder the user may only enter and write
// is left for the system to flush in its own time.
bool FlushFolder(int dir) {
    const int folder = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return errno == EACCES;
    // Some file systems cannot flush a folder (EINVAL): their renames are not held back.
    const bool flushed = ::fsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(folder);
    errno = error;
    return flushed;
}
} // namespace

std::function<void(TReplacementFile::TStep, const QString&)> TReplacementFile::OnStepHook;

TReplacementFile::TReplacementFile(const QString& target) : FTarget(target), FName(target) {}

TReplacementFile::~TReplacementFile() {
    const int error = errno; // callers read the error of the failed step after this
    if (FTemporary && !FCommitted && NameHoldsFile(FTempBase))
        ::unlinkat(FDir, FTempBase.constData(), 0);
    if (FFile >= 0)
        ::close(FFile);
    if (FDir >= 0)
        ::close(FDir);
    errno = error;
}

void TReplacementFile::Step(TStep step) const {
    if (OnStepHook)
        OnStepHook(step, FName);
}

// True when name, in the target's folder, names the file this object wrote.
bool TReplacementFile::NameHoldsFile(const QByteArray& name) const {
    struct stat mine, named;
    if (::fstat(FFile, &mine) != 0 ||
        ::fstatat(FDir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!SameFile(mine, named)) {
        errno = EEXIST;
        return false;
    }
    return true;
}

int TReplacementFile::Open() {
    // A link at the target stays: the file it names is written beside, where the link leads.
    TFollowedName target;
    const int error = target.Follow(FTarget);
    if (target.EndLinks() > 0 && (error == ENOENT || (error == 0 && !target.Exists()))) {
        // A link to nothing is itself replaced by the new file.
        TFollowedName link;
        if (const int linkError = link.Follow(FTarget, TFollowedName::TLast::Stay);
            linkError != 0) {
            errno = linkError;
            return -1;
        }
        FTarget = link.Path();
        FBaseName = link.Name();
        FDir = link.TakeDir();
    } else if (error != 0) {
        errno = error;
        return -1;
    } else {
        FTarget = target.Path();
        FBaseName = target.Name();
        FDir = target.TakeDir();
    }
    if (FBaseName.isEmpty()) {
        errno = EISDIR;
        return -1;
    }

    TFileAccess model; // whose access the new file takes
    bool hasModel = false;
    bool giveOwner = true; // a save keeps its file's owner; a copy is the process's
    if (target.Exists()) {
        const struct stat& st = target.Stat();
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        // In a shared folder another account's file is neither replaced (it would keep that
        // account as its owner, who would read the new text) nor written into.
        struct stat folder;
        if (::fstat(FDir, &folder) != 0)
            return -1;
        if (!MayWriteFile(folder, st)) {
            errno = rteNotTheUsersFile;
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            FName = FTarget;
            FTemporary = false;
            return OpenInPlace(FDir, FBaseName, st);
        }
        if (!(st.st_mode & S_IWUSR)) {
            errno = EACCES;
            return -1;
        }
        model = AccessOf(FDir, FBaseName, st);
        hasModel = true;
    }
    TFileAccess copied;
    if (FAccessFrom == TAccessFrom::Replaced) {
        // The file this one will be put in place of, found as the gate finds a file to write.
        TFollowedName replaced;
        const int replacedError = replaced.Follow(FAccessOf);
        if (replacedError != 0 && replacedError != ENOENT) {
            errno = replacedError;
            return -1;
        }
        if (replacedError == 0 && replaced.Exists() && S_ISREG(replaced.Stat().st_mode)) {
            model = AccessOf(replaced.Dir(), replaced.Name(), replaced.Stat());
            hasModel = true;
        }
    } else if (FAccessFrom == TAccessFrom::Copied) {
        if (!ReadFileAccess(FCopiedFd, copied))
            return -1;
        if (!hasModel) {
            model = copied;
            hasModel = true;
            giveOwner = false;
            model.Stat.st_mode &= ~ProcessUmask();
        }
    }
    const TFileAccess* bound = FAccessFrom == TAccessFrom::Copied ? &copied : nullptr;
    const mode_t mode = model.Stat.st_mode & 07777;

    QString name = FTarget + QStringLiteral(".tmp");
    QByteArray base = QFile::encodeName(QFileInfo(name).fileName());
    // Born with no more access than it will have (a new file without a model: what the umask
    // gives).
    const mode_t createMode = hasModel ? CreationMode(model, mode, bound) : 0666;
    int fd = CreateNew(FDir, base, createMode);
    for (unsigned attempt = 0; fd < 0 && errno == EEXIST && attempt < 100; ++attempt) {
        if (attempt == 0 && !IsRegularFile(FDir, base)) {
            errno = EEXIST; // something that is no file holds the temporary name
            return -1;
        }
        name = UniqueNameFor(FTarget, attempt);
        base = QFile::encodeName(QFileInfo(name).fileName());
        fd = CreateNew(FDir, base, createMode);
    }
    if (fd < 0)
        return -1;
    FName = name;
    FTempBase = base;
    FFile = fd;
    FTemporary = true;
    Step(TStep::Created);
    // The model's owner, group, ACL and mode, before any text.
    if (hasModel)
        GiveFileAccess(fd, model, mode, giveOwner, bound);
    // The caller writes and closes a descriptor of its own; this one stays for the commit.
    return ::fcntl(FFile, F_DUPFD_CLOEXEC, 0);
}

bool TReplacementFile::Commit() {
    if (!FTemporary)
        return true;
    // The contents reach the disk before the name does.
    if (::fsync(FFile) != 0)
        return false;
    Step(TStep::Renaming);
    if (!NameHoldsFile(FTempBase))
        return false;
    Step(TStep::Checked);
    // The target is replaced as it was judged at Open; a file another account put at a target
    // that was missing then is not (errno rteNotTheUsersFile).
    struct stat folder;
    if (::fstat(FDir, &folder) != 0)
        return false;
    if (!RenameOver(FDir, FTempBase, FDir, FBaseName, folder))
        return false;
    FCommitted = true;
    // What the rename moved may have been put at the temporary name after the check: then the
    // target is not the file written, and the save failed.
    return NameHoldsFile(FBaseName) && FlushFolder(FDir);
}

void TReplacementFile::TakeAccessOfReplaced(const QString& File) {
    FAccessFrom = TAccessFrom::Replaced;
    FAccessOf = File;
}

void TReplacementFile::TakeAccessOfCopied(int Fd) {
    FAccessFrom = TAccessFrom::Copied;
    FCopiedFd = Fd;
}

void TReplacementFile::RaiseOpenError(const QString& fileName) const {
    RaiseInOutError(errno, fileName);
}

void WriteTextFileReplacing(const QString& FileName, const std::function<void(TTextFile&)>& Write,
                            const QString& TakesPlaceOf) {
    TReplacementFile target(FileName);
    if (!TakesPlaceOf.isEmpty())
        target.TakeAccessOfReplaced(TakesPlaceOf);
    const int fd = target.Open();
    if (fd < 0)
        target.RaiseOpenError(FileName);
    try {
        TTextFile out(target.Name());
        out.Rewrite(fd);
        Write(out);
        out.Close();
    } catch (const EInOutError& e) {
        // Named after the file the caller asked for, not the temporary one.
        RaiseInOutError(e.ErrorCode, FileName);
    }
    if (!target.Commit())
        RaiseInOutError(errno, FileName);
}

void WriteBytesReplacingFile(const QString& FileName, const QByteArray& Bytes) {
    TReplacementFile target(FileName);
    const int fd = target.Open();
    if (fd < 0)
        target.RaiseOpenError(FileName);
    if (!WriteAll(fd, Bytes.constData(), Bytes.size())) {
        const int error = errno;
        ::close(fd);
        RaiseInOutError(error, FileName);
    }
    if (::close(fd) != 0 && errno != EINTR)
        RaiseInOutError(errno, FileName);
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
                             bool lineEndAfterLast, const QString& TakesPlaceOf) {
    WriteTextFileReplacing(
        fileName,
        [&](TTextFile& file) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lineEndAfterLast || i + 1 < lines.size())
                    file.WriteLn(lines[i]);
                else
                    file.Write(lines[i]);
            }
        },
        TakesPlaceOf);
}

namespace {

// The error number of the call that just failed; EIO when it left none.
int FailedCallError() {
    return errno != 0 ? errno : EIO;
}

// Copies as CopyFileBytes does; 0, or the error number of the step that failed, taken before the
// files are closed and the temporary file removed (a refusal of the gate as its own code).
int CopyFileBytesError(const QString& source, const QString& dest) {
    errno = 0;
    const TGateFile in = OpenFile(source, TFileUse::Read);
    if (!in)
        return in.Error();
    TReplacementFile target(dest);
    target.TakeAccessOfCopied(in.Fd());
    const int out = target.Open();
    if (out < 0)
        return FailedCallError();
    if (!CopyBytes(in.Fd(), out)) {
        const int error = FailedCallError();
        ::close(out);
        return error;
    }
    if (::close(out) != 0 && errno != EINTR)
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
