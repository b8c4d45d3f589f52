// The culmination search.

#include "Culminations.h"

#include "RtlNumText.h"

#include <cmath>

namespace {
// What the search has seen of the object above the horizon.
enum TPhase {
    phFalling,    // not rising: one-minute steps
    phRising,     // seen rising: one-second steps up to the maximum
    phStart,      // no sample above the horizon yet
    phFirstAbove, // one sample above the horizon, no direction yet
};
constexpr std::chrono::minutes MinuteStep{1};
constexpr std::chrono::seconds RisingStep{1};
constexpr std::chrono::hours SkipAfterCulmination{10};

// A fixed object's highest elevation is 90 - |latitude - declination| degrees. When that lies
// below the horizon by more than this margin, the object never rises: the margin covers the
// precession and nutation of a position carried from J2000 to any date within this century and
// the next, and a year of search.
constexpr double NeverRisesMargin = 1.0; // degrees

bool NeverRises(const TSkyTarget& Target, double Latitude) {
    return Target.Kind == TSkyTarget::skFixed &&
           90 - std::abs(Latitude - Target.Declination) < -NeverRisesMargin;
}
} // namespace

std::chrono::local_seconds FirstCulminationSample(const TSkyClock& Now) {
    // The date after today's UTC date, started on the local clock.
    return LocalStartOfDate(DateOf(StartOfNextDay(Now.Utc)));
}

TCulminationList FindCulminations(const TSkyTarget& Target, double Latitude, double Longitude,
                                  const TSkyClock& Now, int Count, const TSkyRowEvent& OnRow) {
    if (Count > 0 && NeverRises(Target, Latitude)) // what a year of search would end with
        return {{}, true};
    const TSkySampler sample = [&](std::chrono::sys_seconds utc) {
        const Astral sky = ComputeSkyTarget(Target, Latitude, Longitude, utc);
        return TSkyPosition{sky.Azimuth, sky.Elevation};
    };
    return FindCulminations(sample, Now, Count, OnRow);
}

TCulminationList FindCulminations(const TSkySampler& Sample, const TSkyClock& Now, int Count,
                                  const TSkyRowEvent& OnRow) {
    TCulminationList list;
    std::chrono::local_seconds t = FirstCulminationSample(Now);
    std::chrono::local_seconds searchedFrom = t;
    TPhase phase = phStart;
    double previous = 0; // elevation of the previous sample above the horizon
    while (static_cast<int>(list.Rows.size()) < Count) {
        if (t - searchedFrom > CulminationSearchLimit) {
            list.GaveUp = true;
            break;
        }
        const TSkyPosition sky = Sample(Now.UtcOf(t));
        const double e = sky.Elevation;
        if (e <= 0) {
            t += MinuteStep;
            continue;
        }
        switch (phase) {
        case phRising:
            if (e < previous) { // the maximum has just passed: this sample is the row
                const TSkyRow row{Now.UtcOf(t), t, sky.Azimuth, e};
                list.Rows.push_back(row);
                if (OnRow)
                    OnRow(row);
                searchedFrom = t;
                phase = phFalling;
                t += SkipAfterCulmination;
            } else { // higher, or equal: still rising
                t += RisingStep;
            }
            break;
        case phFalling:
            if (e > previous)
                phase = phRising;
            t += MinuteStep;
            break;
        case phFirstAbove:
            phase = e > previous ? phRising : phFalling;
            t += MinuteStep;
            break;
        case phStart:
            phase = phFirstAbove;
            t += MinuteStep;
            break;
        }
        previous = e;
    }
    return list;
}

QStringList CulminationCells(const TSkyRow& Row) {
    return {ClockText(Row.Utc).left(25), ClockText(Row.Local).left(25),
            AzimuthText("#0.00", Row.Azimuth), FormatFloat("#0.00", Row.Elevation)};
}
