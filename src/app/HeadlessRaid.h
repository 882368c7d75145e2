// Raids played on the game's main scene without a window, sound or player, as fast as they go: the
// replay tool, the battle simulator and their tests and benchmarks. A HeadlessRaidWorld builds the
// scene once on an in-memory data folder; a raid then seeds the random with its own seed, plays the
// opening to the default village, starts on the record's base once the village stands and steps on
// the record's time step, exactly as on a world built for it alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replay/RaidRecord.h"

namespace engine {
class World;
}

namespace gridhold {

struct HeadlessRaidOutcome {
    std::string result;        // "Victory", "Defeat", or empty when the raid did not end in time
    std::int64_t frames = 0;   // raid frames played
    double seconds = 0;        // of game time
    int troopsUsed = 0;
    int troopsLost = 0;
    int buildings = 0;         // the base's buildings, walls not counted
    int buildingsDestroyed = 0;
    int hashesCompared = 0;
    std::optional<std::int64_t> mismatchFrame;  // the first frame whose state hash differed
    std::vector<RaidStateHash> stateHashes;     // the raid's own, as a record keeps them
};

// The main scene built and waiting for its first frame: the managers, the catalogue and the
// pictures' records, which are most of a raid's set-up and the same for every raid. Building it
// draws nothing from the random and moves no clock, so whatever a raid's seed and step make of the
// village and the base happens afterwards, in the raid.
class HeadlessRaidWorld {
public:
    // None, with a reason, when the scene cannot be built. One world at a time: the managers'
    // instances are the process's.
    static std::unique_ptr<HeadlessRaidWorld> Build(const std::string& assetFolder, std::string& error);
    ~HeadlessRaidWorld();

    // Plays until the record's last frame (a recorded raid), its result, or frameLimit raid frames,
    // on this world itself, which it uses up: one raid a world (gridhold-tool replay). The base must
    // have been resolved (ResolveRaidBase). None, with a reason, when the village did not stand up.
    std::optional<HeadlessRaidOutcome> Play(std::shared_ptr<const RaidRecord> record, std::int64_t frameLimit,
                                            std::string& error);
    // The same in a child process forked from this world, which copy on write leaves as built for
    // the next raid (the simulator's workers, the benchmarks). Also none when the child fails.
    std::optional<HeadlessRaidOutcome> PlayInChild(std::shared_ptr<const RaidRecord> record,
                                                   std::int64_t frameLimit, std::string& error);

private:
    explicit HeadlessRaidWorld(std::unique_ptr<engine::World> world);

    std::unique_ptr<engine::World> _world;
    bool _used = false;
};

}  // namespace gridhold
