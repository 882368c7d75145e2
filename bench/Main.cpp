// Runs every benchmark (or those --benchmark_filter picks), then prints the figures the game is held
// to, each next to what it is compared with in the same run and the goal it has to meet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The figures kept for one benchmark. The time is always in microseconds, whatever unit the
// benchmark reports in, so any two results can be divided by each other.
struct Result {
    double micros = 0;  // real time per iteration
    std::map<std::string, double> counters;
};

// Keeps each benchmark's time and counters by name while the console shows them as usual. Of
// repeated runs (--benchmark_repetitions) the fastest counts: on a shared machine another
// program's burst can only slow a run down, never speed it up.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run has no usable time, and with repetitions the library also reports
            // aggregates such as the mean, which must not compete with real runs for the fastest.
            // Both still reach the console below.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            // The adjusted time is in the run's own unit: 1.5 with kMillisecond becomes 1.5 * 1e3
            // = 1500.
            const double micros = run.GetAdjustedRealTime() * ToMicros(run.time_unit);
            auto [it, first] = results.try_emplace(run.benchmark_name());
            // A new entry starts at 0 micros, which would beat every real time, so the comparison
            // applies only when the name was already there.
            if (!first && it->second.micros <= micros) continue;
            it->second.micros = micros;
            // Written only when the time is, so the counters follow the fastest run too.
            for (const auto& [name, counter] : run.counters) it->second.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Result> results;

private:
    static double ToMicros(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-3;
            case benchmark::kMicrosecond: return 1;
            case benchmark::kMillisecond: return 1e3;
            case benchmark::kSecond: return 1e6;
        }
        return 1;
    }
};

// Turns results into table rows, formatted at each call and printed together in call order. It
// keeps a reference to the map, which must outlive it and be filled before rows are added. A
// benchmark that did not run gives no row, so a filtered run prints a shorter table.
class Summary {
public:
    explicit Summary(const std::map<std::string, Result>& results) : _results(results) {}

    // A time against another benchmark's time.
    void Ratio(const char* figure, const std::string& run, const std::string& reference, const char* goal) {
        const Result* a = Find(run);
        const Result* b = Find(reference);
        // Either side may be filtered out, and a zero reference time cannot be divided by.
        if (!a || !b || b->micros <= 0) return;
        Row(figure, Micros(a->micros), Micros(b->micros), a->micros / b->micros, goal);
    }
    // A time against a fixed budget.
    void Budget(const char* figure, const std::string& run, double budgetMicros, const char* goal) {
        if (const Result* a = Find(run)) Row(figure, Micros(a->micros), Micros(budgetMicros), a->micros / budgetMicros, goal);
    }
    // A counter against a fixed figure.
    void Count(const char* figure, const std::string& run, const std::string& counter, double reference, const char* goal) {
        const Result* a = Find(run);
        if (!a || !a->counters.contains(counter)) return;
        const double value = a->counters.at(counter);
        // With a reference of 0 there is no ratio to form, so the column shows 0.00x and the value
        // itself has to be read.
        Row(figure, Number(value), Number(reference), reference > 0 ? value / reference : 0, goal);
    }
    void Print() const {
        std::printf("\n%-62s %12s %12s %8s  %s\n", "figure", "value", "against", "ratio", "goal");
        for (const std::string& line : _lines) std::printf("%s\n", line.c_str());
    }

private:
    // By name, or by name followed by the run's settings ("BM_Load/min_time:0.500").
    const Result* Find(const std::string& name) const {
        if (auto it = _results.find(name); it != _results.end()) return &it->second;
        // The map is sorted, so names starting with this prefix sit together and the first
        // candidate decides. The slash keeps "BM_PathSearch/1" from matching "BM_PathSearch/10".
        auto it = _results.lower_bound(name + "/");
        if (it != _results.end() && it->first.starts_with(name + "/")) return &it->second;
        return nullptr;
    }
    static std::string Micros(double us) {
        char text[32];
        // 300 prints as "300.0 us" and 16666.7 as "16.67 ms".
        std::snprintf(text, sizeof text, us >= 1000 ? "%.2f ms" : "%.1f us", us >= 1000 ? us / 1000 : us);
        return text;
    }
    static std::string Number(double n) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", n);
        return text;
    }
    void Row(const char* figure, const std::string& value, const std::string& against, double ratio, const char* goal) {
        char line[256];
        // The widths match the header in Print: seven digits plus the x fill its eight-wide ratio
        // column. Text beyond the buffer is cut off.
        std::snprintf(line, sizeof line, "%-62s %12s %12s %7.2fx  %s", figure, value.c_str(), against.c_str(), ratio, goal);
        _lines.emplace_back(line);
    }

    const std::map<std::string, Result>& _results;
    std::vector<std::string> _lines;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever remains is a mistake and ends the
    // program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    // The collector replaces the default console reporter, and its map is complete once this
    // returns.
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    constexpr double kFrameAt60 = 1e6 / 60;
    Summary s(collector.results);
    s.Budget("heavy village frame, 1,803 placements (headless)", "BM_HeavyVillageFrame", 300, "<= 1x of 0.3 ms");
    s.Budget("heavy village frame against a 60 fps frame", "BM_HeavyVillageFrame", kFrameAt60, "");
    s.Budget("raid frame, largest enemy base, 20 troops fighting", "BM_RaidFrame/1", 330, "<= 1x of 0.33 ms");
    s.Ratio("raid frame with 20 troops / the same base without", "BM_RaidFrame/1", "BM_RaidFrame/0", "");
    s.Count("heap allocations per timed frame after 6,000, heavy village (walkers wander)", "BM_HeavyVillageFrame", "allocsPerFrame", 0, "0");
    s.Count("heap allocations per frame, wall grid (steady)", "BM_WallGridFrame", "allocsPerFrame", 0, "0");
    s.Count("draw calls, showcase village with interface (was 14)", "BM_ShowcaseVillageFrame", "drawCalls", 14, "<= 8");
    // The number after the slash is the benchmark's argument, the index of the map; both sides use
    // the same one.
    s.Ratio("path search, fills the grid then fails / flood fill", "BM_PathSearch/1", "BM_FloodFill/1", "<= 2x");
    s.Ratio("path search, winding maze / flood fill", "BM_PathSearch/2", "BM_FloodFill/2", "<= 2x");
    s.Ratio("path search, empty grid corner to corner / flood fill", "BM_PathSearch/0", "BM_FloodFill/0", "");
    s.Ratio("ground path, unreachable end with labelled areas / flood fill", "BM_PathSearchWithRegions/1",
            "BM_FloodFill/1", "no search");
    s.Ratio("loading 1,936 walls / loading 1,936 trees", "BM_LoadWallGrid", "BM_LoadTreeGrid", "linear, ~1x");
    // Taken from the benchmark's own median counter, not its mean time, which one slow sync could
    // pull up.
    s.Count("saving the default village, median ms (durable)", "BM_SaveDefaultVillage", "medianMs", 2, "< 2 ms");
    s.Ratio("render submission, wall grid batched / one call per quad", "BM_RenderWallGrid/1", "BM_RenderWallGrid/0", "");
    // Goals are only printed as text: a missed one does not change the exit code.
    s.Print();
    return 0;
}
