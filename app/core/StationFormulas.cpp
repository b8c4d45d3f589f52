#include "StationFormulas.h"

#include "RtlNumText.h"

#include <cmath>

namespace {
constexpr double kBoltzmann = 1.38e-23;
constexpr double kJansky = 1e-26;

double FromDecibels(double dB) {
    return std::pow(10, dB / 10);
}

} // namespace

double NoiseTemperatureFromFigure(double NF, double T0) {
    return (FromDecibels(NF) - 1) * T0;
}

StationFigures ComputeStationFigures(const StationEntries& in) {
    StationFigures out;
    const double lambda = 300 / in.Frequency;
    out.Wavelength = lambda;
    out.DishEfficiency = in.EfficiencyPercent / 100;

    if (in.DishLayout) {
        const double D = in.DishDiameter;
        out.SensitivityConstant = in.SensitivityConstant;
        out.DishRadius = D / 2;
        out.DishArea = out.DishRadius * out.DishRadius * 3.14;
        const double aperture = 3.14 * D / lambda;
        out.AntennaGain = 10 * std::log10(aperture * aperture * out.DishEfficiency);
        out.BeamWidth = lambda / D * 70;
        out.FarFieldDistance = 2 * D * D / lambda;
        out.FarFieldUnit = QStringLiteral("m");
        if (out.FarFieldDistance >= 1000) {
            out.FarFieldUnit = QStringLiteral("Km");
            out.FarFieldDistance /= 1000;
        }
    } else {
        out.SensitivityConstant = 1;
        out.AntennaGain = in.AntennaGain;
    }
    out.EffectiveAperture = FromDecibels(out.AntennaGain) * lambda * lambda / 12.56;

    // Friis cascade of a passive line, the LNA, a passive line and the
    // receiver, referred to the antenna terminal.
    out.LnaNoiseTemperature = NoiseTemperatureFromFigure(in.LnaNoiseFigure);
    out.LnaGainFactor = FromDecibels(in.LnaGain);
    out.LossBeforeLnaGain = FromDecibels(-in.LossBeforeLna);
    out.LossBeforeLnaFactor = FromDecibels(in.LossBeforeLna);
    out.LossAfterLnaGain = FromDecibels(-in.LossAfterLna);
    out.LossAfterLnaFactor = FromDecibels(in.LossAfterLna);
    out.ReceiverNoiseFactor = FromDecibels(in.ReceiverNoiseFigure);
    out.LnaNoiseFactor = FromDecibels(in.LnaNoiseFigure);
    out.SystemNoiseFactor =
        (out.LnaNoiseFactor - 1) / out.LossBeforeLnaGain + out.LossBeforeLnaFactor +
        (out.LossAfterLnaFactor - 1) / (out.LossBeforeLnaGain * out.LnaGainFactor) +
        (out.ReceiverNoiseFactor - 1) /
            (out.LossBeforeLnaGain * out.LnaGainFactor * out.LossAfterLnaGain);

    out.SystemTemperature = in.SkyTemperature + in.SpilloverTemperature + in.AtmosphereTemperature +
                            (out.SystemNoiseFactor - 1) * ReferenceTemperature;
    out.SystemNoiseFigure = 10 * std::log10(out.SystemTemperature / ReferenceTemperature + 1);
    out.GainOverTemperature = out.AntennaGain - 10 * std::log10(out.SystemTemperature);

    const double noiseBandwidth =
        in.PulsarMode ? in.IntegrationBandwidth * 1000 : in.EvalBandwidth; // Hz
    out.NoiseFloor = 10 * std::log10(kBoltzmann * ReferenceTemperature / 0.001) +
                     out.SystemNoiseFigure + 10 * std::log10(noiseBandwidth);

    out.Sefd = 2.7613e-23 * out.SystemTemperature / out.EffectiveAperture / kJansky;

    out.MinimumDetectableSignal =
        2 * kBoltzmann * out.SensitivityConstant * out.SystemTemperature /
        (std::sqrt(in.IntegrationBandwidth * 1000 * in.IntegrationTime) * out.EffectiveAperture) *
        1e26 * 1000;
    return out;
}

bool IsZeroBandwidth(double EvalBandwidth) {
    return std::trunc(EvalBandwidth) == 0;
}

bool IsOutsidePulsarBands(double f) {
    return f < 390 || (500 < f && f < 1000) || (1500 < f && f < 2800) || f > 3200;
}

TPulsarBand PulsarBandOf(double f) {
    if (390 < f && f < 500)
        return pb400;
    if (1000 < f && f < 1500)
        return pb1400;
    if (2800 < f && f < 3200)
        return pb3000;
    return pbNone;
}

double ExpectedPulsarSnr(double FluxMjy, double W50, double P0, double IntegrationBandwidth,
                         double IntegrationTime, double EffectiveAperture,
                         double SystemTemperature) {
    const double W = W50 / 1000;
    const double P = P0;
    return std::sqrt(IntegrationBandwidth * 1000 * IntegrationTime) *
           (FluxMjy / 1000 * kJansky * EffectiveAperture / 2.76e-23) /
           (std::sqrt(W / (P - W)) * SystemTemperature);
}

MaxBandwidth MaxIntegrationBandwidth(double Frequency, double DM, double W50) {
    MaxBandwidth out;
    const double f = Frequency;
    out.FrequencyStep = 0.01;
    out.UpperFrequency = f;
    double delay = 0; // ms
    do {
        out.UpperFrequency += 0.01;
        delay = (1 / (f * f) - 1 / (out.UpperFrequency * out.UpperFrequency)) * 4150000 * DM;
    } while (W50 * 0.5 > delay && 2 * f > out.UpperFrequency);

    if (out.UpperFrequency > 1000) {
        out.Unit = QStringLiteral("Mhz");
        out.Width = out.UpperFrequency - f;
    } else {
        out.Unit = QStringLiteral("Khz");
        out.Width = (out.UpperFrequency - f) * 1000;
    }
    out.Text = FormatFloat(u",0", out.Width);
    // The growth reached the octave. The 0.01 steps can land exactly on 2 f,
    // which is the octave too.
    if (2 * f <= out.UpperFrequency)
        out.Text = QStringLiteral("Any !");
    return out;
}
