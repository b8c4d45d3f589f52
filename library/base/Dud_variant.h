#pragma once
// Variant: the library's tagged value (empty, null, integers of several
// widths, reals, currency, date-time serial, Boolean, text), held in the
// associative array and exchanged with the expression evaluator, the text
// search and the text extractor. VarType() gives the type code of the value;
// every type has one fixed text form (ToString).

#include "RtlDateTime.h"

#include <QString>

#include <cstdint>

class Variant {
public:
    // Type codes.
    enum : int {
        varEmpty = 0,
        varNull = 1,     // no value
        varSmallint = 2, // 16-bit signed
        varInteger = 3,  // 32-bit signed
        varSingle = 4,
        varDouble = 5,
        varCurrency = 6, // fixed point, four decimals
        varDate = 7,     // TDateTime serial
        varBoolean = 11,
        varShortInt = 16, // 8-bit signed
        varByte = 17,     // 8-bit unsigned
        varWord = 18,     // 16-bit unsigned
        varLongWord = 19, // 32-bit unsigned
        varInt64 = 20,
        varString = 256,  // 8-bit text
        varUString = 258, // UTF-16 text
    };

    // Empty.
    Variant() = default;
    Variant(int value) : FType(varInteger), FInt(value) {}
    // 64-bit integers, whichever of the two 64-bit types names them.
    Variant(long value) : FType(varInt64), FInt(value) {}
    Variant(long long value) : FType(varInt64), FInt(value) {}
    Variant(double value) : FType(varDouble), FReal(value) {}
    Variant(bool value) : FType(varBoolean), FInt(value ? 1 : 0) {}
    Variant(const QString& value) : FType(varUString), FText(value) {}
    Variant(const char* value) : Variant(QString::fromUtf8(value)) {}

    static Variant Null();
    static Variant FromSmallint(std::int16_t value);
    static Variant FromShortInt(std::int8_t value);
    static Variant FromByte(std::uint8_t value);
    static Variant FromWord(std::uint16_t value);
    static Variant FromLongWord(std::uint32_t value);
    static Variant FromSingle(float value);
    // Currency from its value times 10,000 (1.5 is 15000).
    static Variant FromCurrencyUnits(std::int64_t units);
    static Variant FromDateTime(TDateTime value);
    // 8-bit text: characters beyond Latin-1 become '?'.
    static Variant FromAnsiString(const QString& value);

    int VarType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }
    // Codes 2, 3, 16, 17, 18, 19, 20.
    bool IsInteger() const;
    // Codes 4, 5, 6.
    bool IsReal() const;
    // Codes 256, 258.
    bool IsText() const { return FType == varString || FType == varUString; }

    // The value of an integer type, a Boolean (1 or 0) or currency units; 0
    // for every other type.
    std::int64_t IntValue() const { return FInt; }
    // An integer or real type as a double (currency as units / 10,000), the
    // serial of a date; 0 for every other type.
    double RealValue() const;
    // The text of a text type; empty for every other type.
    const QString& TextValue() const { return FText; }

    // The text form: empty for empty and null; integers in decimal; reals
    // with '.' and the shortest digits that read back as the same value (of
    // the type's own precision), exponent as "E" ("0.1", "1E20"); currency
    // with at most four decimals ("12.5"); dates as "yyyy-mm-dd hh:nn:ss" on
    // the 24-hour clock; Booleans "True" / "False"; texts as they are.
    QString ToString() const;

    // Same type code and same value (reals compared as numbers, so NaN never
    // equals itself).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    static Variant OfInt(int type, std::int64_t value);

    int FType = varEmpty;
    std::int64_t FInt = 0; // integer types, Boolean, currency units
    double FReal = 0;      // single, double, date
    QString FText;
};
