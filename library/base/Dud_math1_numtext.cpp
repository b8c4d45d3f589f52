// Dud_math1: integers and reals to text and back: fixed-width integer text in
// bases 10, 16, 8 and 2, the integer and floating-point scanners and their
// validators, strf, MakeEFormat, EEngStr, Roman, hexadecimal images of reals,
// StrToIntDefault and ConvertEndian.

#include "Dud_math1.h"

#include "Dud_numtext_detail.h"
#include "Dud_stringl.h"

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
// The floating-point machine shared by ScanFPNum and IsValidDouble.

enum TFPClass : std::uint8_t { fcSep, fcBlank, fcSign, fcDigit, fcE, fcOther };

// Transitions of states 1..8; 0 = end, -1 = fail, 9 = "6 when the exponent is
// allowed, else end".
constexpr std::int8_t FPEnd = 0;
constexpr std::int8_t FPFail = -1;
constexpr std::int8_t FPExp = 9;
constexpr std::int8_t FPTable[9][6] = {
    //  sep   blank   sign    digit  E       other
    {FPFail, FPFail, FPFail, FPFail, FPFail, FPFail}, // (no state 0)
    {4, 1, 2, 3, FPFail, FPFail},                     // 1 start
    {4, FPFail, FPFail, 3, FPFail, FPFail},           // 2 after the sign
    {4, FPEnd, FPEnd, 3, FPExp, FPEnd},               // 3 integer digits
    {FPFail, FPEnd, FPEnd, 5, FPExp, FPEnd},          // 4 after the separator
    {FPFail, FPEnd, FPEnd, 5, FPExp, FPEnd},          // 5 fraction digits
    {FPFail, FPFail, 7, 8, FPFail, FPEnd},            // 6 after E
    {FPFail, FPFail, FPFail, 8, FPFail, FPEnd},       // 7 after the exponent sign
    {FPEnd, FPEnd, FPEnd, 8, FPEnd, FPEnd},           // 8 exponent digits
};

constexpr int MaxExponentDigits = 4200;

// Text of the mantissa in ASCII ('-', digits, '.'), kept inline for ordinary
// numbers and on the heap for very long ones.
class TMantissaText {
public:
    void Push(char c) {
        if (!FOnHeap) {
            if (FLen < sizeof FInline) {
                FInline[FLen++] = c;
                return;
            }
            FHeap.assign(FInline, FLen);
            FOnHeap = true;
        }
        FHeap.push_back(c);
    }
    const char* Data() const { return FOnHeap ? FHeap.data() : FInline; }
    size_t Size() const { return FOnHeap ? FHeap.size() : FLen; }

private:
    char FInline[96];
    size_t FLen = 0;
    std::string FHeap;
    bool FOnHeap = false;
};

struct TFPScan {
    bool Ended = false;       // the machine reached end (else fail)
    bool ExpTooLarge = false; // exponent digits went beyond 4200
    bool HasMantissaDigit = false;
    bool HasExponent = false; // at least one exponent digit
    bool NegativeExp = false;
    int Exponent = 0;
    qsizetype Stop = 0; // index of the character that stopped the machine
};

template <bool Collect>
TFPScan RunFPMachine(const char16_t* p, qsizetype n, qsizetype i, bool allowExponent, bool dotSep,
                     bool commaSep, TMantissaText* text) {
    TFPScan r;
    int state = 1;
    for (;; ++i) {
        const char16_t c = i < n ? p[i] : 0;
        TFPClass k;
        if (c >= u'0' && c <= u'9')
            k = fcDigit;
        else if ((c == u'.' && dotSep) || (c == u',' && commaSep))
            k = fcSep;
        else if (c == u' ')
            k = fcBlank;
        else if (c == u'+' || c == u'-')
            k = fcSign;
        else if (c == u'E' || c == u'e')
            k = fcE;
        else
            k = fcOther;
        int next = FPTable[state][k];
        if (next == FPExp)
            next = allowExponent ? 6 : FPEnd;
        if (next <= 0) {
            r.Ended = next == FPEnd;
            r.Stop = i;
            return r;
        }
        switch (next) {
        case 2: // sign of the mantissa
            if (Collect && c == u'-')
                text->Push('-');
            break;
        case 3:
        case 5:
            r.HasMantissaDigit = true;
            if (Collect)
                text->Push(static_cast<char>(c));
            break;
        case 4:
            if (Collect)
                text->Push('.');
            break;
        case 7:
            r.NegativeExp = c == u'-';
            break;
        case 8:
            r.HasExponent = true;
            if (!r.ExpTooLarge) {
                const int e = r.Exponent * 10 + (c - u'0');
                if (e > MaxExponentDigits)
                    r.ExpTooLarge = true;
                else
                    r.Exponent = e;
            }
            break;
        default:
            break;
        }
        state = next;
    }
}

// Decimal order of magnitude sign of a mantissa text and exponent: positive
// when the value is at least 1, so an out-of-range conversion is an overflow.
bool IsOverflow(const char* m, size_t len, int exponent) {
    size_t i = 0;
    if (i < len && m[i] == '-')
        ++i;
    while (i < len && m[i] == '0')
        ++i;
    long long magnitude = 0;
    if (i < len && m[i] != '.') {
        while (i < len && m[i] != '.') {
            ++magnitude;
            ++i;
        }
    } else if (i < len) {
        ++i; // the point
        while (i < len && m[i] == '0') {
            --magnitude;
            ++i;
        }
    }
    return magnitude + exponent > 0;
}

double ConvertScanned(const TMantissaText& text, const TFPScan& scan) {
    if (!scan.HasMantissaDigit)
        return 0; // a lone separator (with or without sign and exponent) reads as 0
    const int exponent = scan.HasExponent ? (scan.NegativeExp ? -scan.Exponent : scan.Exponent) : 0;
    const char* m = text.Data();
    const size_t len = text.Size();
    double value = 0;
    std::from_chars_result res;
    if (exponent == 0) {
        res = std::from_chars(m, m + len, value);
    } else {
        std::string buf;
        const char* first = m;
        char small[128];
        char* out;
        if (len + 8 <= sizeof small) {
            std::memcpy(small, m, len);
            out = small + len;
            first = small;
        } else {
            buf.assign(m, len);
            buf.resize(len + 8);
            first = buf.data();
            out = buf.data() + len;
        }
        *out++ = 'e';
        out = std::to_chars(out, out + 7, exponent).ptr;
        res = std::from_chars(first, out, value);
    }
    const double maxDouble = static_cast<double>(uc_MaxDouble);
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = m[0] == '-';
        if (IsOverflow(m, len, exponent))
            return negative ? -maxDouble : maxDouble;
        return negative ? -0.0 : 0.0;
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

namespace dud_detail {

bool StrictStrToInt(QStringView text, int& value) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(text[i].unicode(), base);
        if (d < 0)
            return false;
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (v > limit)
            return false;
    }
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    value = static_cast<int>(negative ? 0u - u : u);
    return true;
}

} // namespace dud_detail

// ---------------------------------------------------------------------------
// Integer text

QString Decimal(int Number, std::uint8_t Digits) {
    const int digits = Digits == 0 ? 1 : Digits;
    std::uint32_t magnitude = Number < 0 ? 0u - static_cast<std::uint32_t>(Number)
                                         : static_cast<std::uint32_t>(Number);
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
    const char16_t* p = reinterpret_cast<const char16_t*>(Text.constData());
    const qsizetype start = Position < 1 ? 0 : Position - 1;
    TMantissaText text;
    const TFPScan scan =
        RunFPMachine<true>(p, Text.size(), start, AllowExponent,
                           SeparatorMode == 1 || SeparatorMode == 3,
                           SeparatorMode == 2 || SeparatorMode == 3, &text);
    Position = static_cast<int>(scan.Stop + 1);
    return scan.Ended ? ConvertScanned(text, scan) : 0.0;
}

bool IsValidDouble(const QString& Text, bool AllowExponent, TDecPSep DecPSep) {
    if (Text.isEmpty())
        return false;
    bool dot = false, comma = false;
    SeparatorsOf(DecPSep, dot, comma);
    const TFPScan scan =
        RunFPMachine<false>(reinterpret_cast<const char16_t*>(Text.constData()), Text.size(), 0,
                            AllowExponent, dot, comma, nullptr);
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
                 {90, "XC"},  {50, "L"},   {40, "XL"},  {10, "X"},   {9, "IX"},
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
    if (Text.isEmpty() || !dud_detail::StrictStrToInt(Text, value))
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
