// Operations on a file by name as the file gate judges them, and a file's access as a new file
// takes it.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The extended attribute that holds a file's access ACL, in the kernel's own form.
constexpr const char* AccessAclName = "system.posix_acl_access";

// Gives the file fd the access ACL acl, or, where acl is empty, takes away the one it got at its
// creation from its folder's default ACL. False when it cannot.
bool GiveAccessAcl(int fd, const QByteArray& acl) {
    if (!acl.isEmpty())
        return ::fsetxattr(fd, AccessAclName, acl.constData(), std::size_t(acl.size()), 0) == 0;
    return ::fremovexattr(fd, AccessAclName) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}

// The mode of a file whose group is not the one of mode's file (the process's group, until it has
// that one's, or for good where it cannot get it): the members of the old group are others on it,
// the new group's members were others on the old file. The group gets no more than every other
// account had; where every other account had more than the old group (0604, 0635), the old
// group's members would gain as others, and only the owner's bits stay.
mode_t WithAnotherGroup(mode_t mode) {
    const mode_t group = (mode & S_IRWXG) >> 3, others = mode & S_IRWXO;
    if (others & ~group)
        return mode & S_IRWXU;
    return (mode & ~mode_t(S_IRWXG)) | ((group & others) << 3);
}

// The permission bits whose reading a file of the group `group` (with the ACL acl, empty for none)
// may keep when it holds the bytes of `copied`: its group and its others read only where every
// account they may be could read copied. Its owner's bits are not bounded: an owner may give
// itself any access to its file, as copied's owner to copied.
mode_t ReadingOfCopy(const TFileAccess& copied, gid_t group, const QByteArray& acl) {
    const mode_t noReading = ~mode_t(S_IRGRP | S_IROTH);
    const bool sameGroup = copied.Stat.st_gid == group;
    if (!copied.AclRead)
        return noReading;
    if (!copied.Acl.isEmpty()) // its named entries may shut out any account
        return sameGroup && copied.Acl == acl ? ~mode_t(0) : noReading;
    const bool groupReads = copied.Stat.st_mode & S_IRGRP;
    const bool othersRead = copied.Stat.st_mode & S_IROTH;
    const bool everyoneReads = groupReads && othersRead; // every account but its owner
    mode_t bound = ~mode_t(0);
    // The group's bits also bound an ACL's named accounts and groups, which may be anyone.
    if (!(sameGroup && acl.isEmpty() ? groupReads : everyoneReads))
        bound &= ~mode_t(S_IRGRP);
    if (!(sameGroup ? othersRead : everyoneReads))
        bound &= ~mode_t(S_IROTH);
    return bound;
}

} // namespace

int TNamedEntry::Find(const QString& Path, TFollowedName::TLast Last) {
    Exists = false;
    if (const int error = Name.Follow(Path, Last); error != 0)
        return error;
    if (Name.Name().isEmpty())
        return EISDIR;
    if (::fstat(Name.Dir(), &Folder) != 0)
        return errno;
    if (Last == TFollowedName::TLast::Follow) {
        Exists = Name.Exists();
        Stat = Name.Stat();
        return 0;
    }
    if (::fstatat(Name.Dir(), Name.Name().constData(), &Stat, AT_SYMLINK_NOFOLLOW) == 0)
        Exists = true;
    else if (errno != ENOENT)
        return errno;
    return 0;
}

bool TNamedEntry::MayAct() const {
    return MayActOn(Folder, Stat);
}

bool MayActOn(const struct stat& Folder, const struct stat& File) {
    if (MayWriteFile(Folder, File))
        return true;
    errno = rteNotTheUsersFile;
    return false;
}

QByteArray ProcPath(int Fd) {
    return "/proc/self/fd/" + QByteArray::number(Fd);
}

bool RenameNoReplace(int FromDir, const char* From, int ToDir, const char* To) {
    if (::renameat2(FromDir, From, ToDir, To, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: look first, then move.
    struct stat st;
    if (::fstatat(ToDir, To, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::renameat(FromDir, From, ToDir, To) == 0;
}

bool RenameOver(int FromDir, const QByteArray& FromName, int ToDir, const QByteArray& ToName,
                const struct stat& ToFolder) {
    const char* from = FromName.constData();
    const char* to = ToName.constData();
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat there;
        if (::fstatat(ToDir, to, &there, AT_SYMLINK_NOFOLLOW) == 0)
            return MayActOn(ToFolder, there) && ::renameat(FromDir, from, ToDir, to) == 0;
        if (errno != ENOENT)
            return false;
        if (::renameat2(FromDir, from, ToDir, to, RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue; // put there meanwhile
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without the no-replace rename.
        return ::renameat(FromDir, from, ToDir, to) == 0;
    }
    errno = EEXIST;
    return false;
}

bool ReadFileAccess(int Fd, TFileAccess& Access) {
    Access = {};
    if (::fstat(Fd, &Access.Stat) != 0)
        return false;
    Access.Acl.resize(XATTR_SIZE_MAX); // no attribute holds more
    const ssize_t got =
        ::getxattr(ProcPath(Fd).constData(), AccessAclName, Access.Acl.data(), Access.Acl.size());
    Access.AclRead = got >= 0 || errno == ENODATA || errno == EOPNOTSUPP;
    Access.Acl.truncate(got > 0 ? got : 0);
    return true;
}

bool ReadFileAccess(int Dir, const QByteArray& Name, const struct stat& St, TFileAccess& Access) {
    // O_PATH only: the ACL needs no right to read the file.
    const int fd = ::openat(Dir, Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool read = ReadFileAccess(fd, Access);
    if (read && !SameFile(Access.Stat, St)) {
        errno = EEXIST;
        read = false;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return read;
}

mode_t CreationMode(const TFileAccess& Model, mode_t Mode, const TFileAccess* Copied) {
    // A model with an ACL, which may deny a named account what every account may, or whose ACL is
    // unknown: its owner's bits only. The group's bits also bound what the folder's default ACL
    // gives at the creation.
    mode_t born =
        Model.AclRead && Model.Acl.isEmpty() ? WithAnotherGroup(Mode) & 0777 : Mode & S_IRWXU;
    if (Copied)
        born &= ReadingOfCopy(*Copied, gid_t(-1), {});
    return born;
}

void GiveFileAccess(int Fd, const TFileAccess& Model, mode_t Mode, bool GiveOwner,
                    const TFileAccess* Copied) {
    const struct stat& st = Model.Stat;
    const bool groupKept = (GiveOwner && ::fchown(Fd, st.st_uid, st.st_gid) == 0) ||
                           ::fchown(Fd, uid_t(-1), st.st_gid) == 0;
    if (!groupKept)
        Mode = WithAnotherGroup(Mode);
    // The ACL's group entry is for Model's group only.
    const bool aclGiven =
        Model.AclRead && (Model.Acl.isEmpty() || groupKept) && GiveAccessAcl(Fd, Model.Acl);
    if (!aclGiven)
        Mode &= S_IRWXU;
    if (Copied) {
        struct stat now;
        const gid_t group = ::fstat(Fd, &now) == 0 ? now.st_gid : gid_t(-1);
        Mode &= ReadingOfCopy(*Copied, group, aclGiven ? Model.Acl : QByteArray());
    }
    ::fchmod(Fd, Mode); // with an ACL, its group bits are the ACL's mask
}

bool WriteAll(int Fd, const char* Bytes, qint64 Size) {
    while (Size > 0) {
        const ssize_t n = ::write(Fd, Bytes, std::size_t(Size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        Bytes += n;
        Size -= n;
    }
    return true;
}

bool CopyBytes(int In, int Out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ReadRetrying(In, buffer, sizeof buffer);
        if (got <= 0)
            return got == 0;
        if (!WriteAll(Out, buffer, got))
            return false;
    }
}

mode_t ProcessUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask) & 0777;
            }
    return 077;
}
