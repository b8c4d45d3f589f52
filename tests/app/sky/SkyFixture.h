#pragma once
// Fixture of the sky-window tests: the main window started as the program starts it, with every
// window after it (CreateSecondaryForms), at a pinned instant and in a pinned zone:
// - the clock reads 2025-02-21 10:00:00 UTC (PinUtc moves it);
// - the zone is one hour east of Greenwich with daylight time (one more hour) from the last
//   Sunday of March 02:00 to the last Sunday of October 03:00, named "W. Europe Standard Time"
//   and "W. Europe Daylight Time" (CentralEuropeanZone());
// - the observer stands at 52.8119 N, 6.39639 E (the settings file of TMainWindowTest);
// - the catalogue holds B0329+54 and B0950+08 at their catalogue positions, bright enough for
//   the station of the settings file to list both; SelectPulsar chooses one in the main list as
//   a user does (the full list, then a click on its line), which starts Timer1.
// Tick(timer) runs one tick of a main-window timer when the timer runs, as the message loop
// would; a stopped timer (interval 0) does nothing.

#include "MainWindowTest.h"

#include "SkyTestZones.h"
#include "SorvanForms.h"

#include <gtest/gtest.h>

class TSkyTest : public TMainWindowTest {
protected:
    TSkyTest() {
        FixedNow = EncodeDateTime(2025, 2, 21, 10, 0, 0, 0);
        FixedZone = CentralEuropeanZone();
    }

    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteSkyCatalogue();
        WriteSettings();
        ASSERT_EQ(Start(), std::nullopt);
        CreateSecondaryForms(*App);
        Form1->SetVisible(true);
    }

    void WriteSkyCatalogue() {
        WriteFile("ATNF.csv",
                  Lines({"Catalogue Version: 2.6.1",
                         "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;",
                         " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);",
                         "1;B0329+54;53.247458;54.578767;0.714520;26.76;6.600;150000.00;"
                         "200000.00;-999.99;1.00;5.53e+06;",
                         "2;B0950+08;148.288792;7.926594;0.253065;2.97;9.500;40000.00;"
                         "80000.00;-999.99;0.26;1.75e+07;"}));
    }

    // The zone of the fixture (bias -60 minutes, daylight bias -60 minutes, daylight time from
    // the fifth (last) Sunday of March 02:00 to the fifth Sunday of October 03:00), and the
    // same zone without daylight rules.
    static std::shared_ptr<const TTimeZone> CentralEuropeanZone() {
        return std::make_shared<TRuleTimeZone>(CentralEuropeanZoneInformation());
    }
    static std::shared_ptr<const TTimeZone> ZoneWithoutRules() {
        return std::make_shared<TRuleTimeZone>(ZoneInformationWithoutRules());
    }

    // Pins the clock to a UTC date and time.
    void PinUtc(int year, int month, int day, int hour, int minute, int second) {
        PinClock(EncodeDateTime(year, month, day, hour, minute, second, 0));
    }

    // Lists all pulsars, also those below the horizon now (CALCULATE runs), and chooses the
    // pulsar's line in the main list.
    void SelectPulsar(const QString& name) {
        if (AboveHorizonOnly == 1)
            Form1->Button20->Click(); // "Above horizon" -> "All"
        else
            Form1->Button1->Click();
        const QStringList lines = Form1->ListBox1->Items();
        for (int line = 0; line < lines.size(); ++line)
            if (lines[line].contains(name)) {
                Form1->ListBox1->SetItemIndex(line);
                Form1->ListBox1->OnClick(Form1->ListBox1);
                return;
            }
        FAIL() << name.toStdString()
               << " is not in the main list: " << lines.join('|').toStdString();
    }

    // One tick of a main-window timer, if it runs.
    static void Tick(TTimer* timer) {
        if (timer->Interval() > 0 && timer->OnTimer)
            timer->OnTimer(timer);
    }
    // One tick of every timer that runs, Timer1 to Timer13.
    static void TickAll() {
        for (TTimer* timer :
             {Form1->Timer1, Form1->Timer2, Form1->Timer3, Form1->Timer4, Form1->Timer5,
              Form1->Timer6, Form1->Timer7, Form1->Timer8, Form1->Timer9, Form1->Timer10,
              Form1->Timer11, Form1->Timer12, Form1->Timer13})
            Tick(timer);
    }
};
