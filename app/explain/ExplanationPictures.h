#pragma once
// The pictures of the explanation windows: each figure of the main window has a picture that
// gives its formula or definition and, mostly, where to read more. They are drawn when the
// windows are created, at the size of the window's Image1.

#include <QImage>
#include <QSize>

enum TExplanation {
    exSensitivityConstant,     // Form5   Ks
    exSkyTemperature,          // Form6   T sky, with the sky-noise diagram
    exSpilloverTemperature,    // Form7   T spillover
    exAtmosphereTemperature,   // Form8   T atmosphere
    exEffectiveAperture,       // Form11  Ae
    exFarField,                // Form17  far-field distance
    exDishGain,                // Form18  antenna gain of a dish
    exSystemTemperature,       // Form19  cascade and system noise temperature
    exSystemNoiseFigure,       // Form20  system noise figure
    exMinimumDetectableSignal, // Form21  MDS
    exPulsarPeriod,            // Form23  P0
    exDispersionMeasure,       // Form24  DM
    exFluxDensity400,          // Form25  S400
    exFluxDensity1400,         // Form26  S1400
    exMaxIntegrationBandwidth, // Form27  bandwidth without de-dispersion
    exExpectedSignalToNoise,   // Form28  expected S/N of a pulsar
    exBeamWidth,               // Form29  HPBW
    exPulseWidth,              // Form46  W50
    exAge,                     // Form48  characteristic age
    exDistance,                // Form49  catalogue distance
    exGainOverTemperature,     // Form50  G/T
    exNoiseFloor,              // Form51  noise floor
    exSefd,                    // Form55  SEFD
    exFluxDensity3000,         // Form58  S3000
};

// The picture of a figure at the given size.
QImage ExplanationPicture(TExplanation topic, QSize size);

// The font size in pixels the picture is set at; 0 when its content does not fit the size.
int ExplanationFontSize(TExplanation topic, QSize size);
