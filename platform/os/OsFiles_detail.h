#pragma once
// Inside the file services (OsFiles*.cpp): the entry a path names, found for an operation on it as
// the file gate finds what it opens, and a file's access as a new file takes it.

#include "RtlLinks.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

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

// Renames FromDir/FromName over ToDir/ToName (ToFolder: that folder's fstat). What stands at the
// new name is replaced only when the operation may act on it (TNamedEntry::MayAct: in a shared
// folder, another account's file is refused, rteNotTheUsersFile), and a free name is taken only
// while it is free (RENAME_NOREPLACE): a file put there meanwhile is judged in its turn. In a
// shared folder no other account can put anything in place of the user's or the folder owner's
// entry once it was judged (the sticky bit stops it), so the judgement holds for the rename. False
// with errno.
bool RenameOver(int FromDir, const QByteArray& FromName, int ToDir, const QByteArray& ToName,
                const struct stat& ToFolder);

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
// cannot be given, the file keeps the process's group, which gets no more than Model gave
// every other account, and where every other account had more than Model's group (0604,
// 0635), whose members are others on the new file, only the owner's bits stay. Where the ACL
// cannot be given as it was (unknown, not given, or its group entry would name the process's
// group), only the owner's bits stay. With Copied, the group and the others read the new file
// only where they could read Copied.
void GiveFileAccess(int Fd, const TFileAccess& Model, mode_t Mode, bool GiveOwner,
                    const TFileAccess* Copied);

// Writes size bytes to fd, however many writes it takes; false with errno.
bool WriteAll(int Fd, const char* Bytes, qint64 Size);
// Copies the rest of In to Out; false with errno.
bool CopyBytes(int In, int Out);

// The process's umask (read from /proc, where the umask call would change it for a moment for
// every thread); 077 when it cannot be read.
mode_t ProcessUmask();
