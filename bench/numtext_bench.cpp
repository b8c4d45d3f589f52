// Reading the catalogue's numbers: ScanFPNum over one million fields of the
// catalogue's forms (degrees with six decimals, the missing value -999.99,
// short decimals, exponent ages), walked field by field through one
// semicolon-separated text, against std::from_chars on the same text in 8-bit
// characters (the reference).

#include "Dud_math1.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int FieldCount = 1000000;

// The fields, each followed by ';'.
const std::string& CatalogueText() {
    static const std::string text = [] {
        std::mt19937 gen(1959);
        std::uniform_real_distribution<double> degrees(0, 360);
        std::uniform_real_distribution<double> unit(0, 1);
        std::string s;
        s.reserve(FieldCount * 11);
        char buf[32];
        for (int i = 0; i < FieldCount; ++i) {
            switch (i % 6) {
            case 0:
                std::snprintf(buf, sizeof buf, "%.6f", degrees(gen));
                break;
            case 1:
                std::snprintf(buf, sizeof buf, "%.6f", degrees(gen) / 2 - 90);
                break;
            case 2:
                std::snprintf(buf, sizeof buf, "-999.99");
                break;
            case 3:
                std::snprintf(buf, sizeof buf, "%.2f", unit(gen) * 500);
                break;
            case 4:
                std::snprintf(buf, sizeof buf, "%.6f", unit(gen) * 2);
                break;
            default:
                std::snprintf(buf, sizeof buf, "%.2e", unit(gen) * 1e9);
                break;
            }
            s += buf;
            s += ';';
        }
        return s;
    }();
    return text;
}

void BM_ScanCatalogueNumbers_Ours(benchmark::State& state) {
    const QString text =
        QString::fromLatin1(CatalogueText().data(), static_cast<qsizetype>(CatalogueText().size()));
    for (auto _ : state) {
        double sum = 0;
        int pos = 1;
        for (int i = 0; i < FieldCount; ++i) {
            sum += ScanFPNum(text, true, 3, pos);
            ++pos; // over the ';'
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}
BENCHMARK(BM_ScanCatalogueNumbers_Ours)->Unit(benchmark::kMillisecond);

void BM_ScanCatalogueNumbers_Ref(benchmark::State& state) {
    const std::string& text = CatalogueText();
    for (auto _ : state) {
        double sum = 0;
        const char* p = text.data();
        const char* const end = p + text.size();
        for (int i = 0; i < FieldCount; ++i) {
            double v = 0;
            p = std::from_chars(p, end, v).ptr + 1;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}
BENCHMARK(BM_ScanCatalogueNumbers_Ref)->Unit(benchmark::kMillisecond);

} // namespace
