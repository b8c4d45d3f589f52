// The main window's clock and the once-a-second tracking windows.

#include "SkyFixture.h"

#include "CulminationsWindow.h"
#include "RtlNumText.h"
#include "TestSupport.h"

#include "NoiseSourceTrackingWindow.h"
#include "ObjectSelectionWindow.h"
#include "SkyClock.h"
#include "SkyObjects.h"
#include "TrackingWindow.h"

#include <QtTest/QTest>

#include <cmath>

TEST_F(TSkyTest, ClockTickShowsUtcLocalTimeAndZone) {
    Tick(Form1->Timer7);
    EXPECT_EQ(Form1->Label58->Caption(), "Fri Feb 21 10:00:00 2025\n");
    EXPECT_EQ(Form1->Label72->Caption(), "Fri Feb 21 11:00:00 2025\n");
    EXPECT_EQ(Form1->Label85->Caption(),
              "Current Time Zone Name : W. Europe Standard Time (Not DST)");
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
        {Form2->Edit46, Form2->Edit9, "151.06", "22.71"}, // Sun, "##.##"
        {Form2->Edit5, Form2->Edit10, "207.22", "76.84"}, // Cygnus A
        {Form2->Edit21, Form2->Edit22, "301.4", "-7.2"},  // Virgo A, "#0.0"
        {Form2->Edit14, Form2->Edit13, "42.00", "33.72"}, // B0329+54
        {Form2->Edit4, Form2->Edit8, "230.59", "-6.08"},  // Moon
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.Azimuth->Text(), row.Az) << row.Azimuth->Name().toStdString();
        EXPECT_EQ(row.Elevation->Text(), row.El) << row.Elevation->Name().toStdString();
    }
    EXPECT_EQ(Form1->Edit39->Text(), "42.00");
    EXPECT_EQ(Form1->Edit40->Text(), "33.72");
    EXPECT_EQ(Form2->Edit1->Text(), "-1414.26");
    EXPECT_EQ(Form2->Edit2->Text(), "397939.5");
    EXPECT_EQ(Form2->Edit3->Text(), "-2.02");
}

TEST_F(TSkyTest, TimersRunFromStartUpAndChoosingAPulsarStartsItsTimer) {
    EXPECT_EQ(TimerIntervals(), TrackersRunning());
    SelectPulsar("B0329+54");
    EXPECT_EQ(Form1->Timer1->Interval(), 1000);
    EXPECT_EQ(Form2->Label16->Caption().trimmed(), "B0329+54");
    EXPECT_EQ(Form39->Label9->Caption(), "B0329+54");
    EXPECT_EQ(Form34->Button7->Caption().trimmed(), "B0329+54");
}

TEST_F(TSkyTest, ClockInDaylightTimeAndInAZoneWithoutRules) {
    PinUtc(2024, 7, 1, 12, 0, 0);
    Tick(Form1->Timer7);
    EXPECT_EQ(Form1->Label58->Caption(), "Mon Jul  1 12:00:00 2024\n");
    EXPECT_EQ(Form1->Label72->Caption(), "Mon Jul  1 14:00:00 2024\n");
    EXPECT_TRUE(Form1->Label85->Caption().endsWith(" (DST)"));

    PinZone(ZoneWithoutRules());
    Tick(Form1->Timer7);
    EXPECT_EQ(Form1->Label72->Caption(), "Mon Jul  1 13:00:00 2024\n");
    EXPECT_EQ(Form1->Label85->Caption(), "PC 'Set time zone automatically' is disabled");
    Grab(Form1, "Form1-clock");
}

TEST_F(TSkyTest, MoonTickKeepsTheMoonDistance) {
    Tick(Form1->Timer2);
    EXPECT_EQ(Form1->MoonDistance, 397939.46f);
    EXPECT_NEAR(Form1->MoonDistance, 397939.46, 0.05);
    // The degradation formula at 1296 MHz for that distance.
    const double D = Form1->MoonDistance;
    const double degradation = -10 * std::log10(83 / (13 * std::pow(408.0 / 1296, 2.6) + 80)) -
                               40 * std::log10(D / 356903);
    EXPECT_EQ(FormatFloat("#0.00", degradation), "-2.02");
}

TEST_F(TSkyTest, ObserverAtZeroIsNudgedByTheFirstTrackingTick) {
    Form1->ObserverLatitude = 0.0;
    Form1->ObserverLongitude = 0.0;
    Tick(Form1->Timer7); // the clock computes nothing
    EXPECT_EQ(Form1->ObserverLatitude, 0.0);
    Tick(Form1->Timer5);
    EXPECT_EQ(Form1->ObserverLatitude, 1e-7);
    EXPECT_EQ(Form1->ObserverLongitude, 1e-7);
    TickAll();
    EXPECT_EQ(Form1->ObserverLatitude, 1e-7);
    EXPECT_EQ(Form1->ObserverLongitude, 1e-7);
}

TEST_F(TSkyTest, TrackingWindowFollowsTheChosenObject) {
    Form1->Button34->Click(); // enabled by a pulsar's choice; chosen below
    ASSERT_TRUE(Form39->Visible() && Form47->Visible());
    EXPECT_EQ(Form1->TrackedObject, toNone);
    TickAll();
    EXPECT_EQ(Form47->Label91->Caption(), "Object to track");
    Grab(Form39, "Form39-active-tracking");

    QTest::mouseClick(Form39->RadioButton1, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(Form1->TrackedObject, toMoon);
    EXPECT_FALSE(Form39->Visible());
    TickAll();
    EXPECT_EQ(Form47->Label91->Caption(), "Moon");
    EXPECT_EQ(Form47->Edit31->Text(), "230.59");
    EXPECT_EQ(Form47->Edit32->Text(), "-6.08");

    // Each radio button stands for its code.
    const std::pair<TRadioButton*, int> radios[] = {
        {Form39->RadioButton2, toSun},          {Form39->RadioButton3, toCygnusA},
        {Form39->RadioButton4, toTaurusA},      {Form39->RadioButton5, toCassiopeiaA},
        {Form39->RadioButton6, toSagittariusA}, {Form39->RadioButton7, to3C273},
        {Form39->RadioButton8, toPulsar},       {Form39->RadioButton9, toFRB20220912A},
        {Form39->RadioButton10, toVirgoA},      {Form39->RadioButton11, toFRB20201124A},
        {Form39->RadioButton12, toSGR1935},
    };
    for (const auto& [radio, code] : radios) {
        Form39->Show();
        radio->Click();
        EXPECT_EQ(Form1->TrackedObject, code) << radio->Name().toStdString();
        EXPECT_FALSE(Form39->Visible());
    }

    // Virgo A: one decimal in the noise-source window, two here.
    Form39->RadioButton10->Click();
    TickAll();
    EXPECT_EQ(Form47->Label91->Caption(), "VIRGO A");
    EXPECT_EQ(Form47->Edit31->Text(), "301.40");
    EXPECT_EQ(Form47->Edit32->Text(), "-7.24");
    EXPECT_EQ(Form2->Edit21->Text(), "301.4");
    EXPECT_EQ(Form2->Edit22->Text(), "-7.2");

    Form39->RadioButton7->Click();
    Tick(Form1->Timer9);
    EXPECT_EQ(Form47->Label91->Caption(), "3c273");

    // The pulsar while its timer is stopped: nothing changes.
    Form39->RadioButton8->Click();
    TickAll();
    EXPECT_EQ(Form47->Label91->Caption(), "3c273");
    SelectPulsar("B0329+54");
    TickAll();
    EXPECT_EQ(Form47->Label91->Caption(), "B0329+54");
    EXPECT_EQ(Form47->Edit31->Text(), "42.00");
    EXPECT_EQ(Form47->Edit32->Text(), "33.72");
    Form47->Show();
    Grab(Form47, "Form47-tracking");
}

// The selected pulsar put where the display rounds its azimuth up to 360 (just west of north at
// its upper culmination): the main window, the noise-source and the tracking window show 0.
TEST_F(TSkyTest, AzimuthThatRoundsTo360ShowsAs0InTheTrackingWindows) {
    SelectPulsar("B0329+54");
    Form1->Button34->Click();
    Form39->RadioButton8->Click(); // track the pulsar
    Tick(Form1->Timer1);
    // The azimuth west of north counted negative, as a function of the right ascension; it
    // rises through 0 where the pulsar culminates north of the zenith (declination above the
    // observer's latitude).
    const std::chrono::sys_seconds utc = ReadSkyClock().Utc;
    const auto westOfNorth = [&](double ra) {
        const double az = ComputeSkyTarget(TSkyTarget::Fixed(ra, Form1->PulsarDec),
                                           Form1->ObserverLatitude, Form1->ObserverLongitude, utc)
                              .Azimuth;
        return az > 180 ? az - 360 : az;
    };
    ASSERT_GT(Form1->PulsarDec, Form1->ObserverLatitude);
    double low = -1, high = -1;
    for (double ra = 0; ra < 24 && low < 0; ra += 0.25)
        if (westOfNorth(ra) < 0 && westOfNorth(ra + 0.25) > 0 && westOfNorth(ra + 0.25) < 90) {
            low = ra;
            high = ra + 0.25;
        }
    ASSERT_GE(low, 0);
    for (int step = 0; step < 60; ++step) {
        const double mid = (low + high) / 2;
        (westOfNorth(mid) < -0.002 ? low : high) = mid;
    }
    Form1->PulsarRA = high;
    const double azimuth = westOfNorth(high) + 360;
    ASSERT_GT(azimuth, 359.995);
    ASSERT_LT(azimuth, 360);

    Tick(Form1->Timer1);
    EXPECT_EQ(Form1->Edit39->Text(), "0.00");
    EXPECT_EQ(Form2->Edit14->Text(), "0.00");
    EXPECT_EQ(Form47->Edit31->Text(), "0.00");
    // Further west, the value itself.
    Form1->PulsarRA = low - 0.01;
    Tick(Form1->Timer1);
    EXPECT_EQ(Form1->Edit39->Text(), FormatFloat("#0.00", westOfNorth(low - 0.01) + 360));
    EXPECT_NE(Form1->Edit39->Text(), "0.00");
}

// Each window's toggle hides and shows the main window on its own state.
TEST_F(TSkyTest, HideMainScreenTogglesOfTheTrackingWindows) {
    SelectPulsar("B0329+54");
    QTest::mouseClick(Form1->Button25, Qt::LeftButton);
    ASSERT_TRUE(Form2->Visible());
    QTest::mouseClick(Form1->Button34, Qt::LeftButton);
    const struct {
        TForm* Window;
        TButton* Toggle;
        TButton* Exit;
    } windows[] = {{Form2, Form2->Button2, Form2->Button1},
                   {Form47, Form47->Button1, Form47->Button2}};
    for (const auto& w : windows) {
        QTest::mouseClick(w.Toggle, Qt::LeftButton);
        EXPECT_FALSE(Form1->Visible());
        EXPECT_EQ(w.Toggle->Caption(), "Show main screen");
        EXPECT_FALSE(w.Exit->Enabled());
        QTest::mouseClick(w.Exit, Qt::LeftButton); // cannot be pressed
        EXPECT_TRUE(w.Window->Visible());
        QTest::mouseClick(w.Toggle, Qt::LeftButton);
        EXPECT_TRUE(Form1->Visible());
        EXPECT_EQ(w.Toggle->Caption(), "Hide main screen");
        EXPECT_TRUE(w.Exit->Enabled());
    }

    // The states are independent: Form2 hides, Form47 shows, Form2 still says "Show".
    Form2->Button2->Click();
    Form47->Button1->Click();
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form2->Button2->Caption(), "Show main screen");
    EXPECT_EQ(Form47->Button1->Caption(), "Show main screen");
    Form47->Button1->Click();
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form2->Button2->Caption(), "Show main screen");
    EXPECT_FALSE(Form2->MainScreen.MainScreenShown());
    Form2->Button2->Click();

    // Exit: Form2 hides itself; Form47 hides itself and the object selection.
    Form1->Hide();
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form1->Visible());
    Form39->Show();
    Form1->Hide();
    QTest::mouseClick(Form47->Button2, Qt::LeftButton);
    EXPECT_FALSE(Form47->Visible() || Form39->Visible());
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(TSkyTest, ClosingATrackingWindowThatHidesTheMainWindowShowsItAgain) {
    for (TForm* window : std::initializer_list<TForm*>{Form2, Form47}) {
        window->Show();
        TButton* toggle = window == Form2 ? Form2->Button2 : Form47->Button1;
        TButton* exit = window == Form2 ? Form2->Button1 : Form47->Button2;
        toggle->Click();
        ASSERT_FALSE(Form1->Visible());
        window->close(); // the frame's close button
        EXPECT_FALSE(window->Visible());
        EXPECT_TRUE(Form1->Visible());
        EXPECT_EQ(toggle->Caption(), "Hide main screen");
        EXPECT_TRUE(exit->Enabled());
    }
}

TEST_F(TSkyTest, NoiseSourceWindowLayout) {
    SelectPulsar("B0329+54");
    TickAll();
    QTest::mouseClick(Form1->Button25, Qt::LeftButton);
    // Only the names and the two columns are in view; the Moon-echo panel lies beyond.
    EXPECT_LE(Form2->Width(), 302 + 8);
    EXPECT_LE(Form2->ClientWidth(), 302);
    EXPECT_GT(Form2->ClientWidth(), Form2->Edit13->x() + Form2->Edit13->width());
    EXPECT_GE(Form2->Edit2->x(), Form2->ClientWidth());
    EXPECT_EQ(Form2->Caption(), "Noise sources tracking");
    for (TEdit* edit : {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit13,
                        Form2->Edit14, Form2->Edit16, Form2->Edit46, Form2->Edit26})
        EXPECT_FALSE(edit->Enabled()) << edit->Name().toStdString();
    Grab(Form2, "Form2-noise-sources");
}
