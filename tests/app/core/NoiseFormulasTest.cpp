#include "NoiseFormulas.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NoiseFormulas, SunYFactor) {
    // Ae 10 m2, Tsys 100 K, S 1000 Jy.
    const double tant = AntennaTemperature(10, 1000);
    EXPECT_NEAR(tant, 3.6232, 5e-5);
    EXPECT_NEAR(YFactor(tant, 100), 0.1546, 5e-5);
    // The Sun of the flux list at 1296 MHz with Ae 5.3 m2 and Tsys 150 K.
    EXPECT_NEAR(YFactor(AntennaTemperature(5.3, 1282316.26), 150), 12.4095, 5e-5);
    // No source, no rise.
    EXPECT_EQ(YFactor(AntennaTemperature(5.3, 0), 150), 0);
}

TEST(NoiseFormulas, SefdBothWays) {
    // 1000 mJy against an SEFD of 100 Jy over 10 s and 1000 kHz: 0.01 x sqrt(1e7).
    EXPECT_NEAR(PredictedSignalToNoise(1000, 100, 10, 1000), 31.6228, 5e-5);
    EXPECT_EQ(PredictedSignalToNoise(0, 100, 10, 1000), 0);
    // 1000 Jy seen as 3 dB: 1000 / 0.99526.
    EXPECT_NEAR(DerivedSefd(1000, 3), 1004.7602, 5e-5);
    // A source as strong as the SEFD doubles the noise.
    EXPECT_NEAR(DerivedSefd(1234, 10 * std::log10(2.0)), 1234, 1e-9);
}
