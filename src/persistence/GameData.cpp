/*
 * Turns the stored village into compact JSON and back. Reading runs in stages: the size and
 * nesting check, the parser, then a walk over the parsed document that throws ShapeError where the
 * shape is wrong. Read is the one place where parse failures and shape errors become an empty
 * result with a reason, so no ShapeError leaves this code. The root's reader also collects signs
 * that the text held more than was read. In memory, lookups, moves and removals all go through
 * GetItem, so they agree on which record an id means.
 */
#include "persistence/GameData.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/LimitedJson.h"

namespace gridhold {

namespace {
using Json = nlohmann::ordered_json;

// A shape error: the document is JSON but not a placement list.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The test is written as a negated "in range" so that NaN, which fails every comparison, is
// refused too. It has to come before the cast, because converting a double that does not fit an
// int is undefined: 2147483648 throws here.
int CheckedInt(double value, const char* key) {
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        throw ShapeError(std::string(key) + " is out of range");
    return static_cast<int>(value);
}

// Numbers are truncated toward zero; a missing or null field reads 0.
int ReadInt(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return 0;
    // Unsigned is asked first because is_number_integer is also true for unsigned values. Read as
    // signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (it->is_number_unsigned()) return CheckedInt(static_cast<double>(it->get<std::uint64_t>()), key);
    if (it->is_number_integer()) return CheckedInt(static_cast<double>(it->get<std::int64_t>()), key);
    // Truncating before the range check lets 2147483647.9 through as 2147483647; -1.5 becomes -1.
    if (it->is_number_float()) return CheckedInt(std::trunc(it->get<double>()), key);
    throw ShapeError(std::string(key) + " is not a number");
}

SceneData ReadSceneData(const Json& json) {
    if (json.is_null()) return {};
    if (!json.is_object()) throw ShapeError("the placement list is not an object");
    SceneData scene;
    auto items = json.find("items");
    if (items == json.end() || items->is_null()) return scene;
    if (!items->is_array()) throw ShapeError("items is not a list");
    for (const Json& record : *items) {
        if (!record.is_object()) throw ShapeError("a placement is not an object");
        scene.items.push_back({ReadInt(record, "instanceId"), ReadInt(record, "itemId"), ReadInt(record, "posX"),
                               ReadInt(record, "posZ")});
    }
    return scene;
}

// Parses JSON and notes the first key that appears twice in one object: the parser keeps only the
// last of them, so whatever an earlier one held would be dropped without a word.
Json ParseNotingRepeatedKeys(const std::string& text, std::string& repeatedKey) {
    // One set of seen keys for each object still open, innermost last, so the same key in two
    // different placements does not count as repeated.
    std::vector<std::set<std::string>> openObjects;
    auto note = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) openObjects.emplace_back();
        if (event == Json::parse_event_t::object_end) openObjects.pop_back();
        // A key event only comes inside an object, so back() has a set to look in. Only the first
        // repeat is kept for the message.
        if (event == Json::parse_event_t::key && !openObjects.back().insert(parsed.get<std::string>()).second &&
            repeatedKey.empty())
            repeatedKey = parsed.get<std::string>();
        // Returning true keeps the value; false would drop it from the parsed document.
        return true;
    };
    // With exceptions off, broken text gives a discarded value, which Read reports.
    return Json::parse(text, note, false);
}

// Shared by both record types. The discarded check comes first, so that broken text is reported as
// invalid JSON and not as a wrong shape. Exceptions other than ShapeError pass through.
template <typename Record>
std::optional<Record> Read(const Json& json, std::string& error, Record (*read)(const Json&)) {
    if (json.is_discarded()) {
        error = "it is not valid JSON";
        return std::nullopt;
    }
    try {
        return read(json);
    } catch (const ShapeError& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Exactly the empty village, {"sceneData":{"items":[]}}, however it is spaced.
bool IsPlainEmptyVillage(const Json& json) {
    // Both size checks matter: an extra key beside sceneData or beside items may hold placements
    // under another name. A null or missing list reads as empty too, but does not count as plain.
    auto scene = json.find("sceneData");
    if (json.size() != 1 || scene == json.end() || !scene->is_object() || scene->size() != 1) return false;
    auto items = scene->find("items");
    return items != scene->end() && items->is_array() && items->empty();
}

GameData ReadGameData(const Json& json) {
    if (!json.is_object()) throw ShapeError("the document is not an object");
    GameData data;
    // A document without sceneData still reads as an empty village; the FromJson with doubt is
    // what tells such a file from a truly empty one.
    if (auto it = json.find("sceneData"); it != json.end()) data.sceneData = ReadSceneData(*it);
    return data;
}
}  // namespace

void SceneData::AddOrUpdateItem(int instanceId, int itemId, int posX, int posZ) {
    ItemData* record = GetItem(instanceId);
    if (!record) {
        items.push_back({instanceId, itemId, 0, 0});
        // Taken after the push, which may move the records in memory.
        record = &items.back();
    }
    record->posX = posX;
    record->posZ = posZ;
}

void SceneData::RemoveItem(int instanceId) {
    // The distance from the first record turns the pointer into an index. With duplicate ids only
    // the last record goes, and GetItem then finds the one before it.
    if (ItemData* record = GetItem(instanceId)) items.erase(items.begin() + (record - items.data()));
}

ItemData* SceneData::GetItem(int instanceId) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->instanceId == instanceId) return &*it;
    return nullptr;
}

std::string SceneData::ToJson() const {
    std::string text = "{\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemData& r = items[i];
        if (i > 0) text += ',';
        text += "{\"instanceId\":" + std::to_string(r.instanceId) + ",\"itemId\":" + std::to_string(r.itemId) +
                ",\"posX\":" + std::to_string(r.posX) + ",\"posZ\":" + std::to_string(r.posZ) + "}";
    }
    return text + "]}";
}

std::optional<SceneData> SceneData::FromJson(const std::string& text, std::string& error) {
    if (!engine::WithinJsonLimits(text, {}, error)) return std::nullopt;
    return Read<SceneData>(Json::parse(text, nullptr, false), error, ReadSceneData);
}

std::string GameData::ToJson() const { return "{\"sceneData\":" + sceneData.ToJson() + "}"; }

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error) {
    std::string doubt;
    return FromJson(text, error, doubt);
}

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error, std::string& doubt) {
    if (!engine::WithinJsonLimits(text, {}, error)) return std::nullopt;
    std::string repeatedKey;
    const Json json = ParseNotingRepeatedKeys(text, repeatedKey);
    std::optional<GameData> data = Read<GameData>(json, error, ReadGameData);
    // On failure only error is set. On success doubt is written only when there is one, so the
    // caller should pass it in empty.
    if (!data) return data;
    if (!repeatedKey.empty())
        doubt = "the key \"" + repeatedKey + "\" appears twice in one object";
    else if (data->sceneData.items.empty() && !IsPlainEmptyVillage(json))
        doubt = "it holds no placements under sceneData.items";
    return data;
}

}  // namespace gridhold
