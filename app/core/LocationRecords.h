#pragma once
// The stored observer locations of the settings file "SorvanDB.txt": after the line
// "SORVAN LOCATIONS :" come records of ten lines each, in the order they were added.
//
//   1   name padded with blanks to 16 characters (a longer name whole), then the decimal
//       latitude and longitude, each right-aligned in 12 characters with 4 decimals
//   2-4 latitude degrees, minutes, seconds (whole numbers)
//   5   latitude hemisphere letter "N" or "S"
//   6-8 longitude degrees, minutes, seconds (whole numbers)
//   9   longitude hemisphere letter "E" or "W"
//   10  Maidenhead locator

#include <QString>
#include <QStringList>

#include <optional>

inline constexpr int LocationRecordLines = 10;
inline constexpr int LocationNameWidth = 16;

struct TLocationRecord {
    QString Name;         // as stored: padded to LocationNameWidth, a longer name whole
    double Latitude = 0;  // decimal degrees, north positive
    double Longitude = 0; // decimal degrees, east positive
    double LatitudeDeg = 0;
    double LatitudeMin = 0;
    double LatitudeSec = 0;
    QString LatitudeHemisphere;
    double LongitudeDeg = 0;
    double LongitudeMin = 0;
    double LongitudeSec = 0;
    QString LongitudeHemisphere;
    QString Locator;
};

// The name padded with blanks to LocationNameWidth characters; a longer name stays whole.
QString PaddedLocationName(const QString& Name);

// The ten lines of a record (Name is padded here when it is shorter than the width).
QStringList FormatLocationRecord(const TLocationRecord& Record);

// A record from its lines; missing lines read as empty text. The two numbers of the first line
// are its last two words and the name is what comes before them, so names of any length read
// back. Raises EConvertError when a number does not convert.
TLocationRecord ParseLocationRecord(const QStringList& Lines);

// The lines that follow "SORVAN LOCATIONS :" in a settings file, each read whole; nullopt
// when the file cannot be opened or has no such line.
std::optional<QStringList> ReadStoredLocationLines(const QString& FileName);

// The entries of the location list for those lines: the first line of each record, then one
// empty entry that stands for no location.
QStringList LocationListEntries(const QStringList& LocationLines);
