// Text lines and fixed-width values on streams.

#include "Dud_streams.h"

#include "Dud_streams_detail.h"

#include <QIODevice>

#include <array>
#include <cstring>

namespace {

using dud_streams::WriteBytes;

// Reads exactly N bytes into buf; missing bytes are zero. True when short.
template <std::size_t N> bool ReadExact(QIODevice& stream, std::array<char, N>& buf) {
    buf.fill(0);
    qint64 got = 0;
    while (got < qint64(N)) {
        const qint64 n = stream.read(buf.data() + got, qint64(N) - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got < qint64(N);
}

template <class T> void WriteValue(QIODevice& stream, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    WriteBytes(stream, bytes, sizeof(T));
}

template <class T> T ReadValue(QIODevice& stream, bool& readError) {
    std::array<char, sizeof(T)> buf;
    readError = ReadExact(stream, buf);
    T value;
    std::memcpy(&value, buf.data(), sizeof(T));
    return value;
}

} // namespace

void WriteStringStream(QIODevice& Stream, const QString& Text) {
    constexpr qsizetype BufSize = 4096;
    char buf[BufSize];
    qsizetype n = 0;
    for (const QChar c : Text) {
        buf[n++] = static_cast<char>(c.unicode() & 0xFF);
        if (n == BufSize) {
            WriteBytes(Stream, buf, n);
            n = 0;
        }
    }
    WriteBytes(Stream, buf, n);
}

void WriteLnStream(QIODevice& Stream, const QString& Text) {
    WriteStringStream(Stream, Text);
    WriteBytes(Stream, "\r\n", 2);
}

void WriteLongintToStream(QIODevice& Stream, std::int32_t Value) {
    WriteValue(Stream, Value);
}

void WriteSingleToStream(QIODevice& Stream, float Value) {
    WriteValue(Stream, Value);
}

void WriteDoubleToStream(QIODevice& Stream, double Value) {
    WriteValue(Stream, Value);
}

void WriteExtendedToStream(QIODevice& Stream, Extended Value) {
    const TExtendedBytes bytes = ExtendedToBytes(Value);
    WriteBytes(Stream, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

namespace {

// ReadLnStream into line; false when more than maxBytes bytes (maxBytes >= 0) come before the
// line end, which is then not looked for.
bool ReadLine(QIODevice& Stream, bool& EndOfStream, int LineEndMode, qsizetype maxBytes,
              QString& line) {
    EndOfStream = false;
    line.clear();
    char c = 0;
    char previous = 0;
    bool atLineEnd = false;
    while (!atLineEnd) {
        if (!Stream.getChar(&c)) {
            EndOfStream = true;
            break;
        }
        line += QChar(static_cast<unsigned char>(c));
        switch (LineEndMode) {
        case lemLF:
            atLineEnd = c == '\n';
            break;
        case lemCR:
            atLineEnd = c == '\r';
            break;
        case lemCROrLF:
            atLineEnd = c == '\n' || c == '\r';
            break;
        case lemLFCR:
            atLineEnd = c == '\r' && previous == '\n';
            break;
        case lemCRLF:
            atLineEnd = c == '\n' && previous == '\r';
            break;
        default:
            break;
        }
        previous = c;
        // One character may still turn out to be the first of a two-character line end.
        if (maxBytes >= 0 && !atLineEnd && line.size() > maxBytes + 1)
            return false;
    }
    for (int k = 0; k < 2 && !line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r'); ++k)
        line.chop(1);
    return maxBytes < 0 || line.size() <= maxBytes;
}

} // namespace

QString ReadLnStream(QIODevice& Stream, bool& EndOfStream, int LineEndMode) {
    QString line;
    ReadLine(Stream, EndOfStream, LineEndMode, -1, line);
    return line;
}

bool ReadBoundedLnStream(QIODevice& Stream, qsizetype MaxBytes, QString& Line, bool& EndOfStream,
                         int LineEndMode) {
    return ReadLine(Stream, EndOfStream, LineEndMode, MaxBytes, Line);
}

std::int32_t ReadLongintFromStream(QIODevice& Stream, bool& ReadError) {
    return ReadValue<std::int32_t>(Stream, ReadError);
}

float ReadSingleFromStream(QIODevice& Stream, bool& ReadError) {
    return ReadValue<float>(Stream, ReadError);
}

double ReadDoubleFromStream(QIODevice& Stream, bool& ReadError) {
    return ReadValue<double>(Stream, ReadError);
}

Extended ReadExtendedFromStream(QIODevice& Stream, bool& ReadError) {
    std::array<char, 10> buf;
    ReadError = ReadExact(Stream, buf);
    return ExtendedFromBytes(reinterpret_cast<const std::uint8_t*>(buf.data()));
}
