#pragma once
// The clock of sky tracking and its zone texts. Every ephemeris computation of the sky windows
// is given a UTC instant; whatever is labelled local shows the computer's wall clock; a table of
// future instants reads the zone once, at its start, and keeps that offset for all its rows,
// whether or not daylight time begins or ends within the table.

#include "OsTimeZone.h"

#include <QDate>
#include <QString>

#include <chrono>

class Astral;

// Instants are whole seconds of two types that do not mix: std::chrono::sys_seconds for UTC and
// std::chrono::local_seconds for the local wall clock (its calendar fields are the wall clock's).
// They meet only in UtcOf and LocalOf below, with an offset of UTC minus local time, and through
// calendar dates (a date picked on one clock and started on the other).

// The UTC instant of a wall-clock reading, and the reverse, with an offset (UTC minus local).
constexpr std::chrono::sys_seconds UtcOf(std::chrono::local_seconds Local,
                                         std::chrono::seconds Offset) {
    return std::chrono::sys_seconds{Local.time_since_epoch() + Offset};
}
constexpr std::chrono::local_seconds LocalOf(std::chrono::sys_seconds Utc,
                                             std::chrono::seconds Offset) {
    return std::chrono::local_seconds{Utc.time_since_epoch() - Offset};
}

// One reading of the clock: the instant on both clocks and the zone state at that instant.
struct TSkyClock {
    std::chrono::sys_seconds Utc{};
    std::chrono::local_seconds Local{};
    TTimeZoneState ZoneState = tzsUnknown;
    TTimeZoneInformation Zone;

    // UTC minus local time: 60 Bias, plus 60 DaylightBias while daylight time is in force.
    std::chrono::seconds Offset() const {
        return Utc.time_since_epoch() - Local.time_since_epoch();
    }
    // The UTC instant of a local clock reading, with this reading's offset.
    std::chrono::sys_seconds UtcOf(std::chrono::local_seconds local) const {
        return ::UtcOf(local, Offset());
    }
};

// Reads the run time's clock (Now(), UTC, cut to whole seconds) and the zone the program uses
// (CurrentTimeZone()) once.
TSkyClock ReadSkyClock();
// The reading at a UTC instant in a zone: the local clock is UTC minus the zone's bias at that
// instant (plus its daylight bias while daylight time is in force; the bias alone for a zone
// without daylight rules).
TSkyClock SkyClockAt(std::chrono::sys_seconds Utc, const TTimeZone& Zone);

// The run time's TDateTime (days since 1899-12-30, UTC) in whole seconds, the fraction of a
// second cut off after rounding to the millisecond.
std::chrono::sys_seconds ClockSecondsOf(double DateTime);

// Calendar fields of a clock reading on its own clock.
struct TClockFields {
    int Year = 1970;
    int Month = 1; // 1 to 12
    int Day = 1;   // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};
TClockFields ClockFieldsOf(std::chrono::sys_seconds Utc);
TClockFields ClockFieldsOf(std::chrono::local_seconds Local);
// 00:00:00 of the day after Utc's date.
std::chrono::sys_seconds StartOfNextDay(std::chrono::sys_seconds Utc);

// 00:00:00 of a date on either clock.
std::chrono::sys_seconds UtcStartOfDate(const QDate& Date);
std::chrono::local_seconds LocalStartOfDate(const QDate& Date);
// The date of a clock reading on its own clock.
QDate DateOf(std::chrono::sys_seconds Utc);
QDate DateOf(std::chrono::local_seconds Local);

// Sets the ephemeris's six UTC inputs (second, minute, hour, day 1-31, month 0-11, years since
// 1900) from a UTC instant.
void SetAstralTime(Astral& Sky, std::chrono::sys_seconds Utc);

// The standard date-time text of a reading, "Fri Feb 21 10:00:00 2025" and a line feed (English
// abbreviations, the day of month right-aligned in three places).
QString ClockText(std::chrono::sys_seconds Utc);
QString ClockText(std::chrono::local_seconds Local);

// The tracking ephemeris cannot place an observer exactly on the equator or the Greenwich
// meridian: a latitude or longitude of exactly 0.0 is moved to 1e-7 (in place, for good).
void NudgeObserverPosition(double& Latitude, double& Longitude);

// --- Zone texts ---------------------------------------------------------------------------------

// The main window's zone line: "Current Time Zone Name : " and the standard name + " (Not DST)"
// or the daylight name + " (DST)"; in any other state the default text below.
inline constexpr char ZoneNotSetText[] = "PC 'Set time zone automatically' is disabled";
QString ZoneStateText(TTimeZoneState State, const TTimeZoneInformation& Zone);

// The note under a tracking table for the zone state at its start; empty when neither standard
// nor daylight time is in force (a zone without daylight rules: there is nothing to assume).
QString TableDaylightNote(TTimeZoneState State);

// The zone texts of the culminations window. A zone without daylight rules (month 0) has no
// start or end text to build: both read DaylightNotUsedText.
inline constexpr char DaylightNotUsedText[] = "Daylight Saving is not used in this time zone";
QString DaylightStartText(const TTimeZoneInformation& Zone); // "Daylight Saving starts on the ..."
QString DaylightEndText(const TTimeZoneInformation& Zone);   // "Daylight Saving ends on the ..."
QString ZoneBiasText(const TTimeZoneInformation& Zone);      // "Current time Zone Bias : -1 hours"
// "Current Time Zone Name: " + name + " (Not DST)" / " (DST)"; empty in any other state.
QString CulminationZoneNameText(TTimeZoneState State, const TTimeZoneInformation& Zone);
// The culminations window's note (its own spelling); empty in any other state.
QString CulminationDaylightNote(TTimeZoneState State);
