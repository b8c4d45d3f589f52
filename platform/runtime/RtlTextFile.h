#pragma once
// 8-bit text files of the run time. A file is assigned a name, then opened for
// reading (Reset), for writing from scratch (Rewrite) or for adding at its end
// (Append), and passed around open between calls. Each byte is the character
// of the same code (Latin-1); a character above U+00FF is written as '?'.
// Lines are written with CR LF; a read line ends at LF, and a CR right before
// that LF is dropped, so CR LF and LF files read alike. Lines are read whole up to
// MaxLineBytes (RtlFileGate.h); a longer line, or a number token as long, raises
// rteLineTooLong ("Line too long"). Every failure raises EInOutError with an error code:
// the operating system's error number, or one of the run time's own codes
// (rteFileNotOpen, rteFileNotOpenForInput, ...).
// Every open goes through the file gate (RtlFileGate.h), so it never waits and never follows
// another account's link in a shared folder. Reading takes a regular file or /dev/null (which
// reads as empty); writing a regular file or a character device. A pipe, whether a program has
// it open or not, a socket or another device is refused with rteNotARegularFile ("Not a regular
// file"), a folder with EISDIR, and in a shared folder (sticky, writable by its group or by
// every account: IsSharedFolder, RtlLinks.h), another account's file is neither written nor
// appended to (rteNotTheUsersFile), before a byte is read or written.

#include "RtlFileGate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Latin-1 text of the 8-bit files: each character up to U+00FF becomes the
// byte of its code, every other character '?'.
QByteArray EncodeCodePage(QStringView text);
QString DecodeCodePage(const char* bytes, qsizetype count);

enum class TTextFileMode { Closed, Input, Output };

class TTextFile {
public:
    TTextFile() = default;
    explicit TTextFile(const QString& fileName) : FFileName(fileName) {}
    // Closes the file; a write that fails here cannot be reported, so writers
    // call Close() themselves. An append not closed is taken as given up and
    // taken back as a failed one is (Append).
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Gives the file its name (closing it first when open).
    void Assign(const QString& fileName);
    const QString& FileName() const { return FFileName; }
    TTextFileMode Mode() const { return FMode; }
    bool IsOpen() const { return FMode != TTextFileMode::Closed; }

    // Opens for reading at the start; an open file is closed and reopened, so
    // Reset also rewinds. The path is walked as for Append.
    void Reset();
    // Creates the file, or empties it, and opens it for writing. The path is walked as for
    // Append; a missing file is created only where the name is still free.
    void Rewrite();
    // Writes from the start of a file the caller has created and opened for writing (Handle,
    // which the text file takes over and closes); the name serves the error messages.
    void Rewrite(int Handle);
    // Opens an existing file for writing at its end. The path is walked one name at a time
    // (its folders need only be entered), and a link on it, at the name or on the way, is
    // followed only as MayFollowLink (RtlLinks.h) allows: in a shared folder (sticky, writable
    // by its group or by every account), only the user's or the folder owner's link; another's
    // is refused with ELOOP.
    // A name that is, or links to, a folder is refused with EISDIR; in such a folder, another
    // account's file with rteNotTheUsersFile.
    // A failed append takes back its own bytes and nothing else: when a write, the flush or the
    // close fails, the file is cut back (ftruncate) to its length at opening only while it is
    // exactly that length plus the bytes this append wrote, so an append alone leaves exactly
    // the bytes that were there. A file that another writer appended to meanwhile is left as
    // it is (its lines stay, and so do the bytes this append wrote), and the failure raised.
    void Append();
    // Opens the file for writing at its end (as Append), creating it when it is missing; true
    // when it existed. The file is created only where the name is still free: a file that appears
    // under the name meanwhile is appended to, never emptied; a link that appears meanwhile
    // (or a link to nothing) is refused with ELOOP, never followed.
    bool AppendOrCreate();
    // Tests only: called between finding the file missing and creating it.
    static std::function<void(const QString& FileName)> OnCreateHook;
    // Tests only: called after each write of an append that put bytes in the file, before the
    // next write.
    static std::function<void(const QString& FileName)> OnAppendWriteHook;
    // Writes what is pending and closes; raises when the file is not open.
    void Close();
    // Writes what is pending to the operating system.
    void Flush();

    // Reading. At the end of the file ReadChar gives Ctrl-Z (U+001A), ReadLn
    // the empty text, ReadReal and ReadInteger 0.
    bool Eof();
    // Skips blanks, tabs, control characters and line ends; true when the file
    // then ends (the next ReadReal would find no number).
    bool SeekEof();
    // True at the end of the file or when the next character ends the line.
    bool Eoln();
    QChar ReadChar();
    QString ReadLn();
    // A number as the run time reads it: blanks, tabs, control characters and
    // line ends are skipped, then the characters above the blank form the
    // token, which must be wholly a number (StrToFloat / StrToInt grammar);
    // otherwise EInOutError rteInvalidNumericFormat (the token is consumed).
    double ReadReal();
    std::int32_t ReadInteger();

    // Writing.
    void Write(QStringView text);
    void WriteLn(QStringView text = {});

private:
    // Closes an open file; raises when no name is assigned.
    void PrepareOpen();
    // Takes over the file the gate opened for mode, or raises why it was not opened.
    void Adopt(TGateFile file, TTextFileMode mode, bool appending);
    void Attach(int fd, TTextFileMode mode);
    // Takes back what this append wrote to the file fd (TakeBackAppend); errno stays.
    void CutBackAppend(int fd) const noexcept;
    void RequireInput();
    void RequireOutput();
    [[noreturn]] void Raise(int code) const;
    // Makes at least n unread bytes available unless the file ends first;
    // returns how many are available.
    qsizetype Fill(qsizetype n);
    QByteArray ReadToken();
    void FlushBuffer();

    QString FFileName;
    TTextFileMode FMode = TTextFileMode::Closed;
    int FHandle = -1;
    std::vector<char> FBuffer;
    qsizetype FPos = 0;       // next unread byte (reading)
    qsizetype FLen = 0;       // bytes held (reading and writing)
    std::string FLine;        // scratch for ReadLn
    off_t FAppendStart = -1;  // a regular file's length when opened for appending, else -1
    off_t FAppendWritten = 0; // the bytes this append has written to it
};

// The lines of an 8-bit text file, read whole (CR LF and lone LF alike; a last
// line without a line break counts): up to the end of the file, or exactly the
// first count lines when count >= 0 (a line past the end reads as the empty
// text). nullopt when the file cannot be opened for reading; raises EInOutError
// when the open file cannot be read.
std::optional<QStringList> ReadTextFileLines(const QString& fileName, int count = -1);
