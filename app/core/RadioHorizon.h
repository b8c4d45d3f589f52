#pragma once
// The station's radio horizon: twelve azimuth sectors, each with the lowest elevation at which
// the station receives, the test of a position against it, and its file (HorizonFile).
//
// The file holds exactly 25 lines, one decimal integer each: lines 1-13 the sector limits 0 to
// 12, lines 14-25 the minimum elevations of sectors 1 to 12; CR LF between the lines and none
// after the last.

#include <QString>

#include <array>

inline constexpr int HorizonSectorCount = 12;

struct TRadioHorizon {
    // Sector k (1..12) spans the azimuths from limit k-1 (inclusive) to limit k (exclusive),
    // degrees.
    std::array<int, HorizonSectorCount + 1> HorizonAzimuthLimits{0,   30,  60,  90,  120, 150, 180,
                                                                 210, 240, 270, 300, 330, 360};
    // The minimum elevation of sector k at index k - 1, degrees.
    std::array<int, HorizonSectorCount> HorizonMinElevations{};

    // True when some sector holds the azimuth and the elevation reaches that sector's minimum
    // (every sector is tried). Azimuth and elevation are whole degrees; an azimuth of 360 is
    // due north and is tested as 0.
    bool AboveRadioHorizon(int Azimuth, int Elevation) const;

    bool operator==(const TRadioHorizon&) const = default;
};

// Reads a horizon file into Horizon. False, Horizon untouched, when the file cannot be opened
// or read (a pipe, a link another account put in a shared folder, a line over MaxLineBytes).
// A line that is not an integer, or a missing line, raises the platform's EConvertError
// ("'text' is not a valid integer value") and leaves Horizon untouched.
bool ReadHorizonFile(const QString& FileName, TRadioHorizon& Horizon);

// Writes the horizon as a 25-line file; the file is replaced only once written whole.
// EInOutError when it cannot be written.
void WriteHorizonFile(const QString& FileName, const TRadioHorizon& Horizon);
