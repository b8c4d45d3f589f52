#pragma once
// What the data table's ASC readers share: the header, the sources an ASC body
// is read from (an open text file or a stream), the cell tokens and the
// definition section. Not part of the unit's interface.

#include "Dud_datatable.h"

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;
class TTextFile;

namespace dud_detail {

// The four header lines of an ASC table.
struct TAscHeader {
    QString Comment;
    int NrCols = 0;
    int NrRows = 0;
    bool RowAttributes = false;
    bool ColNames = false;
    bool RowNames = false;
    bool NominalVars = false;
};

// Reads the header of the file or of the stream (ReadHeaderOfASC) and checks
// its counts: below 1 gives -1 (columns) or -2 (rows); more than 1024 columns
// need a byte each of the rest of the input (a cell needs one at least), or
// the result is -1.
int ReadAscHeader(const QString& FName, TAscHeader& Header);
int ReadAscHeader(QIODevice& Stream, TAscHeader& Header);

// Where an ASC body is read from, one character at a time (a stream's bytes
// are characters of the same code).
class TAscSource {
public:
    virtual ~TAscSource() = default;
    virtual bool AtEnd() = 0;
    // The next character; only when not AtEnd.
    virtual QChar ReadChar() = 0;
    // The next line without its line end; false when the data had ended.
    virtual bool ReadLine(QString& Line) = 0;
    // No fewer than the bytes still to come (a file gives its size).
    virtual std::uint64_t BytesLeft() const = 0;
    // Told how many characters of a name are held: a file raises "Line too long" past
    // MaxLineBytes, as for a line; a stream holds what its owner gave.
    virtual void Holding(qsizetype) const {}

    // The next word: characters up to the blank are skipped, then those above
    // it are taken up to the next one at or below it, which is consumed.
    // Empty at the end of the data.
    virtual QString ReadWord();
    // The next name token (ParseQuotedName with the double quote), the
    // scanner's state and name being the table's. "(.;#;.)" gives the empty
    // name; the end of the data ends the name.
    QString ReadName(TQuotedStrState& State, QString& Name);
    // The next real number token as the run time reads one: true with 0 at the
    // end of the data, false for a token that is not a number.
    bool ReadReal(double& Value);
    // The rest of the present line.
    void SkipLine();
};

class TAscFileSource final : public TAscSource {
public:
    explicit TAscFileSource(TTextFile& File) : FFile(File) {}
    bool AtEnd() override;
    QChar ReadChar() override;
    bool ReadLine(QString& Line) override;
    std::uint64_t BytesLeft() const override;
    QString ReadWord() override;
    void Holding(qsizetype Held) const override;

private:
    TTextFile& FFile;
};

class TAscStreamSource final : public TAscSource {
public:
    explicit TAscStreamSource(QIODevice& Stream) : FStream(Stream) {}
    bool AtEnd() override;
    QChar ReadChar() override;
    bool ReadLine(QString& Line) override;
    std::uint64_t BytesLeft() const override;

private:
    QIODevice& FStream;
    bool FEnded = false; // ReadLine met the end of the data
};

// Opens the named file, passes its four header lines and runs Read on the
// body; the file is closed after. Read's result is the result.
int ReadAscFileBody(const QString& FName, const std::function<int(TAscSource&)>& Read);

// What a cell token says.
enum class TAscCell { Number, Imputed, NoNumber, Empty, Bad };
// Reads the next cell token: a number, "(number)" (the parenthesised number
// of an imputed cell, also when blanks stand inside the parentheses), "NAN",
// "###"; anything else (also the end of the data) is Bad. Value is the number.
TAscCell ReadAscCell(TAscSource& Source, double& Value);

// Read(stream) over the clipboard's text as a memory stream of one byte per
// character; -7 when the clipboard holds no text.
int ReadClipboardText(TClipboard* ClipBd, const std::function<int(QIODevice&)>& Read);

// A row attribute: the number rounded (halves to even), held to 32 bits.
int AscAttribute(double Value);

// One definition line of the section after "<VARTYPES>": the column number
// (converted strictly), the level word and the rest of the line.
struct TAscDefinition {
    int Column = 0;
    QString Level;
    QString Items;
};
// Reads lines to the end of the data and hands every definition line (those
// after a line containing "<VARTYPES>" up to one containing "</VARTYPES>",
// found ignoring case) to Define. A bad column number raises EConvertError.
void ReadAscDefinitions(TAscSource& Source,
                        const std::function<void(const TAscDefinition&)>& Define);
// Calls Store(k, ID) for every item "<k=ID>" of a definition's rest (an item
// ends at '>'; one without '=' is skipped). A bad k raises EConvertError.
void ForEachAscID(const QString& Items, const std::function<void(int, const QString&)>& Store);
// The level a definition's word names: stOrdinal, stNominal or stRatio
// (ignoring case); stInterval for any other word.
TMScaleType AscLevel(const QString& Word);

} // namespace dud_detail
