// The noise formulas of the Sun-noise and SEFD windows.

#include "NoiseFormulas.h"

#include <cmath>

double AntennaTemperature(double EffectiveAperture, double Flux) {
    return EffectiveAperture / JanskyAreaPerKelvin * Flux;
}

double YFactor(double AntennaTemperature, double SystemTemperature) {
    return 10 * std::log10((AntennaTemperature + SystemTemperature) / SystemTemperature);
}

double PredictedSignalToNoise(double FluxMilliJansky, double Sefd, double Time,
                              double BandwidthKHz) {
    const double flux = FluxMilliJansky / 1000; // Jy
    return flux / Sefd * std::sqrt(Time * BandwidthKHz * 1000);
}

double DerivedSefd(double Flux, double YFactorDb) {
    return Flux / (std::pow(10.0, YFactorDb / 10) - 1);
}
