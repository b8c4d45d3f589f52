#pragma once
// Class: TForm35 (Form35)
// The Sun-noise window "Sun flux and sun Y-factor noise". Its first half downloads the
// daily solar flux list by anonymous FTP into SunFluxFile, shows the list in StringGrid1,
// chooses the station with the fewest missing readings and interpolates its readings to the
// observing frequency TForm1::Frequency: the Sun's flux SunFlux. Its second half turns SunFlux
// into the expected Y-factor, takes the measured one with a comment and keeps the measurements
// in NoiseMeasurementFile, shown in StringGrid2, exported, deleted row by row or all at once,
// and read by the chart window from the record arrays. The main window's "CALCULATE Noise
// Y-Factor" empties the flux grid and the results, disables "Save" and shows the window.
//
// Button4 and Button11 lie below the client area: only Button3 and Button12 press them.

#include "FormsForm.h"
#include "MainScreenToggle.h"
#include "NetFtp.h"
#include "SolarFluxList.h"
#include "ui_SunNoiseWindow.h"

#include <vector>

// Lines skipped between the list's observing-time line and the date line: SunFluxLatestDaySkip
// or SunFluxPreviousDaySkip as the last press chose; 0 until the first press.
extern int SunFluxSkipLines;
// The readings of the list last read, SFU, by frequency and station.
extern TSunFluxTable SunFluxTable;
// The Sun's flux density at the observing frequency, Jy; 0 until a calculation computes it.
extern double SunFlux;

// The last Y-factor calculation: copies of TForm1::Frequency (MHz), TForm1::EffectiveAperture
// (m2) and TForm1::SystemTemperature (K) taken then, the antenna temperature the Sun raises (K)
// and the expected Y-factor (dB). All 0 until the first calculation.
extern double SunFrequency;
extern double SunEffectiveAperture;
extern double SunSystemTemperature;
extern double SunAntennaTemperature;
extern double SunExpectedNoise;
// The measured Y-factor of the last save and its difference to the expected one, dB.
extern float MeasuredNoise;
extern float NoiseDelta;
// The number of records the last load of the database found (0 when it is missing).
extern int NoiseRecordCounter;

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
    // Downloads the list, then calculates. A connection failure, or a list that does not read,
    // is reported and the list on file is used; a refusal by the server raises (the list on file
    // stays as it was). A failed connection or a list that does not read, with none on file,
    // closes the window after its one message.
    void Button11Click(QObject* Sender);
    // Reads the list on file, shows it, chooses the station and interpolates SunFlux, then
    // shows the expected Y-factor. Warns when the station has fewer than five usable readings,
    // and stops with a message when the list has no readings for the day or too few for the
    // interpolation. A list that cannot be read as a list raises, leaving in the grid what was
    // shown until then.
    void Button4Click(QObject* Sender);

    // --- The measurement database ---

    // The record arrays of the last load, indexed by record position from 1 (entry 0 unused):
    // entries 1..NoiseRecordCounter hold the records, entry RecordCount (one past the last)
    // is empty (0 or an empty text), so the arrays hold RecordCount + 1 entries. Frequency
    // MHz, gain dBi, Tsys K, Sun flux kJy, expected, measured and delta dB.
    std::vector<float> MeasFrequency, MeasGain, MeasTsys, MeasSunFluxK;
    std::vector<float> MeasExpected, MeasMeasured, MeasDelta;
    std::vector<QString> MeasDate, MeasComment;
    // The loader's record (from 1) and grid row (from 2) after its last pass; RecordCount is
    // NoiseRecordCounter + 1.
    int RecordIndex = 1;
    int GridRow = 2;
    int RecordCount = 1;

    // Measured-noise key filter: backspace, "." and digits pass; any other key is dropped with
    // "Please enter numerals only".
    void Edit4KeyPress(QObject* Sender, QChar& Key);
    // A measured noise that converts enables "Save"; one that does not (or an empty entry)
    // shows "ERROR: Please use . as decimal separator" and leaves "Save" as it is.
    void Edit4Change(QObject* Sender);
    // "Save": appends the measurement as the next record and reloads the grid. A measured
    // noise above the expected one is refused with a message; an entry that does not convert
    // raises. Either way nothing is written and no record number is taken.
    void Button5Click(QObject* Sender);
    // "Delete row": deletes the record whose number Edit6 holds (1..NoiseRecordCounter),
    // shows the result and asks whether to keep it; No puts the database back as it was. A
    // failed file step is reported and leaves the database as it was.
    void Button7Click(QObject* Sender);
    // "Delete All Data": after a Yes, deletes the database and empties the grid.
    void Button6Click(QObject* Sender);
    // "Save Data as mmddyy.csv ": writes the grid as the export of today's local date.
    void Button9Click(QObject* Sender);
    // "Show Y-factor for all noise sources": enables and shows the source Y-factor window and
    // presses its "Calculate".
    void Button2Click(QObject* Sender);
    // "Plot ": reloads the database and opens the chart window on the measured plot; without
    // a database only says "Noise data base file ( NoiseMeasurements.txt) not found".
    void Button10Click(QObject* Sender);
    // "Hide main screen" / "Show main screen".
    void Button8Click(QObject* Sender);
    // "Close": hides this window and shows the main window.
    void Button1Click(QObject* Sender);

    // Lays out the database grid and loads the database into it and into the record arrays.
    // A missing database gives no records. A database with a value that does not convert (or
    // does not fit single precision) is left untouched and loads as no records: NoiseDatabaseError
    // then names the file, the line and the value, and the window refuses to write the database
    // until a load reads it again.
    void LoadNoiseGrid();
    // Empty while the database reads (or is missing); otherwise why it does not.
    QString NoiseDatabaseError;

    // Empties the flux grid, or the results of the calculation: the Sun flux and the expected
    // Y-factor (the fields and the globals), with "Save" disabled until a calculation succeeds.
    void ClearSunFluxGrid();
    void ClearSunResults();
    // Shows the window with Button12 (the previous day's list) disabled until a download.
    void ShowAwaitingDownload();
    // Whether the results on screen come from a successful calculation at the main window's
    // present frequency, antenna gain, effective aperture and system temperature, so that a
    // record saved now holds figures of one calculation.
    bool SunResultsCurrent() const;

    TMainScreenToggle MainScreen;

protected:
    // Opening the window on a database that did not read tries it again and says so when it
    // still does not.
    void showEvent(QShowEvent* e) override;

private:
    // Whether the database reads (loading it again when the last load failed); when it does
    // not, says so and that the action is refused.
    bool NoiseDatabaseUsable();
    // Says why the database does not read and that writing it is refused.
    void ShowUnreadableDatabase();
    // Set by a successful calculation, with the antenna gain of the main window then; cleared
    // by ClearSunResults.
    bool FSunResultsShown = false;
    double FSunAntennaGain = 0;
    // The FTP sequence: log in, change to the list's folder, passive mode, retrieve beside the
    // list on file (SunFluxDownloadFile), log out; then KeepDownloadedList, whose answer it
    // returns.
    bool DownloadSunFluxList();
    // Puts the downloaded list in SunFluxFile's place when it reads as the calculation will
    // read it (the day of SunFluxSkipLines); otherwise says why and leaves the list on file as
    // it was. False when the list did not read and there is no list on file: the message said
    // so, and there is no list to calculate with.
    bool KeepDownloadedList(const QString& downloaded);
    // Writes the "Best set" column: its title and the station's nine whole readings.
    void ShowBestSet(const TSunFluxKnots& knots);
    // The expected Y-factor of SunFlux with the main window's station figures, shown in Edit1
    // to Edit3.
    void ShowSunYFactor();
    // Binds the database controls' handlers and sets their starting state.
    void SetUpNoiseDatabase();
    // Reloads the grid, presses "Plot " and draws again the kind the chart showed before (the
    // chart shows the database as it now stands).
    void RefreshNoiseViews();
};

extern TForm35* Form35;
