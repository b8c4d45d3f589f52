// Benchmark main: runs the registered benchmarks and, for every pair named
// "<case>_Ours" and "<case>_Ref", prints the ratio of their CPU times per
// iteration (ours / reference; below 1 means ours is faster).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }

    void PrintRatios() const {
        const std::string ours = "_Ours";
        for (const auto& [name, time] : times_) {
            const auto at = name.find(ours);
            if (at == std::string::npos) continue;
            std::string ref = name;
            ref.replace(at, ours.size(), "_Ref");
            const auto it = times_.find(ref);
            if (it == times_.end() || it->second <= 0) continue;
            std::printf("ratio %-50s ours/ref = %.3f\n",
                        name.substr(0, at).append(name.substr(at + ours.size())).c_str(),
                        time / it->second);
        }
    }

private:
    std::map<std::string, double> times_;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
