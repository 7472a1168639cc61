/*
 * Runs the benchmarks whose names start with the first argument, and prints one line for each.
 * Figure objects enter themselves in a shared map before main starts; main then walks it in order
 * of name and calls `measure`, which may time code through NanosecondsPerIteration.
 */
#include "support/figure.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"

namespace {

constexpr int RUNS = 7;
constexpr double SECONDS_PER_RUN = 0.1;

struct Measurement {
    std::string unit;
    std::function<double()> measure;
};

std::map<std::string, Measurement>& Figures() {
    // Made on first use, since figures in other source files register during static
    // initialisation, whose order between files is not fixed.
    static std::map<std::string, Measurement> figures;
    return figures;
}

class BestRun : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Skips the aggregates over the repetitions, such as the standard deviation, which
            // could be smaller than any real time.
            if (run.run_type == Run::RT_Iteration) nanoseconds = std::min(nanoseconds, run.GetAdjustedRealTime());
        }
    }

    double nanoseconds = std::numeric_limits<double>::infinity();
};

void LogOnlyTrouble(LogLevel level, const std::string& message) {
    if (level != LogLevel::Info) fmt::print(stderr, "{}\n", message);
}

}  // namespace

Figure::Figure(std::string name, std::string unit, std::function<double()> measure) {
    Figures().emplace(std::move(name), Measurement{std::move(unit), std::move(measure)});
}

double NanosecondsPerIteration(const std::function<void(benchmark::State&)>& body) {
    benchmark::RegisterBenchmark("figure", body)->Repetitions(RUNS)->MinTime(SECONDS_PER_RUN)->UseRealTime();
    BestRun best;
    benchmark::RunSpecifiedBenchmarks(&best);
    // Otherwise the next measurement would run this body again.
    benchmark::ClearRegisteredBenchmarks();
    return best.nanoseconds;
}

int main(int argc, char** argv) {
    // An empty prefix matches every name.
    const std::string prefix = argc > 1 ? argv[1] : "";
    if (prefix == "--list") {
        for (const auto& figure : Figures())
            fmt::print("{}\n", figure.first);
        return 0;
    }
    LogSink::SetWriter(&LogOnlyTrouble);

    bool found = false, failed = false;
    for (const auto& figure : Figures()) {
        if (!figure.first.starts_with(prefix)) continue;
        found = true;
        const Measurement& measurement = figure.second;
        // A figure that fails does not stop the others, but makes the exit code 1.
        failed |=
            !RunGuarded([&] { fmt::print("{} {:.2f} {}\n", figure.first, measurement.measure(), measurement.unit); });
        std::fflush(stdout);
        // Lets the next figure start without this one's leftover state.
        ResetProcessState();
    }
    if (!found) fmt::print(stderr, "No figure's name starts with \"{}\"\n", prefix);
    return found && !failed ? 0 : 1;
}
