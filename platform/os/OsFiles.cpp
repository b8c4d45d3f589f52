// File services on POSIX calls (for errno and exact semantics) and Qt where
// it already does the work (trash, standard paths). Replacing a file: OsFiles_replace.cpp.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct TSearchEnumeration {
    QString directory; // with a trailing '/', or empty for the current one
    std::vector<QString> names;
    size_t next = 0;
};

namespace {

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

bool Stat(const QString& name, struct stat& st) {
    return ::stat(Native(name).constData(), &st) == 0;
}

bool IsDotOrDotDot(QStringView name) {
    return name == u"." || name == u"..";
}

int AttributesOf(QStringView name, const struct stat& st) {
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    if (!(st.st_mode & S_IWUSR))
        attr |= faReadOnly;
    if (name.startsWith(u'.') && !IsDotOrDotDot(name))
        attr |= faHidden;
    return attr;
}

QDateTime ModificationTime(const struct stat& st) {
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

bool SameFolded(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

bool MatchFrom(QStringView name, qsizetype ni, QStringView mask, qsizetype mi) {
    while (mi < mask.size()) {
        const QChar c = mask[mi];
        if (c == u'*') {
            while (mi < mask.size() && mask[mi] == u'*')
                ++mi;
            if (mi == mask.size())
                return true;
            // "*." cannot run past the name's last '.'.
            qsizetype last = name.size();
            if (mask[mi] == u'.') {
                const qsizetype dot = name.lastIndexOf(u'.');
                if (dot >= ni)
                    last = dot;
            }
            for (qsizetype k = ni; k <= last; ++k)
                if (MatchFrom(name, k, mask, mi))
                    return true;
            return false;
        }
        if (c == u'?') {
            if (ni < name.size() && name[ni] != u'.') {
                ++ni;
                ++mi;
            } else {
                while (mi < mask.size() && mask[mi] == u'?')
                    ++mi;
            }
            continue;
        }
        if (c == u'.' && ni == name.size()) {
            ++mi; // a '.' also matches the end of a name without one
            continue;
        }
        if (ni == name.size() || !SameFolded(name[ni], c))
            return false;
        ++ni;
        ++mi;
    }
    return ni == name.size();
}

// Names of a directory, or -1 with errno set.
int ListDirectory(const QString& directory, std::vector<QString>& names) {
    DIR* dir = ::opendir(Native(directory.isEmpty() ? QStringLiteral(".") : directory).constData());
    if (!dir)
        return -1;
    errno = 0;
    while (const dirent* entry = ::readdir(dir))
        names.push_back(QFile::decodeName(entry->d_name));
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error ? -1 : 0;
}

// The directory as it is on disk when it exists under other letter case:
// each missing component is looked up ignoring case. Empty when none fits.
QString ResolveDirectoryCase(const QString& directory) {
    const bool absolute = directory.startsWith(u'/');
    QString resolved = absolute ? QStringLiteral("/") : QString();
    const QStringList parts = directory.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString exact = resolved + part;
        struct stat st;
        if (Stat(exact, st) && S_ISDIR(st.st_mode)) {
            resolved = exact + u'/';
            continue;
        }
        std::vector<QString> names;
        if (ListDirectory(resolved, names) != 0)
            return {};
        std::sort(names.begin(), names.end());
        auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
            struct stat entry;
            return n.compare(part, Qt::CaseInsensitive) == 0 && Stat(resolved + n, entry) &&
                   S_ISDIR(entry.st_mode);
        });
        if (it == names.end())
            return {};
        resolved += *it + u'/';
    }
    return resolved;
}

bool NameOrder(const QString& a, const QString& b) {
    const bool dotsA = IsDotOrDotDot(a), dotsB = IsDotOrDotDot(b);
    if (dotsA != dotsB)
        return dotsA;
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// Moves sr to the next entry that exists and whose attributes are wanted.
bool Advance(TSearchRec& sr) {
    TSearchEnumeration& e = *sr.FindHandle;
    while (e.next < e.names.size()) {
        const QString& name = e.names[e.next++];
        const QString full = e.directory + name;
        struct stat st;
        if (!Stat(full, st) && ::lstat(Native(full).constData(), &st) != 0)
            continue; // removed meanwhile
        int attr = AttributesOf(name, st);
        if (S_ISLNK(st.st_mode)) // a link to nothing
            attr = (attr & ~faArchive) | faSysFile;
        if (attr & sr.ExcludeAttr)
            continue;
        sr.Name = name;
        sr.Attr = attr;
        sr.Size = S_ISREG(st.st_mode) ? static_cast<qint64>(st.st_size) : 0;
        sr.Time = ModificationTime(st);
        return true;
    }
    return false;
}

} // namespace

bool MatchesMask(QStringView name, QStringView mask) {
    return MatchFrom(name, 0, mask, 0);
}

int FindFirst(const QString& path, int attr, TSearchRec& sr) {
    FindClose(sr);
    const qsizetype slash = path.lastIndexOf(u'/');
    QString directory = path.left(slash + 1);
    const QString mask = path.mid(slash + 1);
    if (mask.isEmpty())
        return feFileNotFound;

    std::vector<QString> names;
    if (ListDirectory(directory, names) != 0) {
        if (errno == EACCES || errno == EPERM)
            return feAccessDenied;
        directory = ResolveDirectoryCase(directory);
        names.clear();
        if (directory.isEmpty() || ListDirectory(directory, names) != 0)
            return errno == EACCES ? feAccessDenied : fePathNotFound;
    }
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& n) { return !MatchesMask(n, mask); }),
                names.end());
    std::sort(names.begin(), names.end(), NameOrder);

    sr.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    sr.FindHandle = std::make_shared<TSearchEnumeration>();
    sr.FindHandle->directory = directory;
    sr.FindHandle->names = std::move(names);
    if (Advance(sr))
        return 0;
    FindClose(sr);
    return feFileNotFound;
}

int FindNext(TSearchRec& sr) {
    if (!sr.FindHandle || !Advance(sr))
        return feNoMoreFiles;
    return 0;
}

void FindClose(TSearchRec& sr) {
    sr.FindHandle.reset();
}

// ---------------------------------------------------------------------------

bool FileExists(const QString& name) {
    struct stat st;
    return !name.isEmpty() && Stat(name, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const QString& name) {
    struct stat st;
    return !name.isEmpty() && Stat(name, st) && S_ISDIR(st.st_mode);
}

bool FileCanOpenForReading(const QString& name) {
    const TGateFile file = OpenFile(name, TFileUse::Read);
    if (!file)
        errno = file.Error();
    return bool(file);
}

namespace {

using TLast = TFollowedName::TLast;

// Fails with error as errno.
bool Fail(int error) {
    errno = error;
    return false;
}

// The name of a folder without the '/' that may end it, so that it is found in its parent.
QString WithoutTrailingSlash(QString name) {
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    return name;
}

// Moves the regular file from to the free name to on another file system: a new file there, with
// from's access before any byte and its times, then from removed. Whatever fails leaves from as
// it was and no new file.
bool MoveAcross(const TNamedEntry& from, const TNamedEntry& to) {
    if (!S_ISREG(from.Stat.st_mode))
        return Fail(EXDEV);
    const int in = ::openat(from.Dir(), from.Base().constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    TFileAccess access;
    if (!ReadFileAccess(in, access) || !SameFile(access.Stat, from.Stat)) {
        // Unreadable, or something else was put there meanwhile.
        const int error = SameFile(access.Stat, from.Stat) ? errno : EEXIST;
        ::close(in);
        return Fail(error);
    }
    const mode_t mode = access.Stat.st_mode & 07777;
    const int out = ::openat(to.Dir(), to.Base().constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             CreationMode(access, mode, nullptr));
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return Fail(error);
    }
    GiveFileAccess(out, access, mode, /*GiveOwner=*/true, nullptr);
    const struct timespec times[2] = {access.Stat.st_atim, access.Stat.st_mtim};
    bool moved = CopyBytes(in, out) && ::fsync(out) == 0 && ::futimens(out, times) == 0;
    int error = errno;
    struct stat made;
    const bool madeOk = ::fstat(out, &made) == 0;
    if (::close(out) != 0 && errno != EINTR && moved) {
        moved = false;
        error = errno;
    }
    ::close(in);
    if (moved && ::unlinkat(from.Dir(), from.Base().constData(), 0) != 0) {
        moved = false;
        error = errno;
    }
    if (!moved) {
        // The copy goes, as long as its name still names it.
        struct stat named;
        if (madeOk &&
            ::fstatat(to.Dir(), to.Base().constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(named, made))
            ::unlinkat(to.Dir(), to.Base().constData(), 0);
        return Fail(error);
    }
    return true;
}

// Changes the file entry names (found with its links followed) through its path in /proc:
// change gets that path. The file is opened with O_PATH, never through a link put at its name
// meanwhile, and what is opened is judged again when it is not what the walk found.
bool ChangeFile(const TNamedEntry& entry, const std::function<bool(const char* path)>& change) {
    const int fd = ::openat(entry.Dir(), entry.Base().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    bool changed = ::fstat(fd, &opened) == 0;
    if (changed && !SameFile(opened, entry.Stat)) {
        if (S_ISLNK(opened.st_mode)) {
            errno = ELOOP;
            changed = false;
        } else {
            changed = MayActOn(entry.Folder, opened);
        }
    }
    if (changed) {
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
        changed = change(path.constData());
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return changed;
}

} // namespace

bool DeleteFile(const QString& name) {
    TNamedEntry entry;
    if (const int error = entry.Find(name, TLast::Stay); error != 0)
        return error == ENOENT || error == ENOTDIR || Fail(error);
    if (!entry.Exists)
        return true;
    if (S_ISDIR(entry.Stat.st_mode))
        return Fail(EISDIR);
    if (!entry.MayAct())
        return false;
    if (!S_ISLNK(entry.Stat.st_mode) && !(entry.Stat.st_mode & S_IWUSR))
        return Fail(EACCES);
    return ::unlinkat(entry.Dir(), entry.Base().constData(), 0) == 0 || errno == ENOENT;
}

bool RenameFile(const QString& oldName, const QString& newName) {
    TNamedEntry from, to;
    if (const int error = from.Find(oldName, TLast::Stay); error != 0)
        return Fail(error);
    if (!from.Exists)
        return Fail(ENOENT);
    if (!from.MayAct())
        return false;
    if (const int error = to.Find(newName, TLast::Stay); error != 0)
        return Fail(error == EISDIR ? EEXIST : error);
    if (to.Exists)
        return Fail(EEXIST);
    const char* fromName = from.Base().constData();
    const char* toName = to.Base().constData();
    if (::renameat2(from.Dir(), fromName, to.Dir(), toName, RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: test first, then move.
        struct stat st;
        if (::fstatat(to.Dir(), toName, &st, AT_SYMLINK_NOFOLLOW) == 0)
            return Fail(EEXIST);
        if (errno != ENOENT)
            return false;
        if (::renameat(from.Dir(), fromName, to.Dir(), toName) == 0)
            return true;
    }
    if (errno != EXDEV)
        return false;
    return MoveAcross(from, to);
}

bool ReplaceFile(const QString& source, const QString& target) {
    TNamedEntry from, to;
    if (const int error = from.Find(source, TLast::Stay); error != 0)
        return Fail(error);
    if (!from.Exists)
        return Fail(ENOENT);
    if (!from.MayAct())
        return false;
    if (const int error = to.Find(target, TLast::Stay); error != 0)
        return Fail(error);
    return RenameOver(from.Dir(), from.Base(), to.Dir(), to.Base(), to.Folder);
}

namespace {
// Creates the folder name with the permission bits mode (less the umask), through the gate.
bool MakeFolder(const QString& name, mode_t mode) {
    TNamedEntry entry;
    if (const int error = entry.Find(WithoutTrailingSlash(name), TLast::Stay); error != 0)
        return Fail(error == EISDIR ? EEXIST : error);
    if (entry.Exists)
        return Fail(EEXIST);
    return ::mkdirat(entry.Dir(), entry.Base().constData(), mode) == 0;
}
} // namespace

bool CreateDir(const QString& name) {
    return MakeFolder(name, 0777);
}

bool ForceDirectories(const QString& name) {
    if (name.isEmpty())
        return Fail(ENOENT);
    if (DirectoryExists(name))
        return true;
    // Each folder on the way, made where it is missing.
    QString path = name.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        path += part;
        if (!CreateDir(path) && errno != EEXIST)
            return false;
        path += u'/';
    }
    return DirectoryExists(name) || Fail(ENOTDIR);
}

bool RemoveDir(const QString& name) {
    TNamedEntry entry;
    if (const int error = entry.Find(WithoutTrailingSlash(name), TLast::Stay); error != 0)
        return Fail(error == EISDIR ? EBUSY : error);
    if (!entry.Exists)
        return Fail(ENOENT);
    if (!S_ISDIR(entry.Stat.st_mode))
        return Fail(ENOTDIR);
    if (!entry.MayAct())
        return false;
    return ::unlinkat(entry.Dir(), entry.Base().constData(), AT_REMOVEDIR) == 0;
}

int FileGetAttr(const QString& name) {
    struct stat st;
    if (!Stat(name, st))
        return -1;
    return AttributesOf(QFileInfo(name).fileName(), st);
}

bool FileSetAttr(const QString& name, int attr) {
    TNamedEntry entry;
    if (const int error = entry.Find(name, TLast::Follow); error != 0)
        return Fail(error);
    if (!entry.Exists)
        return Fail(ENOENT);
    const mode_t old = entry.Stat.st_mode & 07777;
    mode_t mode = old;
    if (attr & faReadOnly)
        mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (!(mode & S_IWUSR))
        mode |= S_IWUSR;
    if (mode == old)
        return true;
    return entry.MayAct() &&
           ChangeFile(entry, [mode](const char* path) { return ::chmod(path, mode) == 0; });
}

QDateTime FileAge(const QString& name) {
    struct stat st;
    if (!Stat(name, st))
        return {};
    return ModificationTime(st);
}

bool FileSetDate(const QString& name, const QDateTime& time) {
    if (!time.isValid())
        return Fail(EINVAL);
    const qint64 ms = time.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    times[1].tv_nsec = static_cast<long>(((ms % 1000) + 1000) % 1000) * 1000000;
    TNamedEntry entry;
    if (const int error = entry.Find(name, TLast::Follow); error != 0)
        return Fail(error);
    if (!entry.Exists)
        return Fail(ENOENT);
    return entry.MayAct() && ChangeFile(entry, [&times](const char* path) {
               return ::utimensat(AT_FDCWD, path, times, 0) == 0;
           });
}

namespace {
// Creates a folder and its missing parents, private to the user.
bool MakePrivatePath(const QString& path) {
    QString sofar;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        sofar += u'/' + part;
        if (!MakeFolder(sofar, 0700) && errno != EEXIST)
            return false;
    }
    return DirectoryExists(path);
}
} // namespace

bool MoveFileToTrash(const QString& name) {
    TNamedEntry entry;
    if (const int error = entry.Find(name, TLast::Stay); error != 0)
        return Fail(error);
    if (!entry.Exists || (!FileExists(name) && !DirectoryExists(name)))
        return Fail(ENOENT);
    // Judged here, moved by name below: in a shared folder no other account can put anything
    // in place of the user's or the folder owner's entry (the sticky bit stops it).
    if (!entry.MayAct())
        return false;
    // QFile::moveToTrash cannot make the home trash when the data folder is
    // missing, and then moves the file into "files" of the working folder and
    // reports success. Make the trash first, and check where the file went.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) {
        MakePrivatePath(dataHome + QStringLiteral("/Trash/files"));
        MakePrivatePath(dataHome + QStringLiteral("/Trash/info"));
    }
    QString where;
    if (!QFile::moveToTrash(name, &where))
        return false;
    if (QDir::isAbsolutePath(where) && QFileInfo::exists(where))
        return true;
    if (!where.isEmpty())
        RenameFile(where, name); // put it back where it was
    errno = EIO;
    return false;
}

QString ExpandFileName(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString absolute = QDir::isAbsolutePath(name) ? name : QDir::currentPath() + u'/' + name;
    QString clean = QDir::cleanPath(absolute);
    if (name.endsWith(u'/') && !clean.endsWith(u'/'))
        clean += u'/';
    return clean;
}

QString TempFolder() {
    QString path = QDir::tempPath();
    if (!DirectoryExists(path))
        return {};
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString ExecutableFolder() {
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (program.isEmpty() && QCoreApplication::instance())
        program = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(program).absolutePath();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString EnvironmentVariable(QStringView name) {
    if (name.isEmpty())
        return {};
    QString value;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        if (text.size() > name.size() && text[name.size()] == u'=' &&
            QStringView(text).left(name.size()).compare(name, Qt::CaseInsensitive) == 0)
            value = text.mid(name.size() + 1);
    }
    return value;
}
