#pragma once
// Number text of the run time. Every function here is locale-independent:
// '.' is the decimal separator and ',' the thousands separator whatever the
// process locale or Qt's default locale says.

#include <QString>
#include <QStringView>

#include <cstdint>

// Formats value by a picture. Up to three sections separated by ';' serve
// positive values (and all values when alone), negative values and zero.
// Inside a section: '0' a digit always shown, '#' a digit shown only when
// significant, '.' the decimal point, ',' (anywhere) asks for thousands
// separators, "E+0" / "E-0" / "e+00" ... scientific notation with at least as
// many exponent digits as zeros, text in single or double quotes is copied as
// it stands, and any other character is copied too. Rounding sends halves away
// from zero; a value that rounds to zero is shown without a minus sign and in
// the zero section when there is one. An empty picture gives FloatToStr.
QString FormatFloat(QStringView format, double value);
inline QString FormatFloat(const char* format, double value) {
    return FormatFloat(QString::fromUtf8(format), value);
}

// The shortest general text of value with at most 15 significant digits:
// fixed notation from 1E-4 up to 15 integer digits, otherwise a mantissa with
// "E" and the exponent ("1E20", "1.5E-10"). Not-a-number and the infinities
// give "NAN", "INF" and "-INF".
QString FloatToStr(double value);
// The same layout with the shortest digits that read back as the same value
// (of the argument's own precision): FloatToStr's text whenever 15 digits
// suffice, 16 or 17 digits otherwise (0.1 + 0.2 gives "0.30000000000000004").
QString FloatToStrExact(double value);
QString FloatToStrExact(float value);

// The general format with a number of significant digits (6 by default) used
// by the application's text files: fixed notation when the decimal exponent
// lies from -4 to precision - 1, otherwise exponent notation with a sign and at
// least two digits; trailing zeros and a trailing point are dropped
// (1420.41, 2e+06, 1e-07, 2.34568e+06).
QString FormatGeneral(double value, int precision = 6);

// Strict conversion of text to a double: blanks (code 32) before and after, an
// optional sign, digits with an optional '.' and fraction, an optional
// exponent "E" or "e" with optional sign and digits; nothing else. A value
// beyond the double range fails; one too small to represent becomes 0.
// StrToFloat raises EConvertError "'text' is not a valid floating point value".
bool TryStrToFloat(QStringView text, double& value);
double StrToFloat(QStringView text);
// The same conversion into single precision: a number beyond the float range (the double range
// included) raises EConvertError "'text' is out of range", a text that is no number "'text' is
// not a valid floating point value"; one too small to represent becomes 0 or a subnormal.
float StrToSingle(QStringView text);

// Strict conversion of text to an integer: leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x"; nothing after
// them. Decimal values must fit the type; hexadecimal ones may use all its
// bits ("$FFFFFFFF" is -1). StrToInt and StrToInt64 raise EConvertError
// "'text' is not a valid integer value".
bool TryStrToInt(QStringView text, std::int32_t& value);
std::int32_t StrToInt(QStringView text);
bool TryStrToInt64(QStringView text, std::int64_t& value);
std::int64_t StrToInt64(QStringView text);

// Text to Boolean: "True" / "False" in any letter case, or a number (0 is
// false, anything else true). StrToBool raises EConvertError
// "'text' is not a valid boolean value".
bool TryStrToBool(QStringView text, bool& value);
bool StrToBool(QStringView text);
