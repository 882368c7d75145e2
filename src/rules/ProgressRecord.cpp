/*
 * Turns the progress record into JSON text and back, and moves that text to and from its file.
 * Save writes what ToJson builds; Load reads the file under a size limit and hands the text to
 * FromJson, which checks each known key and sets the others aside in otherKeys for the next
 * ToJson. The small readers at the top throw on bad input, and FromJson turns those exceptions
 * into an empty result and a reason. Load answers failure with a default record, so its callers
 * have no error to handle.
 */
#include "rules/ProgressRecord.h"

#include <stdexcept>

#include "engine/Files.h"
#include "engine/JsonNumbers.h"
#include "engine/LimitedJson.h"
#include "engine/Log.h"

namespace gridhold {

namespace {
using Json = nlohmann::ordered_json;
// Far above any capacity the catalogue gives, far below an overflow when amounts are added.
constexpr int kMostAmount = 100000000;

// Far above any army camps' capacity or trophy count.
constexpr int kMostCount = 1000000;
constexpr int kMostGuideStep = 6;  // done

// Both ends are allowed: 0 and most itself pass. The key only serves the error text, as in
// "trophies -1 is out of range".
int ReadCount(const Json& value, const std::string& key, int most) {
    const int count = engine::CheckedGet<int>(value, key);
    if (count < 0 || count > most) throw std::out_of_range(key + " " + std::to_string(count) + " is out of range");
    return count;
}

// The object check comes before the lookup so that a value such as "army": 5 is reported by its
// owner's name. A missing member is an error, not a 0: an army that names only its archers is
// refused.
int ReadMember(const Json& object, const char* owner, const char* key, int most) {
    if (!object.is_object()) throw std::runtime_error(std::string(owner) + " is not an object");
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string(owner) + " has no " + key);
    return ReadCount(*it, key, most);
}

int ReadAmount(const Json& object, const char* key) { return ReadMember(object, "amounts", key, kMostAmount); }
}  // namespace

// The file name brings its own leading slash, so the folder is joined without one.
std::string ProgressRecord::Path() { return engine::Files::persistentDataPath() + kFileName; }

std::string ProgressRecord::ToJson() const {
    Json json = Json::object();
    // Left out while there are no amounts, so that reading the record back still gives none and
    // not three zeros.
    if (amounts) json["amounts"] = {{"gold", amounts->gold}, {"elixir", amounts->elixir}, {"diamonds", amounts->diamonds}};
    json["army"] = {{"swordMen", army.swordMen}, {"archers", army.archers}};
    json["trophies"] = trophies;
    if (guide) json["guide"] = *guide;
    json["villageSeconds"] = villageSeconds;
    // Unknown keys go last and never replace a key written above, so the record's own fields win
    // over a same-named entry in otherKeys.
    for (const auto& [key, value] : otherKeys.items())
        if (!json.contains(key)) json[key] = value;
    return json.dump() + "\n";
}

// Starts from a default record and overwrites only what the text names, so a missing key keeps its
// default. One bad value discards the whole record, including the keys already read.
std::optional<ProgressRecord> ProgressRecord::FromJson(const std::string& text, std::string& error) {
    const Json json = engine::ParseLimitedJson(text, {}, error);
    if (json.is_discarded()) return std::nullopt;
    try {
        if (!json.is_object()) throw std::runtime_error("the document is not an object");
        ProgressRecord record;
        for (const auto& [key, value] : json.items()) {
            if (key == "army") {
                // Only these two members are read; anything else inside army is not kept for the
                // next save, unlike an unknown key at the top level.
                record.army = {ReadMember(value, "army", "swordMen", kMostCount),
                               ReadMember(value, "army", "archers", kMostCount)};
                continue;
            }
            if (key == "trophies") {
                record.trophies = ReadCount(value, key, kMostCount);
                continue;
            }
            if (key == "guide") {
                record.guide = ReadCount(value, key, kMostGuideStep);
                continue;
            }
            if (key == "villageSeconds") {
                record.villageSeconds = engine::CheckedGet<int>(value, key);
                if (record.villageSeconds < 0) throw std::out_of_range("villageSeconds is below 0");
                continue;
            }
            // What reaches this point is either amounts or a key with no branch above. A new known
            // key needs its own branch before this test, or it lands in otherKeys and its field
            // stays at the default.
            if (key != "amounts") {
                record.otherKeys[key] = value;
                continue;
            }
            if (!value.is_object()) throw std::runtime_error("amounts is not an object");
            record.amounts = Amounts{ReadAmount(value, "gold"), ReadAmount(value, "elixir"), ReadAmount(value, "diamonds")};
        }
        return record;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

ProgressRecord ProgressRecord::Load() {
    const std::string path = Path();
    // No file means a first start, not a failure: nothing is logged and nothing is set aside.
    if (!engine::Files::FileExists(path)) return {};
    std::string error;
    auto text = engine::Files::ReadAllText(path, kMaxFileBytes, &error, engine::Files::Links::Refuse);
    // When the read gave no text, FromJson is skipped and error still holds the reader's reason
    // for the log line below.
    std::optional<ProgressRecord> record = text ? FromJson(*text, error) : std::nullopt;
    if (record) return std::move(*record);
    // Kept aside, so that the next save does not destroy what the player may want back.
    const std::optional<std::string> aside = engine::Files::KeepAside(path);
    engine::Log::Error("The progress record " + path + " cannot be read (" + error + "); the starting amounts apply" +
                       (aside ? " and the file is kept as " + *aside : ""));
    return {};
}

bool ProgressRecord::Save() const {
    std::string error;
    if (engine::Files::WriteAllText(Path(), ToJson(), &error)) return true;
    engine::Log::Error("Cannot save the progress record (" + error + ")");
    return false;
}

}  // namespace gridhold
