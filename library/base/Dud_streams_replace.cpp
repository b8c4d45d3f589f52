// Search and replace by regular expression over memory streams, with
// replacement templates that insert transformed token texts.

#include "Dud_streams.h"

#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include "RtlExceptions.h"

#include <QBuffer>

#include <utility>
#include <vector>

namespace {

// The modifiers waiting for the next token insertion of a template.
struct TModifiers {
    bool AZ09 = false;       // Z
    bool FileName83 = false; // V
    bool Diphthongs = false; // Y
    bool Lower = false;      // L
    bool Upper = false;      // U
    bool Increment = false;  // I
    bool Decrement = false;  // D
    bool Double = false;     // B
    QString Custom;          // a modifier of the caller, by name
};

// A template cut into literal text and token insertions.
struct TTemplatePart {
    QString Literal;
    int Token = -1; // -1: a literal part
    TModifiers Modifiers;
};

// Turns "\#hh" into the character of code hh, where hh are two hexadecimal
// digits and the backslash does not follow another one.
QString ResolveEscapes(const QString& tmpl) {
    QString out;
    out.reserve(tmpl.size());
    const qsizetype n = tmpl.size();
    for (qsizetype i = 0; i < n;) {
        if (tmpl[i] == u'\\' && i + 3 < n && tmpl[i + 1] == u'#' && IsHexChar(tmpl[i + 2]) &&
            IsHexChar(tmpl[i + 3]) && (i == 0 || tmpl[i - 1] != u'\\')) {
            int position = 1;
            out += QChar(char16_t(ScanHex(tmpl.mid(i + 2, 2), position)));
            i += 4;
            continue;
        }
        out += tmpl[i++];
    }
    return out;
}

// Sets the built-in modifier of letter c; false when c names none.
bool SetModifier(TModifiers& m, QChar c) {
    switch (dud_stringl::AsciiUpper(c).unicode()) {
    case u'B':
        m.Double = true;
        return true;
    case u'D':
        m.Decrement = true;
        return true;
    case u'I':
        m.Increment = true;
        return true;
    case u'L':
        m.Lower = true;
        return true;
    case u'U':
        m.Upper = true;
        return true;
    case u'V':
        m.FileName83 = true;
        return true;
    case u'Y':
        m.Diphthongs = true;
        return true;
    case u'Z':
        m.AZ09 = true;
        return true;
    default:
        return false;
    }
}

std::vector<TTemplatePart> ParseTemplate(const QString& tmpl) {
    std::vector<TTemplatePart> parts(1);
    TModifiers pending;
    const qsizetype n = tmpl.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = tmpl[i];
        // A lone '@' at the end stays as it is.
        if (c != u'@' || i + 1 == n) {
            parts.back().Literal += c;
            ++i;
            continue;
        }
        const QChar d = tmpl[i + 1];
        if (d == u'@') {
            parts.back().Literal += d;
            i += 2;
        } else if (IsDigit(d)) {
            TTemplatePart insertion;
            insertion.Token = d.unicode() - u'0';
            insertion.Modifiers = std::exchange(pending, {});
            parts.push_back(std::move(insertion));
            parts.emplace_back();
            i += 2;
        } else if (SetModifier(pending, d)) {
            i += 2;
        } else {
            qsizetype end = tmpl.indexOf(u'@', i + 1);
            if (end < 0)
                end = n;
            pending.Custom = tmpl.mid(i + 1, end - i - 1);
            i = end;
        }
    }
    return parts;
}

// The digits of a magnitude, least significant last, changed in place with
// the count of digits kept (a carry out of the first digit is dropped).
void AddOne(QString& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
}

// The magnitude is at least 1.
void SubtractOne(QString& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'0') {
            digits[i] = QChar(digits[i].unicode() - 1);
            return;
        }
        digits[i] = u'9';
    }
}

void Double(QString& digits) {
    int carry = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int d = 2 * (digits[i].unicode() - u'0') + carry;
        digits[i] = QChar(char16_t(u'0' + d % 10));
        carry = d / 10;
    }
}

enum class TStep { Increment, Decrement, Double };

// A decimal integer text (optional sign, digits) stepped by one or doubled,
// written as Decimal writes numbers: exactly as many digits as the text had,
// higher digits dropped, '-' before a negative value. The arithmetic runs on
// the digits themselves, so a text of any length steps exactly. Other texts
// stay as they are.
QString StepInteger(const QString& text, TStep step) {
    if (!IsValidDecInt(text))
        return text;
    const bool signed_ = text[0] == u'-' || text[0] == u'+';
    QString digits = signed_ ? text.mid(1) : text;
    qsizetype nonZero = 0; // the first digit other than 0
    while (nonZero < digits.size() && digits[nonZero] == u'0')
        ++nonZero;
    const bool zero = nonZero == digits.size();
    const bool one = nonZero == digits.size() - 1 && digits.back() == u'1';
    bool negative = text[0] == u'-' && !zero;
    switch (step) {
    case TStep::Double:
        Double(digits);
        break;
    case TStep::Increment:
    case TStep::Decrement:
        // Towards zero on the side of the sign, else away from it.
        if ((step == TStep::Increment) != negative) {
            AddOne(digits);
        } else if (zero) {
            AddOne(digits);
            negative = true; // 0 - 1
        } else {
            SubtractOne(digits);
            if (one)
                negative = false;
        }
        break;
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

QString Modified(QString text, const TModifiers& m,
                 const TSRUnknownModifierEvent& unknownModifier) {
    if (m.AZ09)
        text = ReduceStringToAZ09(text);
    if (m.FileName83)
        text = ReduceStringToFN83CompliantChars(text);
    if (m.Diphthongs)
        text = ExpandDiphthongs(text);
    if (m.Lower)
        text = dud_stringl::AsciiLowerCopy(text);
    if (m.Upper)
        text = dud_stringl::AsciiUpperCopy(text);
    if (m.Increment)
        text = StepInteger(text, TStep::Increment);
    if (m.Decrement)
        text = StepInteger(text, TStep::Decrement);
    if (m.Double)
        text = StepInteger(text, TStep::Double);
    if (!m.Custom.isEmpty() && unknownModifier)
        unknownModifier(m.Custom, text);
    return text;
}

// The text that token k covered in the current match: from its match position
// up to the next token's, or to the end of the match for the last token.
QString TokenText(const TGrep& grep, const QString& text, int k) {
    const int count = grep.NrOfRegExpTokens();
    if (k < 1 || k > count)
        return {};
    const int from = grep.GetRegExpToken(k).ValidFrom;
    const int to = k < count ? grep.GetRegExpToken(k + 1).ValidFrom : grep.MatchEndPos() + 1;
    if (from < 1 || to <= from)
        return {};
    return text.mid(from - 1, to - from);
}

bool Accepted(const QString& tokenText, int mode, const QString& condText) {
    switch (mode) {
    case 0:
        return tokenText == condText;
    case 1:
        return tokenText != condText;
    case 2:
        return tokenText.contains(condText);
    case 3:
        return !tokenText.contains(condText);
    default:
        return true;
    }
}

} // namespace

bool SearchAndReplace(QBuffer& Input, QBuffer& Output, const QString& Expression,
                      const QString& Template, bool IgnoreCase, int CondToken, int CondMode,
                      const QString& CondText, const TSRUnknownModifierEvent& UnknownModifier) {
    if (Expression.isEmpty())
        return false;
    TGrep grep;
    grep.SetIgnoreCase(IgnoreCase);
    grep.SetRegExp(Expression);
    if (!Output.isWritable())
        throw EWriteError(QStringLiteral("Stream write error"));

    const QString condText = IgnoreCase ? dud_stringl::AsciiLowerCopy(CondText) : CondText;
    // Escapes are resolved once, so that every match gets the same text.
    const std::vector<TTemplatePart> parts = ParseTemplate(ResolveEscapes(Template));
    const QString text = QString::fromLatin1(Input.data());
    const int length = int(text.size());

    // The result is built apart and handed over whole, so an exception of the
    // caller's modifier leaves the output as it was.
    QString result;
    result.reserve(text.size());
    bool found = false;
    int from = 1;
    int matchPos = 0;
    while (from <= length + 1) {
        grep.SetSearchStartPos(from);
        if (!grep.MatchString(text, matchPos))
            break;
        found = true;
        const int start = grep.MatchStartPos();
        const int end = grep.MatchEndPos();
        result += QStringView(text).mid(from - 1, start - from);
        bool accept = true;
        if (CondToken >= 1) {
            const QString token = TokenText(grep, text, CondToken);
            accept = Accepted(IgnoreCase ? dud_stringl::AsciiLowerCopy(token) : token, CondMode,
                              condText);
        }
        if (!accept) {
            result += QStringView(text).mid(start - 1, std::max(end - start + 1, 0));
        } else {
            for (const TTemplatePart& part : parts)
                result += part.Token < 0 ? part.Literal
                                         : Modified(TokenText(grep, text, part.Token),
                                                    part.Modifiers, UnknownModifier);
        }
        if (end >= start) {
            from = end + 1;
        } else {
            // An empty match: its character is copied and the search goes on after it.
            if (start <= length)
                result += text[start - 1];
            from = start + 1;
        }
    }
    if (from <= length)
        result += QStringView(text).mid(from - 1);

    // One byte per character: its low 8 bits.
    QByteArray bytes(result.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < result.size(); ++i)
        bytes[i] = char(result[i].unicode() & 0xFF);
    Output.buffer() = std::move(bytes);
    Output.seek(Output.buffer().size());
    return found;
}
