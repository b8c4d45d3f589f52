// Fuzz target: the stored observer locations of the settings file: the lines
// after "SORVAN LOCATIONS :", the location list and every record parsed.

#include "FuzzTarget.h"

#include "LocationRecords.h"
#include "RtlExceptions.h"

SORVAN_FUZZ_TARGET(locations) {
    const QString file = sorvan_fuzz::ScratchFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::optional<QStringList> lines = ReadStoredLocationLines(file);
    if (!lines)
        return 0;
    LocationListEntries(*lines);
    for (qsizetype first = 0; first < lines->size(); first += LocationRecordLines) {
        try {
            const TLocationRecord record =
                ParseLocationRecord(lines->mid(first, LocationRecordLines));
            FormatLocationRecord(record);
        } catch (const EConvertError&) {
            // a number that does not convert
        }
    }
    return 0;
}
