#pragma once
// The selected pulsar's tracking and visibility tables: where it stands in the sky at regular
// instants from now on, for the next 24 hours or for one month, every instant (tracking) or only
// those with the pulsar above the horizon (visibility). The rows are computed here; the main
// window's buttons put them into the list window.

#include "SkyObjects.h"

#include <QStringList>

#include <optional>
#include <vector>

// One of the four tables.
struct TPulsarTableSpec {
    const char* Caption;       // the list window's caption
    const char* Title;         // its title line, followed by the pulsar's name
    int Instants;              // instants computed: t0, t0 + Step, ...
    std::chrono::seconds Step; // between instants
    bool VisibleOnly;          // list only the instants with elevation > 0
};

inline constexpr TPulsarTableSpec Tracking24h{"24h Pulsar tracking",
                                              "Next 24 hours Pulsar full tracking table : ", 48,
                                              std::chrono::minutes{30}, false};
inline constexpr TPulsarTableSpec TrackingMonth{"1 Month Pulsar tracking",
                                                "1 Month Pulsar full tracking table : ", 720,
                                                std::chrono::hours{1}, false};
inline constexpr TPulsarTableSpec Visibility24h{"24h Pulsar visibility",
                                                "Next 24 hours Pulsar visibility : ", 48,
                                                std::chrono::minutes{30}, true};
inline constexpr TPulsarTableSpec VisibilityMonth{
    "1 Month Pulsar visibility", "1 Month Pulsar visibility : ", 720, std::chrono::hours{1}, true};

inline constexpr TTableColumn PulsarTableColumns[4] = {
    {"Date Time ( UTC )", 200, taRightJustify},
    {"Date Time ( Local )", 200, taRightJustify},
    {"Azimuth ( Deg.)", 110, taRightJustify},
    {"Elevation  (Deg.)", 110, taRightJustify},
};

// The instants of a table one at a time, for a fixed point (right ascension in hours,
// declination in degrees) seen by the observer (degrees, used as they are): the instants
// Start.Local + k Step, k = 0 .. Instants - 1, on UTC by Start's offset throughout.
class TPulsarTableInstants {
public:
    TPulsarTableInstants(const TPulsarTableSpec& Table, const TSkyClock& Start, double Latitude,
                         double Longitude, double RightAscension, double Declination);
    bool Done() const { return FNext >= FTable.Instants; }
    // Computes the next instant (not Done()): its row when the table lists it, else nullopt.
    std::optional<TSkyRow> Next();

private:
    TPulsarTableSpec FTable;
    TSkyClock FStart;
    double FLatitude, FLongitude;
    TSkyTarget FPulsar;
    int FNext = 0;
};

// The rows of a whole table (TPulsarTableInstants).
std::vector<TSkyRow> PulsarTableRows(const TPulsarTableSpec& Table, const TSkyClock& Start,
                                     double Latitude, double Longitude, double RightAscension,
                                     double Declination);

// The cells of a row: UTC and local date-time texts, azimuth "##.00", elevation "#0.00".
QStringList PulsarTableCells(const TSkyRow& Row);
