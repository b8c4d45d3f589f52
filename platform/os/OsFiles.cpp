// File services on POSIX calls (for errno and exact semantics) and Qt where
// it already does the work (clean paths, the temporary folder). Replacing a file:
// OsFiles_replace.cpp; the trash: OsFiles_trash.cpp.

#include "OsFiles.h"
#include "OsFiles_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    std::vector<TFolderEntry> entries; // those matching the mask, in name order
    size_t next = 0;
};

namespace {

// What a read of name finds, its path walked as the gate walks it (a link another account put in
// a shared folder on the way is refused): 0 and st, or the walk's error (ENOENT for nothing
// there).
int StatOf(const QString& name, struct stat& st) {
    TFollowedName walked;
    if (name.isEmpty())
        return ENOENT;
    if (const int error = walked.Follow(name); error != 0)
        return error;
    if (!walked.Exists())
        return ENOENT;
    st = walked.Stat();
    return 0;
}

bool Stat(const QString& name, struct stat& st) {
    return StatOf(name, st) == 0;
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

} // namespace

QString FolderInAnyCase(const QString& Path) {
    QString resolved = Path.startsWith(u'/') ? QStringLiteral("/") : QString();
    std::vector<TFolderEntry> entries;
    for (const QString& part : Path.split(u'/', Qt::SkipEmptyParts)) {
        struct stat st;
        if (Stat(resolved + part, st) && S_ISDIR(st.st_mode)) {
            resolved += part + u'/';
            continue;
        }
        TFolder folder;
        if (folder.Open(resolved) != 0 || folder.List(entries) != 0)
            return {};
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const TFolderEntry& e) {
            return (e.Attr & faDirectory) && e.Name.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it == entries.end())
            return {};
        resolved += it->Name + u'/';
    }
    return resolved;
}

bool InNameOrder(const QString& A, const QString& B) {
    const bool dotsA = IsDotOrDotDot(A), dotsB = IsDotOrDotDot(B);
    if (dotsA != dotsB)
        return dotsA;
    const int folded = A.compare(B, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : A < B;
}

void DescribeEntry(const TFolder& Folder, TFolderEntry& Entry) {
    Entry.Found = Entry.Stat;
    // A link is looked through as a read would follow it (the walk judges it); one refused or
    // leading nowhere stays itself, a system file.
    if (S_ISLNK(Entry.Stat.st_mode))
        StatOf(Folder.Path() + Entry.Name, Entry.Found);
    Entry.Attr = AttributesOf(Entry.Name, Entry.Found);
    if (S_ISLNK(Entry.Found.st_mode))
        Entry.Attr = (Entry.Attr & ~faArchive) | faSysFile;
}

namespace {

// Moves sr to the next entry whose attributes are wanted.
bool Advance(TSearchRec& sr) {
    TSearchEnumeration& e = *sr.FindHandle;
    while (e.next < e.entries.size()) {
        const TFolderEntry& entry = e.entries[e.next++];
        if (entry.Attr & sr.ExcludeAttr)
            continue;
        sr.Name = entry.Name;
        sr.Attr = entry.Attr;
        sr.Size = S_ISREG(entry.Found.st_mode) ? static_cast<qint64>(entry.Found.st_size) : 0;
        sr.Time = ModificationTime(entry.Found);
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
    const QString mask = path.mid(slash + 1);
    if (mask.isEmpty())
        return feFileNotFound;

    TFolder folder;
    std::vector<TFolderEntry> entries;
    int error = folder.Open(path.left(slash + 1));
    if (error == 0)
        error = folder.List(entries);
    if (error != 0)
        return error == EACCES || error == EPERM ? feAccessDenied : fePathNotFound;
    // "." and ".." are entries like the others.
    for (const char* dots : {"..", "."}) {
        TFolderEntry entry;
        if (MatchesMask(QString::fromLatin1(dots), mask) && folder.Look(dots, entry) == 0)
            entries.insert(entries.begin(), std::move(entry));
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const TFolderEntry& e) { return !MatchesMask(e.Name, mask); }),
                  entries.end());

    sr.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    sr.FindHandle = std::make_shared<TSearchEnumeration>();
    sr.FindHandle->entries = std::move(entries);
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

// The name of a folder without the '/' that may end it, so that it is found in its parent.
QString WithoutTrailingSlash(QString name) {
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    return name;
}

// Moves the regular file fromDir/fromName, judged to be was, to the free name toDir/toName on
// another file system: a new file there, with its access before any byte and its times, then from
// removed. Whatever fails leaves from as it was and no new file.
bool MoveAcross(int fromDir, const QByteArray& fromName, const struct stat& was, int toDir,
                const QByteArray& toName) {
    if (!S_ISREG(was.st_mode))
        return Fail(EXDEV);
    const int in =
        ::openat(fromDir, fromName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    TFileAccess access;
    if (!ReadFileAccess(in, access) || !SameFile(access.Stat, was)) {
        // Unreadable, or something else was put there meanwhile.
        const int error = SameFile(access.Stat, was) ? errno : EEXIST;
        ::close(in);
        return Fail(error);
    }
    const mode_t mode = access.Stat.st_mode & 07777;
    const int out =
        ::openat(toDir, toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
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
    if (moved && ::unlinkat(fromDir, fromName.constData(), 0) != 0) {
        moved = false;
        error = errno;
    }
    if (!moved) {
        // The copy goes, as long as its name still names it.
        struct stat named;
        if (madeOk && ::fstatat(toDir, toName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(named, made))
            ::unlinkat(toDir, toName.constData(), 0);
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

namespace {
// The name that the last part of B gives when A and B share their folder part as written
// ("m/sub/NOTES.TXT" and "m/sub/notes.txt"): an operation on the two then walks that folder once
// and acts inside it. Empty when they do not.
QByteArray NameInSameFolder(const QString& A, const QString& B) {
    const qsizetype slash = A.lastIndexOf(u'/');
    if (B.lastIndexOf(u'/') != slash ||
        QStringView(A).left(slash + 1) != QStringView(B).left(slash + 1))
        return {};
    const QString name = B.mid(slash + 1);
    return name.isEmpty() || IsDotOrDotDot(name) ? QByteArray() : QFile::encodeName(name);
}
} // namespace

bool RenameFree(int FromDir, const QByteArray& FromName, const struct stat& Judged, int ToDir,
                const QByteArray& ToName) {
    if (RenameNoReplace(FromDir, FromName.constData(), ToDir, ToName.constData()))
        return true;
    if (errno != EXDEV)
        return false;
    return MoveAcross(FromDir, FromName, Judged, ToDir, ToName);
}

bool RenameFile(const QString& oldName, const QString& newName) {
    TNamedEntry from, to;
    if (const int error = from.Find(oldName, TLast::Stay); error != 0)
        return Fail(error);
    if (!from.Exists)
        return Fail(ENOENT);
    if (!from.MayAct())
        return false;
    ActOnEntry(oldName);
    QByteArray toName = NameInSameFolder(oldName, newName);
    if (!toName.isEmpty())
        return RenameFree(from.Dir(), from.Base(), from.Stat, from.Dir(), toName);
    if (const int error = to.Find(newName, TLast::Stay); error != 0)
        return Fail(error == EISDIR ? EEXIST : error);
    return RenameFree(from.Dir(), from.Base(), from.Stat, to.Dir(), to.Base());
}

bool ReplaceFile(const QString& source, const QString& target) {
    TNamedEntry from, to;
    if (const int error = from.Find(source, TLast::Stay); error != 0)
        return Fail(error);
    if (!from.Exists)
        return Fail(ENOENT);
    if (!from.MayAct())
        return false;
    ActOnEntry(source);
    const QByteArray toName = NameInSameFolder(source, target);
    if (!toName.isEmpty())
        return RenameOver(from.Dir(), from.Base(), from.Dir(), toName, from.Folder);
    if (const int error = to.Find(target, TLast::Stay); error != 0)
        return Fail(error);
    return RenameOver(from.Dir(), from.Base(), to.Dir(), to.Base(), to.Folder);
}

bool MakeFolder(const QString& Name, mode_t Mode) {
    TNamedEntry entry;
    if (const int error = entry.Find(WithoutTrailingSlash(Name), TLast::Stay); error != 0)
        return Fail(error == EISDIR ? EEXIST : error);
    if (entry.Exists)
        return Fail(EEXIST);
    return ::mkdirat(entry.Dir(), entry.Base().constData(), Mode) == 0;
}

bool CreateDir(const QString& name) {
    return MakeFolder(name, 0777);
}

bool ForceDirectories(const QString& name) {
    if (name.isEmpty())
        return Fail(ENOENT);
    // Judged as a read: through a link the gate refuses there is no folder, and none is made.
    const auto folderThere = [&name] {
        struct stat st;
        const int error = StatOf(name, st);
        return error == 0 ? S_ISDIR(st.st_mode) || Fail(ENOTDIR) : Fail(error);
    };
    if (folderThere())
        return true;
    // Each folder on the way, made where it is missing.
    QString path = name.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        path += part;
        if (!CreateDir(path) && errno != EEXIST)
            return false;
        path += u'/';
    }
    return folderThere();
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
