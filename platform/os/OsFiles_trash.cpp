// The desktop's trash (the freedesktop.org trash): the home trash, or the trash at the top of the
// entry's file system, and the record of each entry moved there. The entry is judged and moved in
// the folder held open, never by its name again.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried for one entry in a trash before giving up (EEXIST).
constexpr int MaxNamesTried = 10000;
// What a record's name adds to the entry's name in the trash.
constexpr char RecordSuffix[] = ".trashinfo";

// Closes fd, where it is one, leaving errno as it was.
void Close(int Fd) {
    const int error = errno;
    if (Fd >= 0)
        ::close(Fd);
    errno = error;
}

// Fails with error as errno.
int FailFd(int Error) {
    errno = Error;
    return -1;
}

// The folder Name in Dir, opened to act in, never through a link: made first where Make and it is
// missing, then private to the user (0700, whatever the umask took). -1 with errno.
int OpenFolderIn(int Dir, const char* Name, bool Make) {
    bool made = false;
    if (Make) {
        made = ::mkdirat(Dir, Name, 0700) == 0;
        if (!made && errno != EEXIST)
            return -1;
    }
    const int fd = ::openat(Dir, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && made)
        ::fchmod(fd, 0700);
    return fd;
}

// True when the open folder Fd is the user's (the effective uid), and, with Private, has mode
// 0700 exactly.
bool UsersFolder(int Fd, bool Private) {
    struct stat st;
    return ::fstat(Fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (!Private || (st.st_mode & 07777) == 0700);
}

// The path the kernel has for the open file Fd (its folders' current names); empty with errno
// where it has none that starts at "/".
QByteArray KernelPath(int Fd) {
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(ProcPath(Fd).constData(), path.data(), path.size());
    if (length < 0)
        return {};
    path.truncate(length);
    if (!path.startsWith('/')) {
        errno = ENOENT;
        return {};
    }
    return path;
}

// A trash's folders for the entries (files/) and for their records (info/), held open, and the
// folder its records' paths are relative to (empty: they are absolute).
struct TTrash {
    int Files = -1;
    int Info = -1;
    QByteArray Top;

    TTrash() = default;
    TTrash(const TTrash&) = delete;
    TTrash& operator=(const TTrash&) = delete;
    ~TTrash() {
        Close(Files);
        Close(Info);
    }

    // Opens files/ and info/ of the trash folder Fd (made where missing) and closes Fd.
    bool Open(int Fd) {
        Files = OpenFolderIn(Fd, "files", true);
        Info = Files >= 0 ? OpenFolderIn(Fd, "info", true) : -1;
        Close(Fd);
        return Info >= 0;
    }
};

// The home trash, $XDG_DATA_HOME/Trash, opened, made where missing with the folders on its way
// (private to the user), each walked and made through the file gate, so never through a link
// the gate refuses. Path gets its path (empty where there is no data folder). -1 with errno.
int OpenHomeTrash(QString& Path) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    Path.clear();
    if (!QDir::isAbsolutePath(dataHome))
        return FailFd(ENOENT);
    Path = dataHome + QStringLiteral("/Trash");
    QString sofar;
    for (const QString& part : Path.split(u'/', Qt::SkipEmptyParts)) {
        sofar += u'/' + part;
        if (!MakeFolder(sofar, 0700) && errno != EEXIST)
            return -1;
    }
    TNamedEntry trash;
    if (const int error = trash.Find(Path, TFollowedName::TLast::Follow); error != 0)
        return FailFd(error);
    if (!trash.Exists)
        return FailFd(ENOENT);
    return ::openat(trash.Dir(), trash.Base().constData(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The file system that Path is on, or would be made on: that of the nearest folder on it that
// exists. False when none can be looked at.
bool NearestDevice(QString Path, dev_t& Device) {
    struct stat st;
    while (!Path.isEmpty()) {
        if (::stat(QFile::encodeName(Path).constData(), &st) == 0) {
            Device = st.st_dev;
            return true;
        }
        const qsizetype slash = Path.lastIndexOf(u'/');
        Path = slash > 0                    ? Path.left(slash)
               : slash == 0 && Path != u"/" ? QStringLiteral("/")
                                            : QString();
    }
    return false;
}

// True when statx gave the mount, and A and B are on different mounts.
bool OtherMount(const struct statx& A, const struct statx& B) {
    return (A.stx_mask & B.stx_mask & STATX_MNT_ID) && A.stx_mnt_id != B.stx_mnt_id;
}

// The top folder of the mount that holds the folder Dir ($topdir): the highest folder reached
// from Dir by ".." on the same mount and file system (at the process's root folder, that
// folder). Opened with O_PATH; -1 with errno.
int OpenTopFolder(int Dir) {
    int at = ::fcntl(Dir, F_DUPFD_CLOEXEC, 0);
    const unsigned want = STATX_INO | STATX_MNT_ID;
    struct statx here;
    if (at < 0 || ::statx(at, "", AT_EMPTY_PATH, want, &here) != 0) {
        Close(at);
        return -1;
    }
    for (int depth = 0; depth < PATH_MAX / 2; ++depth) {
        if (here.stx_attributes_mask & here.stx_attributes & STATX_ATTR_MOUNT_ROOT)
            return at;
        const int up = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct statx above;
        if (up < 0 || ::statx(up, "", AT_EMPTY_PATH, want, &above) != 0) {
            Close(up);
            Close(at);
            return -1;
        }
        const bool sameFolder = above.stx_dev_major == here.stx_dev_major &&
                                above.stx_dev_minor == here.stx_dev_minor &&
                                above.stx_ino == here.stx_ino;
        const bool otherFileSystem =
            above.stx_dev_major != here.stx_dev_major || above.stx_dev_minor != here.stx_dev_minor;
        if (sameFolder || otherFileSystem || OtherMount(here, above)) {
            Close(up);
            return at;
        }
        Close(at);
        at = up;
        here = above;
    }
    Close(at);
    return FailFd(ELOOP);
}

// The user's trash in the top folder Top: Top/.Trash/$uid where .Trash is a real folder (not a
// link) with the sticky bit and $uid in it a real folder of the user's (made where missing);
// else Top/.Trash-$uid, a real folder of the user's with mode 0700 (made where missing). -1 with
// errno: the error of making .Trash-$uid, or EACCES where it is there but not one to use.
int OpenTopTrash(int Top) {
    const QByteArray uid = QByteArray::number(::geteuid());
    const int shared = ::openat(Top, ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (shared >= 0 && ::fstat(shared, &st) == 0 && (st.st_mode & S_ISVTX)) {
        const int mine = OpenFolderIn(shared, uid.constData(), true);
        Close(shared);
        if (mine >= 0 && UsersFolder(mine, false))
            return mine;
        Close(mine);
    } else {
        Close(shared);
    }
    const QByteArray name = ".Trash-" + uid;
    const int mine = OpenFolderIn(Top, name.constData(), true);
    if (mine >= 0 && UsersFolder(mine, true))
        return mine;
    Close(mine);
    // Nothing made and nothing there (read-only, no right to write Top): why; something there
    // that is not one to use (another account's, open to others, a link, a file): EACCES.
    return FailFd(mine < 0 && errno != ELOOP && errno != ENOTDIR ? errno : EACCES);
}

// Chooses the trash for an entry of the folder Dir on the file system Device: the home trash
// where it is on that file system (or would be, where it cannot be made: then its error), else
// the trash at the top of the entry's file system.
bool ChooseTrash(int Dir, dev_t Device, TTrash& Trash) {
    QString homePath;
    const int home = OpenHomeTrash(homePath);
    const int homeError = errno;
    struct stat st;
    if (home >= 0 && ::fstat(home, &st) == 0 && st.st_dev == Device)
        return Trash.Open(home);
    Close(home);
    dev_t homeDevice = 0;
    if (home < 0 && NearestDevice(homePath, homeDevice) && homeDevice == Device) {
        errno = homeError;
        return false;
    }
    const int top = OpenTopFolder(Dir);
    if (top < 0)
        return false;
    Trash.Top = KernelPath(top);
    const int trash = Trash.Top.isEmpty() ? -1 : OpenTopTrash(top);
    Close(top);
    return trash >= 0 && Trash.Open(trash);
}

// The name in the trash of the entry Name at the Nth try: Name, then "Name.2", "Name.3"...,
// cut (at a character's start) so that its record's name is no longer than a name may be.
QByteArray TrashName(const QByteArray& Name, int N) {
    const QByteArray number = N > 1 ? "." + QByteArray::number(N) : QByteArray();
    const qsizetype room = NAME_MAX - qsizetype(sizeof RecordSuffix - 1) - number.size();
    if (room >= Name.size())
        return Name + number;
    qsizetype keep = room;
    while (keep > 0 && (uchar(Name[keep]) & 0xC0) == 0x80) // inside a UTF-8 character
        --keep;
    return Name.left(keep > 0 ? keep : room) + number;
}

// The record's text: the entry's path URL-encoded (every byte but the unreserved ones and '/'),
// and the local time of the deletion.
QByteArray RecordText(const QByteArray& Path) {
    const time_t now = ::time(nullptr);
    struct tm local {};
    char date[32] = {};
    ::localtime_r(&now, &local);
    ::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + Path.toPercentEncoding("/") + "\nDeletionDate=" + date + '\n';
}

// Removes the record Name of the folder Info where it is still the file Made.
void DropRecord(int Info, const QByteArray& Name, const struct stat& Made) {
    const int error = errno;
    struct stat st;
    if (::fstatat(Info, Name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, Made))
        ::unlinkat(Info, Name.constData(), 0);
    errno = error;
}

// Writes a new record of Path under a free name in the trash (created, never replaced), then
// moves Dir/Name to that name in files/; on a clash in files/, the next name. A record whose
// entry is not moved is removed again. False with errno.
bool MoveWithRecord(const TTrash& Trash, int Dir, const QByteArray& Name, const QByteArray& Path,
                    const QByteArray& EntryPath) {
    const QByteArray text = RecordText(Path);
    for (int n = 1; n <= MaxNamesTried; ++n) {
        const QByteArray name = TrashName(Name, n);
        const QByteArray recordName = name + RecordSuffix;
        const int record = ::openat(Trash.Info, recordName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (record < 0 && errno == EEXIST)
            continue;
        if (record < 0)
            return false;
        struct stat made;
        const bool madeKnown = ::fstat(record, &made) == 0;
        bool written = madeKnown && WriteAll(record, text.constData(), text.size());
        const int writeError = errno;
        written = ::close(record) == 0 && written;
        if (!written) {
            if (madeKnown)
                DropRecord(Trash.Info, recordName, made);
            errno = writeError;
            return false;
        }
        ActOnEntry(QFile::decodeName(EntryPath));
        if (RenameNoReplace(Dir, Name.constData(), Trash.Files, name.constData()))
            return true;
        const int error = errno;
        DropRecord(Trash.Info, recordName, made);
        if (error != EEXIST) {
            errno = error;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

} // namespace

bool MoveEntryToTrash(int Dir, const QByteArray& Name) {
    if (Name.isEmpty() || Name == "." || Name == ".." || Name.contains('/')) {
        errno = EINVAL;
        return false;
    }
    struct stat folder, entry;
    if (::fstat(Dir, &folder) != 0 ||
        ::fstatat(Dir, Name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!MayActOn(folder, entry))
        return false;
    const QByteArray folderPath = KernelPath(Dir);
    if (folderPath.isEmpty())
        return false;
    const QByteArray entryPath = (folderPath == "/" ? QByteArray() : folderPath) + '/' + Name;
    TTrash trash;
    if (!ChooseTrash(Dir, entry.st_dev, trash))
        return false;
    // A top folder's trash records the path from that folder, where the entry is under it.
    QByteArray path = entryPath;
    const QByteArray under = trash.Top == "/" ? trash.Top : trash.Top + '/';
    if (!trash.Top.isEmpty() && entryPath.startsWith(under))
        path = entryPath.mid(under.size());
    return MoveWithRecord(trash, Dir, Name, path, entryPath);
}

bool MoveFileToTrash(const QString& name) {
    TNamedEntry entry;
    if (const int error = entry.Find(name, TFollowedName::TLast::Stay); error != 0) {
        errno = error;
        return false;
    }
    if (!entry.Exists) {
        errno = ENOENT;
        return false;
    }
    return MoveEntryToTrash(entry.Dir(), entry.Base());
}
