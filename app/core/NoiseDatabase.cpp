// The Sun-noise database's records: writing, reading, the grid's texts and the export.

#include "NoiseDatabase.h"

#include "DataFileNumbers.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"
#include "WorkingFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

// Line numbers (from 0) of the record's fields.
enum : int {
    NumberLine,
    DateLine,
    TimeLine,
    FrequencyLine,
    GainLine,
    TsysLine,
    SunFluxLine,
    ExpectedLine,
    MeasuredLine,
    DeltaLine,
    CommentLine
};

// The text cut to `width` characters, or blank-padded to it.
QString Fixed(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '), /*truncate=*/true);
}

// The lines of the records, one after the other.
QStringList Flatten(const std::vector<TNoiseRecordLines>& records) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(records.size()) * NoiseRecordLineCount);
    for (const TNoiseRecordLines& record : records)
        for (const QString& line : record)
            lines.append(line);
    return lines;
}

QString CsvField(const QString& cell) {
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const TNoiseGridRow& cells) {
    QStringList fields;
    for (const QString& cell : cells)
        fields.append(CsvField(cell));
    return fields.join(QLatin1Char(','));
}

} // namespace

TNoiseDatabaseFiles NoiseDatabaseFiles(const QString& Folder) {
    const auto in = [&Folder](const char* name) {
        return Folder.isEmpty() ? QString::fromLatin1(name)
                                : QDir(Folder).filePath(QString::fromLatin1(name));
    };
    return {in(NoiseMeasurementFile), in(PreviousNoiseMeasurementFile), in(NoiseTransientFile)};
}

TNoiseRecordLines NoiseRecordLines(int Number, const NoiseMeasurementRecord& Measurement) {
    QString comment = Measurement.Comment;
    comment.replace(QLatin1String("\r\n"), QLatin1String(" "));
    comment.replace(QLatin1Char('\n'), QLatin1Char(' '));
    comment.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return {QString::number(Number),
            Measurement.Date,
            Measurement.Time,
            FormatGeneral(Measurement.Frequency),
            FormatGeneral(Measurement.AntennaGain),
            FormatGeneral(Measurement.SystemTemperature),
            FormatGeneral(Measurement.SunFlux),
            FormatGeneral(Measurement.ExpectedNoise),
            FormatGeneral(Measurement.MeasuredNoise),
            FormatGeneral(Measurement.NoiseDelta),
            comment};
}

std::optional<std::vector<TNoiseRecordLines>> ReadNoiseRecords(const QString& Database) {
    TTextFile file(Database);
    try {
        file.Reset();
    } catch (const EInOutError& error) {
        if (error.ErrorCode == ENOENT)
            return std::nullopt; // no database yet
        throw;
    }
    QStringList lines;
    while (!file.Eof())
        lines << file.ReadLn();
    file.Close();
    // Lines that are empty or blank at the end (a stray line break, a last line of blanks or a
    // tab) are no record. They only decide how many records there are: the lines that fall
    // within the last record stay as they are.
    qsizetype used = lines.size();
    while (used > 0 && lines.at(used - 1).trimmed().isEmpty())
        --used;
    std::vector<TNoiseRecordLines> records((used + NoiseRecordLineCount - 1) /
                                           NoiseRecordLineCount);
    const qsizetype kept = std::min(lines.size(), qsizetype(records.size()) * NoiseRecordLineCount);
    for (qsizetype i = 0; i < kept; ++i)
        records[i / NoiseRecordLineCount][i % NoiseRecordLineCount] = lines.at(i);
    return records;
}

void AppendNoiseRecord(const QString& Database, const TNoiseRecordLines& Record) {
    std::vector<TNoiseRecordLines> records;
    if (std::optional<std::vector<TNoiseRecordLines>> held = ReadNoiseRecords(Database))
        records = std::move(*held);
    records.push_back(Record);
    WriteLinesReplacingFile(Database, Flatten(records));
}

TNoiseRecordEntry NoiseRecordEntry(const TNoiseRecordLines& Record, const QString& FileName,
                                   int FirstLine) {
    TNoiseRecordEntry entry;
    entry.Date = Record[DateLine];
    entry.Comment = Record[CommentLine];
    TNoiseGridRow& cells = entry.Cells;
    cells[0] = Record[NumberLine];
    cells[1] = Record[DateLine];
    cells[2] = Record[TimeLine];
    cells[10] = Record[CommentLine];

    // A value line's number as stored, in single precision; one that does not convert or does
    // not fit is refused with the file and the line.
    const auto convert = [&](int line) {
        return SingleAtLine(Record[line], FileName, FirstLine + line);
    };
    // Each value line: its array entry, and its cell when a width is given.
    const auto value = [&Record, &convert](int line, float& into) {
        if (Record[line].isEmpty())
            return false;
        into = convert(line);
        return true;
    };
    if (value(FrequencyLine, entry.Frequency))
        cells[3] = Record[FrequencyLine];
    if (value(GainLine, entry.Gain))
        cells[4] = Fixed(Record[GainLine], 6);
    if (value(TsysLine, entry.Tsys))
        cells[5] = Fixed(Record[TsysLine], 6);
    if (!Record[SunFluxLine].isEmpty()) {
        convert(SunFluxLine); // the Jy as stored must fit single precision
        const double jansky = StrToFloat(Record[SunFluxLine]);
        entry.SunFluxK = static_cast<float>(jansky / 1000); // the chart's kJy
        cells[6] = FormatFloat("#######", jansky);
    }
    if (value(ExpectedLine, entry.Expected))
        cells[7] = Fixed(Record[ExpectedLine], 5);
    if (value(MeasuredLine, entry.Measured))
        cells[8] = Fixed(Record[MeasuredLine], 5);
    if (value(DeltaLine, entry.Delta))
        cells[9] = Fixed(Record[DeltaLine], 5);
    return entry;
}

std::optional<std::vector<TNoiseRecordEntry>> ReadNoiseEntries(const QString& Database) {
    const std::optional<std::vector<TNoiseRecordLines>> records = ReadNoiseRecords(Database);
    if (!records)
        return std::nullopt;
    const QString name = QFileInfo(Database).fileName();
    std::vector<TNoiseRecordEntry> entries;
    entries.reserve(records->size());
    for (std::size_t k = 0; k < records->size(); ++k)
        entries.push_back(NoiseRecordEntry((*records)[k], name, int(k) * NoiseRecordLineCount + 1));
    return entries;
}

QString NoiseExportFileName(int Year, int Month, int Day) {
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(Month) + two(Day) + two(Year % 100) + QStringLiteral(".csv");
}

QStringList NoiseExportLines(const std::vector<TNoiseGridRow>& Rows) {
    TNoiseGridRow titles;
    TNoiseGridRow units;
    for (int column = 0; column < NoiseGridColumnCount; ++column) {
        titles[column] = QString::fromLatin1(NoiseGridTitles[column]);
        units[column] = QString::fromLatin1(NoiseGridUnits[column]);
    }
    units[4] = QStringLiteral("( dB )");
    QStringList lines{CsvLine(titles), CsvLine(units)};
    for (const TNoiseGridRow& row : Rows)
        lines.append(CsvLine(row));
    return lines;
}
