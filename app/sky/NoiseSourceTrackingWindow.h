#pragma once
// Class: TForm2 (Form2)
// The noise-source tracking window: azimuth and elevation of the Moon, the Sun, the radio
// sources, the fast radio bursts, the magnetar and the selected pulsar, written once a second by
// the main window's tracking timers, and the Moon-echo figures (range, Doppler, degradation).
// At its width of 302 pixels the Moon-echo panel lies beyond the right edge; it is written all
// the same.

#include "FormsForm.h"
#include "MainScreenToggle.h"
#include "ui_NoiseSourceTrackingWindow.h"

class TForm2 : public TForm, public Ui::Form2 {
public:
    explicit TForm2(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Exit"
    void Button2Click(QObject* Sender); // "Hide main screen" / "Show main screen"
    void FormClose(QObject* Sender, TCloseAction& Action);
    // The selected pulsar's row: its name (as the band table holds it) and its two fields.
    void ShowSelectedPulsar(const QString& Name);

    // Writes an object's azimuth and elevation (degrees) into its row, in the row's format.
    // Code is the object's tracking code (TTrackedObject); codes without a row are ignored.
    void ShowPosition(int Code, double Azimuth, double Elevation);
    // Writes the Moon-echo figures: two-way Doppler shift (Hz), range (km), degradation (dB).
    void ShowMoonEcho(double Doppler, double Range, double Degradation);

    TMainScreenToggle MainScreen; // Button2 and Button1
};

extern TForm2* Form2;
