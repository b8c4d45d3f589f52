// Walking a path one name at a time, refusing the links another account put in a shared folder.

#include "RtlLinks.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Puts the names of text on the stack of names still to walk, its first name on top; a text
// ending in '/' ends in "." (it must name a folder). True when the text ends in "." or "..".
bool PushNames(std::vector<QByteArray>& names, const QByteArray& text) {
    QList<QByteArray> parts = text.split('/');
    if (text.endsWith('/'))
        parts.back() = ".";
    bool folder = false;
    bool lastSeen = false;
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        if (part->isEmpty())
            continue;
        if (!lastSeen)
            folder = *part == "." || *part == "..";
        lastSeen = true;
        names.push_back(*part);
    }
    return folder;
}

QByteArray Join(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

bool IsSharedFolder(const struct stat& Folder) {
    return (Folder.st_mode & S_ISVTX) && (Folder.st_mode & (S_IWGRP | S_IWOTH));
}

bool MayFollowLink(const struct stat& Folder, const struct stat& Link) {
    return !IsSharedFolder(Folder) || Link.st_uid == ::geteuid() || Link.st_uid == Folder.st_uid;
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

int TFollowedName::Follow(const QString& Path, TLast Last) {
    const auto enter = [this](int dir) {
        if (FDir >= 0)
            ::close(FDir);
        FDir = dir;
    };
    enter(-1);
    FName.clear();
    FPath.clear();
    FExists = false;
    FStat = {};
    FEndLinks = 0;
    const QByteArray path = QFile::encodeName(Path);
    if (path.isEmpty())
        return ENOENT;
    // The kernel takes no path of PATH_MAX bytes or more (its terminating zero included).
    if (path.size() >= PATH_MAX)
        return ENAMETOOLONG;

    QByteArray at; // the folder reached, as a path
    const auto start = [&](const QByteArray& text) {
        const bool absolute = text.startsWith('/');
        enter(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        at = absolute ? "/" : "";
        return FDir >= 0 ? 0 : errno;
    };
    std::vector<QByteArray> names; // still to walk, the next on top
    bool mustBeFolder = PushNames(names, path);
    if (const int error = start(path); error != 0)
        return error;
    int links = 0;
    while (!names.empty()) {
        const QByteArray name = names.back();
        names.pop_back();
        const bool last = names.empty();
        if (name == ".")
            continue;
        if (name == "..") {
            enter(::openat(FDir, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (FDir < 0)
                return errno;
            at = Join(at, name);
            continue;
        }
        if (last && Last == TLast::Stay) {
            FName = name;
            break;
        }
        const int fd = ::openat(FDir, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT && last) {
                FName = name;
                break;
            }
            return errno == ENOENT && mustBeFolder ? EISDIR : errno;
        }
        struct stat named;
        if (::fstat(fd, &named) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (S_ISLNK(named.st_mode)) {
            struct stat holder;
            if (::fstat(FDir, &holder) != 0) {
                const int error = errno;
                ::close(fd);
                return error;
            }
            if (links == MaxLinks || !MayFollowLink(holder, named)) {
                ::close(fd);
                return ELOOP;
            }
            ++links;
            FEndLinks += last ? 1 : 0;
            QByteArray text(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlinkat(fd, "", text.data(), text.size());
            const int readError = errno;
            ::close(fd);
            if (length < 0)
                return readError;
            if (length == text.size())
                return ENAMETOOLONG;
            if (length == 0)
                return ENOENT;
            text.truncate(length);
            if (PushNames(names, text) && last)
                mustBeFolder = true;
            if (text.startsWith('/')) {
                if (const int startError = start(text); startError != 0)
                    return startError;
            }
            continue;
        }
        if (last) {
            ::close(fd);
            FName = name;
            FExists = true;
            FStat = named;
            break;
        }
        if (!S_ISDIR(named.st_mode)) {
            ::close(fd);
            return ENOTDIR;
        }
        enter(fd);
        at = Join(at, name);
    }
    if (FName.isEmpty()) { // the path names the folder reached
        if (::fstat(FDir, &FStat) != 0)
            return errno;
        FExists = true;
        FPath = QFile::decodeName(at.isEmpty() ? QByteArray(".") : at);
    } else {
        FPath = QFile::decodeName(Join(at, FName));
    }
    return 0;
}
