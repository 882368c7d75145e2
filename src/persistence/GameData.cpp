#include "persistence/GameData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>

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

constexpr std::string_view kRecordKeys[] = {"instanceId", "itemId", "posX", "posZ"};
constexpr std::string_view kSceneKeys[] = {"items"};
constexpr std::string_view kDocumentKeys[] = {"sceneData"};

// The members of an object other than the game's own keys, compact and in their order.
std::string OtherMembers(const Json& object, std::span<const std::string_view> known) {
    std::string members;
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        if (!members.empty()) members += ',';
        members += Json(key).dump() + ':' + value.dump();
    }
    return members;
}

// Why a required field, read as value, will not be written back as the file holds it; empty when it will.
std::string FieldRepair(const Json& record, std::string_view key, int value) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "has no " + std::string(key);
    if (it->is_number_float() && it->get<double>() != value) return "has " + std::string(key) + " " + it->dump();
    return "";
}

void NoteRepairs(const Json& record, const ItemData& read, std::size_t number, std::vector<std::string>& repairs) {
    const int values[] = {read.instanceId, read.itemId, read.posX, read.posZ};
    for (std::size_t i = 0; i < std::size(kRecordKeys); ++i) {
        const std::string repair = FieldRepair(record, kRecordKeys[i], values[i]);
        if (repair.empty()) continue;
        repairs.push_back("placement " + std::to_string(number) + " (instance " + std::to_string(read.instanceId) +
                          ", item id " + std::to_string(read.itemId) + ") " + repair + "; it reads as " +
                          std::to_string(values[i]));
    }
}

// An optional whole number of a record: none when absent; a value that is not a whole number in
// range stays among the record's other keys, as a key this game does not know would.
std::optional<int> ReadOptionalInt(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    const std::int64_t value = it->get<std::int64_t>();
    if (value < 0 || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

ItemData ReadRecord(const Json& record, std::size_t number, std::vector<std::string>& repairs) {
    if (!record.is_object()) throw ShapeError("a placement is not an object");
    ItemData read{ReadInt(record, "instanceId"), ReadInt(record, "itemId"), ReadInt(record, "posX"),
                  ReadInt(record, "posZ")};
    read.level = ReadOptionalInt(record, "level");
    read.upgradeEnd = ReadOptionalInt(record, "upgradeEnd");
    std::vector<std::string_view> known(std::begin(kRecordKeys), std::end(kRecordKeys));
    if (read.level) known.push_back("level");
    if (read.upgradeEnd) known.push_back("upgradeEnd");
    read.otherKeys = OtherMembers(record, known);
    NoteRepairs(record, read, number, repairs);
    return read;
}

std::string OptionalMember(const char* key, const std::optional<int>& value) {
    return value ? ",\"" + std::string(key) + "\":" + std::to_string(*value) : std::string();
}

// repairs gets a line for each field of a record that cannot be written back as it was read.
SceneData ReadSceneData(const Json& json, std::vector<std::string>& repairs) {
    if (json.is_null()) return {};
    if (!json.is_object()) throw ShapeError("the placement list is not an object");
    SceneData scene;
    scene.otherKeys = OtherMembers(json, kSceneKeys);
    auto items = json.find("items");
    if (items == json.end() || items->is_null()) return scene;
    if (!items->is_array()) throw ShapeError("items is not a list");
    for (const Json& record : *items) scene.items.push_back(ReadRecord(record, scene.items.size() + 1, repairs));
    return scene;
}

// Notes the first key that appears twice in one object: the parser keeps only the last of them,
// so whatever an earlier one held would be dropped without a word. A walk of its own, as the
// parser's callback form takes time in the square of a long list's length.
class RepeatedKeyFinder : public nlohmann::json_sax<Json> {
public:
    static std::string FirstIn(const std::string& text) {
        RepeatedKeyFinder finder;
        Json::sax_parse(text, &finder);
        return finder._repeated;
    }

    bool start_object(std::size_t) override {
        _openObjects.emplace_back();
        return true;
    }
    bool key(string_t& key) override {
        if (!_openObjects.back().insert(key).second && _repeated.empty()) _repeated = key;
        return true;
    }
    bool end_object() override {
        _openObjects.pop_back();
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<std::set<std::string>> _openObjects;
    std::string _repeated;
};

// What read makes of the document, or none with the reason.
template <typename Reader>
auto Read(const Json& json, std::string& error, Reader read) -> std::optional<decltype(read(json))> {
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

GameData ReadGameData(const Json& json, std::vector<std::string>& repairs) {
    if (!json.is_object()) throw ShapeError("the document is not an object");
    GameData data;
    data.otherKeys = OtherMembers(json, kDocumentKeys);
    if (auto it = json.find("sceneData"); it != json.end()) data.sceneData = ReadSceneData(*it, repairs);
    return data;
}

// ",members" when there are any.
std::string AndOther(const std::string& members) { return members.empty() ? "" : "," + members; }
}  // namespace

void SceneData::AddOrUpdateItem(int instanceId, int itemId, int posX, int posZ) {
    ItemData* record = GetItem(instanceId);
    if (!record) {
        items.emplace_back(instanceId, itemId, 0, 0);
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
    auto it = std::find_if(items.begin(), items.end(), [instanceId](const ItemData& r) { return r.instanceId == instanceId; });
    return it == items.end() ? nullptr : &*it;
}

std::string SceneData::ToJson() const {
    std::string text = "{\"items\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemData& r = items[i];
        if (i > 0) text += ',';
        text += "{\"instanceId\":" + std::to_string(r.instanceId) + ",\"itemId\":" + std::to_string(r.itemId) +
                ",\"posX\":" + std::to_string(r.posX) + ",\"posZ\":" + std::to_string(r.posZ) +
                OptionalMember("level", r.level) + OptionalMember("upgradeEnd", r.upgradeEnd) + AndOther(r.otherKeys) +
                "}";
    }
    return text + "]" + AndOther(otherKeys) + "}";
}

std::optional<SceneData> SceneData::FromJson(const std::string& text, std::string& error) {
    if (!engine::WithinJsonLimits(text, {}, error)) return std::nullopt;
    std::vector<std::string> repairs;  // an enemy base is never written back
    return Read(Json::parse(text, nullptr, false), error, [&](const Json& json) { return ReadSceneData(json, repairs); });
}

std::string GameData::ToJson() const { return "{\"sceneData\":" + sceneData.ToJson() + AndOther(otherKeys) + "}"; }

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error) {
    BaseFileNotes notes;
    return FromJson(text, error, notes);
}

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error, std::string& doubt) {
    BaseFileNotes notes;
    std::optional<GameData> data = FromJson(text, error, notes);
    doubt = notes.doubt;
    return data;
}

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error, BaseFileNotes& notes) {
    if (!engine::WithinJsonLimits(text, {}, error)) return std::nullopt;
    const Json json = Json::parse(text, nullptr, false);
    std::optional<GameData> data = Read(json, error, [&](const Json& document) { return ReadGameData(document, notes.repairs); });
    if (!data) return data;
    const std::string repeatedKey = RepeatedKeyFinder::FirstIn(text);
    if (!repeatedKey.empty())
        notes.doubt = "the key \"" + repeatedKey + "\" appears twice in one object";
    else if (data->sceneData.items.empty() && !IsPlainEmptyVillage(json))
        notes.doubt = "it holds no placements under sceneData.items";
    return data;
}

}  // namespace gridhold
