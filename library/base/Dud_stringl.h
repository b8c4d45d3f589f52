#pragma once
// Dud_stringl: string searching, splitting and parsing; string editing and
// character classes; number-to-text formatting. Positions count from 1; only
// the character with code 32 is a blank; case folding touches A-Z only unless
// a function says it uses the user's locale.

#include "Dud_base.h"

#include <QString>
#include <QStringList>

// ===========================================================================
// Searching, splitting and parsing
// ===========================================================================




// ===========================================================================
// (end of searching, splitting and parsing)
// ===========================================================================


// ===========================================================================
// String editing and character classes
// ===========================================================================




// ===========================================================================
// (end of string editing and character classes)
// ===========================================================================


// ===========================================================================
// Number-to-text formatting
// ===========================================================================
// Numbers are written with '.' and no thousands separator, whatever the
// locale. "+Inf", "-Inf" and "Nan" stand for the values that have no digits.

#include "Dud_univconst.h"

#include <initializer_list>
#include <span>

// x in a field of |width| characters (never cut): decimals >= 0 gives fixed
// notation, -2 exponent notation with a two-digit exponent in max(|width|, 8)
// characters (all asterisks when the exponent needs more digits), other
// negative values exponent notation with four exponent digits in at least 10
// characters. A negative width pads with zeros after the sign instead of
// blanks.
QString strff(Extended x, int width, int decimals);
// strff for file writers: where strff would give asterisks, the exponent is
// written with the three or four digits it needs, so no value is lost.
QString strffFull(Extended x, int width, int decimals);
// strff with a '+' before values >= 0 (zero included).
QString strffForcePlus(Extended x, int width, int decimals);

// Fixed notation with 0..8 decimals while the value fits (at most 999999999
// down to 0.99999999, and not below one unit of the last decimal), otherwise
// strff(x, width + 6, -2).
QString FormatData(double x, int width, int decimals);
// x with `digits` significant digits in `width` characters, switching to
// exponent notation when fixed notation does not fit; strip removes the
// leading and trailing blanks.
QString SigDigStr(double x, int width, int digits, bool strip = false);
// x with `digits` (2..16) significant digits, no blanks; comma writes ','
// for '.'.
QString AutoFormatData(double x, int digits, bool comma = false);

// "[v1,v2,...]": maxCount above 0 and below the number of values keeps that
// many and adds "...,"; addComma appends a ','. Integers in decimal, doubles by
// AutoFormatData with sigDigits (3 for the overloads without it).
QString CreateParList(const TIntArray& values, bool addComma, int maxCount);
QString CreateParList(std::span<const int> values, bool addComma);
QString CreateParList(std::initializer_list<int> values, bool addComma);
QString CreateParList(const TDoubleArray& values, bool addComma, int maxCount, int sigDigits);
QString CreateParList(std::span<const double> values, bool addComma);
QString CreateParList(std::initializer_list<double> values, bool addComma);

// Truth texts by style: 0 TRUE/FALSE, 1 T/F, 2 .T./.F., 3 1/0, 4 -1/0,
// 5 FF/00, 6 YES/NO, 7 GOOD/BAD; other styles as 0.
QString BoolToStr(bool value, int style);
// "true", "1", "+1", "yes" give tsTrue; "false", "-1", "no" tsFalse (A-Z
// case-insensitive, blanks around ignored); anything else tsUndefined.
TTriState StrToTriState(const QString& text);
// Styles (false/true/undefined): 1 "-1"/"1"/"0", 2 "no"/"yes"/"unknown",
// others "false"/"true"/"".
QString TriStateToStr(TTriState value, int style);
QString BinString(bool value, const QString& trueText, const QString& falseText);

// A duration in seconds (negative counts as 0) as 0 "hh:mm:ss.cc",
// 1 "hh:mm:ss", 2 " h" "h" "mm", 3 " h" "h" "mm'ss\"", 4 "hh:mm", 5 a 12-hour
// clock " h:mm" with "a" or "p"; other formats give the empty text. Hours of
// 100 and more are written in full; the 12-hour clock shows the hour of day.
QString TimeString(double seconds, int format);




// ===========================================================================
// (end of number-to-text formatting)
// ===========================================================================
