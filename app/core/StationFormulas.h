#pragma once
// Receiving-system figures of the station, the expected S/N of a folded pulsar
// observation and the widest integration bandwidth a pulsar allows without
// de-dispersion. Plain computations: the main window reads its entries into
// StationEntries, calls ComputeStationFigures and shows the results.
//
// The constants are the program's own: pi as 3.14 and 4 pi as 12.56,
// k = 1.38e-23 J/K (noise floor, MDS), 2k as 2.7613e-23 (SEFD) and as 2.76e-23
// (pulsar S/N), ReferenceTemperature T0 = 290 K, 1 Jy = 1e-26 W m^-2 Hz^-1.

#include "PulsarCatalogue.h"

#include <QString>

// The reference temperature T0 of noise figures (K).
inline constexpr double ReferenceTemperature = 290;

// The noise temperature (K) of a noise figure NF (dB) at the reference temperature T0 (K).
double NoiseTemperatureFromFigure(double NF, double T0 = ReferenceTemperature);

// The station entries as read at each calculation.
struct StationEntries {
    bool DishLayout = true;           // "Dish antenna" chosen; else "Other antenna"
    double DishDiameter = 0;          // m (dish layout)
    double AntennaGain = 0;           // dBi (other-antenna layout)
    double EfficiencyPercent = 0;     // %
    double SensitivityConstant = 0;   // Ks (dish layout)
    double Frequency = 0;             // MHz
    double LnaNoiseFigure = 0;        // dB
    double LnaGain = 0;               // dB
    double LossBeforeLna = 0;         // dB
    double LossAfterLna = 0;          // dB
    double ReceiverNoiseFigure = 0;   // dB
    double IntegrationTime = 0;       // s
    double IntegrationBandwidth = 0;  // kHz
    double SkyTemperature = 0;        // K
    double SpilloverTemperature = 0;  // K
    double AtmosphereTemperature = 0; // K
    bool PulsarMode = true;           // else system-evaluation mode
    double EvalBandwidth = 0;         // Hz, the noise-floor bandwidth in evaluation mode
};

// The receiving system's figures.
struct StationFigures {
    double Wavelength = 0;          // m
    double DishEfficiency = 0;      // fraction
    double SensitivityConstant = 0; // Ks of the MDS: the entry (dish) or 1 (other antenna)

    // Dish layout only; the other-antenna layout leaves them 0.
    double DishRadius = 0;       // m
    double DishArea = 0;         // m2
    double BeamWidth = 0;        // degrees, half-power
    double FarFieldDistance = 0; // in FarFieldUnit
    QString FarFieldUnit;        // "m", or "Km" from 1000 m on

    double AntennaGain = 0;       // dBi
    double EffectiveAperture = 0; // m2

    double LnaNoiseFactor = 0;
    double LnaNoiseTemperature = 0; // K
    double LnaGainFactor = 0;
    double LossBeforeLnaGain = 0;
    double LossBeforeLnaFactor = 0;
    double LossAfterLnaGain = 0;
    double LossAfterLnaFactor = 0;
    double ReceiverNoiseFactor = 0;

    double SystemNoiseFactor = 0;       // cascade referred to the antenna terminal
    double SystemTemperature = 0;       // K
    double SystemNoiseFigure = 0;       // dB, from the system temperature
    double GainOverTemperature = 0;     // dB/K
    double NoiseFloor = 0;              // dBm
    double Sefd = 0;                    // Jy
    double MinimumDetectableSignal = 0; // mJy
};

StationFigures ComputeStationFigures(const StationEntries& Entries);

// The evaluation bandwidth entry, truncated toward zero, is 0 (below 1 Hz).
bool IsZeroBandwidth(double EvalBandwidth);

// Pulsar mode refuses frequencies outside 390-500, 1000-1500 and 2800-3200 MHz;
// the band edges themselves pass.
bool IsOutsidePulsarBands(double Frequency);

// The catalogue band containing a frequency (strict inequalities: an edge
// selects no band).
TPulsarBand PulsarBandOf(double Frequency);

// Expected S/N of a folded pulsar observation: flux in mJy, W50 in ms, P0 in
// s, bandwidth in kHz, integration time in s, effective aperture in m2,
// system temperature in K.
double ExpectedPulsarSnr(double FluxMjy, double W50, double P0, double IntegrationBandwidth,
                         double IntegrationTime, double EffectiveAperture,
                         double SystemTemperature);

// The widest band above Frequency (MHz) across which the dispersion delay of a
// pulsar (DM in cm^-3 pc, W50 in ms) stays below half its pulse width, grown
// in 0.01 MHz steps up to one octave.
struct MaxBandwidth {
    double FrequencyStep = 0;  // MHz
    double UpperFrequency = 0; // MHz, where the growth stopped
    QString Unit;              // "Mhz" when UpperFrequency > 1000, else "Khz"
    double Width = 0;          // UpperFrequency - Frequency, in Unit
    QString Text;              // Width grouped by thousands without decimals, or "Any !"
};
MaxBandwidth MaxIntegrationBandwidth(double Frequency, double DM, double W50);
