#pragma once
// Dud_filesys: file and directory operations (copies with progress and abort,
// deletion, scanning by mask, tests and sizes, the encoding of a text file)
// and the text-file utilities (appending, last lines, line counts, searching,
// file-name tags and extensions, the program that opens a file type).
//
// Paths use '/'. Masks take the wildcards * and ?, matched without regard to
// letter case (MatchesMask of platform/os). Text files are 8-bit (Latin-1)
// text files of the run time (TTextFile): lines are written with CR LF and
// read up to LF, a CR before the LF dropped. File errors raise EInOutError
// where a function says so; the others report failures through their results.
//
// Implementation by concern:
//   Dud_filesys_copy.cpp      copying a file or a tree, with progress and abort
//   Dud_filesys_dirs.cpp      deleting, scanning, finding, directory tests, sizes
//   Dud_filesys_text.cpp      encoding of a text file, CR LF repair, word reader
//   Dud_filesys_textutil.cpp  the text-file utilities
//   Dud_filesys_replace.cpp   writing a file under a temporary name (internal)

#include "Dud_base.h"

#include <QString>
#include <QStringList>

#include <functional>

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
// was. On success the copy gets the source's modification time and, with
// KeepAttributes, its attributes without the read-only one. FeedBack (may be
// empty) sees (0, size) first, then (bytes before the block, size) for every
// block read, then (bytes copied, size). Returns an fc... code: 0 copied,
// -1 source not opened, -2 destination not created (also when it is
// read-only), -3 write failed, -4 read failed, -5 aborted. A source whose
// size cannot be read raises EInOutError.
int FileCopyFeedBk(const QString& Source, const QString& Destination, bool KeepAttributes,
                   const TFileCopyFeedBack& FeedBack);

// Copies every regular file of the tree SourceDir into DestDir (made with its
// missing parents), depth first, with FileCopyFeedBk. A file that fails is
// skipped. Nothing is copied when the two name the same directory or when
// DestDir lies inside SourceDir. Symbolic links to directories are not
// followed. FeedBack is called for every pair of every file copy and once
// more after each file with its last pair.
void CopyFileTree(const QString& SourceDir, const QString& DestDir, bool KeepAttributes,
                  const TTreeCopyFeedBack& FeedBack);

// --- Deleting ----------------------------------------------------------------

// Deletes every file matching Mask (not directories, not names beginning with
// '.'); returns the number deleted. Read-only files stay.
int DeleteFiles(const QString& Mask);
// The same selection, moved to the desktop's trash; returns the number moved.
int MoveToRecycleBin(const QString& Mask);
// Deletes the directory with all its files and subdirectories (a symbolic
// link is removed, never followed). Returns the empty text, or the full name
// of the first file or directory that could not be deleted (the deletion
// stops there; directories end with '/').
QString DelDirTree(const QString& Dir);

// --- Letter case, scanning and finding -------------------------------------------

// Gives every entry matching Mask its upper-case (ToUpper) or lower-case
// name (A-Z only), then treats the plain subdirectories among them the same
// way with the file part of Mask. The directory part of Mask is not renamed.
// A rename that fails (another entry has the new name) raises EInOutError.
void SetAllFilenameCase(const QString& Mask, bool ToUpper);

// Appends to List (not cleared; nothing happens when it is null) the full
// name of every file matching Mask: the directory part of Mask followed by
// the name as stored. With Recursive, then every subdirectory, depth first.
// FeedBack (may be empty) is called with each directory before it is scanned.
void ScanFilesToStrList(const QString& Mask, bool Recursive, QStringList* List,
                        const TScanFilesFeedback& FeedBack);
// The number of files ScanFilesToStrList would list.
int CountFiles(const QString& Mask, bool Recursive, const TScanFilesFeedback& FeedBack);
// The full name of the first file with the name part of FileName, looked for
// in its directory and then, depth first, in the plain subdirectories; empty
// when there is none.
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
// be opened.
TTextfileType CheckTextFileType(const QString& FileName);
// Writes a copy of Source in which every carriage return is followed by a
// line feed (one is added where missing, also at the end of the file). The
// destination is replaced only when the copy is complete, so Source and
// Destination may be the same file. Raises EInOutError on a file error.
void EnsureCRLFInFile(const QString& Source, const QString& Destination);
// The next word of an open text file: characters up to code 32 are skipped,
// then characters above 32 are taken up to the next one at or below 32,
// which is consumed. Empty at the end of the file.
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
// array. The open-file form leaves the file at its start.
TStrArray ReadLastNLinesOfTextFile(TTextFile& f, int NLines, int& TotalLines);
TStrArray ReadLastNLinesOfTextFile(const QString& FName, int NLines, int& TotalLines);

// The number of lines (a last line without a line end counts; an empty file
// has none). After every 1000th line FeedBack (may be empty) is called with a
// null Sender, the lines counted so far and 0. The open-file form leaves the
// file at its start.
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
