// Dud_stringl: reading the XML-like tags of the library's object files out of
// a string held in memory.

#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "Dud_stringl_tags_detail.h"

#include <algorithm>

using namespace dud_stringl;

namespace {

// The characters of a string from a 1-based position, which they move on.
struct TStringChars {
    const QString& Text;
    int& Position;
    bool Next(QChar& c) {
        if (AtEnd())
            return false;
        c = Text[Position - 1];
        ++Position;
        return true;
    }
    bool AtEnd() const { return Position < 1 || Position > Text.size(); }
    void Holding(qsizetype) const {}
};

} // namespace

int ReadNextTagInString(const QString& Text, int& Position, const QStringList& TagList,
                        QString& Attributes, QString& Contents) {
    if (Position < 1 && !Text.isEmpty())
        Position = 1; // an empty text leaves it as it is
    TStringChars chars{Text, Position};
    return ReadTagAsInString(chars, TagList, Attributes, Contents);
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
