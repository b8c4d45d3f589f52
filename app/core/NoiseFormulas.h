#pragma once
// The noise formulas of the Sun-noise and SEFD windows: the antenna temperature a source raises,
// the Y-factor it gives, the S/N a source reaches with a station's SEFD, and the SEFD derived
// from a source's Y-factor.

// 2k / 10^-26 with Boltzmann's constant taken as 1.38e-23 J/K: divides Ae (m2) x S (Jy) into
// kelvin.
inline constexpr double JanskyAreaPerKelvin = 2760;

// Antenna temperature (K) that a source of flux density Flux (Jy) raises in an antenna of
// effective aperture EffectiveAperture (m2): Ae / 2760 x S.
double AntennaTemperature(double EffectiveAperture, double Flux);

// The noise rise (dB) of a source that adds AntennaTemperature to SystemTemperature (both K):
// 10 log10((Tant + Tsys) / Tsys). SystemTemperature must be above 0.
double YFactor(double AntennaTemperature, double SystemTemperature);

// The plain signal-to-noise ratio of a source of FluxMilliJansky (mJy) seen with an SEFD (Jy)
// over Time (s) and BandwidthKHz (kHz): (S / SEFD) x sqrt(t x B x 1000), S in Jy. Sefd must not
// be 0.
double PredictedSignalToNoise(double FluxMilliJansky, double Sefd, double Time,
                              double BandwidthKHz);

// The SEFD (Jy) of a station that sees a source of Flux (Jy) as a noise rise of YFactorDb (dB):
// S / (10^(Y/10) - 1). YFactorDb must not be 0.
double DerivedSefd(double Flux, double YFactorDb);
