#include "replay/RaidRecord.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Resources.h"
#include "grid/GroundManager.h"

namespace gridhold {

namespace {
using nlohmann::json;
constexpr int kTroopsPerKind = 10;
// A tap this far outside the grid is a mistake in the plan, not a tap near its edge.
constexpr float kFarOutside = GroundManager::nodeWidth;

const char* KindName(int kind) { return kind == 1 ? "Archer" : "SwordMan"; }
std::optional<int> KindOf(const json& value) {
    if (value == "SwordMan") return 0;
    if (value == "Archer") return 1;
    return std::nullopt;
}

std::string Entry(std::size_t i) { return "tap " + std::to_string(i + 1); }

// Reads [x, z] from a tap entry.
bool ReadPoint(const json& point, float& x, float& z) {
    if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) return false;
    x = point[0].get<float>();
    z = point[1].get<float>();
    return true;
}

std::string ReadTaps(const json& list, std::vector<RaidTap>& taps) {
    if (!list.is_array()) return "\"taps\" is not a list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        RaidTap tap;
        std::optional<int> kind = entry.is_object() ? KindOf(entry.value("kind", json())) : std::nullopt;
        if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_integer() || !kind ||
            !ReadPoint(entry.value("point", json()), tap.x, tap.z))
            return Entry(i) + " needs \"frame\" (a whole number), \"kind\" (SwordMan or Archer) and \"point\" [x, z]";
        tap.frame = entry["frame"].get<std::int64_t>();
        tap.kind = *kind;
        taps.push_back(tap);
    }
    return CheckTaps(taps);
}

std::string ReadHashes(const json& list, std::vector<RaidStateHash>& hashes) {
    if (!list.is_array()) return "\"hashes\" is not a list";
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_integer() ||
            !entry.contains("hash") || !entry["hash"].is_string())
            return "a state hash needs \"frame\" and \"hash\"";
        hashes.push_back({entry["frame"].get<std::int64_t>(), entry["hash"].get<std::string>()});
    }
    return {};
}

// A text field that may be left out; a value of any other kind makes the record unreadable.
bool ReadOptionalText(const json& doc, const char* key, std::string& out, std::string& error) {
    const json value = doc.value(key, json(""));
    if (!value.is_string()) {
        error = std::string("\"") + key + "\" must be a text, not " + value.type_name();
        return false;
    }
    out = value.get<std::string>();
    return true;
}

}  // namespace

const char* GameVersion() { return GRIDHOLD_VERSION; }

std::string HashText(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

nlohmann::ordered_json ToJson(const RaidRecord& record) {
    nlohmann::ordered_json out;
    out["formatVersion"] = RaidRecord::kFormatVersion;
    out["gameVersion"] = record.gameVersion;
    nlohmann::ordered_json base;
    if (record.base.shipped >= 0)
        base["id"] = record.base.shipped;
    else
        base["file"] = record.base.file;
    base["hash"] = record.base.hash;
    out["enemyBase"] = base;
    out["seed"] = record.seed;
    out["fixedDt"] = record.fixedDt;
    if (record.clock) out["clock"] = {{"time", record.clock->time}, {"frame", record.clock->frame}, {"delta", record.clock->delta}};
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
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a raid record (the file is not a JSON object)";
        return std::nullopt;
    }
    const json version = doc.value("formatVersion", json());
    if (!version.is_number_integer() || version.get<long long>() != RaidRecord::kFormatVersion) {
        error = "unknown format version " + version.dump() + " (this game reads version " +
                std::to_string(RaidRecord::kFormatVersion) + ")";
        return std::nullopt;
    }
    RaidRecord record;
    const json base = doc.value("enemyBase", json());
    const json clock = doc.value("clock", json());
    if (!base.is_object() || !base.contains("hash") || !base["hash"].is_string() || !doc.contains("seed") ||
        !doc["seed"].is_number_unsigned() || !doc.contains("fixedDt") || !doc["fixedDt"].is_number() ||
        !doc.contains("frames") || !doc["frames"].is_number_integer()) {
        error = "a raid record needs \"enemyBase\" (with its \"hash\"), \"seed\", \"fixedDt\" and \"frames\"";
        return std::nullopt;
    }
    if (base.contains("id") && base["id"].is_number_integer()) {
        record.base.shipped = base["id"].get<int>();
        if (record.base.shipped < 0 || record.base.shipped >= 10) {
            error = "the enemy base id " + std::to_string(record.base.shipped) + " is not one of 0 to 9";
            return std::nullopt;
        }
    } else if (base.contains("file") && base["file"].is_string()) {
        record.base.file = base["file"].get<std::string>();
    } else {
        error = "\"enemyBase\" needs an \"id\" (0 to 9) or a \"file\"";
        return std::nullopt;
    }
    record.base.hash = base["hash"].get<std::string>();
    if (!ReadOptionalText(doc, "gameVersion", record.gameVersion, error)) return std::nullopt;
    record.seed = doc["seed"].get<std::uint64_t>();
    record.fixedDt = doc["fixedDt"].get<float>();
    record.frames = doc["frames"].get<std::int64_t>();
    if (!(record.fixedDt > 0 && record.fixedDt <= 1.0f) || record.frames < 0) {
        error = "\"fixedDt\" must lie in (0, 1] seconds and \"frames\" must not be negative";
        return std::nullopt;
    }
    if (clock.is_object()) {
        if (!clock.value("time", json()).is_number() || !clock.value("frame", json()).is_number_integer() ||
            !clock.value("delta", json()).is_number()) {
            error = "\"clock\" needs \"time\", \"frame\" and \"delta\"";
            return std::nullopt;
        }
        record.clock = RaidClock{clock["time"].get<double>(), clock["frame"].get<std::int64_t>(), clock["delta"].get<float>()};
    }
    if (!ReadOptionalText(doc, "result", record.result, error)) return std::nullopt;
    if (std::string bad = ReadTaps(doc.value("taps", json::array()), record.taps); !bad.empty()) {
        error = bad;
        return std::nullopt;
    }
    if (std::string bad = ReadHashes(doc.value("hashes", json::array()), record.hashes); !bad.empty()) {
        error = bad;
        return std::nullopt;
    }
    return record;
}

std::string CheckTaps(const std::vector<RaidTap>& taps) {
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const RaidTap& tap = taps[i];
        if (tap.frame < 0) return Entry(i) + ": its time is negative";
        if (i > 0 && tap.frame < taps[i - 1].frame) return Entry(i) + ": it comes before " + Entry(i - 1);
        const float last = GroundManager::nodeWidth - 1;
        auto far = [&](float v) { return !std::isfinite(v) || v < -kFarOutside || v > last + kFarOutside; };
        if (far(tap.x) || far(tap.z))
            return Entry(i) + ": the point (" + std::to_string(tap.x) + ", " + std::to_string(tap.z) +
                   ") lies far outside the grid";
    }
    return {};
}

std::optional<std::vector<RaidTap>> ParseDropPlan(const std::string& text, float fixedDt, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "a drop plan is a JSON list of taps";
        return std::nullopt;
    }
    std::vector<RaidTap> taps;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& entry = doc[i];
        RaidTap tap;
        std::optional<int> kind = entry.is_object() ? KindOf(entry.value("kind", json())) : std::nullopt;
        const json time = entry.is_object() ? entry.value("time", json()) : json();
        if (!time.is_number() || !kind || !ReadPoint(entry.value("point", json()), tap.x, tap.z)) {
            error = Entry(i) + " needs \"time\" (seconds), \"kind\" (SwordMan or Archer) and \"point\" [x, z]";
            return std::nullopt;
        }
        const double seconds = time.get<double>();
        // A negative time stays negative, so that the check below names it.
        tap.frame = static_cast<std::int64_t>(std::llround(seconds / fixedDt));
        if (seconds < 0 && tap.frame == 0) tap.frame = -1;
        tap.kind = *kind;
        taps.push_back(tap);
    }
    if (std::string bad = CheckTaps(taps); !bad.empty()) {
        error = bad;
        return std::nullopt;
    }
    return taps;
}

std::optional<std::vector<RaidTap>> BuiltInDropPlan(const std::string& name, float fixedDt) {
    std::vector<RaidTap> taps;
    const int troops = 2 * kTroopsPerKind;
    auto frameAt = [&](double seconds) { return static_cast<std::int64_t>(std::llround(seconds / fixedDt)); };
    for (int i = 0; i < troops; ++i) {
        RaidTap tap;
        tap.kind = i % 2;
        if (name == "spread") {
            // Round the grid's middle, every side at once.
            const double angle = 6.283185307179586 * i / troops;
            tap.x = static_cast<float>(21.5 + 20.5 * std::cos(angle));
            tap.z = static_cast<float>(21.5 + 20.5 * std::sin(angle));
        } else if (name == "corner") {
            // All together in the corner at the grid's origin.
            tap.x = 0.5f + 0.5f * static_cast<float>(i % 5);
            tap.z = 0.5f + 0.5f * static_cast<float>(i / 5);
        } else if (name == "line") {
            // Along the west side, one troop every half second, sword men first.
            tap.kind = i < kTroopsPerKind ? 0 : 1;
            tap.x = 0.5f;
            tap.z = 2.0f + 2.0f * static_cast<float>(i % kTroopsPerKind);
            tap.frame = frameAt(0.5 * i);
        } else {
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
    if (HashText(*text) != base.hash)
        return name + " has changed since the raid was recorded (hash " + HashText(*text) + ", recorded " + base.hash +
               "); the replay would be another raid";
    if (base.shipped < 0) base.text = std::move(*text);
    return {};
}

}  // namespace gridhold
