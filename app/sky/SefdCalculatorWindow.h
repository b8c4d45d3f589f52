#pragma once
// Class: TForm59 (Form59)
// The SEFD calculator "SEFD". Its left group predicts the S/N a source of given flux
// density reaches with the station's SEFD, integration time and bandwidth; its right group
// derives the SEFD from a source of known flux density and the Y-factor measured on it. One
// group is enabled at a time (none after the main window's "SEFD Analysis"). Entries are read
// at each calculation ('.' as decimal separator); an entry that is empty or does not convert
// raises EConvertError and leaves the results as they were.

#include "FormsForm.h"
#include "ui_SefdCalculatorWindow.h"

class TForm59 : public TForm, public Ui::Form59 {
public:
    explicit TForm59(QWidget* parent = nullptr);

    // Enables the S/N group (Edit1-Edit5, its labels, Button2) and the SEFD group (Edit6,
    // Edit7, its labels, Button5) as asked; the results Edit8 and Edit9 stay display-only.
    void EnableGroups(bool SignalToNoise, bool Sefd);
    // The main window's "SEFD Analysis": the station's SEFD (Jy), integration time (s) and
    // bandwidth (kHz) with a source of 10 mJy and a source as strong as the SEFD (3 dB), both
    // groups disabled, the window shown.
    void ShowStationCase(const QString& Sefd, const QString& IntegrationTime,
                         const QString& Bandwidth);

    // "Enable S/N prediction" / "Enable SEFD calculation": one group on, the other off.
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    // S/N prediction: Edit5 the plain S/N ("####"), Edit9 in dB ("###.#"). A zero SEFD, time
    // or bandwidth, or a zero source flux, empties both instead.
    void Button2Click(QObject* Sender);
    // SEFD derivation: Edit8 the SEFD in whole Jy ("#"). A zero flux or Y-factor empties it.
    void Button5Click(QObject* Sender);
    // "Close": hides the window.
    void Button7Click(QObject* Sender);

    // Key filters: a decimal entry takes backspace, digits and one "."; Edit2 (time) backspace
    // and digits. Other keys are dropped silently.
    // Edit1KeyPress serves every decimal entry (Edit1, Edit3, Edit4, Edit6, Edit7).
    void Edit1KeyPress(QObject* Sender, QChar& Key);
    void Edit2KeyPress(QObject* Sender, QChar& Key);
    // A change in the S/N group (Edit1-Edit4, all on Edit1Change) empties Edit9 and Edit5; a
    // change of Edit6 or Edit7 empties Edit8 and Edit5.
    void Edit1Change(QObject* Sender);
    void Edit6Change(QObject* Sender);
    void Edit7Change(QObject* Sender);
};

extern TForm59* Form59;
