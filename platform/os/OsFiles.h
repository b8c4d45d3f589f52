#pragma once
// File services of the operating system with the original rules: names that
// match masks without regard to letter case, attributes, renames that never
// overwrite, deletion that keeps read-only files, directory enumeration by
// find-first / find-next. Paths use '/'. Functions that can fail return false
// (or a code) and leave errno telling why: the system's error number, or the file
// gate's refusal (rteNotARegularFile, rteNotTheUsersFile), which SysErrorMessage words.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

class TTextFile;

// File attributes. On this system a file is read-only when its owner may not
// write it, hidden when its name begins with '.' ("." and ".." excepted), a
// directory, an archive (a regular file) or a system file (anything else:
// devices, pipes, sockets, dangling links).
enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Codes of FindFirst and FindNext.
enum : int {
    feFileNotFound = 2, // no entry matches
    fePathNotFound = 3, // the directory does not exist
    feAccessDenied = 5, // the directory cannot be read
    feNoMoreFiles = 18, // FindNext after the last entry
};

struct TSearchEnumeration;

// One entry found by FindFirst / FindNext, and the state of the search.
struct TSearchRec {
    QString Name; // the name as stored on disk, without the directory
    qint64 Size = 0;
    int Attr = 0;
    QDateTime Time; // last modification (UTC)
    int ExcludeAttr = 0;
    std::shared_ptr<TSearchEnumeration> FindHandle;
};

// True when name matches mask: '*' any run of characters, '?' one character
// (or none at the end of the name or before a '.'), letters compared without
// regard to case. A '.' at the end of the mask also matches the end of a name
// without one, and "*." followed by text cannot skip the name's last '.', so
// "*.*" matches every name, "*." the names without extension and "abc.*"
// also "abc".
bool MatchesMask(QStringView name, QStringView mask);

// Starts a search for the entries of a directory that match the file part of
// path (directory part + mask). Entries with the hidden, system or directory
// attribute are found only when attr asks for that attribute; "." and ".."
// are entries like the others. The directory is opened as TFolder::Open opens
// it (judged as a read; matched without regard to case when it does not exist
// as written) and listed once. Entries come in name order ("." and ".."
// first). Returns 0 and fills sr, or feFileNotFound, fePathNotFound or
// feAccessDenied.
int FindFirst(const QString& path, int attr, TSearchRec& sr);
// The next entry: 0, or feNoMoreFiles.
int FindNext(TSearchRec& sr);
// Ends the search (also done when sr is destroyed).
void FindClose(TSearchRec& sr);

// The queries on a name (FileExists, DirectoryExists, FileGetAttr, FileAge, and FindFirst's
// listing) judge its path as a read does (TFollowedName): through a link the gate refuses, they
// answer as for a name that is not there.
bool FileExists(const QString& name); // an existing entry that is not a directory
bool DirectoryExists(const QString& name);
// A file the gate opens for reading (RtlFileGate.h): a regular file or /dev/null, its path's
// links judged, found without waiting (a pipe, a socket or another device is not one, errno
// rteNotARegularFile; a folder, EISDIR).
bool FileCanOpenForReading(const QString& name);

// The operations below on a file by name go through the file gate (RtlFileGate.h) as opens do:
// the path is walked one name at a time (TFollowedName, its links judged as for opens), and the
// operation acts through the folder that holds the file, held open (the *at calls). In a shared
// folder, sticky and writable by its group or by every account (IsSharedFolder, RtlLinks.h:
// /tmp, or a club's 1770 folder), they delete, rename, replace or change only the user's
// (effective uid) or the folder owner's file (MayWriteFile), as root too:
// another account's file there is refused, left as it was, with errno rteNotTheUsersFile (which
// SysErrorMessage words "Another account's file in a shared folder"). A link at the name of
// DeleteFile, RenameFile, ReplaceFile, RemoveDir or MoveFileToTrash is itself what they act on;
// FileSetAttr and FileSetDate act on the file it names.

// Deletes a file. A missing file is no error (true); a directory or a read-only file is refused
// (false, errno EISDIR or EACCES).
bool DeleteFile(const QString& name);
// Renames (or moves) a file or directory; fails with EEXIST, leaving both in place, when newName
// exists. Two names that share their folder part as written ("m/sub/A.TXT", "m/sub/a.txt") walk
// that folder once, and the rename acts inside it (ReplaceFile too). A regular file moved to
// another file system is copied with its access (owner where the process may give files away,
// group, mode, ACL) and its time, then removed; anything else cannot be moved there (EXDEV).
bool RenameFile(const QString& oldName, const QString& newName);
// Puts source in target's place in one step, replacing target when it exists (a writer writes a
// temporary file and replaces the old one on success). Source keeps its own access: a file
// that is to keep target's is made so when it is written (TReplacementFile's
// TakeAccessOfReplaced).
bool ReplaceFile(const QString& source, const QString& target);

// The one way every writer of the program and its library replaces a file: the new contents go
// to a temporary file beside the target, which takes the target's place only when complete, so
// a failed or aborted write leaves the target as it was.
//   - The temporary file is "<target>.tmp", or a unique name beside it when a regular file
//     (a leftover, or another writer's) holds that name; anything else there fails (EEXIST).
//     It is created anew (never through a link) and only ever used through its descriptor: the
//     writer's descriptor for the contents, this object's own for the flush and the check
//     before the rename.
//   - A target that exists as a regular file must be writable by its owner (EACCES otherwise).
//     The new file gives no account more access than the file whose place it takes: before any
//     text it gets that file's owner (where the process may give files away), group, ACL (or
//     none where it had none) and mode. Until it has them it is born with no more: its group's
//     bits no wider than the others' (it has the process's group), only its owner's where the
//     file has an ACL. Where the group cannot be kept (the user is not in it) the file keeps the
//     process's group. Without an ACL, that group gets no more than the old file gave every
//     other account, and where every other account had more than the old group (0604, 0635),
//     whose members are others on the new file, the file keeps only its owner's bits. With one,
//     the new ACL gives every account what the old one gave it: the old owner (where the user
//     is another) and the old group become named entries with what they had, each named entry
//     keeps what it gave under the old mask, the user's group gets nothing (but what a named
//     entry gave it), the others keep their bits. Where the ACL is unknown or cannot be given,
//     only the owner's bits stay. A new target gets what the umask gives, unless the access
//     comes from another file (TakeAccessOfReplaced, TakeAccessOfCopied).
//   - The path is walked one name at a time (TFollowedName, RtlLinks.h): its folders need only
//     be entered, the target's folder entered and written. A symbolic link at the target stays:
//     the file it names is replaced (a link to nothing is itself replaced). In a shared folder
//     (sticky, writable by its group or by every account), only the user's or the folder
//     owner's link is followed, wherever on the path (MayFollowLink); another's is refused
//     (ELOOP).
//   - A directory, or a link that names one however written, is refused (EISDIR) and left as it
//     was. A device or a pipe is never replaced by a regular file:
//     it is written in place, opened without following a link; a pipe that nobody reads is
//     refused (ENXIO) rather than waited for.
//   - Commit flushes the temporary file to the disk (fsync), then renames it over the target
//     only when its name still names the file written; when something else was put in its
//     place meanwhile, nothing is renamed (EEXIST). After the rename the target must name the
//     file written: when what was renamed had been put at the temporary name after that check,
//     Commit fails (EEXIST) instead of reporting success. Then the folder is flushed to the
//     disk (fsync), so that the rename survives a crash, where the user may read the folder (a
//     folder the user may only enter and write is left to the system). A temporary file not
//     committed is removed when the object goes.
class TReplacementFile {
public:
    explicit TReplacementFile(const QString& target);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // Where the new file's access comes from, when not from the target; set before Open.
    // The new file is to be put in File's place later (renamed over it): it gets File's access
    // as a save of File would give it, whether the target exists or not. A File that is missing
    // or no regular file changes nothing; one that cannot be found fails Open.
    void TakeAccessOfReplaced(const QString& File);
    // The new file holds the bytes of the open file Fd, which stays open until Open. A new target
    // gets Fd's access as a copy does: its permission bits less the umask, its group and ACL as
    // above, the process as its owner; an existing target keeps its own. Either way the new
    // file's group and its others read it only where they could read Fd's file (the group's
    // bits also bound an ACL's named entries).
    void TakeAccessOfCopied(int Fd);

    // Creates the file to write and returns a descriptor of it for the caller to write and
    // close, or -1 with errno set. In a shared folder (IsSharedFolder), another account's file
    // is neither replaced nor written in place (errno rteNotTheUsersFile).
    int Open();
    // Raises EInOutError for the failed Open, naming fileName (errno as Open left it).
    [[noreturn]] void RaiseOpenError(const QString& fileName) const;
    // The name written: the temporary file, or the target when written in place.
    const QString& Name() const { return FName; }
    // True when the target itself is written (a device or a pipe).
    bool InPlace() const { return !FTemporary; }
    // Puts the written (and closed) file in the target's place; false with errno set. A file
    // that another account put at a target missing at Open, in a shared folder, is not replaced
    // (errno rteNotTheUsersFile).
    bool Commit();

    // Tests only: called with the temporary file's name once it is created (Created), right
    // before Commit checks that name (Renaming) and between that check and the rename (Checked).
    enum class TStep { Created, Renaming, Checked };
    static std::function<void(TStep Step, const QString& TemporaryName)> OnStepHook;

private:
    void Step(TStep step) const;
    bool NameHoldsFile(const QByteArray& name) const;

    QString FTarget;
    QString FName;
    QByteArray FBaseName; // the target's name in that folder
    QByteArray FTempBase; // the temporary file's name in that folder
    int FDir = -1;        // that folder, opened
    int FFile = -1;       // this object's descriptor of the temporary file
    bool FTemporary = false;
    bool FCommitted = false;
    enum class TAccessFrom { Target, Replaced, Copied };
    TAccessFrom FAccessFrom = TAccessFrom::Target;
    QString FAccessOf;  // Replaced: the file whose place the new one takes
    int FCopiedFd = -1; // Copied: the file whose bytes it holds (not owned)
};

// Writes the lines as an 8-bit text file (CR LF after each; with lineEndAfterLast false, only
// between them) through TReplacementFile. Raises EInOutError on failure, leaving the old file
// whole. TakesPlaceOf as for WriteTextFileReplacing.
void WriteLinesReplacingFile(const QString& fileName, const QStringList& lines,
                             bool lineEndAfterLast = true, const QString& TakesPlaceOf = {});
// Writes an 8-bit text file through TReplacementFile: Write fills the open file, which replaces
// FileName only when Write has finished and the file is closed. Raises EInOutError naming
// FileName when it cannot be written (an older file then stays as it was); exceptions of Write
// pass. With TakesPlaceOf, the file is to be put in that file's place later and gets its access
// (TakeAccessOfReplaced).
void WriteTextFileReplacing(const QString& FileName, const std::function<void(TTextFile&)>& Write,
                            const QString& TakesPlaceOf = {});
// Writes the bytes as the whole file through TReplacementFile. Raises EInOutError naming
// FileName, with the error number of the failing call, when they cannot be written; an older
// file then stays as it was.
void WriteBytesReplacingFile(const QString& FileName, const QByteArray& Bytes);
// The same answering false instead of raising the input/output error.
bool TryWriteTextFileReplacing(const QString& FileName,
                               const std::function<void(TTextFile&)>& Write);
// Copies the bytes of source (opened through the file gate: a regular file or /dev/null) to
// dest through TReplacementFile, as TakeAccessOfCopied says: a new dest is no more open than
// source (its bits less the umask, its group and ACL, or its owner's bits only), an existing
// dest keeps its access, no wider than source's reading. On failure dest is left as it was and
// errno tells why (a source the gate does not read: rteNotARegularFile).
bool CopyFileBytes(const QString& source, const QString& dest);

bool CreateDir(const QString& name); // one level
// With all missing parents; judged as a read: through a link the gate refuses, nothing is made
// (false, errno ELOOP).
bool ForceDirectories(const QString& name);
bool RemoveDir(const QString& name); // an empty directory (not a link to one)

// Attributes of a file or directory, or -1 when it does not exist.
int FileGetAttr(const QString& name);
// Sets or clears the read-only attribute as attr says (the others follow from
// the name and the kind of entry and cannot be set).
bool FileSetAttr(const QString& name, int attr);
// Time of last modification (UTC), invalid when the file does not exist.
QDateTime FileAge(const QString& name);
bool FileSetDate(const QString& name, const QDateTime& time);

// Moves a file or directory to the desktop's trash (the freedesktop.org trash), with a record
// that lets it be put back. The entry name (a link there is itself moved) is found through the
// file gate as DeleteFile finds it (a missing one: ENOENT), judged as DeleteFile judges it
// (rteNotTheUsersFile), and moved from the folder that walk holds, never by its name again, so
// that a folder on its path swapped for a link meanwhile leads nowhere else. The home trash
// takes the entries of its own file system; elsewhere only the top folder's $topdir/.Trash/$uid
// (in a sticky .Trash that is not a link) or a $topdir/.Trash-$uid of the user's with mode 0700
// does (made where missing); another account's, or one open to others, is refused (EACCES)
// and the entry stays. Nothing is copied across file systems. The record holds the path
// URL-encoded. False with errno.
bool MoveFileToTrash(const QString& name);

// --- Walking a tree ---------------------------------------------------------------------------
// Every walk of a tree in the program and its library goes through TFolder, as `rm -r`,
// `find -P` and `cp -r` walk: the tree's top folder is opened through the gate's walk (its path's
// links followed as MayFollowLink allows), every folder below it only as a real folder of the
// folder above, held open (O_NOFOLLOW), never through a link, whoever made it and whatever the
// folder's mode; every entry is listed, judged and acted on relative to the open folder that
// holds it. So no swap of a folder for a link between a look and an act leads a walk out of its
// tree.

// One entry of an open folder, as it was when the folder was listed.
struct TFolderEntry {
    QString Name;
    QByteArray Native;   // the name's bytes
    struct stat Stat {}; // the entry itself: a link is a link
    // What a read of the name finds: the entry, or for a link the file it names where a read
    // may follow it (a link to nothing, or one refused, stays itself).
    struct stat Found {};
    // The attributes FindFirst gives it, from Found (a link that stays is a system file).
    int Attr = 0;
    // True for a real folder, which a walk may enter (a link to a folder is not one).
    bool IsFolder() const { return S_ISDIR(Stat.st_mode); }
};

class TFolder {
public:
    TFolder() = default;
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    // Opens the folder Path names (empty: the working folder) through the gate's walk, as a read
    // judges it: a link another account put in a shared folder on the way is refused (ELOOP).
    // Where the folder does not exist as written, its name is matched without regard to letter
    // case, one name at a time, as FindFirst does. Path() is then the spelling found, ending in
    // '/'. 0, or the error number.
    int Open(const QString& Path);
    // Opens the real folder Name of the open folder Parent, never through a link: a link or
    // anything else put at that name gives ELOOP or ENOTDIR. 0, or the error number.
    int OpenIn(const TFolder& Parent, const QByteArray& Name);

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    const struct stat& Stat() const { return FStat; }
    // The folder's path as the caller spelt it, plus the names walked down, ending in '/' (empty
    // for the working folder).
    const QString& Path() const { return FPath; }

    // The entries ("." and ".." left out) in name order: letters compared without regard to case,
    // then as they are. 0, or the error number of the listing.
    int List(std::vector<TFolderEntry>& Entries) const;

    // The entry Name as it is now (its link not followed), as List gives it; 0, or the error
    // number (ENOENT when nothing has that name).
    int Look(const QByteArray& Name, TFolderEntry& Entry) const;
    // True when an operation may act on the entry as it was listed (MayActOn: in a shared folder
    // only on the user's or the folder owner's); else false with errno rteNotTheUsersFile.
    bool MayAct(const TFolderEntry& Entry) const;

    // The operations below act on an entry by its name in this folder, judged as the operations
    // by name judge it (MayActOn: in a shared folder only the user's or the folder owner's entry),
    // on what stands at the name when they act. False with errno.
    // Deletes a file or a link (a link itself, never what it names); a read-only regular file is
    // refused (EACCES), a folder too (EISDIR), and a name that names nothing fails (ENOENT).
    bool Delete(const QByteArray& Name) const;
    // Removes the empty real folder Name.
    bool RemoveFolder(const QByteArray& Name) const;
    // Renames Name to NewName in this folder; fails (EEXIST) when NewName is taken.
    bool Rename(const QByteArray& Name, const QByteArray& NewName) const;
    // Opens the regular file Name for reading (never through a link: ELOOP; anything else,
    // rteNotARegularFile); a descriptor for the caller to close, or -1 with errno.
    int OpenForReading(const QByteArray& Name, struct stat& Opened) const;
    // Moves the entry Name to the desktop's trash.
    bool MoveToTrash(const QByteArray& Name) const;

private:
    void Close();
    // Opens the real folder Name of the open folder Dir as this one, known as Path.
    int Hold(int Dir, const QByteArray& Name, const QString& Path);
    int FFd = -1;
    struct stat FStat {};
    QString FPath;
};

// Tests only: called with the path of an entry a file service has looked at (listed, or walked
// to), right before it acts on it (enters, deletes, renames, opens or moves it), so that a test
// can change the tree exactly there.
extern std::function<void(const QString& path)> OnEntryActHook;

// The full path of name against the current directory, with "." and ".."
// resolved; a trailing '/' is kept. The empty name gives the empty text.
QString ExpandFileName(const QString& name);
// The temporary folder with a trailing '/', or empty when there is none.
QString TempFolder();
// The folder of the running program, with a trailing '/'.
QString ExecutableFolder();
// The value of the environment variable whose name equals name ignoring
// letter case; of several, the last one in the environment; empty when none.
QString EnvironmentVariable(QStringView name);
