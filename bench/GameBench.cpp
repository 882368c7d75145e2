// The whole headless game: one frame of the heaviest village and of the showcase village (updates,
// interface, render submission) with its heap allocations and draw calls; loading a grid of walls
// against a grid of trees; saving the default village (a durable write of the base file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "Villages.h"
#include "engine/RenderStats.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"

namespace {

using gridhold::bench::AllocationCount;
using gridhold::bench::HeadlessGame;
using gridhold::bench::Placement;

void VillageFrame(benchmark::State& state, const std::vector<Placement>& items) {
    HeadlessGame game(items);
    if (!game.started()) return state.SkipWithError(game.error().c_str());
    // The opening transition, the first layouts, every buffer at its size and the first coins over
    // the mines (as in the allocation test). The allocations counted are those of every timed
    // frame after these, however many frames the benchmark runs (over 20,000 for the heavy village).
    game.Step(6000);
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) game.Step();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
    state.counters["drawCalls"] = engine::RenderStats::last().drawCalls;
    state.counters["quads"] = engine::RenderStats::last().quads;
}
void BM_HeavyVillageFrame(benchmark::State& state) { VillageFrame(state, gridhold::bench::HeavyVillage()); }
void BM_ShowcaseVillageFrame(benchmark::State& state) { VillageFrame(state, gridhold::bench::Showcase()); }
void BM_WallGridFrame(benchmark::State& state) { VillageFrame(state, gridhold::bench::WallGrid()); }
BENCHMARK(BM_HeavyVillageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowcaseVillageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallGridFrame)->Unit(benchmark::kMicrosecond);
// How a steady frame grows with the village: the same frame over 100 and 1,600 trees (the
// goal: at most 1.3 times as long for sixteen times the items).
void BM_TreesFrame(benchmark::State& state) {
    std::vector<Placement> trees = gridhold::bench::TreeGrid();
    trees.resize(static_cast<std::size_t>(state.range(0)));
    VillageFrame(state, trees);
}
BENCHMARK(BM_TreesFrame)->Arg(100)->Arg(1600)->Unit(benchmark::kMicrosecond);

// From an empty world to the stored village standing: the scene manager places every item of the
// base file and joins the walls.
void LoadVillage(benchmark::State& state, const std::vector<Placement>& items) {
    HeadlessGame game(items);
    if (!game.started()) return state.SkipWithError(game.error().c_str());
    game.Step(120);
    gridhold::SceneManager* scene = gridhold::SceneManager::instance.get();
    if (!scene) return state.SkipWithError("no scene manager");
    for (auto _ : state) {
        scene->LoadUserScene();
        state.PauseTiming();
        game.Step();  // the old items go at the end of this frame
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(scene->GetItemInstances().size());
}
void BM_LoadWallGrid(benchmark::State& state) { LoadVillage(state, gridhold::bench::WallGrid()); }
void BM_LoadTreeGrid(benchmark::State& state) { LoadVillage(state, gridhold::bench::TreeGrid()); }
BENCHMARK(BM_LoadWallGrid)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_LoadTreeGrid)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// One save of the default village as the game makes it after a change: the base file written to a
// temporary file, synced, renamed over the old one and the folder synced. The median is the figure:
// a sync's time depends on what else the disk is doing.
void BM_SaveDefaultVillage(benchmark::State& state) {
    HeadlessGame game({});
    if (!game.started()) return state.SkipWithError(game.error().c_str());
    game.Step(120);
    gridhold::DataBaseManager* database = gridhold::DataBaseManager::instance.get();
    if (!database) return state.SkipWithError("no database manager");
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        database->SaveDataBase();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(millis.begin(), millis.begin() + millis.size() / 2, millis.end());
    state.counters["medianMs"] = millis[millis.size() / 2];
}
BENCHMARK(BM_SaveDefaultVillage)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
