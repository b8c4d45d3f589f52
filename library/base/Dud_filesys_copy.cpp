// Copying a file or a directory tree with progress reports and a way to stop.

#include "Dud_filesys.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype CopyBlockSize = 8192;

// Set by AbortAnyFileCopying, cleared when a copy starts.
std::atomic<bool> CopyAbortRequested{false};

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

QString WithTrailingSlash(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

// Closes a descriptor when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }
    // Closes now; false when the close reported an error.
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return fd < 0 || ::close(fd) == 0 || errno == EINTR;
    }

private:
    int FFd;
};

// Reads until the buffer is full or the file ends; -1 on an error.
qsizetype ReadBlock(int fd, char* buffer, qsizetype size) {
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, static_cast<size_t>(size - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

bool WriteBlock(int fd, const char* buffer, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool SameFile(const QString& a, const QString& b) {
    struct stat sa, sb;
    return ::stat(Native(a).constData(), &sa) == 0 && ::stat(Native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The absolute path with symbolic links resolved as far as it exists.
QString CanonicalPath(const QString& path) {
    QString head = ExpandFileName(path);
    while (head.size() > 1 && head.endsWith(u'/'))
        head.chop(1);
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical + tail;
        const qsizetype slash = head.lastIndexOf(u'/');
        if (slash < 0)
            break;
        tail = head.mid(slash) + tail;
        head.truncate(slash);
    }
    return ExpandFileName(path);
}

// Copies the open source file in (sourceStat: its fstat; -1 when it could not be opened) to dest
// as FileCopyFeedBk does once the source's size is reported; FileCopyFeedBk's result code.
int CopyOpenFile(int in, const struct stat& sourceStat, const QString& dest, bool keepAttributes,
                 bool destIsSource, const TFileCopyFeedBack& feedBack) {
    const qint64 size = static_cast<qint64>(sourceStat.st_size);
    int result = fcOK;
    if (in < 0)
        result = fcSourceNotOpened;
    // The copy is no more open than the source, nor than a destination it replaces.
    TReplacementFile target(dest);
    if (in >= 0)
        target.TakeAccessOfCopied(in);
    // A file copied onto itself would be lost by truncation: the destination
    // cannot be created, as when the source is held open against writing.
    const int outFd = destIsSource ? -1 : target.Open();
    TDescriptor out(outFd);
    if (outFd < 0)
        result = fcDestNotCreated;

    qint64 copied = 0;
    bool aborted = false;
    std::vector<char> buffer(CopyBlockSize);
    while (result == fcOK) {
        const qsizetype got = ReadBlock(in, buffer.data(), CopyBlockSize);
        if (feedBack)
            feedBack(copied, size);
        if (got < 0) {
            result = fcReadFailed;
            break;
        }
        if (!WriteBlock(out.Get(), buffer.data(), got)) {
            result = fcWriteFailed;
            break;
        }
        copied += got;
        if (got != CopyBlockSize)
            break;
        if (CopyAbortRequested) {
            aborted = true;
            break;
        }
    }
    if (result == fcOK && aborted)
        result = fcAborted;
    if (result == fcOK && !target.InPlace()) {
        // The date and attributes go to the new file (through its descriptor), never to a
        // device. The one attribute a file has here besides those its name and kind give is the
        // read-only one, which a copy does not take: the copy is writable by its owner. Its
        // reading stays as the writer gave it.
        const struct timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
        ::futimens(out.Get(), times);
        struct stat made;
        if (keepAttributes && ::fstat(out.Get(), &made) == 0)
            ::fchmod(out.Get(), (made.st_mode & 07777) | S_IWUSR);
    }
    if (result == fcOK && !out.Close())
        result = fcWriteFailed;
    if (result == fcOK && !target.InPlace() && !target.Commit())
        result = fcDestNotCreated;
    if (feedBack)
        feedBack(copied, size);
    return result;
}

// State of one CopyFileTree call.
struct TTreeCopy {
    const TTreeCopyFeedBack& FeedBack;
    bool KeepAttributes;
    QString CurrentName;
    int FileCount = 0;
    qint64 LastBytes = 0;
    qint64 LastSize = 0;
};

// Copies the regular files of the open folder source, and of its real folders, to dest.
void CopyDirectory(const TFolder& source, const QString& dest, TTreeCopy& tree) {
    ForceDirectories(dest);
    std::vector<TFolderEntry> entries;
    source.List(entries);
    for (const TFolderEntry& entry : entries) {
        if (CopyAbortRequested)
            break;
        if (entry.IsFolder()) {
            TFolder sub;
            if (sub.OpenIn(source, entry.Native) == 0)
                CopyDirectory(sub, dest + entry.Name + u'/', tree);
            continue;
        }
        // Links, devices, pipes and sockets are not copied.
        if (!S_ISREG(entry.Stat.st_mode))
            continue;
        tree.CurrentName = dest + entry.Name;
        ++tree.FileCount;
        const auto relay = [&tree](qint64 bytes, qint64 size) {
            tree.LastBytes = bytes;
            tree.LastSize = size;
            if (tree.FeedBack)
                tree.FeedBack(bytes, size, tree.CurrentName, tree.FileCount);
        };
        CopyAbortRequested = false;
        struct stat opened;
        // A file that cannot be opened (gone, or put there meanwhile as something else) is
        // skipped like any failing one.
        TDescriptor in(source.OpenForReading(entry.Native, opened));
        if (in.Get() >= 0) {
            relay(0, opened.st_size);
            CopyOpenFile(in.Get(), opened, tree.CurrentName, tree.KeepAttributes, false, relay);
        }
        if (tree.FeedBack)
            tree.FeedBack(tree.LastBytes, tree.LastSize, tree.CurrentName, tree.FileCount);
    }
}

} // namespace

void AbortAnyFileCopying() {
    CopyAbortRequested = true;
}

int FileCopyFeedBk(const QString& Source, const QString& Destination, bool KeepAttributes,
                   const TFileCopyFeedBack& FeedBack) {
    CopyAbortRequested = false;
    QString dest = Destination;
    if (DirectoryExists(dest))
        dest = WithTrailingSlash(dest) + QFileInfo(Source).fileName();

    // The source is opened through the file gate: a pipe, a device or a folder is refused at
    // once, and a link another account put in a shared folder is not followed.
    struct stat sourceStat;
    {
        const TGateFile probe = OpenFile(Source, TFileUse::Read);
        if (!probe)
            probe.Raise(Source);
        sourceStat = probe.Stat();
    }
    if (FeedBack)
        FeedBack(0, static_cast<qint64>(sourceStat.st_size));
    TDescriptor in(OpenFile(Source, TFileUse::Read).Take());
    return CopyOpenFile(in.Get(), sourceStat, dest, KeepAttributes, SameFile(Source, dest),
                        FeedBack);
}

void CopyFileTree(const QString& SourceDir, const QString& DestDir, bool KeepAttributes,
                  const TTreeCopyFeedBack& FeedBack) {
    CopyAbortRequested = false;
    TTreeCopy tree{FeedBack, KeepAttributes, {}, 0, 0, 0};
    const QString source = WithTrailingSlash(SourceDir);
    const QString dest = WithTrailingSlash(DestDir);
    // The same directory, or one inside the source, would copy into itself.
    const QString canonicalSource = CanonicalPath(source);
    const QString canonicalDest = CanonicalPath(dest);
    if (canonicalDest == canonicalSource ||
        canonicalDest.startsWith(WithTrailingSlash(canonicalSource)))
        return;
    TFolder top;
    if (top.Open(source) == 0)
        CopyDirectory(top, dest, tree);
}
