// Azimuths as the windows and tables show them: 0 up to 360, never 360 itself.

#include "Culminations.h"
#include "ObservationPlan.h"
#include "PulsarTables.h"
#include "TrackingTables.h"

#include <gtest/gtest.h>

// As the format shows 0 itself: "##.##" (the Sun's) shows no digit for 0.
TEST(AzimuthText, ValueThatRoundsTo360ShowsAsNorthInEveryFormat) {
    const struct {
        const char* Format;
        double Azimuth;
        const char* Text;
    } cases[] = {
        {"#0.00", 359.995, "0.00"},      {"#0.00", 359.994, "359.99"}, {"#0.00", 0.004, "0.00"},
        {"#0.0", 359.96, "0.0"},         {"#0.0", 359.94, "359.9"},    {"##.##", 359.996, ""},
        {"##.##", 359.99, "359.99"},     {"##.00", 359.999, ".00"},    {"##.00", 42, "42.00"},
        {"#000.00", 359.9951, "000.00"}, {"#000.00", 45.3, "045.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AzimuthText(c.Format, c.Azimuth), QString::fromLatin1(c.Text))
            << c.Format << " " << c.Azimuth;
}

TEST(AzimuthText, TablesShowNorthAs0) {
    EXPECT_EQ(WholeAzimuth(359.5), 0);
    EXPECT_EQ(WholeAzimuth(359.49), 359);
    EXPECT_EQ(WholeAzimuth(0.4), 0);
    const TRadioHorizon flat;
    EXPECT_EQ(PlanCellText(flat, 359.6, 22.1), QStringLiteral("0:22"));
    EXPECT_EQ(TrackingCellText(flat, 359.7, 3), QStringLiteral("0 : 3"));
    EXPECT_EQ(DriftScanCellText(flat, 359.996, 12.04), QStringLiteral("000.00 : 12.04"));

    TSkyRow row;
    row.Azimuth = 359.995;
    row.Elevation = 80.5;
    EXPECT_EQ(PulsarTableCells(row)[2], QStringLiteral(".00"));
    EXPECT_EQ(CulminationCells(row)[2], QStringLiteral("0.00"));
    row.Azimuth = 359.994;
    EXPECT_EQ(PulsarTableCells(row)[2], QStringLiteral("359.99"));
    EXPECT_EQ(CulminationCells(row)[2], QStringLiteral("359.99"));
}
