#pragma once
// The Sun-noise measurement database NoiseMeasurementFile: its eleven-line records, their
// reading into the grid's texts and the chart's values, the deletion of one record through the
// transient NoiseTransientFile (leaving the previous database as PreviousNoiseMeasurementFile),
// and the comma-separated export named after the day.
//
// A record is eleven lines of 8-bit text, each ended by CR LF (a lone LF reads alike):
//    1 record number (1, 2, 3 ... in file order)    7 Sun flux, Jy
//    2 date of the save (short date text)           8 expected Sun noise, dB
//    3 time of the save (long time text)            9 measured Sun noise, dB
//    4 frequency, MHz                              10 delta = expected - measured, dB
//    5 antenna gain, dBi                           11 comment, free text, may be empty
//    6 system temperature, K
// Numbers are written in general notation with six significant digits (FormatGeneral): 1420.4,
// 23.4568 for 23.456789, 2.34568e+06 for 2345678.9.
//
// Failures have one channel: they are raised, and the exception's Message() is the text the user
// is shown.
//   - EInOutError: a file of the database cannot be opened, read, written, renamed or deleted, or
//     a deletion is refused. ErrorCode is the system's error number taken at the failing call, or
//     the run time's own code: rteReadBeyondEnd for a record that is not there,
//     rteInvalidNumericFormat for a record number that cannot be lowered.
//   - EConvertError: a value line of a record does not convert.
// A database that does not exist is no failure: the readers return nullopt for it.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

inline constexpr int NoiseRecordLineCount = 11;
// The eleven lines of one record, as read (line ends dropped) or as they are to be written.
using TNoiseRecordLines = std::array<QString, NoiseRecordLineCount>;

// Where the database and its deletion files lie.
struct TNoiseDatabaseFiles {
    QString Database;  // NoiseMeasurementFile
    QString Previous;  // PreviousNoiseMeasurementFile: the database before the last deletion
    QString Transient; // NoiseTransientFile: the new database while a deletion writes it
};
// The three files in Folder; an empty Folder is the working folder (names without a path).
TNoiseDatabaseFiles NoiseDatabaseFiles(const QString& Folder = QString());

// --- Writing -------------------------------------------------------------------------------------

// One measurement as a save writes it.
struct NoiseMeasurementRecord {
    QString Date;                 // short date text of the local clock
    QString Time;                 // long time text of the local clock
    double Frequency = 0;         // MHz
    double AntennaGain = 0;       // dBi
    double SystemTemperature = 0; // K
    double SunFlux = 0;           // Jy
    double ExpectedNoise = 0;     // dB
    float MeasuredNoise = 0;      // dB
    float NoiseDelta = 0;         // dB, expected - measured
    // Free text; a line break in it is written as a blank, so the record stays eleven lines.
    QString Comment;
};

// The record numbered Number (from 1) of a measurement.
TNoiseRecordLines NoiseRecordLines(int Number, const NoiseMeasurementRecord& Measurement);

// Adds a record at the end of the database, creating it when missing. The database is replaced
// as a whole (TReplacementFile): it gets the record completely or not at all. A database whose
// last record is short (a last line without its line break, an empty last comment that was never
// written) is completed with empty lines first, so the new record starts on a record boundary.
// Raises EInOutError when the file cannot be read or written; the database is then as it was.
void AppendNoiseRecord(const QString& Database, const TNoiseRecordLines& Record);

// --- Reading -------------------------------------------------------------------------------------

// The records of the database in file order: every eleven lines make one record, whatever they
// hold (an empty line inside the records counts like any other). Lines at the end of the file
// that are empty or hold only white space (a stray line break, a last line of blanks) make no
// record, but those within the last record stay its lines as they are; a short last record is
// completed with empty lines.
// nullopt when the file does not exist; raises EInOutError when it exists but cannot be read.
std::optional<std::vector<TNoiseRecordLines>> ReadNoiseRecords(const QString& Database);

// The database grid: columns, titles (row 0), units (row 1) and widths (pixels).
inline constexpr int NoiseGridColumnCount = 11;
inline constexpr std::array<const char*, NoiseGridColumnCount> NoiseGridTitles = {
    "#",   "Date",           "Hour",           "Frequency", "Antenna Gain", "Tsys",
    "SFU", "Expected Noise", "Measured Noise", "Delta",     "Comments"};
inline constexpr std::array<const char*, NoiseGridColumnCount> NoiseGridUnits = {
    "", "", "", "( Mhz )", "( dBi )", "( K )", "( Jy )", "( dB )", "( dB )", "( dB )", ""};
inline constexpr std::array<int, NoiseGridColumnCount> NoiseGridWidths = {35, 80,  80,  80, 100, 60,
                                                                          65, 100, 110, 60, 238};
using TNoiseGridRow = std::array<QString, NoiseGridColumnCount>;

// One record as the window loads it: the values the chart reads and the texts the grid shows.
struct TNoiseRecordEntry {
    QString Date;
    QString Comment;
    // Lines 4-10 converted (single precision); an empty line gives 0.
    float Frequency = 0;
    float Gain = 0;
    float Tsys = 0;
    float SunFluxK = 0; // kJy: the file's Jy / 1000
    float Expected = 0;
    float Measured = 0;
    float Delta = 0;
    // Columns 0-3 and 10 the lines as read; 4 and 5 (gain, Tsys) the line cut or blank-padded to
    // 6 characters, 7-9 (expected, measured, delta) to 5; 6 the Sun flux in whole Jy ("#######").
    // The cut is plain truncation: 23.456789 shows as "23.45", -1.2345 as "-1.23". An empty value
    // line gives an empty cell.
    TNoiseGridRow Cells;
};

// Converts one record. Raises EConvertError at a value line (4-10) that is not empty and does
// not convert, or whose value as stored (the Sun flux in Jy) does not fit single precision. The
// message names the file and the line when FileName is given, the record starting at line
// FirstLine: "NoiseMeasurements.txt, line 17: '12x.6' is not a valid floating point value",
// "NoiseMeasurements.txt, line 7: '1e39' is out of range".
TNoiseRecordEntry NoiseRecordEntry(const TNoiseRecordLines& Record,
                                   const QString& FileName = QString(), int FirstLine = 1);

// The database read and converted (ReadNoiseRecords, then NoiseRecordEntry naming the file by its
// name without folder). nullopt when the file does not exist; raises EInOutError as
// ReadNoiseRecords and EConvertError as NoiseRecordEntry do.
std::optional<std::vector<TNoiseRecordEntry>> ReadNoiseEntries(const QString& Database);

// --- Deleting a record ---------------------------------------------------------------------------

// Deletes record Position (from 1, in file order) of the database: the records before it are
// copied unchanged, the ones after it with their number lowered by 1, into Files.Transient;
// then the old Files.Previous is deleted, the database is renamed to Files.Previous and
// Files.Transient to the database. Every step is checked: on a failure the database is left (or
// put back) as it was under its name, Files.Transient is removed, and EInOutError says what
// failed ("cannot rename temp.txt (File access denied)"). Position outside the records, or a
// number line after Position that is not an integer or cannot be lowered by 1, fails in the same
// way before any file is touched.
void DeleteNoiseRecord(const TNoiseDatabaseFiles& Files, int Position);

// Undoes the last deletion: Files.Previous takes the database's place (in one step) and
// Files.Transient is removed. On a failure EInOutError says why, and whatever was in place stays
// (Files.Previous still holds the database before the deletion).
void RestoreNoiseDatabase(const TNoiseDatabaseFiles& Files);

// --- Export --------------------------------------------------------------------------------------

// The export's name for a date: "mmddyy.csv" (month, day, two-digit year).
QString NoiseExportFileName(int Year, int Month, int Day);

// The export's lines: the grid's titles, the units (with "( dB )" for the antenna gain, where
// the grid shows "( dBi )"), then each row's eleven cells joined by ",". A cell holding a comma,
// a double quote or a line break is quoted, its double quotes doubled; other cells stand as the
// grid shows them.
QStringList NoiseExportLines(const std::vector<TNoiseGridRow>& Rows);
