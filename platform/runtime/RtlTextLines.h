#pragma once
// Text files read as lines decoded by their byte-order mark: the reader of the files whose
// encoding the program does not choose itself (the pulsar catalogue, the pages the online checks
// save). The file is read and decoded a block at a time, never whole: a line of more than
// MaxLineBytes (RtlFileGate.h) is refused as soon as the reader is past the bound, so a file of
// any size is refused holding no more than about MaxLineBytes of it besides the lines before.

#include "RtlFileGate.h"

#include <QString>
#include <QStringList>

// Where the lines of a text end.
enum class TLineEnds {
    LineFeed, // at a line feed; a carriage return right before it is dropped (TTextFile::ReadLn)
    AnyBreak, // at CR LF, at a lone LF and at a lone CR (SplitTextLines)
};

// The lines of the file, opened for reading (OpenFile with TFileUse::Read, which this takes over
// and closes), named fileName in errors. A file that begins with the byte-order mark of UTF-8,
// UTF-16LE or UTF-16BE is decoded as such (the mark is no part of line 1; what does not decode
// is replaced as QStringDecoder replaces it, and an incomplete character at the very end is
// dropped); any other file one byte a character, as TTextFile reads it (a file that begins with
// a UTF-32 mark too), as CheckTextFileType tells the kinds apart. The lines are those of the whole
// decoded text; a last line without an end counts when it holds a character. A line of more than
// MaxLineBytes bytes of the file, its end not counted, raises EInOutError rteLineTooLong ("Line
// too long"); a failed read raises EInOutError with the error number.
QStringList ReadDecodedTextLines(TGateFile file, const QString& fileName, TLineEnds ends);

// The same for the file of that name, opened through the file gate; a file it cannot open
// raises EInOutError (TGateFile::Raise).
QStringList ReadDecodedTextLines(const QString& fileName, TLineEnds ends);
