#pragma once
// Following the symbolic links at the end of a path the way the kernel guards shared folders:
// in a sticky folder that every account may write (such as /tmp), a link is followed only when
// it belongs to the user (the effective user id) or to the folder's owner. A link that another
// account put there is refused (ELOOP) instead of leading a write to a file of its choosing,
// whether or not the kernel's own guard (fs.protected_symlinks) is on. The decision is taken on
// the open folder that holds the link, never by resolving names; links in the folders along the
// path are the kernel's to follow.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// True when a write may follow the link (its lstat) found in the folder (its fstat).
bool MayFollowLink(const struct stat& Folder, const struct stat& Link);

// The name a path leads to once the links at its end are followed, in its folder held open.
class TFollowedName {
public:
    TFollowedName() = default;
    ~TFollowedName();
    TFollowedName(const TFollowedName&) = delete;
    TFollowedName& operator=(const TFollowedName&) = delete;

    // Most links followed in a row, as the kernel allows.
    static constexpr int MaxLinks = 40;

    // Follows the links at the end of Path. 0, or an error number: ELOOP for a link refused or
    // too many links in a row, or the error of opening a folder on the way. A name that ends
    // nowhere (a missing file, or a link to one) is no error: Exists() is then false.
    int Follow(const QString& Path);

    // The folder holding the name, open; -1 before a Follow that opened one.
    int Dir() const { return FDir; }
    // Gives the folder's descriptor to the caller, who closes it.
    int TakeDir();
    // The name in that folder (empty when the path ends in '/'), and the path of that name.
    const QByteArray& Name() const { return FName; }
    const QString& Path() const { return FPath; }
    // True when the name names a file, folder, device or pipe (never a link): Stat() then.
    bool Exists() const { return FExists; }
    const struct stat& Stat() const { return FStat; }
    // The links followed to get there.
    int Links() const { return FLinks; }

private:
    int FDir = -1;
    QByteArray FName;
    QString FPath;
    bool FExists = false;
    struct stat FStat {};
    int FLinks = 0;
};
