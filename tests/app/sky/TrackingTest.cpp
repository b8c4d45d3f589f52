// The main window's clock and the once-a-second tracking windows.

#include "SkyFixture.h"

#include "TestSupport.h"

#include "Unit2.h"
#include "Unit39.h"
#include "Unit47.h"

TEST_F(TSkyTest, ClockTickShowsUtcLocalTimeAndZone) {
    Tick(Form1->Timer7);
    EXPECT_EQ(Form1->Label58->Caption(), "Fri Feb 21 10:00:00 2025\n");
    EXPECT_EQ(Form1->Label72->Caption(), "Fri Feb 21 11:00:00 2025\n");
    EXPECT_EQ(Form1->Label85->Caption(), "Current Time Zone Name : W. Europe Standard Time (Not DST)");
}

TEST_F(TSkyTest, TrackingTicksFillTheNoiseSourceWindow) {
    SelectPulsar("B0329+54");
    TickAll();
    const struct {
        TEdit* Azimuth;
        TEdit* Elevation;
        const char* Az;
        const char* El;
    } rows[] = {
        {Form2->Edit46, Form2->Edit9, "151.06", "22.71"},  // Sun, "##.##"
        {Form2->Edit5, Form2->Edit10, "207.76", "76.72"},  // Cygnus A
        {Form2->Edit21, Form2->Edit22, "301.7", "-7.3"},   // Virgo A, "#0.0"
        {Form2->Edit14, Form2->Edit13, "42.32", "33.85"},  // B0329+54
        {Form2->Edit4, Form2->Edit8, "230.59", "-6.08"},   // Moon
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.Azimuth->Text(), row.Az) << row.Azimuth->Name().toStdString();
        EXPECT_EQ(row.Elevation->Text(), row.El) << row.Elevation->Name().toStdString();
    }
    EXPECT_EQ(Form1->Edit39->Text(), "42.32");
    EXPECT_EQ(Form1->Edit40->Text(), "33.85");
    EXPECT_EQ(Form2->Edit1->Text(), "-1414.26");
    EXPECT_EQ(Form2->Edit2->Text(), "397939.5");
    EXPECT_EQ(Form2->Edit3->Text(), "-2.02");
}
