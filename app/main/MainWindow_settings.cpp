// The settings file "SorvanDB.txt": the reader of start-up and "LOAD default", the defaults a
// first run installs, "SAVE current set  as default", "SET Observation location" and
// "RESET Settings and EXIT".

#include "MainWindow.h"

#include "EntryMessages.h"
#include "LocationRecords.h"
#include "LocationWindow.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "RtlNumText.h"
#include "SorvanBuild.h"
#include "StationSettings.h"

#include <iterator>

namespace {
const char* const CorruptedSettingsMessage =
    "Configuration file was found, but is either corrupted or obsolete.\n\n Please delete "
    "'SorvanDB.txt' and restart the program \n";

const char* const SettingsNotFoundMessage =
    "The file SorvanDB.txt with the default settings was not found.";

const char* const FirstRunFilesMessage =
    "Please note that following files will be created in the installation folder to store the "
    "configuration, the history and the Pulsar Data Base:\n"
    "\n"
    "SorvanDB.txt                               Local configuration\n"
    "SunFlowNoaa.txt                          Most recent sun flow data from NOAA\n"
    "NoiseMeasurements.txt               Noise measurements data\n"
    "ddmmyy.csv                                 Archive of noise measurements \n"
    "Sorvan_horizon.txt                     Radio horizon configuration \n"
    "ATNF.csv                                        Current Pulsar Data Base\n"
    "ATNFx.y.z.csv                                 Old Pulsar Data Base\n"
    "Release.txt                                      Check for latest program release\n"
    "Sorvan_captured.txt                   Pulsars detected with comments\n"
    "VersionPage.txt                             ATNF version\n"
    "OLD_NoiseMeasurements.txt     OLD Noise measurements data\n"
    "user1.txt                                         User settings\n"
    "user2.txt                                         User settings\n"
    "user3.txt                                         User settings\n"
    "ATNFX.Y.Z.csv                               Old ATNF data base\n"
    "\n";

const char* const FirstRunInitialisationMessage =
    "Sorvan will be initialized using author's parameters\n\nPlease personalize the program "
    ":\n\n1-Enter the default settings of your specific system configuration\n\n2-Ensure to "
    "save your default settings selecting\n <Save current set as default> ";
} // namespace

bool TForm1::ReadSettingsFile(bool AtStartUp) {
    const TSettingsFileValues settings = ReadSettingsFileValues(QLatin1String(SettingsFile));
    if (settings.State == TSettingsFileState::NotFound)
        return false;
    if (AtStartUp) {
        // The first CALCULATE enables the sliders again.
        for (TScrollBar* slider : {ScrollBar1, ScrollBar2, ScrollBar3, ScrollBar4, ScrollBar5,
                                   ScrollBar6, ScrollBar7, ScrollBar8})
            slider->SetEnabled(false);
    }
    if (settings.State == TSettingsFileState::WrongHeader) {
        SetAllTimers(0);
        ShowMessage(QLatin1String(CorruptedSettingsMessage));
        Halt(0);
    }
    Button3->SetEnabled(true);
    Button1->SetEnabled(true);
    Button25->SetEnabled(false);
    RadioButton3->SetEnabled(true);
    RadioButton4->SetEnabled(true);

    // The values go in in file order; a number that did not convert stops here with its
    // conversion error, and what came before it stays.
    const TLocationRecord& at = settings.Location;
    LocationText[0] = at.Name;
    Label65->SetCaption(LocationText[0]);
    const auto take = [&settings](int line, double& member, double value) {
        settings.RaiseIfStoppedAt(line);
        member = value;
    };
    take(3, ObserverLatitude, at.Latitude);
    take(4, ObserverLongitude, at.Longitude);
    Label70->SetCaption(FormatFloat("00.0000", ObserverLatitude));
    Label68->SetCaption(FormatFloat("00.0000", ObserverLongitude));
    take(5, LatitudeDeg, at.LatitudeDeg);
    take(6, LatitudeMin, at.LatitudeMin);
    take(7, LatitudeSec, at.LatitudeSec);
    LocationText[3] = at.LatitudeHemisphere;
    take(9, LongitudeDeg, at.LongitudeDeg);
    take(10, LongitudeMin, at.LongitudeMin);
    take(11, LongitudeSec, at.LongitudeSec);
    LocationText[2] = at.LongitudeHemisphere;
    LocationText[4] = at.Locator;

    ModeCode = settings.ModeCode;
    if (IsDishModeCode(ModeCode))
        RadioButton3->SetChecked(true);
    else
        RadioButton4->SetChecked(true);
    if (IsEvaluationModeCode(ModeCode))
        Button43->Click();
    else
        Button47->Click();

    const std::array<TEdit*, SettingsStationLines> entries = {Edit1,  Edit2,  Edit3,  Edit4, Edit5,
                                                              Edit6,  Edit7,  Edit8,  Edit9, Edit11,
                                                              Edit12, Edit13, Edit19, Edit20};
    for (int i = 0; i < SettingsStationLines; ++i)
        entries[i]->SetText(settings.StationTexts[i]);
    // The atmosphere temperature always starts at 0, whatever the file holds.
    Edit20->SetText(QStringLiteral("0"));

    settings.RaiseIfStoppedAt(29);
    Edit36->SetText(FormatFloat("#####", settings.EvalBandwidth));
    if (AtStartUp)
        EvalBandwidth = settings.EvalBandwidth;

    ShowAntennaEntries();
    ShowReceiverEntries();
    Button3->SetEnabled(true);
    Button1->SetEnabled(true);
    Button25->SetEnabled(false);
    ShowObserverLocation();
    SetTrackingTimers(1000);
    ListBox1->SetEnabled(true);

    if (!AtStartUp) {
        if (EvaluationMode)
            SetControlsVisible({Edit11, Edit12, Label11, Label12, Label28, Label29}, false);
        Button1->Click();
    }
    return true;
}

// The antenna rows as the chosen antenna type has them.
void TForm1::ShowAntennaEntries() {
    const bool dish = RadioButton3->Checked();
    if (dish) {
        RadioButton4->Show();
        SetControlsVisible({Label2, Label3, Label21, Edit2, Edit3}, true);
        Label1->SetCaption(QStringLiteral("Dish diameter"));
        Label19->SetCaption(QStringLiteral("m"));
    } else {
        SetControlsVisible({Label2, Label3,  Label21, Edit2,   Edit3,  Label10, Label35,
                            Edit10, Button8, Label14, Label30, Edit14, Label18, Label34,
                            Edit18, Button7, Label81, Label83, Edit27, Button29},
                           false);
        Label1->SetCaption(QStringLiteral("Antenna gain"));
        Label19->SetCaption(QStringLiteral("dBi"));
    }
    Edit1->Show();
    Label1->Show();
    Label19->Show();
}

// The effective aperture and the receiver rows with their captions, units and explanations.
// The explanation of Ks stays with the Ks row, which only a dish has.
void TForm1::ShowReceiverEntries() {
    SetControlsVisible({Label32, Label16, Edit16,  Button5, Edit4,   Edit5,    Edit6,    Edit7,
                        Edit8,   Edit9,   Edit11,  Edit12,  Edit13,  Edit19,   Edit20,   Label4,
                        Label5,  Label6,  Label7,  Label8,  Label9,  Label11,  Label12,  Label13,
                        Label37, Label39, Label22, Label23, Label24, Label25,  Label26,  Label27,
                        Label28, Label29, Label36, Label38, Label40, Button11, Button12, Button13},
                       true);
    Button17->setVisible(RadioButton3->Checked());
}

void TForm1::ShowObserverLocation() {
    Label65->SetCaption(LocationText[0]);
    Label70->SetCaption(FormatFloat("00.0000", ObserverLatitude));
    Label68->SetCaption(FormatFloat("00.0000", ObserverLongitude));
    SetControlsVisible({Label65, Label68, Label70, Label58}, true);
}

void TForm1::InstallFirstRunDefaults() {
    SetAllTimers(0);
    Button53->SetEnabled(false);
    ShowMessage(QLatin1String(FirstRunFilesMessage));

    const std::pair<TEdit*, const char*> defaults[] = {
        {Edit1, "5"},      {Edit2, "69"},  {Edit3, "1"},   {Edit4, "1303"}, {Edit5, "0.23"},
        {Edit6, "38"},     {Edit7, "0.1"}, {Edit8, "0.5"}, {Edit9, "4"},    {Edit11, "18000"},
        {Edit12, "10000"}, {Edit13, "4"},  {Edit19, "10"}, {Edit20, "0"}};
    for (const auto& [entry, text] : defaults)
        entry->SetText(QLatin1String(text));
    EvalBandwidth = 3000;
    Edit36->SetText(FormatFloat("#####", EvalBandwidth));

    LocationText[0] = QLatin1String(DefaultLocation.Name);
    ObserverLatitude = DefaultLocation.Latitude;
    ObserverLongitude = DefaultLocation.Longitude;
    LatitudeDeg = DefaultLocation.LatitudeDeg;
    LatitudeMin = DefaultLocation.LatitudeMin;
    LatitudeSec = DefaultLocation.LatitudeSec;
    LocationText[3] = QLatin1String(DefaultLocation.LatitudeHemisphere);
    LongitudeDeg = DefaultLocation.LongitudeDeg;
    LongitudeMin = DefaultLocation.LongitudeMin;
    LongitudeSec = DefaultLocation.LongitudeSec;
    LocationText[2] = QLatin1String(DefaultLocation.LongitudeHemisphere);
    LocationText[4] = QLatin1String(DefaultLocation.Locator);
    ShowObserverLocation();

    ShowMessage(QLatin1String(FirstRunInitialisationMessage));
    if (!AskYesNo(QStringLiteral("Please confirm"), QStringLiteral("Confirm")))
        Halt(0);

    for (TButton* button : {Button43, Button26, Button3, Button25, Button1})
        button->SetEnabled(false);
    SetTrackingTimers(1000);
    PulsarMode = true;
    EvaluationMode = false;
    for (TButton* button : {Button55, Button57, Button58})
        button->SetEnabled(false);
}

void TForm1::Button53Click(QObject*) {
    // Without a settings file there is nothing to load; the program goes on as it was.
    if (!ReadSettingsFile(/*AtStartUp=*/false))
        ShowMessage(QLatin1String(SettingsNotFoundMessage));
}

// --- Saving, the observation location, the reset --------------------------------------------

bool TForm1::SaveCurrentSetAsDefault(bool KeepStoredLocations) {
    // Every entry is converted before anything is written, so that an entry that does not
    // convert leaves the file as it was.
    const bool dish = RadioButton3->Checked();
    const std::pair<TEdit*, double*> entries[] = {{Edit4, &Frequency},
                                                  {Edit5, &LnaNoiseFigure},
                                                  {Edit6, &LnaGain},
                                                  {Edit7, &LossBeforeLna},
                                                  {Edit8, &LossAfterLna},
                                                  {Edit9, &ReceiverNoiseFigure},
                                                  {Edit11, &IntegrationTime},
                                                  {Edit12, &IntegrationBandwidth},
                                                  {Edit13, &SkyTemperature},
                                                  {Edit19, &SpilloverTemperature},
                                                  {Edit20, &AtmosphereTemperature},
                                                  {Edit2, &DishEfficiency}, // percent, as typed
                                                  {Edit3, &SensitivityConstant},
                                                  {Edit36, &EvalBandwidth},
                                                  {Edit1, dish ? &DishDiameter : &AntennaGain}};
    double values[std::size(entries)];
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        if (!TryStrToFloat(entries[i].first->Text(), values[i])) {
            ShowMessage(QLatin1String(DecimalSeparatorMessage));
            return false;
        }
    }
    for (std::size_t i = 0; i < std::size(entries); ++i)
        *entries[i].second = values[i];
    AtmosphereTemperature = 0;

    QStringList storedLocations;
    if (KeepStoredLocations)
        storedLocations =
            ReadStoredLocationLines(QLatin1String(SettingsFile)).value_or(QStringList());

    const QString modeCode =
        QLatin1String(dish ? "D" : "O") + QLatin1String(EvaluationMode ? "E" : "P");
    QStringList lines = {QLatin1String(SettingsHeader),
                         LocationText[0],
                         FormatGeneral(ObserverLatitude),
                         FormatGeneral(ObserverLongitude),
                         FormatGeneral(LatitudeDeg),
                         FormatGeneral(LatitudeMin),
                         FormatGeneral(LatitudeSec),
                         LocationText[3],
                         FormatGeneral(LongitudeDeg),
                         FormatGeneral(LongitudeMin),
                         FormatGeneral(LongitudeSec),
                         LocationText[2],
                         LocationText[4],
                         modeCode};
    for (double value : {dish ? DishDiameter : AntennaGain, DishEfficiency, SensitivityConstant,
                         Frequency, LnaNoiseFigure, LnaGain, LossBeforeLna, LossAfterLna,
                         ReceiverNoiseFigure, IntegrationTime, IntegrationBandwidth, SkyTemperature,
                         SpilloverTemperature, AtmosphereTemperature, EvalBandwidth})
        lines << FormatGeneral(value);
    lines << QLatin1String(SettingsLocationsLine);
    lines << storedLocations;

    WriteSettingsLines(lines);

    Button26->SetEnabled(true);
    Button53->SetEnabled(true);
    return true;
}

// The new settings go to a temporary file that replaces "SorvanDB.txt" once it is complete.
void TForm1::WriteSettingsLines(const QStringList& Lines) {
    WriteLinesReplacingFile(QLatin1String(SettingsFile), Lines);
}

void TForm1::Button3Click(QObject*) {
    SaveCurrentSetAsDefault();
}

void TForm1::TakeStoredLocation(const TLocationRecord& Record) {
    LatitudeDeg = Record.LatitudeDeg;
    LatitudeMin = Record.LatitudeMin;
    LatitudeSec = Record.LatitudeSec;
    LocationText[3] = Record.LatitudeHemisphere;
    LongitudeDeg = Record.LongitudeDeg;
    LongitudeMin = Record.LongitudeMin;
    LongitudeSec = Record.LongitudeSec;
    LocationText[2] = Record.LongitudeHemisphere;
    LocationText[4] = Record.Locator;
    ObserverLongitude = Record.Longitude;
    ObserverLatitude = Record.Latitude;
    LocationText[0] = Record.Name;

    ShowObserverLocation();
    Button25->SetEnabled(false);
    Button1->SetEnabled(true);
    Button3->SetEnabled(true);
    Button3->Click();
    ListBox1->SetEnabled(true);
    Timer7->SetInterval(1000);
    Timer2->SetInterval(1000);
}

void TForm1::SetObservationLocationEnabled(bool Enabled) {
    Button26->SetEnabled(Enabled);
}

void TForm1::Button26Click(QObject*) {
    if (::Form4)
        ::Form4->SetReturnEnabled(false);
    if (!SaveCurrentSetAsDefault() || !::Form4)
        return;
    ::Form4->ShowCurrentObserver();
}

void TForm1::Button31Click(QObject*) {
    if (!AskYesNo(QStringLiteral("Are you sure that you want to delete local settings ?"),
                  QStringLiteral("Pls confirm")))
        return;
    Close();
    // The catalogues and the noise measurements stay. A file that is not there is skipped.
    for (const char* name :
         {"SorvanDB.txt", "SunFlowNoaa.txt", "Sorvan_horizon.txt", "Sorvan_captured.txt",
          "Release.txt", "VersionPage.txt", "user1.txt", "user2.txt", "user3.txt"})
        DeleteFile(QLatin1String(name));
    Halt(0);
}
