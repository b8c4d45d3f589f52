// TDataTable CSV exchange: ImportFromCSV reads a file of delimited lines into
// the table, ExportAsCSV writes the table as delimited lines.
//
// The import reads the file in large blocks and decodes one line at a time
// into a reused buffer; fields are views into that line, so a number costs no
// allocation. The file is read twice (three times when the delimiter must be
// found): once to count its lines (for the progress reports and to make room
// for the rows in advance), once to import.

#include "Dud_datatable.h"

#include "Dud_filesys.h"
#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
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
        FFd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (FFd < 0)
            RaiseInOutError(errno, name);
        struct stat st;
        if (::fstat(FFd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(FFd);
            RaiseInOutError(EISDIR, name);
        }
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

    // The number of lines as CountLinesInTextFile counts them: the line feeds,
    // plus a last line without one. Leaves the file at its start.
    qint64 CountLines() {
        Rewind();
        qint64 lines = 0;
        char last = '\n';
        while (Fill()) {
            const char* p = FBuf.data() + FPos;
            lines += std::count(p, p + (FLen - FPos), '\n');
            last = FBuf[static_cast<size_t>(FLen - 1)];
            FPos = FLen;
        }
        Rewind();
        return lines + (last != '\n' ? 1 : 0);
    }

    // How often each character of CSVDelimiters occurs in the decoded lines of
    // the whole file. Leaves the file at its start.
    std::array<qint64, csvTab + 1> CountDelimiters() {
        std::array<qint64, csvTab + 1> counts{};
        Rewind();
        if (FUnits16) {
            QString line;
            while (NextLine(line, false))
                for (int d = csvUnknown; d <= csvTab; ++d)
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
            for (int d = csvUnknown; d <= csvTab; ++d)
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
        Decode(bytes, count, line);
        return true;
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
        for (;;) {
            const ssize_t got =
                ::read(FFd, FBuf.data() + FLen, FBuf.size() - static_cast<size_t>(FLen));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                RaiseInOutError(errno, FName);
            }
            if (got == 0) {
                FEnd = true;
                return false;
            }
            FLen += got;
            return true;
        }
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

    bool NextRawLine(const char*& bytes, qsizetype& count) {
        const qsizetype unit = FUnits16 ? 2 : 1;
        qsizetype from = FPos; // the search for the line end goes on from here
        for (;;) {
            const qsizetype end = FindLineEnd(from);
            if (end >= 0) {
                bytes = FBuf.data() + FPos;
                count = end - FPos;
                FPos = end + unit;
                DropCarriageReturn(bytes, count);
                return true;
            }
            if (FEnd) {
                if (FPos >= FLen)
                    return false;
                bytes = FBuf.data() + FPos;
                count = FLen - FPos;
                FPos = FLen;
                return true;
            }
            // The whole units searched so far need no second look.
            const qsizetype searched = (FLen - FPos) - (FLen - FPos) % unit;
            ReadMore(); // moves the unread bytes to the front
            from = FPos + searched;
        }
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
        const auto* in = reinterpret_cast<const unsigned char*>(bytes);
        if (FType == tftUTF8) {
            for (qsizetype i = 0; i < count; ++i)
                if (in[i] >= 0x80) {
                    line = QString::fromUtf8(bytes, count);
                    return;
                }
        }
        // Each byte is the character of the same code (plain ASCII UTF-8 too).
        line.resize(count);
        char16_t* out = reinterpret_cast<char16_t*>(line.data());
        for (qsizetype i = 0; i < count; ++i)
            out[i] = in[i];
    }

    QString FName;
    TTextfileType FType;
    bool FUnits16;
    bool FBigEndian;
    int FMark;
    int FFd = -1;
    std::vector<char> FBuf;
    qsizetype FPos = 0; // next unread byte
    qsizetype FLen = 0; // bytes held
    bool FEnd = false;  // the file has no more bytes
    bool FFirst = true; // the next line is line 1
};

// Splits the fields off the front of a line that ends with the delimiter.
class TFieldSplitter {
public:
    explicit TFieldSplitter(QChar delimiter) : FDelim(delimiter) {}

    void Start(const QString& line) {
        FLine = &line;
        FPos = 0;
    }

    // The next field into field (a view into the line, or into a buffer for a
    // quoted field); false when the line is used up.
    bool Next(QStringView& field) {
        const QString& line = *FLine;
        const qsizetype size = line.size();
        if (FPos >= size)
            return false;
        if (line[FPos] != u'"') {
            const qsizetype end = line.indexOf(FDelim, FPos);
            const qsizetype stop = end < 0 ? size : end;
            field = QStringView(line).mid(FPos, stop - FPos);
            FPos = stop + 1;
            return true;
        }
        // A quoted field: "" stands for ", a single " ends the field.
        FQuoted.clear();
        qsizetype i = FPos + 1;
        bool closed = false;
        while (i < size) {
            const QChar c = line[i];
            if (c == u'"') {
                if (i + 1 < size && line[i + 1] == u'"') {
                    FQuoted += u'"';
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
            if (FPos < size && line[FPos] == FDelim)
                ++FPos;
        } else {
            // No closing quote: the field is the rest of the line, without the
            // delimiter that ends every line.
            FQuoted.chop(1);
            FPos = size;
        }
        field = FQuoted;
        return true;
    }

private:
    QChar FDelim;
    const QString* FLine = nullptr;
    qsizetype FPos = 0;
    QString FQuoted;
};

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
    qint64 linesRead = 0;
    const int rowOffset = IncludeColHeaders ? -1 : 0;
    const int colOffset = IncludeRowHeaders ? -1 : 0;
    {
        TSilentDataEvents silence(*this);
        const TTextfileType type = CheckTextFileType(FName);
        TLineReader reader(FName, type);
        const qint64 lineCount = reader.CountLines();

        QChar delimiter;
        if (Delimiter != csvUnknown) {
            delimiter = CSVDelimiters[Delimiter];
        } else {
            const auto counts = reader.CountDelimiters();
            int best = csvUnknown;
            for (int d = csvSemicolon; d <= csvTab; ++d)
                if (counts[static_cast<size_t>(d)] > counts[static_cast<size_t>(best)])
                    best = d;
            delimiter = CSVDelimiters[best];
        }

        // A fresh start: nothing of the previous contents survives, not even
        // in the cell, column and row that the resize keeps.
        Resize(1, 1);
        ResetFirstCell();
        // The rows the blocks will reach get their room when the second block
        // is added: by then the first lines have made the columns (a new
        // column moves all the room).
        const qint64 blockRows =
            1 + (std::max<qint64>(lineCount, 1) - 1 + RowBlock - 1) / RowBlock * RowBlock;

        const qint64 progressStep = std::max<qint64>(lineCount / 100, 1);
        QString line;
        QString number; // a field handed to the number scanners without copying
        QStringView field;
        TFieldSplitter fields(delimiter);
        while (reader.NextLine(line)) {
            const qint64 l = ++linesRead;
            if (l > FNrOfRows) {
                if (FNrOfRows == 1 + RowBlock && blockRows > FNrOfRows + RowBlock)
                    ReserveRows(static_cast<int>(
                        std::min<qint64>(blockRows, std::numeric_limits<int>::max())));
                Resize(FNrOfCols, FNrOfRows + RowBlock);
            }
            if (l % progressStep == 0)
                PercDone(this, RoundHalfEven(l * 100, std::max(lineCount, l)));
            line += delimiter;

            const int r = static_cast<int>(l) + rowOffset;
            fields.Start(line);
            for (int m = 1; fields.Next(field); ++m) {
                const int c = m + colOffset;
                if (c > FNrOfCols)
                    Resize(FNrOfCols + 1, FNrOfRows);
                if (l == 1 && IncludeColHeaders) {
                    if (c >= 1)
                        SetColName(c, field.toString());
                    continue;
                }
                if (m == 1 && IncludeRowHeaders) {
                    SetRowName(r, field.toString());
                    continue;
                }
                number = QString::fromRawData(field.data(), field.size());
                if (IsValidDouble(number, true, dsSystem)) {
                    int position = 1;
                    SetElem(c, r, ScanFPNum(number, true, 3, position));
                } else if (field.isEmpty()) {
                    SetCellState(c, r, csEmpty);
                } else if (const int ordinal = AddNominalID(c, TNominalIDStr(field))) {
                    SetElem(c, r, ordinal);
                } else {
                    result = -1; // the column's 150 IDs are taken
                }
            }
        }
        // At most one block of room stays beyond the last row.
        Resize(FNrOfCols, static_cast<int>(std::max<qint64>(linesRead + rowOffset, 1)));
    }
    ChangedData();
    ChangedCellStates();
    ChangedAttrib();
    ChangedNames();
    ChangedSetup();
    return result;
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
    const auto messageOf = [&FName](int error) {
        return SysErrorMessage(error) + QStringLiteral(": \"") + FName + u'"';
    };
    TReplacementFile target(FName);
    const int fd = target.Open();
    if (fd < 0)
        return messageOf(errno);
    ::close(fd);
    TTextFile out(target.Name());
    try {
        out.Rewrite();
    } catch (const EInOutError& e) {
        return messageOf(e.ErrorCode);
    }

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

    try {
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
