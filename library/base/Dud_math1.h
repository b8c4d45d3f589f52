#pragma once
// Dud_math1: numeric utilities; number text and parsing; array sorting and
// selection; plane geometry; date, time and angle text.

#include "Dud_base.h"
#include "Dud_univconst.h"

#include <QString>

// ===========================================================================
// Numeric utilities
// ===========================================================================

#include <QChar>
#include <QRect>

#include <cstdint>
#include <span>
#include <utility>

// --- Swapping, bounds and clamping -----------------------------------------

// clang-format off
inline void ExChange(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }
inline void ExChange(std::uint8_t& a, std::uint8_t& b) { std::swap(a, b); }
inline void ExChange(float& a, float& b) { std::swap(a, b); }
inline void ExChange(double& a, double& b) { std::swap(a, b); }
inline void ExChange(Extended& a, Extended& b) { std::swap(a, b); }
inline void ExChange(QString& a, QString& b) { a.swap(b); }
inline void ExChange(bool& a, bool& b) { std::swap(a, b); }
inline void ExChange(QChar& a, QChar& b) { std::swap(a, b); }
inline void ExChange(std::uint16_t& a, std::uint16_t& b) { std::swap(a, b); }
inline void ExChange(std::int8_t& a, std::int8_t& b) { std::swap(a, b); }
inline void ExChange(std::uint32_t& a, std::uint32_t& b) { std::swap(a, b); }
inline void ExChange(std::int64_t& a, std::int64_t& b) { std::swap(a, b); }
// clang-format on
// Exchanges the contents of two memory blocks of Size bytes each.
void ExChange(void* a, void* b, std::uint16_t Size);

// -1 when x < 0, otherwise 1 (also for 0).
int Signum(double x);
// Whether x lies between b1 and b2 inclusive, bounds in either order; the
// second form widens the interval by Tolerance on both sides.
bool WithinBounds(double x, double b1, double b2);
bool WithinBounds(double x, double b1, double b2, double Tolerance);
// x clamped to min(b1, b2)..max(b1, b2).
double ConfineValue(double x, double b1, double b2);
float ConfineValue(float x, float b1, float b2);
std::int32_t ConfineValue(std::int32_t x, std::int32_t b1, std::int32_t b2);
// Whether the point lies inside the rectangle, edges included; the rectangle
// may have its sides in either order.
bool WithinRect(const TPointDouble& Point, const TRectDouble& Rect);
// Clamps each coordinate of Point into Rect; true when the point moved.
bool ConfinePointToRect(TPointDouble& Point, const TRectDouble& Rect);

// --- Rounding ---------------------------------------------------------------

// The smallest integer not below x / the largest integer not above x. Values
// beyond the 32-bit range saturate at its ends.
std::int32_t IntPos(double x);
std::int32_t IntNeg(double x);
// Rounds to the series 1, 2, 5, 10 times a power of ten: to the nearest
// member (mantissa thresholds 1.5, 3, 8), toward minus infinity, toward plus
// infinity. 0 stays 0.
double Round125(double x);
double RoundNeg125(double x);
double RoundPos125(double x);
// Snaps an angle of whole degrees, minutes and seconds to the step table
// 1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 180, 360 at the precision of its
// largest non-zero part, downward or (RoundUp) upward.
void RoundDegrees(std::int32_t& Degrees, std::int32_t& Minutes, std::int32_t& Seconds,
                  bool RoundUp);
// x rounded to the nearest integer (halves to even), raised to Low, then
// lowered to High.
std::int64_t RoundLimit(double x, std::int64_t Low, std::int64_t High);
// Tick placement of scales and meters: for about TickCount intervals over
// Low..High, the step (1, 2 or 5 times a power of ten, signed like
// High - Low), the first tick at or beyond Low toward High and the number of
// subticks per step. TickCount 0 asks for unit steps. A negative TickCount
// raises EDudMath1Error.
void CalcScalePars(int TickCount, Extended Low, Extended High, Extended& FirstTick, Extended& Step,
                   std::uint16_t& NrSubTicks);

// --- Integers and bits --------------------------------------------------------

// True when n and n - 1 have no bit in common (so also for 0).
bool CheckPowerOfTwo(std::uint32_t n);
// The byte with its bits in reverse order.
std::uint8_t BitReversal(std::uint8_t b);
// 1 shifted left by n for n in 0..7 (DecodeBit) or 0..31 (DecodeLong), else 0.
std::uint8_t DecodeBit(int n);
std::int32_t DecodeLong(int n);
// The index of the lowest set bit of v; 31 for 0.
int EncodeLong(std::int32_t v);
// The number of set bits.
int CountBits(std::uint8_t b);
// w xor (w shr 1).
std::uint16_t GrayCode(std::uint16_t w);
// n! in extended precision for n in 0..1000; raises EDudMath1Error beyond.
Extended Factorial(int n);
// Divides numerator and denominator by their common divisors; signs stay
// where they are. A 0 or +-1 on either side leaves both unchanged.
void CancelFraction(std::int32_t& Numerator, std::int32_t& Denominator);
// The Index-th prime (1 -> 2, 4792 -> 46337); 0 outside 1..4792.
std::int32_t ListOfPrimes(int Index);
// Whether no integer from 2 to trunc(sqrt|n|) divides n. 1 and -1 count as
// prime, 0 does not; negative numbers are judged by their magnitude.
bool IsPrime(std::int32_t n);
// The prime factors of n in ascending order with repetition; empty below 2.
TIntArray FindPrimeFactors(std::int32_t n);

// --- Elementary functions -----------------------------------------------------

// The C library owns the global names sinh and cosh, so these two live in a
// namespace: Dud_math1::sinh(x) = (a - 1/a) / 2 and Dud_math1::cosh(x) =
// (a + 1/a) / 2 with a = e^x rounded to a double.
namespace Dud_math1 {
double sinh(double x);
double cosh(double x);
} // namespace Dud_math1
// Hyperbolic tangent, 1 - 2 / (e^(2x) + 1).
double tgh(double x);
// sin x / cos x and cos x / sin x; a zero divisor raises EMathError.
double tg(double x);
double cot(double x);
// Decimal and binary logarithm; x <= 0 raises EMathError.
double lg(double x);
double ld(double x);
// The angle reduced to -180..180 degrees / -pi..pi radians (both ends possible).
double CanonicalAngleDegrees(double x);
double CanonicalAngleRadians(double x);

// --- Polynomials, interpolation, random numbers and the rest -------------------

// The sum of Coeffs[i] * x^i for i = 0..Order (in x - c for the centred
// form). An Order outside 0..size - 1 raises EDudMath1Error.
double Polynomial(std::span<const double> Coeffs, int Order, double x);
double CenteredPolynomial(std::span<const double> Coeffs, int Order, double c, double x);
// Linear interpolation in a table of ascending abscissae Table[0] and their
// ordinates Table[1], extrapolating along the end segments.
double InterpolXYTable(double x, const TDouble2DArray& Table);
// Linear interpolation in equidistant pivots, Table[0] at abscissa First and
// the last entry at Last (First may exceed Last), extrapolating beyond them.
double InterpolTable(double x, double First, double Last, const TDoubleArray& Table);
double InterpolTable(double x, double First, double Last, const TIntArray& Table);
// Bilinear interpolation: a + (b - a) q with a = z1 + (z3 - z1) p and
// b = z2 + (z4 - z2) p.
double InterpolZofXYRect(double z1, double z2, double z3, double z4, double p, double q);
// True with the given probability (always for 1 or more).
bool BRandom(double Probability);
// A Cauchy deviate.
double CRandom(double Location, double Scale);
// A standard normal deviate (polar method, the second of each pair kept).
double GRandom();
// Three combined multiplicative congruential generators; a Seed other than 0
// reseeds them first. The result lies in 0..1.
double LongRand(std::int32_t Seed);
// The left edge of the histogram bin of the given Width (bins aligned on
// Origin) that holds x; Offset receives x minus that edge.
double HistoBinRef(double x, double Origin, double Width, double& Offset);

// Compensated (Kahan) summation: Sum is the running sum, cps the running
// compensation of the low-order bits that Sum could not hold.
class TKahanSum : public TComponent {
public:
    explicit TKahanSum(QObject* AOwner = nullptr);
    ~TKahanSum() override;

    void Reset();
    void Add(double ANumber);

    double Sum = 0;
    double cps = 0;
};

// ===========================================================================
// (end of numeric utilities)
// ===========================================================================

// ===========================================================================
// Array sorting and selection
// ===========================================================================

// Comb sort (see Dud_combsort.h) of the whole array, ascending or descending.
// Fewer than two elements: nothing happens. Every pass advances ProcStat.
void SortArray(std::span<double> Data, bool Ascending);
void SortArray(std::span<float> Data, bool Ascending);
void SortArray(std::span<std::int32_t> Data, bool Ascending);
// The same on Count elements of the given kind at Data: rnum and dnum are
// doubles, snum singles, inum and lnum 32-bit integers; Bool and strg leave
// the array unchanged.
void SortArray(void* Data, int Count, TVarKind Kind, bool Ascending);

// Offers Value to a sorted array of fixed length: it is stored before the
// first element that is not below it (ascending) or not above it (descending),
// the elements behind move up one place and the last is dropped. Returns the
// index used, or -1 when Value lies beyond every element or (without
// AllowDuplicates) equals the element found.
int SortIntoArray(std::span<double> Data, double Value, bool Ascending, bool AllowDuplicates);
int SortIntoArray(std::span<float> Data, float Value, bool Ascending, bool AllowDuplicates);
int SortIntoArray(std::span<std::int32_t> Data, std::int32_t Value, bool Ascending,
                  bool AllowDuplicates);
// The same on Count elements of the given kind at Data, Value pointing to one
// element of that kind; returns the 1-based position used, or 0.
int SortIntoArray(void* Data, int Count, TVarKind Kind, const void* Value, bool Ascending,
                  bool AllowDuplicates);

// Stores Value at Index after moving the elements from Index on up one place
// (the last is dropped). An Index outside the array changes nothing.
void InsertIntoArray(std::span<double> Data, double Value, int Index);
void InsertIntoArray(std::span<float> Data, float Value, int Index);
void InsertIntoArray(std::span<std::int32_t> Data, std::int32_t Value, int Index);
// The same with 1-based positions 1..Count.
void InsertIntoArray(void* Data, int Count, TVarKind Kind, const void* Value, int Index);

// The value that ascending order of Data[Low..High] would put at index k,
// found by partitioning that range in place (its order afterwards is
// unspecified). The range is cut to the array; an empty range gives 0, and a
// k outside the range gives the value Data[Low] held at the call.
double QuickSelect(std::span<double> Data, int k, int Low, int High);

// Exchanges a and b when they are out of order (ascending: a >= b, so equal
// values are exchanged too; descending: a < b) and tells whether it did.
bool SortSwap(double& a, double& b, bool Ascending);

// ===========================================================================
// (end of array sorting and selection)
// ===========================================================================

// ===========================================================================
// Plane geometry
// ===========================================================================

// The direction of the vector (dx, dy) in radians, 0 <= angle < 2 pi; the
// zero vector gives 3 pi / 2.
double AngleToXAxis(double dx, double dy);
// The distance in whole pixels from Point to the rectangle (0 inside or on
// its edges), for Left < Right and Top < Bottom.
int DistFromRect(const TPoint& Point, const TRect& Rect);
// The distance from Point to the outline of the axis-parallel ellipse with
// centre (cx, cy) and semi-axes ax along x and ay along y; Nearest receives
// the closest outline point. A semi-axis of 0 makes the ellipse a segment
// (or, with both 0, its centre).
double DistFromEllipse(const TPointDouble& Point, double cx, double cy, double ax, double ay,
                       TPointDouble& Nearest);
// The turn p1 -> p2 -> p3: 1 counter-clockwise (in a y-up frame), -1
// clockwise, 0 collinear.
int CcwTriangle(const TPointDouble& p1, const TPointDouble& p2, const TPointDouble& p3);
// Whether the segments p1-p2 and p3-p4 have a point in common (touching
// counts; collinear segments only when they overlap or touch).
bool SegmentsIntersect(const TPointDouble& p1, const TPointDouble& p2, const TPointDouble& p3,
                       const TPointDouble& p4);
// The distance from p to the segment a-b (to a when a = b).
double DistanceToSegment(const TPointDouble& p, const TPointDouble& a, const TPointDouble& b);
// The distance between two points, computed in extended precision.
double EuclideanDistance(const TPointDouble& p1, const TPointDouble& p2);
double EuclideanDistance(double x1, double y1, double x2, double y2);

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
void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds, TDegreeFormat SourceFormat,
                    TDegreeFormat TargetFormat);

// ===========================================================================
// (end of date, time and angle text)
// ===========================================================================
