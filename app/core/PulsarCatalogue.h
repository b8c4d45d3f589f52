#pragma once
// The pulsar catalogue "ATNF.csv" and the three band tables built from it.
//
// The catalogue is a semicolon-separated file: line 1 "Catalogue Version: " and the version,
// line 2 the header "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;", line 3 units
// (not read), then one pulsar a line. A value of -900 or less is missing (written -999.99).
// Imported by a data table with column names from line 1, data row r is file line r + 1, so
// the first pulsar is data row 3.
//
// A band table (a TMatrix, indices from 1) holds one row per pulsar whose entry allows an
// expected S/N in its band, in catalogue order, with these columns:
//   1 RAJD (deg)  2 DECJD (deg)  3 DM  4 W50 (ms)  5 S400 (mJy)  6 S1400 (mJy)  7 P0 (s)
//   8 pulsar number n (its row at import, kept through later sorting)
//   9 expected S/N (-1 until calculated)  10 DIST (kpc)  11 AGE (years)  12 S3000 (mJy)
// and the band's name list holds the name of pulsar n at index n - 1, so a row's name is found
// through column 8 whatever order the table is in.

#include <QString>
#include <QStringList>

#include <vector>

class TMatrix;

// The three catalogue bands, around 400, 1400 and 3000 MHz; pbNone is no band.
enum TPulsarBand { pbNone, pb400, pb1400, pb3000 };

// Band-table columns (bcNone: no column).
enum TBandColumn {
    bcNone = 0,
    bcRAJD = 1,
    bcDECJD = 2,
    bcDM = 3,
    bcW50 = 4,
    bcS400 = 5,
    bcS1400 = 6,
    bcP0 = 7,
    bcPulsarNumber = 8,
    bcExpectedSnr = 9,
    bcDist = 10,
    bcAge = 11,
    bcS3000 = 12
};

// The band table's flux column of a band: bcS400, bcS1400, bcS3000; bcNone for pbNone.
TBandColumn PulsarBandFluxColumn(TPulsarBand Band);

// The last data row the band scans read: each band holds at most 4997 pulsars (rows 3 to 4999).
inline constexpr int LastCatalogueRow = 4999;

// The numbers of one catalogue line, by field.
struct TCataloguePulsar {
    double Number = 0; // running number of the line; 0 (or empty) ends the scans
    double RAJD = 0;
    double DECJD = 0;
    double P0 = 0;
    double DM = 0;
    double W50 = 0;
    double S400 = 0;
    double S1400 = 0;
    double S3000 = 0;
    double Dist = 0;
    double Age = 0;
};

// The fields of data row Row of the imported catalogue (cells out of the table read 0).
TCataloguePulsar CataloguePulsarOfRow(const TMatrix& NumericData, int Row);

// Whether a pulsar's entry is complete enough for an expected S/N in the band: position, a
// period longer than its pulse width, a positive width and flux in the band, and a dispersion
// measure (any value at 400 MHz, a positive one in the other bands). pbNone accepts none.
bool BandAcceptsPulsar(TPulsarBand Band, const TCataloguePulsar& Pulsar);

// The longest version the program takes from a catalogue's version line.
inline constexpr int CatalogueVersionLength = 16;

// A version as the catalogue file keeps it: its first CatalogueVersionLength characters. A
// published version is compared with the loaded one in this form.
QString KeptCatalogueVersion(QStringView Version);

// The catalogue version that a version line names: the first word after "Catalogue Version: "
// (up to a blank or a control character), at most CatalogueVersionLength characters of it.
// Empty when the line does not begin with "Catalogue Version: ".
QString CatalogueVersionOfLine(const QString& FirstLine);

// Why the lines of a file are not a catalogue, as the user reads it: the file is empty, its
// first line is no version line, or its second line is not the header (blanks around it
// allowed). Empty when the file begins as a catalogue does.
QString CatalogueLinesFault(const QStringList& Lines);

// The lines of the catalogue file (Lines[0] is line 1), decoded as the data table's CSV import
// decodes them: UTF-8 and UTF-16 files with a byte-order mark as such, any other file one byte
// a character. Lines end at a line feed, a carriage return before it dropped; a last line
// without one counts. The file is decoded as it is read (ReadDecodedTextLines, RtlTextLines.h),
// never held whole. Raises EInOutError when the file cannot be opened or read, or holds a line
// of more than MaxLineBytes bytes, its end not counted ("Line too long").
QStringList ReadCatalogueLines(const QString& FileName);

// Fills a band table and its name list from the imported catalogue (NumericData) and the
// file's lines (Lines[0] is line 1). Rows from 1 are written in catalogue order; Names[n - 1]
// gets the NAME field of pulsar n (Names must hold at least 4997 entries). The scan runs from
// data row 3 up to LastCatalogueRow and stops after the first row whose running number reads
// 0. Returns the number of pulsars written.
int ScanCatalogueBand(TPulsarBand Band, const TMatrix& NumericData, const QStringList& Lines,
                      TMatrix& BandTable, std::vector<QString>& Names);
