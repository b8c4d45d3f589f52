// Replacing a file: a temporary file beside the target, flushed, then renamed over it.

#include "OsFiles.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlLinks.h"
#include "RtlTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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

// The mode with its group's bits narrowed to those every other account has.
mode_t GroupAsOthers(mode_t mode) {
    return (mode & ~mode_t(S_IRWXG)) | (mode & ((mode & S_IRWXO) << 3));
}

// The extended attribute that holds a file's access ACL, in the kernel's own form.
constexpr const char* AccessAclName = "system.posix_acl_access";

// Reads the access ACL of dir/name, the file st that the walk found, into acl: empty where the
// file has none (or its file system has no ACLs). The file is opened with O_PATH only, as its ACL
// needs no right to read the file, and the ACL is read through /proc. False when it cannot be
// read, or when the name no longer names that file.
bool ReadAccessAcl(int dir, const QByteArray& name, const struct stat& st, QByteArray& acl) {
    acl.clear();
    const int fd = ::openat(dir, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    bool read = ::fstat(fd, &opened) == 0 && SameFile(opened, st);
    if (read) {
        acl.resize(XATTR_SIZE_MAX); // no attribute holds more
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t got = ::getxattr(path.constData(), AccessAclName, acl.data(), acl.size());
        read = got >= 0 || errno == ENODATA || errno == EOPNOTSUPP;
        acl.truncate(got > 0 ? got : 0);
    }
    ::close(fd);
    return read;
}

// Gives the file fd the access ACL acl, or, where acl is empty, takes away the one it got at its
// creation from its folder's default ACL. False when it cannot.
bool GiveAccessAcl(int fd, const QByteArray& acl) {
    if (!acl.isEmpty())
        return ::fsetxattr(fd, AccessAclName, acl.constData(), std::size_t(acl.size()), 0) == 0;
    return ::fremovexattr(fd, AccessAclName) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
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

    mode_t mode = 0666;
    bool keepMode = false;
    QByteArray acl; // the target's access ACL, empty where it has none
    bool aclRead = true;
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
            FRefusal = rteNotTheUsersFile;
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
        mode = st.st_mode & 07777;
        keepMode = true;
        aclRead = ReadAccessAcl(FDir, FBaseName, st, acl);
    }

    QString name = FTarget + QStringLiteral(".tmp");
    QByteArray base = QFile::encodeName(QFileInfo(name).fileName());
    // Born with the target's permission bits, those of its group narrowed to what every account
    // may (the file has the process's group until it gets the target's), so that no account
    // that may not read the target opens the new file before it gets them all; that also bounds
    // what the folder's default ACL gives at creation. A target with an ACL, which may deny a
    // named account what every account may, or whose ACL is unknown: its owner's bits only.
    const mode_t createMode = !keepMode                  ? 0666
                              : aclRead && acl.isEmpty() ? GroupAsOthers(mode) & 0777
                                                         : mode & S_IRWXU;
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
    if (keepMode) {
        // The target's owner (where the process may give a file away) and group, before any
        // text. A group the user is not in cannot be kept: then its members may do no more
        // with the new file than every other account could with the old one.
        const struct stat& st = target.Stat();
        const bool groupKept =
            ::fchown(fd, st.st_uid, st.st_gid) == 0 || ::fchown(fd, uid_t(-1), st.st_gid) == 0;
        if (!groupKept)
            mode = GroupAsOthers(mode);
        // Then the target's ACL exactly, or none where it had none. Its group entry is for the
        // target's group only: where that group or the ACL cannot be given, the owner's bits.
        if (!aclRead || (!acl.isEmpty() && !groupKept) || !GiveAccessAcl(fd, acl))
            mode &= S_IRWXU;
        ::fchmod(fd, mode); // with an ACL, its group bits are the ACL's mask
    }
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
    if (::renameat(FDir, FTempBase.constData(), FDir, FBaseName.constData()) != 0)
        return false;
    FCommitted = true;
    // What the rename moved may have been put at the temporary name after the check: then the
    // target is not the file written, and the save failed.
    return NameHoldsFile(FBaseName) && FlushFolder(FDir);
}

void TReplacementFile::RaiseOpenError(const QString& fileName) const {
    RaiseFileError(FRefusal, errno, fileName);
}

void WriteTextFileReplacing(const QString& FileName, const std::function<void(TTextFile&)>& Write) {
    TReplacementFile target(FileName);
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
    const char* p = Bytes.constData();
    qsizetype left = Bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            RaiseInOutError(error, FileName);
        }
        p += n;
        left -= n;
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
    TGateFile opened = OpenFile(source, TFileUse::Read);
    if (!opened)
        return opened.ErrorCode();
    QFile in;
    if (!in.open(opened.Take(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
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
