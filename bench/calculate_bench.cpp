// CALCULATE's band computations with the band tables flagged for re-ordering, as after
// start-up, over band tables of the catalogue's size (3,300 pulsars in each band, 25 m dish at
// 1420 MHz, horizon filter on); and the texts of the full pulsar list of 5,000 rows. Both run
// through the window-free band view (BandView.h) that the main window calls.
//
// The first press after start-up orders the tables through the sorting window: "Expected S/N"
// gets chosen, then the RAJD ordering, then the final S/N ordering, and each ordering presses
// CALCULATE once more (flat copies and stored S/N); the first press then lists the detectable
// pulsars and stores the S/N. Ours runs those band computations in that order.
//
// References: the same results with std::sort: the expected S/N of the band, the three tables
// sorted by S/N with std::sort and the horizon filter into one list of names; for the full
// list, the same texts built with QString::number.

#include "Astral.h"
#include "BandView.h"
#include "Dud_matrix.h"
#include "StationFormulas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int Pulsars = 3300;
constexpr int FullListRows = 5000;
using TRow = std::array<double, 12>;

// Pulsars spread over the sky with catalogue-like values; the numbers of a band from 1.
std::vector<TRow> MakeBand(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto logUniform = [&](double low, double high) {
        return low * std::pow(high / low, unit(random));
    };
    std::vector<TRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TRow& r = rows[static_cast<std::size_t>(i)];
        const double p0 = logUniform(0.0015, 8);
        r = {360 * unit(random),
             std::asin(2 * unit(random) - 1) * 180 / 3.14159265358979,
             logUniform(2, 1000),
             p0 * 1000 * logUniform(0.005, 0.2),
             logUniform(0.5, 5000),
             logUniform(0.05, 500),
             p0,
             double(i + 1),
             -1,
             logUniform(0.1, 25),
             logUniform(1e3, 1e10),
             logUniform(0.02, 100)};
    }
    return rows;
}

void WriteRows(TMatrix& table, const std::vector<TRow>& rows) {
    table.Fill(0);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 1; c <= 12; ++c)
            table.SetVal(c, static_cast<int>(i) + 1, rows[i][static_cast<std::size_t>(c) - 1]);
}

StationEntries Dwingeloo() {
    StationEntries in;
    in.DishDiameter = 25;
    in.EfficiencyPercent = 60;
    in.SensitivityConstant = 1;
    in.Frequency = 1420;
    in.LnaNoiseFigure = 0.5;
    in.LnaGain = 20;
    in.LossBeforeLna = 0.5;
    in.LossAfterLna = 0.7;
    in.ReceiverNoiseFigure = 5;
    in.IntegrationTime = 3600;
    in.IntegrationBandwidth = 2000;
    in.SkyTemperature = 35.7;
    in.SpilloverTemperature = 10;
    in.EvalBandwidth = 2500;
    return in;
}

// The observer at Dwingeloo, 2024-03-15 22:00 UTC.
void SetHorizon(Astral& sky) {
    sky.Latitude = 52.8119;
    sky.Longitude = 6.39639;
    sky.UtcYear = 124;
    sky.UtcMonth = 2;
    sky.UtcDay = 15;
    sky.UtcHour = 22;
}

// The three bands' storage as the main window keeps it, and the list's current table.
struct TStation {
    std::unique_ptr<TMatrix> Tables[3];
    std::vector<QString> Names[3];
    std::vector<double> Flats[3];
    std::vector<TRow> Bands[3];
    std::vector<QString> CurrentNames;
    std::vector<double> CurrentTable;

    TStation() {
        for (int b = 0; b < 3; ++b) {
            Tables[b] = std::make_unique<TMatrix>(nullptr);
            Tables[b]->Resize(20, 5000);
            Bands[b] = MakeBand(Pulsars, 11u + b);
            WriteRows(*Tables[b], Bands[b]);
            Names[b].assign(5000, QString());
            for (int i = 0; i < Pulsars; ++i)
                Names[b][static_cast<std::size_t>(i)] =
                    QStringLiteral("J%1+00").arg(i, 4, 10, QChar('0'));
            Flats[b].assign(FlatBandRows * BandRowValues, 0.0);
        }
        CurrentNames.assign(5000, QString());
        CurrentTable.assign(FlatBandRows * BandRowValues, 0.0);
    }

    TBandView View(int b) {
        static constexpr TPulsarBand bands[] = {pb400, pb1400, pb3000};
        return {bands[b],  Tables[b].get(), Pulsars,
                &Names[b], &Flats[b],       PulsarBandFluxColumn(bands[b])};
    }

    // As after start-up: the tables in catalogue order with their stored S/N.
    void Reset() {
        for (int b = 0; b < 3; ++b)
            WriteRows(*Tables[b], Bands[b]);
    }

    // A press nested in the ordering: figures, flat copies, the band's stored S/N.
    TSnrFigures NestedPress(const StationEntries& in) {
        const StationFigures f = ComputeStationFigures(in);
        for (int b = 0; b < 3; ++b)
            CopyBandToFlat(View(b));
        const TSnrFigures snr{in.IntegrationBandwidth, in.IntegrationTime, f.EffectiveAperture,
                              f.SystemTemperature};
        StoreBandExpectedSnr(View(1), snr);
        return snr;
    }

    void Order(int Column, bool Ascending) {
        for (int b = 0; b < 3; ++b)
            OrderBandRows(View(b), Column, Ascending);
    }
};

TStation& Station() {
    static TStation station;
    return station;
}

void BM_CalculateReorder_Ours(benchmark::State& state) {
    TStation& station = Station();
    const StationEntries in = Dwingeloo();
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        station.Reset();
        state.ResumeTiming();

        const StationFigures f = ComputeStationFigures(in);
        for (int b = 0; b < 3; ++b)
            CopyBandToFlat(station.View(b));
        station.Order(bcExpectedSnr, false);
        station.NestedPress(in);
        station.Order(bcRAJD, true);
        station.NestedPress(in);
        station.Order(bcExpectedSnr, false);
        const TSnrFigures snr = station.NestedPress(in);

        const TBandView band = station.View(1);
        std::copy_n(band.Names->begin(), band.RowsInUse(), station.CurrentNames.begin());
        station.CurrentTable = *band.Flat;
        Astral sky;
        SetHorizon(sky);
        const TListFilter filter{f.MinimumDetectableSignal, 10, true, snr};
        const TPulsarListing listing =
            ListDetectablePulsars(station.CurrentTable, band.RowsInUse(), band.FluxColumn,
                                  station.CurrentNames, filter, &sky);
        StoreBandExpectedSnr(band, snr);
        listed = static_cast<int>(listing.Names.size());
        benchmark::DoNotOptimize(listing);
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_CalculateReorder_Ours)->Unit(benchmark::kMillisecond);

void BM_CalculateReorder_Ref(benchmark::State& state) {
    TStation& station = Station();
    const StationEntries in = Dwingeloo();
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TRow> bands[3] = {station.Bands[0], station.Bands[1], station.Bands[2]};
        state.ResumeTiming();

        const StationFigures f = ComputeStationFigures(in);
        for (TRow& r : bands[1])
            r[8] = ExpectedPulsarSnr(r[5], r[3], r[6], in.IntegrationBandwidth, in.IntegrationTime,
                                     f.EffectiveAperture, f.SystemTemperature);
        for (std::vector<TRow>& band : bands)
            std::sort(band.begin(), band.end(),
                      [](const TRow& a, const TRow& b) { return a[8] > b[8]; });

        Astral sky;
        SetHorizon(sky);
        QStringList lines;
        for (const TRow& r : bands[1])
            if (r[5] > f.MinimumDetectableSignal && r[3] > 0 && r[8] > 10 &&
                sky.ComputeObject(r[0] / 15, r[1]))
                lines.append(station.Names[1][static_cast<std::size_t>(r[7]) - 1]);
        listed = static_cast<int>(lines.size());
        benchmark::DoNotOptimize(bands);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_CalculateReorder_Ref)->Unit(benchmark::kMillisecond);

// The current band's table holds 5,000 pulsars.
struct TFullList {
    std::vector<double> Table;
    std::vector<QString> Names;
    TFullList() {
        const std::vector<TRow> rows = MakeBand(FullListRows, 99);
        Table.assign(FlatBandRows * BandRowValues, 0.0);
        for (std::size_t i = 0; i < rows.size(); ++i)
            std::copy(rows[i].begin(), rows[i].end(), Table.begin() + i * 12);
        for (int i = 0; i < FullListRows; ++i)
            Names.push_back(QStringLiteral("J%1+00").arg(i));
    }
};

void BM_FullList_Ours(benchmark::State& state) {
    const TFullList full;
    qsizetype texts = 0;
    for (auto _ : state) {
        std::vector<QStringList> lines;
        lines.reserve(FullListRows);
        for (int i = 0; i < FullListRows; ++i) {
            const double* row = &full.Table[static_cast<std::size_t>(i) * BandRowValues];
            lines.push_back(
                FullListRowTexts(i, row, BandPulsarName(full.Names, row[bcPulsarNumber - 1])));
        }
        texts = static_cast<qsizetype>(lines.size());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["rows"] = static_cast<double>(texts);
}
BENCHMARK(BM_FullList_Ours)->Unit(benchmark::kMillisecond);

void BM_FullList_Ref(benchmark::State& state) {
    const TFullList full;
    const auto positive = [](double x, int decimals) {
        return x > 0 ? QString::number(x, 'f', decimals) : QStringLiteral("*");
    };
    qsizetype texts = 0;
    for (auto _ : state) {
        std::vector<QStringList> lines;
        lines.reserve(FullListRows);
        for (int i = 0; i < FullListRows; ++i) {
            const double* r = &full.Table[static_cast<std::size_t>(i) * 12];
            lines.push_back({QString::number(i), full.Names[static_cast<std::size_t>(r[7]) - 1],
                             QString::number(r[0], 'f', 4), QString::number(r[1], 'f', 4),
                             QString::number(r[2], 'f', 3), QString::number(r[3], 'f', 3),
                             positive(r[4], 2), positive(r[5], 2), positive(r[11], 2),
                             QString::number(r[6], 'f', 8), QString::number(r[9], 'f', 2),
                             r[10] > 0 ? QString::number(r[10], 'e', 2) : QStringLiteral("*"),
                             QString::number(r[8], 'f', 3)});
        }
        texts = static_cast<qsizetype>(lines.size());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["rows"] = static_cast<double>(texts);
}
BENCHMARK(BM_FullList_Ref)->Unit(benchmark::kMillisecond);
} // namespace
