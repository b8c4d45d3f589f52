// Astral against an independent ephemeris (libnova: VSOP87 for the Sun,
// ELP 2000-82B for the Moon, apparent sidereal time) over a year of instants
// at several latitudes. The largest differences are printed; they are
// recorded in docs/ephemeris-accuracy.md.

#include "Astral.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef SORVAN_HAVE_LIBNOVA
#include <libnova/apparent_position.h>
#include <libnova/dynamical_time.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/parallax.h>
#include <libnova/precession.h>
#include <libnova/solar.h>
#include <libnova/transform.h>
#endif

namespace {
#ifdef SORVAN_HAVE_LIBNOVA
constexpr double kDeg = 57.29577951308232;

struct Horizontal {
    double Azimuth; // from north through east
    double Elevation;
};

// Great-circle angle between two directions, degrees.
double Separation(const Horizontal& a, const Horizontal& b) {
    const double x = std::sin(a.Elevation / kDeg) * std::sin(b.Elevation / kDeg) +
                     std::cos(a.Elevation / kDeg) * std::cos(b.Elevation / kDeg) *
                         std::cos((a.Azimuth - b.Azimuth) / kDeg);
    return std::acos(std::clamp(x, -1.0, 1.0)) * kDeg;
}

double AzimuthGap(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

struct Worst {
    double Separation = 0;
    double Elevation = 0;
    double AzimuthOnSky = 0; // azimuth difference times cos(elevation)
    double DistancePercent = 0;
    int Count = 0;

    void Add(const Horizontal& ours, const Horizontal& ref) {
        Separation = std::max(Separation, ::Separation(ours, ref));
        Elevation = std::max(Elevation, std::fabs(ours.Elevation - ref.Elevation));
        AzimuthOnSky = std::max(AzimuthOnSky, AzimuthGap(ours.Azimuth, ref.Azimuth) *
                                                  std::cos(ref.Elevation / kDeg));
        ++Count;
    }
    void Print(const char* body, const char* where) const {
        std::printf("%-8s %-10s n %5d  separation %.4f  elevation %.4f  azimuth*cos(el) "
                    "%.4f  distance %.3f %%\n",
                    body, where, Count, Separation, Elevation, AzimuthOnSky, DistancePercent);
    }
};

// libnova's solar and lunar theories give coordinates of the J2000 equinox;
// Astral's are of the date.
ln_equ_posn OfDate(ln_equ_posn j2000, double jde) {
    ln_equ_posn ofDate{};
    ln_get_equ_prec2(&j2000, 2451545.0, jde, &ofDate);
    return ofDate;
}

// The sources' positions are of J2000; Astral carries them to the date: libnova's apparent
// place (precession, nutation, aberration; no proper motion).
ln_equ_posn ApparentOfDate(ln_equ_posn j2000, double jde) {
    ln_equ_posn still{0, 0};
    ln_equ_posn apparent{};
    ln_get_apparent_posn(&j2000, &still, jde, &apparent);
    return apparent;
}

Horizontal ReferenceHorizontal(ln_equ_posn equ, double latitude, double longitude, double jd) {
    ln_lnlat_posn observer{longitude, latitude};
    ln_hrz_posn hrz{};
    ln_get_hrz_from_equ(&equ, &observer, jd, &hrz);
    return {std::fmod(hrz.az + 180, 360), hrz.alt}; // libnova counts azimuth from south
}
#endif
} // namespace

TEST(AstralAccuracy, SunMoonAndFixedSourcesAgainstLibnova) {
#ifndef SORVAN_HAVE_LIBNOVA
    GTEST_SKIP() << "libnova is not installed";
#else
    const double latitudes[] = {-60, -33.9, 0, 20, 45, 70};
    const struct {
        double RA; // hours
        double Dec;
    } sources[] = {{19.991, 40.733},  {5.575, 22.014}, {23.391, 58.815},
                   {17.761, -29.008}, {12.486, 2.052}, {12.514, 12.391}};
    Worst sunAll;
    Worst moonAll;
    Worst objectAll;
    for (double latitude : latitudes) {
        Worst sun;
        Worst moon;
        Worst object;
        const double longitude = -150 + 2.5 * (latitude + 60);
        // Every 17 h 13 min 7 s through 2024: all hours and Moon phases.
        for (long long s = 0; s < 366LL * 86400; s += 17 * 3600 + 13 * 60 + 7) {
            ln_date date{};
            const double jd0 = 2460310.5; // 2024-01-01 0h UT
            const double jd = jd0 + s / 86400.0;
            const long long day = s / 86400;
            const int secondOfDay = static_cast<int>(s % 86400);
            ln_get_date(jd0 + day, &date);

            Astral a;
            a.Latitude = latitude;
            a.Longitude = longitude;
            a.Frequency = 1296;
            a.UtcYear = date.years - 1900;
            a.UtcMonth = date.months - 1;
            a.UtcDay = date.days;
            a.UtcHour = secondOfDay / 3600;
            a.UtcMinute = secondOfDay / 60 % 60;
            a.UtcSecond = secondOfDay % 60;
            const double jde = jd + ln_get_dynamical_time_diff(jd) / 86400;

            ln_equ_posn sunEqu{};
            ln_get_solar_equ_coords(jde, &sunEqu);
            sunEqu = OfDate(sunEqu, jde);
            a.ComputeSun();
            const Horizontal sunRef = ReferenceHorizontal(sunEqu, latitude, longitude, jd);
            sun.Add({a.Azimuth, a.Elevation}, sunRef);

            // Topocentric Moon: geocentric position plus the parallax of a
            // sea-level observer.
            ln_equ_posn moonEqu{};
            ln_get_lunar_equ_coords(jde, &moonEqu);
            moonEqu = OfDate(moonEqu, jde);
            const double distance = ln_get_lunar_earth_dist(jde); // km
            ln_lnlat_posn observer{longitude, latitude};
            ln_equ_posn parallax{};
            ln_get_parallax(&moonEqu, distance / 149597870.7, &observer, 0, jd, &parallax);
            moonEqu.ra += parallax.ra;
            moonEqu.dec += parallax.dec;
            a.ComputeMoon();
            moon.Add({a.Azimuth, a.Elevation},
                     ReferenceHorizontal(moonEqu, latitude, longitude, jd));
            moon.DistancePercent =
                std::max(moon.DistancePercent, std::fabs(a.MoonDistance / distance - 1) * 100);

            for (const auto& source : sources) {
                a.ComputeObject(source.RA, source.Dec);
                object.Add({a.Azimuth, a.Elevation},
                           ReferenceHorizontal(ApparentOfDate({source.RA * 15, source.Dec}, jde),
                                               latitude, longitude, jd));
            }
        }
        char where[32];
        std::snprintf(where, sizeof where, "lat %.1f", latitude);
        sun.Print("Sun", where);
        moon.Print("Moon", where);
        object.Print("Sources", where);
        for (auto [all, one] :
             {std::pair{&sunAll, &sun}, {&moonAll, &moon}, {&objectAll, &object}}) {
            all->Separation = std::max(all->Separation, one->Separation);
            all->Elevation = std::max(all->Elevation, one->Elevation);
            all->AzimuthOnSky = std::max(all->AzimuthOnSky, one->AzimuthOnSky);
            all->DistancePercent = std::max(all->DistancePercent, one->DistancePercent);
            all->Count += one->Count;
        }
    }
    sunAll.Print("Sun", "all");
    moonAll.Print("Moon", "all");
    objectAll.Print("Sources", "all");

    // The low-precision theories: a few thousandths of a degree for the Sun
    // and the fixed sources, about a tenth for the Moon.
    EXPECT_LT(sunAll.Separation, 0.02);
    EXPECT_LT(moonAll.Separation, 0.15);
    EXPECT_LT(moonAll.DistancePercent, 0.1);
    EXPECT_LT(objectAll.Separation, 0.01);
#endif
}
