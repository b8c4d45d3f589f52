#pragma once
// Fixture of the CALCULATE and sorting tests: the main window started from a settings file
// (3 m dish at 1420 MHz, Dwingeloo, 15 March 2024 12:00 UTC), the windows it writes to, band
// tables filled by the test, and a count of the presses of "CALCULATE".

#include "MainWindowTest.h"

#include "CulminationsWindow.h"
#include "Dud_matrix.h"
#include "NoiseSourceTrackingWindow.h"
#include "ObjectSelectionWindow.h"
#include "PulsarListWindow.h"
#include "RtlNumText.h"
#include "SortingWindow.h"
#include "StationFormulas.h"
#include "TestSupport.h"
#include "TrackingTableWindow.h"

#include <QtTest/QTest>

#include <cmath>
#include <vector>

// One pulsar of a band table; a flux of -999.99 is missing.
struct TTestPulsar {
    QString Name;
    double RAJD = 0;
    double DECJD = 0;
    double DM = 10;
    double W50 = 10;
    double S400 = -999.99;
    double S1400 = -999.99;
    double P0 = 1;
    double Dist = 1;
    double Age = 1e6;
    double S3000 = -999.99;
};

class TCalculateTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        WriteCatalogue();
        WriteSettings();
        ASSERT_EQ(Start(), std::nullopt);
        App->CreateForm(Form2);
        App->CreateForm(Form13);
        App->CreateForm(Form30);
        App->CreateForm(Form34);
        App->CreateForm(Form39);
        App->CreateForm(Form42);
        Form1->SetVisible(true);
        SetBand(1400, {});
        SetBand(400, {});
        SetBand(3000, {});
        Dialogs.Reset();
        TControlNotifyEvent press = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [this, press](QObject* sender) {
            ++Presses;
            press(sender);
        };
    }

    int Presses = 0; // runs of "CALCULATE", nested ones included

    static TMatrix* BandTable(int band) {
        return band == 400    ? Form1->Matrix_DB_400Mhz
               : band == 1400 ? Form1->Matrix_DB_1400Mhz
                              : Form1->Matrix_DB_3000Mhz;
    }

    // Replaces a band table with the pulsars, in this order, numbered from 1, S/N not yet
    // computed; every other cell is 0.
    static void SetBand(int band, const std::vector<TTestPulsar>& pulsars) {
        TMatrix* table = BandTable(band);
        table->Fill(0);
        std::vector<QString>& names = band == 400    ? Form1->PulsarNames400
                                      : band == 1400 ? Form1->PulsarNames1400
                                                     : Form1->PulsarNames3000;
        std::fill(names.begin(), names.end(), QString());
        for (std::size_t i = 0; i < pulsars.size(); ++i) {
            const TTestPulsar& p = pulsars[i];
            const int r = static_cast<int>(i) + 1;
            const double values[12] = {p.RAJD, p.DECJD,   p.DM, p.W50,  p.S400, p.S1400,
                                       p.P0,   double(r), -1,   p.Dist, p.Age,  p.S3000};
            for (int c = 1; c <= 12; ++c)
                table->SetVal(c, r, values[c - 1]);
            names[i] = p.Name;
        }
        const int count = static_cast<int>(pulsars.size());
        (band == 400    ? Form1->PulsarCount400
         : band == 1400 ? Form1->PulsarCount1400
                        : Form1->PulsarCount3000) = count;
    }

    // The station of the settings file as CALCULATE reads it.
    static StationEntries SettingsStation() {
        StationEntries in;
        in.DishDiameter = 3;
        in.EfficiencyPercent = 60;
        in.SensitivityConstant = 1;
        in.Frequency = 1420;
        in.LnaNoiseFigure = 0.5;
        in.LnaGain = 20;
        in.LossBeforeLna = 0.5;
        in.LossAfterLna = 0.7;
        in.ReceiverNoiseFigure = 5;
        in.IntegrationTime = 3600;
        in.IntegrationBandwidth = 2000;
        in.SkyTemperature = 35.7;
        in.SpilloverTemperature = 10;
        in.AtmosphereTemperature = 0;
        return in;
    }

    // The flux (mJy) that gives a pulsar of this width and period the expected S/N at the
    // station of the settings file.
    static double FluxForSnr(double snr, double w50, double p0) {
        const StationFigures f = ComputeStationFigures(SettingsStation());
        return snr /
               ExpectedPulsarSnr(1, w50, p0, 2000, 3600, f.EffectiveAperture, f.SystemTemperature);
    }

    // Rows 1 to count of a band-table column.
    static std::vector<double> Column(int band, int column) {
        const int count = band == 400    ? Form1->PulsarCount400
                          : band == 1400 ? Form1->PulsarCount1400
                                         : Form1->PulsarCount3000;
        std::vector<double> values;
        for (int r = 1; r <= count; ++r)
            values.push_back(BandTable(band)->GetVal(column, r));
        return values;
    }

    static QStringList ListedNames() { return Form1->ListBox1->Items(); }

    // Clicks a line of the pulsar list.
    static void ClickLine(int line) {
        QListWidget* list = Form1->ListBox1;
        const QRect rect = list->visualItemRect(list->item(line));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Clicks a choice of the sorting window on its round mark (a radio button answers clicks
    // on its mark and its caption only).
    static void ClickChoice(TRadioButton* choice) {
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    }

    // Types text over the whole entry, as a user would.
    static void TypeOver(TEdit* entry, const QString& text) {
        entry->selectAll();
        QTest::keyClicks(entry, text);
    }
};
