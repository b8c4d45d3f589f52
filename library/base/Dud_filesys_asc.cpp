// The header of the ASC table files: comment, column count, row count and the layout words.

#include "Dud_filesys.h"

#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QBuffer>

#include <algorithm>

namespace {

// A count of the file form: the next token of the file (blanks, tabs and line ends skipped)
// must be an integer; the rest of its line is skipped. False when the token is not an integer
// or the file ends first.
bool ReadFileCount(TTextFile& f, int& count) {
    if (f.SeekEof())
        return false;
    try {
        count = f.ReadInteger();
    } catch (const EInOutError& error) {
        if (error.ErrorCode != rteInvalidNumericFormat)
            throw;
        return false;
    }
    f.ReadLn();
    return true;
}

// A count of the stream form: the number the next line that holds more than blanks begins
// with (ScanStreamDecimal's grammar). The line is read whole first, so a number that ends
// its line never takes the following line with it.
int ReadStreamCount(QIODevice& stream) {
    bool end = false;
    QString line;
    do {
        line = ReadLnStream(stream, end, lemLF);
    } while (!end && std::all_of(line.cbegin(), line.cend(),
                                 [](QChar c) { return c == u' ' || c == u'\r'; }));
    QBuffer buffer;
    buffer.setData(line.toLatin1());
    buffer.open(QIODevice::ReadOnly);
    return ScanStreamDecimal(buffer);
}

// The layout words of an upper-cased line: the first three must each be TRUE or FALSE (read as
// prefixes, blanks around them removed); the fourth is true when it is TRUE. 0, or -3 at the
// first word that is neither, the flags not yet read staying false.
int ReadLayoutWords(const QString& line, bool& HasRowAttributes, bool& HasColNames,
                    bool& HasRowNames, bool& HasNominalVars) {
    HasRowAttributes = HasColNames = HasRowNames = HasNominalVars = false;
    QString upper = line;
    for (QChar& c : upper)
        c = dud_stringl::AsciiUpper(c);
    QString rest = StripLTBlanks(upper);
    for (bool* flag : {&HasRowAttributes, &HasColNames, &HasRowNames}) {
        if (rest.startsWith(u"TRUE")) {
            *flag = true;
            rest = rest.mid(4);
        } else if (rest.startsWith(u"FALSE")) {
            rest = rest.mid(5);
        } else {
            return -3;
        }
        rest = StripLTBlanks(rest);
    }
    HasNominalVars = rest.startsWith(u"TRUE");
    return 0;
}

} // namespace

int ReadHeaderOfASC(const QString& FName, QString& Comment, int& NrCols, int& NrRows,
                    bool& HasRowAttributes, bool& HasColNames, bool& HasRowNames,
                    bool& HasNominalVars) {
    TTextFile f(FName);
    f.Reset();
    Comment = f.ReadLn();
    if (!ReadFileCount(f, NrCols))
        return -1;
    if (!ReadFileCount(f, NrRows))
        return -2;
    QString layout = f.ReadLn();
    layout.replace(u'\t', u' ');
    const int result =
        ReadLayoutWords(layout, HasRowAttributes, HasColNames, HasRowNames, HasNominalVars);
    f.Close();
    return result;
}

int ReadHeaderOfASC(QIODevice& InStream, QString& Comment, int& NrCols, int& NrRows,
                    bool& HasRowAttributes, bool& HasColNames, bool& HasRowNames,
                    bool& HasNominalVars) {
    bool end = false;
    Comment = ReadLnStream(InStream, end, lemLF);
    NrCols = ReadStreamCount(InStream);
    NrRows = ReadStreamCount(InStream);
    const QString layout = ReadLnStream(InStream, end, lemLF);
    return ReadLayoutWords(layout, HasRowAttributes, HasColNames, HasRowNames, HasNominalVars);
}
