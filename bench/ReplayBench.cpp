// The battle simulator: one headless raid on one core from the drop to its result (enemy base 1,
// the army together in a corner: about two minutes of game time), played as a simulator worker plays
// each of its raids (in a process forked from the scene it built once), as game time simulated per
// second of wall time; and eight raids of gridhold-tool simulate on 1, 2, 4 and all cores, as raids a second.
#include <benchmark/benchmark.h>

#include <sstream>
#include <thread>

#include "HeadlessRaids.h"
#include "Tool.h"
#include "app/HeadlessRaid.h"
#include "replay/RaidRecord.h"

namespace {
using gridhold::bench::AssetFolder;

void BM_SimulatedRaidOneCore(benchmark::State& state) {
    auto record = std::make_shared<gridhold::RaidRecord>();
    record->base.shipped = 1;
    record->taps = *gridhold::BuiltInDropPlan("corner", record->fixedDt);
    gridhold::bench::PlayRaidsInChildren(state, record);
}
BENCHMARK(BM_SimulatedRaidOneCore)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

constexpr int kRaids = 8;
void BM_SimulateAcrossCores(benchmark::State& state) {
    const std::string threads = std::to_string(state.range(0));
    for (auto _ : state) {
        std::ostringstream out, err;
        gridhold::tool::ToolIo io{out, err};
        if (gridhold::tool::RunTool({"simulate", "--base", "1", "--plan", "corner", "--runs", std::to_string(kRaids),
                                     "--threads", threads, "--assets", AssetFolder()},
                                    io) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    state.counters["raidsPerSecond"] =
        benchmark::Counter(static_cast<double>(kRaids * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateAcrossCores)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
