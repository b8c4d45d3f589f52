#pragma once
// The one way the program and its library open a file by name, for reading, appending or
// writing from scratch (the replacing writer, TReplacementFile, takes its decisions from here
// too). It holds three rules:
// - The path is walked one name at a time (TFollowedName, RtlLinks.h): in a shared folder,
//   sticky and writable by its group or by every account (IsSharedFolder: /tmp, or a club's
//   1770 folder), a link is followed only when it belongs to the user or to the folder's owner,
//   for a read as for a write, as root too; a path longer than the kernel takes is refused with
//   ENAMETOOLONG.
// - In such a folder a file, pipe or device is written, appended to or updated only when it
//   belongs to the user or to the folder's owner (rteNotTheUsersFile), as root too; another
//   account's file there is neither written into nor replaced. Reading it is allowed.
// - A read always ends: only a regular file, or /dev/null (which reads as empty), is opened for
//   reading; a pipe, socket or any other device is refused (rteNotARegularFile) before it is
//   opened, so nothing waits in open() and nothing reads for ever. Readers of lines hold at most
//   MaxLineBytes of one line.
// Everything is opened without blocking and without following a link put at the name after the
// walk looked at it; the descriptor handed out blocks as usual and is closed on exec.
// The other operations on a file by name (a delete, a rename, a replacement, a change of mode or
// time) take the same walk and the same judgement of whose file they act on (MayWriteFile):
// platform/os/OsFiles.h.

#include "RtlLinks.h"

#include <QString>

#include <sys/stat.h>

#include <cstddef>
#include <functional>

// The most bytes a reader of text holds of one line; a longer line makes the file unreadable
// ("Line too long"). Far above any line the program or the library writes.
inline constexpr qsizetype MaxLineBytes = 16 * 1024 * 1024;

enum class TFileUse {
    Read,    // from the start; a regular file or /dev/null
    Append,  // at the end of what exists: a regular file or a character device
    Create,  // a new regular file, only where the name is free (O_EXCL), for appending
    Rewrite, // from scratch: emptied, or created when missing
    Update,  // read and written in place at any offset: an existing regular file
};

// A file opened by the gate, or why it was not. The descriptor is closed with the object
// unless taken.
class TGateFile {
public:
    TGateFile() = default;
    TGateFile(TGateFile&& other) noexcept;
    TGateFile& operator=(TGateFile&& other) noexcept;
    ~TGateFile();

    explicit operator bool() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    // Gives the descriptor to the caller, who closes it.
    int Take();
    // Why the file was not opened: the gate's own refusal (rteNotARegularFile for a kind the use
    // does not take, rteNotTheUsersFile for another account's file in a shared folder) or the
    // kernel's error number; 0 when open. It is what a call reporting through errno leaves there.
    int Error() const { return FError; }
    // Raises EInOutError for the failure, naming fileName (RaiseInOutError).
    [[noreturn]] void Raise(const QString& fileName) const;
    // The text of that failure without the file's name (SysErrorMessage).
    QString ErrorText() const;
    // The file opened (fstat of the descriptor).
    const struct stat& Stat() const { return FStat; }
    // False only after a Create or Rewrite that made the file.
    bool Existed() const { return FExisted; }

private:
    friend class TFileGate;
    int FFd = -1;
    int FError = 0;
    bool FExisted = true;
    struct stat FStat {};
};

// The gate. Its one entry is OpenFile below; the class only lets it fill a TGateFile.
class TFileGate {
public:
    static TGateFile Open(const QString& path, TFileUse use, TFollowedName::TLast last);
};

// Opens path for use. With TLast::Stay a link at the path's own name is not followed (an
// append to what was created meanwhile, say): such a name that is a link is refused with ELOOP.
inline TGateFile OpenFile(const QString& path, TFileUse use,
                          TFollowedName::TLast last = TFollowedName::TLast::Follow) {
    return TFileGate::Open(path, use, last);
}

// 0 when what the walk found (st) may be opened for use: a folder gives EISDIR, a kind the use
// does not take rteNotARegularFile. Read takes a regular file or /dev/null, Update a regular
// file; the other writes a regular file or a character device.
int KindError(const struct stat& st, TFileUse use);

// True when a write may go into, or replace, the file st found in the folder (its fstat): in a
// shared folder (IsSharedFolder, RtlLinks.h), only a file of the user or of the folder's owner;
// elsewhere any. The same owners and folders as MayFollowLink.
bool MayWriteFile(const struct stat& folder, const struct stat& file);

// Reads at most size bytes of fd into into, again when a signal cuts the read short: read(2)'s
// answer (the bytes read, 0 at the end, or -1 with errno).
ssize_t ReadRetrying(int fd, void* into, std::size_t size);

// Raises EInOutError rteLineTooLong ("Line too long") naming fileName: a reader of lines met a
// line, or a token, of more than MaxLineBytes.
[[noreturn]] void RaiseLineTooLong(const QString& fileName);

// Tests only: called with the path after the walk, right before the name is opened.
extern std::function<void(const QString& path)> OnFileGateOpenHook;
