// Number scanners and searches that read straight from a stream.

#include "Dud_streams.h"

#include "Dud_math1.h"
#include "Dud_stringl_ascii.h"

#include <QIODevice>

#include <algorithm>
#include <cstdint>

namespace {

constexpr qint64 BlockSize = 256;

QString Latin1(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// Puts back the bytes after `keep` of the block just read, so that the stream
// stands directly after the first `keep` bytes.
void GiveBack(QIODevice& stream, const QByteArray& block, qsizetype keep) {
    if (!stream.isSequential()) {
        stream.seek(stream.pos() - (block.size() - keep));
        return;
    }
    for (qsizetype i = block.size() - 1; i >= keep; --i)
        stream.ungetChar(block[i]);
}

} // namespace

int ScanStreamDecimal(QIODevice& Stream) {
    char c = 0;
    bool have = Stream.getChar(&c);
    while (have && (c == ' ' || c == '\r' || c == '\n'))
        have = Stream.getChar(&c);
    bool negative = false;
    if (have && (c == '-' || c == '+')) {
        negative = c == '-';
        have = Stream.getChar(&c);
    }
    std::uint32_t value = 0; // wraps around, as a 32-bit accumulator does
    while (have && IsDigitByte(c)) {
        value = value * 10 + std::uint32_t(c - '0');
        have = Stream.getChar(&c);
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

double ScanStreamFPNum(QIODevice& Stream, bool AllowExponent, int SeparatorMode) {
    const bool dotSep = SeparatorMode == 1 || SeparatorMode == 3;
    const bool commaSep = SeparatorMode == 2 || SeparatorMode == 3;
    // States as in ScanFPNum: 1 start, 2 after the sign, 3 integer digits,
    // 4 after the separator, 5 fraction digits, 6 after E, 7 after the
    // exponent sign, 8 exponent digits.
    int state = 1;
    bool ended = false;
    QString text;
    while (true) {
        char b = 0;
        const bool have = Stream.getChar(&b); // the end reads as class other
        const char c = have && b >= 'a' && b <= 'z' ? char(b - 32) : (have ? b : '\x01');
        const bool digit = IsDigitByte(c);
        const bool sep = (c == '.' && dotSep) || (c == ',' && commaSep);
        const bool sign = c == '+' || c == '-';
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        int next = 0; // 0 fails, -1 ends the number
        switch (state) {
        case 1:
            next = blank ? 1 : sign ? 2 : digit ? 3 : sep ? 4 : 0;
            break;
        case 2:
            next = digit ? 3 : sep ? 4 : 0;
            break;
        case 3:
        case 4:
        case 5:
            if (digit)
                next = state == 3 ? 3 : 5;
            else if (sep)
                next = state == 3 ? 4 : 0;
            else if (c == 'E')
                next = AllowExponent ? 6 : -1;
            else
                next = -1;
            break;
        case 6:
            next = sign ? 7 : digit ? 8 : 0;
            break;
        case 7:
            next = digit ? 8 : 0;
            break;
        case 8:
            next = digit ? 8 : -1;
            break;
        }
        if (next <= 0 || !have) {
            ended = next < 0;
            break;
        }
        if (static_cast<unsigned char>(c) > 32)
            text += QChar(static_cast<unsigned char>(c));
        state = next;
    }
    if (!ended)
        return 0.0;
    int position = 1;
    return ScanFPNum(text, AllowExponent, SeparatorMode, position);
}

int CountLinesInStream(QIODevice& Stream) {
    int count = 0;
    while (true) {
        const QByteArray block = Stream.read(64 * 1024);
        if (block.isEmpty())
            return count;
        count += int(block.count('\n'));
    }
}

bool FindInStream(QIODevice& Stream, std::uint8_t b) {
    char c = 0;
    while (Stream.getChar(&c))
        if (static_cast<std::uint8_t>(c) == b)
            return true;
    return false;
}

QString StreamAsString(QIODevice& Stream) {
    QByteArray all;
    while (true) {
        const QByteArray block = Stream.read(BlockSize);
        all += block;
        if (block.size() < BlockSize)
            return Latin1(all);
    }
}

QString ReadStreamUntil(QIODevice& Stream, const QString& Delimiter, int& Status) {
    Status = -1;
    const QString delimiter = dud_stringl::AsciiLowerCopy(Delimiter);
    QString text;
    QString lowered;
    while (true) {
        const QByteArray block = Stream.read(BlockSize);
        const qsizetype searchFrom = std::max<qsizetype>(0, lowered.size() - delimiter.size() + 1);
        const QString chunk = Latin1(block);
        text += chunk;
        lowered += dud_stringl::AsciiLowerCopy(chunk);
        // An empty delimiter never occurs.
        const qsizetype at = delimiter.isEmpty() ? -1 : lowered.indexOf(delimiter, searchFrom);
        if (at >= 0) {
            Status = 0;
            const qsizetype cut = at + delimiter.size();
            // The occurrence ends within this block: put back what follows it.
            GiveBack(Stream, block, block.size() - (text.size() - cut));
            text.truncate(cut);
            return text;
        }
        if (block.size() < BlockSize)
            return text;
    }
}
