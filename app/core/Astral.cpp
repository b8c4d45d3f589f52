#include "Astral.h"

#include "ApparentPlace.h"

#include <algorithm>
#include <cmath>

// Reference: the Sun's and the Moon's mean orbital elements, the Moon's periodic terms and the
// day number counted from 2000 Jan 0.0 UT follow P. Schlyter, "How to compute planetary
// positions" (the low-precision theory after T. van Flandern and K. Pulkkinen, ApJS 41, 1979).
// docs/ephemeris-accuracy.md measures the result against VSOP87 and ELP 2000-82B.

namespace {
// Angle constants.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kHalfPi = kPi / 2;
constexpr double kDegPerRad = 180 / kPi;

// The Sun's mean anomaly and mean longitude, degrees 0 to 360, at day number d.
double SunMeanAnomaly(double d) {
    return std::fmod(356.047 + 0.9856002585 * d + 3600000, 360);
}
double SunMeanLongitude(double MeanAnomaly, double d) {
    return std::fmod(MeanAnomaly + 282.9404 + 4.70935e-5 * d + 720, 360);
}

// Local sidereal time, hours 0 to 24, from the Sun's mean longitude (degrees), the universal
// time (hours) and the longitude (degrees east).
double SiderealTimeOf(double SunLongitude, double UT, double Lon) {
    return std::fmod((SunLongitude + 180) / 15 + UT + Lon / 15 + 48, 24);
}
} // namespace

double AstralDayNumber(int y, int m, int D, double UT) {
    return 367 * y - (7 * (y + (m + 9) / 12)) / 4 + (275 * m) / 9 + D - 730530 + UT / 24;
}

int Astral::ModifiedJulianDay() const {
    // Day number 0 is 1999 December 31, modified Julian day 51543.
    return static_cast<int>(AstralDayNumber(CalendarYear, CalendarMonth, CalendarDay, 0)) + 51543;
}

Astral::Astral() : DegPerRad(kDegPerRad), TwoPi(kTwoPi), Pi(kPi) {}

void Astral::ReduceTime() {
    CalendarYear = UtcYear + 1900;
    CalendarMonth = UtcMonth + 1;
    CalendarDay = UtcDay;
    UniversalTime = UtcHour + (UtcMinute + UtcSecond / 60.0) / 60.0;
}

// ---------------------------------------------------------------------------
// Moon

void Astral::MoonPosition(int Month, int Day, double UT, double Lon, double Lat) {
    using std::atan2, std::cos, std::fmod, std::sin, std::sqrt;
    const double k = DegPerRad;
    const double d = AstralDayNumber(CalendarYear, Month, Day, UT);
    const double ecl = 23.4393 - 3.563e-7 * d;

    // Mean orbital elements (degrees; the node N is left unreduced).
    const double N = 125.1228 - 0.0529538083 * d;
    const double i = 5.1454;
    const double w = fmod(318.0634 + 0.1643573223 * d + 360000, 360);
    const double a = 60.2666; // Earth radii
    const double e = 0.0549;
    const double M = fmod(115.3654 + 13.0649929509 * d + 360000, 360);

    // Kepler's equation: a first approximation and two Newton steps.
    double E = M + e * k * sin(M / k) * (1 + e * cos(M / k));
    for (int step = 0; step < 2; ++step)
        E = E - (E - e * k * sin(E / k) - M) / (1 - e * cos(E / k));

    const double xv = a * (cos(E / k) - e);
    const double yv = a * sqrt(1 - e * e) * sin(E / k);
    const double v = fmod(atan2(yv, xv) * k + 720, 360);
    const double r = sqrt(xv * xv + yv * yv);

    // Ecliptic direction of the Moon.
    const double vw = (v + w) / k;
    const double xh = r * (cos(N / k) * cos(vw) - sin(N / k) * sin(vw) * cos(i / k));
    const double yh = r * (sin(N / k) * cos(vw) + cos(N / k) * sin(vw) * cos(i / k));
    const double zh = r * sin(vw) * sin(i / k);
    double lambda = fmod(atan2(yh, xh) * k + 720, 360);
    double beta = atan2(zh, sqrt(xh * xh + yh * yh)) * k;

    // Arguments of the periodic terms.
    const double Ms = SunMeanAnomaly(d);
    const double Ls = SunMeanLongitude(Ms, d);
    const double Lm = fmod(M + w + N + 720, 360);
    const double Dm = fmod(Lm - Ls + 360, 360);
    const double F = fmod(Lm - N + 360, 360);
    const auto sind = [k](double x) { return std::sin(x / k); };
    const auto cosd = [k](double x) { return std::cos(x / k); };

    lambda += -1.274 * sind(M - 2 * Dm) + 0.658 * sind(2 * Dm) - 0.186 * sind(Ms) -
              0.059 * sind(2 * M - 2 * Dm) - 0.057 * sind(M - 2 * Dm + Ms) +
              0.053 * sind(M + 2 * Dm) + 0.046 * sind(2 * Dm - Ms) + 0.041 * sind(M - Ms) -
              0.035 * sind(Dm) - 0.031 * sind(M + Ms) - 0.015 * sind(2 * F - 2 * Dm) +
              0.011 * sind(M - 4 * Dm);
    beta += -0.173 * sind(F - 2 * Dm) - 0.055 * sind(M - F - 2 * Dm) -
            0.046 * sind(M + F - 2 * Dm) + 0.033 * sind(F + 2 * Dm) + 0.017 * sind(2 * M + F);

    // Distance in Earth radii.
    const double rho_m = 60.36298 - 3.27746 * cosd(M) - 0.57994 * cosd(M - 2 * Dm) -
                         0.46357 * cosd(2 * Dm) - 0.08904 * cosd(2 * M) +
                         0.03865 * cosd(2 * M - 2 * Dm) - 0.03237 * cosd(2 * Dm - Ms) -
                         0.02688 * cosd(M + 2 * Dm) - 0.02358 * cosd(M - 2 * Dm + Ms) -
                         0.0203 * cosd(M - Ms) + 0.01719 * cosd(Dm) + 0.01671 * cosd(M + Ms);
    MoonDistance = rho_m * 6378.14;

    // Geocentric equatorial coordinates.
    const double xg = rho_m * cosd(lambda) * cosd(beta);
    const double yg = rho_m * sind(lambda) * cosd(beta);
    const double zg = rho_m * sind(beta);
    const double xe = xg;
    const double ye = yg * cosd(ecl) - zg * sind(ecl);
    const double ze = yg * sind(ecl) + zg * cosd(ecl);
    MoonRA = fmod(atan2(ye, xe) * k + 360, 360);
    MoonDec = atan2(ze, sqrt(xe * xe + ye * ye)) * k;

    // Parallax, for the geocentric latitude and radius of a sea-level site.
    const double mpar = std::asin(1 / rho_m) * k;
    const double gclat = Lat - 0.1924 * sind(2 * Lat);
    const double rho = 0.99883 + 0.00167 * cosd(2 * Lat);

    SiderealTime = SiderealTimeOf(Ls, UT, Lon);
    const double HA = 15 * SiderealTime - MoonRA;
    const double g = std::atan(std::tan(gclat / k) / cosd(HA)) * k;

    MoonTopoRA = MoonRA - mpar * rho * cosd(gclat) * sind(HA) / cosd(MoonDec);
    if (gclat == 0) // on the equator g is 0 too; this is the limit of the general form
        MoonTopoDec = MoonDec - mpar * rho * sind(-MoonDec) * cosd(HA);
    else
        MoonTopoDec = MoonDec - mpar * rho * sind(gclat) * sind(g - MoonDec) / sind(g);

    MoonHourAngle = 15 * SiderealTime - MoonTopoRA;
    if (MoonHourAngle > 180)
        MoonHourAngle -= 360;
    if (MoonHourAngle < -180)
        MoonHourAngle += 360;

    Pi = kPi;
    HalfPi = kHalfPi;
    double a2 = 0;
    double b2 = 0;
    TransformCoordinates(Pi, HalfPi - Lat / k, 0, Lat / k, MoonHourAngle * TwoPi / 360,
                         MoonTopoDec / k, a2, b2);
    Azimuth = a2 * k;
    Elevation = b2 * k;
}

void Astral::SiteGeocentric(double GeodeticLatitude, double Height) {
    const double a = 6378140;             // m
    const double f = 0.00335281317789691; // 1 / 298.257
    const double s = std::sin(GeodeticLatitude);
    const double q = 1 / std::sqrt(1 + (f - 2) * f * s * s);
    const double x = (a * q + Height) * std::cos(GeodeticLatitude);
    const double z = ((1 - f) * (1 - f) * a * q + Height) * s;
    SiteLatitude = std::atan2(z, x);
    SiteRadius = std::sqrt(x * x + z * z) * 0.001;
}

void Astral::UpdateMoon() {
    const double k = DegPerRad;
    SiteHeight = 600.0;
    SiteGeocentric(Latitude / k, SiteHeight);

    // The position TimeStep earlier; a negative universal time on the same
    // date is the end of the previous day for the day number.
    TimeStep = 100.0;
    MoonPosition(CalendarMonth, CalendarDay, UniversalTime - TimeStep / 3600, Longitude, Latitude);
    MoonPosBefore = SphericalToCartesian(MoonRA / k, MoonDec / k, MoonDistance);

    // The instant itself; every Moon member now belongs to it.
    MoonPosition(CalendarMonth, CalendarDay, UniversalTime, Longitude, Latitude);
    MoonPos = SphericalToCartesian(MoonRA / k, MoonDec / k, MoonDistance);

    SitePos = SphericalToCartesian(SiderealTime * TwoPi / 24, SiteLatitude, SiteRadius);
    EarthRotationRate = TwoPi / 86164.0905609763;
    SiteVel = {-SitePos[1] * EarthRotationRate, SitePos[0] * EarthRotationRate, 0};

    for (int axis = 0; axis < 3; ++axis) {
        MoonVel[axis] = (MoonPos[axis] - MoonPosBefore[axis]) / TimeStep;
        MoonTopoPos[axis] = MoonPos[axis] - SitePos[axis];
        MoonTopoVel[axis] = MoonVel[axis] - SiteVel[axis];
    }
    MoonRange = std::sqrt(DotProduct(MoonTopoPos, MoonTopoPos));
    MoonRangeRate = DotProduct(MoonTopoVel, MoonTopoPos) / MoonRange;
}

bool Astral::ComputeMoon() {
    ReduceTime();
    UpdateMoon();
    Doppler = -(Frequency * 1000 * MoonRangeRate * 2 / 299792.458) * 1000;
    Degradation = -10 * std::log10(83 / (13 * std::pow(408 / Frequency, 2.6) + 80)) -
                  40 * std::log10(MoonDistance / 356903);
    return Elevation >= 0;
}

bool Astral::ComputeMoonDirection() {
    ReduceTime();
    MoonPosition(CalendarMonth, CalendarDay, UniversalTime, Longitude, Latitude);
    Doppler = 0;
    Degradation = 0;
    return Elevation >= 0;
}

// ---------------------------------------------------------------------------
// Fixed position and Sun

double Astral::LocalSiderealTime() const {
    const double d = AstralDayNumber(CalendarYear, CalendarMonth, CalendarDay, UniversalTime);
    return SiderealTimeOf(SunMeanLongitude(SunMeanAnomaly(d), d), UniversalTime, Longitude);
}

bool Astral::ComputeObject(double RightAscension, double Declination) {
    ReduceTime();
    SiderealTime = LocalSiderealTime();
    // The catalogue position (J2000) as it stands on the sky of the instant.
    const TPlaceOfDate place = PlaceOfDate(ApparentFrameOfHour(ModifiedJulianDay(), UniversalTime),
                                           RightAscension, Declination);
    const double k = DegPerRad;
    const double H = (SiderealTime - place.RightAscension) * 15;
    double a2 = 0;
    double b2 = 0;
    HourAngleToHorizon(H / k, place.Declination / k, a2, b2);
    Azimuth = a2 * k;
    Elevation = b2 * k;
    Doppler = 0;
    MoonDistance = 0;
    Degradation = 0;
    return Elevation >= 0;
}

bool Astral::ComputeSun() {
    using std::atan2, std::cos, std::fmod, std::sin, std::sqrt;
    const double k = kDegPerRad;
    ReduceTime();
    const double d = AstralDayNumber(CalendarYear, CalendarMonth, CalendarDay, UniversalTime);

    const double ecl = 23.4393 - 3.563e-7 * d;
    const double w = 282.9404 + 4.70935e-5 * d;
    const double e = 0.016709 - 1.151e-9 * d;
    const double M = fmod(356.047 + 0.9856002585 * d + 360000, 360);
    const double L = fmod(w + M + 720, 360);

    double E = M + e * k * sin(M / k) * (1 + e * cos(M / k));
    E = E - (E - e * k * sin(E / k) - M) / (1 - e * cos(E / k));

    const double xv = cos(E / k) - e;
    const double yv = sqrt(1 - e * e) * sin(E / k);
    const double v = atan2(yv, xv) * k;
    const double r = sqrt(xv * xv + yv * yv);
    const double lon = fmod(v + w + 720, 360);

    const double xe = r * cos(lon / k);
    const double ye = r * sin(lon / k) * cos(ecl / k);
    const double ze = r * sin(lon / k) * sin(ecl / k);
    const double RA = atan2(ye, xe) * k;
    const double Dec = atan2(ze, sqrt(xe * xe + ye * ye)) * k;

    SiderealTime = SiderealTimeOf(L, UniversalTime, Longitude);
    const double HA = 15 * SiderealTime - RA;

    const double x = cos(HA / k) * cos(Dec / k);
    const double y = sin(HA / k) * cos(Dec / k);
    const double z = sin(Dec / k);
    const double phi = Latitude / k;
    const double xhor = x * sin(phi) - z * cos(phi);
    const double yhor = y;
    const double zhor = x * cos(phi) + z * sin(phi);

    Azimuth = fmod(atan2(yhor, xhor) * k + 180 + 360, 360);
    Elevation = std::asin(zhor) * k;
    Doppler = 0;
    MoonDistance = 0;
    Degradation = 0;
    return Elevation >= 0;
}

// ---------------------------------------------------------------------------
// Geometry

// The terms of a target system's origin (ao, bo) and pole (ap, bp) that the transformation
// below uses; they depend on the systems alone, not on the point transformed.
Astral::TransformFrame Astral::FrameOf(double ao, double bo, double ap, double bp) {
    using std::cos, std::sin;
    TransformFrame frame;
    frame.ap = ap;
    frame.SBP = sin(bp);
    frame.CBP = cos(bp);
    frame.CBB = sin(bo) / frame.CBP;
    frame.SBB = sin(ap - ao) * cos(bo);
    return frame;
}

// Turns the longitude and latitude (a1, b1) of one spherical system into
// (a2, b2) of another whose origin is (ao, bo) and pole (ap, bp) in the first,
// all in radians. a2 comes out in [0, 2 pi).
void Astral::TransformCoordinates(double ao, double bo, double ap, double bp, double a1, double b1,
                                  double& a2, double& b2) {
    TransformCoordinates(FrameOf(ao, bo, ap, bp), a1, b1, a2, b2);
}

void Astral::TransformCoordinates(const TransformFrame& Frame, double a1, double b1, double& a2,
                                  double& b2) {
    using std::cos, std::sin;
    const double SBP = Frame.SBP;
    const double CBP = Frame.CBP;
    const double SB1 = sin(b1);
    const double CB1 = cos(b1);

    const double SB2 = SBP * SB1 + CBP * CB1 * cos(Frame.ap - a1);
    // At the pole of the new system rounding can push SB2 just past 1.
    const double CB2 = std::sqrt(std::max(0.0, 1 - SB2 * SB2));
    b2 = std::atan(SB2 / CB2);

    const double SAA = sin(Frame.ap - a1) * CB1 / CB2;
    const double CAA = (SB1 - SB2 * SBP) / (CB2 * CBP);
    const double CBB = Frame.CBB;
    const double SBB = Frame.SBB;

    const double SA2 = SAA * CBB - CAA * SBB;
    const double CA2 = CAA * CBB + SAA * SBB;

    // At the pole (CB2 = 0, also within rounding of it) the azimuth is undefined and the sums
    // above are not numbers: T stays 0 and so does the azimuth.
    double T = 0;
    if (CB2 > 0 && CA2 <= 0)
        T = (1 - CA2) / SA2;
    if (CB2 > 0 && CA2 > 0)
        T = SA2 / (1 + CA2);
    a2 = 2 * std::atan(T);
    if (a2 < 0)
        a2 += kTwoPi;
}

// Hour angle and declination (radians) to azimuth and elevation (radians) for the observer's
// latitude. The frame of the latitude is kept while the latitude stays the same, as it does
// over a whole table.
void Astral::HourAngleToHorizon(double HourAngle, double Declination, double& a2, double& b2) {
    if (!(FHorizonFrameLatitude == Latitude)) {
        const double phi = Latitude / DegPerRad;
        FHorizonFrame = FrameOf(kPi, kHalfPi - phi, 0, phi);
        FHorizonFrameLatitude = Latitude;
    }
    TransformCoordinates(FHorizonFrame, HourAngle, Declination, a2, b2);
}

Astral::Vector3 Astral::SphericalToCartesian(double Lon, double Lat, double Radius) {
    const double c = Radius * std::cos(Lat);
    return {c * std::cos(Lon), c * std::sin(Lon), Radius * std::sin(Lat)};
}

double Astral::DotProduct(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
