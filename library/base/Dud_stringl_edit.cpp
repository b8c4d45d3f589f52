// Dud_stringl: string editing and character classes.

#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace dud_stringl;

namespace {

QString Blanks(qsizetype n) {
    return n > 0 ? QString(n, kBlank) : QString();
}

int ClampWidth(int width) {
    return std::clamp(width, 0, 255);
}

// The text with every character that keep() rejects replaced by '_'.
template <typename Keep> QString ReduceChars(const QString& s, Keep keep) {
    QString r = s;
    for (QChar& c : r)
        if (!keep(c))
            c = u'_';
    return r;
}

// The set of codes 0..255 a character list names, after its class codes are
// expanded. Expansions never form a new code, so the passes end.
std::bitset<256> CharSetOf(QString list) {
    static const std::array<std::pair<QString, QString>, 5> codes = [] {
        QString lower, upper, low, high;
        for (char16_t c = u'a'; c <= u'z'; ++c) {
            lower += QChar(c);
            upper += QChar(c - 32);
        }
        for (char16_t c = 0; c < 32; ++c)
            low += QChar(c);
        for (char16_t c = 128; c < 256; ++c)
            high += QChar(c);
        return std::array<std::pair<QString, QString>, 5>{{
            {QStringLiteral("//dig"), QStringLiteral("0123456789")},
            {QStringLiteral("//lc"), lower},
            {QStringLiteral("//uc"), upper},
            {QStringLiteral("//31dwn"), low},
            {QStringLiteral("//128up"), high},
        }};
    }();
    for (bool expanded = true; expanded;) {
        expanded = false;
        for (const auto& [code, chars] : codes) {
            const qsizetype at = list.indexOf(code);
            if (at >= 0) {
                list.replace(at, code.size(), chars);
                expanded = true;
            }
        }
    }
    std::bitset<256> set;
    for (const QChar c : list)
        if (c.unicode() < 256)
            set.set(c.unicode());
    return set;
}

bool InSet(const std::bitset<256>& set, QChar c) {
    return c.unicode() < 256 && set[c.unicode()];
}

} // namespace

// ---------------------------------------------------------------------------
// Trimming and ensuring

QString StripLTBlanks(const QString& Instring) {
    qsizetype first = 0, last = Instring.size() - 1;
    while (first <= last && Instring[first] == kBlank)
        ++first;
    while (last >= first && Instring[last] == kBlank)
        --last;
    return Instring.mid(first, last - first + 1);
}

QString StripLeadingBlanks(const QString& Instring) {
    qsizetype first = 0;
    while (first + 1 < Instring.size() && Instring[first] == kBlank)
        ++first;
    return Instring.mid(first);
}

QString StripTrailingBlanks(const QString& Instring) {
    qsizetype len = Instring.size();
    while (len > 1 && Instring[len - 1] == kBlank)
        --len;
    return Instring.left(len);
}

QString StripTrailingChars(QChar c, const QString& Instring) {
    qsizetype len = Instring.size();
    while (len > 1 && Instring[len - 1] == c)
        --len;
    return Instring.left(len);
}

QString StripLeadingChars(QChar c, const QString& Instring) {
    qsizetype first = 0;
    while (first < Instring.size() && Instring[first] == c)
        ++first;
    return Instring.mid(first);
}

QString EnsureTrailingBkSlash(const QString& Instring) {
    return EnsureTrailingChar(u'\\', Instring);
}

QString EnsureTrailingChar(QChar c, const QString& Instring) {
    if (Instring.isEmpty() || Instring.back() == c)
        return Instring;
    return Instring + c;
}

QString EnsureLeadingChar(QChar c, const QString& Instring) {
    if (Instring.isEmpty() || Instring.front() == c)
        return Instring;
    return c + Instring;
}

// ---------------------------------------------------------------------------
// Replacing and removing

QString ReplaceCharInString(const QString& Instring, QChar OldChar, QChar NewChar) {
    QString r = Instring;
    r.replace(OldChar, NewChar);
    return r;
}

QString ReplaceStringInString(const QString& Instring, const QString& SearchStr,
                              const QString& ReplaceStr, bool IgnoreCase) {
    if (SearchStr.isEmpty())
        return Instring;
    // Matches found in the (possibly folded) search copy are taken over from
    // the original text.
    const SearchPair pair(SearchStr, Instring, IgnoreCase);
    const QStringView text = pair.Text(), search = pair.Needle();
    qsizetype from = 0;
    qsizetype at = FindFrom(text, search, from);
    if (at < 0)
        return Instring;
    QString r;
    r.reserve(Instring.size());
    while (at >= 0) {
        r.append(QStringView(Instring).sliced(from, at - from));
        r.append(ReplaceStr);
        from = at + search.size();
        at = FindFrom(text, search, from);
    }
    r.append(QStringView(Instring).sliced(from));
    return r;
}

QString RemoveCharInString(const QString& Instring, QChar c) {
    QString r = Instring;
    r.remove(c);
    return r;
}

QString RemoveMultiChars(const QString& Instring, QChar c) {
    QString r;
    r.reserve(Instring.size());
    for (qsizetype i = 0; i < Instring.size(); ++i)
        if (Instring[i] != c || i == 0 || Instring[i - 1] != c)
            r += Instring[i];
    return r;
}

QString RemoveControlChars(const QString& Instring) {
    QString r;
    r.reserve(Instring.size());
    for (const QChar c : Instring)
        if (c.unicode() >= 32)
            r += c;
    return r;
}

QString ReduceStringToAZ09(const QString& Instring) {
    return ReduceChars(Instring, [](QChar c) { return IsDigitLetter(c); });
}

QString ReduceStringToFN83CompliantChars(const QString& Instring) {
    static const std::bitset<256> allowed = [] {
        std::bitset<256> set;
        for (const char c : std::string_view("!#$%&'()-.^_{}~@`"))
            set.set(static_cast<unsigned char>(c));
        return set;
    }();
    return ReduceChars(Instring, [](QChar c) {
        return IsDigitLetter(c) || (c.unicode() < 128 && allowed[c.unicode()]);
    });
}

QString ExpandDiphthongs(const QString& Instring) {
    QString r;
    r.reserve(Instring.size() + 8);
    for (qsizetype i = 0; i < Instring.size(); ++i) {
        const QChar c = Instring[i];
        switch (c.unicode()) {
        case 0xE4:
            r += u"ae";
            break;
        case 0xF6:
            r += u"oe";
            break;
        case 0xFC:
            r += u"ue";
            break;
        case 0xDF:
            r += u"ss";
            break;
        case 0xB5:
            r += u'u';
            break;
        case 0xC4:
        case 0xD6:
        case 0xDC: {
            r += c.unicode() == 0xC4 ? u'A' : c.unicode() == 0xD6 ? u'O' : u'U';
            const bool lowerNext =
                i + 1 < Instring.size() && Instring[i + 1] >= u'a' && Instring[i + 1] <= u'z';
            r += lowerNext ? u'e' : u'E';
            break;
        }
        default:
            r += c;
            break;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Building and shaping

QString MultiChar(QChar c, int Count) {
    return QString(std::clamp(Count, 1, 255), c);
}

QString LeftString(const QString& Instring, int Width) {
    const int w = ClampWidth(Width);
    if (Instring.size() >= w)
        return Instring.left(w);
    return Instring + Blanks(w - Instring.size());
}

QString RightString(const QString& Instring, int Width) {
    const int w = ClampWidth(Width);
    if (Instring.size() >= w)
        return Instring.left(w);
    return Blanks(w - Instring.size()) + Instring;
}

QString CenterString(const QString& Instring, int Width) {
    const int w = ClampWidth(Width);
    if (Instring.size() >= w)
        return Instring.left(w);
    const qsizetype left = (w - Instring.size()) / 2;
    return Blanks(left) + Instring + Blanks(w - Instring.size() - left);
}

QString AbbrevString(const QString& Instring, int MaxLeng) {
    if (Instring.size() <= MaxLeng)
        return Instring;
    return Instring.left(std::max<qsizetype>(qsizetype(MaxLeng) - 2, 0)) + QStringLiteral("..");
}

QString SortableNumericString(const QString& Instring, QChar c, int Pos) {
    const QString s = StripLTBlanks(Instring);
    const qsizetype at = s.indexOf(c);
    if (at < 0)
        return Blanks(Pos) + s;
    return Blanks(Pos - (at + 1)) + s;
}

QString ReverseString(const QString& Instring) {
    QString r = Instring;
    std::reverse(r.begin(), r.end());
    return r;
}

QString CapitalizeString(const QString& Instring) {
    QString r = Instring;
    bool inWord = false;
    for (QChar& c : r) {
        const bool wordChar = IsDigitLetter(c) || c.unicode() > 127;
        if (wordChar && !inWord)
            c = AsciiUpper(c);
        inWord = wordChar;
    }
    return r;
}

QString ChangeCase(const QString& Instring) {
    QString r = Instring;
    for (QChar& c : r) {
        const QChar upper = c.toUpper();
        c = c == upper ? c.toLower() : upper;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Character classes

bool IsUmlaut(QChar c) {
    switch (c.unicode()) {
    case 0xE4:
    case 0xF6:
    case 0xFC:
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
        return true;
    default:
        return false;
    }
}

bool TestAllChar(const QString& Instring, QChar c) {
    return !Instring.isEmpty() &&
           std::all_of(Instring.begin(), Instring.end(), [c](QChar x) { return x == c; });
}

bool IsAbbreviation(const QString& Instring) {
    int longestRun = 0, run = 0, lowerOrDigits = 0;
    for (const QChar c : Instring) {
        if (c >= u'A' && c <= u'Z') {
            longestRun = std::max(longestRun, ++run);
            continue;
        }
        run = 0;
        if (IsDigit(c) || (c >= u'a' && c <= u'z'))
            ++lowerOrDigits;
    }
    return longestRun >= 2 && lowerOrDigits < longestRun;
}

bool EqualAnsiStrings(const QString& s1, const QString& s2) {
    auto untilNul = [](const QString& s) {
        const qsizetype nul = s.indexOf(QChar(0));
        return nul < 0 ? QStringView(s) : QStringView(s).first(nul);
    };
    return untilNul(s1).compare(untilNul(s2), Qt::CaseInsensitive) == 0;
}

bool StringContains(const QString& Instring, const QString& CharList) {
    if (Instring.isEmpty())
        return false;
    const std::bitset<256> set = CharSetOf(CharList);
    return std::any_of(Instring.begin(), Instring.end(), [&set](QChar c) { return InSet(set, c); });
}

bool StringContainsOtherThan(const QString& Instring, const QString& CharList) {
    if (Instring.isEmpty())
        return false;
    const std::bitset<256> set = CharSetOf(CharList);
    return std::any_of(Instring.begin(), Instring.end(),
                       [&set](QChar c) { return !InSet(set, c); });
}
