// Dud_stringl: reading the XML-like tags of the library's object files out of
// a string held in memory.

#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include <algorithm>

using namespace dud_stringl;

namespace {

// Index of Name (compared with A-Z folded) among all entries but the last;
// the last entry's index when none matches.
int TagIndex(const QString& Name, const QStringList& TagList) {
    const int last = static_cast<int>(TagList.size()) - 1;
    for (int i = 0; i < last; ++i)
        if (AsciiEqualIgnoreCase(Name, TagList[i]))
            return i;
    return last;
}

} // namespace

int ReadNextTagInString(const QString& Text, int& Position, const QStringList& TagList,
                        QString& Attributes, QString& Contents) {
    Attributes.clear();
    Contents.clear();
    const int highest = static_cast<int>(TagList.size()) - 1;
    const int n = static_cast<int>(Text.size());
    if (n == 0 || Position > n)
        return highest;
    if (Position < 1)
        Position = 1;

    QString tag;
    do {
        QChar c;
        do {
            c = Text[Position - 1];
            ++Position;
        } while (c != u'<' && Position <= n);
        tag.clear();
        while (Position <= n) {
            c = Text[Position - 1];
            ++Position;
            tag += c;
            if (c == u'>')
                break;
        }
    } while (!tag.isEmpty() && tag.front() == u'!' && Position <= n);
    if (!tag.isEmpty() && tag.front() == u'!')
        return highest;

    const qsizetype blank = tag.indexOf(kBlank);
    const qsizetype selfClose = tag.indexOf(u"/>");
    if (selfClose >= 0) {
        // "/>" ends at the tag's first '>', so it is always the tag's end.
        if (blank >= 0 && blank < selfClose) {
            Attributes = StripLTBlanks(tag.mid(blank + 1, selfClose - blank - 1));
            return TagIndex(tag.left(blank), TagList);
        }
        Attributes = StripLTBlanks(tag.left(selfClose));
        return TagIndex(tag, TagList);
    }

    // The tag may run to the end of the text without its '>'.
    const qsizetype body = tag.endsWith(u'>') ? tag.size() - 1 : tag.size();
    QString name;
    if (blank >= 0) {
        Attributes = StripLTBlanks(tag.mid(blank + 1, body - blank - 1));
        name = tag.left(blank);
    } else {
        name = tag.left(body);
    }
    name = AsciiLowerCopy(name);
    const int result = TagIndex(name, TagList);

    if (!name.isEmpty() && name.front() != u'/') {
        // The first time the contents hold the closing tag, they end with it.
        const QString closing = QStringLiteral("</") + name + u'>';
        while (Position <= n) {
            const QChar c = Text[Position - 1];
            ++Position;
            Contents += c;
            if (c == u'>' && Contents.size() >= closing.size() &&
                AsciiEqualIgnoreCase(QStringView(Contents).right(closing.size()), closing)) {
                Contents.chop(closing.size());
                break;
            }
        }
    }
    return result;
}

int DetectNextTagInString(const QString& Text, int& StartPos, int& EndPos,
                          const QStringList& TagList, QString& Attributes, bool& IsEndTag) {
    Attributes.clear();
    IsEndTag = false;
    const int highest = static_cast<int>(TagList.size()) - 1;
    const int n = static_cast<int>(Text.size());
    if (n == 0)
        return highest;
    if (StartPos < 1)
        StartPos = 1;
    if (StartPos > n)
        StartPos = n;

    while (StartPos < n && Text[StartPos - 1] != u'<')
        ++StartPos;
    EndPos = std::min(StartPos + 1, n);
    while (EndPos < n && Text[EndPos - 1] != u'>')
        ++EndPos;
    QString tag = Text.mid(StartPos, std::max(0, EndPos - StartPos - 1)).left(255);

    const qsizetype blank = tag.indexOf(kBlank);
    QString name;
    if (tag.endsWith(u'/')) {
        if (blank >= 0) {
            Attributes = StripLTBlanks(tag.mid(blank + 1, tag.size() - blank - 2));
            name = tag.left(blank);
        } else {
            Attributes = tag.left(tag.size() - 1);
            name = tag;
        }
    } else if (blank >= 0) {
        Attributes = StripLTBlanks(tag.mid(blank + 1));
        name = tag.left(blank);
    } else {
        name = tag;
    }

    name = AsciiLowerCopy(name);
    IsEndTag = name.startsWith(u'/');
    if (IsEndTag)
        name.remove(0, 1);
    return TagIndex(name, TagList);
}
