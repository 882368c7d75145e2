/*
 * Turns a raid into JSON and back, reads or builds the timed taps of an army, and ties a raid to
 * its base's exact text by hash. ParseRaidRecord works from the outside in: syntax and version,
 * then the required fields, then the step, because the step fixes the last frame a tap may have.
 * Taps from a record and from a drop plan both end in CheckTaps, while the built-in plans are
 * computed and skip it. The checking helpers answer with a text: empty means success, anything
 * else is the reason. ResolveRaidBase is a separate call for after parsing, which does not open
 * the base.
 */
#include "replay/RaidRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/LimitedJson.h"
#include "engine/Resources.h"
#include "grid/GroundManager.h"

namespace gridhold {

namespace {
using Json = nlohmann::ordered_json;
constexpr int kTroopsPerKind = 10;
// A tap this far outside the grid is a mistake in the plan, not a tap near its edge.
constexpr float kFarOutside = GroundManager::nodeWidth;

// Any kind but 1 is written as a sword man. The two names must stay in step with KindOf, or a
// written record could not be read back.
const char* KindName(int kind) { return kind == 1 ? "Archer" : "SwordMan"; }
// A missing kind arrives as null from Field, and a value that is not a string equals neither name,
// so both end as none instead of throwing.
std::optional<int> KindOf(const Json& value) {
    if (value == "SwordMan") return 0;
    if (value == "Archer") return 1;
    return std::nullopt;
}

// Messages count from one: index 0 is "tap 1".
std::string Entry(std::size_t i) { return "tap " + std::to_string(i + 1); }

// A number as a person reads it in a message: 0.0166667, 1e+18.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The value under key, or null: the tree itself, never a copy of it.
const Json& Field(const Json& object, const char* key) {
    // Static, so that the reference handed out for a missing key or a non-object outlives the
    // call. Callers can then test the type of an absent field directly.
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// A whole number read as a frame; one beyond a 64-bit integer reads as the largest, after any raid.
std::int64_t FrameOf(const Json& value) {
    // Callers test is_number_integer first. Without the cap an unsigned 9223372036854775808 would
    // wrap to a negative frame and be reported as negative instead of too late.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
    return value.get<std::int64_t>();
}

// Reads [x, z] from a tap entry.
bool ReadPoint(const Json& point, float& x, float& z) {
    // Checks shape and type only; how far out the point may lie is left to CheckTaps. On failure x
    // and z keep their old values.
    if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) return false;
    x = point[0].get<float>();
    z = point[1].get<float>();
    return true;
}

// The record's taps; none when it lists none.
std::string ReadTaps(const Json& doc, std::int64_t lastFrame, std::vector<RaidTap>& taps) {
    // Indexing a const tree with a key it lacks is undefined in this library, so a test of the
    // field has to come before each such access.
    if (!doc.contains("taps")) return {};
    const Json& list = doc["taps"];
    if (!list.is_array()) return "\"taps\" is not a list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        RaidTap tap;
        // An entry that is not an object, say a bare 5, gives null for all three fields and is
        // refused by the test below.
        std::optional<int> kind = KindOf(Field(entry, "kind"));
        if (!Field(entry, "frame").is_number_integer() || !kind || !ReadPoint(Field(entry, "point"), tap.x, tap.z))
            return Entry(i) + " needs \"frame\" (a whole number), \"kind\" (SwordMan or Archer) and \"point\" [x, z]";
        tap.frame = FrameOf(entry["frame"]);
        tap.kind = *kind;
        taps.push_back(tap);
    }
    // Run once the list is complete, because the order rule compares neighbouring taps.
    return CheckTaps(taps, lastFrame);
}

std::string ReadHashes(const Json& doc, std::vector<RaidStateHash>& hashes) {
    if (!doc.contains("hashes")) return {};
    const Json& list = doc["hashes"];
    if (!list.is_array()) return "\"hashes\" is not a list";
    for (const Json& entry : list) {
        if (!Field(entry, "frame").is_number_integer() || !Field(entry, "hash").is_string())
            return "a state hash needs \"frame\" and \"hash\"";
        hashes.push_back({FrameOf(entry["frame"]), entry["hash"].get<std::string>()});
    }
    return {};
}

// A text field that may be left out; a value of any other kind makes the record unreadable.
bool ReadOptionalText(const Json& doc, const char* key, std::string& out, std::string& error) {
    // A missing key is no error and leaves out untouched, so the record's field keeps its default.
    if (!doc.contains(key)) return true;
    const Json& value = doc[key];
    if (!value.is_string()) {
        error = std::string("\"") + key + "\" must be a text, not " + value.type_name();
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// The step and length of the raid: within the step range, no longer than the longest raid.
std::string ReadStepAndLength(const Json& doc, RaidRecord& record) {
    const double seconds = doc["fixedDt"].get<double>();
    // Compared as the float the raid steps by, so that a hand-written 0.001 is the shortest step.
    const float step = seconds > 0 && seconds <= RaidRecord::kLongestStep ? static_cast<float>(seconds) : 0;
    // A value outside the range became 0 above and is refused here. The float 0.001f lies slightly
    // above the double 0.001, so comparing the unconverted number would turn a written 0.001 away.
    if (!(step >= RaidRecord::kShortestStep))
        return "\"fixedDt\" must lie in [" + Number(RaidRecord::kShortestStep) + ", " + Number(RaidRecord::kLongestStep) +
               "] seconds, not " + Number(seconds);
    record.fixedDt = step;
    const std::int64_t longest = LongestRaidFrames(record.fixedDt);
    record.frames = FrameOf(doc["frames"]);
    if (record.frames < 0) return "\"frames\" must not be negative";
    // Quotes the number as the record has it, since FrameOf may have replaced a huge one with
    // INT64_MAX.
    if (record.frames > longest)
        return "\"frames\" is " + doc["frames"].dump() + ", more than the longest raid (" + std::to_string(longest) +
               " frames of " + Number(record.fixedDt) + " s, " + Number(RaidRecord::kLongestRaidSeconds) + " s)";
    return {};
}

}  // namespace

const char* GameVersion() { return GRIDHOLD_VERSION; }

std::string HashText(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    // Unsigned bytes keep characters above 127 from being sign-extended into the high bits; the
    // product wraps modulo 2^64. Changing the arithmetic or its constants would make the hashes in
    // existing records stop matching.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    // Sixteen digits and the terminator; the format pads with zeros, so the text has the same
    // length for small hashes too.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

nlohmann::ordered_json ToJson(const RaidRecord& record) {
    nlohmann::ordered_json out;
    out["formatVersion"] = RaidRecord::kFormatVersion;
    out["gameVersion"] = record.gameVersion;
    nlohmann::ordered_json base;
    // Only one of id and file is written, chosen by the sign of shipped. The base's text itself
    // stays out; its hash stands for it.
    if (record.base.shipped >= 0)
        base["id"] = record.base.shipped;
    else
        base["file"] = record.base.file;
    base["hash"] = record.base.hash;
    out["enemyBase"] = base;
    out["seed"] = record.seed;
    // The float widens to a double without loss, so 1/60 is written as about 0.0166666675 and
    // reads back as the same float, which an exact replay needs.
    out["fixedDt"] = record.fixedDt;
    if (record.clock) out["clock"] = {{"time", record.clock->time}, {"frame", record.clock->frame}, {"delta", record.clock->delta}};
    // Set to an array before the loop, so that a raid without taps still writes an empty list.
    out["taps"] = nlohmann::ordered_json::array();
    for (const RaidTap& tap : record.taps)
        out["taps"].push_back({{"frame", tap.frame}, {"kind", KindName(tap.kind)}, {"point", {tap.x, tap.z}}});
    out["hashes"] = nlohmann::ordered_json::array();
    for (const RaidStateHash& hash : record.hashes) out["hashes"].push_back({{"frame", hash.frame}, {"hash", hash.hash}});
    out["result"] = record.result;
    out["frames"] = record.frames;
    return out;
}

std::optional<RaidRecord> ParseRaidRecord(const std::string& text, std::string& error) {
    const Json doc = engine::ParseLimitedJson(text, {}, error);
    if (doc.is_discarded() || !doc.is_object()) {
        // The parser's own reason is still in error while this message is built, and is folded
        // into it.
        error = "not a raid record (" + (doc.is_discarded() ? error : std::string("the file is not a JSON object")) + ")";
        return std::nullopt;
    }
    const Json& version = Field(doc, "formatVersion");
    if (!version.is_number_integer() || version.get<long long>() != RaidRecord::kFormatVersion) {
        error = "unknown format version " + version.dump() + " (this game reads version " +
                std::to_string(RaidRecord::kFormatVersion) + ")";
        return std::nullopt;
    }
    RaidRecord record;
    const Json& base = Field(doc, "enemyBase");
    const Json& clock = Field(doc, "clock");
    // The later steps index these fields without testing them again, so a new required field
    // belongs in this condition. The seed must be unsigned: -1 and 1.5 are both refused.
    if (!Field(base, "hash").is_string() || !Field(doc, "seed").is_number_unsigned() || !Field(doc, "fixedDt").is_number() ||
        !Field(doc, "frames").is_number_integer()) {
        error = "a raid record needs \"enemyBase\" (with its \"hash\"), \"seed\", \"fixedDt\" and \"frames\"";
        return std::nullopt;
    }
    // The id wins when both id and file are present. A negative id must be refused, because a
    // negative shipped number marks a base read from a file.
    if (Field(base, "id").is_number_integer()) {
        record.base.shipped = base["id"].get<int>();
        if (record.base.shipped < 0 || record.base.shipped >= kShippedEnemyBases) {
            error = "the enemy base id " + std::to_string(record.base.shipped) + " is not one of 0 to " +
                    std::to_string(kShippedEnemyBases - 1);
            return std::nullopt;
        }
    } else if (Field(base, "file").is_string()) {
        record.base.file = base["file"].get<std::string>();
    } else {
        error = "\"enemyBase\" needs an \"id\" (0 to " + std::to_string(kShippedEnemyBases - 1) + ") or a \"file\"";
        return std::nullopt;
    }
    record.base.hash = base["hash"].get<std::string>();
    if (!ReadOptionalText(doc, "gameVersion", record.gameVersion, error)) return std::nullopt;
    record.seed = doc["seed"].get<std::uint64_t>();
    // Has to run before ReadTaps, which needs the accepted step to work out its last frame.
    if (error = ReadStepAndLength(doc, record); !error.empty()) return std::nullopt;
    // Without a clock object the optional stays empty; with one, all three numbers are required.
    if (clock.is_object()) {
        if (!Field(clock, "time").is_number() || !Field(clock, "frame").is_number_integer() ||
            !Field(clock, "delta").is_number()) {
            error = "\"clock\" needs \"time\", \"frame\" and \"delta\"";
            return std::nullopt;
        }
        record.clock = RaidClock{clock["time"].get<double>(), clock["frame"].get<std::int64_t>(), clock["delta"].get<float>()};
    }
    if (!ReadOptionalText(doc, "result", record.result, error)) return std::nullopt;
    // The limit is the longest raid and not the record's own length, which may be 0 for a plan
    // that runs to its result.
    if (error = ReadTaps(doc, LongestRaidFrames(record.fixedDt), record.taps); !error.empty())
        return std::nullopt;
    if (error = ReadHashes(doc, record.hashes); !error.empty()) return std::nullopt;
    return record;
}

std::int64_t LongestRaidFrames(float fixedDt) {
    // The clamp also keeps a step of 0 from dividing by zero. Rounding matters: 3600 / (1/60 as a
    // float) is about 215999.99, which must give 216000 frames and not 215999.
    const float step = std::clamp(fixedDt, RaidRecord::kShortestStep, RaidRecord::kLongestStep);
    return std::llround(RaidRecord::kLongestRaidSeconds / step);
}

std::string CheckTaps(const std::vector<RaidTap>& taps, std::int64_t lastFrame) {
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const RaidTap& tap = taps[i];
        if (tap.frame < 0) return Entry(i) + ": its time is negative";
        if (tap.frame > lastFrame)
            return Entry(i) + ": its frame " + std::to_string(tap.frame) + " comes after the longest raid (frame " +
                   std::to_string(lastFrame) + ")";
        // Equal frames are allowed, so several troops can land at once. Taps out of order are
        // refused, not sorted.
        if (i > 0 && tap.frame < taps[i - 1].frame) return Entry(i) + ": it comes before " + Entry(i - 1);
        const float last = GroundManager::nodeWidth - 1;
        // NaN fails both comparisons and would pass as near without the isfinite test. For a grid
        // 44 wide the accepted range is -44 to 87.
        auto far = [&](float v) { return !std::isfinite(v) || v < -kFarOutside || v > last + kFarOutside; };
        if (far(tap.x) || far(tap.z))
            return Entry(i) + ": the point (" + std::to_string(tap.x) + ", " + std::to_string(tap.z) +
                   ") lies far outside the grid";
    }
    return {};
}

std::optional<std::vector<RaidTap>> ParseDropPlan(const std::string& text, float fixedDt, std::string& error) {
    const Json doc = engine::ParseLimitedJson(text, {}, error);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "a drop plan is a JSON list of taps" + (doc.is_discarded() ? " (" + error + ")" : std::string());
        return std::nullopt;
    }
    std::vector<RaidTap> taps;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const Json& entry = doc[i];
        RaidTap tap;
        std::optional<int> kind = KindOf(Field(entry, "kind"));
        const Json& time = Field(entry, "time");
        if (!time.is_number() || !kind || !ReadPoint(Field(entry, "point"), tap.x, tap.z)) {
            error = Entry(i) + " needs \"time\" (seconds), \"kind\" (SwordMan or Archer) and \"point\" [x, z]";
            return std::nullopt;
        }
        const double seconds = time.get<double>();
        // Tested before the conversion to frames, since a time such as 1e18 s at 1/60 s would
        // overflow the 64-bit result of llround. Times in range go to the nearest frame: 0.5 s
        // becomes frame 30.
        if (seconds > RaidRecord::kLongestRaidSeconds) {
            error = Entry(i) + ": its time (" + Number(seconds) + " s) is too large: a raid lasts at most " +
                    Number(RaidRecord::kLongestRaidSeconds) + " s";
            return std::nullopt;
        }
        // A negative time stays negative, so that the check below names it.
        tap.frame = seconds < 0 ? -1 : static_cast<std::int64_t>(std::llround(seconds / fixedDt));
        tap.kind = *kind;
        taps.push_back(tap);
    }
    if (error = CheckTaps(taps, LongestRaidFrames(fixedDt)); !error.empty()) return std::nullopt;
    return taps;
}

std::optional<std::vector<RaidTap>> BuiltInDropPlan(const std::string& name, float fixedDt) {
    std::vector<RaidTap> taps;
    const int troops = 2 * kTroopsPerKind;
    auto frameAt = [&](double seconds) { return static_cast<std::int64_t>(std::llround(seconds / fixedDt)); };
    for (int i = 0; i < troops; ++i) {
        RaidTap tap;
        // Sword men and archers alternate. The frame stays 0 unless the plan sets it, so "spread"
        // and "corner" drop everyone at once.
        tap.kind = i % 2;
        if (name == "spread") {
            // Round the grid's middle, every side at once.
            const double angle = 6.283185307179586 * i / troops;
            // Twenty troops stand 18 degrees apart on a circle of radius 20.5: troop 0 at (42,
            // 21.5), troop 5 at (21.5, 42), troop 10 at (1, 21.5).
            tap.x = static_cast<float>(21.5 + 20.5 * std::cos(angle));
            tap.z = static_cast<float>(21.5 + 20.5 * std::sin(angle));
        } else if (name == "corner") {
            // All together in the corner at the grid's origin.
            tap.x = 0.5f + 0.5f * static_cast<float>(i % 5);
            // Four rows of five, half a cell apart: troop 7 has column 2 and row 1, so it lands at
            // (1.5, 1).
            tap.z = 0.5f + 0.5f * static_cast<float>(i / 5);
        } else if (name == "line") {
            // Along the west side, one troop every half second, sword men first.
            tap.kind = i < kTroopsPerKind ? 0 : 1;
            tap.x = 0.5f;
            tap.z = 2.0f + 2.0f * static_cast<float>(i % kTroopsPerKind);
            // Troop 13 is an archer at z = 2 + 2 * 3 = 8, dropped after 6.5 s, which is frame 390
            // at 1/60 s. The archers reuse the sword men's ten points.
            tap.frame = frameAt(0.5 * i);
        } else {
            // An unknown name leaves on the first pass, before any tap is stored.
            return std::nullopt;
        }
        taps.push_back(tap);
    }
    return taps;
}

std::optional<std::string> ShippedEnemyBaseText(int n) {
    return engine::Resources::LoadText("EnemyScenes/dbEnemy" + std::to_string(n));
}

std::string ResolveRaidBase(RaidBase& base) {
    std::optional<std::string> text =
        base.shipped >= 0 ? ShippedEnemyBaseText(base.shipped) : engine::Files::ReadAllText(base.file);
    const std::string name = base.shipped >= 0 ? "the enemy base " + std::to_string(base.shipped) : base.file;
    if (!text) return "cannot read " + name + ", which the raid attacked";
    // Any difference in the text counts, even one that would not change the base's layout. On
    // failure the base is left as it was.
    if (HashText(*text) != base.hash)
        return name + " has changed since the raid was recorded (hash " + HashText(*text) + ", recorded " + base.hash +
               "); the replay would be another raid";
    // Must follow the hash test, as the move empties text. A shipped base is only checked, and its
    // text is dropped.
    if (base.shipped < 0) base.text = std::move(*text);
    return {};
}

}  // namespace gridhold
