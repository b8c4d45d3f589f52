#pragma once
// Shared internals of the number-text code of Dud_stringl and Dud_math1: the
// fixed and exponent conversions every formatter builds on, and the strict
// integer conversion. Not part of any unit's interface.

#include "Dud_univconst.h"

#include <QString>
#include <QStringView>

namespace dud_detail {

// Fixed conversion: x rounded to `decimals` (>= 0) digits after the point
// (decimal rounding of its 18 significant digits, halves away from zero),
// right-aligned by blanks in `width` characters and never cut. Magnitudes
// above 2^119 and below 1e-36 (other than 0) take the exponent conversion with
// the same width; infinities and not-a-number give "+Inf", "-Inf", "Nan".
QString FixedConversion(Extended x, int width, int decimals);

// Exponent conversion: max(width, 10) characters (a blank or '-', one digit,
// '.', more digits, 'E', the exponent's sign and four exponent digits); above
// 26 characters the mantissa stops at 18 digits and blanks lead.
QString ExponentConversion(Extended x, int width);

// "+Inf", "-Inf" or "Nan" right-aligned by blanks in `width` characters.
QString NonFiniteText(Extended x, int width);

// x rounded to `decimals` digits after the point, halves away from zero, on
// its 18 significant decimal digits (the rounding of the fixed conversion).
Extended RoundDecimals(Extended x, int decimals);

} // namespace dud_detail
