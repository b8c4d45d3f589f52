// TDataTable CSV exchange: ImportFromCSV reads a file of delimited lines into
// the table, ExportAsCSV writes the table as delimited lines.
//
// The import reads the file in large blocks and splits the lines where they
// lie: 8-bit lines (and UTF-8 lines of plain ASCII) are split as bytes, other
// lines are decoded first. Fields are views into the line, so a number costs
// no allocation, and plain decimal numbers are read in place (FieldNumber). The
// file is read twice (three times when the delimiter must be found): once to
// count its lines (for the progress reports and to make room for the rows in
// advance), once to import. Rows grow block by block into room reserved in
// advance, columns into room that doubles, so the import's cost is linear in
// the file.

#include "Dud_datatable.h"

#include "Dud_filesys.h"
#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlHandlerHold.h"
#include "RtlTextFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int RowBlock = 1000;               // rows added at a time while reading
constexpr qsizetype ReadBlockSize = 1 << 20; // bytes read from the file at a time

// num / den rounded to the nearest integer, halves to the even neighbour
// (den > 0, num >= 0).
int RoundHalfEven(qint64 num, qint64 den) {
    qint64 q = num / den;
    const qint64 twice = 2 * (num % den);
    if (twice > den || (twice == den && (q & 1)))
        ++q;
    return static_cast<int>(q);
}

// Number of characters of the byte-order mark that line 1 loses.
int MarkLength(TTextfileType type) {
    switch (type) {
    case tftUnicode_le:
    case tftUnicode_be:
        return 2;
    case tftUnicode4_le:
    case tftUnicode4_be:
        return 4;
    case tftUTF8:
        return 3;
    default:
        return 0;
    }
}

// The lines of a text file, decoded by its text type. Lines end at a line
// feed (a byte, or a 16-bit unit in UTF-16 files); a carriage return right
// before it is dropped.
class TLineReader {
public:
    TLineReader(const QString& name, TTextfileType type)
        : FName(name), FType(type), FUnits16(type == tftUnicode_le || type == tftUnicode_be),
          FBigEndian(type == tftUnicode_be), FMark(MarkLength(type)) {
        // Through the file gate: a pipe, a device or a folder is refused at once.
        TGateFile file = OpenFile(name, TFileUse::Read);
        if (!file)
            file.Raise(name);
        FBytes = file.Stat().st_size;
        FFd = file.Take();
        FBuf.resize(static_cast<size_t>(ReadBlockSize));
    }
    ~TLineReader() { ::close(FFd); }
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    void Rewind() {
        if (::lseek(FFd, 0, SEEK_SET) < 0)
            RaiseInOutError(errno, FName);
        FPos = FLen = 0;
        FEnd = false;
        FFirst = true;
    }

    // The number of lines as the import reads them: the line ends (line feeds
    // in the file's own units: bytes, or 16-bit units in UTF-16 files, where a
    // character such as U+0A0A holds 0x0A bytes that end nothing), plus a last
    // line without one. Leaves the file at its start. LongestLine then gives
    // the bytes of the longest line. A line of more than MaxLineBytes raises
    // "Line too long" here, before any line is held. A line's end (the line
    // feed and a carriage return before it) and line 1's byte-order mark are
    // no part of it.
    qint64 CountLines() {
        Rewind();
        const qsizetype unit = FUnits16 ? 2 : 1;
        qint64 lines = 0;
        qint64 run = 0;         // bytes of the line being counted
        qint64 notLine = FMark; // bytes of the run that are no part of the line: the mark
        bool afterCR = false;   // the run ends with a carriage return
        FLongestLine = 0;
        while (ReadMore()) { // keeps the unread part of a unit split by the read
            for (qsizetype end; (end = FindLineEnd(FPos)) >= 0; FPos = end + unit) {
                const bool cr = end > FPos ? IsCarriageReturn(end - unit) : afterCR;
                const qint64 line = run + (end - FPos) - notLine - (cr ? unit : 0);
                if (line > MaxLineBytes)
                    RaiseLineTooLong(FName);
                FLongestLine = std::max(FLongestLine, line);
                run = notLine = 0;
                afterCR = false;
                ++lines;
            }
            const qsizetype whole = (FLen - FPos) - (FLen - FPos) % unit;
            if (whole > 0)
                afterCR = IsCarriageReturn(FPos + whole - unit);
            run += whole;
            FPos += whole;
            // A carriage return at the end may be followed by a line feed.
            if (run - notLine - (afterCR ? unit : 0) > MaxLineBytes)
                RaiseLineTooLong(FName);
        }
        run += FLen - FPos; // a last odd byte
        FLongestLine = std::max(FLongestLine, run - notLine);
        if (FLongestLine > MaxLineBytes)
            RaiseLineTooLong(FName);
        Rewind();
        return lines + (run > 0 ? 1 : 0);
    }
    qint64 LongestLine() const { return FLongestLine; }
    // The file's size when it was opened (0 for a pipe or device).
    qint64 Bytes() const { return FBytes; }

    // How often each of the four delimiters (csvSemicolon..csvTab) occurs in
    // the decoded lines of the whole file. Leaves the file at its start.
    std::array<qint64, csvTab + 1> CountDelimiters() {
        std::array<qint64, csvTab + 1> counts{};
        Rewind();
        if (FUnits16) {
            QString line;
            while (NextLine(line, false))
                for (int d = csvSemicolon; d <= csvTab; ++d)
                    counts[static_cast<size_t>(d)] += line.count(CSVDelimiters[d]);
        } else {
            // Delimiters are ASCII: in 8-bit and UTF-8 text each is one byte,
            // and line ends hold none of them.
            std::array<qint64, 256> histogram{};
            while (Fill()) {
                for (qsizetype i = FPos; i < FLen; ++i)
                    ++histogram[static_cast<std::uint8_t>(FBuf[static_cast<size_t>(i)])];
                FPos = FLen;
            }
            for (int d = csvSemicolon; d <= csvTab; ++d)
                counts[static_cast<size_t>(d)] = histogram[CSVDelimiters[d].unicode()];
        }
        Rewind();
        return counts;
    }

    // The next line, decoded, into line; false at the end of the file. With
    // dropMark, line 1 loses the characters of its byte-order mark.
    bool NextLine(QString& line, bool dropMark = true) {
        const char* bytes = nullptr;
        qsizetype count = 0;
        if (!NextLineBytes(bytes, count, dropMark))
            return false;
        Decode(bytes, count, line);
        return true;
    }

    // The next line's bytes, undecoded (valid until the next read); false at
    // the end of the file. With dropMark, line 1 loses its byte-order mark.
    bool NextLineBytes(const char*& bytes, qsizetype& count, bool dropMark = true) {
        if (!NextRawLine(bytes, count))
            return false;
        if (FFirst) {
            FFirst = false;
            if (dropMark) {
                const qsizetype drop = std::min<qsizetype>(FMark, count);
                bytes += drop;
                count -= drop;
            }
        }
        return true;
    }

    // Whether a line's bytes are its characters, one each (8-bit text, and
    // UTF-8 lines without multi-byte characters).
    bool BytesAreCharacters(const char* bytes, qsizetype count) const {
        if (FUnits16)
            return false;
        if (FType != tftUTF8)
            return true;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes);
        for (qsizetype i = 0; i < count; ++i)
            if (in[i] >= 0x80)
                return false;
        return true;
    }

    void Decode(const char* bytes, qsizetype count, QString& line) const {
        if (FUnits16) {
            line.resize(count / 2);
            char16_t* out = reinterpret_cast<char16_t*>(line.data());
            const auto* in = reinterpret_cast<const unsigned char*>(bytes);
            for (qsizetype i = 0; i < count / 2; ++i, in += 2)
                out[i] = FBigEndian ? static_cast<char16_t>((in[0] << 8) | in[1])
                                    : static_cast<char16_t>(in[0] | (in[1] << 8));
            return;
        }
        if (!BytesAreCharacters(bytes, count)) {
            line = QString::fromUtf8(bytes, count);
            return;
        }
        // Each byte is the character of the same code (plain ASCII UTF-8 too).
        const auto* in = reinterpret_cast<const unsigned char*>(bytes);
        line.resize(count);
        char16_t* out = reinterpret_cast<char16_t*>(line.data());
        for (qsizetype i = 0; i < count; ++i)
            out[i] = in[i];
    }

private:
    // Makes unread bytes available; false when the file has ended.
    bool Fill() {
        if (FPos < FLen)
            return true;
        if (FEnd)
            return false;
        FPos = FLen = 0;
        return ReadMore();
    }

    // Appends bytes from the file to the buffer (moving the unread ones to its
    // front and growing it when a line does not fit); false at the end.
    bool ReadMore() {
        if (FPos > 0) {
            std::memmove(FBuf.data(), FBuf.data() + FPos, static_cast<size_t>(FLen - FPos));
            FLen -= FPos;
            FPos = 0;
        }
        if (FLen == static_cast<qsizetype>(FBuf.size()))
            FBuf.resize(FBuf.size() * 2);
        const ssize_t got =
            ReadRetrying(FFd, FBuf.data() + FLen, FBuf.size() - static_cast<size_t>(FLen));
        if (got < 0)
            RaiseInOutError(errno, FName);
        FEnd = got == 0;
        FLen += got;
        return !FEnd;
    }

    // The position of the next line feed at or after from, or -1.
    qsizetype FindLineEnd(qsizetype from) const {
        const char* base = FBuf.data();
        if (!FUnits16) {
            const void* at = std::memchr(base + from, '\n', static_cast<size_t>(FLen - from));
            return at ? static_cast<const char*>(at) - base : -1;
        }
        const qsizetype low = FBigEndian ? 1 : 0;
        for (qsizetype i = from; i + 1 < FLen; i += 2)
            if (base[i + low] == '\n' && base[i + 1 - low] == 0)
                return i;
        return -1;
    }

    // A line of more than MaxLineBytes (the file grew since its lines were
    // counted) raises "Line too long": the buffer holds at most twice that.
    // As in CountLines, the line's end and line 1's mark do not count.
    bool NextRawLine(const char*& bytes, qsizetype& count) {
        const qsizetype unit = FUnits16 ? 2 : 1;
        const qsizetype bound = MaxLineBytes + (FFirst ? FMark : 0);
        qsizetype from = FPos; // the search for the line end goes on from here
        for (;;) {
            const qsizetype end = FindLineEnd(from);
            if (end >= 0) {
                bytes = FBuf.data() + FPos;
                count = end - FPos;
                FPos = end + unit;
                DropCarriageReturn(bytes, count);
                if (count > bound)
                    RaiseLineTooLong(FName);
                return true;
            }
            if (FEnd) {
                if (FPos >= FLen)
                    return false;
                bytes = FBuf.data() + FPos;
                count = FLen - FPos;
                FPos = FLen;
                if (count > bound)
                    RaiseLineTooLong(FName);
                return true;
            }
            // Past the bound by more than a carriage return and a part of a line feed.
            if (FLen - FPos > bound + 2 * unit)
                RaiseLineTooLong(FName);
            // The whole units searched so far need no second look.
            const qsizetype searched = (FLen - FPos) - (FLen - FPos) % unit;
            ReadMore(); // moves the unread bytes to the front
            from = FPos + searched;
        }
    }

    // Whether the unit at pos is a carriage return.
    bool IsCarriageReturn(qsizetype pos) const {
        const char* u = FBuf.data() + pos;
        if (!FUnits16)
            return *u == '\r';
        return (FBigEndian ? u[1] : u[0]) == '\r' && (FBigEndian ? u[0] : u[1]) == 0;
    }

    void DropCarriageReturn(const char* bytes, qsizetype& count) const {
        if (!FUnits16) {
            if (count > 0 && bytes[count - 1] == '\r')
                --count;
        } else if (count >= 2) {
            const char* u = bytes + count - 2;
            if ((FBigEndian ? u[1] : u[0]) == '\r' && (FBigEndian ? u[0] : u[1]) == 0)
                count -= 2;
        }
    }

    QString FName;
    TTextfileType FType;
    bool FUnits16;
    bool FBigEndian;
    int FMark;
    int FFd = -1;
    std::vector<char> FBuf;
    qsizetype FPos = 0;      // next unread byte
    qsizetype FLen = 0;      // bytes held
    bool FEnd = false;       // the file has no more bytes
    bool FFirst = true;      // the next line is line 1
    qint64 FLongestLine = 0; // bytes of the longest line (CountLines)
    qint64 FBytes = 0;       // the file's size
};

// Splits the fields off the front of a line as if it ended with the
// delimiter (which is not stored: the character after the line reads as the
// delimiter). Ch is char for lines split as bytes, char16_t for decoded lines.
template <class Ch> class TFieldSplitter {
public:
    using TView = std::basic_string_view<Ch>;

    explicit TFieldSplitter(Ch delimiter) : FDelim(delimiter) {}

    void Start(TView line) {
        FLine = line;
        FSize = static_cast<qsizetype>(line.size()) + 1; // with the delimiter
        FPos = 0;
    }

    // The next field into field (a view into the line, or into a buffer for a
    // quoted field); false when the line is used up.
    bool Next(TView& field) {
        if (FPos >= FSize)
            return false;
        if (At(FPos) != Ch('"')) {
            // Fields are short: a plain loop beats a library search here.
            const Ch* const begin = FLine.data();
            const Ch* const last = begin + FLine.size();
            const qsizetype stop = std::find(begin + FPos, last, FDelim) - begin;
            field = TView(begin + FPos, static_cast<size_t>(stop - FPos));
            FPos = stop + 1;
            return true;
        }
        // A quoted field: "" stands for ", a single " ends the field.
        FQuoted.clear();
        qsizetype i = FPos + 1;
        bool closed = false;
        while (i < FSize) {
            const Ch c = At(i);
            if (c == Ch('"')) {
                if (i + 1 < FSize && At(i + 1) == Ch('"')) {
                    FQuoted += Ch('"');
                    i += 2;
                    continue;
                }
                closed = true;
                break;
            }
            FQuoted += c;
            ++i;
        }
        if (closed) {
            // The delimiter after the closing quote goes with the field; other
            // text after it starts the next field.
            FPos = i + 1;
            if (FPos < FSize && At(FPos) == FDelim)
                ++FPos;
        } else {
            // No closing quote: the field is the rest of the line, without the
            // delimiter that ends every line.
            if (!FQuoted.empty())
                FQuoted.pop_back();
            FPos = FSize;
        }
        field = FQuoted;
        return true;
    }

private:
    Ch At(qsizetype i) const { return i < FSize - 1 ? FLine[static_cast<size_t>(i)] : FDelim; }

    Ch FDelim;
    TView FLine;
    qsizetype FSize = 0; // characters of the line and its delimiter
    qsizetype FPos = 0;
    std::basic_string<Ch> FQuoted;
};

// A field as a QString (its characters: bytes are Latin-1 codes).
QString FieldText(std::string_view field) {
    return QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()));
}
QString FieldText(std::u16string_view field) {
    return QString(reinterpret_cast<const QChar*>(field.data()),
                   static_cast<qsizetype>(field.size()));
}

// A field as the number the import stores, or false when it is no number of
// the import's grammar (IsValidDouble with the point, then ScanFPNum with the
// point or the comma). The common plain form, [-]digits[.digits][e[sign]digits]
// with at most three exponent digits, is read here: up to 19 significant
// digits that make an integer up to 2^53 with a power of ten up to 22 need one
// exact multiplication or division (as in the scanner), other plain numbers go
// to std::from_chars; both round as the scanner does. Anything else takes the
// scanner's road.
template <class Ch>
bool FieldNumber(std::basic_string_view<Ch> field, QString& scratch, double& value) {
    const size_t n = field.size();
    // A number starts with a blank, a sign, a digit or the point; empty
    // fields and text (most often names) end here.
    if (n == 0)
        return false;
    if (const auto c = static_cast<char16_t>(field[0]);
        !(c >= u'0' && c <= u'9') && c != u'-' && c != u'.' && c != u' ' && c != u'+')
        return false;
    const auto digit = [&field](size_t i) { return static_cast<unsigned>(field[i]) - '0'; };
    size_t i = 0;
    const bool negative = field[0] == Ch('-');
    i += negative;
    // The digits before and after the point go into w whole: with at most 19
    // of them nothing is lost (leading zeros add nothing). A longer run is
    // taken again digit by digit, keeping its first 19 significant digits.
    std::uint64_t w = 0;
    size_t digits = 0;
    long long exp10 = 0;
    const size_t intStart = i;
    for (; i < n && digit(i) <= 9; ++i, ++digits)
        w = w * 10 + digit(i);
    const size_t intEnd = i;
    if (i < n && field[i] == Ch('.'))
        for (++i; i < n && digit(i) <= 9; ++i, ++digits, --exp10)
            w = w * 10 + digit(i);
    const bool any = digits > 0;
    bool fits = digits <= 19;
    if (!fits) {
        w = 0;
        int significant = 0;
        const auto take = [&](size_t k) {
            const unsigned d = digit(k);
            if (w == 0 && d == 0)
                return;
            if (++significant <= 19)
                w = w * 10 + d;
        };
        for (size_t k = intStart; k < intEnd; ++k)
            take(k);
        for (size_t k = intEnd + 1; k < intEnd + 1 + static_cast<size_t>(-exp10); ++k)
            take(k);
        fits = significant <= 19;
    }
    bool plain = any;
    if (plain && i < n && (field[i] == Ch('e') || field[i] == Ch('E'))) {
        ++i;
        const bool negativeExp = i < n && field[i] == Ch('-');
        if (i < n && (field[i] == Ch('-') || field[i] == Ch('+')))
            ++i;
        int e = 0;
        size_t expDigits = 0;
        for (; i < n && digit(i) <= 9 && expDigits <= 3; ++i, ++expDigits)
            e = e * 10 + static_cast<int>(digit(i));
        plain = expDigits >= 1 && expDigits <= 3;
        exp10 += negativeExp ? -e : e;
    }
    if (plain && i == n) {
        if (fits && w <= (std::uint64_t{1} << 53) && exp10 >= -22 && exp10 <= 22) {
            static constexpr double Pow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            // w fits 53 bits: the signed conversion is exact and needs no
            // unsigned fix-up.
            const double m = static_cast<double>(static_cast<std::int64_t>(w));
            const double v = exp10 >= 0 ? m * Pow10[exp10] : m / Pow10[-exp10];
            value = negative ? -v : v;
            return true;
        }
        constexpr size_t MaxPlain = 64;
        if (n <= MaxPlain) {
            char text[MaxPlain];
            for (size_t k = 0; k < n; ++k)
                text[k] = static_cast<char>(field[k]);
            const auto result = std::from_chars(text, text + n, value);
            if (result.ec == std::errc() && result.ptr == text + n) {
                const double maxDouble = static_cast<double>(uc_MaxDouble);
                value = std::clamp(value, -maxDouble, maxDouble);
                return true;
            }
        }
    }
    // The scanners take a QString: the bytes' characters copied into the
    // scratch string (which keeps its storage from field to field), or a
    // decoded field without a copy.
    QString view;
    if constexpr (std::is_same_v<Ch, char>) {
        scratch.resize(static_cast<qsizetype>(n));
        char16_t* out = reinterpret_cast<char16_t*>(scratch.data());
        for (size_t k = 0; k < n; ++k)
            out[k] = static_cast<unsigned char>(field[k]);
    } else {
        view = QString::fromRawData(reinterpret_cast<const QChar*>(field.data()),
                                    static_cast<qsizetype>(n));
    }
    const QString& text = std::is_same_v<Ch, char> ? scratch : view;
    if (!IsValidDouble(text, true, dsSystem))
        return false;
    int position = 1;
    value = ScanFPNum(text, true, 3, position);
    return true;
}

// A text as a CSV field: enclosed in double quotes, with its own doubled,
// when it holds the delimiter or a double quote.
QString CSVField(const QString& text, QChar delimiter) {
    if (!text.contains(delimiter) && !text.contains(u'"'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

// ---------------------------------------------------------------------------
// Import

int TDataTable::ImportFromCSV(const QString& FName, TCSVDelimiters Delimiter,
                              bool IncludeColHeaders, bool IncludeRowHeaders) {
    int result = 0;
    {
        const THandlerHold quietChange(OnChange);
        const THandlerHold quietSetup(OnChangeSetup);
        // Cells are stored straight into NumericData: its change hook would
        // only forward to the silenced OnChange.
        const THandlerHold quietMatrix(NumericData->OnChange);
        try {
            result = ReadCSV(FName, Delimiter, IncludeColHeaders, IncludeRowHeaders);
        } catch (const EDudDataTableError&) {
            // A table beyond the limit is refused and left empty.
            Resize(1, 1);
            ResetFirstCell();
            throw;
        }
    }
    ChangedData();
    ChangedCellStates();
    ChangedAttrib();
    ChangedNames();
    ChangedSetup();
    return result;
}

// The field handling of the import, for lines split as bytes (Ch = char) or
// decoded (Ch = char16_t).
class TDataTable::TCSVFieldStore {
public:
    // The table will have rows rows (the header line's included); cellBound
    // cells at most (RaiseTooManyCSVCells naming the file FName beyond).
    TCSVFieldStore(TDataTable& table, const QString& FName, bool colHeaders, bool rowHeaders,
                   qint64 rows, qint64 cellBound)
        : T(table), FName(FName), FColHeaders(colHeaders), FRowHeaders(rowHeaders),
          FColOffset(rowHeaders ? -1 : 0), FRows(rows), FCellBound(cellBound) {}

    template <class Ch> void Line(TFieldSplitter<Ch>& fields, qint64 l, int r) {
        typename TFieldSplitter<Ch>::TView field;
        for (int m = 1; fields.Next(field); ++m) {
            const int c = m + FColOffset;
            if (c > T.FNrOfCols)
                AddColumn(c);
            if (l == 1 && FColHeaders) {
                if (c >= 1)
                    T.SetColName(c, FieldText(field));
                continue;
            }
            if (m == 1 && FRowHeaders) {
                T.SetRowName(r, FieldText(field));
                continue;
            }
            double value = 0;
            if (FieldNumber(field, FNumber, value)) {
                T.NumericData->SetVal(c, r, value);
            } else if (field.empty()) {
                T.SetCellState(c, r, csEmpty);
            } else if (const int ordinal = T.AddNominalID(c, NominalID(field))) {
                T.NumericData->SetVal(c, r, ordinal);
            } else {
                Result = -1; // the column's 150 IDs are taken
            }
        }
    }

    int Result = 0;

private:
    // The table grows by one column (as the file's lines demand them) into
    // room that doubles, so a wide line costs no copy of the table per column.
    // The rows are known from the start, so a column that would take the
    // table's cells past the bound is refused before it is made.
    void AddColumn(int c) {
        if (c > MaxCSVColumns)
            T.RaiseTooManyCSVColumns();
        if (c * FRows > FCellBound)
            T.RaiseTooManyCSVCells(FName, c, FRows);
        if (c > FColumnRoom) {
            FColumnRoom = std::min(std::max(c, 2 * FColumnRoom), MaxCSVColumns);
            T.ReserveColumns(FColumnRoom);
        }
        T.Resize(T.FNrOfCols + 1, T.FNrOfRows);
    }

    static TNominalIDStr NominalID(std::string_view field) {
        TNominalIDStr id;
        id.Assign(field.data(), static_cast<qsizetype>(field.size()));
        return id;
    }
    static TNominalIDStr NominalID(std::u16string_view field) {
        return TNominalIDStr(QStringView(field.data(), static_cast<qsizetype>(field.size())));
    }

    TDataTable& T;
    const QString& FName;
    bool FColHeaders, FRowHeaders;
    int FColOffset;
    qint64 FRows;      // rows of the table while it is read
    qint64 FCellBound; // cells the table may have
    int FColumnRoom = 1;
    QString FNumber; // a field handed to the number scanners
};

void TDataTable::RaiseTooManyCSVColumns() const {
    throw EDudDataTableError(ComponentMessage(
        QStringLiteral("more than %1 columns in the CSV file").arg(MaxCSVColumns)));
}

void TDataTable::RaiseTooManyCSVCells(const QString& FName, qint64 Columns, qint64 Rows) const {
    throw EDudDataTableError(
        ComponentMessage(QStringLiteral("the CSV file \"%1\" would make a table of at least %2 "
                                        "columns over its %3 lines, more cells than its size "
                                        "allows")
                             .arg(FName)
                             .arg(Columns)
                             .arg(Rows)));
}

int TDataTable::ReadCSV(const QString& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                        bool IncludeRowHeaders) {
    const int rowOffset = IncludeColHeaders ? -1 : 0;
    const TTextfileType type = CheckTextFileType(FName);
    TLineReader reader(FName, type);
    const qint64 lineCount = reader.CountLines();

    QChar delimiter;
    if (Delimiter != csvUnknown) {
        delimiter = CSVDelimiters[Delimiter];
    } else {
        // The most frequent of the four delimiters; ';' on a tie and when
        // none occurs.
        const auto counts = reader.CountDelimiters();
        int best = csvSemicolon;
        for (int d = csvComma; d <= csvTab; ++d)
            if (counts[static_cast<size_t>(d)] > counts[static_cast<size_t>(best)])
                best = d;
        delimiter = CSVDelimiters[best];
    }

    // A table wider than the limit is refused before anything is allocated for
    // it. A line has no more fields than bytes plus one, so only lines of at
    // least the limit's length are split to count them.
    if (reader.LongestLine() >= MaxCSVColumns) {
        const int colOffset = IncludeRowHeaders ? -1 : 0;
        TFieldSplitter<char> byteFields(static_cast<char>(delimiter.unicode()));
        TFieldSplitter<char16_t> charFields(delimiter.unicode());
        const auto columnsOf = [colOffset](auto& fields) {
            typename std::remove_reference_t<decltype(fields)>::TView field;
            qint64 count = 0;
            while (fields.Next(field))
                ++count;
            return count + colOffset;
        };
        QString line;
        const char* bytes = nullptr;
        qsizetype count = 0;
        while (reader.NextLineBytes(bytes, count)) {
            if (count < MaxCSVColumns)
                continue;
            qint64 columns = 0;
            if (reader.BytesAreCharacters(bytes, count)) {
                byteFields.Start(std::string_view(bytes, static_cast<size_t>(count)));
                columns = columnsOf(byteFields);
            } else {
                reader.Decode(bytes, count, line);
                charFields.Start(
                    std::u16string_view(reinterpret_cast<const char16_t*>(line.constData()),
                                        static_cast<size_t>(line.size())));
                columns = columnsOf(charFields);
            }
            if (columns > MaxCSVColumns)
                RaiseTooManyCSVColumns();
        }
        reader.Rewind();
    }

    // A fresh start: nothing of the previous contents survives, not even in
    // the cell, column and row that the resize keeps.
    Resize(1, 1);
    ResetFirstCell();
    // The table gets a row for every line (the header line's row goes at the
    // end), each in the block that reaches it; the rows beyond the first block
    // get their room when the second block is added: by then the first lines
    // have made most columns.
    const qint64 lineRows = std::max<qint64>(lineCount, 1);
    // Its cells are bounded by the file's bytes beyond a fixed allowance: a
    // field takes a byte at least, but short lines stand for empty cells up to
    // the widest line (a line of 8,000 ';' over 8,000 empty lines made
    // 64 million cells of 16 KB).
    const qint64 cellBound = std::max<qint64>(CSVCellAllowance, reader.Bytes());

    const qint64 progressStep = std::max<qint64>(lineCount / 100, 1);
    TCSVFieldStore store(*this, FName, IncludeColHeaders, IncludeRowHeaders, lineRows, cellBound);
    const char byteDelimiter = static_cast<char>(delimiter.unicode());
    TFieldSplitter<char> byteFields(byteDelimiter);
    TFieldSplitter<char16_t> charFields(delimiter.unicode());
    QString line;
    const char* bytes = nullptr;
    qsizetype count = 0;
    qint64 linesRead = 0;
    qint64 nextProgress = progressStep; // a report every progressStep lines
    while (reader.NextLineBytes(bytes, count)) {
        const qint64 l = ++linesRead;
        if (l > FNrOfRows) {
            constexpr qint64 maxRows = std::numeric_limits<int>::max();
            if (FNrOfRows == 1 + RowBlock && lineRows > FNrOfRows + RowBlock)
                ReserveRows(static_cast<int>(std::min(lineRows, maxRows)));
            // A file grown since its lines were counted goes on a block at a time.
            const qint64 rows = l > lineRows ? FNrOfRows + RowBlock
                                             : std::min<qint64>(FNrOfRows + RowBlock, lineRows);
            Resize(FNrOfCols, static_cast<int>(std::min(rows, maxRows)));
        }
        if (l == nextProgress) {
            nextProgress += progressStep;
            PercDone(this, RoundHalfEven(l * 100, std::max(lineCount, l)));
        }

        const int r = static_cast<int>(l) + rowOffset;
        if (reader.BytesAreCharacters(bytes, count)) {
            byteFields.Start(std::string_view(bytes, static_cast<size_t>(count)));
            store.Line(byteFields, l, r);
        } else {
            reader.Decode(bytes, count, line);
            charFields.Start(
                std::u16string_view(reinterpret_cast<const char16_t*>(line.constData()),
                                    static_cast<size_t>(line.size())));
            store.Line(charFields, l, r);
        }
    }
    // The header line's row goes.
    Resize(FNrOfCols, static_cast<int>(std::max<qint64>(linesRead + rowOffset, 1)));
    return store.Result;
}

// ---------------------------------------------------------------------------
// Export

QString TDataTable::ExportAsCSV(const QString& FName, int Precision, TCSVDelimiters Delimiter,
                                bool IncludeColHeaders, bool IncludeRowHeaders) {
    return ExportAsCSV(FName, Precision, Delimiter, IncludeColHeaders, IncludeRowHeaders, false,
                       false);
}

QString TDataTable::ExportAsCSV(const QString& FName, int Precision, TCSVDelimiters Delimiter,
                                bool IncludeColHeaders, bool IncludeRowHeaders,
                                bool IncludeRowAttributes) {
    return ExportAsCSV(FName, Precision, Delimiter, IncludeColHeaders, IncludeRowHeaders,
                       IncludeRowAttributes, false);
}

QString TDataTable::ExportAsCSV(const QString& FName, int Precision, TCSVDelimiters Delimiter,
                                bool IncludeColHeaders, bool IncludeRowHeaders,
                                bool IncludeRowAttributes, bool IncludeComment) {
    const QChar d = CSVDelimiters[Delimiter == csvUnknown ? csvComma : Delimiter];
    const int width = Precision + 6;
    // The text of cell (c, r).
    const auto cellText = [&](int c, int r) -> QString {
        if (!IsNumber(c, r))
            return IsEmpty(c, r) ? QString() : QStringLiteral("NAN");
        const TVTypeSpec& type = FVType[static_cast<size_t>(c - 1)];
        if (IsCategorial(c)) {
            const double k = Elem(c, r);
            if (k >= 1 && k <= MaxNominalIDs && !type.ID(static_cast<int>(k)).IsEmpty())
                return CSVField(type.ID(static_cast<int>(k)).ToString(), d);
            return CSVField(MScaleTypeNames[type.MScaleType] + u'-' + OrdinalText(k), d);
        }
        const double v = NumericData->GetVal(c, r);
        QString text = SigDigStr(v, width, Precision);
        if (text.contains(u'*')) // an exponent too wide for the display form
            text = strffFull(v, width, -2);
        return CSVField(text, d);
    };

    return WriteFileReplacing(FName, [&](TTextFile& out) {
        if (IncludeComment)
            out.WriteLn(FComment);
        QString text;
        if (IncludeColHeaders) {
            if (IncludeRowHeaders)
                text += d;
            if (IncludeRowAttributes)
                text += d;
            for (int c = 1; c <= FNrOfCols; ++c) {
                if (c > 1)
                    text += d;
                text += CSVField(FColName[static_cast<size_t>(c - 1)].ToString(), d);
            }
            out.WriteLn(text);
        }
        const int progressStep = std::max(FNrOfRows / 100, 1);
        for (int r = 1; r <= FNrOfRows; ++r) {
            if (r % progressStep == 0)
                PercDone(this, RoundHalfEven(qint64{r} * 100, FNrOfRows));
            text.clear();
            if (IncludeRowHeaders)
                text += CSVField(FRowName[static_cast<size_t>(r - 1)].ToString(), d) + d;
            if (IncludeRowAttributes)
                text += QString::number(FRowAtt[static_cast<size_t>(r - 1)]) + d;
            for (int c = 1; c <= FNrOfCols; ++c) {
                if (c > 1)
                    text += d;
                text += cellText(c, r);
            }
            out.WriteLn(text);
        }
    });
}

QString TDataTable::WriteFileReplacing(const QString& FName,
                                       const std::function<void(TTextFile&)>& Write) {
    const auto messageOf = [&FName](int error) {
        return SysErrorMessage(error) + QStringLiteral(": \"") + FName + u'"';
    };
    TReplacementFile target(FName);
    const int fd = target.Open();
    if (fd < 0)
        return messageOf(errno);
    TTextFile out(target.Name());
    out.Rewrite(fd);
    try {
        Write(out);
        out.Close();
    } catch (const EInOutError& e) {
        // Errors name the file the caller asked for, not the temporary one.
        if (e.ErrorCode >= rteFileNotAssigned && e.ErrorCode <= rteInvalidNumericFormat)
            throw;
        RaiseInOutError(e.ErrorCode, FName);
    }
    if (!target.Commit())
        RaiseInOutError(errno, FName);
    return {};
}
