#include "Locator.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Locator, KnownPositions) {
    EXPECT_EQ(LatLonToLocator(0.0, 0.0), "JJ00AA00");
    EXPECT_EQ(LatLonToLocator(-90, -180), "AA00AA00");
    EXPECT_EQ(LatLonToLocator(51.4792, -1.2917), "IO91IL45");

    for (const char* text : {"JJ00AA", "jj00aa", "Jj00aA"}) {
        double lat = 0;
        double lon = 0;
        ASSERT_TRUE(LocatorToLatLon(text, lat, lon)) << text;
        EXPECT_NEAR(lat, 0.0208333, 5e-8) << text;
        EXPECT_NEAR(lon, 0.0416667, 5e-8) << text;
    }
    // Four characters stand for the centre of subsquare IL.
    double lat = 0;
    double lon = 0;
    ASSERT_TRUE(LocatorToLatLon("IO91", lat, lon));
    EXPECT_NEAR(lat, 51.4791667, 5e-8);
    EXPECT_NEAR(lon, -1.2916667, 5e-8);
    // Eight characters: the centre of the extended square.
    ASSERT_TRUE(LocatorToLatLon("jn45ab12", lat, lon));
    EXPECT_NEAR(lon, 8 + 1 / 120.0 + 1 / 240.0, 1e-12);
    EXPECT_NEAR(lat, 45 + 1 / 24.0 + 2 / 240.0 + 1 / 480.0, 1e-12);
}

TEST(Locator, MalformedTextsLeaveTheOutputsUntouched) {
    for (const char* text :
         {"", "JJ", "JJ0", "JJ00A", "JJ00AA0", "JJ00AA0X", "JJ00AAX0", "JJ00AA000", "SJ00AA",
          "JS00AA", "JJA0AA", "JJ0AAA", "JJ00YA", "JJ00AY", "JJ00", "JJ 0AA", "JJ00\u00c0A"}) {
        double lat = -123;
        double lon = 456;
        const QString locator = QString::fromUtf8(text);
        if (locator == "JJ00") { // valid: subsquare IL
            EXPECT_TRUE(LocatorToLatLon(locator, lat, lon));
            continue;
        }
        EXPECT_FALSE(LocatorToLatLon(locator, lat, lon)) << text;
        EXPECT_EQ(lat, -123) << text;
        EXPECT_EQ(lon, 456) << text;
    }
}

// Every position, the edges +90 / +180 and even values outside the globe give
// a locator the reverse conversion accepts, whose centre lies within half an
// extended square of the position.
TEST(Locator, RoundTripOverTheGlobe) {
    const auto check = [](double lat, double lon) {
        const QString locator = LatLonToLocator(lat, lon);
        double backLat = 0;
        double backLon = 0;
        ASSERT_TRUE(LocatorToLatLon(locator, backLat, backLon)) << lat << ' ' << lon;
        EXPECT_LE(std::fabs(backLat - lat), 1 / 480.0 + 1e-9)
            << lat << ' ' << locator.toStdString();
        EXPECT_LE(std::fabs(backLon - lon), 1 / 240.0 + 1e-9)
            << lon << ' ' << locator.toStdString();
    };
    for (double lat = -90; lat <= 90; lat += 0.731)
        for (double lon = -180; lon <= 180; lon += 1.377)
            check(lat, lon);
    // Just below square, subsquare and extended-square edges, where the
    // rounded steps could make an index one too large.
    for (int i = -89; i < 90; ++i)
        for (double below : {1e-13, 1e-11, 1e-9})
            check(i - below, 2 * i - below);
    for (int i = 0; i < 240; ++i)
        check(45 + i / 240.0 - 1e-12, 7 + i / 120.0 - 1e-12);
    check(90, 180);
    check(90, -180);
    check(-90, 180);

    EXPECT_EQ(LatLonToLocator(90, 180), "RR99XX99");
    for (double bad : {95.0, -95.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        double lat = 0;
        double lon = 0;
        EXPECT_TRUE(LocatorToLatLon(LatLonToLocator(bad, bad), lat, lon)) << bad;
    }
}

TEST(Locator, SexagesimalConversions) {
    EXPECT_DOUBLE_EQ(DmsToDecimal(45, 0, 0), 45.000001);
    EXPECT_DOUBLE_EQ(DmsToDecimal(12, 30, 36), 12.51 + 0.000001);
    EXPECT_DOUBLE_EQ(DmsToDecimal(0, 60, 60), 1 + 1 / 60.0 + 0.000001);

    const struct {
        double Value;
        bool Latitude;
        double D, M, S;
        const char* Letter;
    } cases[] = {
        {-0.5, true, 0, 30, 0, "S"},       {0.5, true, 0, 30, 0, "N"},
        {0, true, 0, 0, 0, "S"},           {0, false, 0, 0, 0, "W"},
        {-122.25, false, 122, 15, 0, "W"}, {7.6875, false, 7, 41, 15, "E"},
    };
    for (const auto& c : cases) {
        const Sexagesimal s = DecimalToDms(c.Value, c.Latitude);
        EXPECT_EQ(s.Hemisphere, c.Letter) << c.Value;
        EXPECT_EQ(s.Degrees, c.D) << c.Value;
        EXPECT_EQ(s.Minutes, c.M) << c.Value;
        EXPECT_NEAR(s.Seconds, c.S, 1e-9) << c.Value;
        EXPECT_FALSE(std::signbit(s.Degrees) || std::signbit(s.Minutes) || std::signbit(s.Seconds))
            << c.Value;
    }
}
