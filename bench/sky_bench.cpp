// The tracking planner's largest table: 2025-01-01 to 2025-12-31 at one-minute steps (525,600
// rows and the header, eleven objects). Ours fills a TStringGrid as "Calculate" does
// (FillTrackingGrid), on one thread; the reference makes the same 11 x 525,600 ephemeris
// computations, one fresh Astral and the full Moon state a cell, and writes the same texts
// (local time of each row, "az : el" or "-") into a std::vector<std::string>.
// BM_TrackingTable_Threads/<interval>/<threads> times the fill on 1, 2 and 8 threads (wall time).
// Counters: the grid's MemoryUsage() a row, the rows and the threads used.
//
// The culmination search of the culminations window (30 rows): Sagittarius A from 70 N, which
// never rises (the reference steps the ephemeris through the year the search would take), and
// Cassiopeia A from 60 N, circumpolar.
//
// The one-month pulsar visibility table ("1 Month PSR visibility") as the user gets it: the main
// window and every window after it created as the program creates them (a two-pulsar catalogue,
// the sample settings), B0329+54 selected, then the button's handler: 720 instants, the main
// window repainted after each, the list window painting its rows as they fill under the busy
// pointer, from the message loop (the benchmark runs the loop until the fill ends). The reference
// is the same fill with the main window's repaints alone and the rows added when it is done (the
// list window cannot paint until then). Wall time matters here: painting runs on the same thread.

#include "Astral.h"
#include "Culminations.h"
#include "FormsGrid.h"
#include "MainWindow.h"
#include "ObservationPlan.h"
#include "ObservationPlanWindow.h"
#include "SkyClock.h"
#include "TrackingTableWindow.h"
#include "TrackingTables.h"

#include "FormsApplication.h"
#include "FormsDialogs.h"
#include "OsNetwork.h"
#include "PulsarTables.h"
#include "SorvanForms.h"
#include "StationFilesSample.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
const QDate Start(2025, 1, 1);
const QDate Stop(2025, 12, 31);
constexpr int Interval = 1;
const int Rows = TrackingRowsOf(TrackingDayCount(Start, Stop), Interval);
constexpr int Columns = PlanObjectCount + 1;
const TObserver Station{52.8119, 6.39639};

void FillYear(benchmark::State& state, int interval, int threads) {
    EnsureOffscreenApplication<QApplication>();
    const int rows = TrackingRowsOf(TrackingDayCount(Start, Stop), interval);
    for (auto _ : state) {
        TStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetColCount(Columns);
        grid.SetRowCount(rows + 1);
        PrepareTrackingGrid(grid, rows);
        FillTrackingGrid(grid, Station, Start, Stop, interval, threads);
        benchmark::DoNotOptimize(grid.Cells(5, rows));
        state.counters["grid_bytes_per_row"] = static_cast<double>(grid.MemoryUsage()) / (rows + 1);
    }
    state.counters["rows"] = rows + 1;
    state.counters["threads"] = threads;
}

void BM_TrackingTable_Ours(benchmark::State& state) {
    FillYear(state, Interval, 1);
}
BENCHMARK(BM_TrackingTable_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrackingTable_Threads(benchmark::State& state) {
    FillYear(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_TrackingTable_Threads)
    ->Args({Interval, 1})
    ->Args({Interval, 2})
    ->Args({Interval, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// "Www Mmm dd hh:mm:ss yyyy\n" of a local clock reading.
std::string LocalText(std::chrono::local_seconds t) {
    static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const TClockFields f = ClockFieldsOf(t);
    const long long days = std::chrono::floor<std::chrono::days>(t).time_since_epoch().count();
    const int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 a Thursday
    char text[40];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", Days[weekday],
                  Months[f.Month - 1], f.Day, f.Hour, f.Minute, f.Second, f.Year);
    return text;
}

void BM_TrackingTable_Ref(benchmark::State& state) {
    const std::chrono::seconds offset = ReadSkyClock().Offset();
    const std::chrono::local_seconds start = LocalStartOfDate(Start);
    for (auto _ : state) {
        std::vector<std::string> cells(static_cast<std::size_t>(Rows + 1) * Columns);
        for (int code = 1; code <= PlanObjectCount; ++code) {
            const TSkyTarget& target = PlanObjects[code - 1].Target;
            for (int row = 1; row <= Rows; ++row) {
                const std::chrono::local_seconds local =
                    start + std::chrono::minutes{(row - 1) * Interval};
                const Astral sky = ComputeSkyTarget(target, Station.Latitude, Station.Longitude,
                                                    UtcOf(local, offset));
                if (code == 1)
                    cells[static_cast<std::size_t>(row) * Columns] = LocalText(local);
                const long azimuth = std::lround(sky.Azimuth);
                const long elevation = std::lround(sky.Elevation);
                std::string& cell = cells[static_cast<std::size_t>(row) * Columns + code];
                if (PlanHorizon.AboveRadioHorizon(static_cast<int>(azimuth),
                                                  static_cast<int>(elevation))) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%ld : %ld", azimuth, elevation);
                    cell = text;
                } else {
                    cell.assign(1, '-');
                }
            }
        }
        benchmark::DoNotOptimize(cells.back());
    }
}
BENCHMARK(BM_TrackingTable_Ref)->Unit(benchmark::kMillisecond)->Iterations(1);

// Tomorrow's search from a fixed reading, on a clock one hour east of Greenwich.
TSkyClock CulminationClock() {
    TSkyClock clock;
    using namespace std::chrono;
    clock.Utc = sys_days{year{2025} / February / 21} + hours{10};
    clock.Local = LocalOf(clock.Utc, hours{-1});
    return clock;
}

void BM_CulminationNeverRises_Ours(benchmark::State& state) {
    for (auto _ : state) {
        const TCulminationList list =
            FindCulminations(SkyObjects::SagittariusA, 70, Station.Longitude, CulminationClock());
        benchmark::DoNotOptimize(list.GaveUp);
    }
}
BENCHMARK(BM_CulminationNeverRises_Ours)->Unit(benchmark::kMicrosecond);

void BM_CulminationNeverRises_Ref(benchmark::State& state) {
    const TSkySampler sample = [](std::chrono::sys_seconds utc) {
        const Astral sky = ComputeSkyTarget(SkyObjects::SagittariusA, 70, Station.Longitude, utc);
        return TSkyPosition{sky.Azimuth, sky.Elevation};
    };
    for (auto _ : state) {
        const TCulminationList list = FindCulminations(sample, CulminationClock());
        benchmark::DoNotOptimize(list.GaveUp);
    }
}
BENCHMARK(BM_CulminationNeverRises_Ref)->Unit(benchmark::kMicrosecond);

void BM_CulminationCircumpolar(benchmark::State& state) {
    for (auto _ : state) {
        const TCulminationList list =
            FindCulminations(SkyObjects::CassiopeiaA, 60, Station.Longitude, CulminationClock());
        benchmark::DoNotOptimize(list.Rows.size());
        state.counters["rows"] = static_cast<double>(list.Rows.size());
    }
}
BENCHMARK(BM_CulminationCircumpolar)->Unit(benchmark::kMillisecond);

// The program's windows in a working folder of their own, B0329+54 selected.
class TProgram {
public:
    TProgram() {
        EnsureOffscreenApplication<QApplication>();
        QDir::setCurrent(FFolder.path());
        Write("ATNF.csv",
              {"Catalogue Version: 2.6.1", "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;",
               " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);",
               "1;B0329+54;53.247458;54.578767;0.714520;26.76;6.600;150000.00;"
               "200000.00;-999.99;1.00;5.53e+06;",
               "2;B0950+08;148.288792;7.926594;0.253065;2.97;9.500;40000.00;"
               "80000.00;-999.99;0.26;1.75e+07;"});
        Write("SorvanDB.txt", SampleSettingsLines());
        SetDialogService(&FDialogs);
        SetInternetConnectionProbe([] { return false; });
        FApp = std::make_unique<TApplication>();
        FApp->CreateForm(Form1);
        CreateSecondaryForms(*FApp);
        Form1->SetVisible(true);
        QCoreApplication::processEvents(); // on the screen, as in the running program
        Form1->PulsarRA = 53.247458 / 15;
        Form1->PulsarDec = 54.578767;
        Form1->SelectedPulsarNumber = 1;
    }
    ~TProgram() {
        FApp.reset();
        SetInternetConnectionProbe({});
        SetDialogService(nullptr);
    }

private:
    void Write(const char* name, const QStringList& lines) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (const QString& line : lines)
            file.write(line.toLatin1() + "\r\n");
    }

    QTemporaryDir FFolder;
    TScriptedDialogs FDialogs;
    std::unique_ptr<TApplication> FApp;
};

void BM_MonthTable_Ours(benchmark::State& state) {
    TProgram program;
    for (auto _ : state) {
        Form1->Button19Click(nullptr);
        while (Form13->Filling())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.counters["rows"] = Form13->ListView1->ItemCount();
    }
}
BENCHMARK(BM_MonthTable_Ours)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_MonthTable_Ref(benchmark::State& state) {
    TProgram program;
    for (auto _ : state) {
        TForm13& list = *Form13;
        list.ListView1->ClearItems();
        list.Show();
        TPulsarTableInstants instants(VisibilityMonth, ReadSkyClock(), Form1->ObserverLatitude,
                                      Form1->ObserverLongitude, Form1->PulsarRA, Form1->PulsarDec);
        std::vector<TSkyRow> rows;
        while (!instants.Done()) {
            if (const std::optional<TSkyRow> row = instants.Next())
                rows.push_back(*row);
            Form1->RepaintChanged();
        }
        for (const TSkyRow& row : rows) {
            const QStringList cells = PulsarTableCells(row);
            list.ListView1->AddItem(cells.front(), cells.mid(1));
        }
        state.counters["rows"] = list.ListView1->ItemCount();
    }
}
BENCHMARK(BM_MonthTable_Ref)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
