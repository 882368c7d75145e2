// A raid played on the game's main scene without a window, sound or player, as fast as it goes:
// the replay tool, the battle simulator and their tests. Each call builds a world of its own on a
// scratch data folder holding the default village, starts the raid of the record once the village
// stands and steps it on the record's time step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "replay/RaidRecord.h"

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
};

// Plays until the record's last frame (a recorded raid), its result, or frameLimit raid frames.
// The base must have been resolved (ResolveRaidBase). None, with a reason, when the scene cannot
// be built.
std::optional<HeadlessRaidOutcome> PlayRaidHeadless(std::shared_ptr<const RaidRecord> record,
                                                    const std::string& assetFolder, std::int64_t frameLimit,
                                                    std::string& error);

}  // namespace gridhold
