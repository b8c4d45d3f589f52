// Dud_dstruct: the associative array TAssocArray and its XML element.

#include "Dud_dstruct.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "RtlNumText.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using dud_stringl::AsciiEqualIgnoreCase;
using dud_stringl::AsciiLowerCopy;

TAssocArray::TAssocArray(QObject* AOwner) : TComponent(AOwner) {
    Reallocate(FGranularity);
}

void TAssocArray::Reallocate(qsizetype Length) {
    const auto n = static_cast<std::size_t>(std::max<qsizetype>(Length, 0));
    FDataArray.resize(n);
    FKeyArray.resize(n);
}

int TAssocArray::Find(const QString& Key) const {
    const QString wanted = FIgnoreCase ? AsciiLowerCopy(Key) : Key;
    for (int i = 0; i < FNEntries; ++i) {
        const bool equal =
            FIgnoreCase ? AsciiEqualIgnoreCase(FKeyArray[i], wanted) : FKeyArray[i] == wanted;
        if (equal)
            return i;
    }
    return -1;
}

void TAssocArray::Add(const QString& Key, const Variant& Value) {
    const QString key = FIgnoreCase ? AsciiLowerCopy(Key) : Key;
    if (const int i = Find(key); i >= 0) {
        FDataArray[i] = Value;
        return;
    }
    if (FNEntries >= Capacity())
        Reallocate(static_cast<qsizetype>(FNEntries) + 1 + std::max(FGranularity, 0));
    FKeyArray[FNEntries] = key;
    FDataArray[FNEntries] = Value;
    ++FNEntries;
}

bool TAssocArray::Remove(const QString& Key) {
    const int i = Find(Key);
    if (i < 0)
        return false;
    const int last = FNEntries - 1;
    if (i != last) {
        FKeyArray[i] = std::move(FKeyArray[last]);
        FDataArray[i] = std::move(FDataArray[last]);
    }
    FKeyArray[last] = QString();
    FDataArray[last] = Variant();
    --FNEntries;
    return true;
}

void TAssocArray::Clear() {
    FNEntries = 0;
    FKeyArray.clear();
    FDataArray.clear();
    Reallocate(FGranularity);
}

Variant TAssocArray::Resolve(const QString& Key) const {
    const int i = Find(Key);
    return i >= 0 ? FDataArray[i] : Variant::Null();
}

QString TAssocArray::ResolveAsString(const QString& Key) const {
    return Resolve(Key).ToString();
}

double TAssocArray::ResolveAsNumber(const QString& Key) const {
    const Variant v = Resolve(Key);
    if (v.IsInteger() || v.IsReal())
        return v.RealValue();
    if (v.IsText()) {
        int pos = 1;
        return ScanFPNum(v.TextValue(), /*AllowExponent=*/true, /*SeparatorMode=*/3, pos);
    }
    return 0;
}

int TAssocArray::ResolveAsInt(const QString& Key) const {
    const Variant v = Resolve(Key);
    if (v.IsInteger())
        return static_cast<int>(v.IntValue());
    if (v.IsText()) {
        int pos = 1;
        return ScanDecimal(v.TextValue(), pos);
    }
    return 0;
}

QString TAssocArray::GetKeys(int ix) const {
    return ix >= 1 && ix <= FNEntries ? FKeyArray[ix - 1] : QString();
}

void TAssocArray::SetKeys(int ix, const QString& v) {
    if (ix >= 1 && ix <= FNEntries)
        FKeyArray[ix - 1] = v;
}

Variant TAssocArray::GetValues(int ix) const {
    return ix >= 1 && ix <= FNEntries ? FDataArray[ix - 1] : Variant(QString());
}

void TAssocArray::SetValues(int ix, const Variant& v) {
    if (ix >= 1 && ix <= FNEntries)
        FDataArray[ix - 1] = v;
}

int TAssocArray::AddXMLAttributes(const QString& Attributes) {
    int added = 0;
    QString rest = Attributes;
    while (rest.contains(u'=')) {
        const qsizetype eq = rest.indexOf(u'=');
        const QString name = StripLTBlanks(rest.left(eq));
        rest = StripLTBlanks(rest.mid(eq + 1));
        QString value;
        if (rest.startsWith(u'"')) {
            // Without a closing quote the value is empty and the rest stays.
            if (const qsizetype close = rest.indexOf(u'"', 1); close >= 0) {
                value = rest.mid(1, close - 1);
                rest = rest.mid(close + 1);
            }
        } else if (const qsizetype blank = rest.indexOf(u' '); blank >= 0) {
            value = StripLTBlanks(rest.left(blank));
            rest = rest.mid(blank + 1);
        } else {
            value = StripLTBlanks(rest);
            rest.clear();
        }
        Add(name, Variant(value));
        ++added;
    }
    return added;
}

// ===========================================================================
// The "assocarray" element

namespace {

// The value text of the element: "0" for null, the text form otherwise.
QString ValueText(const Variant& v) {
    return v.IsNull() ? QStringLiteral("0") : v.ToString();
}

// Currency units of a plain decimal text (sign, digits, point, digits; blanks
// around), rounded to four decimals with halves away from zero; nullopt for
// any other text or a value beyond the currency range. Exact, so that every
// value the writer produces reads back as itself.
std::optional<std::int64_t> DecimalCurrencyUnits(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    __int128 units = 0;
    int decimals = -1; // digits after the point; -1 before it
    int roundDigit = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        const int d = c.unicode() - u'0';
        if (decimals < 0) {
            units = units * 10 + d;
            if (units > (__int128{1} << 63))
                return std::nullopt;
        } else if (decimals < 4) {
            units = units * 10 + d;
            ++decimals;
        } else if (decimals == 4) {
            roundDigit = d;
            ++decimals;
        }
    }
    if (!digits)
        return std::nullopt;
    for (int k = std::max(decimals, 0); k < 4; ++k)
        units *= 10;
    if (roundDigit >= 5)
        ++units;
    if (negative)
        units = -units;
    if (units > std::numeric_limits<std::int64_t>::max() ||
        units < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(units);
}

// The run time's currency conversion: a number of StrToFloat's grammar held
// to four decimals and the currency range.
std::int64_t StrToCurrencyUnits(const QString& text) {
    if (const auto units = DecimalCurrencyUnits(text))
        return *units;
    double x = 0;
    constexpr double Limit = 9.2233720368547758e18; // 2^63
    if (!TryStrToFloat(text, x) || !(std::fabs(x * 10000.0) < Limit))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return std::llround(x * 10000.0);
}

// The date and time text the writer produces, on the 24-hour clock.
TDateTime StrToDateTimeText(const QString& text) {
    int error = 0;
    const TDateTime d = ScanDateTime(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"), lgEnglish, error);
    if (error != 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return d;
}

// The value of an "assoc" tag rebuilt by its type code; false for a code the
// element does not know (the entry keeps its value).
bool ValueOfText(int type, const QString& text, Variant& value) {
    switch (type) {
    case Variant::varNull:
        value = Variant::Null();
        return true;
    case Variant::varSmallint:
    case Variant::varInteger:
    case Variant::varShortInt:
    case Variant::varByte:
    case Variant::varWord:
        value = Variant(static_cast<int>(StrToInt(text)));
        return true;
    case Variant::varSingle:
    case Variant::varDouble:
        value = Variant(StrToFloat(text));
        return true;
    case Variant::varCurrency:
        value = Variant::FromCurrencyUnits(StrToCurrencyUnits(text));
        return true;
    case Variant::varDate:
        value = Variant::FromDateTime(StrToDateTimeText(text));
        return true;
    case Variant::varBoolean:
        value = Variant(StrToBool(text));
        return true;
    case Variant::varLongWord:
    case Variant::varInt64:
        value = Variant(static_cast<long long>(StrToInt64(text)));
        return true;
    case Variant::varString:
    case Variant::varUString:
        value = Variant(text);
        return true;
    default:
        return false;
    }
}

// The identifier of an element's start line (lower-cased already): the text
// between id=" and the next quote, trimmed and decoded; empty without one.
QString IdentifierOf(const QString& line) {
    const qsizetype start = line.indexOf(QLatin1String("id=\""));
    if (start < 0)
        return {};
    const qsizetype from = start + 4;
    const qsizetype close = line.indexOf(u'"', from);
    const QString id = close < 0 ? line.mid(from) : line.mid(from, close - from);
    return DecodeXMLText(StripLTBlanks(id));
}

// One tag read byte by byte: Name up to its first blank, Attributes the rest
// without the closing "/" and blanks, Contents (unless the tag closes itself
// or is a closing tag) the characters up to the next '>', cut before their
// first "</". False when the stream ends first.
// The bytes up to the next '>', which is consumed; false when the stream
// ends first.
bool ReadUpToTagEnd(QIODevice& Stream, QByteArray& Bytes) {
    Bytes.clear();
    for (char c = 0; Stream.getChar(&c);) {
        if (c == '>')
            return true;
        Bytes += c;
    }
    return false;
}

bool ReadElementTag(QIODevice& Stream, QString& Name, QString& Attributes, QString& Contents) {
    char c = 0;
    do {
        if (!Stream.getChar(&c))
            return false;
    } while (c != '<');
    QByteArray tag;
    if (!ReadUpToTagEnd(Stream, tag))
        return false;
    const bool selfClosing = tag.endsWith('/');
    if (selfClosing)
        tag.chop(1);
    const QString text = QString::fromLatin1(tag);
    const qsizetype blank = text.indexOf(u' ');
    Name = blank < 0 ? text : text.left(blank);
    Attributes = blank < 0 ? QString() : StripLTBlanks(text.mid(blank + 1));
    Contents.clear();
    if (selfClosing || Name.startsWith(u'/'))
        return true;
    QByteArray contents;
    if (!ReadUpToTagEnd(Stream, contents))
        return false;
    const qsizetype closing = contents.indexOf("</");
    Contents = QString::fromLatin1(closing < 0 ? contents : contents.left(closing));
    return true;
}

// At most the number of bytes still to come.
qint64 BytesLeft(const QIODevice& Stream) {
    if (Stream.isSequential())
        return Stream.bytesAvailable();
    return std::max<qint64>(Stream.size() - Stream.pos(), 0);
}

// Entries an element may announce: one per byte still to come, and up to
// 1,024 whatever the stream's length (entries the element does not name
// keep their values).
constexpr qint64 FreeEntries = 1024;

} // namespace

void TAssocArray::WriteToXMLStream(QIODevice& OutStream, bool CreateHeader,
                                   const QString& DataID) const {
    if (CreateHeader)
        WriteLnStream(OutStream, QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLnStream(OutStream, QString());
    WriteLnStream(OutStream, QStringLiteral("<!-- TAssocArray / DUD Component Suite -->"));
    WriteLnStream(OutStream, QStringLiteral("<assocarray sig=\"DORAVadir\" vers=\"1.0\" id=\"%1\">")
                                 .arg(EncodeXMLText(DataID, /*InAttribute=*/true)));
    WriteLnStream(OutStream, QStringLiteral("<numentries>%1</numentries>").arg(FNEntries));
    for (int i = 0; i < FNEntries; ++i)
        WriteLnStream(OutStream,
                      QStringLiteral("<assoc ix=\"%1\" key=\"%2\" value=\"%3\" type=\"%4\" />")
                          .arg(QString::number(i + 1),
                               EncodeXMLText(FKeyArray[i], /*InAttribute=*/true),
                               EncodeXMLText(ValueText(FDataArray[i]), /*InAttribute=*/true),
                               QString::number(FDataArray[i].VarType())));
    WriteLnStream(OutStream, QStringLiteral("</assocarray>"));
}

bool TAssocArray::ReadFromXMLStream(QIODevice& InStream, const QString& DataID) {
    const QString wanted = AsciiLowerCopy(DataID);
    QString foundId;
    for (bool ended = false; !ended;) {
        const QString line = AsciiLowerCopy(ReadLnStream(InStream, ended, lemLF));
        if (line.contains(QLatin1String("<assocarray")) &&
            line.contains(QLatin1String("doravadir"))) {
            foundId = IdentifierOf(line);
            if (wanted.isEmpty() || foundId == wanted)
                break;
        }
        if (ended)
            return false;
    }
    FDataID = wanted.isEmpty() ? QString() : foundId;

    QString name;
    QString attributes;
    QString contents;
    while (ReadElementTag(InStream, name, attributes, contents)) {
        if (AsciiEqualIgnoreCase(name, u"/assocarray"))
            return true;
        if (AsciiEqualIgnoreCase(name, u"numentries")) {
            int pos = 1;
            const int count = std::max(ScanDecimal(contents, pos), 0);
            if (count > std::max(BytesLeft(InStream), FreeEntries))
                return false;
            FNEntries = count;
            if (count > 0) {
                const qsizetype step = std::max(FGranularity, 1);
                Reallocate((count / step + 1) * step);
            }
        } else if (AsciiEqualIgnoreCase(name, u"assoc")) {
            int pos = 1;
            const int ix = ScanDecimal(ScanForXMLAttrib(attributes, QStringLiteral("ix")), pos);
            if (ix < 1 || ix > FNEntries)
                continue;
            pos = 1;
            const int type = ScanDecimal(ScanForXMLAttrib(attributes, QStringLiteral("type")), pos);
            FKeyArray[ix - 1] = ScanForXMLAttrib(attributes, QStringLiteral("key"));
            Variant value;
            if (ValueOfText(type, ScanForXMLAttrib(attributes, QStringLiteral("value")), value))
                FDataArray[ix - 1] = value;
        }
    }
    return false;
}
