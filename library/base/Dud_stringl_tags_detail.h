#pragma once
// The tag reading of ReadNextTagInString over any source of characters: the
// string itself, or the contents of an element that a stream or text file
// reader takes tag by tag instead of holding them whole (Dud_streams_xml.cpp).

#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include <QString>
#include <QStringList>

namespace dud_stringl {

// Index of Name (compared with A-Z folded) among all entries but the last;
// the last entry's index when none matches.
inline int TagIndex(const QString& Name, const QStringList& TagList) {
    const int last = static_cast<int>(TagList.size()) - 1;
    for (int i = 0; i < last; ++i)
        if (AsciiEqualIgnoreCase(Name, TagList[i]))
            return i;
    return last;
}

// The text without its leading and trailing blanks (StripLTBlanks of a view).
inline QString BlankStripped(QStringView Text) {
    qsizetype first = 0, last = Text.size();
    while (first < last && Text[first] == kBlank)
        ++first;
    while (last > first && Text[last - 1] == kBlank)
        --last;
    return Text.sliced(first, last - first).toString();
}

// Whether Text ends with the closing tag of the element Name (lower case),
// compared without regard to case.
inline bool EndsWithClosingTag(QStringView Text, QStringView Name) {
    const qsizetype n = Name.size();
    return Text.size() >= n + 3 && Text.endsWith(u'>') && Text[Text.size() - n - 3] == u'<' &&
           Text[Text.size() - n - 2] == u'/' &&
           AsciiEqualIgnoreCase(Text.sliced(Text.size() - n - 1, n), Name);
}

// The next tag of Chars, as ReadNextTagInString reads it from a string. Chars
// gives the characters one at a time: Next(c) (false at the end), AtEnd(),
// and Holding(n), told how many characters of a tag's text or of an element's
// contents are held (not counting the ">" of the tag, nor the room of the
// closing tag still to come), which may raise when that is more than the
// source allows.
template <class Chars>
int ReadTagAsInString(Chars& Src, const QStringList& TagList, QString& Attributes,
                      QString& Contents) {
    Attributes.clear();
    Contents.clear();
    const int highest = static_cast<int>(TagList.size()) - 1;
    if (Src.AtEnd())
        return highest;

    QString tag;
    tag.reserve(64); // most tags fit, so the text is not moved as it grows
    do {
        QChar c;
        while (Src.Next(c) && c != u'<') {
        }
        tag.resize(0);
        while (Src.Next(c)) {
            tag += c;
            if (c == u'>')
                break;
            Src.Holding(tag.size());
        }
    } while (!tag.isEmpty() && tag.front() == u'!' && !Src.AtEnd());
    if (!tag.isEmpty() && tag.front() == u'!')
        return highest;

    const QStringView text(tag);
    const qsizetype blank = text.indexOf(kBlank);
    const qsizetype selfClose = text.indexOf(u"/>");
    if (selfClose >= 0) {
        // "/>" ends at the tag's first '>', so it is always the tag's end.
        if (blank >= 0 && blank < selfClose) {
            Attributes = BlankStripped(text.sliced(blank + 1, selfClose - blank - 1));
            return TagIndex(tag.left(blank), TagList);
        }
        Attributes = BlankStripped(text.first(selfClose));
        return TagIndex(tag, TagList);
    }

    // The tag may run to the end of the text without its '>'.
    const qsizetype body = tag.endsWith(u'>') ? tag.size() - 1 : tag.size();
    if (blank >= 0)
        Attributes = BlankStripped(text.sliced(blank + 1, body - blank - 1));
    const QString name = AsciiLowerCopy(text.first(blank >= 0 ? blank : body));
    const int result = TagIndex(name, TagList);

    if (!name.isEmpty() && name.front() != u'/') {
        // The first time the contents hold the closing tag, they end with it.
        const qsizetype closing = name.size() + 3;
        Contents.reserve(32);
        QChar c;
        for (;;) {
            if (!Src.Next(c)) {
                Src.Holding(Contents.size());
                break;
            }
            Contents += c;
            if (c == u'>' && EndsWithClosingTag(Contents, name)) {
                Contents.chop(closing);
                break;
            }
            Src.Holding(Contents.size() - (closing - 1));
        }
    }
    return result;
}

} // namespace dud_stringl
