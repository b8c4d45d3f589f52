// Deleting files and trees, letter case of names, scanning and finding files
// by mask, directory tests and file sizes.

#include "Dud_filesys.h"
#include "Dud_filesys_detail.h"

#include "Dud_stringl_ascii.h"
#include "OsFiles.h"
#include "RtlExceptions.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

bool IsDots(const QString& name) {
    return name == u"." || name == u"..";
}

// The directory part of a path (up to and including its last '/') and the rest.
QString DirPart(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString NamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Calls visit(entry) for every entry matching mask, in enumeration order,
// while visit returns true.
template <class Visit> void ForEachEntry(const QString& mask, int attr, Visit visit) {
    TSearchRec sr;
    for (int code = FindFirst(mask, attr, sr); code == 0; code = FindNext(sr))
        if (!visit(sr))
            break;
}

// Files of a deletion: not directories, not names beginning with '.'.
bool IsDeletable(const TSearchRec& sr) {
    return !(sr.Attr & (faDirectory | faVolumeID)) && !sr.Name.startsWith(u'.');
}

// A directory that a search enters: not "." or "..", not reached through a
// symbolic link (which could lead back up the tree).
bool IsEnterable(const TSearchRec& sr, const QString& dir) {
    return (sr.Attr & faDirectory) && !IsDots(sr.Name) &&
           !dud_filesys_detail::IsSymLink(dir + sr.Name);
}

void ScanFiles(const QString& mask, bool recursive, QStringList* list,
               const TScanFilesFeedback& feedBack, int& count) {
    const QString dir = DirPart(mask);
    const QString name = NamePart(mask);
    if (feedBack)
        feedBack(dir, count);
    ForEachEntry(mask, faAnyFile, [&](const TSearchRec& sr) {
        if (!(sr.Attr & faDirectory)) {
            if (list)
                list->append(dir + sr.Name);
            ++count;
        }
        return true;
    });
    if (!recursive)
        return;
    ForEachEntry(dir + u'*', faAnyFile, [&](const TSearchRec& sr) {
        if (IsEnterable(sr, dir))
            ScanFiles(dir + sr.Name + u'/' + name, true, list, feedBack, count);
        return true;
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Deleting

int DeleteFiles(const QString& Mask) {
    const QString dir = DirPart(Mask);
    int deleted = 0;
    ForEachEntry(Mask, faAnyFile, [&](const TSearchRec& sr) {
        if (IsDeletable(sr) && DeleteFile(dir + sr.Name))
            ++deleted;
        return true;
    });
    return deleted;
}

int MoveToRecycleBin(const QString& Mask) {
    const QString dir = DirPart(Mask);
    int moved = 0;
    ForEachEntry(Mask, faAnyFile, [&](const TSearchRec& sr) {
        const QString full = dir + sr.Name;
        if (IsDeletable(sr) && FileExists(full) && MoveFileToTrash(ExpandFileName(full)))
            ++moved;
        return true;
    });
    return moved;
}

QString DelDirTree(const QString& Dir) {
    if (Dir.isEmpty())
        return {};
    const QString dir = Dir.endsWith(u'/') ? Dir : Dir + u'/';
    QString failed;
    ForEachEntry(dir + u'*', faAnyFile, [&](const TSearchRec& sr) {
        if (IsDots(sr.Name))
            return true;
        const QString full = dir + sr.Name;
        if ((sr.Attr & faDirectory) && !dud_filesys_detail::IsSymLink(full))
            failed = DelDirTree(full);
        else if (!DeleteFile(full))
            failed = full;
        return failed.isEmpty();
    });
    if (failed.isEmpty() && !RemoveDir(dir))
        failed = dir;
    return failed;
}

// ---------------------------------------------------------------------------
// Letter case, scanning and finding

void SetAllFilenameCase(const QString& Mask, bool ToUpper) {
    const QString dir = DirPart(Mask);
    const QString name = dud_stringl::AsciiLowerCopy(NamePart(Mask));
    ForEachEntry(dir + name, faAnyFile, [&](const TSearchRec& sr) {
        if (IsDots(sr.Name))
            return true;
        QString renamed = sr.Name;
        for (QChar& c : renamed)
            c = ToUpper ? dud_stringl::AsciiUpper(c) : dud_stringl::AsciiLower(c);
        if (renamed != sr.Name && !RenameFile(dir + sr.Name, dir + renamed)) {
            const int error = errno; // before the name is built
            RaiseInOutError(error, dir + sr.Name);
        }
        if (sr.Attr == faDirectory && !dud_filesys_detail::IsSymLink(dir + renamed))
            SetAllFilenameCase(dir + renamed + u'/' + name, ToUpper);
        return true;
    });
}

void ScanFilesToStrList(const QString& Mask, bool Recursive, QStringList* List,
                        const TScanFilesFeedback& FeedBack) {
    if (List == nullptr)
        return;
    int count = 0;
    ScanFiles(Mask, Recursive, List, FeedBack, count);
}

int CountFiles(const QString& Mask, bool Recursive, const TScanFilesFeedback& FeedBack) {
    int count = 0;
    ScanFiles(Mask, Recursive, nullptr, FeedBack, count);
    return count;
}

QString FileDetect(const QString& FileName) {
    const QString dir = DirPart(FileName);
    const QString name = NamePart(FileName);
    // Plain and read-only files; hidden, system and directory entries are
    // left out by the search itself.
    TSearchRec sr;
    if (FindFirst(FileName, faArchive | faReadOnly, sr) == 0)
        return dir + sr.Name;
    QString found;
    ForEachEntry(dir + u'*', faAnyFile, [&](const TSearchRec& entry) {
        if (entry.Attr == faDirectory && IsEnterable(entry, dir))
            found = FileDetect(dir + entry.Name + u'/' + name);
        return found.isEmpty();
    });
    return found;
}

// ---------------------------------------------------------------------------
// Tests and sizes

bool DirExists(const QString& Dir) {
    return !Dir.isEmpty() && DirectoryExists(Dir);
}

bool DirEmpty(const QString& Dir) {
    if (Dir.isEmpty())
        return true;
    const QString dir = Dir.endsWith(u'/') ? Dir : Dir + u'/';
    bool empty = true;
    ForEachEntry(dir + u'*', faAnyFile, [&](const TSearchRec& sr) {
        empty = IsDots(sr.Name);
        return empty;
    });
    return empty;
}

qint64 GetFileSize(const QString& FileName) {
    TSearchRec sr;
    if (FindFirst(ExpandFileName(FileName), faAnyFile, sr) != 0)
        return -1;
    return sr.Size;
}
