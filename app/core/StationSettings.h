#pragma once
// The station's stored settings as plain values, read without a window: the settings file
// "SorvanDB.txt" up to its stored locations, and the parameter sets "user1.txt" to "user3.txt".
// The main window fills its entries from these values.

#include "LocationRecords.h"

#include <QString>

#include <array>

// --- Mode code ---------------------------------------------------------------------------------

// The mode code of both files: "D" (dish) or "O" (other antenna), then "P" (pulsar mode) or
// "E" (system evaluation); the one-letter codes stand for pulsar mode. Any other text reads as
// other antenna in pulsar mode.
bool IsDishModeCode(const QString& Code);       // "D", "DP", "DE"
bool IsEvaluationModeCode(const QString& Code); // "OE", "DE"

// --- Settings file -----------------------------------------------------------------------------

enum class TSettingsFileState {
    NotFound,    // the file cannot be opened
    WrongHeader, // line 1 is not SettingsHeader
    Read,        // the header matches; the values are read up to FailedLine
};

// Lines 15 to 28: the station entries in file order (dish diameter in m or antenna gain in
// dBi, dish efficiency in percent, Ks, frequency in MHz, LNA noise figure, LNA gain, loss before
// and after the LNA and receiver noise figure in dB, integration time in s, integration bandwidth
// in kHz, sky, spillover and atmosphere temperatures in K).
inline constexpr int SettingsStationLines = 14;

struct TSettingsFileValues {
    TSettingsFileState State = TSettingsFileState::NotFound;
    // Lines 2 to 13: Name is line 2 as it stands; Latitude and Longitude (lines 3, 4) decimal
    // degrees, north and east positive; lines 5 to 13 as their members say.
    TLocationRecord Location;
    QString ModeCode;                                       // line 14
    std::array<QString, SettingsStationLines> StationTexts; // lines 15 to 28, as text
    double EvalBandwidth = 0;                               // line 29, Hz

    // The first number that does not convert (one of lines 3 to 7, 9 to 11 and 29), 0 when all
    // do, and the conversion error's message. That line's value and every later number are left
    // at 0; the texts are all read.
    int FailedLine = 0;
    QString ConversionError;

    // Raises EConvertError with ConversionError when the reading stopped at Line or before, so
    // that a reader applying the values in file order stops where the file did.
    void RaiseIfStoppedAt(int Line) const;
};

// Reads the first 29 lines of the settings file (a line past the end of the file reads as the
// empty text, a line of any length is read whole). Raises EInOutError only when the open file
// cannot be read.
TSettingsFileValues ReadSettingsFileValues(const QString& FileName);

// --- Parameter sets ----------------------------------------------------------------------------

// A parameter-set file holds seventeen lines: the mode code, fifteen numbers and the set's name.
inline constexpr int ParameterSetLineCount = 17;
// Lines 4 to 15: Ks, frequency in MHz, LNA noise figure, LNA gain, loss before and after the LNA
// and receiver noise figure in dB, integration time in s, integration bandwidth in kHz, sky,
// spillover and atmosphere temperatures in K.
inline constexpr int ParameterSetStationLines = 12;

enum class TParameterSetState {
    NotFound,   // the file cannot be opened
    Incomplete, // fewer than ParameterSetLineCount lines
    Read,
};

struct TParameterSetValues {
    TParameterSetState State = TParameterSetState::NotFound;
    QString ModeCode;    // line 1
    QString AntennaText; // line 2 as text: dish diameter in m (code D..) or antenna gain in dBi
    // Line 3 as a fraction: a value above 1 is a percentage and is divided by 100 (1 stays 1).
    double DishEfficiency = 0;
    std::array<QString, ParameterSetStationLines> StationTexts; // lines 4 to 15, as text
    double EvalBandwidth = 0;                                   // line 16, Hz
    QString Name;                                               // line 17
};

// Reads a parameter-set file (every line whole; lines after the seventeenth are ignored); a file
// that cannot be opened or read is NotFound.
// Raises EConvertError "'text' is not a valid floating point value" for line 3, then line 16,
// when the file is complete but that line is no number.
TParameterSetValues ReadParameterSetValues(const QString& FileName);

// The name of a parameter set: line 17 of its file (the empty text when the file is shorter).
// False when the file cannot be opened or read.
bool ReadParameterSetName(const QString& FileName, QString& Name);
