#pragma once
// The Moon as a radio source: its phase factor by age, its surface temperature by phase and
// wavelength, and the flux density of its disc.

#include "SourceFluxTables.h"

#include <span>

// The Moon's mean radius (km) and the value of pi of the disc's solid angle.
inline constexpr double MoonRadius = 1730;
inline constexpr double MoonPi = 3.14;
// The wavelength (m) that separates the two temperature rules; it belongs to the shorter one.
inline constexpr double MoonShortWavelength = 0.03;

// The phase curve the phase factor follows: (age in days, factor) from new Moon to new Moon.
struct TMoonPhasePoint {
    double Age;
    double Factor;
};
std::span<const TMoonPhasePoint> MoonPhaseCurve();

// The value read back from its shortest decimal text (FloatToStr).
double RoundTripShortestText(double value);

// The phase factor 0..1 of a Moon MoonAge days old: the phase curve's spline (fitted with
// Fitter as FitSplineAt does) at MoonAge - 3 days, so 0 below 3 days (and beyond 32.5), passed
// through its shortest decimal text.
template <class Fitter> double MoonPhaseFactor(Fitter& fitter, float MoonAge) {
    const float x = MoonAge - 3.0f;
    const double factor = FitSplineAt(
        fitter, MoonPhaseCurve(), [](const TMoonPhasePoint& p) { return p.Age; },
        [](const TMoonPhasePoint& p) { return p.Factor; }, x);
    return RoundTripShortestText(factor);
}

// The surface temperature (K) of the Moon at phase factor Phase, seen at Wavelength (m): up to
// 0.03 m Phase x 50 + 190, above it Phase x 4.8 + 237.6.
double MoonSurfaceTemperature(double Phase, double Wavelength);

// The flux density (Jy) of the Moon's disc at Temperature (K), Wavelength (m) and Distance (km):
// brightness T / lambda^2 x 2760 Jy/sr times the disc's solid angle (1730 / d)^2 x 3.14, all
// three in single precision. Distance must be above 0.
float MoonFlux(double Temperature, double Wavelength, float Distance);
