// What a progression player keeps between starts besides the village: the amounts held, the
// trained army waiting in the camps and the trophies. A small file of its own beside the base file (progress.json in the
// data folder), rewritten whole and atomically at every change; keys this game does not know are
// kept and written back.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/Rules.h"

namespace gridhold {

struct ProgressRecord {
    static constexpr const char* kFileName = "/progress.json";
    static constexpr std::size_t kMaxFileBytes = 1u << 16;

    // None on a first start: the rules' starting amounts apply.
    std::optional<Amounts> amounts;
    Army army;
    int trophies = 0;
    // The guided first game's next step (0 to 6, 6 for done); none in a record written before it.
    std::optional<int> guide;
    // The village clock: seconds played under the progression rules over every start, as of the
    // last save. Upgrades end on it, so that one in progress survives a restart (the time the
    // game was closed does not count: the game reads no wall clock).
    int villageSeconds = 0;
    nlohmann::ordered_json otherKeys = nlohmann::ordered_json::object();

    std::string ToJson() const;
    // None (with the reason) for text that is not such a record; a negative or oversized amount,
    // troop count or trophy count is refused as a whole. An older record without army or trophies
    // reads none trained and no trophies.
    static std::optional<ProgressRecord> FromJson(const std::string& text, std::string& error);

    // The record in the data folder; an empty one when there is none or it cannot be read (logged).
    static ProgressRecord Load();
    // Writes the record to the data folder; false (logged) when it could not.
    bool Save() const;
    static std::string Path();
};

}  // namespace gridhold
