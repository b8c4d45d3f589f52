#pragma once
// The view of one catalogue band through which the calculation, the sorting window and the plan
// window reach it, and the band computations of CALCULATE: flat copies, ordering, expected S/N,
// the list of detectable pulsars and the rows of the full pulsar list.
//
// The main window owns the storage (tables, counts, names, flat copies) and hands out views
// (TForm1::BandView); the computations here need no window.

#include "PulsarCatalogue.h"

#include <QString>
#include <QStringList>

#include <vector>

class Astral;
class TMatrix;

// A flat copy holds FlatBandRows rows of BandRowValues values, in band-table column order
// (value c - 1 of a row is column c).
inline constexpr int BandRowValues = 12;
inline constexpr int FlatBandRows = 5000;

// One catalogue band. The pointers stay valid while the owner lives; a default view is no band.
struct TBandView {
    TPulsarBand Band = pbNone;
    TMatrix* Table = nullptr;                    // 20 x 5000, rows 1..Count in use
    int Count = 0;                               // pulsars in the band
    const std::vector<QString>* Names = nullptr; // name of pulsar n at n - 1
    std::vector<double>* Flat = nullptr;         // flat copy, FlatBandRows rows
    TBandColumn FluxColumn = bcNone;             // the band's flux column

    explicit operator bool() const { return Band != pbNone; }
    // The rows of the band that a flat copy holds: Count within 0..FlatBandRows.
    int RowsInUse() const;
};

// What a pulsar's expected S/N needs of the station: bandwidth in kHz, integration time in s,
// effective aperture in m2, system temperature in K.
struct TSnrFigures {
    double IntegrationBandwidth = 0;
    double IntegrationTime = 0;
    double EffectiveAperture = 0;
    double SystemTemperature = 0;

    // Flux in mJy, W50 in ms, P0 in s (ExpectedPulsarSnr).
    double ExpectedSnr(double Flux, double W50, double P0) const;
};

// Copies every row of the band's table (all FlatBandRows rows, twelve columns) to its flat copy.
void CopyBandToFlat(const TBandView& Band);
// Orders rows 1..Count of the band's table by Column, whole rows moving together.
void OrderBandRows(const TBandView& Band, int Column, bool Ascending);
// Column 9 of rows 1..Count := the row's expected S/N in the band's flux column.
void StoreBandExpectedSnr(const TBandView& Band, const TSnrFigures& Figures);

// The name of pulsar Number (its integer part) in Names; empty for a number without a name.
QString BandPulsarName(const std::vector<QString>& Names, double Number);

// Which pulsars the main list shows.
struct TListFilter {
    double MinimumFlux = 0; // mJy: the flux must exceed it (the minimum detectable signal)
    double SnThreshold = 0; // the expected S/N must exceed it
    bool WidthTest = true;  // W50 must be positive
    TSnrFigures Figures;
};

struct TPulsarListing {
    QStringList Names;     // listed pulsars, in table order
    std::vector<int> Rows; // their row (from 0) in the flat table
    // The position (RA hours, Dec degrees) of the last pulsar tested against the horizon.
    bool HorizonTested = false;
    double LastRA = 0;
    double LastDec = 0;
};

// The pulsars among the first Rows rows of Flat (a flat band table) whose flux in FluxColumn
// and expected S/N pass Filter; with Horizon (set to the observer and the instant) also above
// the horizon. Names gives the name of each pulsar number.
TPulsarListing ListDetectablePulsars(const std::vector<double>& Flat, int Rows,
                                     TBandColumn FluxColumn, const std::vector<QString>& Names,
                                     const TListFilter& Filter, Astral* Horizon);

// The thirteen texts of line Index of the full pulsar list from a flat row: the line number,
// name, RAJD, DECJD, DM, W50, S400, S1400, S3000, P0, distance, age and expected S/N; a
// missing flux or age reads "*".
QStringList FullListRowTexts(int Index, const double* Row, const QString& Name);
