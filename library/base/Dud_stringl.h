#pragma once
// Dud_stringl: string searching, splitting and parsing; string editing and
// character classes; number-to-text formatting. Positions count from 1; only
// the character with code 32 is a blank; case folding touches A-Z only unless
// a function says it uses the user's locale.

#include "Dud_base.h"

#include <QString>
#include <QStringList>

// ===========================================================================
// Searching, splitting and parsing
// ===========================================================================

#include <bitset>
#include <vector>

// State of the quoted-name scanner ParseQuotedName; a caller keeps one per
// field. vsEnd is never stored.
enum TQuotedStrState { vsStart, vs1stQuote, vsQuote, vsNormal, vsEnd };

// The token array of Tokenize (zero-based).
using TOpenStringArray = std::vector<QString>;

// Word separators, indexed by character code: codes 0, 10, 13, 32 and
// " # % ' ( ) * + , - . / : ; < = > [ \ ] { }. Characters above code 255
// are never separators.
extern const std::bitset<256> WordSeps;

// Field Ix (0 is the first) of a text whose fields are separated by the
// delimiter string, compared with case; empty when Ix < 0, the delimiter is
// empty, or the field is missing or empty. A character with code 0 ends the
// text.
QString ExtractSubString(const QString& Instring, int Ix, const QString& Delim);

// Position of the Occurrence-th non-overlapping occurrence of SubStr at or
// after StartPos (below 1 counts as 1); IgnoreCase folds A-Z. 0 when there are
// fewer occurrences, Occurrence < 1 or SubStr is empty.
int NumberedPos(const QString& SubStr, const QString& InStr, int StartPos, int Occurrence,
                bool IgnoreCase);
// Position of the last of the non-overlapping occurrences found from the left.
int PosLast(const QString& SubStr, const QString& Instring);
// Non-overlapping occurrences, from the left; A-Z folded unless CaseSensitive.
int CountStringInString(const QString& SubStr, const QString& Instring, bool CaseSensitive);
// Characters equal to c; a-z folded unless CaseSensitive.
int CountCharInString(QChar c, const QString& Instring, bool CaseSensitive);
// Runs of two or more characters outside WordSeps.
int CountWords(const QString& Instring);

// 1-based index of the first element of List equal to s, 0 if none.
int StringIx(const QString& s, const QStringList& List);
// The same, comparing with A-Z folded when CaseSensitive is false.
int StringIx(const QString& s, bool CaseSensitive, const QStringList& List);

// Position of the first character other than a blank, 0 if none.
int FindFirstNonBlank(const QString& Instring);
// Position of the first '0'..'9', 0 if none.
int FindFirstDigit(const QString& Instring);

// Splits at every occurrence of Delim into at most 1000 tokens (the last holds
// the unsplit rest; empty tokens stay). Returns the number of tokens, at least 1.
int Tokenize(const QString& Instring, const QString& Delim, TOpenStringArray& Tokens);
// The same, but a delimiter preceded by EscChar does not split; in the tokens a
// doubled EscChar then becomes one, and EscChar followed by Delim becomes Delim.
int Tokenize(const QString& Instring, const QString& Delim, QChar EscChar,
             TOpenStringArray& Tokens);

// Feeds one character to the quoted-name scanner (QuoteChar quotes, blanks end
// an unquoted name, leading blanks are skipped). Returns true, with State back
// at vsStart, when Name is complete; the ending character is not appended. The
// caller clears Name and sets State to vsStart before each name.
bool ParseQuotedName(QChar c, QChar QuoteChar, QString& Name, TQuotedStrState& State);

// The value of item ParName in a list "name<AssignChar>value<SepChar>..."
// scanned from StartPos; double quotes quote names and values; names compare
// with A-Z folded. Empty when the item is absent.
QString ExtractParam(const QString& ParName, int StartPos, QChar AssignChar, QChar SepChar,
                     const QString& Instring);

// The word (run of characters outside WordSeps) at position Pos; a separator at
// Pos gives that one character; empty when Pos is outside the text.
QString ExtractWordFromString(const QString& Instring, int Pos);
// The same; WordStart and WordEnd receive the word's first and last position
// (both 0 when Pos is outside the text).
QString ExtractWordFromString(const QString& Instring, int Pos, int& WordStart, int& WordEnd);

// The line from Pos on, without characters below code 32; Pos is left on the
// first character after the line end. EoT becomes true when the text ends
// before a line end. LineEndMode: 0 LF, 1 CR, 2 CR or LF, 3 CR after LF,
// 4 LF after CR, any other value only the end of the text.
QString ReadLnString(const QString& Instring, int& Pos, bool& EoT, int LineEndMode);

// Line (line feeds among the characters 1..Pos, so the first line is 0) and
// column (characters with code 32 or more after the last line feed, up to Pos)
// of position Pos; both -1 when Pos is outside the text.
void TextLineCoords(const QString& Instring, int Pos, int& Column, int& Line);

// ===========================================================================
// (end of searching, splitting and parsing)
// ===========================================================================

// ===========================================================================
// String editing and character classes
// ===========================================================================

// Trimming and ensuring. A blank is code 32 only.
QString StripLTBlanks(const QString& Instring);
// Leading blanks removed, keeping the last character ("   " gives " ").
QString StripLeadingBlanks(const QString& Instring);
// Trailing blanks removed, keeping the first character ("   " gives " ").
QString StripTrailingBlanks(const QString& Instring);
// Trailing copies of c removed, keeping the first character.
QString StripTrailingChars(QChar c, const QString& Instring);
// All leading copies of c removed.
QString StripLeadingChars(QChar c, const QString& Instring);
QString EnsureTrailingBkSlash(const QString& Instring);
// c appended (prepended) unless the text is empty or already ends (starts) with it.
QString EnsureTrailingChar(QChar c, const QString& Instring);
QString EnsureLeadingChar(QChar c, const QString& Instring);

// Replacing and removing.
QString ReplaceCharInString(const QString& Instring, QChar OldChar, QChar NewChar);
// Every occurrence, left to right; inserted text is never searched again;
// IgnoreCase folds A-Z. An empty SearchStr changes nothing.
QString ReplaceStringInString(const QString& Instring, const QString& SearchStr,
                              const QString& ReplaceStr, bool IgnoreCase);
QString RemoveCharInString(const QString& Instring, QChar c);
// Every run of c reduced to one copy.
QString RemoveMultiChars(const QString& Instring, QChar c);
// Every character below code 32 removed.
QString RemoveControlChars(const QString& Instring);
// Every character other than 0-9, A-Z, a-z becomes '_'.
QString ReduceStringToAZ09(const QString& Instring);
// Every character not allowed in an 8.3 file name becomes '_'.
QString ReduceStringToFN83CompliantChars(const QString& Instring);
// German letters as two-letter forms: ä ae, ö oe, ü ue, ß ss, µ u; Ä, Ö, Ü give
// A, O, U with 'e' before a lower-case a-z and 'E' otherwise.
QString ExpandDiphthongs(const QString& Instring);

// Building and shaping.
// c repeated Count times, Count limited to 1..255.
QString MultiChar(QChar c, int Count);
// Padded with blanks on the right (left) to Width (0..255), or cut to its first
// Width characters.
QString LeftString(const QString& Instring, int Width);
QString RightString(const QString& Instring, int Width);
// Centred in Width (0..255) blanks, the extra blank on the right; a longer
// text is cut to its first Width characters.
QString CenterString(const QString& Instring, int Width);
// A text longer than MaxLeng becomes its first MaxLeng - 2 characters and "..".
QString AbbrevString(const QString& Instring, int MaxLeng);
// Trimmed, then shifted right with blanks so that the first c stands at
// position Pos (Pos blanks when c is absent).
QString SortableNumericString(const QString& Instring, QChar c, int Pos);
QString ReverseString(const QString& Instring);
// First character of every word (run of ASCII letters, digits and codes above
// 127) upper-cased, a-z only.
QString CapitalizeString(const QString& Instring);
// Each character's case swapped by the user's locale.
QString ChangeCase(const QString& Instring);

// Character classes.
inline bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
inline bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
inline bool IsDigitLetter(QChar c) {
    return IsDigit(c) || IsLetter(c);
}
inline bool IsHexChar(QChar c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
// One of äöüÄÖÜß.
bool IsUmlaut(QChar c);

// The text is not empty and every character equals c.
bool TestAllChar(const QString& Instring, QChar c);
// The longest run of A-Z has two characters or more, and the text holds fewer
// a-z and digits than that run's length.
bool IsAbbreviation(const QString& Instring);
// Equal ignoring case by the user's locale, each text ending at a code 0.
bool EqualAnsiStrings(const QString& s1, const QString& s2);
// Some character of the text is in (StringContainsOtherThan: is not in) the
// set of codes 0..255 given by CharList, where "//dig", "//lc", "//uc",
// "//31dwn" and "//128up" stand for the digits, a-z, A-Z, codes 0-31 and codes
// 128-255. Characters above 255 are never in the set. An empty text gives false.
bool StringContains(const QString& Instring, const QString& CharList);
bool StringContainsOtherThan(const QString& Instring, const QString& CharList);

// ===========================================================================
// (end of string editing and character classes)
// ===========================================================================

// ===========================================================================
// Number-to-text formatting
// ===========================================================================
// Numbers are written with '.' and no thousands separator, whatever the
// locale. "+Inf", "-Inf" and "Nan" stand for the values that have no digits.

#include "Dud_univconst.h"

#include <initializer_list>
#include <span>

// x in a field of |width| characters (never cut): decimals >= 0 gives fixed
// notation, -2 exponent notation with a two-digit exponent in max(|width|, 8)
// characters (all asterisks when the exponent needs more digits), other
// negative values exponent notation with four exponent digits in at least 10
// characters. A negative width pads with zeros after the sign instead of
// blanks.
QString strff(Extended x, int width, int decimals);
// strff for file writers: where strff would give asterisks, the exponent is
// written with the three or four digits it needs, so no value is lost.
QString strffFull(Extended x, int width, int decimals);
// strff with a '+' before values >= 0 (zero included).
QString strffForcePlus(Extended x, int width, int decimals);

// Fixed notation with 0..8 decimals while the value fits (at most 999999999
// down to 0.99999999, and not below one unit of the last decimal), otherwise
// strff(x, width + 6, -2).
QString FormatData(double x, int width, int decimals);
// x with `digits` significant digits in `width` characters, switching to
// exponent notation when fixed notation does not fit; strip removes the
// leading and trailing blanks.
QString SigDigStr(double x, int width, int digits, bool strip = false);
// x with `digits` (2..16) significant digits, no blanks; comma writes ','
// for '.'.
QString AutoFormatData(double x, int digits, bool comma = false);

// "[v1,v2,...]": maxCount above 0 and below the number of values keeps that
// many and adds "...,"; addComma appends a ','. Integers in decimal, doubles by
// AutoFormatData with sigDigits (3 for the overloads without it).
QString CreateParList(const TIntArray& values, bool addComma, int maxCount);
QString CreateParList(std::span<const int> values, bool addComma);
QString CreateParList(std::initializer_list<int> values, bool addComma);
QString CreateParList(const TDoubleArray& values, bool addComma, int maxCount, int sigDigits);
QString CreateParList(std::span<const double> values, bool addComma);
QString CreateParList(std::initializer_list<double> values, bool addComma);

// Truth texts by style: 0 TRUE/FALSE, 1 T/F, 2 .T./.F., 3 1/0, 4 -1/0,
// 5 FF/00, 6 YES/NO, 7 GOOD/BAD; other styles as 0.
QString BoolToStr(bool value, int style);
// "true", "1", "+1", "yes" give tsTrue; "false", "-1", "no" tsFalse (A-Z
// case-insensitive, blanks around ignored); anything else tsUndefined.
TTriState StrToTriState(const QString& text);
// Styles (false/true/undefined): 1 "-1"/"1"/"0", 2 "no"/"yes"/"unknown",
// others "false"/"true"/"".
QString TriStateToStr(TTriState value, int style);
QString BinString(bool value, const QString& trueText, const QString& falseText);

// A duration in seconds (negative counts as 0) as 0 "hh:mm:ss.cc",
// 1 "hh:mm:ss", 2 " h" "h" "mm", 3 " h" "h" "mm'ss\"", 4 "hh:mm", 5 a 12-hour
// clock " h:mm" with "a" or "p"; other formats give the empty text. Hours of
// 100 and more are written in full; the 12-hour clock shows the hour of day.
QString TimeString(double seconds, int format);

// ===========================================================================
// (end of number-to-text formatting)
// ===========================================================================

// ===========================================================================
// Tag scanning and text encodings
// ===========================================================================
// A tag list holds lower-case tag names (a closing tag as "/name"); its last
// entry is a catch-all whose index, the highest, is returned for any tag that
// matches no earlier entry. Indices are zero-based.

// Reads the next tag at or after Position (1-based, moved past what is read),
// skipping comments and declarations ("<!...>"). An empty element
// ("<name attrs />") gives its attributes only; any other opening tag also
// reads the raw text up to its closing tag into Contents (to the end of the
// text when there is none), nested elements included. Attributes and Contents
// are cleared first; the highest index is returned when nothing is found.
int ReadNextTagInString(const QString& Text, int& Position, const QStringList& TagList,
                        QString& Attributes, QString& Contents);

// Finds the next tag without reading past it: StartPos moves onto its '<' and
// EndPos onto its '>' (each stops at the last character when it is missing).
// IsEndTag tells a closing tag, whose name is looked up without the slash.
int DetectNextTagInString(const QString& Text, int& StartPos, int& EndPos,
                          const QStringList& TagList, QString& Attributes, bool& IsEndTag);

// A text of fewer than 96 characters as a length character (length + 32) and
// 6-bit groups of its 8-bit codes, each as group + 32 with 0 written as '`';
// no padding. Longer texts give the empty string. Characters above code 255
// contribute their low 8 bits.
QString UUEncodeStr(const QString& Instring);
// The inverse of UUEncodeStr; fewer than 2 characters give the empty string.
QString UUDecodeStr(const QString& Instring);

// Rebuilds the process-wide substitution tables from the shared run-time
// random generator, which is reseeded with Seed (so its later draws change).
// Code 0 maps to 0; codes 1..255 are permuted. The tables are first built
// with the seed 5917 at start-up.
void InitScramble(int Seed);
// Each character replaced through the forward (inverse) table; characters
// above code 255 stay as they are, so DeScramble(Scramble(t)) == t always.
QString Scramble(const QString& Instring);
QString DeScramble(const QString& Instring);

// Expands backslash escapes: "\#hh" becomes the character with hexadecimal
// code hh, "\\" one backslash; any other backslash stays.
QString ProcessHexChars(const QString& Instring);

// ===========================================================================
// (end of tag scanning and text encodings)
// ===========================================================================

// ===========================================================================
// Regular expressions
// ===========================================================================
// TGrep compiles a small regular expression (literals, '.', sets [..] with
// ranges and '^' negation, one level of literal groups (..), the operators
// '*', '+', '?' and the anchors '^' and '$'; '\c' takes c literally and
// '\#hh' gives the character of hexadecimal code hh) into at most 64 tokens
// and finds its first match by backtracking; repetitions try the shortest
// count first, except the last token, which takes the longest. Failed
// (token, position) pairs are remembered during a search, so a match costs at
// most tokens x text length steps per start position.

#include <array>

enum TGrepTokenAct { taNormal, taAnyByte, taEol, taBol, taSet, taMult0, taMult1, taOpti };

// 256 characters indexed by code 0..255.
using TCharArr256 = std::array<QChar, 256>;

struct TGrepToken {
    TGrepTokenAct Action = taNormal;
    // taNormal: number of literal characters; repetitions: -1 for a set, 0 for
    // any character, n > 0 for the n literal characters; taSet: -1.
    std::int32_t NumChars = 0;
    // Literal characters in entries 1..NumChars; for sets entry c is '*' when
    // code c is a member and a blank otherwise.
    TCharArr256 Params{};
    // Text position at which the token last matched during a search.
    std::int32_t ValidFrom = 0;
};

// Tokens 1..64 are held at indices 0..63.
using TRegExp = std::array<TGrepToken, 64>;

class TGrep : public TComponent {
public:
    explicit TGrep(QObject* AOwner = nullptr);
    ~TGrep() override;

    // The text of a compilation error code; empty for 0 and unknown codes.
    static QString ErrorText(int Code);

    int NrOfRegExpTokens() const { return FLengRegExp; }
    bool StopOnError() const { return FStopOnError; }
    void SetStopOnError(bool Value) { FStopOnError = Value; }
    QString RegExp() const { return FRegExpStr; }
    // Stores and compiles the expression; with StopOnError a compilation
    // error raises EDudStringlError.
    void SetRegExp(const QString& Value);
    bool IgnoreCase() const { return FIgnoreCase; }
    // Stores the flag and recompiles; errors only go to LastError.
    void SetIgnoreCase(bool Value);
    int LastError() const { return FError; }
    int MatchEndPos() const { return FMatchEndPos; }
    int MatchStartPos() const { return FMatchStartPos; }
    int SearchStartPos() const { return FSrcStartPos; }
    void SetSearchStartPos(int Value) { FSrcStartPos = Value; }

    // Compiles the expression; returns the error code, also kept in LastError.
    int CompileRegExp(const QString& Text);
    // Searches Instring from SearchStartPos on; on success MatchPos and
    // MatchStartPos receive the first position of the match and MatchEndPos
    // its last one. A text searched again (the same string, as when a caller
    // walks its matches) is not folded or prepared again: each search costs
    // what it reads.
    bool MatchString(const QString& Instring, int& MatchPos);
    // A copy of token regix, the index clamped to 1..NrOfRegExpTokens.
    TGrepToken GetRegExpToken(int regix) const;
    // Writes the tokens and the error state to the text file FName.
    void PrintRegExp(const QString& FName) const;

private:
    // Whether tokens k.. match Text from position p (1-based); remembers failures.
    bool MatchFrom(int k, int p, const QString& Text);
    bool MatchTokenFrom(int k, int p, const QString& Text);
    bool KnownFailure(int k, int p, bool loop = false) const;
    void MarkFailure(int k, int p, bool loop = false);

    int FLengRegExp = 0;
    // Failed (token, position) pairs of the current search, two rows per
    // token (see MarkFailure). Used only by expressions that can backtrack.
    // All zero between searches: the words a search set (FFailedWords) are
    // cleared after it, so the table is sized once per text.
    std::vector<std::uint64_t> FFailed;
    std::vector<std::size_t> FFailedWords;
    qsizetype FFailedStride = 0;
    // The last text searched (sharing its characters, so it cannot change
    // unseen) and, with IgnoreCase, its folded copy.
    QString FText;
    QString FFoldedText;
    bool FStopOnError = true;
    TRegExp FregExp{};
    QString FRegExpStr;
    bool FIgnoreCase = false;
    int FError = 0;
    int FMatchEndPos = 0;
    int FMatchStartPos = 0;
    int FSrcStartPos = 1;
};

// ===========================================================================
// (end of regular expressions)
// ===========================================================================
