// Tag readers and the attribute parser of the XML-like object files, and the
// entity coding of their text.

#include "Dud_streams.h"

#include "Dud_stringl_ascii.h"

#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <QIODevice>

using dud_stringl::AsciiEqualIgnoreCase;
using dud_stringl::AsciiLowerCopy;

namespace {

// One character at a time from a stream: each byte is the character of its code. What is
// read is held as the stream's owner allows.
struct TStreamChars {
    QIODevice& Stream;
    bool Next(QChar& c) {
        char b = 0;
        if (!Stream.getChar(&b))
            return false;
        c = QChar(static_cast<unsigned char>(b));
        return true;
    }
    void Holding(qsizetype) const {}
};

// One character at a time from a text file. A tag, or an element's contents, of more than
// MaxLineBytes raises "Line too long", as a line does.
struct TTextFileChars {
    TTextFile& File;
    bool Next(QChar& c) {
        if (File.Eof())
            return false;
        c = File.ReadChar();
        return true;
    }
    void Holding(qsizetype held) const {
        if (held > MaxLineBytes)
            RaiseLineTooLong(File.FileName());
    }
};

// Reads the text of the next tag, from after its "<" up to and including its
// ">". False when the data ends before a whole tag was read.
template <class Chars> bool ReadTagText(Chars& src, bool skipComments, QString& t) {
    do {
        t.clear();
        QChar c;
        do {
            if (!src.Next(c))
                return false;
        } while (c != u'<');
        do {
            if (!src.Next(c))
                return false;
            t += c;
            src.Holding(t.size());
        } while (c != u'>');
    } while (skipComments && t.startsWith(u'!'));
    return true;
}

// Splits a tag's text into its name and attributes; true for an empty element
// ("/>"). An empty element needs a blank before its "/>" to have a name.
bool SplitTag(const QString& t, QString& name, QString& attributes) {
    const qsizetype blank = t.indexOf(u' ');
    const qsizetype emptyEnd = t.lastIndexOf(QStringLiteral("/>"));
    if (emptyEnd >= 0) {
        name = blank >= 0 ? t.left(blank) : QString();
        const qsizetype from = blank + 1;
        attributes = emptyEnd > from ? t.mid(from, emptyEnd - from).trimmed() : QString();
        return true;
    }
    if (blank >= 0) {
        name = t.left(blank);
        attributes = t.mid(blank + 1, t.size() - 1 - (blank + 1)).trimmed();
    } else {
        name = t.chopped(1);
        attributes.clear();
    }
    return false;
}

// Reads an element's contents up to its closing tag (found without regard to
// case), which is consumed and cut off. False when the data ends first; the
// contents then hold everything read.
template <class Chars> bool ReadContents(Chars& src, const QString& name, QString& contents) {
    const QString closing = QStringLiteral("</") + name + u'>';
    QChar c;
    while (src.Next(c)) {
        contents += c;
        src.Holding(contents.size());
        if (c == u'>' && contents.size() >= closing.size() &&
            AsciiEqualIgnoreCase(QStringView(contents).right(closing.size()), closing)) {
            contents.chop(closing.size());
            return true;
        }
    }
    return false;
}

int IndexInTagList(const std::vector<QString>& tagList, const QString& name) {
    const int last = int(tagList.size()) - 1;
    const QString lowered = AsciiLowerCopy(name);
    for (int i = 0; i < last; ++i)
        if (tagList[std::size_t(i)] == lowered)
            return i;
    return last;
}

// Reads the next tag; a start tag's contents are then read by readContents(src, name,
// contents).
template <class Chars, class ReadBody>
int ReadNextTagWith(Chars& src, const std::vector<QString>& tagList, QString& attributes,
                    QString& contents, ReadBody readContents) {
    attributes.clear();
    contents.clear();
    QString t;
    if (!ReadTagText(src, true, t))
        return int(tagList.size()) - 1;
    QString name;
    if (!SplitTag(t, name, attributes) && !name.isEmpty() && !name.startsWith(u'/'))
        readContents(src, name, contents);
    return IndexInTagList(tagList, name);
}

template <class Chars>
int ReadNextTag(Chars& src, const std::vector<QString>& tagList, QString& attributes,
                QString& contents) {
    return ReadNextTagWith(
        src, tagList, attributes, contents,
        [](Chars& s, const QString& name, QString& c) { ReadContents(s, name, c); });
}

// The contents of a one-line element: up to and including the next '>', cut before
// their first "</".
template <class Chars> void ReadLineContents(Chars& src, const QString&, QString& contents) {
    QChar c;
    while (src.Next(c)) {
        contents += c;
        src.Holding(contents.size());
        if (c == u'>')
            break;
    }
    const qsizetype end = contents.indexOf(QStringLiteral("</"));
    if (end >= 0)
        contents.truncate(end);
}

} // namespace

int ReadNextTagInStream(QIODevice& Stream, const std::vector<QString>& TagList, QString& Attributes,
                        QString& Contents) {
    TStreamChars src{Stream};
    return ReadNextTag(src, TagList, Attributes, Contents);
}

int ReadNextTagInTextFile(TTextFile& F, const std::vector<QString>& TagList, QString& Attributes,
                          QString& Contents) {
    TTextFileChars src{F};
    return ReadNextTag(src, TagList, Attributes, Contents);
}

int ReadNextLineTagInTextFile(TTextFile& F, const std::vector<QString>& TagList,
                              QString& Attributes, QString& Contents) {
    TTextFileChars src{F};
    return ReadNextTagWith(src, TagList, Attributes, Contents, ReadLineContents<TTextFileChars>);
}

QString ScanForXMLAttrib(const QString& AttribText, const QString& AttribName) {
    enum TState { stName, stAfterEquals, stQuoted, stUnquoted };
    const QString wanted = AttribName.trimmed();
    const qsizetype n = AttribText.size();
    qsizetype i = 0;
    while (i < n) {
        QString name, value;
        TState state = stName;
        bool pairEnded = false;
        for (; i < n && !pairEnded; ++i) {
            const QChar c = AttribText[i];
            switch (state) {
            case stName:
                if (c == u'=')
                    state = stAfterEquals;
                else if (c == u'"')
                    return {}; // a quote within a name: malformed
                else
                    name += c;
                break;
            case stAfterEquals:
                if (c == u'"')
                    state = stQuoted;
                else if (c == u'=')
                    return {};
                else if (c != u' ') {
                    value += c;
                    state = stUnquoted;
                }
                break;
            case stQuoted:
                if (c == u'"')
                    pairEnded = true;
                else
                    value += c;
                break;
            case stUnquoted:
                if (c == u' ' || c == u'"')
                    pairEnded = true;
                else if (c == u'=')
                    return {};
                else
                    value += c;
                break;
            }
        }
        if (AsciiEqualIgnoreCase(name.trimmed(), wanted))
            return DecodeXMLText(value);
    }
    return {};
}

int ScanStreamForXMLTag(QIODevice& Stream, const QString& TagName, QString& Attributes,
                        QString& Contents) {
    Attributes.clear();
    Contents.clear();
    TStreamChars src{Stream};
    QString t, name, attributes;
    while (ReadTagText(src, false, t)) {
        const bool empty = SplitTag(t, name, attributes);
        Attributes = attributes;
        if (!AsciiEqualIgnoreCase(name, TagName))
            continue;
        if (empty)
            return 0;
        return ReadContents(src, name, Contents) ? 0 : -2;
    }
    return -1;
}

QString ReadStreamUntilTagList(QIODevice& Stream, const std::vector<QString>& Texts, int& Index) {
    Index = -1;
    std::vector<QString> texts;
    texts.reserve(Texts.size());
    for (const QString& s : Texts)
        texts.push_back(AsciiLowerCopy(s));
    QString result;
    TStreamChars src{Stream};
    QChar c;
    while (src.Next(c)) {
        result += c;
        // Nothing matched before this byte, so an occurrence now ends with it.
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const QString& s = texts[k];
            if (!s.isEmpty() && result.size() >= s.size() &&
                AsciiEqualIgnoreCase(QStringView(result).right(s.size()), s)) {
                Index = int(k);
                return result;
            }
        }
    }
    return result;
}

QString EncodeXMLText(const QString& Text, bool InAttribute) {
    QString r;
    r.reserve(Text.size());
    for (const QChar c : Text) {
        if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else if (c == u'"' && InAttribute)
            r += QStringLiteral("&quot;");
        else
            r += c;
    }
    return r;
}

QString DecodeXMLText(const QString& Text) {
    if (!Text.contains(u'&'))
        return Text;
    static const struct {
        QString Entity;
        QChar Char;
    } entities[] = {{QStringLiteral("&amp;"), u'&'},
                    {QStringLiteral("&lt;"), u'<'},
                    {QStringLiteral("&gt;"), u'>'},
                    {QStringLiteral("&quot;"), u'"'}};
    QString r;
    r.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size();) {
        bool decoded = false;
        if (Text[i] == u'&') {
            for (const auto& e : entities) {
                if (QStringView(Text).mid(i).startsWith(e.Entity)) {
                    r += e.Char;
                    i += e.Entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            r += Text[i++];
    }
    return r;
}
