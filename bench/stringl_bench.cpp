// Field extraction over the lines of a 5,000-line semicolon file, as the
// catalogue reader cuts the names out: ExtractSubString on each line against a
// plain std::string_view split of the same lines (the reference).

#include "Dud_stringl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLines = 5000;
// The catalogue's name field, and one far into the line.
constexpr int kNearField = 1;
constexpr int kFarField = 9;

std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        const int ra = (i * 37) % 2400, dec = (i * 53) % 1800 - 900;
        std::string line = std::to_string(i + 1) + ";J" + std::to_string(1000 + ra) +
                           (dec < 0 ? "-" : "+") + std::to_string(1000 + std::abs(dec)) + ";B" +
                           std::to_string(ra / 2) + ";" + std::to_string(0.001 + i * 1e-4) + ";" +
                           std::to_string(12.5 + (i % 97)) + ";" + std::to_string(i % 13 * 0.7) +
                           ";;" + std::to_string(1400 + i % 400) + ";" +
                           std::to_string(0.5 + (i % 11) * 0.25) + ";" + std::to_string(i % 7) +
                           ";*;" + std::to_string(i * 3 % 1000);
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_ExtractField_Ours(benchmark::State& state) {
    std::vector<QString> lines;
    for (const std::string& l : Lines())
        lines.push_back(QString::fromStdString(l));
    const QString delim = QStringLiteral(";");
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& line : lines) {
            total += ExtractSubString(line, kNearField, delim).size();
            total += ExtractSubString(line, kFarField, delim).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
}
BENCHMARK(BM_ExtractField_Ours);

// Field ix of a line: skip ix delimiters, then take up to the next one.
std::string_view Field(std::string_view line, int ix) {
    for (int i = 0; i < ix; ++i) {
        const auto d = line.find(';');
        if (d == std::string_view::npos)
            return {};
        line.remove_prefix(d + 1);
    }
    return line.substr(0, line.find(';'));
}

void BM_ExtractField_Ref(benchmark::State& state) {
    const std::vector<std::string> lines = Lines();
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& line : lines) {
            total += std::string(Field(line, kNearField)).size();
            total += std::string(Field(line, kFarField)).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
}
BENCHMARK(BM_ExtractField_Ref);

} // namespace
