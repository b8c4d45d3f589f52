// The Moon as a radio source.

#include "MoonModel.h"

#include "NoiseFormulas.h"
#include "RtlNumText.h"

namespace {

constexpr TMoonPhasePoint PhaseCurve[] = {{0, 0}, {14.75, 1}, {29.5, 0}};

} // namespace

std::span<const TMoonPhasePoint> MoonPhaseCurve() {
    return PhaseCurve;
}

double RoundTripShortestText(double value) {
    return StrToFloat(FloatToStr(value));
}

double MoonSurfaceTemperature(double Phase, double Wavelength) {
    if (Wavelength <= MoonShortWavelength)
        return Phase * 50 + 190;
    return Phase * 4.8 + 237.6;
}

float MoonFlux(double Temperature, double Wavelength, float Distance) {
    const float brightness =
        static_cast<float>(Temperature / (Wavelength * Wavelength) * JanskyAreaPerKelvin);
    const double ratio = MoonRadius / Distance;
    const float solidAngle = static_cast<float>(ratio * ratio * MoonPi);
    return brightness * solidAngle;
}
