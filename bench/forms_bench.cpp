// Filling a string grid the size of the tracking planner's longest table (a year at one-minute
// steps: 525,600 rows and a header, 12 columns), in the planner's order: column by column,
// each pass also writing the row's time into column 0. Ours is TStringGrid; the reference
// keeps one QString per cell in a plain vector, the least a per-cell table can do.
// Counters: bytes a cell (resident memory added by the fill).

#include "FormsGrid.h"

#include "support/BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int Rows = 525600 + 1;
constexpr int Columns = 12;

// Resident memory of the process, bytes, after handing freed memory back to the system.
double Resident() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The texts of the table, made once: the local time of each row and azimuth : elevation
// pairs (or "-" below the horizon).
struct TTexts {
    std::vector<QString> Times;
    std::vector<QString> Positions;
    TTexts() {
        Times.reserve(Rows);
        Times.emplace_back(QStringLiteral("Local time"));
        for (int r = 1; r < Rows; ++r) {
            const int minute = r - 1;
            Times.push_back(QStringLiteral("Sat Jan %1 %2:%3:00 2028\n")
                                .arg(1 + minute / 1440 % 28, 2)
                                .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                                .arg(minute % 60, 2, 10, QLatin1Char('0')));
        }
        for (int az = 0; az < 360; az += 7)
            for (int el = 0; el < 90; el += 3)
                Positions.push_back(QStringLiteral("%1 : %2").arg(az).arg(el));
        Positions.push_back(QStringLiteral("-"));
    }
    const QString& Position(int column, int row) const {
        return Positions[static_cast<std::size_t>(row * 31 + column * 7) % Positions.size()];
    }
};

const TTexts& Texts() {
    static const TTexts texts;
    return texts;
}

void BM_GridFill_Ours(benchmark::State& state) {
    EnsureOffscreenApplication<QApplication>();
    const TTexts& texts = Texts();
    double perCell = 0;
    for (auto _ : state) {
        const double before = Resident();
        TStringGrid grid;
        grid.SetColCount(Columns);
        grid.SetFixedCols(0);
        grid.SetRowCount(Rows);
        for (int column = 1; column < Columns; ++column) {
            grid.SetCells(column, 0, QStringLiteral("Object %1").arg(column));
            for (int row = 1; row < Rows; ++row) {
                grid.SetCells(0, row, texts.Times[static_cast<std::size_t>(row)]);
                grid.SetCells(column, row, texts.Position(column, row));
            }
        }
        grid.SetRow(1);
        if (perCell == 0)
            perCell = (Resident() - before) / (double(Rows) * Columns);
        benchmark::DoNotOptimize(grid.Cells(5, Rows - 1));
        state.counters["grid_bytes_per_cell"] =
            static_cast<double>(grid.MemoryUsage()) / (double(Rows) * Columns);
    }
    state.counters["resident_bytes_per_cell"] = perCell;
}
BENCHMARK(BM_GridFill_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridFill_Ref(benchmark::State& state) {
    const TTexts& texts = Texts();
    double perCell = 0;
    for (auto _ : state) {
        const double before = Resident();
        std::vector<QString> cells(static_cast<std::size_t>(Rows) * Columns);
        auto cell = [&](int column, int row) -> QString& {
            return cells[static_cast<std::size_t>(row * Columns + column)];
        };
        // Texts formatted per cell are separate strings: copy each one.
        auto put = [&](int column, int row, const QString& text) {
            QString& target = cell(column, row);
            if (target != text)
                target = QString(text.constData(), text.size());
        };
        for (int column = 1; column < Columns; ++column) {
            put(column, 0, QStringLiteral("Object %1").arg(column));
            for (int row = 1; row < Rows; ++row) {
                put(0, row, texts.Times[static_cast<std::size_t>(row)]);
                put(column, row, texts.Position(column, row));
            }
        }
        if (perCell == 0)
            perCell = (Resident() - before) / (double(Rows) * Columns);
        benchmark::DoNotOptimize(cells.back());
    }
    state.counters["resident_bytes_per_cell"] = perCell;
}
BENCHMARK(BM_GridFill_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
