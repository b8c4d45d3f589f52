// Fuzz target: the daily solar flux list "SunFlowNoaa.txt" (the whole input) as the Sun-noise
// window reads it, for the latest and for the previous day: the grid's texts, the readings (a
// field refused names the file and the line), the best station, its knots and the Sun's flux
// interpolated at three frequencies (inside the list and beyond both ends).

#include "FuzzTarget.h"

#include "NaturalSpline.h"
#include "RtlExceptions.h"
#include "SolarFluxList.h"

#include <cstdlib>

SORVAN_FUZZ_TARGET(solar_flux) {
    const QString file = sorvan_fuzz::ScratchFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::optional<QStringList> lines = ReadSunFluxLines(file);
    if (!lines)
        return 0;
    for (const int skip : {SunFluxLatestDaySkip, SunFluxPreviousDaySkip}) {
        TSunFluxTable table{};
        try {
            table = ReadSunFluxList(
                *lines, skip,
                [](int column, int row, const QString& text) {
                    if (column < 0 || column > 10 || row < 0 || row > 11 || text.size() > 20)
                        std::abort(); // outside the flux grid, or more than a field
                },
                QStringLiteral("SunFlowNoaa.txt"));
        } catch (const EConvertError& error) {
            if (!error.Message().startsWith(QLatin1String("SunFlowNoaa.txt, line ")))
                std::abort(); // a refusal names the file and the line
            continue;
        } catch (const ESunFluxListError&) {
            continue;
        }
        const int station = BestSunFluxStation(table);
        if (station < 1 || station > SunFluxStationCount)
            std::abort();
        const TSunFluxKnots knots = SunFluxKnots(table, station);
        knots.FewReadings();
        knots.NotUpdated();
        for (const double whole : knots.Whole)
            SunFluxWholeText(whole);
        if (!knots.Interpolable())
            continue;
        for (const double frequency : {100.0, 1296.0, 20000.0})
            SunFluxAt(knots, frequency);
    }
    return 0;
}
