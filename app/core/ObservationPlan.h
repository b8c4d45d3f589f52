#pragma once
// The window-free part of the observation plan and its two planners: the eleven fixed objects
// and the texts of the plan's cells (hourly positions above the radio horizon, date, frequency,
// pulsar S/N).
//
// Times are the two clocks of SkyClock. A table of instants takes the local instant it starts at
// and the offset (UTC minus local time) that the clock reading at its start gave; the same
// offset serves every instant of the table, also across a change of daylight time.

#include "BandView.h"
#include "RadioHorizon.h"
#include "SkyObjects.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

// The fixed objects, by code 1..11: the plan's rows 1-11 and the drift-scan rows in this order,
// the tracking planner's columns 1-11.
struct TPlanObject {
    const char* Name;      // plan and drift-scan row name
    const char* Header;    // tracking planner's column header
    TSkyTarget Target;     // as the planners compute it
    TSkyTarget PlanTarget; // as the plan computes it (FRB 20220912A at a rounded position)
    int ColumnWidth = 0;   // tracking planner's column width, pixels
};
inline constexpr int PlanObjectCount = 11;
extern const std::array<TPlanObject, PlanObjectCount> PlanObjects; // code c at c - 1

// The observer, decimal degrees, north and east positive.
struct TObserver {
    double Latitude = 0;
    double Longitude = 0;
};

// Whole degrees as the tables show them: rounded, halves away from zero.
int RoundDegrees(double Degrees);
// An azimuth in whole degrees, 0 to 359: one that rounds to 360 is 0 (AzimuthText).
int WholeAzimuth(double Azimuth);

// A plan cell: rounded azimuth + ":" + rounded elevation when that position is above the
// horizon ("247:12" for 247.4, 11.6; "0:22" for 359.6, 22.1), else empty.
QString PlanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation);

// The 24 hourly cells of one plan row: hour h is LocalMidnight + h hours on the local clock, its
// UTC by Offset (UTC minus local time; TSkyClock::Offset).
std::array<QString, 24> PlanRowCells(const TSkyTarget& Target, const TObserver& Observer,
                                     const TRadioHorizon& Horizon,
                                     std::chrono::local_seconds LocalMidnight,
                                     std::chrono::seconds Offset);

// The plan's date: the UTC date of the clock reading Utc plus DayOffset days, and its text
// "month/day/year" without leading zeros ("12/3/2024").
QDate PlanDate(std::chrono::sys_seconds Utc, int DayOffset);
QString PlanDateText(const QDate& Date);
// The frequency label: general decimal form, up to 15 significant digits ("1420", "1420.4").
QString PlanFrequencyText(double Frequency);
// The S/N cell: "#0"; empty for a value that is not a finite number.
QString PlanSnrText(double Snr);

// Column headers of the plan grid: "Object", "Detection", "S/N", then "   00" .. "   23".
inline constexpr int PlanColumnCount = 27;
inline constexpr int PlanFirstHourColumn = 3;
inline constexpr int PlanFixedRowCount = 12; // header and the eleven fixed objects
QString PlanHeaderText(int Column);
// The layout's column widths, 90, 60, 30, then 40: the least each column gets; the window widens
// a column to its widest text in the grid's font.
int PlanColumnWidth(int Column);
// The widest usual hour cell, which sets the hour columns' width at the least, so that they keep
// one width from day to day.
inline constexpr char PlanHourCellSample[] = "000:00";

// --- Pulsar rows ----------------------------------------------------------------------------

// The number of pulsar rows of the plan: TableRows, the rows in use of the band the pulsar table
// was copied for (TableBand), when Frequency lies in that band; none when the frequency lies in
// no band or the table holds another band's pulsars.
int PlanPulsarCount(double Frequency, TPulsarBand TableBand, int TableRows);

// A pulsar's row from a row of the pulsar table (BandRowValues values in band-table column
// order): its name in Names, its position and its expected S/N with the band's flux density
// (FluxColumn) and the station's figures.
struct TPlanPulsar {
    QString Name;
    TSkyTarget Target; // right ascension in hours
    double Snr = 0;
};
TPlanPulsar PlanPulsarOf(const double* TableRow, TBandColumn FluxColumn,
                         const std::vector<QString>& Names, const TSnrFigures& Figures);
