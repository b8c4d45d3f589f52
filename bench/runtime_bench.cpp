// Run-time number text and text files against plain standard-library
// equivalents: the picture "#0.00" that fills the tables against
// snprintf("%.2f"), the strict StrToFloat against std::from_chars on the
// Latin-1 bytes, and whole-line reading of an 8-bit text file against
// std::getline on an ifstream.

#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<double> Values() {
    std::vector<double> v(1000);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = (static_cast<double>(i) - 300.0) * 3.7196 + 0.0049 * static_cast<double>(i % 7);
    return v;
}

void BM_FormatFloat_Ours(benchmark::State& state) {
    const auto values = Values();
    for (auto _ : state)
        for (double x : values)
            benchmark::DoNotOptimize(FormatFloat(u"#0.00", x));
}
BENCHMARK(BM_FormatFloat_Ours);

void BM_FormatFloat_Ref(benchmark::State& state) {
    const auto values = Values();
    char buf[64];
    for (auto _ : state)
        for (double x : values) {
            const int n = std::snprintf(buf, sizeof buf, "%.2f", x);
            benchmark::DoNotOptimize(QString::fromLatin1(buf, n));
        }
}
BENCHMARK(BM_FormatFloat_Ref);

std::vector<QString> Texts() {
    std::vector<QString> t;
    for (double x : Values())
        t.push_back(FormatGeneral(x));
    return t;
}

void BM_StrToFloat_Ours(benchmark::State& state) {
    const auto texts = Texts();
    for (auto _ : state)
        for (const QString& s : texts)
            benchmark::DoNotOptimize(StrToFloat(s));
}
BENCHMARK(BM_StrToFloat_Ours);

void BM_StrToFloat_Ref(benchmark::State& state) {
    const auto texts = Texts();
    for (auto _ : state)
        for (const QString& s : texts) {
            const QByteArray b = s.toLatin1();
            double v = 0;
            std::from_chars(b.constData(), b.constData() + b.size(), v);
            benchmark::DoNotOptimize(v);
        }
}
BENCHMARK(BM_StrToFloat_Ref);

// A catalogue-like file: 20000 semicolon-separated lines with CR LF.
struct TLinesFile {
    TLinesFile() {
        QFile f(dir.filePath("lines.txt"));
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < 20000; ++i)
            f.write(
                QByteArray::number(i) +
                ";J0437-4715;69.31;-47.25;0.00575;2.64;0.14;550;149;-999.99;0.16;1.59e+09;\r\n");
        name = dir.filePath("lines.txt");
    }
    QTemporaryDir dir;
    QString name;
};

void BM_ReadLines_Ours(benchmark::State& state) {
    TLinesFile file;
    for (auto _ : state) {
        TTextFile f(file.name);
        f.Reset();
        qsizetype total = 0;
        while (!f.Eof())
            total += f.ReadLn().size();
        f.Close();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadLines_Ours);

void BM_ReadLines_Ref(benchmark::State& state) {
    TLinesFile file;
    const std::string name = QFile::encodeName(file.name).toStdString();
    for (auto _ : state) {
        std::ifstream in(name, std::ios::binary);
        std::string line;
        qsizetype total = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            total += QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadLines_Ref);

} // namespace
