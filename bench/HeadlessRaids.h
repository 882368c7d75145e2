// What the raid benchmarks share: the assets beside the benchmark binary, and a record played to
// its result again and again, as a simulator worker plays its raids (each in a process forked from
// the scene it built once), counting game time simulated per second of wall time.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessRaid.h"
#include "replay/RaidRecord.h"

namespace gridhold::bench {

inline std::string AssetFolder() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../assets").string();
}

// Register with UseRealTime(): the raid is played by a child process, whose time is not this one's.
inline void PlayRaidsInChildren(benchmark::State& state, std::shared_ptr<const RaidRecord> record) {
    std::string error;
    auto world = HeadlessRaidWorld::Build(AssetFolder(), error);
    double gameSeconds = 0;
    std::string result;
    for (auto _ : state) {
        // A limit of ten minutes of game time, should a raid ever end without a result.
        auto outcome = world ? world->PlayInChild(record, 36000, error) : std::nullopt;
        if (!outcome) {
            state.SkipWithError(error.c_str());
            return;
        }
        gameSeconds += outcome->seconds;
        result = outcome->result;
    }
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["gameSecondsPerSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.SetLabel(result);
}

}  // namespace gridhold::bench
