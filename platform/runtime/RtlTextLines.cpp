// Lines decoded by the byte-order mark, read a block at a time. The lines are split on the
// file's own units (bytes, or 16-bit units in UTF-16, where a character such as U+0A0A holds
// 0x0A bytes that end nothing) and decoded one by one through a single stateful decoder, which
// is given each line with its end: so the decoder's state passes from line to line as in the
// decoding of the whole text, and the lines are the whole text's lines.

#include "RtlTextLines.h"

#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr qsizetype ReadBlock = 64 * 1024; // bytes read at a time

enum class TTextCode { Latin1, Utf8, Utf16LE, Utf16BE };

class TDecodedLineReader {
public:
    TDecodedLineReader(int fd, const QString& fileName, TLineEnds ends)
        : FFd(fd), FName(fileName), FEnds(ends) {
        FBuf.resize(ReadBlock);
        while (FLen < 4 && ReadMore()) {
        }
        DetectCode();
    }
    ~TDecodedLineReader() { ::close(FFd); }
    TDecodedLineReader(const TDecodedLineReader&) = delete;
    TDecodedLineReader& operator=(const TDecodedLineReader&) = delete;

    // The next line into line; false when the file has no more.
    bool Next(QString& line) {
        qsizetype searched = 0; // bytes after FPos that hold no line end
        for (;;) {
            const qsizetype end = FindEnd(FPos + searched);
            if (end >= 0) {
                qsizetype next = end + FUnit; // after the line's end
                if (FEnds == TLineEnds::AnyBreak && IsUnit(end, '\r')) {
                    if (next + FUnit > FLen && !FEnd) { // is a line feed next?
                        searched = end - FPos;
                        ReadMore();
                        continue;
                    }
                    if (next + FUnit <= FLen && IsUnit(next, '\n'))
                        next += FUnit;
                }
                qsizetype count = end - FPos;
                if (FEnds == TLineEnds::LineFeed && count >= FUnit && IsUnit(end - FUnit, '\r'))
                    count -= FUnit;
                Take(count, next - FPos, line);
                FPos = next;
                return true;
            }
            if (FEnd) {
                if (FPos >= FLen)
                    return false;
                const qsizetype count = FLen - FPos;
                Take(count, count, line);
                FPos = FLen;
                return !line.isEmpty();
            }
            // Past the bound by more than a line end, or a part of one, not yet read whole.
            if (FLen - FPos - Mark() > MaxLineBytes + 2 * FUnit)
                RaiseLineTooLong(FName);
            searched = (FLen - FPos) - (FLen - FPos) % FUnit;
            ReadMore();
        }
    }

private:
    // As CheckTextFileType tells them apart, from the first four bytes (zeros past the end).
    void DetectCode() {
        unsigned char b[4] = {0, 0, 0, 0};
        std::memcpy(b, FBuf.constData(), static_cast<size_t>(std::min<qsizetype>(FLen, 4)));
        std::optional<QStringConverter::Encoding> encoding;
        if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
            FCode = TTextCode::Utf8;
            FMark = 3;
            encoding = QStringConverter::Utf8;
        } else if ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                   (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)) {
            FCode = TTextCode::Latin1; // UTF-32: read as 8-bit text
        } else if (b[0] == 0xFF && b[1] == 0xFE) {
            FCode = TTextCode::Utf16LE;
            encoding = QStringConverter::Utf16LE;
        } else if (b[0] == 0xFE && b[1] == 0xFF) {
            FCode = TTextCode::Utf16BE;
            encoding = QStringConverter::Utf16BE;
        }
        if (FCode == TTextCode::Utf16LE || FCode == TTextCode::Utf16BE) {
            FUnit = 2;
            FMark = 2;
        }
        // Stateful, and dropping the mark at the start, as when it decoded the whole text.
        if (encoding)
            FDecoder = QStringDecoder(*encoding);
    }

    // The bytes of line 1's mark while line 1 is read, else 0.
    qsizetype Mark() const { return FFirst ? FMark : 0; }

    // Whether the unit at pos is the ASCII character c.
    bool IsUnit(qsizetype pos, char c) const {
        const char* u = FBuf.constData() + pos;
        switch (FCode) {
        case TTextCode::Utf16LE:
            return u[0] == c && u[1] == 0;
        case TTextCode::Utf16BE:
            return u[0] == 0 && u[1] == c;
        default:
            return *u == c;
        }
    }

    // The position of the first unit at or after from (a unit's start) that ends a line, or -1.
    qsizetype FindEnd(qsizetype from) const {
        const char* base = FBuf.constData();
        if (FUnit == 1 && FEnds == TLineEnds::LineFeed) {
            const void* at = std::memchr(base + from, '\n', static_cast<size_t>(FLen - from));
            return at ? static_cast<const char*>(at) - base : -1;
        }
        for (qsizetype i = from; i + FUnit <= FLen; i += FUnit)
            if (IsUnit(i, '\n') || (FEnds == TLineEnds::AnyBreak && IsUnit(i, '\r')))
                return i;
        return -1;
    }

    static bool IsAscii(const char* bytes, qsizetype count) {
        unsigned char any = 0;
        for (qsizetype i = 0; i < count; ++i)
            any |= static_cast<unsigned char>(bytes[i]);
        return any < 0x80;
    }

    // Decodes the line at FPos: count bytes of it, withEnd of it and its end.
    void Take(qsizetype count, qsizetype withEnd, QString& line) {
        if (count - Mark() > MaxLineBytes)
            RaiseLineTooLong(FName);
        const char* bytes = FBuf.constData() + FPos;
        if (FCode == TTextCode::Latin1 ||
            (FCode == TTextCode::Utf8 && !FFirst && IsAscii(bytes, count))) {
            // Past line 1 (whose mark the decoder drops) the decoder holds nothing between lines,
            // each given to it with its end (ASCII). A line of ASCII then leaves it as it is,
            // and each of its bytes is its character.
            line = DecodeCodePage(bytes, count);
        } else {
            // Each unit of the end is a character of its own, the last the decoder gives.
            line = FDecoder.decode(QByteArrayView(bytes, withEnd));
            line.chop((withEnd - count) / FUnit);
        }
        FFirst = false;
    }

    // Appends a block of the file to the unread bytes (moved to the buffer's front, the buffer
    // grown when they fill it); false, and FEnd, when the file has ended.
    bool ReadMore() {
        if (FEnd)
            return false;
        if (FPos > 0) {
            std::memmove(FBuf.data(), FBuf.constData() + FPos, static_cast<size_t>(FLen - FPos));
            FLen -= FPos;
            FPos = 0;
        }
        if (FBuf.size() - FLen < ReadBlock)
            FBuf.resize(std::max(FBuf.size() * 2, FLen + ReadBlock));
        const ssize_t got = ReadRetrying(FFd, FBuf.data() + FLen, static_cast<size_t>(ReadBlock));
        if (got < 0)
            RaiseInOutError(errno, FName);
        FEnd = got == 0;
        FLen += got;
        return !FEnd;
    }

    int FFd;
    QString FName;
    TLineEnds FEnds;
    TTextCode FCode = TTextCode::Latin1;
    qsizetype FUnit = 1; // bytes of a unit: 2 in UTF-16
    qsizetype FMark = 0; // bytes of the byte-order mark
    QStringDecoder FDecoder;
    QByteArray FBuf;
    qsizetype FPos = 0; // next unread byte
    qsizetype FLen = 0; // bytes held
    bool FEnd = false;  // the file has no more bytes
    bool FFirst = true; // the next line is line 1
};

} // namespace

QStringList ReadDecodedTextLines(TGateFile file, const QString& fileName, TLineEnds ends) {
    TDecodedLineReader reader(file.Take(), fileName, ends);
    QStringList lines;
    QString line;
    while (reader.Next(line))
        lines.append(line);
    return lines;
}

QStringList ReadDecodedTextLines(const QString& fileName, TLineEnds ends) {
    TGateFile file = OpenFile(fileName, TFileUse::Read);
    if (!file)
        file.Raise(fileName);
    return ReadDecodedTextLines(std::move(file), fileName, ends);
}
