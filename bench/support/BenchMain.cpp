// Benchmark main: runs the registered benchmarks and, for every pair named
// "<case>_Ours" and "<case>_Ref", prints the ratio of their CPU times per
// iteration (ours / reference; below 1 means ours is faster); pairs timed with
// UseManualTime compare the times they measured themselves (a reference that
// runs another program spends its time outside this process). With
// repetitions the ratio is of the medians. For a benchmark named
// "<case>_Threads/<args>/<n>" (last argument a thread count, timed with
// UseRealTime) it prints the wall-time speedup of each n over n = 1.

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
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0)
                continue;
            // A median comes after its repetitions and replaces them.
            const std::string name = run.run_name.str();
            const bool manual = name.ends_with("/manual_time");
            times_[name] = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            wallTimes_[name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        const std::string ours = "_Ours";
        for (const auto& [name, time] : times_) {
            const auto at = name.find(ours);
            if (at == std::string::npos)
                continue;
            std::string ref = name;
            ref.replace(at, ours.size(), "_Ref");
            const auto it = times_.find(ref);
            if (it == times_.end() || it->second <= 0)
                continue;
            std::printf("ratio %-50s ours/ref = %.3f\n",
                        name.substr(0, at).append(name.substr(at + ours.size())).c_str(),
                        time / it->second);
        }
    }

    void PrintSpeedups() const {
        const std::string marker = "_Threads/", realTime = "/real_time";
        for (const auto& [name, time] : wallTimes_) {
            const auto at = name.find(marker);
            if (at == std::string::npos || time <= 0)
                continue;
            std::string args = name.substr(at + marker.size());
            if (args.size() > realTime.size() &&
                args.compare(args.size() - realTime.size(), realTime.size(), realTime) == 0)
                args.resize(args.size() - realTime.size());
            const auto slash = args.rfind('/');
            if (slash == std::string::npos)
                continue;
            const std::string threads = args.substr(slash + 1);
            if (threads == "1")
                continue;
            std::string base = name;
            base.replace(at + marker.size(), args.size(), args.substr(0, slash + 1) + "1");
            const auto it = wallTimes_.find(base);
            if (it == wallTimes_.end())
                continue;
            std::printf("speedup %-40s %2s threads: %.2fx (wall time, 1 thread / %s threads)\n",
                        (name.substr(0, at) + "/" + args.substr(0, slash)).c_str(), threads.c_str(),
                        it->second / time, threads.c_str());
        }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> wallTimes_;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    reporter.PrintSpeedups();
    benchmark::Shutdown();
    return 0;
}
