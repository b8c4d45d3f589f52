// Fuzz target: the ASC table header (ReadHeaderOfASC), from a file and from a stream. Results
// stay within their codes, the stream is left at a line start, and a plain header (printable
// text without tabs or hexadecimal prefixes, CR only before LF) that the file reader reads whole
// reads the same from the stream.

#include "FuzzTarget.h"

#include "Dud_filesys.h"

#include <QBuffer>

#include <algorithm>

namespace {

bool IsPlainHeader(const QByteArray& bytes) {
    // Hexadecimal counts ("$1F", "0x1F") are read by the file form only.
    if (bytes.contains("0x") || bytes.contains("0X"))
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n' || (i > 0 && bytes[i - 1] == '\r'))
                return false;
        } else if (c != '\n' && (c < ' ' || c > '~' || c == '$')) {
            return false;
        }
    }
    return true;
}

struct THeader {
    int Result = 0;
    QString Comment;
    int Cols = 0, Rows = 0;
    bool Flags[4] = {};
    bool operator==(const THeader& o) const {
        return Result == o.Result && Comment == o.Comment && Cols == o.Cols && Rows == o.Rows &&
               std::equal(Flags, Flags + 4, o.Flags);
    }
};

} // namespace

SORVAN_FUZZ_TARGET(asc_header) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    THeader file;
    file.Result =
        ReadHeaderOfASC(sorvan_fuzz::ScratchFile(bytes), file.Comment, file.Cols, file.Rows,
                        file.Flags[0], file.Flags[1], file.Flags[2], file.Flags[3]);
    if (file.Result < -3 || file.Result > 0)
        __builtin_trap();

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    THeader stream;
    stream.Result =
        ReadHeaderOfASC(buffer, stream.Comment, stream.Cols, stream.Rows, stream.Flags[0],
                        stream.Flags[1], stream.Flags[2], stream.Flags[3]);
    if ((stream.Result != 0 && stream.Result != -3) || buffer.pos() > bytes.size())
        __builtin_trap();
    // The stream stops at a line start (or the end of the data).
    if (buffer.pos() > 0 && buffer.pos() < bytes.size() && bytes[buffer.pos() - 1] != '\n')
        __builtin_trap();

    if (file.Result == 0 && IsPlainHeader(bytes) && !(file == stream))
        __builtin_trap();
    return 0;
}
