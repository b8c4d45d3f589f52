#pragma once
// Walking a path for a read or a write the way the kernel guards shared folders. A folder is
// shared when it is sticky and other accounts may write it: every account (such as /tmp), or
// its group (a club's or an observatory's folder, mode 1770); there each account may add files
// but must not touch the others'. In a shared folder a link is followed only when it belongs to
// the user (the effective user id) or to the folder's owner. A link that another account put
// there is refused (ELOOP) instead of leading a read or a write to a file of its choosing,
// whether or not the kernel's own guard (fs.protected_symlinks, which looks at folders every
// account may write only) is on, and wherever on the path it stands. The path is walked one
// name at a time from the folder before, each folder held open with O_PATH (entering it is all
// it needs), and every decision is taken on the open folder that holds the link, never by
// resolving names.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// True when the folder (its fstat) is shared: sticky, and writable by its group or by every
// account. Where the folder has an ACL its group bits are the ACL's mask, so a sticky folder
// that an ACL lets other accounts or groups write is shared too. A folder that is not sticky is
// not: there every account that may write it may already replace every entry. The one test
// of a shared folder, for the links followed (MayFollowLink) and the files acted on
// (MayWriteFile, RtlFileGate.h).
bool IsSharedFolder(const struct stat& Folder);

// True when a read or a write may follow the link (its lstat) found in the folder (its fstat):
// outside a shared folder always; in one, only the user's or the folder owner's link, as root
// too.
bool MayFollowLink(const struct stat& Folder, const struct stat& Link);

// The name a path leads to, its links followed as MayFollowLink allows, in its folder held open.
class TFollowedName {
public:
    TFollowedName() = default;
    ~TFollowedName();
    TFollowedName(const TFollowedName&) = delete;
    TFollowedName& operator=(const TFollowedName&) = delete;

    // Most links followed on one path, as the kernel allows.
    static constexpr int MaxLinks = 40;

    // Whether a link at the path's own last name is followed too, or that name is the result.
    enum class TLast { Follow, Stay };

    // Walks Path from "/" (an absolute path) or the working folder, one name at a time: "."
    // stays, ".." goes to the parent of the folder reached (after a link: of the link's
    // target, as the kernel has it), and a link's text takes its place in the path. 0, or the
    // kernel's error number: ENOENT, ENOTDIR, EACCES, ENAMETOOLONG (also for a path of
    // PATH_MAX bytes or more, which the kernel does not take), and ELOOP for a link
    // refused or more than MaxLinks links. A last name that names nothing (a missing file, or
    // a link to one) is no error: Exists() is then false. A path that must name a folder (it,
    // or the text of a link at its end, ends in '/', "." or "..") gives an empty Name() when
    // it does, ENOTDIR when it names something else and EISDIR when it names nothing.
    int Follow(const QString& Path, TLast Last = TLast::Follow);

    // The folder holding the name (O_PATH: for the *at calls, not for reading), open; -1
    // before a Follow that opened one.
    int Dir() const { return FDir; }
    // Gives the folder's descriptor to the caller, who closes it.
    int TakeDir();
    // The name in that folder (empty when the path names that folder itself), and a path of
    // that name.
    const QByteArray& Name() const { return FName; }
    const QString& Path() const { return FPath; }
    // True when the name names a file, folder, device or pipe (never a link): Stat() then.
    // With TLast::Stay the last name is not looked at, and this is false.
    bool Exists() const { return FExists; }
    const struct stat& Stat() const { return FStat; }
    // The links followed at the path's end (links in the folders on the way not counted).
    int EndLinks() const { return FEndLinks; }

private:
    int FDir = -1;
    QByteArray FName;
    QString FPath;
    bool FExists = false;
    struct stat FStat {};
    int FEndLinks = 0;
};
