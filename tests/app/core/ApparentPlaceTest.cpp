// Catalogue positions carried to the date of observation: Astral::ComputeObject against ERFA's
// full apparent place (eraAtco13: light deflection, annual and diurnal aberration, IAU 2006/2000A
// precession-nutation, Earth rotation angle with UT1 = UTC, no refraction), and the hourly frames
// against frames computed at each instant.

#include "ApparentPlace.h"
#include "Astral.h"
#include "Culminations.h"

#include "SkyTestZones.h"

#include <erfa.h>
#include <erfam.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct TStation {
    const char* Name;
    double Latitude; // degrees
    double Longitude;
};
constexpr TStation Dwingeloo{"Dwingeloo", 52.8119, 6.39639};
constexpr TStation Sydney{"Sydney", -33.8688, 151.209};

// J2000 positions of the ATNF catalogue (RAJD, DECJD), degrees.
struct TJ2000Pulsar {
    const char* Name;
    double RightAscension;
    double Declination;
};
constexpr TJ2000Pulsar B0329{"B0329+54", 53.247458, 54.578767};
constexpr TJ2000Pulsar B0531{"B0531+21", 83.633221, 22.014461};
constexpr TJ2000Pulsar B0833{"B0833-45", 128.835881, -45.176354};

struct THorizontal {
    double Azimuth = 0;
    double Elevation = 0;
    double HourAngle = 0; // radians
};

double SecondsSince1970(std::chrono::sys_seconds Utc) {
    return static_cast<double>(Utc.time_since_epoch().count());
}

// ERFA's apparent azimuth and elevation of a J2000 position at a UTC instant (seconds since
// 1970), without refraction.
THorizontal ErfaPlace(const TJ2000Pulsar& Pulsar, const TStation& Station, double UtcSeconds) {
    const double utc1 = 2440587.5;
    const double utc2 = UtcSeconds / ERFA_DAYSEC;
    double azimuth = 0, zenith = 0, hourAngle = 0, dec = 0, ra = 0, eo = 0;
    const int status =
        eraAtco13(Pulsar.RightAscension * ERFA_DD2R, Pulsar.Declination * ERFA_DD2R, 0, 0, 0, 0,
                  utc1, utc2, 0, Station.Longitude * ERFA_DD2R, Station.Latitude * ERFA_DD2R, 0, 0,
                  0, 0, 0, 0, 0, &azimuth, &zenith, &hourAngle, &dec, &ra, &eo);
    EXPECT_GE(status, 0);
    return {azimuth * ERFA_DR2D, 90 - zenith * ERFA_DR2D, hourAngle};
}

Astral AstralAt(const TJ2000Pulsar& Pulsar, const TStation& Station, std::chrono::sys_seconds Utc) {
    return ComputeSkyTarget(TSkyTarget::Fixed(Pulsar.RightAscension / 15, Pulsar.Declination),
                            Station.Latitude, Station.Longitude, Utc);
}

// Difference of two azimuths, degrees, -180 to 180.
double SignedAzimuthDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// Angle between two directions given as right ascension (hours) and declination (degrees).
double Separation(const TPlaceOfDate& a, const TPlaceOfDate& b) {
    return eraSeps(a.RightAscension * 15 * ERFA_DD2R, a.Declination * ERFA_DD2R,
                   b.RightAscension * 15 * ERFA_DD2R, b.Declination * ERFA_DD2R) *
           ERFA_DR2D;
}
} // namespace

TEST(ApparentPlace, PulsarsStandWhereErfaPutsThem) {
    // 2026-12-12 22:23:05 UTC; before the position was carried to the date B0329+54 was 0.32
    // degrees off, B0531+21 0.39 and B0833-45 0.19.
    const std::chrono::sys_seconds utc = UtcSeconds(2026, 12, 12, 22, 23, 5);
    for (const TStation& station : {Dwingeloo, Sydney}) {
        for (const TJ2000Pulsar& pulsar : {B0329, B0531, B0833}) {
            const Astral ours = AstralAt(pulsar, station, utc);
            const THorizontal reference = ErfaPlace(pulsar, station, SecondsSince1970(utc));
            EXPECT_NEAR(SignedAzimuthDifference(ours.Azimuth, reference.Azimuth), 0, 0.01)
                << pulsar.Name << " from " << station.Name;
            EXPECT_NEAR(ours.Elevation, reference.Elevation, 0.01)
                << pulsar.Name << " from " << station.Name;
        }
    }
}

TEST(ApparentPlace, CulminationOfB0329FromDwingelooWithinTwoSecondsOfTheTransit) {
    const TCulminationList list = FindCulminations(
        TSkyTarget::Fixed(B0329.RightAscension / 15, B0329.Declination), Dwingeloo.Latitude,
        Dwingeloo.Longitude, CentralEuropeanClockAt(2026, 12, 12, 22), 3);
    ASSERT_EQ(list.Rows.size(), 3u);
    for (const TSkyRow& row : list.Rows) {
        // The reference transit: ERFA's apparent hour angle 0, by Newton steps from the row.
        double transit = SecondsSince1970(row.Utc);
        for (int step = 0; step < 4; ++step)
            transit -= ErfaPlace(B0329, Dwingeloo, transit).HourAngle / (ERFA_D2PI / 86164.0905);
        EXPECT_NEAR(SecondsSince1970(row.Utc), transit, 2.0) << ClockText(row.Utc).toStdString();
    }
}

TEST(ApparentPlace, AtJ2000OnlyNutationAndAberrationRemain) {
    // 2000-01-01 12:00:00 TT is 11:58:55.816 UTC; the ephemeris takes whole seconds. The old
    // result turned the catalogue position straight into an hour angle with the same sidereal
    // time.
    const std::chrono::sys_seconds utc = UtcSeconds(2000, 1, 1, 11, 58, 56);
    for (const TStation& station : {Dwingeloo, Sydney}) {
        for (const TJ2000Pulsar& pulsar : {B0329, B0531, B0833}) {
            const Astral ours = AstralAt(pulsar, station, utc);
            const double k = ERFA_DD2R;
            const double hourAngle = (ours.SiderealTime * 15 - pulsar.RightAscension) * k;
            const double phi = station.Latitude * k;
            const double delta = pulsar.Declination * k;
            const double oldElevation =
                std::asin(std::sin(phi) * std::sin(delta) +
                          std::cos(phi) * std::cos(delta) * std::cos(hourAngle)) /
                k;
            const double oldAzimuth =
                std::atan2(std::sin(hourAngle),
                           std::cos(hourAngle) * std::sin(phi) - std::tan(delta) * std::cos(phi)) /
                    k +
                180;
            EXPECT_NEAR(ours.Elevation, oldElevation, 0.01) << pulsar.Name << " " << station.Name;
            EXPECT_NEAR(SignedAzimuthDifference(ours.Azimuth, oldAzimuth), 0, 0.01)
                << pulsar.Name << " " << station.Name;
        }
    }
}

TEST(ApparentPlace, HourlyFramesAgreeWithFramesOfEachInstant) {
    // A day of instants, every 7 minutes 13 seconds, across the hours of 2026-12-12 (modified
    // Julian day 61386).
    constexpr int Day = 61386;
    double worst = 0;
    for (int seconds = 0; seconds < 86400; seconds += 433) {
        const double hours = seconds / 3600.0;
        for (const TJ2000Pulsar& pulsar : {B0329, B0531, B0833}) {
            const double ra = pulsar.RightAscension / 15;
            const TPlaceOfDate kept =
                PlaceOfDate(ApparentFrameOfHour(Day, hours), ra, pulsar.Declination);
            const TPlaceOfDate exact =
                PlaceOfDate(ApparentFrameAt(Day, hours), ra, pulsar.Declination);
            worst = std::max(worst, Separation(kept, exact));
        }
    }
    EXPECT_LT(worst, 0.0001);
    EXPECT_GT(worst, 0); // the kept frame is the middle of the hour's, not each instant's
}

TEST(ApparentPlace, PrecessionSinceJ2000) {
    // Over 26.9 years the pole of the equator moves about 0.15 degrees along the colure: the
    // declination of a source at right ascension 0 grows by about 20.04 arcsec a year.
    const TPlaceOfDate place = PlaceOfDate(ApparentFrameAt(61386, 22.4), 0, 0);
    EXPECT_NEAR(place.Declination, 26.95 * 20.04 / 3600, 0.01);
    // The same position at J2000.0 moves by aberration and nutation only (under 40 arcsec).
    const TPlaceOfDate atEpoch = PlaceOfDate(ApparentFrameAt(51544, 11.98), 0, 0);
    EXPECT_LT(Separation(atEpoch, {0, 0}), 40.0 / 3600);
}
