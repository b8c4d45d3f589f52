#pragma once
// Settings of this build of the program: its name, release and title line, and the
// observer location that a first run starts from.

#include "SorvanVersion.h"

#include <QString>

inline constexpr char ProgramName[] = "Sorvan";
inline constexpr char ProgramRelease[] = SORVAN_RELEASE; // project(Sorvan VERSION ...)
// The day of this release: the title line shows it, and the release history heads the release
// with it and with ProgramRelease (ReleaseHistoryWindow.cpp).
inline constexpr char ProgramReleaseDate[] = "2026-04-18";

// The main window's caption.
inline QString ProgramTitleLine() {
    return QStringLiteral("%1  %2  -  Pulsar detectability and radio sky tracking  (released %3)")
        .arg(QLatin1String(ProgramName), QLatin1String(ProgramRelease),
             QLatin1String(ProgramReleaseDate));
}

// The location a first run installs: the Dwingeloo radio telescope, given once in each of the
// notations the program keeps (the decimal values are those of the degrees, minutes and
// seconds; the locator is that of the decimal position).
struct TDefaultLocation {
    const char* Name;
    double Latitude;  // decimal degrees, north positive
    double Longitude; // decimal degrees, east positive
    double LatitudeDeg, LatitudeMin, LatitudeSec;
    const char* LatitudeHemisphere;
    double LongitudeDeg, LongitudeMin, LongitudeSec;
    const char* LongitudeHemisphere;
    const char* Locator;
};

inline constexpr TDefaultLocation DefaultLocation{
    "Default", 52.811944, 6.396389, 52, 48, 43, "N", 6, 23, 47, "E", "JO32ET74"};
