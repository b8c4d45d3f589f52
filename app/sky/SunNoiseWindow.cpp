// The Sun-noise window: its globals and construction.

#include "SunNoiseWindow.h"

#include "MainWindow.h"
#include "OsFiles.h"
#include "WorkingFiles.h"

#include <functional>

TForm35* Form35 = nullptr;

int SunFluxSkipLines = 0;
TSunFluxTable SunFluxTable{};
double SunFlux = 0;
double SunFrequency = 0;
double SunEffectiveAperture = 0;
double SunSystemTemperature = 0;
double SunAntennaTemperature = 0;
double SunExpectedNoise = 0;
float MeasuredNoise = 0;
float NoiseDelta = 0;
int NoiseRecordCounter = 0;

TForm35::TForm35(QWidget* parent) : TForm(parent) {
    setupUi(this);
    // Each window starts as a fresh process does.
    SunFluxSkipLines = 0;
    SunFluxTable = {};
    SunFlux = 0;
    SunFrequency = SunEffectiveAperture = SunSystemTemperature = 0;
    SunAntennaTemperature = SunExpectedNoise = 0;
    MeasuredNoise = NoiseDelta = 0;
    NoiseRecordCounter = 0;

    Button3->OnClick = std::bind_front(&TForm35::Button3Click, this);
    Button12->OnClick = std::bind_front(&TForm35::Button12Click, this);
    Button11->OnClick = std::bind_front(&TForm35::Button11Click, this);
    Button4->OnClick = std::bind_front(&TForm35::Button4Click, this);

    Button3->SetEnabled(::Form1 && ::Form1->InternetAvailable);
    const bool listOnFile = FileExists(QLatin1String(SunFluxFile));
    Button4->SetEnabled(listOnFile);
    if (listOnFile)
        Button4->SetCaption(QStringLiteral("Calculate sun noise   ( with sun flow data on file )"));

    SetUpNoiseDatabase();
}
