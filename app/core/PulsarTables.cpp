// Rows and cells of the pulsar tracking and visibility tables.

#include "PulsarTables.h"

#include "RtlNumText.h"
#include "SkyObjects.h"

std::vector<TSkyRow> PulsarTableRows(const TPulsarTableSpec& Table, const TSkyClock& Start,
                                     double Latitude, double Longitude, double RightAscension,
                                     double Declination, const TAfterInstant& AfterInstant) {
    const TSkyTarget pulsar = TSkyTarget::Fixed(RightAscension, Declination);
    std::vector<TSkyRow> rows;
    rows.reserve(static_cast<std::size_t>(Table.Instants));
    for (int k = 0; k < Table.Instants; ++k) {
        TSkyRow row;
        row.Local = Start.Local + k * Table.Step;
        row.Utc = Start.UtcOf(row.Local);
        const Astral sky = ComputeSkyTarget(pulsar, Latitude, Longitude, row.Utc);
        row.Azimuth = sky.Azimuth;
        row.Elevation = sky.Elevation;
        if (!Table.VisibleOnly || row.Elevation > 0)
            rows.push_back(row);
        if (AfterInstant)
            AfterInstant(rows);
    }
    return rows;
}

QStringList PulsarTableCells(const TSkyRow& Row) {
    return {ClockText(Row.Utc), ClockText(Row.Local), AzimuthText("##.00", Row.Azimuth),
            FormatFloat("#0.00", Row.Elevation)};
}
