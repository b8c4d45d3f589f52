// Walking a tree one open folder at a time: TFolder.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

std::function<void(const QString& path)> OnEntryActHook;

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString WithSlash(const QString& path) {
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

// What stands at Name in the open folder Dir now (never followed), judged for an operation by
// name: false with errno when it names nothing or may not be acted on.
bool FindToActOn(int Dir, const struct stat& Folder, const QByteArray& Name, struct stat& St) {
    if (::fstatat(Dir, Name.constData(), &St, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return MayActOn(Folder, St);
}

} // namespace

void ActOnEntry(const QString& path) {
    if (OnEntryActHook)
        OnEntryActHook(path);
}

TFolder::~TFolder() {
    Close();
}

void TFolder::Close() {
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    FStat = {};
    FPath.clear();
}

int TFolder::Open(const QString& Path) {
    Close();
    const auto openAt = [this](const QString& path) {
        TFollowedName name;
        QString walked = path.isEmpty() ? QStringLiteral(".") : path;
        while (walked.size() > 1 && walked.endsWith(u'/'))
            walked.chop(1);
        if (const int error = name.Follow(walked, TFollowedName::TLast::Follow); error != 0)
            return error;
        if (!name.Name().isEmpty() && !name.Exists())
            return ENOENT;
        // The name the walk reached, not followed again: a link put there meanwhile is refused.
        return Hold(name.Dir(), name.Name().isEmpty() ? QByteArray(".") : name.Name(),
                    WithSlash(path));
    };
    const int error = openAt(Path);
    if (error != ENOENT && error != ENOTDIR)
        return error;
    const QString found = FolderInAnyCase(Path);
    return found.isEmpty() || found == WithSlash(Path) ? error : openAt(found);
}

int TFolder::OpenIn(const TFolder& Parent, const QByteArray& Name) {
    Close();
    const QString path = Parent.Path() + QFile::decodeName(Name);
    ActOnEntry(path);
    return Hold(Parent.Fd(), Name, path + u'/');
}

int TFolder::Hold(int Dir, const QByteArray& Name, const QString& Path) {
    FFd = ::openat(Dir, Name.constData(), FolderFlags);
    if (FFd < 0 || ::fstat(FFd, &FStat) != 0) {
        const int error = errno;
        Close();
        return error;
    }
    FPath = Path;
    return 0;
}

int TFolder::List(std::vector<TFolderEntry>& Entries) const {
    Entries.clear();
    const int fd = ::openat(FFd, ".", FolderFlags);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return error;
    }
    for (;;) {
        errno = 0;
        const dirent* found = ::readdir(dir);
        if (!found)
            break;
        const QByteArray native(found->d_name);
        if (native == "." || native == "..")
            continue;
        TFolderEntry entry;
        if (Look(native, entry) == 0) // else removed meanwhile
            Entries.push_back(std::move(entry));
    }
    const int error = errno;
    ::closedir(dir);
    std::sort(Entries.begin(), Entries.end(), [](const TFolderEntry& a, const TFolderEntry& b) {
        return InNameOrder(a.Name, b.Name);
    });
    return error;
}

int TFolder::Look(const QByteArray& Name, TFolderEntry& Entry) const {
    Entry = {};
    if (::fstatat(FFd, Name.constData(), &Entry.Stat, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    Entry.Native = Name;
    Entry.Name = QFile::decodeName(Name);
    DescribeEntry(*this, Entry);
    return 0;
}

bool TFolder::MayAct(const TFolderEntry& Entry) const {
    return MayActOn(FStat, Entry.Stat);
}

bool TFolder::Delete(const QByteArray& Name) const {
    ActOnEntry(FPath + QFile::decodeName(Name));
    struct stat st;
    if (!FindToActOn(FFd, FStat, Name, st))
        return false;
    if (S_ISDIR(st.st_mode))
        return Fail(EISDIR);
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        return Fail(EACCES);
    return ::unlinkat(FFd, Name.constData(), 0) == 0;
}

bool TFolder::RemoveFolder(const QByteArray& Name) const {
    ActOnEntry(FPath + QFile::decodeName(Name));
    struct stat st;
    if (!FindToActOn(FFd, FStat, Name, st))
        return false;
    return ::unlinkat(FFd, Name.constData(), AT_REMOVEDIR) == 0;
}

bool TFolder::Rename(const QByteArray& Name, const QByteArray& NewName) const {
    ActOnEntry(FPath + QFile::decodeName(Name));
    struct stat st;
    if (!FindToActOn(FFd, FStat, Name, st))
        return false;
    return RenameFree(FFd, Name, st, FFd, NewName);
}

int TFolder::OpenForReading(const QByteArray& Name, struct stat& Opened) const {
    ActOnEntry(FPath + QFile::decodeName(Name));
    // Judged before it is opened, as the gate does: nothing but a regular file is opened.
    struct stat seen;
    if (::fstatat(FFd, Name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (S_ISLNK(seen.st_mode) || !S_ISREG(seen.st_mode)) {
        errno = S_ISLNK(seen.st_mode) ? ELOOP : rteNotARegularFile;
        return -1;
    }
    const int fd = ::openat(FFd, Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::fstat(fd, &Opened) != 0)
        error = errno;
    else if (!S_ISREG(Opened.st_mode))
        error = rteNotARegularFile; // put there meanwhile
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

bool TFolder::MoveToTrash(const QByteArray& Name) const {
    return MoveEntryToTrash(FFd, Name);
}
