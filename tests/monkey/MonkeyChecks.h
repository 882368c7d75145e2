// The rules a long stretch of random play must never break, read from the live game after every
// frame: the grid holds exactly the footprints of the registered items, the base file holds the
// player's village, no live item points at one that has left the world, resources stay within
// their bounds, and a raid shows at most one result.
#pragma once

#include <map>
#include <string>
#include <tuple>

namespace gridhold::monkey {

class MonkeyChecks {
public:
    // baseFile: the path of the player's base file, read after every frame.
    explicit MonkeyChecks(std::string baseFile);

    // The first broken rule after this frame, in words; empty when every rule holds.
    std::string AfterFrame();

    // What the play reached, so that a quiet run cannot pass for a thorough one.
    struct Tally {
        long long saves = 0, placementsAdded = 0, placementsRemoved = 0, collections = 0, elixirSpends = 0,
                  raids = 0, results = 0;
    };
    const Tally& tally() const { return _tally; }

    std::string CheckGrid() const;
    std::string CheckReferences() const;
    std::string CheckResources();
    std::string CheckBaseFile();
    std::string CheckRaidResults();

private:
    using Placement = std::tuple<int, int, int>;  // item id, cell x, cell z

    std::string _baseFile;
    std::string _lastFileText;
    std::map<int, Placement> _saved;  // the base file as last read, by instance id
    Tally _tally;
    int _lastGold = -1, _lastElixir = -1;
    // Capacities never change after start: the values of the first frame that has them.
    int _goldCapacity = -1, _elixirCapacity = -1;
    // A raid is counted from the first frame its base stands (a mode switch just completed).
    bool _wasSwitching = true;
    int _resultsAtRaidStart = 0, _lastResults = 0;
};

}  // namespace gridhold::monkey
