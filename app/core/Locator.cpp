#include "Locator.h"

#include <cmath>

namespace {
// Steps of the four character pairs, degrees: longitude (odd characters) and
// latitude (even characters), and the highest index each pair takes.
struct LocatorStep {
    double Longitude;
    double Latitude;
    int Last;
};
constexpr LocatorStep kSteps[4] = {
    {20.0, 10.0, 17},                             // field, 'A' to 'R'
    {2.0, 1.0, 9},                                // square, '0' to '9'
    {0.0833333333333333, 0.0416666666666667, 23}, // subsquare, 'A' to 'X'
    {0.0083333333333333, 0.0041666666666667, 9}}; // extended square, '0' to '9'

// Index of a position within a step, kept inside the pair's range: +90 and
// +180 (and the rounding of the rounded steps) would otherwise run one past it.
int StepIndex(double value, double step, int last) {
    const double n = std::trunc(value / step);
    if (!(n >= 0))
        return 0;
    return n > last ? last : static_cast<int>(n);
}

bool InRange(QChar c, char low, char high) {
    return c >= QLatin1Char(low) && c <= QLatin1Char(high);
}
} // namespace

QString LatLonToLocator(double Latitude, double Longitude) {
    QString locator = QStringLiteral("AA00AA00");
    double lon = Longitude + 180;
    double lat = Latitude + 90;
    for (int s = 0; s < 4; ++s) {
        const LocatorStep& step = kSteps[s];
        const int nLon = StepIndex(lon, step.Longitude, step.Last);
        const int nLat = StepIndex(lat, step.Latitude, step.Last);
        locator[2 * s] = QChar(locator[2 * s].unicode() + nLon);
        locator[2 * s + 1] = QChar(locator[2 * s + 1].unicode() + nLat);
        if (s < 3) {
            lon -= nLon * step.Longitude;
            lat -= nLat * step.Latitude;
        }
    }
    return locator;
}

bool LocatorToLatLon(const QString& Locator, double& Latitude, double& Longitude) {
    QString text = Locator;
    for (QChar& c : text)
        if (InRange(c, 'a', 'z'))
            c = QChar(c.unicode() - 'a' + 'A');
    if (text.size() == 4)
        text += QStringLiteral("IL");
    if (text.size() != 6 && text.size() != 8)
        return false;
    if (!InRange(text[0], 'A', 'R') || !InRange(text[1], 'A', 'R') || !InRange(text[2], '0', '9') ||
        !InRange(text[3], '0', '9') || !InRange(text[4], 'A', 'X') || !InRange(text[5], 'A', 'X'))
        return false;
    if (text.size() == 8 && (!InRange(text[6], '0', '9') || !InRange(text[7], '0', '9')))
        return false;

    const auto index = [&text](int i, char origin) { return text[i].unicode() - origin; };
    double lon = index(0, 'A') * 20 - 180 + index(2, '0') * 2 + index(4, 'A') * kSteps[2].Longitude;
    double lat = index(1, 'A') * 10 - 90 + index(3, '0') * 1 + index(5, 'A') * kSteps[2].Latitude;
    const double step7 = kSteps[3].Longitude;
    const double step8 = kSteps[3].Latitude;
    if (text.size() == 8) {
        lon += index(6, '0') * step7 + step7 / 2;
        lat += index(7, '0') * step8 + step8 / 2;
    } else {
        lon += 5 * step7;
        lat += 5 * step8;
    }
    Longitude = lon;
    Latitude = lat;
    return true;
}

double DmsToDecimal(double Degrees, double Minutes, double Seconds) {
    return Degrees + Minutes / 60 + Seconds / 3600 + 0.000001;
}

Sexagesimal DecimalToDms(double Value, bool IsLatitude) {
    Sexagesimal out;
    out.Degrees = std::trunc(Value);
    out.Minutes = std::trunc((Value - out.Degrees) * 60);
    out.Seconds = ((Value - out.Degrees) * 60 - out.Minutes) * 60;
    if (Value <= 0) {
        // + 0.0 turns the -0 of a zero part into 0
        out.Degrees = -out.Degrees + 0.0;
        out.Minutes = -out.Minutes + 0.0;
        out.Seconds = -out.Seconds + 0.0;
        out.Hemisphere = IsLatitude ? QStringLiteral("S") : QStringLiteral("W");
    } else {
        out.Hemisphere = IsLatitude ? QStringLiteral("N") : QStringLiteral("E");
    }
    return out;
}
