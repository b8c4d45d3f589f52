// Hostile files against the readers: a bare table of one line of N words and
// N empty lines, N = 10,000 (30 KB, the fuzz regression mt-auto-10kx10k) and
// 20,000 (60 KB) (TMatrix::LoadFromFile with size adjustment and detection: an
// N x 1 matrix, as no token reaches the empty lines) against parsing the line
// with std::from_chars into N cells; and the refusal of a CSV file wider than
// the column limit (TDataTable::ImportFromCSV).
// Counters: PeakMB, the rise of the process's peak resident memory during one
// call.

#include "Dud_datatable.h"
#include "Dud_matrix.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <malloc.h>

namespace {

QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir::temp().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

// N words "1" on line 1, then N line ends.
QString BareTable(int n) {
    QByteArray text;
    for (int c = 0; c < n; ++c)
        text += "1 ";
    text += QByteArray(n, '\n');
    return WriteFile(QStringLiteral("sorvan-bench-bare-table-%1.txt").arg(n), text);
}

// The peak resident memory of the process in bytes, and its reset to the
// current resident memory (Linux: /proc/self/clear_refs).
double PeakResident() {
    double kb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kb = std::atof(line + 6);
        std::fclose(status);
    }
    return kb * 1024;
}
void ResetPeak() {
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

template <class Work> void MeasurePeak(benchmark::State& state, Work work) {
    double rise = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = PeakResident();
        work();
        rise = std::max(rise, PeakResident() - before);
    }
    state.counters["PeakMB"] = rise / (1024 * 1024);
}

// --- the bare table ----------------------------------------------------------

void BM_BareTable_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString path = BareTable(n);
    MeasurePeak(state, [&] {
        TMatrix m;
        if (!m.LoadFromFile(path, true, true) || m.NrOfColumns() != n || m.NrOfRows() != 1)
            state.SkipWithError("load");
        benchmark::DoNotOptimize(m.GetVal(n, 1));
    });
}
BENCHMARK(BM_BareTable_Ours)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareTable_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString path = BareTable(n);
    MeasurePeak(state, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray line = f.readLine();
        std::vector<double> cells(static_cast<std::size_t>(n));
        const char* p = line.constData();
        const char* const end = p + line.size();
        for (std::size_t c = 0; p < end && c < cells.size(); ++c) {
            while (p < end && (*p == ' ' || *p == '\n'))
                ++p;
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec != std::errc())
                break;
            cells[c] = v;
            p = r.ptr;
        }
        benchmark::DoNotOptimize(cells.back());
    });
}
BENCHMARK(BM_BareTable_Ref)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- a CSV file wider than the limit ------------------------------------------

// Two lines of 65,537 numbers each, one more than the limit.
const QString& WideCsv() {
    static const QString path = [] {
        QByteArray text;
        const QByteArray line = QByteArray("1;").repeated(MaxCSVColumns) + "1\n";
        for (int l = 0; l < 2; ++l)
            text += line;
        return WriteFile(QStringLiteral("sorvan-bench-wide.csv"), text);
    }();
    return path;
}

void BM_WideCsvRefused_Ours(benchmark::State& state) {
    const QString& path = WideCsv();
    MeasurePeak(state, [&] {
        TDataTable table;
        try {
            table.ImportFromCSV(path, csvSemicolon, false, false);
            state.SkipWithError("not refused");
        } catch (const EDudDataTableError&) {
        }
    });
}
BENCHMARK(BM_WideCsvRefused_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference reads the file and counts the fields of its longest line.
void BM_WideCsvRefused_Ref(benchmark::State& state) {
    const QString& path = WideCsv();
    MeasurePeak(state, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        qsizetype widest = 0;
        while (!f.atEnd())
            widest = std::max(widest, f.readLine().count(';') + 1);
        benchmark::DoNotOptimize(widest);
    });
}
BENCHMARK(BM_WideCsvRefused_Ref)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
