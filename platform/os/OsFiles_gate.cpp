// Operations on a file by name as the file gate judges them, and a file's access as a new file
// takes it.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/limits.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <optional>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

// One entry of an access ACL in the kernel's form: a tag (ACL_USER_OBJ ... ACL_OTHER), its
// permission bits (rwx as in a mode's others' bits) and, for a named user or group, its id.
struct TAclEntry {
    std::uint16_t Tag;
    std::uint16_t Perm;
    std::uint32_t Id = std::uint32_t(ACL_UNDEFINED_ID);
};

// The entries of acl, the kernel's form of an access ACL; nullopt where it is none (another
// version or size, or no owner's, group's or others' entry).
std::optional<std::vector<TAclEntry>> AclEntries(const QByteArray& acl) {
    constexpr qsizetype header = sizeof(posix_acl_xattr_header);
    constexpr qsizetype size = sizeof(posix_acl_xattr_entry);
    if (acl.size() < header || (acl.size() - header) % size != 0 ||
        qFromLittleEndian<std::uint32_t>(acl.constData()) != POSIX_ACL_XATTR_VERSION)
        return std::nullopt;
    std::vector<TAclEntry> entries;
    int objects = 0;
    for (qsizetype at = header; at < acl.size(); at += size) {
        const char* entry = acl.constData() + at;
        const TAclEntry read = {qFromLittleEndian<std::uint16_t>(entry),
                                qFromLittleEndian<std::uint16_t>(entry + 2),
                                qFromLittleEndian<std::uint32_t>(entry + 4)};
        if (read.Tag == ACL_USER_OBJ || read.Tag == ACL_GROUP_OBJ || read.Tag == ACL_OTHER)
            ++objects;
        entries.push_back(read);
    }
    if (objects != 3)
        return std::nullopt;
    return entries;
}

// The kernel's form of the entries, in its order: by tag, a named user's or group's by id.
QByteArray AclBytes(std::vector<TAclEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const TAclEntry& a, const TAclEntry& b) {
        return a.Tag != b.Tag ? a.Tag < b.Tag : a.Id < b.Id;
    });
    QByteArray acl(sizeof(posix_acl_xattr_header) + entries.size() * sizeof(posix_acl_xattr_entry),
                   '\0');
    char* at = acl.data();
    qToLittleEndian<std::uint32_t>(POSIX_ACL_XATTR_VERSION, at);
    at += sizeof(posix_acl_xattr_header);
    for (const TAclEntry& entry : entries) {
        qToLittleEndian<std::uint16_t>(entry.Tag, at);
        qToLittleEndian<std::uint16_t>(entry.Perm, at + 2);
        qToLittleEndian<std::uint32_t>(entry.Id, at + 4);
        at += sizeof(posix_acl_xattr_entry);
    }
    return acl;
}

// The bits of one entry for a group that had two on the old file (its owning group's and a
// named one): the kernel grants a request that one of them grants whole, so one entry with the
// bits of both would grant at once what took two requests. Where one holds the other, the
// larger; else what both grant.
std::uint16_t OneGroupEntry(std::uint16_t a, std::uint16_t b) {
    if ((a & b) == a || (a & b) == b)
        return a | b;
    return a & b;
}

// The entries of the ACL that gives every account on the new file now (its owner and group,
// the group not old's) what entries gave it on the file old, whose mode (or less: its owner's,
// mask's and others' bits) is mode. Each named entry keeps what it gave under old's mask; old's
// owner, where now's is another, becomes a named user with its owner's bits, and old's group a
// named group with what its entry gave; now's group entry gives nothing, or what a named entry
// gave that group; the others keep their bits; the mask is what the group class's entries give
// together. Named entries of old's owner (its owner's bits decided for it) and of now's (who may
// give itself any access to its file) go.
std::vector<TAclEntry> EntriesForAnotherGroup(const std::vector<TAclEntry>& entries,
                                              const struct stat& old, mode_t mode,
                                              const struct stat& now) {
    const std::uint16_t mask = (mode >> 3) & 7, owner = (mode >> 6) & 7;
    std::vector<TAclEntry> given;
    std::uint16_t oldGroup = 0, newGroup = 0;
    std::optional<std::uint16_t> namedOldGroup;
    for (const TAclEntry& entry : entries) {
        const std::uint16_t effective = entry.Perm & mask;
        if (entry.Tag == ACL_USER && entry.Id != old.st_uid && entry.Id != now.st_uid)
            given.push_back({ACL_USER, effective, entry.Id});
        else if (entry.Tag == ACL_GROUP_OBJ)
            oldGroup = effective;
        else if (entry.Tag == ACL_GROUP && entry.Id == now.st_gid)
            newGroup = effective;
        else if (entry.Tag == ACL_GROUP && entry.Id == old.st_gid)
            namedOldGroup = effective;
        else if (entry.Tag == ACL_GROUP)
            given.push_back({ACL_GROUP, effective, entry.Id});
    }
    if (old.st_uid != now.st_uid)
        given.push_back({ACL_USER, owner, std::uint32_t(old.st_uid)});
    given.push_back({ACL_GROUP, namedOldGroup ? OneGroupEntry(oldGroup, *namedOldGroup) : oldGroup,
                     std::uint32_t(old.st_gid)});
    std::uint16_t groupClass = newGroup;
    for (const TAclEntry& entry : given)
        groupClass |= entry.Perm;
    given.push_back({ACL_USER_OBJ, owner});
    given.push_back({ACL_GROUP_OBJ, newGroup});
    given.push_back({ACL_MASK, groupClass});
    given.push_back({ACL_OTHER, std::uint16_t(mode & 7)});
    return given;
}

// The entries with mode's bits as their owner's, mask's and others' (the group's, without a
// mask), as a change of mode would set them.
std::vector<TAclEntry> WithModeBits(std::vector<TAclEntry> entries, mode_t mode) {
    const bool masked = std::any_of(entries.begin(), entries.end(),
                                    [](const TAclEntry& entry) { return entry.Tag == ACL_MASK; });
    for (TAclEntry& entry : entries) {
        if (entry.Tag == ACL_USER_OBJ)
            entry.Perm = (mode >> 6) & 7;
        else if (entry.Tag == (masked ? ACL_MASK : ACL_GROUP_OBJ))
            entry.Perm = (mode >> 3) & 7;
        else if (entry.Tag == ACL_OTHER)
            entry.Perm = mode & 7;
    }
    return entries;
}

// The bits of the entries' mask.
mode_t MaskOf(const std::vector<TAclEntry>& entries) {
    for (const TAclEntry& entry : entries)
        if (entry.Tag == ACL_MASK)
            return entry.Perm;
    return 0;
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
    if (!(GiveOwner && ::fchown(Fd, st.st_uid, st.st_gid) == 0))
        ::fchown(Fd, uid_t(-1), st.st_gid);
    struct stat now;
    if (::fstat(Fd, &now) != 0) {
        ::fchmod(Fd, Mode & S_IRWXU);
        return;
    }
    const bool groupKept = now.st_gid == st.st_gid;
    // The entries of the ACL the file is to have (none where Model has none); nullopt where
    // Model's is unknown. Model's own ACL holds where the group is kept: its group entry is for
    // Model's group only.
    std::optional<std::vector<TAclEntry>> acl;
    QByteArray aclBytes; // its kernel's form before the mode's bits, empty for none
    if (Model.AclRead && Model.Acl.isEmpty()) {
        acl.emplace();
        if (!groupKept)
            Mode = WithAnotherGroup(Mode);
    } else if (Model.AclRead) {
        acl = AclEntries(Model.Acl);
        aclBytes = Model.Acl;
        if (acl && !groupKept) {
            acl = EntriesForAnotherGroup(*acl, st, Mode, now);
            aclBytes = AclBytes(*acl);
            Mode = (Mode & ~mode_t(S_IRWXG)) | (MaskOf(*acl) << 3);
        }
    }
    // A copy is read only by those who could read its source; where the source is the file
    // whose access it takes (a copy to a new name), that access already gives no account more.
    if (Copied && !SameFile(Copied->Stat, st))
        Mode &= ReadingOfCopy(*Copied, now.st_gid, aclBytes);
    // The ACL is given with the mode's bits, so that no account may open the file meanwhile
    // that may not once it has them.
    const bool aclGiven =
        acl && GiveAccessAcl(Fd, acl->empty() ? QByteArray() : AclBytes(WithModeBits(*acl, Mode)));
    if (!aclGiven)
        Mode &= S_IRWXU;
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
