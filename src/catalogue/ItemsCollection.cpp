/*
 * Turns the catalogue's JSON text into item definitions and back, and answers questions about a
 * single item. Reading goes from FromText through FromJson to ReadItem, ReadConfiguration and
 * ReadLevels; these helpers throw on bad data, and the public functions turn the exception into an
 * error text and an empty result. Keys the game does not know are kept in otherKeys at the
 * document, item and configuration levels, and ToJson writes them back after the known ones. The
 * rest adds and removes items, picks sprite lists by state and works out an item's figures at a
 * level.
 */
#include "catalogue/ItemsCollection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "engine/JsonNumbers.h"
#include "engine/LimitedJson.h"
#include "engine/Random.h"

namespace gridhold {

namespace {
// Both ends are included, which gives 8999 ids. The range binds the ids drawn for new items; ids
// read from a catalogue are not held to it.
constexpr int kFirstItemId = 1000;
constexpr int kLastItemId = 9998;

using Json = nlohmann::ordered_json;

// A float written as the shortest decimal that reads back as the same float (1.6, not 1.600000023841858).
// The fewest significant digits that read back exactly (the browser build's libc++ has no
// floating-point to_chars).
double FloatForJson(float value) {
    char text[32];
    // For 1.6f one digit prints "2", which reads back as another float, and two digits print
    // "1.6", which matches and ends the loop. A finite float matches at max_digits10 at the
    // latest.
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

// Reads an optional field, keeping the default when the key is absent; a wrong type or a number
// outside the field's range throws.
template <typename T>
void ReadField(const Json& object, const char* key, T& out) {
    auto it = object.find(key);
    // A null counts as an absent key and keeps the default too.
    if (it != object.end() && !it->is_null()) out = engine::CheckedGet<T>(*it, key);
}

// A number as the author reads it in a message: 600, 3e+38.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A gameplay number, refused out of its range (a float's overflow to infinity among them).
void ReadNumber(const Json& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    // Read as a double so that the range test sees the number as written, before it is narrowed to
    // float.
    const double value = engine::CheckedGet<double>(*it, key);
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(value >= 0 && value <= ItemsCollection::kMostGameplayNumber))
        throw std::out_of_range(std::string(key) + " " + Decimal(value) + " is out of range (0 to " +
                                std::to_string(ItemsCollection::kMostGameplayNumber) + ")");
    out = static_cast<float>(value);
}

// Overload for id lists, chosen over the template for a vector of int. A list in the file replaces
// what out held, while an absent or null key leaves it alone.
void ReadField(const Json& object, const char* key, std::vector<int>& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
    out.clear();
    for (const Json& id : *it) out.push_back(engine::CheckedGet<int>(id, key));
}

// The members of object whose keys this game does not know, in their order.
Json OtherKeys(const Json& object, std::initializer_list<std::string_view> known) {
    // The ordered Json type keeps the members in the order they are inserted, so unknown keys are
    // written back in the order they were read.
    Json other = Json::object();
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) other[key] = value;
    return other;
}

// Call it after the known keys are written: a key present in both is overwritten by the value from
// other. OtherKeys leaves the known keys out, so data that came through the reader does not
// collide.
void WriteOtherKeys(const Json& other, Json& json) {
    for (const auto& [key, value] : other.items()) json[key] = value;
}

void ReadResource(const Json& object, const char* key, std::string& out, std::initializer_list<std::string_view> allowed) {
    ReadField(object, key, out);
    // The test is on the key being there, not on its value: an explicit null passes ReadField
    // without setting out, and whatever out already held must then be in the allowed list. An
    // absent key skips the check.
    if (object.contains(key) && std::find(allowed.begin(), allowed.end(), out) == allowed.end())
        throw std::runtime_error(std::string(key) + " '" + out + "' is not one of the resources the game knows");
}

// Row 0 describes level 2, as level 1 lives in the configuration itself. One bad row throws and so
// refuses the whole list.
std::vector<ItemsCollection::LevelRow> ReadLevels(const Json& json) {
    std::vector<ItemsCollection::LevelRow> rows;
    if (!json.is_array()) throw std::runtime_error("levels is not a list");
    // Checked before any row is read, so an oversized list is turned down without building it.
    if (json.size() > ItemsCollection::kMostLevels)
        throw std::out_of_range("levels holds " + std::to_string(json.size()) + " rows; a kind has at most " +
                                std::to_string(ItemsCollection::kMostLevels) + " levels above the first");
    for (const Json& entry : json) {
        if (!entry.is_object()) throw std::runtime_error("a row of levels is not an object");
        ItemsCollection::LevelRow row;
        ReadNumber(entry, "price", row.price);
        ReadNumber(entry, "buildTime", row.buildTime);
        ReadNumber(entry, "healthPoints", row.healthPoints);
        ReadNumber(entry, "figure", row.figure);
        if (row.healthPoints <= 0) throw std::out_of_range("a row of levels needs healthPoints above 0");
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> ReadCounts(const Json& json) {
    if (!json.is_array()) throw std::runtime_error("countByTownCentre is not a list");
    // The limit is one more than for levels because this list has an entry for the first town
    // centre level too, which levels leaves out.
    if (json.size() > ItemsCollection::kMostLevels + 1)
        throw std::out_of_range("countByTownCentre covers more town centre levels than there are");
    std::vector<int> counts;
    for (const Json& entry : json) {
        const int count = engine::CheckedGet<int>(entry, "countByTownCentre");
        if (count < 0 || count > ItemsCollection::kMostGameplayNumber)
            throw std::out_of_range("countByTownCentre " + std::to_string(count) + " is out of range");
        counts.push_back(count);
    }
    return counts;
}

// Starts from a default Configuration, so an absent key keeps its default. The first value of a
// wrong type or out of range throws, and ReadItem adds the item's id to the message.
ItemsCollection::Configuration ReadConfiguration(const Json& json) {
    ItemsCollection::Configuration c;
    if (!json.is_object()) throw std::runtime_error("configuration is not an object");
    ReadNumber(json, "buildTime", c.buildTime);
    ReadField(json, "isCharacter", c.isCharacter);
    ReadNumber(json, "speed", c.speed);
    ReadNumber(json, "attackRange", c.attackRange);
    ReadNumber(json, "defenceRange", c.defenceRange);
    ReadNumber(json, "healthPoints", c.healthPoints);
    ReadNumber(json, "hitPoints", c.hitPoints);
    ReadNumber(json, "productionRate", c.productionRate);
    ReadField(json, "product", c.product);
    ReadNumber(json, "price", c.price);
    ReadResource(json, "priceResource", c.priceResource, {"gold", "elixir"});
    // This has to follow both reads, since it compares the two. A price of 0 may stand without a
    // resource.
    if (c.price > 0 && c.priceResource.empty()) throw std::runtime_error("price needs a priceResource (gold or elixir)");
    ReadNumber(json, "capacity", c.capacity);
    ReadResource(json, "stores", c.stores, {"gold", "elixir", "gold+elixir", "troops"});
    // Unlike the plain fields above, a null here is not taken as absent: ReadLevels and ReadCounts
    // refuse anything but a list.
    if (auto it = json.find("levels"); it != json.end()) c.levels = ReadLevels(*it);
    if (auto it = json.find("countByTownCentre"); it != json.end()) c.countByTownCentre = ReadCounts(*it);
    // This list must name every key read above. A key left out of it would also land in otherKeys,
    // and since those are written last, its old value would replace an edited one at the next
    // save.
    c.otherKeys = OtherKeys(json, {"buildTime", "isCharacter", "speed", "attackRange", "defenceRange", "healthPoints",
                                   "hitPoints", "productionRate", "product", "price", "priceResource", "capacity",
                                   "stores", "levels", "countByTownCentre"});
    return c;
}

// Everything after the id is read in the item's name: "item 3265: speed -1 is out of range ...".
void ReadItemFields(const Json& json, ItemsCollection::ItemData& item) {
    ReadField(json, "name", item.name);
    ReadField(json, "thumb", item.thumb);
    ReadField(json, "gridSize", item.gridSize);
    if (auto it = json.find("configuration"); it != json.end()) item.configuration = ReadConfiguration(*it);
    ReadField(json, "idleSprites", item.idleSprites);
    ReadField(json, "walkSprites", item.walkSprites);
    ReadField(json, "attackSprites", item.attackSprites);
    ReadField(json, "destroyedSprites", item.destroyedSprites);
    // The same rule holds here: a new item field needs its key in this list as well as a read
    // above and a write in WriteItem.
    item.otherKeys = OtherKeys(json, {"id", "name", "thumb", "gridSize", "configuration", "idleSprites", "walkSprites",
                                      "attackSprites", "destroyedSprites"});
}

ItemsCollection::ItemData ReadItem(const Json& json) {
    if (!json.is_object()) throw std::runtime_error("an entry of list is not an object");
    if (!json.contains("id")) throw std::runtime_error("an entry of list has no id");
    ItemsCollection::ItemData item;
    // Read outside the try block because the handler below puts the id in its message; an error in
    // the id itself is therefore reported without that prefix.
    ReadField(json, "id", item.id);
    try {
        ReadItemFields(json, item);
    } catch (const std::exception& e) {
        throw std::runtime_error("item " + std::to_string(item.id) + ": " + e.what());
    }
    return item;
}

// All four numbers are written for each row, zeros included, in the same order as the levels.
Json WriteLevels(const std::vector<ItemsCollection::LevelRow>& levels) {
    Json rows = Json::array();
    for (const ItemsCollection::LevelRow& row : levels)
        rows.push_back({{"price", FloatForJson(row.price)},
                        {"buildTime", FloatForJson(row.buildTime)},
                        {"healthPoints", FloatForJson(row.healthPoints)},
                        {"figure", FloatForJson(row.figure)}});
    return rows;
}

// The counterpart of ReadConfiguration: a field added to one needs adding to the other. The fields
// up to product are written even at their defaults.
Json WriteConfiguration(const ItemsCollection::Configuration& c) {
    Json json = Json::object();
    json["buildTime"] = FloatForJson(c.buildTime);
    json["isCharacter"] = c.isCharacter;
    json["speed"] = FloatForJson(c.speed);
    json["attackRange"] = FloatForJson(c.attackRange);
    json["defenceRange"] = FloatForJson(c.defenceRange);
    json["healthPoints"] = FloatForJson(c.healthPoints);
    json["hitPoints"] = FloatForJson(c.hitPoints);
    json["productionRate"] = FloatForJson(c.productionRate);
    json["product"] = c.product;
    // The progression numbers only where a kind has them, so that a catalogue without them reads back as it was.
    if (c.price > 0) json["price"] = FloatForJson(c.price);
    if (!c.priceResource.empty()) json["priceResource"] = c.priceResource;
    if (c.capacity > 0) json["capacity"] = FloatForJson(c.capacity);
    if (!c.stores.empty()) json["stores"] = c.stores;
    if (!c.levels.empty()) json["levels"] = WriteLevels(c.levels);
    if (!c.countByTownCentre.empty()) json["countByTownCentre"] = c.countByTownCentre;
    // Last, so that the known keys come first in the saved object.
    WriteOtherKeys(c.otherKeys, json);
    return json;
}

Json WriteItem(const ItemsCollection::ItemData& item) {
    Json json = Json::object();
    json["id"] = item.id;
    json["name"] = item.name;
    json["thumb"] = item.thumb;
    json["gridSize"] = item.gridSize;
    json["configuration"] = WriteConfiguration(item.configuration);
    json["idleSprites"] = item.idleSprites;
    json["walkSprites"] = item.walkSprites;
    json["attackSprites"] = item.attackSprites;
    json["destroyedSprites"] = item.destroyedSprites;
    WriteOtherKeys(item.otherKeys, json);
    return json;
}
}  // namespace

// Returns the item's own list, not a copy, so AddSprite and RemoveSprite change the item through
// it. A state without a case of its own shares the idle list, and a sprite added for it shows up
// there.
std::vector<int>& ItemsCollection::ItemData::GetSprites(Common::State state) {
    switch (state) {
        case Common::State::WALK: return walkSprites;
        case Common::State::ATTACK: return attackSprites;
        case Common::State::DESTROYED: return destroyedSprites;
        default: return idleSprites;
    }
}

const std::vector<int>& ItemsCollection::ItemData::GetSprites(Common::State state) const {
    // The other overload just selects a member and writes nothing, so the cast lets both share one
    // mapping from state to list.
    return const_cast<ItemData*>(this)->GetSprites(state);
}

void ItemsCollection::ItemData::AddSprite(int spriteId, Common::State state) {
    std::vector<int>& sprites = GetSprites(state);
    // A sprite already in the list keeps its place and is not added twice.
    if (std::find(sprites.begin(), sprites.end(), spriteId) == sprites.end()) sprites.push_back(spriteId);
}

void ItemsCollection::ItemData::RemoveSprite(int spriteId, Common::State state) {
    std::vector<int>& sprites = GetSprites(state);
    // Takes out the first match alone. A list read from a file may hold an id twice, and the
    // second copy then stays. An id that is not there changes nothing.
    auto it = std::find(sprites.begin(), sprites.end(), spriteId);
    if (it != sprites.end()) sprites.erase(it);
}

// An empty result means the item can be played; otherwise the text is the reason, worded to follow
// the item's name in LoadItems' log line. Reading a catalogue does not apply this test, so an item
// without health still loads and saves.
std::string ItemsCollection::ItemData::UnfitForPlay() const {
    if (configuration.healthPoints > 0) return {};
    return "its healthPoints is " + Decimal(configuration.healthPoints) + ", and a building or troop needs more than 0";
}

// The order of the tests decides when several apply: a kind with a productionRate of 5 and a
// capacity of 500 gives ProductionRate, and one with a defenceRange gives HitPoints even if it has
// a capacity. FiguresAt relies on this choice for the first level, so reordering changes the
// numbers it returns as well as the label.
ItemsCollection::ItemData::Figure ItemsCollection::ItemData::MainFigure() const {
    const Configuration& c = configuration;
    if (c.productionRate > 0) return Figure::ProductionRate;
    if (c.defenceRange > 0) return Figure::HitPoints;
    if (c.capacity > 0) return Figure::Capacity;
    if (name == "Barrack") return Figure::TrainingSpeed;
    return Figure::None;
}

// None, or a value outside the enum, gives an empty text rather than a null pointer.
const char* ItemsCollection::ItemData::FigureName(Figure figure) {
    switch (figure) {
        case Figure::ProductionRate: return "Production Rate";
        case Figure::HitPoints: return "Hit Points";
        case Figure::Capacity: return "Capacity";
        case Figure::TrainingSpeed: return "Training Speed";
        case Figure::None: break;
    }
    return "";
}

ItemsCollection::ItemData::AtLevel ItemsCollection::ItemData::FiguresAt(int level) const {
    const Configuration& c = configuration;
    // Levels of 1 and below must be caught here: further down, level - 2 would be negative and
    // turn into a huge unsigned index that ends up at the last row. A kind without rows keeps its
    // first-level figures at any level.
    if (level <= 1 || c.levels.empty()) {
        switch (MainFigure()) {
            case Figure::ProductionRate: return {c.healthPoints, c.productionRate};
            case Figure::HitPoints: return {c.healthPoints, c.hitPoints};
            case Figure::Capacity: return {c.healthPoints, c.capacity};
            case Figure::TrainingSpeed: return {c.healthPoints, 100};
            case Figure::None: break;
        }
        return {c.healthPoints, 0};
    }
    // Level 2 is row 0, and levels past the end stay at the last row. With 3 rows, level 4 reads
    // index 2, and level 9 asks for index 7 and is held to 2.
    const LevelRow& row = c.levels[std::min<std::size_t>(static_cast<std::size_t>(level - 2), c.levels.size() - 1)];
    // A row carries a single figure, so it is to be read as the kind that MainFigure names.
    return {row.healthPoints, row.figure};
}

// Reads a levels list standing alone as text, under the same rules as inside a catalogue. An empty
// list is a success with no rows; failure is the empty optional, with the reason in error.
// Repeated keys are not asked for here, unlike in FromText.
std::optional<std::vector<ItemsCollection::LevelRow>> ItemsCollection::LevelsFromText(const std::string& text,
                                                                                     std::string& error) {
    const Json json = engine::ParseLimitedJson(text, {}, error);
    if (json.is_discarded()) return std::nullopt;
    try {
        return ReadLevels(json);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Works as LevelsFromText does, for a countByTownCentre list: one wrong count refuses the whole
// text.
std::optional<std::vector<int>> ItemsCollection::CountsFromText(const std::string& text, std::string& error) {
    const Json json = engine::ParseLimitedJson(text, {}, error);
    if (json.is_discarded()) return std::nullopt;
    try {
        return ReadCounts(json);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

int ItemsCollection::_GetUnusedId() const {
    // A set, so that items sharing an id count once, and ids outside the range are left out. Its
    // size is then exactly the number of ids taken, which the comparison with the full range below
    // depends on.
    std::unordered_set<int> used;
    for (const ItemData& item : list)
        if (item.id >= kFirstItemId && item.id <= kLastItemId) used.insert(item.id);
    // Drawing forever would hang the editor once the whole range is taken.
    if (used.size() == static_cast<std::size_t>(kLastItemId - kFirstItemId + 1)) return -1;
    // At least one id is free at this point. The fuller the range, the more draws it takes to hit
    // one.
    while (true) {
        int id = engine::Random::Range(kFirstItemId, kLastItemId + 1);
        if (!used.contains(id)) return id;
    }
}

ItemsCollection::ItemData* ItemsCollection::AddNewItem() {
    int id = _GetUnusedId();
    // The list is left unchanged when no id is free, so callers must be ready for null.
    if (id < 0) return nullptr;
    ItemData item;
    item.id = id;
    item.name = "New Item";
    list.push_back(std::move(item));
    // Points into the list, so do not hold on to it across a later add or removal, which may move
    // the items.
    return &list.back();
}

// The index counts from 1: RemoveItem(1) erases the first item, and 0 or a number past the size
// returns false without a change. An empty list refuses any index. Items after the removed one
// move up by one position.
bool ItemsCollection::RemoveItem(int index) {
    if (index < 1 || index > static_cast<int>(list.size())) return false;
    list.erase(list.begin() + (index - 1));
    return true;
}

std::optional<ItemsCollection> ItemsCollection::FromText(const std::string& text, std::string& error) {
    std::optional<engine::RepeatedKey> repeated;
    const Json json = engine::ParseLimitedJson(text, {}, error, &repeated);
    // Tested before repeated, so a text that does not parse is reported with the parser's error.
    if (json.is_discarded()) return std::nullopt;
    // The parser keeps the last of the two: the first one's value would be lost at the next save.
    if (repeated) {
        error = repeated->Describe();
        return std::nullopt;
    }
    return FromJson(json, error);
}

// One bad entry refuses the whole catalogue, since the exception leaves the loop and the partly
// filled collection is dropped. Two items with the same id are accepted here; LoadItems sorts that
// out when it builds its index.
std::optional<ItemsCollection> ItemsCollection::FromJson(const Json& json, std::string& error) {
    try {
        if (!json.is_object()) throw std::runtime_error("the document is not an object");
        auto it = json.find("list");
        if (it == json.end() || !it->is_array()) throw std::runtime_error("the document has no list");
        ItemsCollection collection;
        for (const Json& entry : *it) collection.list.push_back(ReadItem(entry));
        // The list key is excluded because ToJson rebuilds it from the items; kept here, the old
        // list would overwrite the new one.
        collection.otherKeys = OtherKeys(json, {"list"});
        return collection;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Items are written in list order, followed by the document's unknown keys. Nothing is checked on
// the way out, so a number edited out of range is refused at the next read instead.
nlohmann::ordered_json ItemsCollection::ToJson() const {
    Json items = Json::array();
    for (const ItemData& item : list) items.push_back(WriteItem(item));
    Json json = Json::object();
    json["list"] = std::move(items);
    WriteOtherKeys(otherKeys, json);
    return json;
}

}  // namespace gridhold
