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

TDateTime ScanDateTime(const QString& Text, const QString& Format, TLanguage Language,
                       int& ErrorCode) {
    ErrorCode = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool twelveHour = false, pm = false;
    const int lang = (Language >= lgUnknown && Language <= lgSpanish) ? Language : lgUnknown;
    qsizetype at = 0;  // front of the remaining text
    qsizetype fat = 0; // front of the remaining format
    const qsizetype tn = Text.size();
    const qsizetype fn = Format.size();

    while (fat < fn && ErrorCode == 0) {
        // 1. The next token.
        const char16_t c = Format[fat].unicode();
        QString literal;
        qsizetype codeLen = 0; // > 0 for a code
        bool emptyQuoted = false;
        if (c == u'\'') {
            qsizetype j = fat + 1;
            while (j < fn) {
                if (Format[j] == u'\'') {
                    if (j + 1 < fn && Format[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    ++j; // the closing quote
                    break;
                }
                literal += Format[j++];
            }
            emptyQuoted = literal.isEmpty();
            fat = j;
        } else if (IsDateCodeLetter(c)) {
            codeLen = 1;
            while (fat + codeLen < fn && Format[fat + codeLen] == QChar(c))
                ++codeLen;
            literal = Format.mid(fat, codeLen); // the code's own letters
            fat += codeLen;
        } else {
            qsizetype j = fat;
            while (j < fn && Format[j] != u'\'' && !IsDateCodeLetter(Format[j].unicode()))
                ++j;
            literal = Format.mid(fat, j - fat);
            fat = j;
        }

        // 2. The field of a code.
        qsizetype consumed = 0;
        if (codeLen > 0) {
            const auto scanned = [&](int& target) {
                int pos = static_cast<int>(at + 1);
                target = ScanDecimal(Text, pos);
                consumed = pos - 1 - at;
            };
            const auto twoChars = [&](int& target) {
                if (!TwoCharField(Text, at, target))
                    ErrorCode = -3;
                consumed = 2;
            };
            const auto nameList = [&](const auto& names, int count, bool prefix) -> int {
                for (int i = 1; i <= count; ++i) {
                    const QString& name = names[i];
                    if (prefix ? NameAt(Text, at, name)
                               : (name.size() == 3 && NameAt(Text, at, name))) {
                        consumed = name.size();
                        return i;
                    }
                }
                ErrorCode = -3;
                return 0;
            };
            switch (c) {
            case u'y':
                if (codeLen == 4) {
                    int v = 0;
                    if (!TryStrToInt(QStringView(Text).mid(at, std::min<qsizetype>(4, tn - at)), v))
                        ErrorCode = -3;
                    year = v;
                    consumed = 4;
                } else if (codeLen == 2) {
                    twoChars(year);
                    if (ErrorCode == 0) {
                        int nowYear = 0, nowMonth = 0, nowDay = 0;
                        DecodeDate(Now(), nowYear, nowMonth, nowDay);
                        const int window = TwoDigitYearCenturyWindow;
                        const int first = nowYear - window;
                        year += first / 100 * 100;
                        if (window > 0 && year < first)
                            year += 100;
                    }
                } else {
                    ErrorCode = -2;
                }
                break;
            case u'M':
                if (codeLen == 4)
                    month = nameList(MonthLong[lang], 12, true);
                else if (codeLen == 3)
                    month = nameList(MonthShort[lang], 12, false);
                else if (codeLen == 2)
                    twoChars(month);
                else if (codeLen == 1)
                    scanned(month);
                else
                    ErrorCode = -2;
                break;
            case u'd':
                if (codeLen == 4)
                    nameList(WeekDayLong[lang], 7, true);
                else if (codeLen == 3)
                    nameList(WeekDayShort[lang], 7, true);
                else if (codeLen == 2)
                    twoChars(day);
                else if (codeLen == 1)
                    scanned(day);
                else
                    ErrorCode = -2;
                break;
            case u'H':
            case u'h':
            case u'm':
            case u's': {
                int& target = (c == u'H' || c == u'h') ? hour : (c == u'm' ? minute : second);
                if (c == u'h' && codeLen <= 2)
                    twelveHour = true;
                if (codeLen == 2)
                    twoChars(target);
                else if (codeLen == 1)
                    scanned(target);
                else
                    ErrorCode = -2;
                break;
            }
            case u't':
                if (codeLen == 1) {
                    pm = !(at < tn && LowerAZ(Text[at].unicode()) == u'a');
                    consumed = 1;
                } else if (codeLen == 2) {
                    pm = !(at + 1 < tn && LowerAZ(Text[at].unicode()) == u'a' &&
                           LowerAZ(Text[at + 1].unicode()) == u'm');
                    consumed = 2;
                } else {
                    ErrorCode = -2;
                }
                break;
            default:
                break;
            }
        }
        if (ErrorCode != 0)
            break;

        // 3. Remove what the token read, or its own text.
        if (consumed > 0) {
            at = std::min(at + consumed, tn);
        } else if (!emptyQuoted && QStringView(Text).mid(at).startsWith(literal)) {
            at += literal.size();
        } else {
            ErrorCode = -1;
        }
    }

    if (ErrorCode != 0)
        return 0;
    if (twelveHour) {
        if (!pm && hour == 12)
            hour = 0;
        else if (pm && hour != 12)
            hour += 12;
    }
    if (year == 0 && month == 0 && day == 0)
        return EncodeTime(hour, minute, second, 0);
    return EncodeDateTime(year, month, day, hour, minute, second, 0);
}

// ---------------------------------------------------------------------------
// ScanDegrees

double ScanDegrees(const QString& Text, int& Position, bool Geographic, int& ErrorCode) {
    ErrorCode = 0;
    if (Text.isEmpty()) {
        ErrorCode = -1;
        return 0;
    }
    enum TClass { cBlank, cSign, cPoint, cDigit, cDegree, cMinute, cSecond, cHemisphere, cOther };
    std::string parts[3]; // degrees, minutes, seconds
    bool negative = false;
    bool fractional[2] = {false, false}; // degrees, minutes
    char16_t hemisphere = 0;
    const qsizetype n = Text.size();
    qsizetype i = Position < 1 ? 0 : Position - 1;
    int state = 1;
    bool done = false;

    // A point or digit that opens part `part` (1 minutes, 2 seconds): a point
    // makes the part fractional at once.
    const auto startPart = [&](int part, TClass k, char16_t c) {
        if (k == cPoint) {
            parts[part] = "0.";
            if (part < 2)
                fractional[part] = true;
            state = part == 1 ? 6 : 9;
        } else {
            parts[part] = static_cast<char>(c);
            state = part == 1 ? 5 : 8;
        }
    };

    while (!done && ErrorCode == 0) {
        const bool atEnd = i >= n;
        const char16_t c = atEnd ? 0 : UpperAZ(Text[i].unicode());
        if (!atEnd)
            ++i;
        TClass k;
        if (c == u' ')
            k = cBlank;
        else if (c == u'+' || c == u'-')
            k = cSign;
        else if (c == u'.')
            k = cPoint;
        else if (c >= u'0' && c <= u'9')
            k = cDigit;
        else if (c == DegreeSign)
            k = cDegree;
        else if (c == u'\'')
            k = cMinute;
        else if (c == u'"')
            k = cSecond;
        else if (c == u'N' || c == u'S' || c == u'E' || c == u'W')
            k = cHemisphere;
        else
            k = cOther;

        const auto hemisphereDone = [&] {
            hemisphere = c;
            done = true;
        };

        switch (state) {
        case 1:
            if (k == cBlank) {
            } else if (k == cSign) {
                negative = c == u'-';
                state = 2;
            } else if (k == cPoint) {
                parts[0] = "0.";
                fractional[0] = true;
                state = 3;
            } else if (k == cDigit) {
                parts[0] = static_cast<char>(c);
                state = 2;
            } else {
                ErrorCode = -1;
            }
            break;
        case 2:
        case 3:
            if (k == cBlank) {
            } else if (k == cDigit) {
                parts[0] += static_cast<char>(c);
            } else if (k == cPoint && state == 2) {
                parts[0] += '.';
                fractional[0] = true;
                state = 3;
            } else if (k == cDegree) {
                state = 4;
            } else if (k == cHemisphere && Geographic) {
                hemisphereDone();
            } else {
                ErrorCode = -2;
            }
            break;
        case 5:
        case 6:
            if (k == cBlank) {
            } else if (k == cDigit) {
                parts[1] += static_cast<char>(c);
            } else if (k == cPoint && state == 5) {
                parts[1] += '.';
                fractional[1] = true;
                state = 6;
            } else if (k == cMinute) {
                state = 7;
            } else {
                ErrorCode = -4;
            }
            break;
        case 8:
        case 9:
            if (k == cBlank) {
            } else if (k == cDigit) {
                parts[2] += static_cast<char>(c);
            } else if (k == cPoint && state == 8) {
                parts[2] += '.';
                state = 9;
            } else if (k == cSecond) {
                state = 10;
            } else {
                ErrorCode = -6;
            }
            break;
        case 4:
        case 7: {
            // After the degree or minute sign: the next part, a hemisphere
            // letter, or (plain mode) the end of the angle.
            const int part = state == 4 ? 1 : 2;
            if (k == cBlank) {
            } else if (k == cPoint || k == cDigit) {
                if (!fractional[part - 1])
                    startPart(part, k, c);
                else if (Geographic)
                    ErrorCode = part == 1 ? -3 : -5;
                else
                    done = true;
            } else if (!Geographic) {
                done = true;
            } else if (k == cHemisphere) {
                hemisphereDone();
            } else {
                ErrorCode = -7;
            }
            break;
        }
        case 10:
            if (!Geographic)
                done = true;
            else if (k == cHemisphere)
                hemisphereDone();
            else if (k != cBlank)
                ErrorCode = -7;
            break;
        default:
            break;
        }
    }
    Position = static_cast<int>(i + 1);

    const double degrees = PartValue(parts[0]);
    const double minutes = PartValue(parts[1]);
    const double seconds = PartValue(parts[2]);
    if (!(minutes >= 0 && minutes < 60))
        ErrorCode = -8;
    if (!(seconds >= 0 && seconds < 60))
        ErrorCode = -9;
    if (ErrorCode != 0)
        return 0;
    double angle = degrees + minutes / 60 + seconds / 3600;
    if (negative)
        angle = -angle;
    if (Geographic) {
        if (hemisphere == u'S' || hemisphere == u'W')
            angle = -std::fabs(angle);
        else if (hemisphere == u'N' || hemisphere == u'E')
            angle = std::fabs(angle);
    }
    return angle;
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
