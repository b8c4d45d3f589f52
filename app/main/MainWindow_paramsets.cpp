// The three stored parameter sets "user1.txt" to "user3.txt": the captions of their load
// buttons, writing a set from the station members, loading a set into the entries, and the
// locking of the entries while the set window is open.

#include "MainWindow.h"

#include "OsDialogs.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "StationSettings.h"
#include "UserSettingsWindow.h"

namespace {
// Writes the set through a temporary file, so a failed write leaves the set that was there.
bool WriteParameterSetLines(const QString& FileName, const QStringList& Lines) {
    try {
        WriteLinesReplacingFile(FileName, Lines);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}
} // namespace

void TForm1::LabelParameterSetButtons() {
    const auto loadButtons = ParameterSetButtons();
    for (int set = 0; set < 3; ++set) {
        QString name;
        if (ReadParameterSetName(QLatin1String(UserSettingsFiles[set]), name)) {
            loadButtons[set]->SetCaption(name);
        } else {
            loadButtons[set]->SetCaption(QLatin1String(DefaultParameterSetNames[set]));
            loadButtons[set]->SetEnabled(false);
        }
    }
}

// The values are those the station members hold: of the last calculation, default save or
// start-up, not what has been typed since; the antenna type is the one selected now.
bool TForm1::SaveParameterSet(int Set, const QString& Name) const {
    const bool dish = RadioButton3->Checked();
    // Exactly one mode is set once the window has entered one; a window that never did (no
    // catalogue) saves as pulsar mode, so that the file keeps its seventeen lines.
    const QString modeCode =
        QLatin1String(dish ? "D" : "O") + QLatin1String(EvaluationMode ? "E" : "P");
    const double values[] = {dish ? DishDiameter : AntennaGain,
                             DishEfficiency, // a fraction after a calculation, else a percentage
                             SensitivityConstant,
                             Frequency,
                             LnaNoiseFigure,
                             LnaGain,
                             LossBeforeLna,
                             LossAfterLna,
                             ReceiverNoiseFigure,
                             IntegrationTime,
                             IntegrationBandwidth,
                             SkyTemperature,
                             SpilloverTemperature,
                             AtmosphereTemperature,
                             EvalBandwidth};
    QStringList lines{modeCode};
    for (double value : values)
        lines << FormatGeneral(value, 6);
    lines << Name;
    return WriteParameterSetLines(QLatin1String(UserSettingsFiles[Set]), lines);
}

void TForm1::LoadParameterSet(int Set) {
    TButton* const loadButton = ParameterSetButtons()[Set];
    const QString fileName = QLatin1String(UserSettingsFiles[Set]);

    // A set that has gone, or is cut short, is not loaded: its button returns to the default
    // name and the window stays as it was. A number that does not convert (line 3 or 16) stops
    // the load with its conversion error before anything has changed.
    const TParameterSetValues set = ReadParameterSetValues(fileName);
    if (set.State != TParameterSetState::Read) {
        const bool incomplete = set.State == TParameterSetState::Incomplete;
        ShowMessage(QStringLiteral("The file %1 with the user settings %2")
                        .arg(fileName, incomplete ? QStringLiteral("is incomplete.")
                                                  : QStringLiteral("was not found.")));
        loadButton->SetCaption(QLatin1String(DefaultParameterSetNames[Set]));
        loadButton->SetEnabled(false);
        return;
    }

    ModeCode = set.ModeCode;
    if (IsDishModeCode(ModeCode))
        RadioButton3->SetChecked(true);
    else
        RadioButton4->SetChecked(true);
    Repaint();
    if (IsEvaluationModeCode(ModeCode))
        Button43->Click();
    else
        Button47->Click();
    Repaint();

    Edit1->SetText(set.AntennaText);
    Edit2->SetText(FormatFloat("##", set.DishEfficiency * 100));
    const std::array<TEdit*, ParameterSetStationLines> entries = {
        Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit11, Edit12, Edit13, Edit19, Edit20};
    for (int i = 0; i < ParameterSetStationLines; ++i)
        entries[i]->SetText(set.StationTexts[i]);
    // The atmosphere temperature always starts at 0.
    Edit20->SetText(QStringLiteral("0"));
    Edit36->SetText(FormatFloat("#####", set.EvalBandwidth));
    EvalBandwidth = set.EvalBandwidth;
    loadButton->SetCaption(set.Name);

    ShowAntennaEntries();
    ShowReceiverEntries();
    Button3->SetEnabled(true);
    Button1->SetEnabled(true);
    Button25->SetEnabled(false);
    ShowObserverLocation();
    SetTrackingTimers(1000);
    ListBox1->SetEnabled(true);
    if (EvaluationMode) {
        SetControlsVisible({Edit11, Edit12, Label11, Label12, Label28, Label29}, false);
        Button44->Click();
    }
    Button1->Click();
}

void TForm1::Button55Click(QObject*) {
    LoadParameterSet(0);
}

void TForm1::Button57Click(QObject*) {
    LoadParameterSet(1);
}

void TForm1::Button58Click(QObject*) {
    LoadParameterSet(2);
}

// "Set": the set window, not modal; the station entries stay locked while it is open.
void TForm1::Button59Click(QObject*) {
    LockStationEntries(true);
    ::Form57->Show();
}

void TForm1::LockStationEntries(bool Locked) {
    for (TEdit* entry : {Edit1, Edit2, Edit4, Edit7, Edit5, Edit6, Edit8, Edit9, Edit13, Edit19,
                         Edit36, Edit11, Edit12})
        entry->SetEnabled(!Locked);
}
