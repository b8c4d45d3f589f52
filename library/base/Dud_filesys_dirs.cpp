// Deleting files and trees, letter case of names, scanning and finding files
// by mask, directory tests and file sizes.

#include "Dud_filesys.h"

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

// The entries of an open folder, or none when it cannot be listed.
std::vector<TFolderEntry> EntriesOf(const TFolder& folder) {
    std::vector<TFolderEntry> entries;
    folder.List(entries);
    return entries;
}

// Files of a deletion: not directories, not names beginning with '.'.
bool IsDeletable(const TFolderEntry& entry) {
    return !(entry.Attr & (faDirectory | faVolumeID)) && !entry.Name.startsWith(u'.');
}

// Calls act(folder, entry) for every file of a deletion matching the mask, in the folder the mask
// names, held open: what it acts on is what it listed. The number of calls that answered true.
template <class Act> int ForEachDeletable(const QString& mask, Act act) {
    TFolder folder;
    if (folder.Open(DirPart(mask)) != 0)
        return 0;
    const QString name = NamePart(mask);
    int done = 0;
    for (const TFolderEntry& entry : EntriesOf(folder))
        if (IsDeletable(entry) && MatchesMask(entry.Name, name) && act(folder, entry))
            ++done;
    return done;
}

void ScanFiles(const TFolder& folder, const QString& name, bool recursive, QStringList* list,
               const TScanFilesFeedback& feedBack, int& count) {
    if (feedBack)
        feedBack(folder.Path(), count);
    const std::vector<TFolderEntry> entries = EntriesOf(folder);
    for (const TFolderEntry& entry : entries)
        if (!(entry.Attr & faDirectory) && MatchesMask(entry.Name, name)) {
            if (list)
                list->append(folder.Path() + entry.Name);
            ++count;
        }
    if (!recursive)
        return;
    for (const TFolderEntry& entry : entries) {
        TFolder sub;
        if (entry.IsFolder() && sub.OpenIn(folder, entry.Native) == 0)
            ScanFiles(sub, name, true, list, feedBack, count);
    }
}

void ScanFiles(const QString& mask, bool recursive, QStringList* list,
               const TScanFilesFeedback& feedBack, int& count) {
    TFolder folder;
    if (folder.Open(DirPart(mask)) == 0) {
        ScanFiles(folder, NamePart(mask), recursive, list, feedBack, count);
    } else if (feedBack) {
        feedBack(DirPart(mask), count);
    }
}

// Empties the open folder and answers "", or the full name of the first entry that could not be
// deleted (a folder's ending in '/').
QString DeleteContents(const TFolder& folder) {
    for (const TFolderEntry& entry : EntriesOf(folder)) {
        const QString full = folder.Path() + entry.Name;
        if (!folder.MayAct(entry))
            return entry.IsFolder() ? full + u'/' : full;
        TFolder sub;
        if (entry.IsFolder() && sub.OpenIn(folder, entry.Native) == 0) {
            if (QString failed = DeleteContents(sub); !failed.isEmpty())
                return failed;
            if (!folder.RemoveFolder(entry.Native))
                return full + u'/';
            continue;
        }
        // A file, a link, or whatever was put in a folder's place meanwhile: deleted as itself.
        if (!folder.Delete(entry.Native) && errno != ENOENT)
            return entry.IsFolder() ? full + u'/' : full;
    }
    return {};
}

void SetCaseIn(const TFolder& folder, const QString& name, bool toUpper) {
    for (const TFolderEntry& entry : EntriesOf(folder)) {
        if (!MatchesMask(entry.Name, name))
            continue;
        QString renamed = entry.Name;
        for (QChar& c : renamed)
            c = toUpper ? dud_stringl::AsciiUpper(c) : dud_stringl::AsciiLower(c);
        const QByteArray native = QFile::encodeName(renamed);
        if (renamed != entry.Name && !folder.Rename(entry.Native, native)) {
            const int error = errno; // before the name is built
            RaiseInOutError(error, folder.Path() + entry.Name);
        }
        TFolder sub;
        if (entry.Attr == faDirectory && entry.IsFolder() && sub.OpenIn(folder, native) == 0)
            SetCaseIn(sub, name, toUpper);
    }
}

QString FindIn(const TFolder& folder, const QString& name) {
    const std::vector<TFolderEntry> entries = EntriesOf(folder);
    // Plain and read-only files: not hidden, system or directory entries.
    for (const TFolderEntry& entry : entries)
        if (!(entry.Attr & ~(faArchive | faReadOnly)) && MatchesMask(entry.Name, name))
            return folder.Path() + entry.Name;
    for (const TFolderEntry& entry : entries) {
        TFolder sub;
        if (entry.Attr == faDirectory && entry.IsFolder() && sub.OpenIn(folder, entry.Native) == 0)
            if (QString found = FindIn(sub, name); !found.isEmpty())
                return found;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------
// Deleting

int DeleteFiles(const QString& Mask) {
    return ForEachDeletable(Mask, [](const TFolder& folder, const TFolderEntry& entry) {
        return folder.Delete(entry.Native);
    });
}

int MoveToRecycleBin(const QString& Mask) {
    return ForEachDeletable(Mask, [](const TFolder& folder, const TFolderEntry& entry) {
        return folder.MoveToTrash(entry.Native);
    });
}

QString DelDirTree(const QString& Dir) {
    if (Dir.isEmpty())
        return {};
    const QString dir = Dir.endsWith(u'/') ? Dir : Dir + u'/';
    QString top = dir;
    while (top.size() > 1 && top.endsWith(u'/'))
        top.chop(1);
    const QString name = NamePart(top);
    TFolder folder;
    if (name.isEmpty() || IsDots(name)) {
        // A folder without a name in its parent ("/", ".") is emptied but stays.
        if (folder.Open(dir) != 0)
            return dir;
        const QString failed = DeleteContents(folder);
        return failed.isEmpty() ? dir : failed;
    }
    // The tree's top is found in its parent, a link at its own name not followed: a link given
    // as the tree is removed as a link, and what it names is left alone.
    TFolder parent;
    TFolderEntry entry;
    if (parent.Open(DirPart(top)) != 0 || parent.Look(QFile::encodeName(name), entry) != 0)
        return dir;
    if (S_ISLNK(entry.Stat.st_mode))
        return parent.Delete(entry.Native) ? QString() : dir;
    if (!parent.MayAct(entry) || folder.OpenIn(parent, entry.Native) != 0)
        return dir;
    if (QString failed = DeleteContents(folder); !failed.isEmpty())
        return failed;
    return parent.RemoveFolder(entry.Native) ? QString() : dir;
}

// ---------------------------------------------------------------------------
// Letter case, scanning and finding

void SetAllFilenameCase(const QString& Mask, bool ToUpper) {
    TFolder folder;
    if (folder.Open(DirPart(Mask)) == 0)
        SetCaseIn(folder, dud_stringl::AsciiLowerCopy(NamePart(Mask)), ToUpper);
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
    TFolder folder;
    return folder.Open(DirPart(FileName)) == 0 ? FindIn(folder, NamePart(FileName)) : QString();
}

// ---------------------------------------------------------------------------
// Tests and sizes

bool DirExists(const QString& Dir) {
    return !Dir.isEmpty() && DirectoryExists(Dir);
}

bool DirEmpty(const QString& Dir) {
    TFolder folder;
    return Dir.isEmpty() || folder.Open(Dir) != 0 || EntriesOf(folder).empty();
}

qint64 GetFileSize(const QString& FileName) {
    TSearchRec sr;
    if (FindFirst(ExpandFileName(FileName), faAnyFile, sr) != 0)
        return -1;
    return sr.Size;
}
