#pragma once
// The objects the sky windows follow: the Moon, the Sun and the fixed radio sources at their
// positions in the program (right ascension in hours, declination in degrees), and the one
// ephemeris computation every tracking tick, table row and culmination sample makes.

#include "Astral.h"
#include "RtlTypes.h"
#include "SkyClock.h"

#include <QString>

// Something in the sky: the Moon, the Sun, or a fixed point (a radio source or a pulsar).
struct TSkyTarget {
    enum TKind { skFixed, skMoon, skSun };
    TKind Kind = skFixed;
    double RightAscension = 0; // hours, fixed points only
    double Declination = 0;    // degrees, fixed points only

    static constexpr TSkyTarget Fixed(double RightAscension, double Declination) {
        return {skFixed, RightAscension, Declination};
    }
};

// The Moon is computed at the echo frequency of the Moon-echo figures, MHz.
inline constexpr double MoonEchoFrequency = 1296.0;

namespace SkyObjects {
inline constexpr TSkyTarget Moon{TSkyTarget::skMoon};
inline constexpr TSkyTarget Sun{TSkyTarget::skSun};
inline constexpr TSkyTarget CygnusA = TSkyTarget::Fixed(19.991, 40.733);
inline constexpr TSkyTarget TaurusA = TSkyTarget::Fixed(5.575, 22.016);
inline constexpr TSkyTarget CassiopeiaA = TSkyTarget::Fixed(23.39, 58.83);
inline constexpr TSkyTarget SagittariusA = TSkyTarget::Fixed(17.768, -28.85);
inline constexpr TSkyTarget Source3C273 = TSkyTarget::Fixed(12.485, 2.0524);
inline constexpr TSkyTarget VirgoA = TSkyTarget::Fixed(12.5137, 12.3831);
inline constexpr TSkyTarget FRB20220912A = TSkyTarget::Fixed(23.151346666666665, 48.7066);
inline constexpr TSkyTarget FRB20201124A = TSkyTarget::Fixed(5.134305553333333, 26.0605556);
inline constexpr TSkyTarget SGR1935 = TSkyTarget::Fixed(19.582133333333335, 21.8967);
} // namespace SkyObjects

// The ephemeris set for the observer (degrees, north and east positive) and the UTC instant,
// with the target computed: Azimuth and Elevation always; for the Moon also MoonDistance,
// Doppler and Degradation at MoonEchoFrequency (0 for the others). Any position and time is
// computed; below the horizon the elevation is negative.
Astral ComputeSkyTarget(const TSkyTarget& Target, double Latitude, double Longitude,
                        std::chrono::sys_seconds Utc);
// Azimuth and elevation alone of the target at a UTC instant, with an ephemeris whose Latitude
// and Longitude the caller has set; the same values as above. One object may serve a whole
// table.
void ComputeSkyDirection(Astral& Sky, const TSkyTarget& Target, std::chrono::sys_seconds Utc);

// --- Rows of the sky tables -------------------------------------------------------------------

// A position at an instant, on both clocks.
struct TSkyRow {
    std::chrono::sys_seconds Utc{};
    std::chrono::local_seconds Local{};
    double Azimuth = 0;   // degrees
    double Elevation = 0; // degrees
    bool operator==(const TSkyRow&) const = default;
};

// A column of a table's list: caption, width in pixels, alignment.
struct TTableColumn {
    const char* Caption;
    int Width;
    TAlignment Alignment;
};

// --- Azimuths as the windows show them ----------------------------------------------------------

// The azimuth runs from 0 up to 360, 360 not included: a value that the display's rounding would
// show as 360 (359.996 with two decimals) is shown as 0, due north, as the horizon test takes it.
QString AzimuthText(const char* Format, double Azimuth);
