#pragma once
// Unit35: the Sun-noise window "Sun flux and sun Y-factor noise". Its first half downloads the
// daily solar flux list by anonymous FTP into SunFluxFile, shows the list in StringGrid1,
// chooses the station with the fewest missing readings and interpolates its readings to the
// observing frequency TForm1::Frequency: the Sun's flux SunFlux. The main window's
// "CALCULATE Noise Y-Factor" empties the flux grid and the results and shows the window.
//
// Button4 and Button11 lie below the client area: only Button3 and Button12 press them.

#include "FormsForm.h"
#include "NetFtp.h"
#include "SolarFluxList.h"
#include "ui_Form35.h"

// Lines skipped between the list's observing-time line and the date line: SunFluxLatestDaySkip
// or SunFluxPreviousDaySkip as the last press chose; 0 until the first press.
extern int SunFluxSkipLines;
// The readings of the list last read, SFU, by frequency and station.
extern TSunFluxTable SunFluxTable;
// The Sun's flux density at the observing frequency, Jy; 0 until a calculation computes it.
extern double SunFlux;

class TForm35 : public TForm, public Ui::Form35 {
public:
    // Button3 is enabled only when the computer had an internet connection at start-up, and
    // Button4 only when a list is on file.
    explicit TForm35(QWidget* parent = nullptr);

    // The FTP session of the download (host, port and password from NetSettings()).
    TIdFTP IdFTP1;

    // "Download the latest solar flux data and compute the solar noise": the latest day of a
    // fresh list.
    void Button3Click(QObject* Sender);
    // "Use solar flux data from the previous day ": the day before, from the list on file.
    void Button12Click(QObject* Sender);
    // Downloads the list, then calculates. A connection failure is reported and the list on
    // file is used; a refusal by the server raises (the list on file stays as it was).
    void Button11Click(QObject* Sender);
    // Reads the list on file, shows it, chooses the station and interpolates SunFlux. Warns
    // when the station has fewer than five usable readings, and stops with a message when the
    // list has no readings for the day or too few for the interpolation. A list that cannot be
    // read as a list raises, leaving in the grid what was shown until then.
    void Button4Click(QObject* Sender);

private:
    // The FTP sequence: log in, change to the list's folder, passive mode, retrieve, log out.
    void DownloadSunFluxList();
    // Writes the "Best set" column: its title and the station's nine whole readings.
    void ShowBestSet(const TSunFluxKnots& knots);
};

extern TForm35* Form35;
