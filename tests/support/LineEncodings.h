#pragma once
// The encodings a text file of lines may have, as the readers tell them by line 1's byte-order
// mark: a table for tests that write the same lines in each.

#include <QByteArray>
#include <QStringConverter>

#include <array>

struct TLineEncoding {
    const char* Name;
    QByteArray Mark; // line 1's byte-order mark, empty for 8-bit text
    QStringConverter::Encoding Code;
    qsizetype Unit; // bytes of a character of the line
};

inline const std::array<TLineEncoding, 4>& LineEncodings() {
    static const std::array<TLineEncoding, 4> encodings = {
        {{"8-bit", "", QStringConverter::Latin1, 1},
         {"UTF-8", "\xEF\xBB\xBF", QStringConverter::Utf8, 1},
         {"UTF-16LE", "\xFF\xFE", QStringConverter::Utf16LE, 2},
         {"UTF-16BE", "\xFE\xFF", QStringConverter::Utf16BE, 2}}};
    return encodings;
}
