#pragma once
// Measured flux densities of the strong cosmic radio sources, and their interpolation at an
// observing frequency with the curve fitter's smoothing spline.

#include <span>

// One measured point of a source's spectrum: frequency (MHz) and flux density (Jy).
struct TFluxPoint {
    double Frequency;
    double Flux;
};

// A source and its spectrum, points in increasing frequency (the order they are entered).
struct TSourceFluxTable {
    const char* Name;
    std::span<const TFluxPoint> Points;
};

// The six sources in the order the Y-factor window calculates them: Cygnus A, Taurus A,
// Cassiopeia A, Sagittarius A, 3C273, Virgo A. The Cassiopeia A table is kept as measured (its
// 1100 MHz value lies above its 900 MHz value).
enum TFluxSource { fsCygnusA, fsTaurusA, fsCassiopeiaA, fsSagittariusA, fs3C273, fsVirgoA };
inline constexpr int FluxSourceCount = 6;
const TSourceFluxTable& SourceFluxTable(TFluxSource source);

// The smoothing spline (smoothing 0, so it passes through every point) of the points at x,
// fitted with Fitter in the order Init, SetSplineSmoothing(0), EnterStatValue per point,
// SmoothedSpline. An x outside the points' span gives 0. Fitter is TCurveFit or any type with
// those four operations; it keeps the curve afterwards.
template <class Fitter, class Point, class XOf, class YOf>
double FitSplineAt(Fitter& fitter, std::span<const Point> points, XOf xOf, YOf yOf, double x) {
    fitter.Init();
    fitter.SetSplineSmoothing(0);
    for (const Point& point : points)
        fitter.EnterStatValue(xOf(point), yOf(point));
    double fitQuality = 0;
    bool valid = false;
    return fitter.SmoothedSpline(x, fitQuality, valid);
}

// The flux density (Jy) of a source at Frequency (MHz); 0 outside its table's span.
template <class Fitter> double SourceFluxAt(Fitter& fitter, TFluxSource source, double Frequency) {
    return FitSplineAt(
        fitter, SourceFluxTable(source).Points, [](const TFluxPoint& p) { return p.Frequency; },
        [](const TFluxPoint& p) { return p.Flux; }, Frequency);
}
