#include "Dud_math2.h"
#include "MoonModel.h"
#include "NoiseFormulas.h"
#include "RtlNumText.h"
#include "SourceFluxTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flux and Y-factor texts of a source as the Y-factor window shows them (Ae in m2, Tsys K).
std::pair<QString, QString> SourceTexts(TCurveFit& fit, TFluxSource source, double frequency,
                                        double ae, double tsys) {
    const double flux = RoundTripShortestText(SourceFluxAt(fit, source, frequency));
    const double y = YFactor(AntennaTemperature(ae, flux), tsys);
    return {FormatFloat("###0", flux), FormatFloat("###0.00", y)};
}

// A fitter that records the calls made to it and answers 42.
struct TRecordingFitter {
    std::vector<std::string> Calls;
    void Init() { Calls.push_back("Init"); }
    void SetSplineSmoothing(double factor) {
        Calls.push_back("SetSplineSmoothing " + std::to_string(factor));
    }
    int EnterStatValue(double x, double y) {
        Calls.push_back("Enter " + std::to_string(x) + " " + std::to_string(y));
        return 0;
    }
    double SmoothedSpline(double x, double&, bool&) {
        Calls.push_back("Spline " + std::to_string(x));
        return 42;
    }
};

} // namespace

TEST(SourceYFactor, FluxAndYFactorTexts) {
    TCurveFit fit;
    struct TCase {
        TFluxSource Source;
        double Frequency, Ae;
        const char *Flux, *Y;
    };
    const TCase cases[] = {
        // Table points at 1400 MHz, Ae 100 m2, Tsys 50 K.
        {fsCygnusA, 1400, 100, "1641", "3.40"},
        {fsTaurusA, 1400, 100, "896", "2.17"},
        {fsVirgoA, 1400, 100, "210", "0.62"},
        // Outside a table's span: no flux, no rise.
        {fsCassiopeiaA, 390, 100, "0", "0.00"},
        {fs3C273, 9000, 100, "0", "0.00"},
        {fsSagittariusA, 300, 100, "0", "0.00"},
        // Without an aperture nothing rises.
        {fsCygnusA, 1400, 0, "1641", "0.00"},
        {fsSagittariusA, 1600, 0, "592", "0.00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(SourceFluxTable(c.Source).Name);
        const auto [flux, y] = SourceTexts(fit, c.Source, c.Frequency, c.Ae, 50);
        EXPECT_EQ(flux, c.Flux);
        EXPECT_EQ(y, c.Y);
    }
}

TEST(SourceYFactor, FitterCallsInTableOrder) {
    TRecordingFitter fitter;
    EXPECT_EQ(SourceFluxAt(fitter, fsSagittariusA, 1296), 42);
    const std::vector<std::string> expected = {"Init",
                                               "SetSplineSmoothing 0.000000",
                                               "Enter 330.000000 330.000000",
                                               "Enter 620.000000 440.000000",
                                               "Enter 1010.000000 470.000000",
                                               "Enter 1600.000000 592.000000",
                                               "Enter 3100.000000 702.000000",
                                               "Enter 9000.000000 932.000000",
                                               "Enter 14000.000000 1075.000000",
                                               "Enter 21100.000000 1164.000000",
                                               "Spline 1296.000000"};
    EXPECT_EQ(fitter.Calls, expected);

    // Cassiopeia A goes in as measured, the 1100 MHz point above the 900 MHz one.
    fitter.Calls.clear();
    SourceFluxAt(fitter, fsCassiopeiaA, 1000);
    ASSERT_EQ(fitter.Calls.size(), 2u + 21u + 1u);
    EXPECT_EQ(fitter.Calls[4], "Enter 900.000000 2133.000000");
    EXPECT_EQ(fitter.Calls[5], "Enter 1100.000000 2197.000000");
}

// What the window relies on of the fitter: every table point comes back as entered, the
// span's ends are inside, and beyond them the answer is 0 with valid false.
TEST(SourceYFactor, FitterPassesThroughEveryTablePoint) {
    TCurveFit fit;
    for (int s = 0; s < FluxSourceCount; ++s) {
        const TSourceFluxTable& table = SourceFluxTable(static_cast<TFluxSource>(s));
        SCOPED_TRACE(table.Name);
        for (const TFluxPoint& point : table.Points)
            EXPECT_NEAR(SourceFluxAt(fit, static_cast<TFluxSource>(s), point.Frequency), point.Flux,
                        1e-6 * point.Flux);
        double quality = 0;
        bool valid = true;
        EXPECT_EQ(fit.SmoothedSpline(table.Points.front().Frequency - 1, quality, valid), 0);
        EXPECT_FALSE(valid);
        EXPECT_EQ(fit.SmoothedSpline(table.Points.back().Frequency + 1, quality, valid), 0);
        EXPECT_FALSE(valid);
        fit.SmoothedSpline(table.Points.back().Frequency, quality, valid);
        EXPECT_TRUE(valid);
    }
    EXPECT_EQ(MaxOfTwo(2, 3), 3);
    EXPECT_EQ(MaxOfTwo(3, -2), 3);
    EXPECT_EQ(MaxOfTwo(-1, -1), -1);
}

TEST(MoonModel, MoonAt1296MHz) {
    TCurveFit fit;
    const double wavelength = 300.0 / 1296;
    const double phase = MoonPhaseFactor(fit, 10.375f);
    EXPECT_EQ(phase, 0.6875);
    const double temperature = MoonSurfaceTemperature(phase, wavelength);
    EXPECT_EQ(FormatFloat("#.#", temperature), "240.9");
    const float flux = MoonFlux(temperature, wavelength, 384400.0f);
    EXPECT_EQ(FormatFloat("###0", flux), "789");
    EXPECT_EQ(FormatFloat("###0.00", YFactor(AntennaTemperature(100, flux), 50)), "1.96");
    // Closer and farther Moons: the disc's solid angle goes with 1 / d^2.
    EXPECT_NEAR(MoonFlux(temperature, wavelength, 192200.0f) / flux, 4, 1e-5);
}

TEST(MoonModel, TemperatureByAgeAndWavelength) {
    TCurveFit fit;
    struct TCase {
        float Age;
        double Frequency, Temperature;
    };
    const TCase cases[] = {
        {2, 1296, 237.6},                       // younger than 3 days: phase 0
        {2, 15000, 190},                        //   below 0.03 m
        {17.75, 1296, 242.4},                   // full: phase 1
        {17.75, 15000, 240},  {2, 10000, 190},  // exactly 0.03 m belongs to the shorter wavelengths
        {17.75, 10000, 240},  {0, 1296, 237.6}, // new Moon
        {40, 1296, 237.6},                      // beyond the curve
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Age << " days, " << c.Frequency << " MHz");
        const double phase = MoonPhaseFactor(fit, c.Age);
        EXPECT_NEAR(MoonSurfaceTemperature(phase, 300.0 / c.Frequency), c.Temperature, 1e-9);
    }
    EXPECT_EQ(300.0 / 10000, MoonShortWavelength);
}
