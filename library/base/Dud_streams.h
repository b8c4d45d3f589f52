#pragma once
// Dud_streams: the byte-level vocabulary on QIODevice streams (text lines
// written and read as one byte per character, values of fixed width in their
// little-endian layout, number scanners reading straight from a stream, stream
// searches) and the tag readers of the library's XML-like object files.
//
// Stream text is Latin-1: writing keeps the low 8 bits of each character,
// reading turns each byte into the character of that code. Every routine works
// from the stream's current position and leaves the stream after the last byte
// it consumed; none rewinds first. Readers never raise: the end of the data
// shows in their flags or results. Errors of the stream itself (a write to a
// read-only stream, a full disk) raise EWriteError "Stream write error".
//
// Text in the XML-like files escapes &, < and > (and " inside attribute
// values) as entities (EncodeXMLText); ScanForXMLAttrib decodes the values it
// returns. The tag readers deliver an element's contents as they stand, since
// they may hold further tags: a class decodes its leaf values with
// DecodeXMLText.
//
// Implementation by concern:
//   Dud_streams_lines.cpp  text and value writers and readers
//   Dud_streams_scan.cpp   number scanners and stream searches
//   Dud_streams_xml.cpp    tag readers, attribute parser, entity coding
//   Dud_streams_extract.cpp    extraction scripts
//   Dud_streams_replace.cpp    search and replace by regular expression

#include "Dud_univconst.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QBuffer;
class QIODevice;
class TTextFile;

// ===========================================================================
// Text and values
// ===========================================================================

// Line-end modes of ReadLnStream.
enum : int {
    lemLF = 0,     // a line feed ends the line
    lemCR = 1,     // a carriage return ends the line
    lemCROrLF = 2, // either ends the line
    lemLFCR = 3,   // a carriage return that follows a line feed
    lemCRLF = 4    // a line feed that follows a carriage return
};

// The text's characters, one byte each (the low 8 bits); nothing else.
void WriteStringStream(QIODevice& Stream, const QString& Text);
// The text, then the bytes 13, 10.
void WriteLnStream(QIODevice& Stream, const QString& Text);

void WriteLongintToStream(QIODevice& Stream, std::int32_t Value);
void WriteSingleToStream(QIODevice& Stream, float Value);
void WriteDoubleToStream(QIODevice& Stream, double Value);
void WriteExtendedToStream(QIODevice& Stream, Extended Value);

// The next line, up to the line end of the given mode, without at most two
// line-end characters at its end. EndOfStream is true when the line ended
// because the data did (the last line without a line end is returned whole).
QString ReadLnStream(QIODevice& Stream, bool& EndOfStream, int LineEndMode);
// As ReadLnStream into Line, for readers that must hold no more of a line than MaxBytes bytes
// (before its line end; MaxLineBytes for the library's readers of files): false when the line
// is longer, and then no more than MaxBytes + 2 bytes of it are read.
bool ReadBoundedLnStream(QIODevice& Stream, qsizetype MaxBytes, QString& Line, bool& EndOfStream,
                         int LineEndMode);

// Each reads exactly its width of bytes. With fewer left, ReadError is true and
// the value is made of the bytes read followed by zero bytes.
std::int32_t ReadLongintFromStream(QIODevice& Stream, bool& ReadError);
float ReadSingleFromStream(QIODevice& Stream, bool& ReadError);
double ReadDoubleFromStream(QIODevice& Stream, bool& ReadError);
Extended ReadExtendedFromStream(QIODevice& Stream, bool& ReadError);

// ===========================================================================
// Scanners and searches
// ===========================================================================

// A decimal integer: blanks, CR and LF are passed over, then an optional sign
// and digits; the first other byte ends the number and is consumed. No digit
// gives 0. The value wraps around at 32 bits.
int ScanStreamDecimal(QIODevice& Stream);

// A floating-point number of ScanFPNum's grammar (SeparatorMode as there),
// read byte by byte: tabs and line ends count as blanks before the number; a
// character after E or after the exponent sign that does not continue the
// exponent fails (0); the byte that stops the number is consumed.
double ScanStreamFPNum(QIODevice& Stream, bool AllowExponent, int SeparatorMode);

// Number of line feeds in the rest of the stream, which is left at its end.
int CountLinesInStream(QIODevice& Stream);

// Reads up to and including the first byte equal to b; false at the end.
bool FindInStream(QIODevice& Stream, std::uint8_t b);

// The rest of the stream as text.
QString StreamAsString(QIODevice& Stream);

// The text up to and including the first occurrence of Delimiter (compared
// without regard to case of A-Z), leaving the stream directly after it;
// Status 0. Without an occurrence Status is -1 and the result is the rest of
// the stream, which is left at its end.
QString ReadStreamUntil(QIODevice& Stream, const QString& Delimiter, int& Status);

// ===========================================================================
// XML-like object files
// ===========================================================================

// The next tag: comments and declarations starting with "<!" are skipped;
// a start tag's attributes and whole contents (up to its closing tag, found
// without regard to case) are delivered in one call. The result is the index
// of the lower-cased tag name in TagList; any name not among the entries
// before the last gives the last index (the list's placeholder). At the end
// of the data the result is the placeholder with empty attributes and
// contents.
int ReadNextTagInStream(QIODevice& Stream, const std::vector<QString>& TagList, QString& Attributes,
                        QString& Contents);
// The same on an open text file, holding no more than MaxLineBytes characters of a tag's text
// (between its "<" and ">") or of an element's contents (before its closing tag): a longer one
// raises EInOutError rteLineTooLong ("Line too long"), as a line does. A tag or an element that
// is one line, name or cell is held so; an element of many lines is read with TXmlTagReader.
int ReadNextTagInTextFile(TTextFile& F, const std::vector<QString>& TagList, QString& Attributes,
                          QString& Contents);

// Reads tags from a stream or an open text file as ReadNextTagInStream and ReadNextTagInTextFile
// do, except that it enters the elements the caller names instead of holding their contents,
// and reads the tags inside them one at a time: such an element may hold any number of lines
// (a line for each name or cell of a table) while no more than one tag, and one inner element's
// contents, is held at a time (on a text file each bounded by MaxLineBytes, as there).
class TXmlTagReader {
public:
    explicit TXmlTagReader(QIODevice& Stream);
    explicit TXmlTagReader(TTextFile& F);
    ~TXmlTagReader();
    TXmlTagReader(const TXmlTagReader&) = delete;
    TXmlTagReader& operator=(const TXmlTagReader&) = delete;

    // The next tag, as ReadNextTagInStream gives it; but for a start tag whose index Enters
    // answers true for, the contents are left unread (Contents empty) and the reader stands
    // inside that element until LeaveElement. An element entered before is left first.
    int ReadTag(const std::vector<QString>& TagList, bool (*Enters)(int), QString& Attributes,
                QString& Contents);
    // Inside an element: the next tag of its contents, as ReadNextTagInString reads it from
    // the contents held whole, which end at the element's closing tag (found without regard to
    // case) or at the end of the data. The list's last index at their end, and outside an
    // element.
    int ReadInnerTag(const QStringList& TagList, QString& Attributes, QString& Contents);
    // Passes over the rest of the entered element's contents and its closing tag, holding
    // none of them; nothing outside an element.
    void LeaveElement();
    // The characters taken from the stream or file so far.
    std::uint64_t CharsRead() const;

    // The source and the entered element (Dud_streams_xml.cpp).
    struct TState;

private:
    std::unique_ptr<TState> F;
};

// The tag reading of elements written on one line each ("<name>value</name>",
// the string array's cells): as ReadNextTagInTextFile, except that a start tag's
// contents are the characters up to and including the next '>', cut before
// their first "</", and a closing tag has no contents, so reading stops right
// after it. Bounded as ReadNextTagInTextFile: a cell is held whole.
int ReadNextLineTagInTextFile(TTextFile& F, const std::vector<QString>& TagList,
                              QString& Attributes, QString& Contents);
// The same for elements whose value is a text of lines (the text label's caption): the
// bound holds each line of the contents (without its line end), which may have any number
// of lines.
int ReadNextTextTagInTextFile(TTextFile& F, const std::vector<QString>& TagList,
                              QString& Attributes, QString& Contents);

// The value of the named attribute (name compared without regard to case) in
// a text of name=value pairs, quoted or not, entities decoded; empty when it is
// absent or the text is malformed before it.
QString ScanForXMLAttrib(const QString& AttribText, const QString& AttribName);

// Finds the first tag of the given name from the current position (name
// compared without regard to case). 0: found, with its attributes and, for a
// start tag, its contents up to the closing tag, which is consumed. -1: the
// stream ended first (Attributes hold those of the last tag read). -2: the
// stream ended before the closing tag (Contents hold what was read).
int ScanStreamForXMLTag(QIODevice& Stream, const QString& TagName, QString& Attributes,
                        QString& Contents);

// Reads until the text read contains one of Texts (compared in lower case,
// tested in list order after every byte); Index is that text's index, or -1
// at the end of the stream. Returns the text read.
QString ReadStreamUntilTagList(QIODevice& Stream, const std::vector<QString>& Texts, int& Index);

// Escapes &, < and > (and, when InAttribute, ") as entities.
QString EncodeXMLText(const QString& Text, bool InAttribute = false);
// Turns &amp; &lt; &gt; and &quot; back into their characters; any other "&"
// stays as it is.
QString DecodeXMLText(const QString& Text);

// ===========================================================================
// Extraction scripts and search and replace
// ===========================================================================
// The memory streams of these routines are QBuffers over a QByteArray; an
// output that is not open for writing raises EWriteError.

// Runs a script of text lines over a random-access Input, writing to Output at
// its position; Output stands at 0 afterwards. Each line is stripped of
// leading and trailing blanks and every "$hh" becomes the character of
// hexadecimal code hh (a '$' without two characters after it stays). The
// first word, in lower case, is the command; its arguments stand at fixed
// positions (n at column c: the number read by ScanDecimal from column c, a
// second number m directly after it); other lines, "#" comments and stray
// "endif" lines are ignored.
//
//   incpos n (8)         position += n, held in 0..size-1
//   resetpos / endpos    position = 0 / size-1
//   find text (6..)      searches forward for text (A-Z folded); found flag
//                        = success; after the match, or back where it began
//                        (an empty text is found at once)
//   findwithin n text    the same within the n bytes from the position
//   insert text (8..)    the text's characters, one byte each, unconverted
//   insertbyte n (12)    the byte n (0..255)
//   insertdate fmt (12)  FormatDateTime(fmt, Now())
//   dellast n (9)        output size = its position - n (not below 0; a
//                        negative n does nothing)
//   copyrel n (9)        n bytes from the position, cut so that the last
//                        byte of the input is never copied
//   copyabs n m (9)      marks n, m (0..9): copies mark n .. mark m inclusive
//                        and leaves the position at mark m
//   copyall              the whole input; position = size-1
//   setmark n (9)        mark n = position;  moveto n (8): position = mark n
//   makeupper / makelower / noconversion   the copy table: a-z to A-Z, A-Z
//                        to a-z, identity
//   convertbyte n m (13) table entry n = m (both 0..255)
//   loadconvtab name (13) table entries from a text file of up to 16 lines of
//                        16 hexadecimal bytes each, entries 16k.. from line k
//                        (the name as written, then in lower case);
//                        missing numbers, numbers above 255 and an
//                        unreadable file change nothing
//   label n (7)          label n = this line
//   loop n m (6)         counter n += 1; while counter n < m (m != 0), or
//                        for m = 0 until the input ends, and always only
//                        while position < size-1: back to the line after
//                        label n (the first line when unset). A loop with
//                        m = 0 also ends when the position is one at which a
//                        pass of loop n began since label n's line last ran
//                        (the label's own position counts), so that every
//                        script ends and only properly nested loops multiply
//                        their passes.
//   iffound / ifnotfound skip to after the matching line containing "endif"
//                        (nested "if" lines counted) when the flag is false
//                        / true
//
// Copies go through the conversion table, which is the identity at the start
// of each run, and write only the bytes actually read. Every position is held
// in 0..size (0 for an empty input). The ten marks are process-wide and keep
// their values from one run to the next; labels, loop counters and the found
// flag start afresh. A write that fails raises EWriteError.
void ExtractFromStream(QIODevice& Input, QBuffer& Output, const QStringList& Script);

// A modifier of a replacement template that SearchAndReplace does not know:
// its name and the token text, to be transformed in place.
using TSRUnknownModifierEvent = std::function<void(const QString& Command, QString& Substring)>;

// Copies the whole Input (Latin-1) into Output, whose contents it replaces
// and which it leaves at its end, turning every match of the TGrep expression
// into the Template's text. Returns whether there was a match. An empty
// expression returns false and changes nothing; an invalid one raises
// EDudStringlError, and an exception of the caller's modifier passes on, both
// with Output as it was.
//
// Condition: with CondToken >= 1 a match is replaced only when the text of
// that token (lower case with IgnoreCase, as CondText then is) is equal to
// CondText (CondMode 0), not equal (1), contains it (2) or does not (3); any
// other mode accepts. Other matches are copied unchanged.
//
// Template: "\#hh" (hexadecimal digits, not after a backslash) is the
// character of code hh, resolved once for all matches. At an '@': "@@" is
// one '@'; "@B" "@D" "@I" "@L" "@U" "@V" "@Y" "@Z" (either case) set a
// modifier for the next insertion; "@" and a digit n inserts the text of token
// n (from its match position to the next token's, or to the match end; empty
// outside the tokens) after its modifiers, in the order Z (ReduceStringToAZ09),
// V (ReduceStringToFN83CompliantChars), Y (ExpandDiphthongs), L (lower), U
// (upper), I (+1), D (-1), B (x2), then the caller's. I, D and B act on
// decimal integers only and keep their number of digits ("009" + 1 = "010",
// "99" + 1 = "00"). Any other character after '@' names a modifier of the
// caller, up to the next '@', which receives that name and the token text.
// After an empty match the input character there is copied and the search
// goes on after it.
bool SearchAndReplace(QBuffer& Input, QBuffer& Output, const QString& Expression,
                      const QString& Template, bool IgnoreCase, int CondToken, int CondMode,
                      const QString& CondText, const TSRUnknownModifierEvent& UnknownModifier = {});
