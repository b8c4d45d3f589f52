// Dud_math1: dates, times and angles as text: ScanDateTime, ScanDegrees,
// DegreeToStr and ConvertDegrees.

#include "Dud_math1.h"

#include "Dud_numtext_detail.h"
#include "RtlDateTime.h"
#include "RtlNumText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

inline char16_t UpperAZ(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

inline char16_t LowerAZ(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// True when `name` stands at `at` in `text`, letters A-Z compared without case.
bool NameAt(const QString& text, qsizetype at, const QString& name) {
    if (name.isEmpty() || at + name.size() > text.size())
        return false;
    for (qsizetype k = 0; k < name.size(); ++k)
        if (UpperAZ(text[at + k].unicode()) != UpperAZ(name[k].unicode()))
            return false;
    return true;
}

inline bool IsDateCodeLetter(char16_t c) {
    switch (c) {
    case u'H':
    case u'M':
    case u'd':
    case u'h':
    case u'm':
    case u's':
    case u't':
    case u'y':
        return true;
    default:
        return false;
    }
}

// A two-character field read by the strict integer conversion; false when
// it is not a number.
bool TwoCharField(const QString& text, qsizetype at, int& value) {
    return TryStrToInt(QStringView(text).mid(at, std::min<qsizetype>(2, text.size() - at)), value);
}

// The part texts of ScanDegrees: digits and at most one point.
double PartValue(const std::string& s) {
    double v = 0;
    if (!s.empty())
        std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Integer within 3E-12 snaps to that integer.
long double Snap(long double v) {
    const long double r = std::round(v);
    return std::fabs(v - r) < 3e-12L ? r : v;
}

// Whole degrees of v, "-0" for a negative angle above -1.
QString DegreesPart(long double v) {
    const long double t = std::trunc(v);
    if (t == 0 && v < 0)
        return QStringLiteral("-0");
    return dud_detail::FixedConversion(t, 1, 0);
}

const QChar DegreeSign(0x00B0);

} // namespace

// ---------------------------------------------------------------------------
// ScanDateTime

namespace {

// One token of ScanDateTime's format: a literal (quoted, or a run of other characters) or a run
// of one code letter ("yyyy", "MM", "t" ...).
struct TFormatToken {
    char16_t Code = 0;     // the code letter
    qsizetype CodeLen = 0; // the run's length; 0 for a literal
    QString Literal;       // the literal's text, or the code's own letters
    bool EmptyQuoted = false;
};

// The token at fat, which moves past it. In a quoted literal "''" stands for one quote; a
// literal whose closing quote is missing runs to the end of the format.
TFormatToken NextFormatToken(const QString& Format, qsizetype& fat) {
    const qsizetype fn = Format.size();
    TFormatToken token;
    const char16_t c = Format[fat].unicode();
    if (c == u'\'') {
        qsizetype j = fat + 1;
        while (j < fn) {
            if (Format[j] == u'\'') {
                if (j + 1 < fn && Format[j + 1] == u'\'') {
                    token.Literal += u'\'';
                    j += 2;
                    continue;
                }
                ++j; // the closing quote
                break;
            }
            token.Literal += Format[j++];
        }
        token.EmptyQuoted = token.Literal.isEmpty();
        fat = j;
    } else if (IsDateCodeLetter(c)) {
        token.Code = c;
        token.CodeLen = 1;
        while (fat + token.CodeLen < fn && Format[fat + token.CodeLen] == QChar(c))
            ++token.CodeLen;
        token.Literal = Format.mid(fat, token.CodeLen);
        fat += token.CodeLen;
    } else {
        qsizetype j = fat;
        while (j < fn && Format[j] != u'\'' && !IsDateCodeLetter(Format[j].unicode()))
            ++j;
        token.Literal = Format.mid(fat, j - fat);
        fat = j;
    }
    return token;
}

// The text side of ScanDateTime: the fields read so far and the front of the remaining text.
// The first failure goes to ErrorCode: -1 a literal not found, -2 an unknown code (a letter run
// of a length that has no meaning), -3 an unreadable number or name.
class TDateTimeText {
public:
    TDateTimeText(const QString& Text, int Language, int& ErrorCode)
        : FText(Text), FLanguage(Language), FError(ErrorCode) {}

    // Reads the field of a code token; returns the characters it takes.
    qsizetype ReadField(const TFormatToken& token) {
        switch (token.Code) {
        case u'y':
            return ReadYear(token.CodeLen);
        case u'M':
            return ReadMonth(token.CodeLen);
        case u'd':
            return ReadDay(token.CodeLen);
        case u'H':
        case u'h':
        case u'm':
        case u's':
            return ReadClockField(token.Code, token.CodeLen);
        case u't':
            return ReadAmPm(token.CodeLen);
        default:
            return 0;
        }
    }

    // Removes what the token read, or the literal's own text, from the front of the text.
    void Advance(const TFormatToken& token, qsizetype consumed) {
        const qsizetype tn = FText.size();
        if (consumed > 0)
            FAt = std::min(FAt + consumed, tn);
        else if (!token.EmptyQuoted && QStringView(FText).mid(FAt).startsWith(token.Literal))
            FAt += token.Literal.size();
        else
            FError = -1;
    }

    // The date and time read; a time alone when no date field was read.
    TDateTime Result() const {
        int hour = FHour;
        if (FTwelveHour) {
            if (!FPm && hour == 12)
                hour = 0;
            else if (FPm && hour != 12)
                hour += 12;
        }
        if (FYear == 0 && FMonth == 0 && FDay == 0)
            return EncodeTime(hour, FMinute, FSecond, 0);
        return EncodeDateTime(FYear, FMonth, FDay, hour, FMinute, FSecond, 0);
    }

private:
    // A number of any length (ScanDecimal).
    qsizetype Scanned(int& target) const {
        int pos = static_cast<int>(FAt + 1);
        target = ScanDecimal(FText, pos);
        return pos - 1 - FAt;
    }
    // Exactly two characters, read strictly.
    qsizetype TwoChars(int& target) {
        if (!TwoCharField(FText, FAt, target))
            FError = -3;
        return 2;
    }
    // A numeric field: two letters of the code read exactly two characters, one a number of any
    // length; a longer run is an unknown code.
    qsizetype NumberField(qsizetype codeLen, int& target) {
        if (codeLen == 2)
            return TwoChars(target);
        if (codeLen == 1)
            return Scanned(target);
        FError = -2;
        return 0;
    }
    // The index (from 1) of the first of the names that stands at the front (without prefix, of
    // the three-letter ones only); 0 and error -3 when none does.
    template <class Names> int NameIndex(const Names& names, bool prefix, qsizetype& consumed) {
        for (int i = 1; i <= names.Count(); ++i) {
            const QString& name = names[i];
            if (prefix ? NameAt(FText, FAt, name)
                       : (name.size() == 3 && NameAt(FText, FAt, name))) {
                consumed = name.size();
                return i;
            }
        }
        FError = -3;
        return 0;
    }

    // "yyyy", or "yy" placed in the century window around the current year.
    qsizetype ReadYear(qsizetype codeLen) {
        if (codeLen == 4) {
            int v = 0;
            if (!TryStrToInt(
                    QStringView(FText).mid(FAt, std::min<qsizetype>(4, FText.size() - FAt)), v))
                FError = -3;
            FYear = v;
            return 4;
        }
        if (codeLen == 2) {
            const qsizetype consumed = TwoChars(FYear);
            if (FError == 0) {
                int nowYear = 0, nowMonth = 0, nowDay = 0;
                DecodeDate(Now(), nowYear, nowMonth, nowDay);
                const int window = TwoDigitYearCenturyWindow;
                const int first = nowYear - window;
                FYear += first / 100 * 100;
                if (window > 0 && FYear < first)
                    FYear += 100;
            }
            return consumed;
        }
        FError = -2;
        return 0;
    }

    // "MMMM" a month's name, "MMM" its short name, "MM" two digits, "M" a number.
    qsizetype ReadMonth(qsizetype codeLen) {
        qsizetype consumed = 0;
        if (codeLen == 4)
            FMonth = NameIndex(MonthLong[FLanguage], true, consumed);
        else if (codeLen == 3)
            FMonth = NameIndex(MonthShort[FLanguage], false, consumed);
        else
            consumed = NumberField(codeLen, FMonth);
        return consumed;
    }

    // "dddd" and "ddd" a week day's name (read and passed over), "dd" two digits, "d" a number.
    qsizetype ReadDay(qsizetype codeLen) {
        qsizetype consumed = 0;
        if (codeLen == 4)
            NameIndex(WeekDayLong[FLanguage], true, consumed);
        else if (codeLen == 3)
            NameIndex(WeekDayShort[FLanguage], true, consumed);
        else
            consumed = NumberField(codeLen, FDay);
        return consumed;
    }

    // Hours ("H", or "h" on the 12-hour clock), minutes and seconds: two digits or a number.
    qsizetype ReadClockField(char16_t code, qsizetype codeLen) {
        int& target = (code == u'H' || code == u'h') ? FHour : (code == u'm' ? FMinute : FSecond);
        if (code == u'h' && codeLen <= 2)
            FTwelveHour = true;
        return NumberField(codeLen, target);
    }

    // "t" a or p, "tt" am or pm: anything but the morning's letters is the afternoon.
    qsizetype ReadAmPm(qsizetype codeLen) {
        const qsizetype tn = FText.size();
        if (codeLen == 1) {
            FPm = !(FAt < tn && LowerAZ(FText[FAt].unicode()) == u'a');
            return 1;
        }
        if (codeLen == 2) {
            FPm = !(FAt + 1 < tn && LowerAZ(FText[FAt].unicode()) == u'a' &&
                    LowerAZ(FText[FAt + 1].unicode()) == u'm');
            return 2;
        }
        FError = -2;
        return 0;
    }

    const QString& FText;
    const int FLanguage;
    int& FError;
    qsizetype FAt = 0; // front of the remaining text
    int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinute = 0, FSecond = 0;
    bool FTwelveHour = false, FPm = false;
};

} // namespace

TDateTime ScanDateTime(const QString& Text, const QString& Format, TLanguage Language,
                       int& ErrorCode) {
    ErrorCode = 0;
    const int lang = (Language >= lgUnknown && Language <= lgSpanish) ? Language : lgUnknown;
    TDateTimeText text(Text, lang, ErrorCode);
    qsizetype fat = 0; // front of the remaining format
    while (fat < Format.size() && ErrorCode == 0) {
        const TFormatToken token = NextFormatToken(Format, fat);
        const qsizetype consumed = token.CodeLen > 0 ? text.ReadField(token) : 0;
        if (ErrorCode != 0)
            break;
        text.Advance(token, consumed);
    }
    return ErrorCode != 0 ? TDateTime(0) : text.Result();
}

// ---------------------------------------------------------------------------
// ScanDegrees

namespace {

// What a character of an angle is to ScanDegrees.
enum TAngleChar { cBlank, cSign, cPoint, cDigit, cDegree, cMinute, cSecond, cHemisphere, cOther };

// The class of c (upper case); the end of the text (0) is cOther.
TAngleChar AngleCharOf(char16_t c) {
    if (c == u' ')
        return cBlank;
    if (c == u'+' || c == u'-')
        return cSign;
    if (c == u'.')
        return cPoint;
    if (c >= u'0' && c <= u'9')
        return cDigit;
    if (c == DegreeSign)
        return cDegree;
    if (c == u'\'')
        return cMinute;
    if (c == u'"')
        return cSecond;
    if (c == u'N' || c == u'S' || c == u'E' || c == u'W')
        return cHemisphere;
    return cOther;
}

// ScanDegrees's reader: a state machine fed one character class at a time, each state one
// step. Blanks are passed over everywhere. It stops at the end of the angle (Done) or at the
// first error, whose code goes to ErrorCode.
class TAngleReader {
public:
    TAngleReader(bool Geographic, int& ErrorCode) : FGeographic(Geographic), FError(ErrorCode) {}

    bool Done() const { return FDone; }

    void Feed(TAngleChar k, char16_t c) {
        switch (FState) {
        case stStart:
            Start(k, c);
            break;
        case stDegrees:
        case stDegreesFraction:
            InPart(0, k, c);
            break;
        case stMinutes:
        case stMinutesFraction:
            InPart(1, k, c);
            break;
        case stSeconds:
        case stSecondsFraction:
            InPart(2, k, c);
            break;
        case stAfterDegree:
            AfterUnitSign(1, k, c);
            break;
        case stAfterMinute:
            AfterUnitSign(2, k, c);
            break;
        case stAfterSecond:
            AfterSecond(k, c);
            break;
        }
    }

    // The angle read; 0 with ErrorCode -8 or -9 when the minutes or the seconds are not
    // below 60.
    double Angle() {
        const double degrees = PartValue(FParts[0]);
        const double minutes = PartValue(FParts[1]);
        const double seconds = PartValue(FParts[2]);
        if (!(minutes >= 0 && minutes < 60))
            FError = -8;
        if (!(seconds >= 0 && seconds < 60))
            FError = -9;
        if (FError != 0)
            return 0;
        double angle = degrees + minutes / 60 + seconds / 3600;
        if (FNegative)
            angle = -angle;
        if (FGeographic) {
            if (FHemisphere == u'S' || FHemisphere == u'W')
                angle = -std::fabs(angle);
            else if (FHemisphere == u'N' || FHemisphere == u'E')
                angle = std::fabs(angle);
        }
        return angle;
    }

private:
    enum TState {
        stStart,
        stDegrees,
        stDegreesFraction,
        stAfterDegree,
        stMinutes,
        stMinutesFraction,
        stAfterMinute,
        stSeconds,
        stSecondsFraction,
        stAfterSecond
    };
    // Per part (degrees, minutes, seconds): its states, its unit sign, the error of a stray
    // character in it.
    static constexpr TState WholeState[3] = {stDegrees, stMinutes, stSeconds};
    static constexpr TState FractionState[3] = {stDegreesFraction, stMinutesFraction,
                                                stSecondsFraction};
    static constexpr TState AfterState[3] = {stAfterDegree, stAfterMinute, stAfterSecond};
    static constexpr TAngleChar UnitSign[3] = {cDegree, cMinute, cSecond};
    static constexpr int StrayError[3] = {-2, -4, -6};

    // Before the angle: a sign, or the first point or digit of the degrees.
    void Start(TAngleChar k, char16_t c) {
        if (k == cBlank) {
        } else if (k == cSign) {
            FNegative = c == u'-';
            FState = stDegrees;
        } else if (k == cPoint || k == cDigit) {
            StartPart(0, k, c);
        } else {
            FError = -1;
        }
    }

    // Within part `part`: its digits, one point, then its unit sign. Degrees may end in a
    // hemisphere letter instead (geographic angles).
    void InPart(int part, TAngleChar k, char16_t c) {
        if (k == cBlank) {
        } else if (k == cDigit) {
            FParts[part] += static_cast<char>(c);
        } else if (k == cPoint && FState == WholeState[part]) {
            FParts[part] += '.';
            if (part < 2)
                FFractional[part] = true;
            FState = FractionState[part];
        } else if (k == UnitSign[part]) {
            FState = AfterState[part];
        } else if (part == 0 && k == cHemisphere && FGeographic) {
            Hemisphere(c);
        } else {
            FError = StrayError[part];
        }
    }

    // After the degree or minute sign: the next part (`part`: 1 minutes, 2 seconds), a
    // hemisphere letter, or (plain mode) the end of the angle.
    void AfterUnitSign(int part, TAngleChar k, char16_t c) {
        if (k == cBlank) {
        } else if (k == cPoint || k == cDigit) {
            if (!FFractional[part - 1])
                StartPart(part, k, c);
            else if (FGeographic)
                FError = part == 1 ? -3 : -5;
            else
                FDone = true;
        } else if (!FGeographic) {
            FDone = true;
        } else if (k == cHemisphere) {
            Hemisphere(c);
        } else {
            FError = -7;
        }
    }

    // After the seconds sign: the hemisphere letter, or (plain mode) the end of the angle.
    void AfterSecond(TAngleChar k, char16_t c) {
        if (!FGeographic)
            FDone = true;
        else if (k == cHemisphere)
            Hemisphere(c);
        else if (k != cBlank)
            FError = -7;
    }

    // A point or digit that opens part `part` (0 degrees, 1 minutes, 2 seconds): a point makes
    // the part fractional at once.
    void StartPart(int part, TAngleChar k, char16_t c) {
        if (k == cPoint) {
            FParts[part] = "0.";
            if (part < 2)
                FFractional[part] = true;
            FState = FractionState[part];
        } else {
            FParts[part] = static_cast<char>(c);
            FState = WholeState[part];
        }
    }

    void Hemisphere(char16_t c) {
        FHemisphere = c;
        FDone = true;
    }

    const bool FGeographic;
    int& FError;
    TState FState = stStart;
    bool FDone = false;
    std::string FParts[3]; // degrees, minutes, seconds: digits and at most one point
    bool FNegative = false;
    bool FFractional[2] = {false, false}; // degrees, minutes
    char16_t FHemisphere = 0;
};

} // namespace

double ScanDegrees(const QString& Text, int& Position, bool Geographic, int& ErrorCode) {
    ErrorCode = 0;
    if (Text.isEmpty()) {
        ErrorCode = -1;
        return 0;
    }
    TAngleReader reader(Geographic, ErrorCode);
    const qsizetype n = Text.size();
    qsizetype i = Position < 1 ? 0 : Position - 1;
    while (!reader.Done() && ErrorCode == 0) {
        const bool atEnd = i >= n;
        const char16_t c = atEnd ? 0 : UpperAZ(Text[i].unicode());
        if (!atEnd)
            ++i;
        reader.Feed(AngleCharOf(c), c);
    }
    Position = static_cast<int>(i + 1);
    return reader.Angle();
}

// ---------------------------------------------------------------------------
// DegreeToStr and ConvertDegrees

QString DegreeToStr(double Angle, TDegreeFormat Format, int Decimals) {
    Decimals = std::clamp(Decimals, 0, 8);
    if (Format == dfNumeric)
        return dud_detail::FixedConversion(Angle, 1, Decimals);
    if (Format == dfDeg || !std::isfinite(Angle))
        return dud_detail::FixedConversion(Angle, 1, Decimals) + DegreeSign;

    const long double perDegree = Format == dfDegMin ? 60 : 3600;
    const long double v =
        Snap(dud_detail::RoundDecimals(static_cast<long double>(Angle) * perDegree, Decimals) /
             perDegree);
    QString s = DegreesPart(v);
    s += DegreeSign;
    s += u' ';
    const long double av = std::fabs(v);
    const long double minutes = (av - std::trunc(av)) * 60;
    if (Format == dfDegMin) {
        s += dud_detail::FixedConversion(minutes, Decimals + 3, Decimals);
        s += u'\'';
    } else {
        const long double h = Snap(minutes);
        s += dud_detail::FixedConversion(std::trunc(h), 2, 0);
        s += QStringLiteral("' ");
        s += dud_detail::FixedConversion((h - std::trunc(h)) * 60, Decimals + 3, Decimals);
        s += u'"';
    }
    return s;
}

void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds, TDegreeFormat SourceFormat,
                    TDegreeFormat TargetFormat) {
    if (!(Minutes >= 0 && Minutes <= 60))
        throw EDudMath1Error(QStringLiteral("ConvertDegrees: invalid range of minutes"));
    if (!(Seconds >= 0 && Seconds <= 60))
        throw EDudMath1Error(QStringLiteral("ConvertDegrees: invalid range of seconds"));
    if (SourceFormat == dfNumeric || TargetFormat == dfNumeric)
        return;
    const auto frac = [](double x) { return x - std::trunc(x); };
    // The sign of the angle is the sign of Degrees (-0 included); minutes and
    // seconds are magnitudes.
    const auto signed_ = [&](double magnitude) {
        return std::signbit(Degrees) ? -magnitude : magnitude;
    };
    switch (SourceFormat) {
    case dfDeg:
        if (TargetFormat == dfDeg) {
            Minutes = 0;
            Seconds = 0;
        } else if (TargetFormat == dfDegMin) {
            Minutes = frac(std::fabs(Degrees)) * 60;
            Degrees = std::trunc(Degrees);
            Seconds = 0;
        } else {
            const double t = Degrees;
            Degrees = std::trunc(t);
            const double u = frac(std::fabs(t)) * 60;
            Minutes = std::trunc(u);
            Seconds = frac(u) * 60;
        }
        break;
    case dfDegMin:
        if (TargetFormat == dfDeg) {
            Degrees = signed_(std::fabs(std::trunc(Degrees)) + Minutes / 60);
            Minutes = 0;
            Seconds = 0;
        } else if (TargetFormat == dfDegMin) {
            Seconds = 0;
        } else {
            Seconds = frac(Minutes) * 60;
            Minutes = std::trunc(Minutes);
        }
        break;
    case dfDegMinSec:
        if (TargetFormat == dfDeg) {
            Degrees =
                signed_(std::fabs(std::trunc(Degrees)) + std::trunc(Minutes) / 60 + Seconds / 3600);
            Minutes = 0;
            Seconds = 0;
        } else if (TargetFormat == dfDegMin) {
            Minutes += Seconds / 60;
            Seconds = 0;
        }
        break;
    default:
        break;
    }
}
