// Dud_stringl: searching, splitting and parsing.

#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include <algorithm>
#include <climits>
#include <string_view>

using namespace dud_stringl;

namespace {

constexpr char16_t kLF = 10;
constexpr char16_t kCR = 13;

std::bitset<256> MakeWordSeps() {
    std::bitset<256> set;
    for (const int code : {0, 10, 13, 32})
        set.set(code);
    for (const char c : std::string_view("\"#%'()*+,-./:;<=>[\\]{}"))
        set.set(static_cast<unsigned char>(c));
    return set;
}

bool IsWordSep(QChar c) {
    return c.unicode() < 256 && WordSeps[c.unicode()];
}

int ToPos(qsizetype index) {
    return static_cast<int>(std::min<qsizetype>(index, INT_MAX));
}

// Where field Ix lies in a text, and how much of the text the searches looked
// at: characters from Examined on did not influence the answer.
struct FieldSpan {
    bool Found = false;
    qsizetype Start = 0;
    qsizetype End = 0;
    qsizetype Examined = 0;
};

FieldSpan LocateField(QStringView text, int ix, QStringView delim) {
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (int i = 0; i < ix; ++i) {
        const qsizetype d = FindFrom(text, delim, pos);
        if (d < 0)
            return {false, 0, 0, n};
        pos = d + delim.size();
        if (pos >= n) // the delimiter ended the text: the field is empty
            return {false, 0, 0, n};
    }
    // The field runs to the next delimiter at or after its start; one right at
    // the start makes it empty.
    const qsizetype d = FindFrom(text, delim, pos);
    if (d < 0)
        return {true, pos, n, n};
    return {true, pos, d, d + delim.size()};
}

// Occurrences of needle in text from index from, without overlap; calls
// visit(index) for each until it returns false.
template <typename Visit>
void ScanOccurrences(QStringView text, QStringView needle, qsizetype from, Visit visit) {
    for (;;) {
        const qsizetype d = FindFrom(text, needle, from);
        if (d < 0 || !visit(d))
            return;
        from = d + needle.size();
    }
}

// Index of the first c or code 0 in p[from, n), or n when there is none.
qsizetype FindCharOrNul(const char16_t* p, qsizetype from, qsizetype n, char16_t c) {
    // Fields are short: a plain loop beats vector compares here.
    for (qsizetype i = from; i < n; ++i)
        if (p[i] == c || p[i] == 0)
            return i;
    return n;
}

// ExtractSubString for a one-character delimiter other than code 0, in one
// pass per field that also stops at a code 0 (the catalogue's road).
QString ExtractFieldAtChar(const QString& text, int ix, char16_t delim) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (; ix > 0; --ix) {
        const qsizetype d = FindCharOrNul(p, start, n, delim);
        if (d >= n || p[d] == 0)
            return {};
        start = d + 1;
    }
    const qsizetype end = FindCharOrNul(p, start, n, delim);
    if (end <= start)
        return {};
    return QString(reinterpret_cast<const QChar*>(p + start), end - start);
}

} // namespace

const std::bitset<256> WordSeps = MakeWordSeps();

QString ExtractSubString(const QString& Instring, int Ix, const QString& Delim) {
    if (Ix < 0 || Delim.isEmpty())
        return {};
    if (Delim.size() == 1 && Delim[0].unicode() != 0)
        return ExtractFieldAtChar(Instring, Ix, Delim[0].unicode());
    QStringView text(Instring);
    FieldSpan f = LocateField(text, Ix, Delim);
    // A code 0 ends the text; only one inside the part the searches examined
    // can change the answer, so the common case scans no further.
    const qsizetype nul = text.first(f.Examined).indexOf(QChar(0));
    if (nul >= 0) {
        text = text.first(nul);
        f = LocateField(text, Ix, Delim);
    }
    if (!f.Found || f.End <= f.Start)
        return {};
    return text.sliced(f.Start, f.End - f.Start).toString();
}

int NumberedPos(const QString& SubStr, const QString& InStr, int StartPos, int Occurrence,
                bool IgnoreCase) {
    if (Occurrence <= 0 || SubStr.isEmpty())
        return 0;
    const qsizetype from = std::max(StartPos, 1) - 1;
    if (from >= InStr.size())
        return 0;
    const SearchPair search(SubStr, InStr, IgnoreCase);
    int result = 0;
    int seen = 0;
    ScanOccurrences(search.Text(), search.Needle(), from, [&](qsizetype d) {
        if (++seen < Occurrence)
            return true;
        result = ToPos(d + 1);
        return false;
    });
    return result;
}

int PosLast(const QString& SubStr, const QString& Instring) {
    if (SubStr.isEmpty())
        return 0;
    int last = 0;
    ScanOccurrences(Instring, SubStr, 0, [&](qsizetype d) {
        last = ToPos(d + 1);
        return true;
    });
    return last;
}

int CountStringInString(const QString& SubStr, const QString& Instring, bool CaseSensitive) {
    if (SubStr.isEmpty())
        return 0;
    const SearchPair search(SubStr, Instring, !CaseSensitive);
    int count = 0;
    ScanOccurrences(search.Text(), search.Needle(), 0, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

int CountCharInString(QChar c, const QString& Instring, bool CaseSensitive) {
    if (CaseSensitive)
        return ToPos(Instring.count(c));
    const QChar key = AsciiUpper(c);
    return ToPos(std::count_if(Instring.begin(), Instring.end(),
                               [key](QChar x) { return AsciiUpper(x) == key; }));
}

int CountWords(const QString& Instring) {
    int words = 0;
    qsizetype run = 0;
    for (const QChar c : Instring) {
        if (!IsWordSep(c)) {
            ++run;
            continue;
        }
        if (run >= 2)
            ++words;
        run = 0;
    }
    // A word that reaches the end of the text counts as well.
    if (run >= 2)
        ++words;
    return words;
}

int StringIx(const QString& s, const QStringList& List) {
    return StringIx(s, true, List);
}

int StringIx(const QString& s, bool CaseSensitive, const QStringList& List) {
    for (qsizetype i = 0; i < List.size(); ++i) {
        const bool equal = CaseSensitive ? List[i] == s : AsciiEqualIgnoreCase(List[i], s);
        if (equal)
            return ToPos(i + 1);
    }
    return 0;
}

int FindFirstNonBlank(const QString& Instring) {
    for (qsizetype i = 0; i < Instring.size(); ++i)
        if (Instring[i] != u' ')
            return ToPos(i + 1);
    return 0;
}

int FindFirstDigit(const QString& Instring) {
    for (qsizetype i = 0; i < Instring.size(); ++i)
        if (IsDigit(Instring[i]))
            return ToPos(i + 1);
    return 0;
}

namespace {

constexpr int kMaxSearchTokens = 1000;

// Splits at the delimiters that splitAt accepts; the last token keeps the rest.
template <typename SplitAt>
int SplitTokens(QStringView text, QStringView delim, TOpenStringArray& tokens, SplitAt splitAt) {
    tokens.clear();
    if (!delim.isEmpty()) {
        while (tokens.size() < kMaxSearchTokens - 1) {
            const qsizetype d = splitAt(text);
            if (d < 0)
                break;
            tokens.push_back(text.first(d).toString());
            text = text.sliced(d + delim.size());
        }
    }
    tokens.push_back(text.toString());
    return static_cast<int>(tokens.size());
}

} // namespace

int Tokenize(const QString& Instring, const QString& Delim, TOpenStringArray& Tokens) {
    const QStringView delim(Delim);
    return SplitTokens(Instring, delim, Tokens,
                       [delim](QStringView rest) { return FindFrom(rest, delim, 0); });
}

int Tokenize(const QString& Instring, const QString& Delim, QChar EscChar,
             TOpenStringArray& Tokens) {
    const QStringView delim(Delim);
    const int count = SplitTokens(Instring, delim, Tokens, [delim, EscChar](QStringView rest) {
        qsizetype d = FindFrom(rest, delim, 0);
        while (d > 0 && rest[d - 1] == EscChar)
            d = FindFrom(rest, delim, d + 1);
        return d;
    });
    const QString doubled(2, EscChar);
    const QString single(EscChar);
    const QString escapedDelim = single + Delim;
    for (QString& token : Tokens) {
        if (!token.contains(EscChar))
            continue;
        token.replace(doubled, single, Qt::CaseSensitive);
        // With an empty delimiter there is nothing escaped to restore.
        if (!Delim.isEmpty())
            token.replace(escapedDelim, Delim, Qt::CaseSensitive);
    }
    return count;
}

bool ParseQuotedName(QChar c, QChar QuoteChar, QString& Name, TQuotedStrState& State) {
    const bool blank = c.unicode() <= 32;
    const bool quote = c == QuoteChar;
    auto endOfName = [&State] {
        State = vsStart;
        return true;
    };
    switch (State) {
    case vsStart:
        if (blank)
            break;
        if (quote) {
            State = vs1stQuote;
            break;
        }
        Name += c;
        State = vsNormal;
        break;
    case vs1stQuote:
        if (blank) {
            if (c.unicode() < 32)
                return endOfName();
            Name += c;
            State = vsQuote;
        } else if (quote) {
            Name += c; // a quote right after the opening one is a literal quote
            State = vsNormal;
        } else {
            Name += c;
            State = vsQuote;
        }
        break;
    case vsQuote:
        if (quote)
            State = vsNormal;
        else
            Name += c;
        break;
    case vsNormal:
        if (blank)
            return endOfName();
        if (quote)
            State = vs1stQuote;
        else
            Name += c;
        break;
    default:
        State = vsStart;
        break;
    }
    return false;
}

QString ExtractParam(const QString& ParName, int StartPos, QChar AssignChar, QChar SepChar,
                     const QString& Instring) {
    enum Scan { ItemName, QuotedItemName, Value, QuotedValue, ValueEnded };
    constexpr QChar quote = u'"';
    QString itemName, value;
    Scan state = ItemName;
    for (qsizetype i = std::max(StartPos, 1) - 1; i < Instring.size(); ++i) {
        const QChar c = Instring[i];
        if (state == ValueEnded) {
            if (AsciiEqualIgnoreCase(itemName, ParName))
                break;
            itemName.clear();
            value.clear();
            if (c == quote)
                state = QuotedItemName;
            else if (c == SepChar || c == AssignChar)
                state = ItemName;
            else {
                itemName += c;
                state = ItemName;
            }
            continue;
        }
        switch (state) {
        case ItemName:
            if (c == quote)
                state = QuotedItemName;
            else if (c == SepChar) {
                itemName.clear();
                value.clear();
            } else if (c == AssignChar)
                state = Value;
            else
                itemName += c;
            break;
        case QuotedItemName:
            if (c == quote)
                state = ItemName;
            else
                itemName += c;
            break;
        case Value:
            if (c == quote)
                state = QuotedValue;
            else if (c == SepChar || c == AssignChar)
                state = ValueEnded;
            else
                value += c;
            break;
        case QuotedValue:
            if (c == quote)
                state = Value;
            else
                value += c;
            break;
        case ValueEnded:
            break;
        }
    }
    return AsciiEqualIgnoreCase(itemName, ParName) ? value : QString();
}

QString ExtractWordFromString(const QString& Instring, int Pos) {
    int start = 0, end = 0;
    return ExtractWordFromString(Instring, Pos, start, end);
}

QString ExtractWordFromString(const QString& Instring, int Pos, int& WordStart, int& WordEnd) {
    WordStart = 0;
    WordEnd = 0;
    if (Pos < 1 || Pos > Instring.size())
        return {};
    const qsizetype p = Pos - 1;
    if (IsWordSep(Instring[p])) {
        WordStart = WordEnd = Pos;
        return Instring.sliced(p, 1);
    }
    qsizetype first = p, last = p;
    while (first > 0 && !IsWordSep(Instring[first - 1]))
        --first;
    while (last + 1 < Instring.size() && !IsWordSep(Instring[last + 1]))
        ++last;
    WordStart = ToPos(first + 1);
    WordEnd = ToPos(last + 1);
    return Instring.sliced(first, last - first + 1);
}

QString ReadLnString(const QString& Instring, int& Pos, bool& EoT, int LineEndMode) {
    EoT = false;
    QString line;
    qsizetype i = std::max(Pos, 1) - 1;
    QChar prev = QChar(0); // the previous character read by this call
    for (;;) {
        if (i >= Instring.size()) {
            EoT = true;
            break;
        }
        const QChar c = Instring[i++];
        bool lineEnd = false;
        switch (LineEndMode) {
        case 0:
            lineEnd = c == kLF;
            break;
        case 1:
            lineEnd = c == kCR;
            break;
        case 2:
            lineEnd = c == kLF || c == kCR;
            break;
        case 3:
            lineEnd = c == kCR && prev == kLF;
            break;
        case 4:
            lineEnd = c == kLF && prev == kCR;
            break;
        default:
            break;
        }
        if (c.unicode() >= 32)
            line += c;
        if (lineEnd)
            break;
        prev = c;
    }
    Pos = ToPos(i + 1);
    return line;
}

void TextLineCoords(const QString& Instring, int Pos, int& Column, int& Line) {
    if (Pos < 1 || Pos > Instring.size()) {
        Column = -1;
        Line = -1;
        return;
    }
    int line = 0, column = 0;
    for (qsizetype i = 0; i < Pos; ++i) {
        const QChar c = Instring[i];
        if (c == kLF) {
            ++line;
            column = 0;
        } else if (c.unicode() >= 32) {
            ++column;
        }
    }
    Column = column;
    Line = line;
}
