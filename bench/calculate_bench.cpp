// CALCULATE with the band tables flagged for re-ordering, as after start-up (the first press:
// "Expected S/N" gets chosen, the RAJD ordering and the final S/N ordering each press once
// more), over band tables of the catalogue's size (3,300 pulsars in each band, 25 m dish at
// 1420 MHz, horizon filter on); and the full pulsar list of 5,000 rows.
//
// References: the same results with std::sort and one list reset: the expected S/N of the
// band, the three tables sorted by S/N with std::sort, the horizon filter and one fill of the
// list; for the full list, the same texts built with QString::number and added in one call.

#include "Astral.h"
#include "Dud_matrix.h"
#include "FormsApplication.h"
#include "FormsDialogs.h"
#include "OsNetwork.h"
#include "RtlDateTime.h"
#include "StationFormulas.h"
#include "Unit1.h"
#include "Unit30.h"
#include "Unit42.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {
constexpr int Pulsars = 3300;
constexpr int FullListRows = 5000;
using TRow = std::array<double, 12>;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_calculate";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication application(argc, argv);
    }
}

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

// The main window started in a working folder of its own, with the sorting and list windows.
struct TStation {
    QTemporaryDir Folder;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TApplication> Application;
    std::vector<TRow> Bands[3];

    TStation() {
        EnsureApplication();
        QDir::setCurrent(Folder.path());
        SetDialogService(&Dialogs);
        SetInternetConnectionProbe([] { return true; });
        SetClock([] { return EncodeDateTime(2024, 3, 15, 22, 0, 0, 0); });
        Write("ATNF.csv", {"Catalogue Version: 2.6.1",
                           "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;", " ; ; ;"});
        Write("SorvanDB.txt", {"SORVAN DEFAULTS 7 : ",
                               "Dwingeloo",
                               "52.8119",
                               "6.39639",
                               "52",
                               "48",
                               "43",
                               "N",
                               "6",
                               "23",
                               "47",
                               "E",
                               "JO32ET74",
                               "DP",
                               "25",
                               "60",
                               "1",
                               "1420",
                               "0.5",
                               "20",
                               "0.5",
                               "0.7",
                               "5",
                               "3600",
                               "2000",
                               "35.7",
                               "10",
                               "0",
                               "2500",
                               "SORVAN LOCATIONS :"});
        Application = std::make_unique<TApplication>();
        Application->CreateForm(Form1);
        Application->CreateForm(Form30);
        Application->CreateForm(Form42);

        TMatrix* tables[] = {Form1->Matrix_DB_400Mhz, Form1->Matrix_DB_1400Mhz,
                             Form1->Matrix_DB_3000Mhz};
        for (int b = 0; b < 3; ++b) {
            Bands[b] = MakeBand(Pulsars, 11u + b);
            WriteRows(*tables[b], Bands[b]);
        }
        Form1->PulsarCount400 = Form1->PulsarCount1400 = Form1->PulsarCount3000 = Pulsars;
        for (std::vector<QString>* names :
             {&Form1->PulsarNames400, &Form1->PulsarNames1400, &Form1->PulsarNames3000})
            for (int i = 0; i < Pulsars; ++i)
                (*names)[static_cast<std::size_t>(i)] =
                    QStringLiteral("J%1+00").arg(i, 4, 10, QChar('0'));
        Form1->Button1->Click();
    }

    static void Write(const QString& name, const QStringList& lines) {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write((lines.join("\r\n") + "\r\n").toLatin1());
    }

    // As after start-up: the tables in catalogue order with their stored S/N, no ordering
    // chosen in the sorting window, a re-order pending.
    void Reset() {
        TMatrix* tables[] = {Form1->Matrix_DB_400Mhz, Form1->Matrix_DB_1400Mhz,
                             Form1->Matrix_DB_3000Mhz};
        for (int b = 0; b < 3; ++b)
            WriteRows(*tables[b], Bands[b]);
        Form42->RadioButton8->setAutoExclusive(false);
        Form42->RadioButton8->setChecked(false);
        Form42->RadioButton8->setAutoExclusive(true);
        Form1->SortState = ssResortPending;
    }
};

TStation& Station() {
    static TStation station;
    return station;
}

void BM_CalculateReorder_Ours(benchmark::State& state) {
    TStation& station = Station();
    for (auto _ : state) {
        state.PauseTiming();
        station.Reset();
        state.ResumeTiming();
        Form1->Button1->Click();
    }
    state.counters["listed"] = Form1->ListBox1->ItemCount();
}
BENCHMARK(BM_CalculateReorder_Ours)->Unit(benchmark::kMillisecond);

void BM_CalculateReorder_Ref(benchmark::State& state) {
    TStation& station = Station();
    QListWidget list;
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
        sky.Latitude = 52.8119;
        sky.Longitude = 6.39639;
        sky.UtcYear = 124;
        sky.UtcMonth = 2;
        sky.UtcDay = 15;
        sky.UtcHour = 22;
        QStringList lines;
        for (const TRow& r : bands[1])
            if (r[5] > f.MinimumDetectableSignal && r[3] > 0 && r[8] > 10 &&
                sky.ComputeObject(r[0] / 15, r[1]))
                lines.append(Form1->PulsarNames1400[static_cast<std::size_t>(r[7]) - 1]);
        list.clear();
        list.addItems(lines);
        listed = list.count();
        benchmark::DoNotOptimize(bands);
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_CalculateReorder_Ref)->Unit(benchmark::kMillisecond);

// The current band's table holds 5,000 pulsars.
void SetUpFullList() {
    TStation& station = Station();
    (void)station;
    const std::vector<TRow> rows = MakeBand(FullListRows, 99);
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::copy(rows[i].begin(), rows[i].end(), Form1->PulsarTable.begin() + i * 12);
    Form1->PulsarCount1400 = FullListRows;
    for (int i = 0; i < FullListRows; ++i)
        Form1->PulsarNames[static_cast<std::size_t>(i)] = QStringLiteral("J%1+00").arg(i);
}

void BM_FullList_Ours(benchmark::State& state) {
    SetUpFullList();
    for (auto _ : state)
        Form1->Button28->Click();
    state.counters["rows"] = Form30->ListView1->ItemCount();
}
BENCHMARK(BM_FullList_Ours)->Unit(benchmark::kMillisecond);

void BM_FullList_Ref(benchmark::State& state) {
    SetUpFullList();
    QTreeWidget view;
    view.setColumnCount(14);
    const auto positive = [](double x, int decimals) {
        return x > 0 ? QString::number(x, 'f', decimals) : QStringLiteral("*");
    };
    for (auto _ : state) {
        view.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(FullListRows);
        for (int i = 0; i < FullListRows; ++i) {
            const double* r = &Form1->PulsarTable[static_cast<std::size_t>(i) * 12];
            auto* item = new QTreeWidgetItem;
            const QString texts[14] = {QString(),
                                       QString::number(i),
                                       Form1->PulsarNames[static_cast<std::size_t>(i)],
                                       QString::number(r[0], 'f', 4),
                                       QString::number(r[1], 'f', 4),
                                       QString::number(r[2], 'f', 3),
                                       QString::number(r[3], 'f', 3),
                                       positive(r[4], 2),
                                       positive(r[5], 2),
                                       positive(r[11], 2),
                                       QString::number(r[6], 'f', 8),
                                       QString::number(r[9], 'f', 2),
                                       r[10] > 0 ? QString::number(r[10], 'e', 2)
                                                 : QStringLiteral("*"),
                                       QString::number(r[8], 'f', 3)};
            for (int c = 0; c < 14; ++c)
                item->setText(c, texts[c]);
            items.append(item);
        }
        view.addTopLevelItems(items);
    }
    state.counters["rows"] = view.topLevelItemCount();
}
BENCHMARK(BM_FullList_Ref)->Unit(benchmark::kMillisecond);
} // namespace
