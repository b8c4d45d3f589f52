#pragma once
// Zones and instants of the sky tests: the zone one hour east of Greenwich with daylight time
// from the last Sunday of March 02:00 to the last Sunday of October 03:00, the same zone
// without daylight rules, and UTC instants by their calendar fields.

#include "OsTimeZone.h"
#include "RtlDateTime.h"
#include "SkyClock.h"

inline TTimeZoneInformation CentralEuropeanZoneInformation() {
    TTimeZoneInformation zone;
    zone.Bias = -60;
    zone.DaylightBias = -60;
    zone.StandardName = "W. Europe Standard Time";
    zone.DaylightName = "W. Europe Daylight Time";
    zone.DaylightDate = {3, 5, 0, 2, 0};
    zone.StandardDate = {10, 5, 0, 3, 0};
    return zone;
}

inline TTimeZoneInformation ZoneInformationWithoutRules() {
    TTimeZoneInformation zone;
    zone.Bias = -60;
    zone.StandardName = "W. Europe Standard Time";
    return zone;
}

inline std::chrono::sys_seconds UtcSeconds(int year, int month, int day, int hour, int minute,
                                           int second) {
    return ClockSecondsOf(EncodeDateTime(year, month, day, hour, minute, second, 0));
}

// The clock as it reads at a UTC instant in the central European zone.
inline TSkyClock CentralEuropeanClockAt(int year, int month, int day, int hour, int minute = 0,
                                        int second = 0) {
    return SkyClockAt(UtcSeconds(year, month, day, hour, minute, second),
                      TRuleTimeZone(CentralEuropeanZoneInformation()));
}
