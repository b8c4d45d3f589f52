// Dud_math1: integers and reals to text and back: fixed-width integer text in
// bases 10, 16, 8 and 2, the integer and floating-point scanners and their
// validators, strf, MakeEFormat, EEngStr, Roman, hexadecimal images of reals,
// StrToIntDefault and ConvertEndian.

#include "Dud_math1.h"

#include "Dud_numtext_detail.h"
#include "Dud_stringl.h"
#include "RtlNumText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// The lowest `digits` digits of value in base 2^bits, zero-padded.
QString UnsignedDigits(std::uint32_t value, int digits, int bits) {
    QString s(digits, u'0');
    const std::uint32_t mask = (1u << bits) - 1;
    for (int i = digits - 1; i >= 0 && value != 0; --i) {
        s[i] = QLatin1Char(HexDigits[value & mask]);
        value >>= bits;
    }
    return s;
}

// Value of c as a digit of the base (2, 8, 10 or 16; letters in either case),
// or -1.
inline int DigitValue(char16_t c, int base) {
    int v;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else
        return -1;
    return v < base ? v : -1;
}

// The integer scanners: blanks, then (decimal only) a sign, then digits of
// the base, accumulated modulo 2^32.
int ScanInteger(const QString& Text, int& Position, int base) {
    const char16_t* p = reinterpret_cast<const char16_t*>(Text.constData());
    const qsizetype n = Text.size();
    qsizetype i = Position < 1 ? 0 : Position - 1;
    while (i < n - 1 && p[i] == u' ')
        ++i;
    bool negative = false;
    if (base == 10 && i < n && (p[i] == u'-' || p[i] == u'+')) {
        negative = p[i] == u'-';
        ++i;
    }
    std::uint32_t value = 0;
    while (i < n) {
        const int d = DigitValue(p[i], base);
        if (d < 0) {
            if (base == 16 && i == 0 && p[i] == u'$') {
                ++i;
                continue;
            }
            break;
        }
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        ++i;
    }
    Position = static_cast<int>(i + 1);
    return static_cast<int>(negative ? 0u - value : value);
}

bool AllDigitsOfBase(const QString& Text, int base) {
    if (Text.isEmpty())
        return false;
    for (QChar c : Text)
        if (DigitValue(c.unicode(), base) < 0)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// The floating-point grammar shared by ScanFPNum and IsValidDouble. Its
// machine (1 start, 2 after the sign, 3 integer digits, 4 after the
// separator, 5 fraction digits, 6 after E, 7 after the exponent sign,
// 8 exponent digits) is followed in code order:
//   1     blanks stay; a sign goes to 2, a digit to 3, a separator to 4; else fail
//   2     a digit goes to 3, a separator to 4; else fail
//   3     digits stay; a separator goes to 4; E to 6 (end when the exponent is
//         not allowed); else end
//   4, 5  digits go to 5; a separator fails; E as in 3; else end
//   6     a sign goes to 7, a digit to 8; class other ends; anything else fails
//   7     a digit goes to 8; class other ends; anything else fails
//   8     digits stay; anything else ends
// Class other is everything but digits, separators, blanks, signs and E.

constexpr int MaxExponentDigits = 4200;

struct TFPChars {
    const char16_t* P;
    qsizetype N;
    bool DotSep;
    bool CommaSep;

    char16_t At(qsizetype i) const { return i < N ? P[i] : 0; } // the end reads as other
    bool IsSep(char16_t c) const { return (c == u'.' && DotSep) || (c == u',' && CommaSep); }
};

inline bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

inline bool IsOtherClass(const TFPChars& t, char16_t c) {
    return !IsDigit(c) && !t.IsSep(c) && c != u' ' && c != u'+' && c != u'-' && c != u'E' &&
           c != u'e';
}

struct TFPScan {
    bool Ended = false;       // a number was read (else the machine failed)
    bool ExpTooLarge = false; // exponent digits beyond 4200 were dropped
    bool Negative = false;
    qsizetype IntBegin = 0, IntEnd = 0;   // the integer digits
    qsizetype FracBegin = 0, FracEnd = 0; // the fraction digits
    int Exponent = 0;                     // signed; 0 without exponent digits
    qsizetype Stop = 0;                   // the character that stopped the machine
};

TFPScan ScanFPGrammar(const TFPChars& t, qsizetype i, bool allowExponent) {
    TFPScan r;
    const auto finish = [&r](qsizetype at, bool ended) {
        r.Stop = at;
        r.Ended = ended;
        return r;
    };
    while (i < t.N && t.P[i] == u' ')
        ++i;
    char16_t c = t.At(i);
    if (c == u'+' || c == u'-') {
        r.Negative = c == u'-';
        c = t.At(++i);
    }
    if (!IsDigit(c) && !t.IsSep(c))
        return finish(i, false);
    r.IntBegin = i;
    while (IsDigit(t.At(i)))
        ++i;
    r.IntEnd = r.FracBegin = r.FracEnd = i;
    if (t.IsSep(t.At(i))) {
        r.FracBegin = ++i;
        while (IsDigit(t.At(i)))
            ++i;
        r.FracEnd = i;
        if (t.IsSep(t.At(i)))
            return finish(i, false);
    }
    c = t.At(i);
    if (!allowExponent || (c != u'E' && c != u'e'))
        return finish(i, true);
    c = t.At(++i);
    bool negativeExp = false;
    if (c == u'+' || c == u'-') {
        negativeExp = c == u'-';
        c = t.At(++i);
    }
    if (!IsDigit(c)) // "3E", "3E-": the number ends before any exponent digit
        return finish(i, IsOtherClass(t, c));
    int e = 0;
    for (; IsDigit(c = t.At(i)); ++i) {
        if (r.ExpTooLarge)
            continue;
        const int next = e * 10 + (c - u'0');
        if (next > MaxExponentDigits)
            r.ExpTooLarge = true; // this digit and all later ones are dropped
        else
            e = next;
    }
    r.Exponent = negativeExp ? -e : e;
    return finish(i, true);
}

// True when the decimal number is at least 1 in magnitude, so that a
// conversion out of range is an overflow rather than an underflow.
bool IsOverflow(const TFPChars& t, const TFPScan& s) {
    long long magnitude = s.Exponent;
    qsizetype i = s.IntBegin;
    while (i < s.IntEnd && t.P[i] == u'0')
        ++i;
    if (i < s.IntEnd)
        return magnitude + (s.IntEnd - i) > 0;
    for (i = s.FracBegin; i < s.FracEnd && t.P[i] == u'0'; ++i)
        --magnitude;
    return magnitude > 0;
}

double ConvertScanned(const TFPChars& t, const TFPScan& s) {
    const qsizetype fracDigits = s.FracEnd - s.FracBegin;
    if (s.IntEnd == s.IntBegin && fracDigits == 0)
        return 0; // a lone separator reads as 0

    // Fast path: up to 19 significant digits in an integer w no larger than
    // 2^53 and a power of ten up to 22 are exact doubles, so one multiplication
    // or division rounds correctly.
    std::uint64_t w = 0;
    int significant = 0;
    bool fits = true;
    const auto take = [&](qsizetype b, qsizetype e) {
        for (qsizetype j = b; j < e && fits; ++j) {
            const unsigned d = t.P[j] - u'0';
            if (w == 0 && d == 0)
                continue;
            if (++significant > 19)
                fits = false;
            else
                w = w * 10 + d;
        }
    };
    take(s.IntBegin, s.IntEnd);
    take(s.FracBegin, s.FracEnd);
    const long long exp10 = static_cast<long long>(s.Exponent) - fracDigits;
    if (fits && w <= (std::uint64_t{1} << 53) && exp10 >= -22 && exp10 <= 22) {
        static constexpr double Pow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double m = static_cast<double>(w);
        const double v = exp10 >= 0 ? m * Pow10[exp10] : m / Pow10[-exp10];
        return s.Negative ? -v : v;
    }

    // General path: the number's text in ASCII for the correctly rounding
    // std::from_chars.
    std::string text;
    text.reserve(static_cast<size_t>(s.IntEnd - s.IntBegin + fracDigits + 10));
    if (s.Negative)
        text += '-';
    for (qsizetype j = s.IntBegin; j < s.IntEnd; ++j)
        text += static_cast<char>(t.P[j]);
    text += '.';
    for (qsizetype j = s.FracBegin; j < s.FracEnd; ++j)
        text += static_cast<char>(t.P[j]);
    text += 'e';
    text += std::to_string(s.Exponent);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    const double maxDouble = static_cast<double>(uc_MaxDouble);
    if (res.ec == std::errc::result_out_of_range) {
        if (IsOverflow(t, s))
            return s.Negative ? -maxDouble : maxDouble;
        return s.Negative ? -0.0 : 0.0;
    }
    return std::clamp(value, -maxDouble, maxDouble);
}

void SeparatorsOf(TDecPSep sep, bool& dot, bool& comma) {
    // The program's decimal separator is always the point, so dsSystem is dsDot.
    dot = sep == dsSystem || sep == dsDot || sep == dsBoth;
    comma = sep == dsComma || sep == dsBoth;
}

QString InvalidHex(const char* function, const QString& text) {
    return QStringLiteral("%1: invalid hex string \"%2\"").arg(QLatin1String(function), text);
}

// The bytes of a hexadecimal image, most significant first, into `bytes`
// little-endian; false for a text of the wrong length or with a non-digit.
bool HexImageToBytes(const QString& text, int byteCount, std::uint8_t* bytes) {
    if (text.size() != 2 * byteCount)
        return false;
    for (int b = 0; b < byteCount; ++b) {
        const int hi = DigitValue(text[2 * b].unicode(), 16);
        const int lo = DigitValue(text[2 * b + 1].unicode(), 16);
        if (hi < 0 || lo < 0)
            return false;
        bytes[byteCount - 1 - b] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

QString BytesToHexImage(const std::uint8_t* bytes, int byteCount) {
    QString s(2 * byteCount, u'0');
    for (int b = 0; b < byteCount; ++b) {
        const std::uint8_t v = bytes[byteCount - 1 - b];
        s[2 * b] = QLatin1Char(HexDigits[v >> 4]);
        s[2 * b + 1] = QLatin1Char(HexDigits[v & 15]);
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Integer text

QString Decimal(int Number, std::uint8_t Digits) {
    const int digits = Digits == 0 ? 1 : Digits;
    std::uint32_t magnitude =
        Number < 0 ? 0u - static_cast<std::uint32_t>(Number) : static_cast<std::uint32_t>(Number);
    QString s(digits, u'0');
    for (int i = digits - 1; i >= 0 && magnitude != 0; --i) {
        s[i] = QLatin1Char(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    }
    if (Number < 0)
        s.prepend(u'-');
    return s;
}

QString Hex(int Value, std::uint8_t Digits) {
    return UnsignedDigits(static_cast<std::uint32_t>(Value), std::clamp<int>(Digits, 1, 8), 4);
}

QString Octal(int Value, std::uint8_t Digits) {
    return UnsignedDigits(static_cast<std::uint32_t>(Value), std::clamp<int>(Digits, 1, 11), 3);
}

QString Bin(int Value, std::uint8_t Digits) {
    return UnsignedDigits(static_cast<std::uint32_t>(Value), std::clamp<int>(Digits, 1, 32), 1);
}

int ScanDecimal(const QString& Text, int& Position) {
    if (Text.isEmpty())
        return 0;
    return ScanInteger(Text, Position, 10);
}

int ScanHex(const QString& Text, int& Position) {
    return ScanInteger(Text, Position, 16);
}

int ScanOctal(const QString& Text, int& Position) {
    return ScanInteger(Text, Position, 8);
}

int ScanBin(const QString& Text, int& Position) {
    return ScanInteger(Text, Position, 2);
}

bool IsValidDecInt(const QString& Text) {
    if (Text.isEmpty())
        return false;
    const char16_t first = Text[0].unicode();
    if (Text.size() == 1)
        return DigitValue(first, 10) >= 0;
    if (first != u'+' && first != u'-' && DigitValue(first, 10) < 0)
        return false;
    for (qsizetype i = 1; i < Text.size(); ++i)
        if (DigitValue(Text[i].unicode(), 10) < 0)
            return false;
    return true;
}

bool IsValidHex(const QString& Text) {
    return AllDigitsOfBase(Text, 16);
}

bool IsValidOct(const QString& Text) {
    return AllDigitsOfBase(Text, 8);
}

bool IsValidBin(const QString& Text) {
    return AllDigitsOfBase(Text, 2);
}

// ---------------------------------------------------------------------------
// Reals

double ScanFPNum(const QString& Text, bool AllowExponent, int SeparatorMode, int& Position) {
    const TFPChars chars{reinterpret_cast<const char16_t*>(Text.constData()), Text.size(),
                         SeparatorMode == 1 || SeparatorMode == 3,
                         SeparatorMode == 2 || SeparatorMode == 3};
    const TFPScan scan = ScanFPGrammar(chars, Position < 1 ? 0 : Position - 1, AllowExponent);
    Position = static_cast<int>(scan.Stop + 1);
    return scan.Ended ? ConvertScanned(chars, scan) : 0.0;
}

bool IsValidDouble(const QString& Text, bool AllowExponent, TDecPSep DecPSep) {
    if (Text.isEmpty())
        return false;
    bool dot = false, comma = false;
    SeparatorsOf(DecPSep, dot, comma);
    const TFPChars chars{reinterpret_cast<const char16_t*>(Text.constData()), Text.size(), dot,
                         comma};
    const TFPScan scan = ScanFPGrammar(chars, 0, AllowExponent);
    return scan.Ended && !scan.ExpTooLarge;
}

bool IsValidFPNum(const QString& Text, TDecPSep DecPSep) {
    if (Text.isEmpty())
        return false;
    bool dot = false, comma = false;
    SeparatorsOf(DecPSep, dot, comma);
    // States 0 start, 1 after the sign, 2 after the separator, 3 integer
    // digits, 4 fraction digits.
    int state = 0;
    for (QChar ch : Text) {
        const char16_t c = ch.unicode();
        const bool sep = (c == u'.' && dot) || (c == u',' && comma);
        const bool sign = c == u'+' || c == u'-';
        const bool digit = c >= u'0' && c <= u'9';
        switch (state) {
        case 0:
            state = sep ? 2 : sign ? 1 : digit ? 3 : -1;
            break;
        case 1:
        case 3:
            state = sep ? 2 : digit ? 3 : -1;
            break;
        case 2:
        case 4:
            state = digit ? 4 : -1;
            break;
        }
        if (state < 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Formatters

QString strf(double x, int Width, int Decimals) {
    // strff without zero padding: a negative width is an empty field.
    return strff(x, std::max(Width, 0), Decimals);
}

QString MakeEFormat(double x, int Width, int Digits) {
    Width = std::clamp(Width, 8, 40);
    Digits = std::clamp(Digits, 2, 15);
    if (!std::isfinite(x))
        return dud_detail::NonFiniteText(x, Width);
    // s: sign, digit, '.', Digits - 1 digits, 'E', exponent sign, four digits.
    const QString s = dud_detail::ExponentConversion(x, Digits + 8);
    int exponent = s.mid(Digits + 4, 4).toInt();
    if (s[Digits + 3] == u'-')
        exponent = -exponent;
    if (x != 0)
        ++exponent;
    QString r;
    r.reserve(Width);
    r += s[0];
    r += QStringLiteral("0.");
    r += s[1];
    r += QStringView(s).mid(3, Digits - 1);
    r += u'E';
    r += exponent < 0 ? u'-' : u'+';
    const int ae = std::abs(exponent);
    if (ae < 10)
        r += u'0';
    r += QString::number(ae);
    if (r.size() < Width)
        r.prepend(QString(Width - r.size(), u' '));
    return r;
}

QString EEngStr(double x, int Digits) {
    Digits = std::clamp(Digits, -9, 9);
    const int k = Digits >= 2 ? Digits - 1 : (Digits >= -1 ? 0 : Digits + 1);
    const int ak = std::abs(k);
    if (x == 0)
        return dud_detail::FixedConversion(0, 1, ak);
    if (!std::isfinite(x))
        return dud_detail::NonFiniteText(x, 0);
    const Extended e = std::fabs(static_cast<Extended>(x));
    const Extended lg = std::log10(e);
    const int p = static_cast<int>(std::floor(lg));
    const int g = std::clamp(static_cast<int>(std::floor(lg / 3)), -6, 4);
    const Extended scale = std::pow(10.0L, static_cast<Extended>(3 * std::abs(g)));
    const Extended m = g >= 0 ? e / scale : e * scale;
    QString s = dud_detail::FixedConversion(m, 1, std::max(0, ak + 3 * g - p));
    if (g != 0) {
        static const char Prefixes[] = "afpnum kMGT"; // g = -6 .. 4
        const QChar letter = QLatin1Char(Prefixes[g + 6]);
        const qsizetype point = s.indexOf(u'.');
        if (k < 0 && point >= 0)
            s[point] = letter;
        else
            s += letter;
    }
    if (x < 0)
        s.prepend(u'-');
    return s;
}

QString Roman(int Value) {
    if (Value < 1 || Value > 29999)
        return QString();
    static const struct {
        int Amount;
        const char* Letters;
    } Pairs[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                 {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                 {5, "V"},    {4, "IV"},   {1, "I"}};
    QString s;
    for (const auto& pair : Pairs) {
        while (Value >= pair.Amount) {
            s += QLatin1String(pair.Letters);
            Value -= pair.Amount;
        }
    }
    return s;
}

// ---------------------------------------------------------------------------
// Hexadecimal images of reals

QString FPNumToHex(double x) {
    std::uint8_t bytes[8];
    std::memcpy(bytes, &x, 8);
    return BytesToHexImage(bytes, 8);
}

QString FPNumToHex(Extended x) {
    const TExtendedBytes bytes = ExtendedToBytes(x);
    return BytesToHexImage(bytes.data(), 10);
}

QString FPNumToHex(float x) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &x, 4);
    return BytesToHexImage(bytes, 4);
}

double HexToDouble(const QString& Text) {
    std::uint8_t bytes[8];
    if (!HexImageToBytes(Text, 8, bytes))
        throw EDudError(InvalidHex("HexToDouble", Text));
    double x;
    std::memcpy(&x, bytes, 8);
    return x;
}

Extended HexToExtended(const QString& Text) {
    std::uint8_t bytes[10];
    if (!HexImageToBytes(Text, 10, bytes))
        throw EDudError(InvalidHex("HexToExtended", Text));
    return ExtendedFromBytes(bytes);
}

float HexToSingle(const QString& Text) {
    std::uint8_t bytes[4];
    if (!HexImageToBytes(Text, 4, bytes))
        throw EDudError(InvalidHex("HexToSingle", Text));
    float x;
    std::memcpy(&x, bytes, 4);
    return x;
}

// ---------------------------------------------------------------------------
// Other conversions

int StrToIntDefault(const QString& Text, int Default) {
    int value = 0;
    if (Text.isEmpty() || !TryStrToInt(Text, value))
        return Default;
    return value;
}

double ConvertEndian(double x) {
    return std::bit_cast<double>(__builtin_bswap64(std::bit_cast<std::uint64_t>(x)));
}

float ConvertEndian(float x) {
    return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<std::uint32_t>(x)));
}

std::uint16_t ConvertEndian(std::uint16_t x) {
    return static_cast<std::uint16_t>((x >> 8) | (x << 8));
}

int ConvertEndian(int x) {
    return static_cast<int>(__builtin_bswap32(static_cast<std::uint32_t>(x)));
}
