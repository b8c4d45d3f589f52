// TGrep: compiling and matching the library's small regular expressions.

#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include "OsFiles.h"
#include "RtlTextFile.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

constexpr int kMaxGrepTokens = 64;
constexpr int kMaxChars = 255;
// Raised when an expression needs more tokens, or a literal or group more
// characters, than the token array holds.
constexpr int kErrTooLong = 10;

const char* const kErrorTexts[] = {
    "reg.exp. must not start with $, *, ?, or +",
    "circumflex not allowed here",
    "no character allowed after end of line",
    "empty set",
    "circumflex has to be quoted in set",
    "mismatch of set brackets",
    "minus not allowed here",
    "mismatch of group brackets",
    "*, ?, + have to be applied to groups or sets only",
    "reg.exp. too long",
};

// Replaces every unescaped "\#hh" by the character of hexadecimal code hh
// (only the leading hexadecimal digits of hh count); the four characters are
// always removed. An escaped "\\#hh" is kept as it stands.
QString ResolveHexEscapes(const QString& s) {
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] == u'\\' && i + 3 < n && s[i + 1] == u'#') {
            if (i > 0 && s[i - 1] == u'\\') {
                out += s.mid(i, 4);
            } else {
                int pos = 1;
                out += QChar(static_cast<char16_t>(ScanHex(s.mid(i + 2, 2), pos) & 0xFF));
            }
            i += 4;
            continue;
        }
        out += s[i];
        ++i;
    }
    return out;
}

bool IsMember(const TGrepToken& t, QChar c) {
    const char16_t code = c.unicode();
    return code <= 255 && t.Params[code] == u'*';
}

// Matches the repeated element of a repetition token (a set member, any
// character, or its literal string) at p; next receives the position after it.
bool ElementAt(const TGrepToken& t, const QString& text, int p, int& next) {
    const int len = static_cast<int>(text.size());
    if (t.NumChars < 0) {
        if (p > len || !IsMember(t, text[p - 1]))
            return false;
        next = p + 1;
        return true;
    }
    if (t.NumChars == 0) {
        if (p > len)
            return false;
        next = p + 1;
        return true;
    }
    if (p + t.NumChars - 1 > len)
        return false;
    for (int j = 0; j < t.NumChars; ++j)
        if (text[p - 1 + j] != t.Params[j + 1])
            return false;
    next = p + t.NumChars;
    return true;
}

bool LiteralAt(const TGrepToken& t, const QString& text, int p) {
    if (p + t.NumChars - 1 > static_cast<int>(text.size()))
        return false;
    for (int j = 0; j < t.NumChars; ++j)
        if (text[p - 1 + j] != t.Params[j + 1])
            return false;
    return true;
}

QString SetMembers(const TGrepToken& t) {
    QString s;
    for (int c = 0; c < 256; ++c)
        if (t.Params[c] == u'*')
            s += QChar(static_cast<char16_t>(c));
    return s;
}

QString LiteralChars(const TGrepToken& t) {
    QString s;
    for (int j = 1; j <= t.NumChars && j <= kMaxChars; ++j)
        s += t.Params[j];
    return s;
}

// The compiler of TGrep's expressions: a state machine that reads the expression character by
// character and appends tokens; each state is one step. The first error stops it, its code left
// in Error (the codes index kErrorTexts from 1).
class TRegExpCompiler {
public:
    TRegExpCompiler(const QString& Expression, TRegExp& Tokens, int& Count, int& Error)
        : s(Expression), n(Expression.size()), FTokens(Tokens), FCount(Count), FError(Error) {}

    void Run() {
        while (i < n && FError == 0) {
            const QChar c = s[i];
            switch (FState) {
            case stStart:
                Start(c);
                break;
            case stElement:
            case stAfterSet:
            case stAfterGroup:
                AfterElement(c);
                break;
            case stSetOpen:
                SetOpen(c);
                break;
            case stInSet:
                InSet(c);
                break;
            case stInGroup:
                InGroup(c);
                break;
            case stEnd:
                FError = 3;
                break;
            }
        }
    }

private:
    enum TState {
        stStart,
        stElement,
        stSetOpen,
        stInSet,
        stAfterSet,
        stInGroup,
        stAfterGroup,
        stEnd
    };

    // --- Tokens ---

    TGrepToken& Current() { return FTokens[FCount - 1]; }

    bool NewToken(TGrepTokenAct act, int numChars) {
        if (FCount >= kMaxGrepTokens) {
            FError = kErrTooLong;
            return false;
        }
        ++FCount;
        TGrepToken& t = Current();
        t.Action = act;
        t.NumChars = numChars;
        t.ValidFrom = 0;
        t.Params.fill(QChar(u' '));
        return true;
    }
    bool AddChar(QChar c) {
        TGrepToken& t = Current();
        if (t.NumChars >= kMaxChars) {
            FError = kErrTooLong;
            return false;
        }
        ++t.NumChars;
        t.Params[t.NumChars] = c;
        return true;
    }
    bool NewLiteral(QChar c) { return NewToken(taNormal, 0) && AddChar(c); }
    void AddMember(int code) {
        if (code >= 0 && code <= 255)
            Current().Params[code] = u'*';
        FPrevMember = code;
    }
    void NewSet() {
        FNegate = false;
        FPrevMember = -1;
        NewToken(taSet, -1);
    }

    // Reads the character at i, taking "\c" as the literal c.
    QChar Take() {
        if (s[i] == u'\\' && i + 1 < n) {
            i += 2;
            return s[i - 1];
        }
        ++i;
        return s[i - 1];
    }

    // --- One step per state ---

    // The characters that mean the same wherever an element may stand: '.' (any character) and
    // '[' (a set) open one, a ')' or ']' without its opening bracket is error 8 or 6. False for
    // any other character.
    bool ElementBoundary(QChar c) {
        if (c == u')') {
            FError = 8;
            return true;
        }
        if (c == u']') {
            FError = 6;
            return true;
        }
        if (c == u'.') {
            ++i;
            NewToken(taAnyByte, 0);
            FState = stElement;
            return true;
        }
        if (c == u'[') {
            ++i;
            NewSet();
            FState = stSetOpen;
            return true;
        }
        return false;
    }

    // The first character of the expression.
    void Start(QChar c) {
        if (ElementBoundary(c))
            return;
        if (c == u'$' || c == u'*' || c == u'+' || c == u'?') {
            FError = 1;
        } else if (c == u'(') {
            ++i;
            if (NewToken(taNormal, 0))
                FState = stInGroup;
        } else if (c == u'^') {
            ++i;
            NewToken(taBol, 0);
            FState = stElement;
        } else {
            NewLiteral(Take());
            FState = stElement;
        }
    }

    // After an element, a set or a group.
    void AfterElement(QChar c) {
        if (ElementBoundary(c))
            return;
        if (c == u'$') {
            ++i;
            NewToken(taEol, 0);
            FState = stEnd;
        } else if (c == u'(') {
            ++i;
            if (FState == stAfterGroup || NewToken(taNormal, 0))
                FState = stInGroup;
        } else if (c == u'^') {
            FError = 2;
        } else if (c == u'*' || c == u'+' || c == u'?') {
            ++i;
            Repeat(c == u'*' ? taMult0 : (c == u'+' ? taMult1 : taOpti));
        } else if (c == u'-' && FState == stAfterSet) {
            FError = 7;
        } else if (FState == stElement) {
            const QChar lit = Take();
            if (Current().Action == taNormal)
                AddChar(lit);
            else
                NewLiteral(lit);
        } else {
            NewLiteral(Take());
            FState = stElement;
        }
    }

    // Applies '*', '+' or '?' (act) to what precedes it: the last character of a literal, a
    // set, any character, or a group. A token that already carries an operator is error 9.
    void Repeat(TGrepTokenAct act) {
        TGrepToken& t = Current();
        if (FState == stElement) {
            if (t.Action == taNormal && t.NumChars == 1) {
                t.Action = act;
            } else if (t.Action == taNormal && t.NumChars > 1) {
                const QChar last = t.Params[t.NumChars];
                t.Params[t.NumChars] = u' ';
                --t.NumChars;
                if (NewToken(act, 0))
                    AddChar(last);
            } else if (t.Action == taSet) {
                t.Action = act;
                t.NumChars = -1;
            } else if (t.Action == taAnyByte) {
                t.Action = act;
                t.NumChars = 0;
            } else {
                FError = 9;
            }
        } else if (t.Action == taSet || (t.Action == taNormal && t.NumChars > 0)) {
            t.Action = act;
        } else if (t.Action == taNormal) {
            // A repeated empty group still matches the empty text; as a
            // repetition with no characters it would read as any character.
        } else {
            FError = 9;
        }
    }

    // Right after '['.
    void SetOpen(QChar c) {
        if (c == u'-') {
            FError = 7;
        } else if (c == u']') {
            FError = 4;
        } else if (c == u'^') {
            ++i;
            FNegate = true;
            FState = stInSet;
        } else {
            AddMember(Take().unicode());
            FState = stInSet;
        }
    }

    // Inside a set, after its first member.
    void InSet(QChar c) {
        if (c == u']') {
            ++i;
            if (FNegate)
                for (QChar& e : Current().Params)
                    e = e == u'*' ? QChar(u' ') : QChar(u'*');
            FState = stAfterSet;
        } else if (c == u'^') {
            FError = 5;
        } else if (c == u'-' && i + 1 < n && s[i + 1] != u']' && FPrevMember >= 0) {
            ++i;
            const int to = Take().unicode();
            const int lo = std::min(FPrevMember, to);
            const int hi = std::min(std::max(FPrevMember, to), 255);
            for (int code = lo; code <= hi; ++code)
                Current().Params[code] = u'*';
            FPrevMember = to;
        } else {
            // Also a '-' that cannot start a range (first after '^', last
            // before ']' or at the end): it is a member itself.
            AddMember(Take().unicode());
        }
    }

    // Inside a group: every character but ')' is a literal.
    void InGroup(QChar c) {
        if (c == u')') {
            ++i;
            FState = stAfterGroup;
        } else if (c == u'^') {
            FError = 2;
        } else {
            AddChar(Take());
        }
    }

    const QString& s;
    const qsizetype n;
    qsizetype i = 0; // the next character to read
    TRegExp& FTokens;
    int& FCount;
    int& FError;
    TState FState = stStart;
    bool FNegate = false; // the set being read starts with '^'
    int FPrevMember = -1; // the last member read in the set, which a '-' may extend
};

} // namespace

TGrep::TGrep(QObject* AOwner) : TComponent(AOwner) {}

TGrep::~TGrep() = default;

QString TGrep::ErrorText(int Code) {
    if (Code < 1 || Code > static_cast<int>(std::size(kErrorTexts)))
        return {};
    return QString::fromLatin1(kErrorTexts[Code - 1]);
}

void TGrep::SetRegExp(const QString& Value) {
    FRegExpStr = Value;
    const int err = CompileRegExp(FRegExpStr);
    if (err != 0 && FStopOnError)
        throw EDudStringlError(
            ComponentMessage(QStringLiteral("error in regular expression - ") + ErrorText(err)));
}

void TGrep::SetIgnoreCase(bool Value) {
    FIgnoreCase = Value;
    CompileRegExp(FRegExpStr);
}

int TGrep::CompileRegExp(const QString& Text) {
    FError = 0;
    // Case is folded after the hex escapes, so that a character given by its
    // code is folded like every other.
    QString s = ResolveHexEscapes(Text);
    if (FIgnoreCase)
        s = dud_stringl::AsciiLowerCopy(s);
    FLengRegExp = 0;
    for (TGrepToken& t : FregExp) {
        t.NumChars = 0;
        t.ValidFrom = 0;
    }
    TRegExpCompiler(s, FregExp, FLengRegExp, FError).Run();
    return FError;
}

bool TGrep::MatchFrom(int k, int p, const QString& Text) {
    // The outcome depends only on the token and the position, so a pair that
    // failed once fails again: remembering it keeps nested repetitions from
    // trying the same rest over and over.
    if (FFailedStride == 0 || p >= FFailedStride)
        return MatchTokenFrom(k, p, Text);
    if (KnownFailure(k, p))
        return false;
    if (MatchTokenFrom(k, p, Text))
        return true;
    MarkFailure(k, p);
    return false;
}

// Row 2 (k - 1) holds the failures of MatchFrom(k, p); row 2 (k - 1) + 1 those
// of a repetition token's loop once it may stop (its minimum count reached):
// that loop tries the rest at p and at every later position its elements
// reach, whatever count brought it to p.
void TGrep::MarkFailure(int k, int p, bool loop) {
    if (FFailedStride == 0 || p >= FFailedStride)
        return;
    const qsizetype bit = (2 * (k - 1) + loop) * FFailedStride + p;
    std::uint64_t& word = FFailed[static_cast<std::size_t>(bit / 64)];
    if (word == 0)
        FFailedWords.push_back(static_cast<std::size_t>(bit / 64));
    word |= std::uint64_t{1} << (bit % 64);
}

bool TGrep::KnownFailure(int k, int p, bool loop) const {
    if (FFailedStride == 0 || p >= FFailedStride)
        return false;
    const qsizetype bit = (2 * (k - 1) + loop) * FFailedStride + p;
    return (FFailed[static_cast<std::size_t>(bit / 64)] >> (bit % 64)) & 1;
}

bool TGrep::MatchTokenFrom(int k, int p, const QString& Text) {
    TGrepToken& t = FregExp[k - 1];
    const bool last = k == FLengRegExp;
    const int len = static_cast<int>(Text.size());
    int next = p;
    switch (t.Action) {
    case taNormal:
        if (!LiteralAt(t, Text, p))
            return false;
        t.ValidFrom = p;
        if (last) {
            FMatchEndPos = p + t.NumChars - 1;
            return true;
        }
        return MatchFrom(k + 1, p + t.NumChars, Text);
    case taAnyByte:
        if (p > len)
            return false;
        t.ValidFrom = p;
        if (last) {
            FMatchEndPos = p;
            return true;
        }
        return MatchFrom(k + 1, p + 1, Text);
    case taSet:
        if (p > len || !IsMember(t, Text[p - 1]))
            return false;
        t.ValidFrom = p;
        if (last) {
            FMatchEndPos = p;
            return true;
        }
        return MatchFrom(k + 1, p + 1, Text);
    case taBol:
        if (p != 1)
            return false;
        t.ValidFrom = 1;
        if (last) {
            FMatchEndPos = 1;
            return true;
        }
        return MatchFrom(k + 1, 1, Text);
    case taEol:
        if (p != len + 1 || !last)
            return false;
        t.ValidFrom = p;
        FMatchEndPos = len;
        return true;
    case taMult0:
    case taMult1:
    case taOpti: {
        const int minCount = t.Action == taMult1 ? 1 : 0;
        const int maxCount = t.Action == taOpti ? 1 : INT_MAX;
        t.ValidFrom = p;
        int q = p;
        int count = 0;
        if (last) {
            // The last token takes as many repetitions as there are.
            while (count < maxCount && ElementAt(t, Text, q, next)) {
                q = next;
                ++count;
            }
            if (count < minCount)
                return false;
            FMatchEndPos = q - 1;
            return true;
        }
        // Shortest first: the rest is tried after each number of repetitions.
        const bool unbounded = maxCount == INT_MAX;
        for (;;) {
            if (count >= minCount) {
                // A loop that failed from q has tried every rest from q on.
                if (unbounded && KnownFailure(k, q, true))
                    break;
                if (MatchFrom(k + 1, q, Text))
                    return true;
            }
            if (count >= maxCount || !ElementAt(t, Text, q, next))
                break;
            q = next;
            ++count;
        }
        // The loop failed from every position it reached with enough repetitions.
        if (unbounded)
            for (int r = p, n = 0;; r = next, ++n) {
                if (n >= minCount)
                    MarkFailure(k, r, true);
                if (r >= q || !ElementAt(t, Text, r, next))
                    break;
            }
        return false;
    }
    }
    return false;
}

bool TGrep::MatchString(const QString& Instring, int& MatchPos) {
    const bool sameText =
        FText.constData() == Instring.constData() && FText.size() == Instring.size();
    if (!sameText) {
        FText = Instring;
        FFoldedText.clear();
        FFailed = {};
    }
    if (FIgnoreCase && FFoldedText.size() != Instring.size())
        FFoldedText = dud_stringl::AsciiLowerCopy(Instring);
    const QString& text = FIgnoreCase ? FFoldedText : Instring;
    const int len = static_cast<int>(text.size());
    const int start = std::max(FSrcStartPos, 1);
    TGrepToken& first = FregExp[0];
    if (FLengRegExp == 1 && first.Action == taMult0) {
        if (len > 0 && len < FSrcStartPos)
            return false;
        first.ValidFrom = 1;
        MatchPos = 1;
        FMatchStartPos = 1;
        FMatchEndPos = len;
        return true;
    }
    // A start beyond the text finds nothing, not an empty span outside it.
    if (start > len + 1)
        return false;
    if (FLengRegExp == 0) {
        MatchPos = start;
        FMatchStartPos = start;
        FMatchEndPos = start - 1;
        return true;
    }
    // Only a repetition before the last token makes the search backtrack.
    FFailedStride = 0;
    for (int k = 1; k < FLengRegExp; ++k) {
        const TGrepTokenAct a = FregExp[k - 1].Action;
        if (a == taMult0 || a == taMult1 || a == taOpti) {
            FFailedStride = len + 2;
            const auto words =
                static_cast<std::size_t>((2 * FLengRegExp * FFailedStride + 63) / 64);
            if (FFailed.size() != words)
                FFailed.assign(words, 0);
            break;
        }
    }
    bool found = false;
    for (int p = start;; ++p) {
        if (MatchFrom(1, p, text)) {
            found = true;
            break;
        }
        if (first.Action == taBol || p >= len)
            break;
    }
    // The table is left all zero for the next search of the same text.
    FFailedStride = 0;
    for (const std::size_t w : FFailedWords)
        FFailed[w] = 0;
    FFailedWords.clear();
    MatchPos = first.ValidFrom;
    if (found)
        FMatchStartPos = first.ValidFrom;
    return found;
}

TGrepToken TGrep::GetRegExpToken(int regix) const {
    const int ix = std::clamp(regix, 1, std::max(FLengRegExp, 1));
    return FregExp[ix - 1];
}

void TGrep::PrintRegExp(const QString& FName) const {
    WriteTextFileReplacing(FName, [&](TTextFile& f) {
        for (int k = 0; k < FLengRegExp; ++k) {
            const TGrepToken& t = FregExp[k];
            QString line;
            switch (t.Action) {
            case taNormal:
                line = QStringLiteral(" taNormal: ") + LiteralChars(t);
                break;
            case taAnyByte:
                line = QStringLiteral("taAnyByte: ");
                break;
            case taEol:
                line = QStringLiteral("    taEol: ");
                break;
            case taBol:
                line = QStringLiteral("    taBol: ");
                break;
            case taSet:
                line = QStringLiteral("    taSet: ") + SetMembers(t);
                break;
            case taMult0:
            case taMult1:
            case taOpti:
                line = t.Action == taMult0   ? QStringLiteral("  taMult0: ")
                       : t.Action == taMult1 ? QStringLiteral("  taMult1: ")
                                             : QStringLiteral("   taOpti: ");
                if (t.NumChars < 0)
                    line += QStringLiteral("(set) ") + SetMembers(t);
                else if (t.NumChars > 0)
                    line += QStringLiteral("(string) ") + LiteralChars(t);
                else
                    line += QStringLiteral("(anychar) ");
                break;
            }
            f.WriteLn(line);
        }
        f.WriteLn(FError == 0 ? QStringLiteral("no errors") : ErrorText(FError));
    });
}
