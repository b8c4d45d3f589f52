#pragma once
// Maidenhead ("QRA") locator and sexagesimal conversions of the
// observer-location window.

#include <QString>

// The 8-character locator (upper case) of a position in decimal degrees,
// north and east positive. Positions on or beyond the last field (+90, +180)
// give the last valid square, so the result is always a valid locator.
QString LatLonToLocator(double Latitude, double Longitude);

// The centre of the smallest square that a 4-, 6- or 8-character locator
// names (either case; 4 characters stand for subsquare "IL" of the square).
// Returns false and leaves both outputs untouched when the text is no locator.
bool LocatorToLatLon(const QString& Locator, double& Latitude, double& Longitude);

// Decimal degrees from the sexagesimal entry (without the hemisphere sign);
// 0.000001 is added, as every value this entry forms carries.
double DmsToDecimal(double Degrees, double Minutes, double Seconds);

// A decimal value split into degrees, minutes and seconds without sign and
// the hemisphere letter: "N"/"S" for a latitude, "E"/"W" for a longitude.
// Zero counts as south or west.
struct Sexagesimal {
    double Degrees = 0;
    double Minutes = 0;
    double Seconds = 0;
    QString Hemisphere;
};
Sexagesimal DecimalToDms(double Value, bool IsLatitude);
