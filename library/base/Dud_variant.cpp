// Variant: construction, conversion to double and the fixed text forms.

#include "Dud_variant.h"

#include "RtlNumText.h"

#include <cmath>

Variant Variant::Null() {
    return OfInt(varNull, 0);
}

Variant Variant::OfInt(int type, std::int64_t value) {
    Variant v;
    v.FType = type;
    v.FInt = value;
    return v;
}

Variant Variant::FromSmallint(std::int16_t value) {
    return OfInt(varSmallint, value);
}

Variant Variant::FromShortInt(std::int8_t value) {
    return OfInt(varShortInt, value);
}

Variant Variant::FromByte(std::uint8_t value) {
    return OfInt(varByte, value);
}

Variant Variant::FromWord(std::uint16_t value) {
    return OfInt(varWord, value);
}

Variant Variant::FromLongWord(std::uint32_t value) {
    return OfInt(varLongWord, value);
}

Variant Variant::FromSingle(float value) {
    Variant v(static_cast<double>(value));
    v.FType = varSingle;
    return v;
}

Variant Variant::FromCurrencyUnits(std::int64_t units) {
    return OfInt(varCurrency, units);
}

Variant Variant::FromDateTime(TDateTime value) {
    Variant v(value);
    v.FType = varDate;
    return v;
}

Variant Variant::FromAnsiString(const QString& value) {
    Variant v(QString::fromLatin1(value.toLatin1()));
    v.FType = varString;
    return v;
}

bool Variant::IsInteger() const {
    switch (FType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return true;
    default:
        return false;
    }
}

bool Variant::IsReal() const {
    return FType == varSingle || FType == varDouble || FType == varCurrency;
}

double Variant::RealValue() const {
    if (IsInteger())
        return static_cast<double>(FInt);
    switch (FType) {
    case varSingle:
    case varDouble:
    case varDate:
        return FReal;
    case varCurrency:
        return static_cast<double>(FInt) / 10000.0;
    default:
        return 0;
    }
}

namespace {

// Currency units (value x 10,000) with at most four decimals, trailing zeros dropped.
QString CurrencyText(std::int64_t units) {
    const bool negative = units < 0;
    // The magnitude as unsigned, so the most negative value has one too.
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative ? u'-' + text : text;
}

} // namespace

QString Variant::ToString() const {
    if (IsInteger())
        return QString::number(FInt);
    switch (FType) {
    case varSingle:
        return FloatToStrExact(static_cast<float>(FReal));
    case varDouble:
        return FloatToStrExact(FReal);
    case varCurrency:
        return CurrencyText(FInt);
    case varDate:
        return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), FReal);
    case varBoolean:
        return FInt != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case varString:
    case varUString:
        return FText;
    default:
        return {};
    }
}

bool operator==(const Variant& a, const Variant& b) {
    if (a.FType != b.FType)
        return false;
    switch (a.FType) {
    case Variant::varSingle:
    case Variant::varDouble:
    case Variant::varDate:
        return a.FReal == b.FReal;
    case Variant::varString:
    case Variant::varUString:
        return a.FText == b.FText;
    default:
        return a.FInt == b.FInt;
    }
}
