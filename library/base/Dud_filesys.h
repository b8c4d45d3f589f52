#pragma once
// Dud_filesys: file and directory operations (copies with progress and abort,
// deletion, scanning by mask, tests and sizes, the encoding of a text file),
// the text-file utilities (appending, last lines, line counts, searching,
// file-name tags and extensions, the program that opens a file type), paths,
// drives and system information, the save dialog TUnivSaveDialog and the
// reader of the ASC table header.
//
// Paths use '/' (the path-string functions also take '\', see below). Masks take the wildcards *
// and ?, matched without regard to letter case (MatchesMask of platform/os). Text files are 8-bit
// (Latin-1) text files of the run time (TTextFile): lines are written with CR LF and read up to LF,
// a CR before the LF dropped. File errors raise EInOutError where a function says so; the others
// report failures through their results.
//
// Implementation by concern:
//   Dud_filesys_copy.cpp      copying a file or a tree, with progress and abort
//   Dud_filesys_dirs.cpp      deleting, scanning, finding, directory tests, sizes
//   Dud_filesys_text.cpp      encoding of a text file, CR LF repair, word reader
//   Dud_filesys_textutil.cpp  the text-file utilities
//   Dud_filesys_paths.cpp     path strings
//   Dud_filesys_system.cpp    drives, folders, environment, passwords
//   Dud_filesys_savedialog.cpp  the save dialog
//   Dud_filesys_asc.cpp       the ASC table header

#include "Dud_base.h"
#include "OsDialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class TTextFile;

// ===========================================================================
// File and directory operations
// ===========================================================================

// Encoding of a text file, from its first bytes (CheckTextFileType).
enum TTextfileType {
    tftUnicode_le,
    tftUnicode_be,
    tftUnicode4_le,
    tftUnicode4_be,
    tftRTF,
    tftUTF8,
    tftUnknown
};

// Progress of a file copy: bytes copied so far and the size of the file.
using TFileCopyFeedBack = std::function<void(qint64 BytesCopied, qint64 SizeOfFile)>;
// Progress of a tree copy: the pair of the file copy, the file being written
// and the number of files begun so far.
using TTreeCopyFeedBack =
    std::function<void(qint64 BytesCopied, qint64 SizeOfCurrentFile,
                       const QString& NameOfCurrentFile, int NrOfFilesCopiedSoFar)>;
// Progress of a scan: the directory being scanned and the files found so far.
using TScanFilesFeedback = std::function<void(const QString& CurrentDir, int Count)>;
// Event types offered to the unit's users.
using TNumericFeedback = std::function<void(TObject* Sender, double num)>;
using TStringFeedback = std::function<void(TObject* Sender, const QString& msg)>;

// Result codes of FileCopyFeedBk.
enum : int {
    fcOK = 0,
    fcSourceNotOpened = -1,
    fcDestNotCreated = -2,
    fcWriteFailed = -3,
    fcReadFailed = -4,
    fcAborted = -5,
};

// --- Copying -----------------------------------------------------------------

// Stops the running copy after its current block (call it from a feedback).
// Each FileCopyFeedBk clears the request when it starts.
void AbortAnyFileCopying();

// Copies one file in blocks of 8192 bytes. A Destination that names an
// existing directory receives the file under its own name. The copy is
// written under a temporary name beside the destination, which it replaces
// only when complete: a failed or aborted copy leaves the destination as it
// was. The copy is no more open than the source (CopyFileBytes, OsFiles.h): a
// new destination gets the source's permission bits less the umask, its group
// and ACL; an existing one keeps its own access, its reading no wider than the
// source's. On success the copy gets the source's modification time and, with
// KeepAttributes, its attributes without the read-only one: the read-only
// attribute being the one a file has here besides those of its name and kind,
// the copy is then writable by its owner, and nothing more. FeedBack (may be
// empty) sees (0, size) first, then (bytes before the block, size) for every
// block read, then (bytes copied, size). Returns an fc... code: 0 copied,
// -1 source not opened, -2 destination not created (also when it is
// read-only), -3 write failed, -4 read failed, -5 aborted. A source that
// cannot be opened for its size raises EInOutError: the file gate
// (RtlFileGate.h) opens it, so a pipe, a device other than /dev/null, a
// folder or another account's link in a shared folder is refused at once.
int FileCopyFeedBk(const QString& Source, const QString& Destination, bool KeepAttributes,
                   const TFileCopyFeedBack& FeedBack);

// Copies every regular file of the tree SourceDir into DestDir (made with its
// missing parents), depth first, as FileCopyFeedBk copies one. A file that
// fails is skipped. Nothing is copied when the two name the same directory or
// when DestDir lies inside SourceDir. The tree is walked as TFolder walks
// (OsFiles.h): only the files of its real folders are copied, and a symbolic
// link, to a folder or to a file, is neither followed nor copied. FeedBack is
// called for every pair of every file copy and once more after each file with
// its last pair.
void CopyFileTree(const QString& SourceDir, const QString& DestDir, bool KeepAttributes,
                  const TTreeCopyFeedBack& FeedBack);

// --- Deleting ----------------------------------------------------------------

// Deletes every file matching Mask (not directories, not names beginning with
// '.') in the folder FindFirst would list for it, held open; returns the
// number actually deleted. Read-only files stay.
int DeleteFiles(const QString& Mask);
// The same selection, moved to the desktop's trash from that folder; returns
// the number moved.
int MoveToRecycleBin(const QString& Mask);
// Deletes the directory with all its files and subdirectories, walked as
// TFolder walks (OsFiles.h): a symbolic link is removed, never followed, also
// when it is Dir itself (its target is left alone). Another account's entry
// in a shared folder is refused as DeleteFile refuses it. Returns the empty
// text, or the full name of the first file or directory that could not be
// deleted (the deletion stops there; directories end with '/').
QString DelDirTree(const QString& Dir);

// --- Letter case, scanning and finding -------------------------------------------

// Gives every entry matching Mask its upper-case (ToUpper) or lower-case
// name (A-Z only), renamed inside its folder held open, then treats the plain
// real subdirectories among them (never a link) the same way with the file
// part of Mask. The directory part of Mask is not renamed.
// A rename that fails (another entry has the new name) raises EInOutError.
void SetAllFilenameCase(const QString& Mask, bool ToUpper);

// Appends to List (not cleared; nothing happens when it is null) the full
// name of every file matching Mask: the directory part of Mask followed by
// the name as stored. With Recursive, then every real subdirectory (never a
// link), depth first.
// FeedBack (may be empty) is called with each directory before it is scanned.
void ScanFilesToStrList(const QString& Mask, bool Recursive, QStringList* List,
                        const TScanFilesFeedback& FeedBack);
// The number of files ScanFilesToStrList would list.
int CountFiles(const QString& Mask, bool Recursive, const TScanFilesFeedback& FeedBack);
// The full name of the first file with the name part of FileName, looked for
// in its directory and then, depth first, in the plain real subdirectories
// (never a link); empty when there is none.
QString FileDetect(const QString& FileName);

// --- Tests and sizes -----------------------------------------------------------

// True when Dir is not empty and names an existing directory.
bool DirExists(const QString& Dir);
// True when Dir holds no entry (also when it does not exist).
bool DirEmpty(const QString& Dir);
// The size in bytes of the first entry matching the expanded name; -1 when
// there is none.
qint64 GetFileSize(const QString& FileName);

// --- Text files ----------------------------------------------------------------

// The encoding from the first four bytes (missing bytes read as 0): EF BB BF
// UTF-8, FF FE 00 00 and 00 00 FE FF UTF-32, FF FE and FE FF UTF-16, "{\r"
// rich text, anything else tftUnknown. Raises EInOutError when the file cannot
// be opened: the file gate's refusals (RtlFileGate.h) included, so a pipe or a
// device other than /dev/null fails at once.
TTextfileType CheckTextFileType(const QString& FileName);
// Writes a copy of Source in which every carriage return is followed by a
// line feed (one is added where missing, also at the end of the file). The
// destination is replaced only when the copy is complete, so Source and
// Destination may be the same file. Source is opened through the file gate.
// Raises EInOutError on a file error.
void EnsureCRLFInFile(const QString& Source, const QString& Destination);
// The next word of an open text file: characters up to code 32 are skipped,
// then characters above 32 are taken up to the next one at or below 32,
// which is consumed. Empty at the end of the file. A word of more than
// MaxLineBytes characters raises EInOutError rteLineTooLong.
QString ReadNextWordInTextFile(TTextFile& f);

// ===========================================================================
// (end of file and directory operations)
// ===========================================================================

// ===========================================================================
// Text-file utilities
// ===========================================================================
// Functions that take FName open the file themselves and close it before
// they return; the forms that take an open TTextFile leave it open (at its
// start). A file that cannot be opened, read or written raises EInOutError.

// Adds Line (each string of Lines) as a line at the end of the file, which is
// created when it does not exist.
void AppendToTextFile(const QString& FName, const QString& Line);
void AppendToTextFile(const QString& FName, const QStringList& Lines);

// The last NLines lines of the file, oldest first; when the file has fewer,
// the array starts with as many empty strings as are missing. TotalLines
// receives the number of lines of the file. NLines below 1 gives an empty
// array. The open-file form leaves the file at its start. A file of more lines
// than an int holds raises EInOutError EOVERFLOW naming the file.
TStrArray ReadLastNLinesOfTextFile(TTextFile& f, int NLines, int& TotalLines);
TStrArray ReadLastNLinesOfTextFile(const QString& FName, int NLines, int& TotalLines);

// The number of lines (a last line without a line end counts; an empty file
// has none). After every 1000th line FeedBack (may be empty) is called with a
// null Sender, the lines counted so far and 0. The open-file form leaves the
// file at its start. A file of more lines than an int holds raises EInOutError
// EOVERFLOW naming the file.
int CountLinesInTextFile(TTextFile& f, const TFeedbackProc& FeedBack);
int CountLinesInTextFile(const QString& FName, const TFeedbackProc& FeedBack);

// FName with InsStr inserted before the first '.' of its name part (appended
// when the name has none): "_old", "data/a.b.txt" -> "data/a_old.b.txt".
QString InsertBeforeFileExt(const QString& InsStr, const QString& FName);
// FName with the extension DefExt (with or without its '.') added when the
// name part has none (a trailing '.' counts as one) and DefExt is not empty.
QString EnsureDefaultFileExt(const QString& FName, const QString& DefExt);

// The position of the first occurrence of SearchStr in the file's characters
// counted without line ends, when it lies within the first MaxChars of them;
// 0 otherwise. IgnoreCase folds A-Z. An empty SearchStr is never found.
int DetectStringInFile(const QString& FName, const QString& SearchStr, bool IgnoreCase,
                       int MaxChars);
// The 1-based position of SearchStr in the first line that holds it, MatchLine
// receiving that line as it stands; 0 and an empty MatchLine when no line
// does. IgnoreCase compares in the lower case of the user's locale.
int FindFirstMatchInTextFile(const QString& FName, const QString& SearchStr, bool IgnoreCase,
                             QString& MatchLine);

// The command that opens files with the extension Ext (given without its
// dot), as the desktop's file-type associations give it; when the type is
// known but no program opens it, the name of the type; empty when the
// extension is unknown.
QString GetProgAssoc(const QString& Ext);

// ===========================================================================
// (end of text-file utilities)
// ===========================================================================

// ===========================================================================
// Paths, drives and system information
// ===========================================================================
// The path-string functions (StripExtension to AbridgeFilePath) take both '\'
// and '/' as separators, and a ':' after a drive letter at the start ("C:x")
// ends the drive part, so Windows-style and Linux paths split alike. The
// directory part of a path is everything up to and including its last
// separator or that colon; the name part is the rest.
//
// Drives are numbered 0 = A, 1 = B, ..., 25 = Z. On this system drive 2 ("C:")
// is the root volume "/"; the other mounted volumes take D: onwards in the
// order of their mount points (as far as Z:); A: and B: are absent.

// The directory part and the name part without its last '.' and what follows;
// a name without '.' is kept whole, a name that begins with its only '.'
// becomes empty: "a.tar.gz" -> "a.tar", "C:\dir.x\name" unchanged.
QString StripExtension(const QString& FName);
// The name part.
QString StripPath(const QString& FName);
// One trailing separator is ignored; the path up to and including the last
// remaining separator, or empty when there is none: "C:\a\b\" -> "C:\a\".
QString ParentDir(const QString& Path);
// Lower-cased and stripped of leading and trailing blanks: at most 3
// characters with ":\" or ":/" from the second on ("c:\"), or "/".
bool IsRootDir(const QString& Path);
// The drive index of the letter before a ':' in second place (0 when that is
// not a letter A-Z, a-z); -1 when the second character is not ':'.
int ExtractDrive(const QString& Path);
// True when every character is printable ASCII (33..126) other than
// " * + , ; < = > ? [ ] | and every part of the path (a directory name with
// its separator, a base name with its '.', the last part) is shorter than 10
// characters: 8.3 names. '/' counts as a separator like '\'.
bool IsDOS83Path(const QString& Path);
// The path shortened for display: while it has at least Len characters, the
// components after the first separator become "..", left to right; the first
// separator, what precedes it and the last component stay, so the result may
// still be as long as Len. A path without separators is returned unchanged.
QString AbridgeFilePath(const QString& Path, int Len);
// The full path (against the current directory) with every component spelt as
// it is on disk, matched without regard to letter case; the full path
// unchanged when a component does not exist.
QString DOSToWinPath(const QString& Path);

// Clears List and adds "C:", "D:", ... for every drive present, in order.
void BuildDriveList(QStringList& List);
// The kind of drive (dtUnknown .. dtRamDisk of OsDrives.h): dtNoRootDir for a
// letter without a volume, 0 for a drive number outside 0..25.
int GetDiskDriveType(int Drive);
// The bytes free on the drive's volume; -1 when the drive has none.
qint64 DiskFreeExtended(int Drive);
// True when a probe file cannot be created, closed and erased in the drive's
// root (also when the drive has no volume).
bool DiskIsReadOnly(int Drive);
// True when a probe file cannot be created in Dir (and for an empty Dir);
// otherwise the probe is erased (a failure there raises EInOutError) and the
// result is false. The probes are created exclusively under a unique name
// ("$%$LO%$" and a number, ".$$$"), so no existing file is touched.
bool DirIsReadOnly(const QString& Dir);

// The system's folder of system libraries, "/usr/lib".
QString GetSystemDir();
// The operating system's folder, "/usr".
QString GetWindowsDir();
// The temporary folder with its trailing '/', spelt as on disk; empty when
// there is none.
QString GetTempDir();
// The value of the environment variable whose name equals Name ignoring case
// (of several, the last in the environment); empty when none.
QString GetEnviroVar(const QString& Name);

// A pronounceable password of Len characters (Len clamped to 4..14): a vowel
// when Len is odd, then consonant-vowel pairs, with a two-digit number
// beginning at the 7th character (appended to shorter words). The letters
// come from "aeiouy" and "bcdfghjklmnpqrstvwxz". Every draw comes from the
// system's cryptographic random source.
QString InventPassword(int Len);
// The same, then each character becomes upper case with probability 1/2
// (MixedCase, letters only) and is replaced with probability 1/5
// (SpecialChars) by one of _ ! $ % # = (6 in 16) or a digit (10 in 16).
QString InventPassword(int Len, bool MixedCase, bool SpecialChars);

// ===========================================================================
// The save dialog
// ===========================================================================

using TOnFileSelectEvent = std::function<void(TObject* Sender, const QString& Parameters,
                                              TModalResult& UserAction, QString& SelectedFileName)>;
using TOnFileCheckEvent =
    std::function<void(TObject* Sender, const QString& FileName, bool& FileDoesExist)>;
using TOnOverwriteEvent =
    std::function<void(TObject* Sender, const QString& FileName, TModalResult& OverwriteReply)>;
using TOnForbiddenDirEvent =
    std::function<void(TObject* Sender, const QString& Path, TModalResult& ForbiddenDirReply)>;

// Asks for the name of a file to save to, then whether its folder may be
// written (ForbiddenDir, OnForbiddenDir) and whether an existing file may be
// overwritten (OnOverwrite), asking again until a name is accepted or the
// user cancels. The standard dialog is the save dialog of the dialog service
// (Dialogs()), configured from Parameters: attributes filter (display names
// and masks alternating, separated by '|'), ext (forced onto the chosen
// name), caption and initialdir, e.g.
//   filter="Text files|*.txt|All files|*.*" ext="txt" caption="Save as"
// Without it, OnFileSelect chooses the name. Errors raise EDudFileSysError.
class TUnivSaveDialog : public TComponent {
    Q_OBJECT
public:
    explicit TUnivSaveDialog(QObject* AOwner = nullptr);
    ~TUnivSaveDialog() override;
    QString ClassName() const override { return QStringLiteral("TUnivSaveDialog"); }

    const QString& Parameters() const { return FParams; }
    void SetParameters(const QString& Value) { FParams = Value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    bool UseStandardDialog() const { return FUseStdDiag; }
    void SetUseStandardDialog(bool Value) { FUseStdDiag = Value; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const QString& ForbiddenDir() const { return FForbiddenDir; }
    void SetForbiddenDir(const QString& Value) { FForbiddenDir = Value; }

    TOnFileSelectEvent OnFileSelect;
    TOnFileCheckEvent OnFileCheck;
    TOnOverwriteEvent OnOverwrite;
    TOnForbiddenDirEvent OnForbiddenDir;

    // Runs the dialog until a name is accepted (true, the name in FileName) or
    // the choice is cancelled (false).
    bool Execute();
    // True when Path begins with ForbiddenDir (ASCII case folded); false for an
    // empty Path or an empty ForbiddenDir.
    bool IsForbiddenDir(const QString& Path) const;
    // The value of the attribute ParName of Parameters; empty when absent.
    QString ExtractParamAsString(const QString& ParName) const;
    // The value read as an integer (ScanDecimal) or a real (ScanFPNum, '.' or
    // ',', exponent allowed) from its first character; an absent or empty
    // value raises EDudFileSysError.
    int ExtractParamAsInt(const QString& ParName) const;
    double ExtractParamAsDouble(const QString& ParName) const;
    // The standard dialog's answer to a change of file type (from 1, in the
    // filter of Parameters): the name typed (or, when none, FileName), name
    // part only, with its extension changed to the new type's mask without its
    // first character ("*.txt" -> ".txt"); a mask "*.*" (or an unknown type)
    // keeps TypedName.
    QString SaveDiagTypeChange(int NewFilterIndex, const QString& TypedName) const;

private:
    bool OverwriteCheck(bool& Done);
    // The value of ParName; raises when it is absent or empty.
    QString RequiredParam(const QString& ParName) const;
    [[noreturn]] void Fail(const QString& Text) const;

    QString FParams;
    QString FFileName;
    bool FUseStdDiag = true;
    int FFilterIndex = 1;
    QString FForbiddenDir;
};

// ===========================================================================
// ASC table header
// ===========================================================================
// Four lines: a comment; the column count; the row count (each a decimal
// integer, then a remark); up to four words TRUE or FALSE (row attributes,
// column names, row names, nominal variables; a missing fourth word means
// false). Comment is always set; the counts when the result is 0; the flags
// only after two good counts (all false first, then as read).

// Reads the header of the file. 0: complete; -1: the column count cannot be
// read (a token that is not an integer, or the file ends first); -2: the row
// count cannot be read; -3: one of the first three layout words is neither
// TRUE nor FALSE (also when the file ends before it). Blanks and tabs
// separate the words. A file that cannot be opened raises EInOutError.
int ReadHeaderOfASC(const QString& FName, QString& Comment, int& NrCols, int& NrRows,
                    bool& HasRowAttributes, bool& HasColNames, bool& HasRowNames,
                    bool& HasNominalVars);
// Reads the header from the stream's position and leaves the stream at the
// start of the line after it. Each count is the number its line begins with
// (ScanStreamDecimal: blanks, a sign, digits; 0 without digits; lines of
// blanks before it are passed over), the rest of that line skipped. Only
// blanks separate the words here (a tab makes the word after it unreadable).
// 0 or -3.
int ReadHeaderOfASC(QIODevice& InStream, QString& Comment, int& NrCols, int& NrRows,
                    bool& HasRowAttributes, bool& HasColNames, bool& HasRowNames,
                    bool& HasNominalVars);
