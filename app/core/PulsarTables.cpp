// Rows and cells of the pulsar tracking and visibility tables.

#include "PulsarTables.h"

#include "RtlNumText.h"
#include "SkyObjects.h"

TPulsarTableInstants::TPulsarTableInstants(const TPulsarTableSpec& Table, const TSkyClock& Start,
                                           double Latitude, double Longitude, double RightAscension,
                                           double Declination)
    : FTable(Table), FStart(Start), FLatitude(Latitude), FLongitude(Longitude),
      FPulsar(TSkyTarget::Fixed(RightAscension, Declination)) {}

std::optional<TSkyRow> TPulsarTableInstants::Next() {
    TSkyRow row;
    row.Local = FStart.Local + FNext++ * FTable.Step;
    row.Utc = FStart.UtcOf(row.Local);
    const Astral sky = ComputeSkyTarget(FPulsar, FLatitude, FLongitude, row.Utc);
    row.Azimuth = sky.Azimuth;
    row.Elevation = sky.Elevation;
    if (FTable.VisibleOnly && !(row.Elevation > 0))
        return std::nullopt;
    return row;
}

std::vector<TSkyRow> PulsarTableRows(const TPulsarTableSpec& Table, const TSkyClock& Start,
                                     double Latitude, double Longitude, double RightAscension,
                                     double Declination) {
    TPulsarTableInstants instants(Table, Start, Latitude, Longitude, RightAscension, Declination);
    std::vector<TSkyRow> rows;
    rows.reserve(static_cast<std::size_t>(Table.Instants));
    while (!instants.Done())
        if (const std::optional<TSkyRow> row = instants.Next())
            rows.push_back(*row);
    return rows;
}

QStringList PulsarTableCells(const TSkyRow& Row) {
    return {ClockText(Row.Utc), ClockText(Row.Local), AzimuthText("##.00", Row.Azimuth),
            FormatFloat("#0.00", Row.Elevation)};
}
