// Following the links at the end of a path, refusing those another account put in a shared
// folder.

#include "RtlLinks.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

bool MayFollowLink(const struct stat& Folder, const struct stat& Link) {
    const bool shared = (Folder.st_mode & S_ISVTX) && (Folder.st_mode & S_IWOTH);
    return !shared || Link.st_uid == ::geteuid() || Link.st_uid == Folder.st_uid;
}

TFollowedName::~TFollowedName() {
    if (FDir >= 0)
        ::close(FDir);
}

int TFollowedName::TakeDir() {
    const int dir = FDir;
    FDir = -1;
    return dir;
}

int TFollowedName::Follow(const QString& Path) {
    QString path = Path;
    for (FLinks = 0;; ++FLinks) {
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash == 0 ? 1 : slash);
        if (FDir >= 0)
            ::close(FDir);
        FDir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (FDir < 0)
            return errno;
        FPath = path;
        FName = QFile::encodeName(path.mid(slash + 1));
        FExists = false;
        if (FName.isEmpty())
            return 0;
        struct stat named;
        if (::fstatat(FDir, FName.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(named.st_mode)) {
            FExists = true;
            FStat = named;
            return 0;
        }
        struct stat holder;
        if (::fstat(FDir, &holder) != 0)
            return errno;
        if (FLinks == MaxLinks || !MayFollowLink(holder, named))
            return ELOOP;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlinkat(FDir, FName.constData(), target.data(), target.size());
        if (length < 0)
            return errno;
        if (length == target.size())
            return ENAMETOOLONG;
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        path = next.startsWith(u'/') ? next : folder + (folder.endsWith(u'/') ? "" : "/") + next;
    }
}
