#pragma once
// The daily solar flux list of the NOAA Radio Solar Telescope Network ("rad.txt", kept in the
// working folder as SunFluxFile): its reader by fixed character positions, the choice of the
// station with the fewest missing readings, the knots of that station and the Sun's flux at
// the observing frequency interpolated through them.
//
// Layout of the list (line numbers from 1, character positions from 0):
//   1-10   skipped
//   11     station names: ten fields at SunFluxHeaderPositions
//   12     observing times: the same ten fields
//   then   SunFluxLatestDaySkip lines for the latest day (date on line 28), or
//          SunFluxPreviousDaySkip lines for the day before (date on line 16)
//   date   its first 20 characters
//   9 frequency lines, in SunFluxFrequencies order: characters 1 to 10 the label, seven
//          station fields at SunFluxStationPositions holding the flux in solar flux units
//          (1 SFU = 10,000 Jy), "-1" for a missing reading
// A field is the 10 characters at its position that the line has: a short line gives a short
// or empty field. Lines are read whole, whatever their length.

#include "RtlExceptions.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

inline constexpr int SunFluxFrequencyCount = 9;
inline constexpr int SunFluxStationCount = 7;
inline constexpr int SunFluxHeaderFieldCount = 10;
inline constexpr int SunFluxFieldWidth = 10;
inline constexpr int SunFluxDateWidth = 20;

inline constexpr std::array<int, SunFluxHeaderFieldCount> SunFluxHeaderPositions = {
    8, 18, 28, 39, 49, 59, 69, 79, 89, 99}; // note the step of 11 from 28 to 39
inline constexpr std::array<int, SunFluxStationCount> SunFluxStationPositions = {8,  18, 28, 38,
                                                                                 48, 58, 68};

// Lines skipped between the observing-time line and the date line.
inline constexpr int SunFluxLatestDaySkip = 15;
inline constexpr int SunFluxPreviousDaySkip = 3;

// The interpolation abscissae (MHz), in the order of the frequency lines; the labels in the
// file are only shown.
inline constexpr std::array<double, SunFluxFrequencyCount> SunFluxFrequencies = {
    245, 410, 610, 1415, 2695, 2800, 4995, 8800, 15400};

inline constexpr double JanskyPerSfu = 10000;
// A station with fewer usable readings than this earns the user a warning.
inline constexpr int SunFluxFewReadings = 5;

// The readings in SFU by frequency (rows, SunFluxFrequencies order) and station (the field
// order of the frequency lines).
using TSunFluxTable = std::array<std::array<float, SunFluxStationCount>, SunFluxFrequencyCount>;

// A list too short for the day asked for.
class ESunFluxListError : public Exception {
public:
    using Exception::Exception;
};

// The field of SunFluxFieldWidth characters at `position`, as far as the line goes.
QString SunFluxField(const QString& line, int position);

// The list's lines, read whole as 8-bit text; nullopt when the file cannot be opened or read (a
// line over MaxLineBytes among them).
std::optional<QStringList> ReadSunFluxLines(const QString& path);

// Receives each text of the flux grid as the reader meets it: column, row, text.
using TSunFluxCellWriter = std::function<void(int column, int row, const QString& text)>;

// Reads the day whose date line follows `skipLines` lines after line 12 and returns its
// readings. On its way it hands `showCell` the grid's texts: cell (0, 0) the date, row 1
// columns 1-10 the station fields of line 11, row 2 those of line 12, and for frequency f
// (0-8) in row 3 + f the label in column 0 and the seven station fields as they stand in
// columns 1-7. The texts of a frequency line are handed over before its fields are converted.
// Raises EConvertError at the first station field that is not a number (blanks around it are
// ignored) or does not fit single precision, naming the file and the line when fileName is
// given ("SunFlowNoaa.txt, line 30: '      1x2 ' is not a valid floating point value", "... is
// out of range"), and ESunFluxListError when the list ends before the line it needs, named the
// same way ("SunFlowNoaa.txt, line 31: The sun flux data file ends at line 30; line 31 is
// missing."); the texts handed over until then stay shown.
TSunFluxTable ReadSunFluxList(const QStringList& lines, int skipLines,
                              const TSunFluxCellWriter& showCell,
                              const QString& fileName = QString());

// The station (1-7) with the fewest readings below 0; the first of equal counts wins, and a
// station missing all nine is never chosen unless every station misses all (then station 1).
int BestSunFluxStation(const TSunFluxTable& table);

// One station's readings prepared for the interpolation.
struct TSunFluxKnots {
    // The nine readings truncated toward zero, in SunFluxFrequencies order.
    std::array<double, SunFluxFrequencyCount> Whole{};
    // The frequencies (MHz) and whole readings (SFU) of the readings above 0, in order.
    std::vector<double> Frequencies;
    std::vector<double> Flux;

    // Fewer than SunFluxFewReadings usable readings.
    bool FewReadings() const { return int(Frequencies.size()) < SunFluxFewReadings; }
    // Every whole reading is -1: the stations have not reported the day yet.
    bool NotUpdated() const;
    // At least two knots, so that a spline passes through them.
    bool Interpolable() const { return Frequencies.size() >= 2; }
};

TSunFluxKnots SunFluxKnots(const TSunFluxTable& table, int station);

// A whole reading as decimal integer text ("-1", "123").
QString SunFluxWholeText(double whole);

// The Sun's flux density in Jy at `frequency` (MHz): the natural cubic spline through the
// knots, extrapolated along its end slopes outside them. Needs Interpolable() knots
// (ESplineError otherwise).
double SunFluxAt(const TSunFluxKnots& knots, double frequency);
