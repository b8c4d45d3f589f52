#pragma once
// Carrying a catalogue position to the date of observation. Every fixed position the program
// knows (pulsar catalogue, radio sources, bursts, magnetar) is a J2000 (ICRS) right ascension
// and declination; the sky of an instant is that position moved by the annual aberration and
// turned by frame bias, precession (IAU 2000) and nutation (IAU 2000B) to the true equator and
// equinox of the instant. ERFA computes the rotation and the Earth's velocity.
//
// Both change by less than 0.02 arcsec in an hour, so they are computed once for each UTC hour
// (at its middle) and kept for every position and every caller of that hour: the tables and
// planners that step through thousands of instants compute them once per hour they cross.
// The kept hours are shared by all threads.

// The rotation, the Earth's motion and the equation of the equinoxes at one instant.
struct TApparentFrame {
    double Rotation[3][3] = {};     // ICRS to the true equator and equinox of date
    double EarthVelocity[3] = {};   // barycentric, in units of the speed of light
    double ReciprocalLorentz = 1;   // sqrt(1 - |EarthVelocity|^2)
    double SunDistance = 1;         // au
    double EquationOfEquinoxes = 0; // radians: apparent minus mean sidereal time
};

// The frame at a UTC instant: the modified Julian day (integer day) and the hours of that day.
TApparentFrame ApparentFrameAt(int ModifiedJulianDay, double UtcHours);
// The frame of the UTC hour that holds the instant, computed at the middle of the hour and kept.
// The reference is the calling thread's own copy, valid until its next call.
const TApparentFrame& ApparentFrameOfHour(int ModifiedJulianDay, double UtcHours);

// The position of date of a J2000 position (right ascension in hours, declination in degrees):
// declination on the true equator of date, right ascension counted from the mean equinox (the
// true right ascension minus the equation of the equinoxes), so that a mean sidereal time gives
// the true hour angle.
struct TPlaceOfDate {
    double RightAscension = 0; // hours, 0 to 24
    double Declination = 0;    // degrees
};
TPlaceOfDate PlaceOfDate(const TApparentFrame& Frame, double RightAscension, double Declination);
