// The solar flux list's reader, the station choice, the knots and the interpolated flux.

#include "SolarFluxList.h"

#include "DataFileNumbers.h"
#include "NaturalSpline.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int StationLine = 11;
constexpr int TimeLine = 12;
constexpr int FirstDataRow = 3; // grid row of the first frequency

// Line `number` (from 1) of the list; a missing one is named with the file when it is given.
const QString& ListLine(const QStringList& lines, int number, const QString& fileName) {
    if (number > lines.size())
        throw ESunFluxListError(
            FileLinePrefix(fileName, number) +
            QStringLiteral("The sun flux data file ends at line %1; line %2 is missing.")
                .arg(lines.size())
                .arg(number));
    return lines[number - 1];
}

} // namespace

QString SunFluxField(const QString& line, int position) {
    return line.mid(position, SunFluxFieldWidth);
}

std::optional<QStringList> ReadSunFluxLines(const QString& path) {
    try {
        return ReadTextFileLines(path);
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

TSunFluxTable ReadSunFluxList(const QStringList& lines, int skipLines,
                              const TSunFluxCellWriter& showCell, const QString& fileName) {
    for (const int header : {StationLine, TimeLine}) {
        const QString& line = ListLine(lines, header, fileName);
        for (int k = 0; k < SunFluxHeaderFieldCount; ++k)
            showCell(k + 1, header - StationLine + 1,
                     SunFluxField(line, SunFluxHeaderPositions[k]));
    }

    const int dateLine = TimeLine + skipLines + 1;
    showCell(0, 0, ListLine(lines, dateLine, fileName).left(SunFluxDateWidth));

    TSunFluxTable table{};
    for (int f = 0; f < SunFluxFrequencyCount; ++f) {
        const int lineNumber = dateLine + 1 + f;
        const QString& line = ListLine(lines, lineNumber, fileName);
        const int row = FirstDataRow + f;
        showCell(0, row, line.mid(1, SunFluxFieldWidth));
        std::array<QString, SunFluxStationCount> fields;
        for (int s = 0; s < SunFluxStationCount; ++s) {
            fields[s] = SunFluxField(line, SunFluxStationPositions[s]);
            showCell(s + 1, row, fields[s]);
        }
        for (int s = 0; s < SunFluxStationCount; ++s)
            table[f][s] = SingleAtLine(fields[s], fileName, lineNumber);
    }
    return table;
}

int BestSunFluxStation(const TSunFluxTable& table) {
    int best = 1;
    int fewestMissing = SunFluxFrequencyCount;
    for (int s = 0; s < SunFluxStationCount; ++s) {
        const int missing = int(
            std::count_if(table.begin(), table.end(), [s](const auto& row) { return row[s] < 0; }));
        if (missing < fewestMissing) {
            fewestMissing = missing;
            best = s + 1;
        }
    }
    return best;
}

TSunFluxKnots SunFluxKnots(const TSunFluxTable& table, int station) {
    TSunFluxKnots knots;
    for (int f = 0; f < SunFluxFrequencyCount; ++f) {
        // Adding 0 turns the -0 of a small negative reading into 0.
        const double whole = std::trunc(double(table[f][station - 1])) + 0.0;
        knots.Whole[f] = whole;
        if (whole > 0) {
            knots.Frequencies.push_back(SunFluxFrequencies[f]);
            knots.Flux.push_back(whole);
        }
    }
    return knots;
}

bool TSunFluxKnots::NotUpdated() const {
    return std::all_of(Whole.begin(), Whole.end(), [](double w) { return w == -1; });
}

QString SunFluxWholeText(double whole) {
    return QString::number(whole, 'f', 0);
}

double SunFluxAt(const TSunFluxKnots& knots, double frequency) {
    spline flux;
    flux.fit(knots.Frequencies, knots.Flux, true);
    return flux.value_at(frequency) * JanskyPerSfu;
}
