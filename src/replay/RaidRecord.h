// A raid as a small file: the enemy base (shipped number or base file, with a hash of its text),
// the seed, the time step, the clock it started on, the timed deploy taps and hashes of the world
// state every 60 frames and at its end. Given these, the raid plays again exactly as it was.
// Drop plans (the simulator's armies) are read here too, into the same taps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace gridhold {

struct RaidTap {
    std::int64_t frame = 0;  // frames since the raid began; taps are applied in the scene manager's update
    int kind = 0;            // 0 sword man, 1 archer
    float x = 0, z = 0;      // ground point as tapped; the battle mode clamps it to the grid
};

struct RaidStateHash {
    std::int64_t frame = 0;
    std::string hash;
};

// The shipped enemy bases: the sandbox's ten (0 to 9), then the progression's ladder (10 to 29).
inline constexpr int kShippedEnemyBases = 30;

struct RaidBase {
    int shipped = -1;   // 0 to kShippedEnemyBases-1 for a shipped enemy base
    std::string file;   // otherwise the base file it was read from
    std::string hash;   // of the base's text
    std::string text;   // a base file's text while the game holds it (not written to the record)
};

// Where the game clock stood when the raid began: a replay starts on the same time and frame.
struct RaidClock {
    double time = 0;
    std::int64_t frame = 0;
    float delta = 0;
};

struct RaidRecord {
    static constexpr int kFormatVersion = 1;
    static constexpr int kHashEveryFrames = 60;
    // The longest raid the game records and plays again, and the range of a raid's step: a record
    // beyond them would play for days or never move the raid's clock.
    static constexpr double kLongestRaidSeconds = 3600;
    static constexpr float kShortestStep = 0.001f;
    static constexpr float kLongestStep = 1.0f;

    std::string gameVersion;
    RaidBase base;
    std::uint64_t seed = 0;
    float fixedDt = 1.0f / 60.0f;
    std::optional<RaidClock> clock;  // none for a simulated raid: it starts where the world stands
    std::vector<RaidTap> taps;
    std::vector<RaidStateHash> hashes;
    std::string result;       // "Victory", "Defeat", or empty when the player left first
    std::int64_t frames = 0;  // the raid's length; 0 for a plan that runs to its result
};

const char* GameVersion();

// 64-bit FNV-1a, as 16 hex digits: base texts and world states.
std::string HashText(const std::string& text);

// The frame on which the longest raid ends at this step (clamped to the steps a raid may take).
std::int64_t LongestRaidFrames(float fixedDt);

nlohmann::ordered_json ToJson(const RaidRecord& record);
// None with a reason for anything but a record this game writes: JSON beyond the reader's limits,
// an unknown format version, missing fields, a step or length beyond a raid's, or taps that are not
// fit to play (see CheckTaps).
std::optional<RaidRecord> ParseRaidRecord(const std::string& text, std::string& error);

// A drop plan: a JSON list of {"time": seconds, "kind": "SwordMan"|"Archer", "point": [x, z]},
// turned into taps at the given time step; none with the entry at fault (a time after the longest
// raid among them).
std::optional<std::vector<RaidTap>> ParseDropPlan(const std::string& text, float fixedDt, std::string& error);
// The built-in plans "spread" (a ring round the base), "corner" (all at once in one corner) and
// "line" (along one side, a troop every half second); none for another name.
std::optional<std::vector<RaidTap>> BuiltInDropPlan(const std::string& name, float fixedDt);

// Taps in time order, on frames from 0 to lastFrame, at points within one grid width of the grid:
// an error naming the first entry that is not, or empty.
std::string CheckTaps(const std::vector<RaidTap>& taps, std::int64_t lastFrame);

// Reads the base the record names and compares its hash: the text of a base file (kept in
// base.text), or checks a shipped base. An error when it is missing or changed since the recording.
std::string ResolveRaidBase(RaidBase& base);
// The text of shipped enemy base n as the game reads it, or none.
std::optional<std::string> ShippedEnemyBaseText(int n);

}  // namespace gridhold
