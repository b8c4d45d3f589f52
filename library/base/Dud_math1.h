#pragma once
// Dud_math1: numeric utilities; number text and parsing; array sorting and
// selection; plane geometry; date, time and angle text.

#include "Dud_base.h"
#include "Dud_univconst.h"

#include <QString>

// ===========================================================================
// Numeric utilities
// ===========================================================================




// ===========================================================================
// (end of numeric utilities)
// ===========================================================================


// ===========================================================================
// Array sorting and selection
// ===========================================================================




// ===========================================================================
// (end of array sorting and selection)
// ===========================================================================


// ===========================================================================
// Plane geometry
// ===========================================================================




// ===========================================================================
// (end of plane geometry)
// ===========================================================================


// ===========================================================================
// Number text and parsing
// ===========================================================================
// Positions are 1-based and passed in and out: a scanner starts at Position
// and leaves it on the first character it did not take. Only the character
// 32 is a blank. Scanners never raise; integer digits wrap modulo 2^32.

#include <cstdint>

// |Number| in exactly Digits decimal digits (0 counts as 1), zero-padded,
// higher digits dropped; a '-' in front of negative numbers.
QString Decimal(int Number, std::uint8_t Digits);
// The lowest Digits digits of Value read as unsigned 32 bits, upper case,
// zero-padded; Digits is clamped to 1..8, 1..11 and 1..32.
QString Hex(int Value, std::uint8_t Digits);
QString Octal(int Value, std::uint8_t Digits);
QString Bin(int Value, std::uint8_t Digits);

// Skip blanks (never the last character), take a sign (ScanDecimal only),
// then the digits of the base; no digit gives 0. ScanHex also passes over a
// '$' at position 1 of the text. ScanDecimal leaves Position alone on an
// empty text.
int ScanDecimal(const QString& Text, int& Position);
int ScanHex(const QString& Text, int& Position);
int ScanOctal(const QString& Text, int& Position);
int ScanBin(const QString& Text, int& Position);

// Whole-text validators: an optional sign and decimal digits; digits of the
// base (hexadecimal in either case). No blanks or prefixes.
bool IsValidDecInt(const QString& Text);
bool IsValidHex(const QString& Text);
bool IsValidOct(const QString& Text);
bool IsValidBin(const QString& Text);

// Reads a real from Position: leading blanks, an optional sign, digits with
// the decimal separator of SeparatorMode (1 '.', 2 ',', 3 either, any other
// value none), then with AllowExponent 'E' or 'e', an optional sign and
// exponent digits (an exponent is cut to its longest prefix not above 4200).
// Position ends on the character after the number, or on the offending
// character when there is no number (the result is then 0). The value is
// clamped to +-uc_MaxDouble.
double ScanFPNum(const QString& Text, bool AllowExponent, int SeparatorMode, int& Position);
// True when the text starts with a number of ScanFPNum's grammar (what follows
// is not examined) whose exponent is at most 4200. dsSystem means the point,
// the program's decimal separator.
bool IsValidDouble(const QString& Text, bool AllowExponent, TDecPSep DecPSep);
// True when the whole text is a sign, digits, a separator and digits, each
// optional in turn (no blanks, no exponent): "-", "." and "5." are valid.
bool IsValidFPNum(const QString& Text, TDecPSep DecPSep);

// Fixed notation with Decimals decimals in a field of Width characters,
// exponent notation for negative Decimals, -2 with a two-digit exponent in
// max(Width, 8) characters (asterisks when the exponent needs more).
QString strf(double x, int Width, int Decimals);
// Normalised mantissa notation "0.dddd" with Digits (2..15) digits and the
// exponent in at least two digits, right-aligned in Width (8..40) characters.
QString MakeEFormat(double x, int Width, int Digits);
// Engineering notation with an SI prefix letter (a f p n u m k M G T); a
// negative Digits puts the letter in place of the decimal point ("4k7").
QString EEngStr(double x, int Digits);
// Roman numeral of 1..29999 (thousands as repeated M); otherwise empty.
QString Roman(int Value);

// The bytes of the value, most significant first, as upper-case hexadecimal:
// 16, 20 and 8 digits.
QString FPNumToHex(double x);
QString FPNumToHex(Extended x);
QString FPNumToHex(float x);
// The inverse, either letter case; a text of another length or with another
// character raises EDudError ("HexToDouble: invalid hex string \"text\"").
double HexToDouble(const QString& Text);
Extended HexToExtended(const QString& Text);
float HexToSingle(const QString& Text);

// The run time's strict conversion (blanks, sign, decimal digits or
// hexadecimal after "$" or "0x", nothing after); Default for an empty or
// invalid text.
int StrToIntDefault(const QString& Text, int Default);

// The value with its bytes in reverse order.
double ConvertEndian(double x);
float ConvertEndian(float x);
std::uint16_t ConvertEndian(std::uint16_t x);
int ConvertEndian(int x);




// ===========================================================================
// (end of number text and parsing)
// ===========================================================================


// ===========================================================================
// Date, time and angle text
// ===========================================================================

#include "RtlDateTime.h"

// Reads a date and time by a format of codes (yyyy yy MMMM MMM MM M dddd ddd
// dd d HH H hh h mm m ss s t tt, case-sensitive), quoted literals ('' for a
// quote) and other literal characters, with month and weekday names of
// Language. ErrorCode: 0, -1 literal not found, -2 unknown code, -3
// unreadable number or name; the result is then 0. Two-digit years are placed
// by TwoDigitYearCenturyWindow around the current year. An impossible date or
// time raises EConvertError.
TDateTime ScanDateTime(const QString& Text, const QString& Format, TLanguage Language,
                       int& ErrorCode);
// Reads an angle from Position: degrees with the degree sign (code 176), then
// optionally minutes with ' and seconds with " (only the last part may have
// a fraction). Geographic angles end in a hemisphere letter N S E W, which
// alone sets the sign. ErrorCode: 0 read, -1 no angle, -2 degrees, -3 minutes
// after fractional degrees, -4 minutes, -5 seconds after fractional minutes,
// -6 seconds, -7 missing hemisphere or bad character after a unit sign, -8
// minutes not below 60, -9 seconds not below 60; the result is then 0.
double ScanDegrees(const QString& Text, int& Position, bool Geographic, int& ErrorCode);
// The angle in a TDegreeFormat layout, Decimals (0..8) on its last part:
// "12.50°", "12° 30.0'", "12° 30'  0.0\"" (minutes and seconds right-aligned
// in Decimals + 3 characters) or "12.50".
QString DegreeToStr(double Angle, TDegreeFormat Format, int Decimals);
// Converts an angle held in three variables between the degree formats; the
// sign of Degrees (-0 included) is the sign of the whole angle. Minutes or
// Seconds outside 0..60 raise EDudMath1Error.
void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds,
                    TDegreeFormat SourceFormat, TDegreeFormat TargetFormat);




// ===========================================================================
// (end of date, time and angle text)
// ===========================================================================
