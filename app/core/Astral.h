#pragma once
// Astral: the program's ephemeris. For one observer position and one UTC
// instant (broken-down time fields, one-second resolution) it gives the
// topocentric azimuth and elevation of a fixed right ascension and
// declination, of the Sun or of the Moon; for the Moon also the geocentric
// distance, the two-way echo Doppler shift at a frequency and the echo path
// degradation.
//
// Low-precision analytic theories: mean orbital elements for the Sun, mean
// elements with the main periodic terms for the Moon. Vectors are geocentric
// equatorial: x towards the vernal equinox, z towards the north celestial pole.
//
// Use: construct (on the stack), set Latitude, Longitude, the six Utc* fields
// (and Frequency before ComputeMoon), call one Compute* operation, read the
// outputs. Every compute call starts from the inputs alone, so one object may
// serve a whole table by changing only the time fields between calls.

#include <array>
#include <limits>

class Astral {
public:
    using Vector3 = std::array<double, 3>;

    Astral();
    ~Astral() = default;

    // Position of a fixed sky point given at J2000 (ICRS; every catalogue
    // position of the program): right ascension in hours, declination in
    // degrees, carried to the true equator and equinox of the instant (aberration,
    // precession, nutation; ApparentPlace.h) before the hour angle. Returns
    // Elevation >= 0. Sets SiderealTime of the instant; Doppler, MoonDistance,
    // Degradation := 0; the other Moon members are not computed and keep what
    // they held.
    bool ComputeObject(double RightAscension, double Declination);
    // The Moon, with distance, echo Doppler at Frequency and path degradation.
    bool ComputeMoon();
    // The Moon's azimuth and elevation alone, equal to ComputeMoon's: one
    // evaluation of the Moon theory, at the instant, without the range rate.
    // MoonDistance and the Moon intermediates of the instant are set too;
    // Doppler, Degradation := 0.
    bool ComputeMoonDirection();
    // The Sun. Doppler, MoonDistance, Degradation := 0.
    bool ComputeSun();

    // Outputs.
    double Elevation = 0;    // degrees above the horizon, negative below it
    double Azimuth = 0;      // degrees from north through east, 0 to 360
    double Doppler = 0;      // Hz, two-way Moon echo, positive while the Moon approaches
    double MoonDistance = 0; // km, geocentric
    double Degradation = 0;  // dB, Moon echo path degradation

    // Intermediates and constants, left in the object after a computation.
    double SiteLatitude = 0; // geocentric latitude of the site, radians
    double SiteRadius = 0;   // km from the Earth's centre
    double DegPerRad = 0;
    double TwoPi = 0;
    double MoonRA = 0;        // geocentric, degrees 0 to 360
    double MoonDec = 0;       // geocentric, degrees
    double SiderealTime = 0;  // local, hours 0 to 24
    double MoonHourAngle = 0; // topocentric, degrees -180 to 180
    double MoonTopoRA = 0;
    double MoonTopoDec = 0;
    double HalfPi = 0;
    double Pi = 0;
    double MoonRange = 0; // topocentric, km

    // Inputs.
    double Latitude = 0;  // degrees, north positive (geodetic)
    double Longitude = 0; // degrees, east positive
    double Frequency = 0; // MHz, read by ComputeMoon only
    int UtcSecond = 0;    // 0 to 59 (60 in a leap second)
    int UtcMinute = 0;
    int UtcHour = 0;
    int UtcDay = 0;   // 1 to 31
    int UtcMonth = 0; // from 0 (January)
    int UtcYear = 0;  // years since 1900

    double MoonRangeRate = 0; // km/s, positive while the Moon recedes
    int CalendarYear = 0;
    int CalendarMonth = 0;    // 1 to 12
    double UniversalTime = 0; // hours
    int CalendarDay = 0;
    Vector3 MoonPos{};            // km
    Vector3 MoonVel{};            // km/s
    Vector3 SitePos{};            // km
    Vector3 SiteVel{};            // km/s
    Vector3 MoonTopoPos{};        // MoonPos - SitePos
    Vector3 MoonTopoVel{};        // MoonVel - SiteVel
    Vector3 MoonPosBefore{};      // MoonPos TimeStep seconds earlier
    double SiteHeight = 0;        // m above the ellipsoid
    double TimeStep = 0;          // s, interval of the Moon velocity difference
    double EarthRotationRate = 0; // rad/s

private:
    // The sines and cosines of a target system's origin and pole (see TransformCoordinates).
    struct TransformFrame {
        double ap = 0;
        double SBP = 0;
        double CBP = 0;
        double CBB = 0;
        double SBB = 0;
    };

    void ReduceTime();
    // Local sidereal time of the instant, hours 0 to 24: the Sun's mean longitude + 180 degrees,
    // plus universal time and longitude; the same value the Moon theory leaves in SiderealTime.
    double LocalSiderealTime() const;
    // Modified Julian day of the UTC date.
    int ModifiedJulianDay() const;
    void HourAngleToHorizon(double HourAngle, double Declination, double& a2, double& b2);
    void UpdateMoon();
    void MoonPosition(int Month, int Day, double UT, double Lon, double Lat);
    void SiteGeocentric(double GeodeticLatitude, double Height);
    static TransformFrame FrameOf(double ao, double bo, double ap, double bp);
    static void TransformCoordinates(double ao, double bo, double ap, double bp, double a1,
                                     double b1, double& a2, double& b2);
    static void TransformCoordinates(const TransformFrame& Frame, double a1, double b1, double& a2,
                                     double& b2);
    static Vector3 SphericalToCartesian(double Lon, double Lat, double Radius);
    static double DotProduct(const Vector3& a, const Vector3& b);

    // The hour-angle-to-horizon frame of FHorizonFrameLatitude (not a number until the first
    // ComputeObject).
    TransformFrame FHorizonFrame;
    double FHorizonFrameLatitude = std::numeric_limits<double>::quiet_NaN();
};

// Day number of the ephemeris theories: 0 at 1999 December 31, 0h UT. Year
// y, month m (1 to 12), day D, universal time in hours.
double AstralDayNumber(int y, int m, int D, double UT);
