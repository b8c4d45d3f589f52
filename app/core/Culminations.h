#pragma once
// The culmination search: the next times an object passes the highest point of its path above
// the observer's horizon. The search samples the ephemeris forward from local midnight at the
// start of the day after today's UTC date: one-minute steps, one-second steps while the object
// is seen rising, ten hours skipped after each culmination. The row of a culmination is the
// first sample past the maximum. Only maxima above the horizon count, so a circumpolar object
// gives its upper culminations only.

#include "SkyObjects.h"

#include <QStringList>

#include <functional>
#include <vector>

inline constexpr int CulminationCount = 30;
// The search gives up after this much searched time without a culmination (after the start or
// the last row): an object that never rises, for example.
inline constexpr std::chrono::days CulminationSearchLimit{366};
inline constexpr char NoCulminationText[] = "No culmination above the horizon within one year";

inline constexpr TTableColumn CulminationColumns[4] = {
    {"Date Time ( UTC )", 231, taLeftJustify},
    {"Date Time ( Local )", 231, taLeftJustify},
    {"Azimuth ( Deg.)", 146, taRightJustify},
    {"Elevation  (Deg.)", 146, taRightJustify},
};

struct TCulminationList {
    std::vector<TSkyRow> Rows; // at most Count, in time order
    bool GaveUp = false;       // the search ended by CulminationSearchLimit
};

// The first local sample of the search: 00:00:00 on the local clock of the day after the UTC
// date of Now.
std::chrono::local_seconds FirstCulminationSample(const TSkyClock& Now);

// Azimuth and elevation (degrees) of the searched object at a UTC instant.
struct TSkyPosition {
    double Azimuth = 0;
    double Elevation = 0;
};
using TSkySampler = std::function<TSkyPosition(std::chrono::sys_seconds Utc)>;
using TSkyRowEvent = std::function<void(const TSkyRow&)>;

// The next Count culminations of Target for the observer (degrees), from the first sample after
// Now, all on Now's offset. OnRow, when set, runs for each row as it is found. Equal elevations
// of consecutive samples move the search on like a change would (one second while rising, else
// one minute), so the search always ends: with Count rows, or when CulminationSearchLimit of
// searched time passes without a culmination (GaveUp). A fixed object whose highest elevation
// lies clearly below the horizon at the observer's latitude gives up at once, as its search
// would after a year.
TCulminationList FindCulminations(const TSkyTarget& Target, double Latitude, double Longitude,
                                  const TSkyClock& Now, int Count = CulminationCount,
                                  const TSkyRowEvent& OnRow = {});
// The same search over any sampled path.
TCulminationList FindCulminations(const TSkySampler& Sample, const TSkyClock& Now,
                                  int Count = CulminationCount, const TSkyRowEvent& OnRow = {});

// The cells of a row: the UTC and local date-time texts (their first 25 characters, the line
// feed included), azimuth and elevation "#0.00".
QStringList CulminationCells(const TSkyRow& Row);
