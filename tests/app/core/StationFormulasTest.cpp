#include "StationFormulas.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// 1420 MHz, 3 m dish at 60 %, Tsky 10 K, Tspill 10 K, lossless lines, LNA
// 0.5 dB / 20 dB, receiver 5 dB.
StationEntries HydrogenLineDish() {
    StationEntries e;
    e.DishLayout = true;
    e.DishDiameter = 3;
    e.EfficiencyPercent = 60;
    e.SensitivityConstant = 1.5;
    e.Frequency = 1420;
    e.LnaNoiseFigure = 0.5;
    e.LnaGain = 20;
    e.ReceiverNoiseFigure = 5;
    e.IntegrationTime = 600;
    e.IntegrationBandwidth = 2000;
    e.SkyTemperature = 10;
    e.SpilloverTemperature = 10;
    e.AtmosphereTemperature = 0;
    e.PulsarMode = true;
    e.EvalBandwidth = 1e6;
    return e;
}
} // namespace

TEST(StationFigures, HydrogenLineDish) {
    const StationFigures s = ComputeStationFigures(HydrogenLineDish());
    EXPECT_NEAR(s.Wavelength, 0.2113, 5e-5);
    EXPECT_NEAR(s.DishArea, 7.07, 0.005);
    EXPECT_NEAR(s.AntennaGain, 30.766, 5e-4);
    EXPECT_NEAR(s.EffectiveAperture, 4.24, 0.005);
    EXPECT_NEAR(s.BeamWidth, 4.93, 0.005);
    EXPECT_NEAR(s.FarFieldDistance, 85, 0.5);
    EXPECT_EQ(s.FarFieldUnit, "m");
    EXPECT_NEAR(s.SystemNoiseFactor, 1.1436, 5e-5);
    EXPECT_NEAR(s.SystemTemperature, 61.7, 0.05);
    EXPECT_NEAR(s.SystemNoiseFigure, 0.84, 0.005);
    EXPECT_NEAR(s.GainOverTemperature, s.AntennaGain - 10 * std::log10(s.SystemTemperature), 1e-12);
    EXPECT_EQ(s.SensitivityConstant, 1.5);
    // 2k Tsys / Ae in Jy, and the noise power kTB referred to the input, in dBm.
    EXPECT_NEAR(s.Sefd, 40162.9, 0.05); // 2.7613e-23 x 61.65 K / 4.239 m2 / 1e-26
    EXPECT_NEAR(s.NoiseFloor, -173.98 + 0.837 + 10 * std::log10(2e6), 0.01);
    // 2 k Ks Tsys / (sqrt(B t) Ae), mJy.
    EXPECT_NEAR(s.MinimumDetectableSignal,
                2 * 1.38e-23 * 1.5 * s.SystemTemperature /
                    (std::sqrt(2e6 * 600.0) * s.EffectiveAperture) * 1e29,
                1e-9);
}

// The cascade is Friis' with a passive loss L before the LNA: F = L F_lna +
// (F_after - 1) L / G_lna ..., so a lossy line in front adds in full.
TEST(StationFigures, LossesAndReceiverInTheCascade) {
    StationEntries e = HydrogenLineDish();
    e.LnaNoiseFigure = 3;
    e.LossBeforeLna = 1;
    e.LnaGain = 10;
    e.LossAfterLna = 2;
    e.ReceiverNoiseFigure = 6;
    const StationFigures s = ComputeStationFigures(e);
    const double L1 = std::pow(10, 0.1);
    const double Flna = std::pow(10, 0.3);
    const double G = 10;
    const double L2 = std::pow(10, 0.2);
    const double Frx = std::pow(10, 0.6);
    const double friis = L1 * Flna + (L2 - 1) * L1 / G + (Frx - 1) * L1 * L2 / G;
    EXPECT_NEAR(s.SystemNoiseFactor, friis, 1e-12);
    EXPECT_NEAR(s.SystemTemperature, 20 + (friis - 1) * 290, 1e-9);
    EXPECT_NEAR(s.LnaNoiseTemperature, (Flna - 1) * 290, 1e-12);
    EXPECT_NEAR(s.LossBeforeLnaGain * s.LossBeforeLnaFactor, 1, 1e-15);
    EXPECT_NEAR(s.LossAfterLnaGain * s.LossAfterLnaFactor, 1, 1e-15);
}

TEST(StationFigures, OtherAntennaUsesTheGainEntryAndKsOne) {
    StationEntries e = HydrogenLineDish();
    e.DishLayout = false;
    e.AntennaGain = 15;
    e.SensitivityConstant = 7; // ignored in this layout
    const StationFigures s = ComputeStationFigures(e);
    EXPECT_EQ(s.AntennaGain, 15);
    EXPECT_NEAR(s.EffectiveAperture, std::pow(10, 1.5) * s.Wavelength * s.Wavelength / 12.56,
                1e-12);
    EXPECT_EQ(s.SensitivityConstant, 1);
    EXPECT_EQ(s.DishArea, 0);
    EXPECT_EQ(s.BeamWidth, 0);
    EXPECT_TRUE(s.FarFieldUnit.isEmpty());
    e.SensitivityConstant = 1;
    EXPECT_EQ(ComputeStationFigures(e).MinimumDetectableSignal, s.MinimumDetectableSignal);
}

TEST(StationFigures, FarFieldSwitchesToKmAt1000m) {
    StationEntries e = HydrogenLineDish();
    e.Frequency = 240; // wavelength 1.25 m
    e.DishDiameter = 25;
    StationFigures s = ComputeStationFigures(e);
    EXPECT_EQ(s.FarFieldUnit, "Km");
    EXPECT_EQ(s.FarFieldDistance, 1);
    e.DishDiameter = 24.99;
    s = ComputeStationFigures(e);
    EXPECT_EQ(s.FarFieldUnit, "m");
    EXPECT_NEAR(s.FarFieldDistance, 999.2, 0.05);
}

// Evaluation mode takes the noise floor over its own bandwidth (Hz); the MDS
// always uses the integration bandwidth and time.
TEST(StationFigures, EvaluationModeNoiseFloorBandwidth) {
    StationEntries e = HydrogenLineDish();
    const StationFigures pulsar = ComputeStationFigures(e);
    e.PulsarMode = false;
    e.EvalBandwidth = 2000; // Hz, a thousandth of the integration bandwidth
    const StationFigures evaluation = ComputeStationFigures(e);
    EXPECT_NEAR(pulsar.NoiseFloor - evaluation.NoiseFloor, 30, 1e-9);
    EXPECT_EQ(pulsar.MinimumDetectableSignal, evaluation.MinimumDetectableSignal);
}

TEST(StationFigures, BandwidthAndBandChecks) {
    for (double b : {0.0, 0.5, 0.999, -0.9})
        EXPECT_TRUE(IsZeroBandwidth(b)) << b;
    for (double b : {1.0, 2500.0, -1.0})
        EXPECT_FALSE(IsZeroBandwidth(b)) << b;

    const struct {
        double F;
        bool Outside;
        TPulsarBand Band;
        int FluxColumn;
    } cases[] = {
        {389.99, true, pbNone, 0}, {390, false, pbNone, 0},   {430, false, pb400, 5},
        {500, false, pbNone, 0},   {500.01, true, pbNone, 0}, {999.99, true, pbNone, 0},
        {1000, false, pbNone, 0},  {1420, false, pb1400, 6},  {1500, false, pbNone, 0},
        {1500.5, true, pbNone, 0}, {2799.9, true, pbNone, 0}, {2800, false, pbNone, 0},
        {3000, false, pb3000, 12}, {3200, false, pbNone, 0},  {3200.1, true, pbNone, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOutsidePulsarBands(c.F), c.Outside) << c.F;
        EXPECT_EQ(PulsarBandOf(c.F), c.Band) << c.F;
        EXPECT_EQ(PulsarBandFluxColumn(PulsarBandOf(c.F)), c.FluxColumn) << c.F;
    }
}

TEST(PulsarFormulas, ExpectedSnr) {
    // 10 mJy, W50 10 ms, P0 0.1 s, 1 MHz for 100 s, Ae 100 m2, Tsys 50 K:
    // sqrt(1e8) x 0.01 Jy x 0.036232 K/Jy / (sqrt(0.01 / 0.09) x 50).
    EXPECT_NEAR(ExpectedPulsarSnr(10, 10, 0.1, 1000, 100, 100, 50), 0.2173913, 1e-7);
    // S/N grows as the square root of bandwidth x time and as the flux.
    const double base = ExpectedPulsarSnr(5, 2, 0.7, 500, 60, 20, 80);
    EXPECT_NEAR(ExpectedPulsarSnr(5, 2, 0.7, 2000, 60, 20, 80), 2 * base, 1e-12);
    EXPECT_NEAR(ExpectedPulsarSnr(15, 2, 0.7, 500, 60, 20, 80), 3 * base, 1e-12);
}

TEST(PulsarFormulas, MaxBandwidthUnitAndDigits) {
    const struct {
        double F, DM, W50;
        const char* Unit;
        const char* Text;
    } cases[] =
        {
            {430, 50, 5, "Khz", "480"},    {430, 10, 5, "Khz", "2,420"},
            {430, 1000, 0.5, "Khz", "10"}, {1400, 10, 5, "Mhz", "91"},
            {1400, 1000, 0.5, "Mhz", "0"}, // the unit follows the upper frequency
            {430, 0, 5, "Khz", "Any !"},   {1420, 0, 0.2, "Mhz", "Any !"},
        };
    for (const auto& c : cases) {
        const MaxBandwidth m = MaxIntegrationBandwidth(c.F, c.DM, c.W50);
        EXPECT_EQ(m.Unit, c.Unit) << c.F << ' ' << c.DM;
        EXPECT_EQ(m.Text, c.Text) << c.F << ' ' << c.DM;
        EXPECT_EQ(m.FrequencyStep, 0.01);
        if (c.DM > 0) {
            // The first 0.01 MHz step at which the smearing reaches W50 / 2.
            const double edge = 1 / std::sqrt(1 / (c.F * c.F) - c.W50 * 0.5 / (4150000 * c.DM));
            EXPECT_GE(m.UpperFrequency, edge - 1e-9);
            EXPECT_LT(m.UpperFrequency, edge + 0.01);
        }
    }
}

// Without dispersion the band grows to the octave, also where the 0.01 MHz
// steps land exactly on twice the frequency (1044.9 MHz does).
TEST(PulsarFormulas, NoDispersionIsAnyBandwidth) {
    for (double f : {1044.9, 390.0, 430.0, 499.9, 1000.1, 1400.0, 1499.9, 2800.1, 3199.9})
        EXPECT_EQ(MaxIntegrationBandwidth(f, 0, 4).Text, "Any !") << f;
    for (double f = 390; f <= 500; f += 0.37)
        EXPECT_EQ(MaxIntegrationBandwidth(f, 0, 4).Text, "Any !") << f;
}
