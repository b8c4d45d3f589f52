#pragma once
// The lines of a file's bytes as a reader that holds the whole file first makes them: the
// reference for the readers that decode as they read (ReadDecodedTextLines, RtlTextLines.h).

#include "RtlTextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstring>

// The lines as reading the whole file first gives them: the text decoded in one go as its first
// four bytes say, then split at every end.
inline QStringList WholeTextLines(const QByteArray& bytes, TLineEnds ends) {
    unsigned char b[4] = {0, 0, 0, 0};
    std::memcpy(b, bytes.constData(), static_cast<size_t>(std::min<qsizetype>(bytes.size(), 4)));
    const auto decoded = [&](QStringConverter::Encoding code) {
        return QString(QStringDecoder(code)(bytes));
    };
    QString text;
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        text = decoded(QStringConverter::Utf8);
    else if ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
             (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF))
        text = QString::fromLatin1(bytes);
    else if (b[0] == 0xFF && b[1] == 0xFE)
        text = decoded(QStringConverter::Utf16LE);
    else if (b[0] == 0xFE && b[1] == 0xFF)
        text = decoded(QStringConverter::Utf16BE);
    else
        text = QString::fromLatin1(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && (ends == TLineEnds::LineFeed || c != u'\r'))
            continue;
        qsizetype end = i;
        if (ends == TLineEnds::LineFeed && end > start && text[end - 1] == u'\r')
            --end;
        lines.append(text.mid(start, end - start));
        if (ends == TLineEnds::AnyBreak && c == u'\r' && i + 1 < text.size() &&
            text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}
