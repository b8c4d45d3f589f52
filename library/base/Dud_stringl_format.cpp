// Dud_stringl: number-to-text formatting, and the fixed and exponent
// conversions that every number formatter of the library builds on.

#include "Dud_stringl.h"

#include "Dud_numtext_detail.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int SigDigits = 18;

// x as 18 significant decimal digits: |x| = D0.D1...D17 x 10^Exponent.
// Zero gives eighteen '0' and exponent 0.
struct TDecimalDigits {
    char D[SigDigits];
    int Exponent;
};

TDecimalDigits ToDecimalDigits(Extended ax) {
    TDecimalDigits r;
    if (ax == 0) {
        std::memset(r.D, '0', SigDigits);
        r.Exponent = 0;
        return r;
    }
    char buf[48];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, SigDigits - 1);
    // "d.ddddddddddddddddde+XX"
    r.D[0] = buf[0];
    std::memcpy(r.D + 1, buf + 2, SigDigits - 1);
    int e = 0;
    std::from_chars(buf + SigDigits + 2 + (buf[SigDigits + 2] == '+'), res.ptr, e);
    r.Exponent = e;
    return r;
}

// Rounds to the first `keep` digits, halves away from zero; the digits from
// `keep` on become '0'. keep <= 0 may round up to a single 1 one place above the
// first digit, or down to zero.
void RoundDigits(TDecimalDigits& d, int keep) {
    if (keep >= SigDigits)
        return;
    if (keep < 0) {
        std::memset(d.D, '0', SigDigits);
        d.Exponent = 0;
        return;
    }
    const bool up = d.D[keep] >= '5';
    std::memset(d.D + keep, '0', SigDigits - keep);
    if (!up) {
        if (keep == 0)
            d.Exponent = 0; // rounded to zero
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.D[i] == '9')
        d.D[i--] = '0';
    if (i >= 0) {
        ++d.D[i];
    } else {
        // Carry out of the first digit (or rounding up a lone half): 10^(e+1).
        d.D[0] = '1';
        ++d.Exponent;
    }
}

bool AllZero(const TDecimalDigits& d) {
    for (char c : d.D)
        if (c != '0')
            return false;
    return true;
}

QString PadLeft(const std::string& s, int width) {
    QString r;
    const int pad = width > static_cast<int>(s.size()) ? width - static_cast<int>(s.size()) : 0;
    r.reserve(pad + static_cast<int>(s.size()));
    r.fill(u' ', pad);
    r += QLatin1String(s.data(), static_cast<qsizetype>(s.size()));
    return r;
}

constexpr Extended FixedLimit = 0x1p119L; // 6.64613997892457936e35

// Number of leading blanks of a text.
qsizetype LeadingBlanks(const QString& s) {
    qsizetype n = 0;
    while (n < s.size() && s[n] == u' ')
        ++n;
    return n;
}

// strff's two-digit-exponent form; `full` keeps the digits of a wider exponent
// instead of turning the text into asterisks.
QString TwoDigitExponentText(Extended x, int W, bool full) {
    if (!std::isfinite(x))
        return dud_detail::NonFiniteText(x, std::max(W, 8));
    QString s = dud_detail::ExponentConversion(x, W + 2);
    const qsizetype at = s.size() - 4; // the four exponent digits
    if (s[at] == u'0' && s[at + 1] == u'0') {
        s.remove(at, 2);
    } else if (full) {
        s.remove(at, s[at] == u'0' ? 1 : 0);
    } else {
        s.remove(at, 2);
        s.fill(u'*');
    }
    return s;
}

QString strffImpl(Extended x, int width, int decimals, bool full) {
    const int W = width == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                           : std::abs(width);
    QString s;
    if (decimals == -2)
        s = TwoDigitExponentText(x, W, full);
    else if (decimals >= 0)
        s = dud_detail::FixedConversion(x, W, decimals);
    else
        s = dud_detail::ExponentConversion(x, W);
    // Zero padding; "+Inf", "-Inf" and "Nan" keep their blanks.
    if (width < 0 && std::isfinite(x)) {
        const qsizetype blanks = LeadingBlanks(s);
        for (qsizetype i = 0; i < blanks; ++i)
            s[i] = u'0';
        if (blanks < s.size() && s[blanks] == u'-') {
            s[blanks] = u'0';
            s[0] = u'-';
        }
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// The two base conversions

namespace dud_detail {

QString NonFiniteText(Extended x, int width) {
    const char* text = std::isnan(x) ? "Nan" : (x > 0 ? "+Inf" : "-Inf");
    return PadLeft(text, width);
}

QString ExponentConversion(Extended x, int width) {
    if (!std::isfinite(x))
        return NonFiniteText(x, width);
    const int wp = std::max(width, 10);
    const int digits = std::min(wp - 8, SigDigits);
    TDecimalDigits d = ToDecimalDigits(std::fabs(x));
    RoundDigits(d, digits);
    std::string s;
    s.reserve(static_cast<size_t>(wp));
    if (wp > 26)
        s.append(static_cast<size_t>(wp - 26), ' ');
    s += x < 0 ? '-' : ' ';
    s += d.D[0];
    s += '.';
    s.append(d.D + 1, static_cast<size_t>(digits - 1));
    s += 'E';
    const int e = AllZero(d) ? 0 : d.Exponent;
    s += e < 0 ? '-' : '+';
    char exp[8];
    const int ae = std::abs(e);
    exp[0] = static_cast<char>('0' + ae / 1000 % 10);
    exp[1] = static_cast<char>('0' + ae / 100 % 10);
    exp[2] = static_cast<char>('0' + ae / 10 % 10);
    exp[3] = static_cast<char>('0' + ae % 10);
    s.append(exp, 4);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString FixedConversion(Extended x, int width, int decimals) {
    if (!std::isfinite(x))
        return NonFiniteText(x, width);
    const Extended ax = std::fabs(x);
    if (ax > FixedLimit)
        return ExponentConversion(x, width);
    TDecimalDigits d = ToDecimalDigits(ax);
    if (ax != 0 && d.Exponent <= -37)
        return ExponentConversion(x, width);
    if (decimals < 0)
        decimals = 0;
    RoundDigits(d, d.Exponent + 1 + decimals);
    std::string s;
    s.reserve(static_cast<size_t>(std::max(d.Exponent, 0) + decimals + 4));
    if (x < 0)
        s += '-';
    if (d.Exponent >= 0) {
        for (int i = 0; i <= d.Exponent; ++i)
            s += i < SigDigits ? d.D[i] : '0';
    } else {
        s += '0';
    }
    if (decimals > 0) {
        s += '.';
        for (int j = 1; j <= decimals; ++j) {
            const int pos = d.Exponent + j;
            s += (pos >= 0 && pos < SigDigits) ? d.D[pos] : '0';
        }
    }
    return PadLeft(s, width);
}

Extended RoundDecimals(Extended x, int decimals) {
    if (!std::isfinite(x) || x == 0)
        return x;
    TDecimalDigits d = ToDecimalDigits(std::fabs(x));
    RoundDigits(d, d.Exponent + 1 + decimals);
    char buf[SigDigits + 16];
    char* p = buf;
    if (x < 0)
        *p++ = '-';
    std::memcpy(p, d.D, SigDigits);
    p += SigDigits;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, d.Exponent - (SigDigits - 1)).ptr;
    Extended r = 0;
    std::from_chars(buf, p, r);
    return r;
}

} // namespace dud_detail

// ---------------------------------------------------------------------------
// Formatters

QString strff(Extended x, int width, int decimals) {
    return strffImpl(x, width, decimals, false);
}

QString strffFull(Extended x, int width, int decimals) {
    return strffImpl(x, width, decimals, true);
}

QString strffForcePlus(Extended x, int width, int decimals) {
    QString s = strff(x, width, decimals);
    if (!(x >= 0) || !std::isfinite(x))
        return s;
    const qsizetype blanks = LeadingBlanks(s);
    if (blanks > 0)
        s[blanks - 1] = u'+';
    else if (s.size() > 1 && s[0] == u'0' && s[1] != u'.')
        s[0] = u'+';
    else
        s.prepend(u'+');
    return s;
}

QString FormatData(double x, int width, int decimals) {
    static constexpr double Bounds[9] = {999999999, 9999999.9, 999999.99, 99999.999, 9999.9999,
                                         999.99999, 99.999999, 9.9999999, 0.99999999};
    static constexpr double Smallest[9] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
    if (decimals >= 0 && decimals <= 8) {
        const double ax = std::fabs(x);
        if (!(ax > Bounds[decimals]) && !(x != 0 && ax < Smallest[decimals]))
            return dud_detail::FixedConversion(x, width, decimals);
    }
    return strff(x, width + 6, -2);
}

QString SigDigStr(double x, int width, int digits, bool strip) {
    QString s;
    if (x == 0 || !std::isfinite(x)) {
        s = dud_detail::FixedConversion(x, width, digits - 1);
    } else {
        const int e =
            static_cast<int>(std::floor(std::log10(std::fabs(static_cast<Extended>(x))) + 1));
        if (digits < e) {
            s = (width - 1 < e) ? strff(x, std::max(width, digits + 6), -2)
                                : dud_detail::FixedConversion(x, width, 0);
        } else {
            s = (e < digits - width + 3) ? strff(x, std::max(width, digits + 6), -2)
                                         : dud_detail::FixedConversion(x, width, digits - e);
        }
    }
    return strip ? StripLTBlanks(s) : s;
}

QString AutoFormatData(double x, int digits, bool comma) {
    digits = std::clamp(digits, 2, 16);
    QString s;
    if (x == 0) {
        s = strff(0, 1, digits - 1);
    } else {
        const Extended c = std::log10(std::fabs(static_cast<Extended>(x)));
        if (digits - 1 > c && c > -1)
            s = strff(x, 1, digits - static_cast<int>(std::trunc(c)) - 1);
        else
            s = strff(x, digits + 6, -2);
    }
    s = StripLTBlanks(s);
    if (comma)
        s.replace(u'.', u',');
    return s;
}

namespace {

template <typename T, typename ToText>
QString ParList(std::span<const T> values, bool addComma, int maxCount, ToText toText) {
    if (values.empty())
        return addComma ? QStringLiteral("[],") : QStringLiteral("[]");
    const bool cut = maxCount > 0 && static_cast<size_t>(maxCount) < values.size();
    const size_t count = cut ? static_cast<size_t>(maxCount) : values.size();
    QString s(u'[');
    for (size_t i = 0; i < count; ++i) {
        s += toText(values[i]);
        s += u',';
    }
    if (cut)
        s += QStringLiteral("...,");
    s[s.size() - 1] = u']';
    if (addComma)
        s += u',';
    return s;
}

} // namespace

QString CreateParList(const TIntArray& values, bool addComma, int maxCount) {
    return ParList<int>(values, addComma, maxCount, [](int v) { return QString::number(v); });
}

QString CreateParList(std::span<const int> values, bool addComma) {
    return ParList<int>(values, addComma, 0, [](int v) { return QString::number(v); });
}

QString CreateParList(std::initializer_list<int> values, bool addComma) {
    return CreateParList(std::span<const int>(values.begin(), values.size()), addComma);
}

QString CreateParList(const TDoubleArray& values, bool addComma, int maxCount, int sigDigits) {
    return ParList<double>(values, addComma, maxCount,
                           [sigDigits](double v) { return AutoFormatData(v, sigDigits); });
}

QString CreateParList(std::span<const double> values, bool addComma) {
    return ParList<double>(values, addComma, 0, [](double v) { return AutoFormatData(v, 3); });
}

QString CreateParList(std::initializer_list<double> values, bool addComma) {
    return CreateParList(std::span<const double>(values.begin(), values.size()), addComma);
}

QString BoolToStr(bool value, int style) {
    static const char* const Texts[8][2] = {{"TRUE", "FALSE"}, {"T", "F"},     {".T.", ".F."},
                                            {"1", "0"},        {"-1", "0"},    {"FF", "00"},
                                            {"YES", "NO"},     {"GOOD", "BAD"}};
    const int row = (style >= 0 && style <= 7) ? style : 0;
    return QLatin1String(Texts[row][value ? 0 : 1]);
}

TTriState StrToTriState(const QString& text) {
    QString s = StripLTBlanks(text);
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    if (s == u"true" || s == u"1" || s == u"+1" || s == u"yes")
        return tsTrue;
    if (s == u"false" || s == u"-1" || s == u"no")
        return tsFalse;
    return tsUndefined;
}

QString TriStateToStr(TTriState value, int style) {
    static const char* const Texts[3][3] = {
        {"false", "true", ""}, {"-1", "1", "0"}, {"no", "yes", "unknown"}};
    const int row = (style == 1 || style == 2) ? style : 0;
    const int col = (value >= tsFalse && value <= tsUndefined) ? value : tsUndefined;
    return QLatin1String(Texts[row][col]);
}

QString BinString(bool value, const QString& trueText, const QString& falseText) {
    return value ? trueText : falseText;
}

namespace {

// A count with a leading zero below 10; larger counts in full.
void AppendTwoDigits(std::string& s, double v) {
    if (v < 10)
        s += '0';
    char buf[400];
    s.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0).ptr);
}

// A count right-aligned in two characters (blank below 10); larger in full.
void AppendBlankPadded(std::string& s, double v) {
    if (v < 10)
        s += ' ';
    char buf[400];
    s.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0).ptr);
}

} // namespace

QString TimeString(double seconds, int format) {
    double s = seconds;
    if (!(s > 0) || !std::isfinite(s))
        s = 0; // negative, not-a-number and infinite durations count as 0
    const double h = std::trunc(s / 3600);
    const double m = std::trunc((s - 3600 * h) / 60);
    const double sec = std::trunc(s - 3600 * h - 60 * m);
    const double c = std::trunc((s - std::trunc(s)) * 100);
    std::string t;
    switch (format) {
    case 0:
    case 1:
        AppendTwoDigits(t, h);
        t += ':';
        AppendTwoDigits(t, m);
        t += ':';
        AppendTwoDigits(t, sec);
        if (format == 0) {
            t += '.';
            AppendTwoDigits(t, c);
        }
        break;
    case 2:
    case 3:
        AppendBlankPadded(t, h);
        t += 'h';
        AppendTwoDigits(t, m);
        if (format == 3) {
            t += '\'';
            AppendTwoDigits(t, sec);
            t += '"';
        }
        break;
    case 4:
        AppendTwoDigits(t, h);
        t += ':';
        AppendTwoDigits(t, m);
        break;
    case 5: {
        const double hourOfDay = std::fmod(h, 24);
        double shown = hourOfDay > 12 ? hourOfDay - 12 : hourOfDay;
        if (shown == 0)
            shown = 12;
        AppendBlankPadded(t, shown);
        t += ':';
        AppendTwoDigits(t, m);
        t += hourOfDay < 12 ? 'a' : 'p';
        break;
    }
    default:
        break;
    }
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
}
