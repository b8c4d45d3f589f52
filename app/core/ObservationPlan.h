#pragma once
// The window-free part of the observation plan and its two planners: the eleven fixed objects,
// the ephemeris of one object at one UTC instant, and the texts of the plan's cells (hourly
// positions above the radio horizon, date, frequency, pulsar S/N).
//
// Times: a table of instants takes the local date it covers and the bias in minutes that the
// UTC convention read when the table started (UTC = local time + bias); the same bias serves
// every instant of the table, also across a change of daylight time.

#include "RadioHorizon.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

class Astral;

// The fixed objects, by code 1..11: the plan's rows 1-11 and the drift-scan rows in this order,
// the tracking planner's columns 1-11.
struct TSkyObject {
    int Code = 0;              // 1 Moon, 2 Sun, 3..11 fixed sky points
    const char* Name;          // plan and drift-scan row name
    const char* Header;        // tracking planner's column header
    double RightAscension = 0; // hours (fixed points; 0 for the Moon and the Sun)
    double PlanRightAscension = 0; // hours, as the plan gives it (rounded for FRB 20220912A)
    double Declination = 0;    // degrees
    int ColumnWidth = 0;       // tracking planner's column width, pixels
};
inline constexpr int SkyObjectCount = 11;
extern const std::array<TSkyObject, SkyObjectCount> SkyObjects; // object of code c at c - 1

// What one row of a table computes: the Moon (code 1, at 1296 MHz), the Sun (code 2) or the
// fixed point RightAscension (hours), Declination (degrees) (any other code; pulsars use 0).
struct TSkyTarget {
    int Code = 0;
    double RightAscension = 0;
    double Declination = 0;
};
inline constexpr double PlanMoonFrequency = 1296.0; // MHz

// The observer, decimal degrees, north and east positive.
struct TObserver {
    double Latitude = 0;
    double Longitude = 0;
};

// Sets the six UTC fields of Astral to the instant Seconds after 00:00 UTC of Day (Seconds
// may be negative or exceed a day; the date carries over).
void SetAstralUtcSeconds(Astral& Ephemeris, const QDate& Day, std::int64_t Seconds);
// Computes Target with Astral, whose position and time are set; fills Azimuth and Elevation.
void ComputeSkyTarget(Astral& Ephemeris, const TSkyTarget& Target);

// Whole degrees as the tables show them: rounded, halves away from zero.
int RoundDegrees(double Degrees);

// A plan cell: rounded azimuth + ":" + rounded elevation when that position is above the
// horizon ("247:12" for 247.4, 11.6), else empty.
QString PlanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation);

// The 24 hourly cells of one plan row: hour h is local h:00 of Date, its UTC local + BiasMinutes.
std::array<QString, 24> PlanRowCells(const TSkyTarget& Target, const TObserver& Observer,
                                     const TRadioHorizon& Horizon, const QDate& Date,
                                     int BiasMinutes);

// The plan's date: today's UTC date plus DayOffset days, and its text "month/day/year" without
// leading zeros ("12/3/2024").
QDate PlanDate(const QDate& TodayUtc, int DayOffset);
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
int PlanColumnWidth(int Column); // 90, 60, 30, then 40
