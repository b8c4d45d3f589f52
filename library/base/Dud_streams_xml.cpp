// Tag readers and the attribute parser of the XML-like object files, and the
// entity coding of their text.

#include "Dud_streams.h"

#include "Dud_stringl_ascii.h"
#include "Dud_stringl_tags_detail.h"

#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <QIODevice>

#include <type_traits>
#include <variant>

using dud_stringl::AsciiEqualIgnoreCase;
using dud_stringl::AsciiLowerCopy;

namespace {

// One character at a time from a stream: each byte is the character of its code. What is
// read is held as the stream's owner allows.
struct TStreamChars {
    QIODevice& Stream;
    std::uint64_t Read = 0;
    bool Next(QChar& c) {
        char b = 0;
        if (!Stream.getChar(&b))
            return false;
        c = QChar(static_cast<unsigned char>(b));
        ++Read;
        return true;
    }
    void Holding(qsizetype) const {}
};

// One character at a time from a text file. A tag's text, or an element's contents, of more
// than MaxLineBytes raises "Line too long", as a line does.
struct TTextFileChars {
    TTextFile& File;
    std::uint64_t Read = 0;
    bool Next(QChar& c) {
        if (File.Eof())
            return false;
        c = File.ReadChar();
        ++Read;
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
    t.reserve(64); // most tags fit, so the text is not moved as it grows
    do {
        t.resize(0);
        QChar c;
        do {
            if (!src.Next(c))
                return false;
        } while (c != u'<');
        do {
            if (!src.Next(c))
                return false;
            t += c;
            if (c != u'>')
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

// The length of the closing tag of the element Name.
qsizetype ClosingTagSize(const QString& name) {
    return name.size() + 3;
}

// Reads an element's contents up to its closing tag (found without regard to
// case), which is consumed and cut off. False when the data ends first; the
// contents then hold everything read. What is held beyond the contents is the
// room of the closing tag, so the bound is on the contents alone.
template <class Chars> bool ReadContents(Chars& src, const QString& name, QString& contents) {
    const qsizetype closing = ClosingTagSize(name);
    contents.reserve(32);
    QChar c;
    while (src.Next(c)) {
        contents += c;
        if (c == u'>' && dud_stringl::EndsWithClosingTag(contents, name)) {
            contents.chop(closing);
            return true;
        }
        src.Holding(contents.size() - (closing - 1));
    }
    src.Holding(contents.size());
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
// contents, index), which gets the tag's index in the list.
template <class Chars, class ReadBody>
int ReadNextTagWith(Chars& src, const std::vector<QString>& tagList, QString& attributes,
                    QString& contents, ReadBody readContents) {
    attributes.clear();
    contents.clear();
    QString t;
    if (!ReadTagText(src, true, t))
        return int(tagList.size()) - 1;
    QString name;
    const bool empty = SplitTag(t, name, attributes);
    const int index = IndexInTagList(tagList, name);
    if (!empty && !name.isEmpty() && !name.startsWith(u'/'))
        readContents(src, name, contents, index);
    return index;
}

template <class Chars>
int ReadNextTag(Chars& src, const std::vector<QString>& tagList, QString& attributes,
                QString& contents) {
    return ReadNextTagWith(
        src, tagList, attributes, contents,
        [](Chars& s, const QString& name, QString& c, int) { ReadContents(s, name, c); });
}

// The contents of a one-line element: up to and including the next '>', cut before
// their first "</". Bounded as ReadContents, the closing tag's room aside: the contents
// whole, or with PerLine each line of them (a line feed ends a line; a carriage return
// before it is no part of the line).
template <bool PerLine, class Chars>
void ReadLineContents(Chars& src, const QString& name, QString& contents, int) {
    const qsizetype room = ClosingTagSize(name) - 1;
    qsizetype lineStart = 0;
    QChar c;
    while (src.Next(c)) {
        contents += c;
        if (c == u'>')
            break;
        if (PerLine && c == u'\n') {
            const qsizetype end = contents.size() - 1;
            const bool cr = end > lineStart && contents[end - 1] == u'\r';
            src.Holding(end - lineStart - (cr ? 1 : 0));
            lineStart = contents.size();
        } else {
            src.Holding(contents.size() - lineStart - room);
        }
    }
    const qsizetype end = contents.indexOf(QStringLiteral("</"));
    if (end >= 0)
        contents.truncate(end);
    src.Holding(contents.size() - (PerLine ? contents.lastIndexOf(u'\n') + 1 : 0));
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
    return ReadNextTagWith(src, TagList, Attributes, Contents,
                           ReadLineContents<false, TTextFileChars>);
}

int ReadNextTextTagInTextFile(TTextFile& F, const std::vector<QString>& TagList,
                              QString& Attributes, QString& Contents) {
    TTextFileChars src{F};
    return ReadNextTagWith(src, TagList, Attributes, Contents,
                           ReadLineContents<true, TTextFileChars>);
}

// ---------------------------------------------------------------------------
// Elements read tag by tag

struct TXmlTagReader::TState {
    std::variant<TStreamChars, TTextFileChars> Source;
    // The entered element: its closing tag, and the characters read ahead of its contents
    // from At on, which start at a '<' that may begin that tag (no more than its length).
    bool Inside = false;
    QString Closing;
    QString Ahead;
    qsizetype At = 0;
};

namespace {

// The characters of the entered element's contents, from its source, up to its closing tag,
// which is consumed, or the end of the data. Only at a '<' is the source read ahead, as far
// as the closing tag is long, to tell whether that tag begins there.
template <class Chars> struct TElementChars {
    Chars& Src;
    TXmlTagReader::TState& State;

    bool Next(QChar& c) {
        if (AtEnd())
            return false;
        c = State.Ahead[State.At++];
        return true;
    }
    bool AtEnd() {
        TXmlTagReader::TState& s = State;
        if (!s.Inside)
            return true;
        if (s.At == s.Ahead.size()) {
            s.Ahead.resize(0);
            s.At = 0;
            QChar c;
            if (!Src.Next(c))
                return End();
            s.Ahead += c;
        }
        if (s.Ahead[s.At] != u'<')
            return false;
        QChar c;
        while (s.Ahead.size() - s.At < s.Closing.size() && Src.Next(c))
            s.Ahead += c;
        if (s.Ahead.size() - s.At >= s.Closing.size() &&
            AsciiEqualIgnoreCase(QStringView(s.Ahead).sliced(s.At, s.Closing.size()), s.Closing))
            return End();
        return false;
    }
    void Holding(qsizetype held) const { Src.Holding(held); }

private:
    bool End() {
        State.Inside = false;
        State.Ahead.clear();
        State.At = 0;
        return true;
    }
};

} // namespace

TXmlTagReader::TXmlTagReader(QIODevice& Stream)
    : F(new TState{TStreamChars{Stream}, false, {}, {}, 0}) {}

TXmlTagReader::TXmlTagReader(TTextFile& File)
    : F(new TState{TTextFileChars{File}, false, {}, {}, 0}) {}

TXmlTagReader::~TXmlTagReader() = default;

int TXmlTagReader::ReadTag(const std::vector<QString>& TagList, bool (*Enters)(int),
                           QString& Attributes, QString& Contents) {
    LeaveElement();
    return std::visit(
        [&](auto& src) {
            return ReadNextTagWith(src, TagList, Attributes, Contents,
                                   [&](auto& s, const QString& name, QString& c, int index) {
                                       if (!Enters(index)) {
                                           ReadContents(s, name, c);
                                           return;
                                       }
                                       F->Inside = true;
                                       F->Closing = QStringLiteral("</") + name + u'>';
                                   });
        },
        F->Source);
}

int TXmlTagReader::ReadInnerTag(const QStringList& TagList, QString& Attributes,
                                QString& Contents) {
    return std::visit(
        [&](auto& src) {
            TElementChars<std::remove_reference_t<decltype(src)>> chars{src, *F};
            return dud_stringl::ReadTagAsInString(chars, TagList, Attributes, Contents);
        },
        F->Source);
}

void TXmlTagReader::LeaveElement() {
    std::visit(
        [&](auto& src) {
            TElementChars<std::remove_reference_t<decltype(src)>> chars{src, *F};
            QChar c;
            while (chars.Next(c)) {
            }
        },
        F->Source);
}

std::uint64_t TXmlTagReader::CharsRead() const {
    return std::visit([](const auto& src) { return src.Read; }, F->Source);
}

QString ScanForXMLAttrib(const QString& AttribText, const QString& AttribName) {
    enum TState { stName, stAfterEquals, stQuoted, stUnquoted };
    const QString wanted = AttribName.trimmed();
    const QStringView text(AttribText);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A pair's name and value are each a run of the text: the name up to the '=', the
        // value inside its quotes or up to a blank.
        const qsizetype nameFrom = i;
        qsizetype nameTo = n, valueFrom = 0, valueTo = 0;
        TState state = stName;
        bool pairEnded = false;
        for (; i < n && !pairEnded; ++i) {
            const QChar c = text[i];
            switch (state) {
            case stName:
                if (c == u'=') {
                    nameTo = i;
                    state = stAfterEquals;
                } else if (c == u'"') {
                    return {}; // a quote within a name: malformed
                }
                break;
            case stAfterEquals:
                if (c == u'"') {
                    valueFrom = valueTo = i + 1;
                    state = stQuoted;
                } else if (c == u'=') {
                    return {};
                } else if (c != u' ') {
                    valueFrom = i;
                    valueTo = i + 1;
                    state = stUnquoted;
                }
                break;
            case stQuoted:
                if (c == u'"')
                    pairEnded = true;
                else
                    valueTo = i + 1;
                break;
            case stUnquoted:
                if (c == u' ' || c == u'"')
                    pairEnded = true;
                else if (c == u'=')
                    return {};
                else
                    valueTo = i + 1;
                break;
            }
        }
        if (AsciiEqualIgnoreCase(text.sliced(nameFrom, nameTo - nameFrom).trimmed(), wanted))
            return valueTo > valueFrom
                       ? DecodeXMLText(text.sliced(valueFrom, valueTo - valueFrom).toString())
                       : QString();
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
