#include "LocationRecords.h"

#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"
#include "WorkingFiles.h"

#include <charconv>

namespace {
// Fixed-point text with a number of decimals, right-aligned in Width characters (a wider
// number is written whole); '.' whatever the locale.
QString FixedText(double Value, int Decimals, int Width = 0) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, Decimals);
    const QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text.rightJustified(Width, QLatin1Char(' '));
}

// Cuts the last blank-separated word off Text and returns it (empty when none is left).
QString TakeLastWord(QStringView& Text) {
    while (!Text.isEmpty() && Text.back() == QLatin1Char(' '))
        Text.chop(1);
    const qsizetype start = Text.lastIndexOf(QLatin1Char(' ')) + 1;
    const QString word = Text.mid(start).toString();
    Text.truncate(start);
    return word;
}
} // namespace

QString PaddedLocationName(const QString& Name) {
    return Name.leftJustified(LocationNameWidth, QLatin1Char(' '));
}

QStringList FormatLocationRecord(const TLocationRecord& Record) {
    return {PaddedLocationName(Record.Name) + FixedText(Record.Latitude, 4, 12) +
                FixedText(Record.Longitude, 4, 12),
            FixedText(Record.LatitudeDeg, 0),
            FixedText(Record.LatitudeMin, 0),
            FixedText(Record.LatitudeSec, 0),
            Record.LatitudeHemisphere,
            FixedText(Record.LongitudeDeg, 0),
            FixedText(Record.LongitudeMin, 0),
            FixedText(Record.LongitudeSec, 0),
            Record.LongitudeHemisphere,
            Record.Locator};
}

TLocationRecord ParseLocationRecord(const QStringList& Lines) {
    const auto line = [&Lines](int number) { return Lines.value(number - 1); };
    TLocationRecord record;

    const QString first = line(1);
    QStringView rest(first);
    const QString longitude = TakeLastWord(rest);
    const QString latitude = TakeLastWord(rest);
    while (!rest.isEmpty() && rest.back() == QLatin1Char(' '))
        rest.chop(1);
    record.Name = PaddedLocationName(rest.toString());
    record.Latitude = StrToFloat(latitude);
    record.Longitude = StrToFloat(longitude);

    record.LatitudeDeg = StrToFloat(line(2));
    record.LatitudeMin = StrToFloat(line(3));
    record.LatitudeSec = StrToFloat(line(4));
    record.LatitudeHemisphere = line(5);
    record.LongitudeDeg = StrToFloat(line(6));
    record.LongitudeMin = StrToFloat(line(7));
    record.LongitudeSec = StrToFloat(line(8));
    record.LongitudeHemisphere = line(9);
    record.Locator = line(10);
    return record;
}

std::optional<QStringList> ReadStoredLocationLines(const QString& FileName) {
    TTextFile file(FileName);
    try {
        file.Reset();
    } catch (const EInOutError&) {
        return std::nullopt;
    }
    const QLatin1String marker(SettingsLocationsLine);
    bool found = false;
    while (!found && !file.Eof())
        found = file.ReadLn() == marker;
    if (!found)
        return std::nullopt;
    QStringList lines;
    while (!file.Eof())
        lines << file.ReadLn();
    return lines;
}

QStringList LocationListEntries(const QStringList& LocationLines) {
    QStringList entries;
    for (qsizetype first = 0; first < LocationLines.size(); first += LocationRecordLines)
        entries << LocationLines[first];
    entries << QString();
    return entries;
}
