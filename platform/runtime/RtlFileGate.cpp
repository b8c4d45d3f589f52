// The one way a file is opened by name: the path walked with its links judged, the owner of what
// is written in a shared folder judged, and only what ends opened for reading.

#include "RtlFileGate.h"

#include "RtlExceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

std::function<void(const QString& path)> OnFileGateOpenHook;

namespace {

bool IsDevNull(const struct stat& st) {
    return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The open flags of a use, for a name found (existing) or not.
int FlagsOf(TFileUse use, bool existing) {
    int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    switch (use) {
    case TFileUse::Read:
        return flags | O_RDONLY;
    case TFileUse::Append:
        return flags | O_WRONLY | O_APPEND;
    case TFileUse::Create:
        return flags | O_WRONLY | O_APPEND | O_CREAT | O_EXCL;
    case TFileUse::Rewrite:
        // An existing file is emptied only once it is known to be the one judged.
        return flags | O_WRONLY | (existing ? 0 : O_CREAT | O_EXCL);
    case TFileUse::Update:
        return flags | O_RDWR;
    }
    return flags;
}

} // namespace

TGateFile::TGateFile(TGateFile&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)), FError(other.FError), FExisted(other.FExisted),
      FStat(other.FStat) {}

TGateFile& TGateFile::operator=(TGateFile&& other) noexcept {
    if (this != &other) {
        if (FFd >= 0)
            ::close(FFd);
        FFd = std::exchange(other.FFd, -1);
        FError = other.FError;
        FExisted = other.FExisted;
        FStat = other.FStat;
    }
    return *this;
}

TGateFile::~TGateFile() {
    if (FFd >= 0)
        ::close(FFd);
}

int TGateFile::Take() {
    return std::exchange(FFd, -1);
}

void TGateFile::Raise(const QString& fileName) const {
    RaiseInOutError(FError, fileName);
}

QString TGateFile::ErrorText() const {
    return SysErrorMessage(FError);
}

void RaiseLineTooLong(const QString& fileName) {
    RaiseInOutError(rteLineTooLong, fileName);
}

ssize_t ReadRetrying(int fd, void* into, std::size_t size) {
    ssize_t got;
    do
        got = ::read(fd, into, size);
    while (got < 0 && errno == EINTR);
    return got;
}

int KindError(const struct stat& st, TFileUse use) {
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (S_ISREG(st.st_mode))
        return 0;
    if (use == TFileUse::Read)
        return IsDevNull(st) ? 0 : rteNotARegularFile;
    if (use == TFileUse::Update)
        return rteNotARegularFile;
    return S_ISCHR(st.st_mode) ? 0 : rteNotARegularFile;
}

bool MayWriteFile(const struct stat& folder, const struct stat& file) {
    return MayFollowLink(folder, file); // the same owners, the same folders
}

TGateFile TFileGate::Open(const QString& path, TFileUse use, TFollowedName::TLast last) {
    TGateFile result;
    const auto fail = [&result](int error) {
        if (result.FFd >= 0)
            ::close(std::exchange(result.FFd, -1));
        result.FError = error;
        return std::move(result);
    };
    // A Rewrite that finds the name free creates the file only while it is free; when another
    // file is put there in between, the walk starts again and judges that one.
    for (int attempt = 0;; ++attempt) {
        TFollowedName name;
        if (const int error = name.Follow(path, last); error != 0)
            return fail(error);
        if (name.Name().isEmpty())
            return fail(EISDIR); // the path names a folder
        struct stat folder;
        if (::fstat(name.Dir(), &folder) != 0)
            return fail(errno);
        bool existing = name.Exists();
        struct stat found = name.Stat();
        if (last == TFollowedName::TLast::Stay) {
            // The walk did not look at the last name: a link there is not followed.
            if (::fstatat(name.Dir(), name.Name().constData(), &found, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(found.st_mode))
                    return fail(use == TFileUse::Create ? EEXIST : ELOOP);
                existing = true;
            } else if (errno != ENOENT) {
                return fail(errno);
            }
        }
        if (existing) {
            if (use == TFileUse::Create)
                return fail(EEXIST);
            if (const int error = KindError(found, use); error != 0)
                return fail(error);
            if (use != TFileUse::Read && !MayWriteFile(folder, found))
                return fail(rteNotTheUsersFile);
        } else if (use == TFileUse::Read || use == TFileUse::Append || use == TFileUse::Update) {
            return fail(ENOENT);
        }
        if (OnFileGateOpenHook)
            OnFileGateOpenHook(path);
        int fd;
        do
            fd = ::openat(name.Dir(), name.Name().constData(), FlagsOf(use, existing), 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST && use == TFileUse::Rewrite && !existing && attempt < 8)
                continue;
            // A pipe nobody reads, a socket: opened without blocking, the kernel says ENXIO.
            // A link put at the name meanwhile: ELOOP, as a link refused.
            return fail(errno == ENXIO ? rteNotARegularFile : errno);
        }
        result.FFd = fd;
        if (::fstat(fd, &result.FStat) != 0)
            return fail(errno);
        // What was opened may have been put at the name after the walk looked at it: it is
        // judged again.
        if (existing && !SameFile(result.FStat, found)) {
            if (const int error = KindError(result.FStat, use); error != 0)
                return fail(error);
            if (use != TFileUse::Read && !MayWriteFile(folder, result.FStat))
                return fail(rteNotTheUsersFile);
        }
        if (use == TFileUse::Rewrite && existing && S_ISREG(result.FStat.st_mode)) {
            if (::ftruncate(fd, 0) != 0)
                return fail(errno);
            result.FStat.st_size = 0;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return fail(errno);
        result.FExisted = existing;
        return result;
    }
}
