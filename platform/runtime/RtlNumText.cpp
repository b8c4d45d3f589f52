// Number text: picture formatting, general forms and strict conversions.
// Decimal work is done on digit strings taken from std::to_chars, which never
// consults the locale; rounding of a picture's digits is decimal rounding of
// the shortest text that reads back as the same double, so 0.15 under "0.0"
// gives 0.2 and 2.5 under "0" gives 3.

#include "RtlNumText.h"

#include "RtlExceptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace {

// A non-negative decimal number: value = 0.digits x 10^point. The digits have
// no leading and no trailing zeros; no digits at all is zero.
struct TDecimal {
    std::string digits;
    int point = 0;
};

void StripTrailingZeros(TDecimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.point = 0;
}

// Parses the output of std::to_chars in scientific form ("d.ddde+xx").
TDecimal FromScientific(const char* first, const char* last) {
    TDecimal d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.')
            d.digits.push_back(*p);
    int exponent = 0;
    if (p != last)
        std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
    d.point = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

// The shortest digits that read back as magnitude (finite, >= 0).
TDecimal ShortestDecimal(double magnitude) {
    if (magnitude == 0)
        return {};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromScientific(buf, r.ptr);
}

// magnitude correctly rounded to a number of significant digits.
TDecimal SignificantDecimal(double magnitude, int precision) {
    if (magnitude == 0)
        return {};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 precision - 1);
    return FromScientific(buf, r.ptr);
}

// Keeps the first `keep` digits, rounding the rest away with halves going up
// (away from zero, as the magnitude is positive).
void RoundToDigits(TDecimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d = {};
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i];
        }
    }
    StripTrailingZeros(d);
}

// ---------------------------------------------------------------------------
// Pictures

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// Splits a picture at the ';' that lie outside quotes (at most three sections).
int SplitSections(QStringView format, QStringView sections[3]) {
    int count = 0;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == u';' && count < 2) {
            sections[count++] = format.mid(start, i - start);
            start = i + 1;
        }
    }
    sections[count++] = format.mid(start);
    return count;
}

// What a section asks for, gathered before any digit is written.
struct TPicture {
    int intPlaces = 0;  // digit placeholders before the decimal point
    int minInt = 0;     // integer digits always shown (from the first '0' on)
    int fracPlaces = 0; // digit placeholders after the decimal point
    int minFrac = 0;    // fraction digits always shown (up to the last '0')
    bool thousands = false;
    bool scientific = false;
};

// True when position i of the section starts an exponent ("E+", "e-" ...).
bool IsExponentAt(QStringView s, qsizetype i) {
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() &&
           (s[i + 1] == u'+' || s[i + 1] == u'-');
}

TPicture AnalysePicture(QStringView s) {
    TPicture p;
    bool afterPoint = false;
    int firstZero = -1;
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (IsQuote(c)) {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.fracPlaces;
                if (c == u'0')
                    p.minFrac = p.fracPlaces;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = p.intPlaces;
                ++p.intPlaces;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            p.thousands = true;
        } else if (IsExponentAt(s, i)) {
            p.scientific = true;
            break; // what follows the exponent is not part of the mantissa
        }
    }
    if (firstZero >= 0)
        p.minInt = p.intPlaces - firstZero;
    return p;
}

// The digits a section shows for a magnitude.
struct TPictureDigits {
    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
    bool zero = true;
};

TPictureDigits PictureDigits(const TPicture& p, double magnitude) {
    TPictureDigits r;
    TDecimal d = ShortestDecimal(magnitude);
    if (p.scientific) {
        const int significant = std::max(1, p.intPlaces + p.fracPlaces);
        RoundToDigits(d, significant);
        r.zero = d.digits.empty();
        if (r.zero) {
            r.intDigits.assign(std::max(p.minInt, p.intPlaces > 0 ? 1 : 0), '0');
            r.fracDigits.assign(p.minFrac, '0');
            return r;
        }
        r.exponent = d.point - p.intPlaces;
        std::string all = d.digits;
        all.resize(std::max<size_t>(all.size(), significant), '0');
        r.intDigits = all.substr(0, p.intPlaces);
        r.fracDigits = all.substr(p.intPlaces, p.fracPlaces);
    } else {
        RoundToDigits(d, d.point + p.fracPlaces);
        r.zero = d.digits.empty();
        if (d.point > 0) {
            r.intDigits = d.digits.substr(0, d.point);
            r.intDigits.resize(d.point, '0');
        }
        for (int i = 0; i < p.fracPlaces; ++i) {
            const int at = d.point + i;
            r.fracDigits.push_back(at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[at]
                                                                                     : '0');
        }
        if (static_cast<int>(r.intDigits.size()) < p.minInt)
            r.intDigits.insert(0, p.minInt - r.intDigits.size(), '0');
    }
    while (static_cast<int>(r.fracDigits.size()) > p.minFrac && r.fracDigits.back() == '0')
        r.fracDigits.pop_back();
    return r;
}

// Writes one section for a magnitude, with a leading minus when asked.
QString FormatSection(QStringView s, const TPicture& p, const TPictureDigits& digits, bool minus) {
    QString out;
    out.reserve(s.size() + static_cast<qsizetype>(digits.intDigits.size()) + 8);
    if (minus)
        out += u'-';

    const int intCount = static_cast<int>(digits.intDigits.size());
    auto putIntDigit = [&](int j) {
        out += QLatin1Char(digits.intDigits[j]);
        const int left = intCount - 1 - j;
        if (p.thousands && !p.scientific && left > 0 && left % 3 == 0)
            out += u',';
    };

    int intSeen = 0;
    int fracSeen = 0;
    bool afterPoint = false;
    bool exponentDone = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (IsQuote(c)) {
            const qsizetype close = s.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? s.size() : close;
            out += s.mid(i + 1, end - i - 1);
            i = end;
        } else if ((c == u'0' || c == u'#') && !exponentDone) {
            if (afterPoint) {
                if (fracSeen < static_cast<int>(digits.fracDigits.size()))
                    out += QLatin1Char(digits.fracDigits[fracSeen]);
                ++fracSeen;
            } else {
                // Placeholders are aligned on the right end of the integer
                // digits; digits beyond the placeholders go before the first.
                const int excess = intCount - p.intPlaces;
                if (intSeen == 0)
                    for (int j = 0; j < excess; ++j)
                        putIntDigit(j);
                const int j = intCount - p.intPlaces + intSeen;
                if (j >= 0)
                    putIntDigit(j);
                ++intSeen;
            }
        } else if (c == u'.' && !exponentDone) {
            if (!afterPoint) {
                // Without integer placeholders the integer digits stand here.
                if (p.intPlaces == 0)
                    for (int j = 0; j < intCount; ++j)
                        putIntDigit(j);
                if (!digits.fracDigits.empty())
                    out += u'.';
            }
            afterPoint = true;
        } else if (c == u',' && !exponentDone) {
            // only asks for thousands separators
        } else if (!exponentDone && p.scientific && IsExponentAt(s, i)) {
            const bool alwaysSign = s[i + 1] == u'+';
            int zeros = 0;
            qsizetype k = i + 2;
            while (k < s.size() && s[k] == u'0' && zeros < 4) {
                ++zeros;
                ++k;
            }
            out += c;
            if (digits.exponent < 0)
                out += u'-';
            else if (alwaysSign)
                out += u'+';
            const QString e = QString::number(std::abs(digits.exponent));
            if (e.size() < zeros)
                out += QString(zeros - e.size(), u'0');
            out += e;
            i = k - 1;
            exponentDone = true;
        } else {
            out += c;
        }
    }
    return out;
}

QString SpecialText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// ---------------------------------------------------------------------------
// Conversions

QStringView StripBlanks(QStringView t, bool trailing) {
    qsizetype first = 0;
    while (first < t.size() && t[first] == u' ')
        ++first;
    qsizetype last = t.size();
    if (trailing)
        while (last > first && t[last - 1] == u' ')
            --last;
    return t.mid(first, last - first);
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(QChar c) {
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

template <class T> bool ScanInteger(QStringView text, T& value) {
    using U = std::make_unsigned_t<T>;
    const QStringView t = StripBlanks(text, false);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    bool hex = false;
    if (i < t.size() && t[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= t.size())
        return false;
    U magnitude = 0;
    if (hex) {
        for (; i < t.size(); ++i) {
            const int h = HexValue(t[i]);
            if (h < 0 || magnitude > (std::numeric_limits<U>::max() >> 4))
                return false;
            magnitude = static_cast<U>(magnitude << 4 | static_cast<U>(h));
        }
        value = static_cast<T>(negative ? static_cast<U>(0 - magnitude) : magnitude);
        return true;
    }
    const U limit = static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i]))
            return false;
        const U d = static_cast<U>(t[i].unicode() - u'0');
        if (magnitude > (limit - d) / 10)
            return false;
        magnitude = static_cast<U>(magnitude * 10 + d);
    }
    value = static_cast<T>(negative ? static_cast<U>(0 - magnitude) : magnitude);
    return true;
}

[[noreturn]] void RaiseConvert(QStringView text, const char* what) {
    throw EConvertError(u'\'' + text.toString() + u'\'' + QLatin1String(what));
}

} // namespace

QString FormatFloat(QStringView format, double value) {
    if (!std::isfinite(value))
        return SpecialText(value);
    QStringView sections[3];
    const int count = SplitSections(format, sections);
    if (count == 1 && sections[0].isEmpty())
        return FloatToStr(value);

    // Pick the section by sign; a negative section of its own writes no sign.
    const bool negative = value < 0;
    int index = 0;
    if (negative && count >= 2 && !sections[1].isEmpty())
        index = 1;
    else if (value == 0 && count == 3 && !sections[2].isEmpty())
        index = 2;
    TPicture picture = AnalysePicture(sections[index]);
    TPictureDigits digits = PictureDigits(picture, std::fabs(value));

    // A value that rounds to zero is shown as zero.
    if (digits.zero && value != 0) {
        index = count == 3 && !sections[2].isEmpty() ? 2 : 0;
        picture = AnalysePicture(sections[index]);
        digits = PictureDigits(picture, 0.0);
        return FormatSection(sections[index], picture, digits, false);
    }
    return FormatSection(sections[index], picture, digits, negative && index == 0);
}

namespace {

// The general layout of FloatToStr for the digits d of a finite non-zero value.
QString GeneralText(const TDecimal& d, bool negative) {
    std::string out;
    if (negative)
        out += '-';
    const int n = static_cast<int>(d.digits.size());
    if (d.point > 15 || d.point < -3) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(d.point - 1);
    } else if (d.point <= 0) {
        out += "0.";
        out.append(-d.point, '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(d.point - n, '0');
    } else {
        out.append(d.digits, 0, d.point);
        out += '.';
        out.append(d.digits, d.point);
    }
    return QString::fromLatin1(out);
}

// The shortest digits that read back as the float magnitude (finite, > 0).
TDecimal ShortestDecimal(float magnitude) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromScientific(buf, r.ptr);
}

template <class Real> QString ExactText(Real value) {
    if (!std::isfinite(value))
        return SpecialText(value);
    if (value == 0)
        return QStringLiteral("0");
    return GeneralText(ShortestDecimal(std::fabs(value)), value < 0);
}

} // namespace

QString FloatToStr(double value) {
    if (!std::isfinite(value))
        return SpecialText(value);
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    TDecimal d = ShortestDecimal(magnitude);
    if (d.digits.size() > 15)
        d = SignificantDecimal(magnitude, 15);
    return GeneralText(d, value < 0);
}

QString FloatToStrExact(double value) {
    return ExactText(value);
}

QString FloatToStrExact(float value) {
    return ExactText(value);
}

QString FormatGeneral(double value, int precision) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                 std::clamp(precision, 1, 17));
    return QString::fromLatin1(buf, r.ptr - buf);
}

namespace {

enum class TFloatScan { Number, NotANumber, TooLarge };

// The strict conversion of TryStrToFloat, telling a number beyond the double range from a text
// that is no number.
TFloatScan ScanFloat(QStringView text, double& value) {
    const QStringView t = StripBlanks(text, true);
    std::string s;
    s.reserve(t.size());
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            s += '-';
        ++i;
    }
    int mantissaDigits = 0;
    int intDigits = 0;
    int firstSignificant = -1; // index among mantissa digits
    auto takeDigits = [&](bool integerPart) {
        while (i < t.size() && IsDigit(t[i])) {
            const char c = static_cast<char>(t[i].unicode());
            if (firstSignificant < 0 && c != '0')
                firstSignificant = mantissaDigits;
            s += c;
            ++mantissaDigits;
            if (integerPart)
                ++intDigits;
            ++i;
        }
    };
    takeDigits(true);
    if (i < t.size() && t[i] == u'.') {
        s += '.';
        ++i;
        takeDigits(false);
    }
    if (mantissaDigits == 0)
        return TFloatScan::NotANumber;
    long exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        s += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i] == u'-';
            s += negativeExponent ? '-' : '+';
            ++i;
        }
        const qsizetype start = i;
        while (i < t.size() && IsDigit(t[i])) {
            s += static_cast<char>(t[i].unicode());
            exponent = std::min(exponent * 10 + (t[i].unicode() - u'0'), 1000000L);
            ++i;
        }
        if (i == start)
            return TFloatScan::NotANumber;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != t.size())
        return TFloatScan::NotANumber;

    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading significant digit decides.
        if (firstSignificant >= 0 && intDigits - firstSignificant - 1 + exponent > 0)
            return TFloatScan::TooLarge;
        v = s[0] == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return TFloatScan::NotANumber;
    }
    value = v;
    return TFloatScan::Number;
}

} // namespace

bool TryStrToFloat(QStringView text, double& value) {
    return ScanFloat(text, value) == TFloatScan::Number;
}

double StrToFloat(QStringView text) {
    double v = 0;
    if (!TryStrToFloat(text, v))
        RaiseConvert(text, " is not a valid floating point value");
    return v;
}

float StrToSingle(QStringView text) {
    double v = 0;
    const TFloatScan scan = ScanFloat(text, v);
    if (scan == TFloatScan::NotANumber)
        RaiseConvert(text, " is not a valid floating point value");
    // A value just above the largest float that rounds to it is taken.
    const float single = static_cast<float>(v);
    if (scan == TFloatScan::TooLarge || std::isinf(single))
        RaiseConvert(text, " is out of range");
    return single;
}

bool TryStrToInt(QStringView text, std::int32_t& value) {
    return ScanInteger(text, value);
}

std::int32_t StrToInt(QStringView text) {
    std::int32_t v = 0;
    if (!ScanInteger(text, v))
        RaiseConvert(text, " is not a valid integer value");
    return v;
}

bool TryStrToInt64(QStringView text, std::int64_t& value) {
    return ScanInteger(text, value);
}

std::int64_t StrToInt64(QStringView text) {
    std::int64_t v = 0;
    if (!ScanInteger(text, v))
        RaiseConvert(text, " is not a valid integer value");
    return v;
}

bool TryStrToBool(QStringView text, bool& value) {
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    double number = 0;
    if (!TryStrToFloat(text, number))
        return false;
    value = number != 0;
    return true;
}

bool StrToBool(QStringView text) {
    bool v = false;
    if (!TryStrToBool(text, v))
        RaiseConvert(text, " is not a valid boolean value");
    return v;
}
