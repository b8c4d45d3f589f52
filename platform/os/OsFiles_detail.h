#pragma once
// Inside the file services (OsFiles*.cpp): the entry a path names, found for an operation on it as
// the file gate finds what it opens, and a file's access as a new file takes it.

#include "RtlLinks.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <sys/stat.h>

// Fails with error as errno: false.
inline bool Fail(int error) {
    errno = error;
    return false;
}

// True when the two name the same file.
inline bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// The entry a path names, found for an operation on it by name (a delete, a rename, a change of
// mode or time): the path walked one name at a time (TFollowedName, its links judged as for
// opens; with TLast::Stay a link at the path's own name is itself the entry), the folder that
// holds the entry open, and what the entry is. The operation then acts through that folder
// (the *at calls), never by the name again.
struct TNamedEntry {
    TFollowedName Name;
    struct stat Folder {};
    struct stat Stat {}; // when Exists
    bool Exists = false;

    // 0, or the walk's error (ENOENT, ENOTDIR, EACCES, ELOOP, ENAMETOOLONG); a path that names a
    // folder itself ("dir/", "."), so that no folder holds it, gives EISDIR. A last name that
    // names nothing is no error: Exists is then false.
    int Find(const QString& Path, TFollowedName::TLast Last);
    int Dir() const { return Name.Dir(); }
    const QByteArray& Base() const { return Name.Name(); }
    // MayActOn the entry.
    bool MayAct() const;
};

// True when an operation may act on File, found in Folder (MayWriteFile: in a shared folder,
// only on the user's or the folder owner's); else sets errno to rteNotTheUsersFile and answers
// false.
bool MayActOn(const struct stat& Folder, const struct stat& File);

// Renames FromDir/From to the free name ToDir/To (RENAME_NOREPLACE; on a file system without it,
// after a look that the name is free); false with errno, EEXIST where the name is taken.
bool RenameNoReplace(int FromDir, const char* From, int ToDir, const char* To);

// Renames FromDir/FromName over ToDir/ToName (ToFolder: that folder's fstat). What stands at the
// new name is replaced only when the operation may act on it (TNamedEntry::MayAct: in a shared
// folder, another account's file is refused, rteNotTheUsersFile), and a free name is taken only
// while it is free (RENAME_NOREPLACE): a file put there meanwhile is judged in its turn. In a
// shared folder no other account can put anything in place of the user's or the folder owner's
// entry once it was judged (the sticky bit stops it), so the judgement holds for the rename. False
// with errno.
bool RenameOver(int FromDir, const QByteArray& FromName, int ToDir, const QByteArray& ToName,
                const struct stat& ToFolder);

// Creates the folder Name with the permission bits Mode (less the umask), its path walked through
// the file gate (a link at Name itself is not followed: EEXIST). False with errno.
bool MakeFolder(const QString& Name, mode_t Mode);

// A path of the descriptor Fd that the kernel resolves to its file, for the calls that take no
// descriptor opened with O_PATH.
QByteArray ProcPath(int Fd);

// Moves the entry Name of the open folder Dir (a descriptor of the folder, O_PATH or not) to
// the desktop's trash, judged and moved in that folder, never by a path again. The entry (a
// file, a folder, a link itself, anything) is judged as DeleteFile judges it (MayActOn: in a
// shared folder only the user's or the folder owner's entry, else rteNotTheUsersFile). Where it
// goes (the freedesktop.org trash):
//   - the home trash, $XDG_DATA_HOME/Trash, where the entry is on its file system; it is made
//     private to the user (0700) with its files/ and info/ where missing, through the gate's
//     walk, never through a link the gate refuses. Where it cannot be made, an entry on the file
//     system it would be on fails with that error;
//   - else the trash at the top of the entry's mount ($topdir, reached by ".." from Dir):
//     $topdir/.Trash/$uid where $topdir/.Trash is a real folder (not a link) with the sticky
//     bit and $uid in it a real folder of the user's (made 0700 where missing); otherwise
//     $topdir/.Trash-$uid (made 0700 where missing), only where it is a real folder of the
//     user's with mode 0700. There is none else: another account's .Trash-$uid, one open to
//     others or a link fails with EACCES (the error of making it where none is there), and the
//     entry stays. Nothing is ever copied across file systems.
// Its record, info/<name>.trashinfo, is created first (never replaced, 0600), which takes the
// name: on a clash "<name>.2", "<name>.3"... (a long name cut to fit). It holds the entry's
// path, taken from the kernel's path of Dir (not from what a caller was given), URL-encoded
// (every byte but the unreserved ones and '/': "%", a line feed, a space, non-ASCII), absolute
// in the home trash and relative to $topdir in a top folder's, and the local time of the
// deletion. The entry is then renamed into files/ under that name, never over anything
// (RENAME_NOREPLACE); a record whose entry did not move is removed again, where it is still
// the one written. False with errno.
bool MoveEntryToTrash(int Dir, const QByteArray& Name);

// Whatever access a file gives: its owner, group and permission bits (its fstat) and its
// access ACL.
struct TFileAccess {
    struct stat Stat {};
    QByteArray Acl;      // the ACL as the kernel keeps it; empty where the file has none
    bool AclRead = true; // false when the ACL could not be read: it is then unknown
};

// The access of the file Fd (any descriptor, one opened with O_PATH too); false with errno when
// it cannot be read at all (an unreadable ACL only leaves AclRead false).
bool ReadFileAccess(int Fd, TFileAccess& Access);
// The access of Dir/Name, which a walk found to be St, without following a link there and
// without the right to read the file; false when it is no longer that file (EEXIST).
bool ReadFileAccess(int Dir, const QByteArray& Name, const struct stat& St, TFileAccess& Access);

// The permission bits a new file is created with when it is to take Model's access with Mode
// (Model's bits, or fewer): while it has the process's group, no account may open it that may
// not read it once it has Model's group and ACL. With Copied (the file whose bytes it will
// hold), nor any that could not read that file.
mode_t CreationMode(const TFileAccess& Model, mode_t Mode, const TFileAccess* Copied);
// Gives the new file Fd, before any text, Model's group (and owner, with GiveOwner, where the
// process may give files away), Model's ACL (or none where Model has none), then Mode, as its
// permission bits or, with an ACL, its owner's, mask and others' entries. Where the group
// cannot be given, the file keeps the process's group. Without an ACL, that group gets no more
// than Model gave every other account, and where every other account had more than Model's
// group (0604, 0635), whose members are others on the new file, only the owner's bits stay.
// With one, the file gets an ACL that gives every account what Model's gave it: each named
// entry its bits under Model's mask, Model's owner (where it is not the new file's) a named
// user entry with its owner's bits, Model's group a named group entry with what its entry
// gave, the process's group nothing (or what a named entry gave it), the others their bits, and
// the mask what the group class's entries give together. Where the ACL cannot be given (unknown,
// or refused), only the owner's bits stay. With Copied, the group class and the others read the
// new file only where they could read Copied, unless Copied is Model's file itself.
void GiveFileAccess(int Fd, const TFileAccess& Model, mode_t Mode, bool GiveOwner,
                    const TFileAccess* Copied);

// Writes size bytes to fd, however many writes it takes; false with errno.
bool WriteAll(int Fd, const char* Bytes, qint64 Size);
// Copies the rest of In to Out; false with errno.
bool CopyBytes(int In, int Out);

// The process's umask (read from /proc, where the umask call would change it for a moment for
// every thread); 077 when it cannot be read.
mode_t ProcessUmask();

// Inside the walk of a tree (OsFiles_tree.cpp) and FindFirst (OsFiles.cpp).
class TFolder;
struct TFolderEntry;
// Calls OnEntryActHook, where a test set one, with the path of the entry about to be acted on.
void ActOnEntry(const QString& Path);
// The spelling on disk of the folder Path, its names matched without regard to letter case where
// they do not exist as written, ending in '/'; empty when none fits.
QString FolderInAnyCase(const QString& Path);
// Fills Entry's Found and Attr (FindFirst's attributes) from its Name and Stat, Entry being listed
// in Folder.
void DescribeEntry(const TFolder& Folder, TFolderEntry& Entry);
// True when name a comes before b: letters compared without regard to case, then as they are
// ("." and ".." first).
bool InNameOrder(const QString& A, const QString& B);
// Renames FromDir/FromName, judged to be Judged, to the free name ToDir/ToName (EEXIST when it is
// taken), to another file system as RenameFile does; false with errno.
bool RenameFree(int FromDir, const QByteArray& FromName, const struct stat& Judged, int ToDir,
                const QByteArray& ToName);
