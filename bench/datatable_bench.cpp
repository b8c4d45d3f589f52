// The catalogue road of TDataTable: ImportFromCSV of a file in the pulsar
// catalogue's form (semicolons, a version line, a header line, a units line,
// -999.99 for missing values) against a plain reader of the same file
// (std::getline, fields split at ';', numbers by std::from_chars into
// columns). Two sizes: 5,000 pulsars, and about 50 MB, whose throughput is
// reported as bytes per second. The files are written into a temporary folder
// at start-up.
//
// The catalogue's lines as start-up reads them before the import
// (ReadCatalogueLines, decoding as it reads), of the same files as 8-bit text
// and with a UTF-8 mark, against a plain reader that takes the whole file and
// splits it (the lines made into the same QStringList).
//
// Sorting through NumericData: SortRows of a 10-column, 100,000-row table,
// which carries the cell states along with every exchange, against the same
// TMatrix sort without the table's hooks. Covariance: CalcCovar mode 1 over
// 10,000 rows x 50 columns against the same two-pass computation (means of
// the valid cells, then sums of centred products over the rows valid in both
// columns) on plain arrays of values and states.

#include "Dud_datatable.h"
#include "PulsarCatalogue.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes a catalogue-form file of `pulsars` data lines; returns its size.
qint64 WriteCatalogue(const QString& path, int pulsars) {
    std::mt19937 gen(1966);
    std::uniform_real_distribution<double> ra(0, 360), dec(-90, 90), p0(0.0015, 8.5);
    std::lognormal_distribution<double> dm(4, 1), w50(2, 1), flux(0, 2), dist(1, 0.8), age(15, 3);
    std::bernoulli_distribution missing(0.35);
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    std::fputs("Catalogue Version: 2.6.1\r\n"
               "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;\r\n"
               " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);\r\n",
               f);
    const auto maybe = [&](double v, const char* format, char* out) {
        if (missing(gen))
            std::snprintf(out, 32, "-999.99");
        else
            std::snprintf(out, 32, format, v);
    };
    for (int i = 1; i <= pulsars; ++i) {
        const double r = ra(gen), d = dec(gen);
        char w[32], s4[32], s14[32], s30[32], di[32];
        maybe(w50(gen), "%.3f", w);
        maybe(flux(gen), "%.2f", s4);
        maybe(flux(gen), "%.2f", s14);
        maybe(flux(gen), "%.2f", s30);
        maybe(dist(gen), "%.2f", di);
        std::fprintf(f, "%d;J%02d%02d%+03d%02d;%.6f;%.6f;%.6f;%.2f;%s;%s;%s;%s;%s;%.2e;\r\n", i,
                     static_cast<int>(r / 15), static_cast<int>(r * 4) % 60, static_cast<int>(d),
                     static_cast<int>(std::abs(d) * 60) % 60, r, d, p0(gen), dm(gen), w, s4, s14,
                     s30, di, age(gen));
    }
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// A copy of the file at path with a UTF-8 byte-order mark in front; returns the copy's name.
QString WithUtf8Mark(const QString& path) {
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const QString marked = path + ".utf8";
    QFile out(marked);
    out.open(QIODevice::WriteOnly);
    out.write("\xEF\xBB\xBF" + in.readAll());
    return marked;
}

struct TFiles {
    QTemporaryDir dir;
    QString small = dir.filePath("atnf5000.csv");
    QString large = dir.filePath("atnf50mb.csv");
    qint64 smallSize = WriteCatalogue(small, 5000);
    qint64 largeSize = WriteCatalogue(large, 420000);
    QString smallUtf8 = WithUtf8Mark(small);
    QString largeUtf8 = WithUtf8Mark(large);
};

const TFiles& Files() {
    static const TFiles files;
    return files;
}

void ImportOurs(benchmark::State& state, const QString& path, qint64 size) {
    TDataTable table;
    for (auto _ : state) {
        const int result = table.ImportFromCSV(path, csvSemicolon, true, false);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(table.NumericData->GetVal(3, 3));
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// The reference: lines by std::getline, fields split at ';', numbers into
// per-column vectors by std::from_chars (text fields stored as 0).
void ImportRef(benchmark::State& state, const QString& path, qint64 size) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::vector<std::vector<double>> columns;
    for (auto _ : state) {
        columns.assign(13, {});
        std::ifstream in(name, std::ios::binary);
        std::string line;
        std::getline(in, line); // the version line names the columns
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const char* p = line.data();
            const char* const end = p + line.size();
            for (size_t c = 0; c < columns.size(); ++c) {
                const char* q = std::find(p, end, ';');
                double v = 0;
                std::from_chars(p, q, v);
                columns[c].push_back(v);
                if (q == end)
                    break;
                p = q + 1;
            }
        }
        benchmark::DoNotOptimize(columns[2].data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_ImportCatalogue5000_Ours(benchmark::State& state) {
    ImportOurs(state, Files().small, Files().smallSize);
}
BENCHMARK(BM_ImportCatalogue5000_Ours)->Unit(benchmark::kMillisecond);

void BM_ImportCatalogue5000_Ref(benchmark::State& state) {
    ImportRef(state, Files().small, Files().smallSize);
}
BENCHMARK(BM_ImportCatalogue5000_Ref)->Unit(benchmark::kMillisecond);

void BM_ImportCatalogue50MB_Ours(benchmark::State& state) {
    ImportOurs(state, Files().large, Files().largeSize);
}
BENCHMARK(BM_ImportCatalogue50MB_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportCatalogue50MB_Ref(benchmark::State& state) {
    ImportRef(state, Files().large, Files().largeSize);
}
BENCHMARK(BM_ImportCatalogue50MB_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);

void LinesOurs(benchmark::State& state, const QString& path, qint64 size) {
    for (auto _ : state) {
        const QStringList lines = ReadCatalogueLines(path);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// The reference: the whole file read at once, split at each line feed (a CR before it dropped)
// and decoded line by line, as 8-bit text or as UTF-8 after its mark.
void LinesRef(benchmark::State& state, const QString& path, qint64 size) {
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
        QStringList lines;
        for (qsizetype from = utf8 ? 3 : 0; from < bytes.size();) {
            qsizetype end = bytes.indexOf('\n', from);
            const qsizetype next = end < 0 ? bytes.size() : end + 1;
            if (end < 0)
                end = bytes.size();
            else if (end > from && bytes[end - 1] == '\r')
                --end;
            const char* line = bytes.constData() + from;
            lines.append(utf8 ? QString::fromUtf8(line, end - from)
                              : QString::fromLatin1(line, end - from));
            from = next;
        }
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_CatalogueLines5000_Ours(benchmark::State& state) {
    LinesOurs(state, Files().small, Files().smallSize);
}
BENCHMARK(BM_CatalogueLines5000_Ours)->Unit(benchmark::kMillisecond);

void BM_CatalogueLines5000_Ref(benchmark::State& state) {
    LinesRef(state, Files().small, Files().smallSize);
}
BENCHMARK(BM_CatalogueLines5000_Ref)->Unit(benchmark::kMillisecond);

void BM_CatalogueLines5000Utf8_Ours(benchmark::State& state) {
    LinesOurs(state, Files().smallUtf8, Files().smallSize);
}
BENCHMARK(BM_CatalogueLines5000Utf8_Ours)->Unit(benchmark::kMillisecond);

void BM_CatalogueLines5000Utf8_Ref(benchmark::State& state) {
    LinesRef(state, Files().smallUtf8, Files().smallSize);
}
BENCHMARK(BM_CatalogueLines5000Utf8_Ref)->Unit(benchmark::kMillisecond);

void BM_CatalogueLines50MB_Ours(benchmark::State& state) {
    LinesOurs(state, Files().large, Files().largeSize);
}
BENCHMARK(BM_CatalogueLines50MB_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CatalogueLines50MB_Ref(benchmark::State& state) {
    LinesRef(state, Files().large, Files().largeSize);
}
BENCHMARK(BM_CatalogueLines50MB_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CatalogueLines50MBUtf8_Ours(benchmark::State& state) {
    LinesOurs(state, Files().largeUtf8, Files().largeSize);
}
BENCHMARK(BM_CatalogueLines50MBUtf8_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CatalogueLines50MBUtf8_Ref(benchmark::State& state) {
    LinesRef(state, Files().largeUtf8, Files().largeSize);
}
BENCHMARK(BM_CatalogueLines50MBUtf8_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// Sorting and covariance

// Random values and states of a cols x rows table, column by column; about
// one state in 20 marks an empty cell.
struct TCells {
    int cols, rows;
    std::vector<double> values;
    std::vector<std::uint8_t> states;

    TCells(int c, int r) : cols(c), rows(r) {
        std::mt19937 gen(4242);
        std::uniform_real_distribution<double> value(-1000, 1000);
        std::uniform_int_distribution<int> state(0, 39);
        for (int i = 0; i < cols * rows; ++i) {
            values.push_back(value(gen));
            const int s = state(gen);
            states.push_back(static_cast<std::uint8_t>(s == 0 ? csEmpty : (s & 0x3C) << 2));
        }
    }
    double Value(int c, int r) const { return values[static_cast<size_t>((c - 1) * rows + r - 1)]; }
    std::uint8_t State(int c, int r) const {
        return states[static_cast<size_t>((c - 1) * rows + r - 1)];
    }
    void Load(TMatrix& m) const {
        for (int c = 1; c <= cols; ++c)
            for (int r = 1; r <= rows; ++r)
                m.SetVal(c, r, Value(c, r));
    }
    void Load(TDataTable& t) const {
        t.Resize(cols, rows);
        Load(*t.NumericData);
        for (int c = 1; c <= cols; ++c)
            for (int r = 1; r <= rows; ++r)
                t.SetCellState(c, r, State(c, r));
    }
};

const TCells& SortCells() {
    static const TCells cells(10, 100000);
    return cells;
}

void BM_SortRows100k_Ours(benchmark::State& state) {
    TDataTable table;
    for (auto _ : state) {
        state.PauseTiming();
        SortCells().Load(table);
        state.ResumeTiming();
        table.SortRows(1, true, 0, 0, 0, 0, false);
        benchmark::DoNotOptimize(table.CellState(2, 2));
    }
}
BENCHMARK(BM_SortRows100k_Ours)->Unit(benchmark::kMillisecond);

void BM_SortRows100k_Ref(benchmark::State& state) {
    TMatrix matrix;
    matrix.Resize(SortCells().cols, SortCells().rows);
    for (auto _ : state) {
        state.PauseTiming();
        SortCells().Load(matrix);
        state.ResumeTiming();
        matrix.SortRows(1, true, 0, 0, 0, 0);
        benchmark::DoNotOptimize(matrix.GetVal(2, 2));
    }
}
BENCHMARK(BM_SortRows100k_Ref)->Unit(benchmark::kMillisecond);

const TCells& CovarCells() {
    static const TCells cells(50, 10000);
    return cells;
}

void BM_CalcCovar10kx50_Ours(benchmark::State& state) {
    TDataTable table;
    CovarCells().Load(table);
    TMatrix covar;
    covar.Resize(50, 50);
    for (auto _ : state) {
        const bool done = table.CalcCovar(&covar, 1, 50, 1, 10000, 1);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(covar.GetVal(7, 3));
    }
}
BENCHMARK(BM_CalcCovar10kx50_Ours)->Unit(benchmark::kMillisecond);

void BM_CalcCovar10kx50_Ref(benchmark::State& state) {
    const TCells& cells = CovarCells();
    const int n = cells.cols, rows = cells.rows;
    std::vector<double> means(static_cast<size_t>(n)), covar(static_cast<size_t>(n * n));
    for (auto _ : state) {
        for (int k = 0; k < n; ++k) {
            double sum = 0;
            int count = 0;
            for (int r = 0; r < rows; ++r) {
                const size_t i = static_cast<size_t>(k * rows + r);
                if (!(cells.states[i] & 3)) {
                    sum += cells.values[i];
                    ++count;
                }
            }
            means[static_cast<size_t>(k)] = count > 0 ? sum / count : 0;
        }
        for (int a = 0; a < n; ++a)
            for (int b = 0; b <= a; ++b) {
                const double* xa = &cells.values[static_cast<size_t>(a * rows)];
                const double* xb = &cells.values[static_cast<size_t>(b * rows)];
                const std::uint8_t* sa = &cells.states[static_cast<size_t>(a * rows)];
                const std::uint8_t* sb = &cells.states[static_cast<size_t>(b * rows)];
                const double ma = means[static_cast<size_t>(a)], mb = means[static_cast<size_t>(b)];
                double sum = 0;
                int count = 0;
                for (int r = 0; r < rows; ++r)
                    if (!((sa[r] | sb[r]) & 3)) {
                        sum += (xa[r] - ma) * (xb[r] - mb);
                        ++count;
                    }
                const double e = count >= 2 ? sum / (count - 1) : 0;
                covar[static_cast<size_t>(a * n + b)] = covar[static_cast<size_t>(b * n + a)] = e;
            }
        benchmark::DoNotOptimize(covar.data());
    }
}
BENCHMARK(BM_CalcCovar10kx50_Ref)->Unit(benchmark::kMillisecond);

} // namespace
