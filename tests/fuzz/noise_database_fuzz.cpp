// Fuzz target: the Sun-noise database "NoiseMeasurements.txt" (the whole input) as the Sun-noise
// window and its chart use it: loaded into the grid's texts and the chart's values (a value that
// does not convert or does not fit single precision refuses the load), every plot kind's points
// and extremes, the readout of each record under the mouse and the export's lines; then the
// deletion of the first and of the last record, each undone at once, in a scratch folder. A
// deletion must leave one record fewer, and its undoing the file as it was.

#include "FuzzTarget.h"

#include "NoiseChart.h"
#include "NoiseDatabase.h"
#include "OsFiles.h"
#include "RtlExceptions.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int RecordCountOf(const QString& path) {
    const auto records = ReadNoiseRecords(path);
    return records ? static_cast<int>(records->size()) : -1;
}

// The window's record arrays (entry 0 unused, one empty entry after the last), the chart's
// points of every kind and the readout of every record.
void Chart(const std::vector<TNoiseRecordEntry>& entries) {
    const std::size_t size = entries.size() + 2;
    std::vector<float> frequency(size), gain(size), tsys(size), flux(size), expected(size),
        measured(size), delta(size);
    std::vector<QString> date(size), comment(size);
    std::vector<TNoiseGridRow> rows;
    for (std::size_t k = 1; k <= entries.size(); ++k) {
        const TNoiseRecordEntry& e = entries[k - 1];
        frequency[k] = e.Frequency;
        gain[k] = e.Gain;
        tsys[k] = e.Tsys;
        flux[k] = e.SunFluxK;
        expected[k] = e.Expected;
        measured[k] = e.Measured;
        delta[k] = e.Delta;
        date[k] = e.Date;
        comment[k] = e.Comment;
        rows.push_back(e.Cells);
    }
    NoiseExportLines(rows);
    const TNoiseRecordView view{
        frequency, gain,  tsys, flux,    expected,
        measured,  delta, date, comment, static_cast<int>(entries.size()) + 1};
    for (int kind = npSunFlux; kind <= npExpectedVsMeasured; ++kind) {
        const auto k = static_cast<TNoisePlotKind>(kind);
        const std::vector<double> values = NoisePlotValues(view, k);
        NoisePlotExtremes(values, NoiseExtremesStart(k));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::optional<int> record = NoiseRecordAt(i + 1.7, view.RecordCount);
            if (!record || *record != int(i) + 1)
                std::abort();
            NoiseReadoutOf(view, *record, values[i], k);
        }
    }
}

// Deletes record `position`, checks that the records before it stand as they were and that no
// record was added (a wholly empty record that the deletion leaves at the end is no record any
// more), and undoes the deletion.
void DeleteAndRestore(const TNoiseDatabaseFiles& files, int position, int count,
                      const QByteArray& original) {
    const std::vector<TNoiseRecordLines> before = ReadNoiseRecords(files.Database).value();
    try {
        DeleteNoiseRecord(files, position);
    } catch (const EInOutError&) {
        return;
    }
    const std::vector<TNoiseRecordLines> after = ReadNoiseRecords(files.Database).value();
    if (int(after.size()) > count - 1 || FileExists(files.Transient))
        std::abort();
    for (int k = 0; k + 1 < position && k < int(after.size()); ++k)
        if (after[k] != before[k])
            std::abort();
    try {
        RestoreNoiseDatabase(files);
    } catch (const EInOutError&) {
        std::abort();
    }
    if (Bytes(files.Database) != original)
        std::abort();
}

} // namespace

SORVAN_FUZZ_TARGET(noise_database) {
    static const QString folder =
        QDir(sorvan_fuzz::ScratchFolder()).filePath(QStringLiteral("noise"));
    QDir().mkpath(folder);
    const TNoiseDatabaseFiles files = NoiseDatabaseFiles(folder);
    const QByteArray original(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(files.Database);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(original);
    }

    try {
        if (const auto entries = ReadNoiseEntries(files.Database))
            Chart(*entries);
    } catch (const EConvertError& error) {
        // refused: the window shows no records, says where, and leaves the file alone
        if (!error.Message().startsWith(QLatin1String("NoiseMeasurements.txt, line ")))
            std::abort();
    }

    const int count = RecordCountOf(files.Database);
    DeleteAndRestore(files, 1, count, original);
    if (count > 1)
        DeleteAndRestore(files, count, count, original);
    DeleteFile(files.Previous);
    return 0;
}
