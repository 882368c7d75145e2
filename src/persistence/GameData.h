// The records of the base file: the stored village is a list of placements (which kind stands on
// which cell under which instance id). Written as compact JSON, keys in declaration order, then
// the keys this game does not know as they were read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gridhold {

// One placement (not to be confused with the item definition ItemsCollection::ItemData).
struct ItemData {
    int instanceId = 0;
    int itemId = 0;
    int posX = 0;
    int posZ = 0;
    // Optional, for the progression rules: the building's level (absent reads as 1), and while a
    // builder raises it, the village clock's second at which it reaches the next (ProgressRecord).
    // Written after the four above only when the file had them or the rules set them.
    std::optional<int> level;
    std::optional<int> upgradeEnd;
    // The record's keys this game does not know (a newer one may have written them) as the compact
    // members they were read as ("key":value,...), written back after the four above.
    std::string otherKeys;

    ItemData() = default;
    ItemData(int instanceId, int itemId, int posX, int posZ, std::string otherKeys = {})
        : instanceId(instanceId), itemId(itemId), posX(posX), posZ(posZ), otherKeys(std::move(otherKeys)) {}
    bool operator==(const ItemData&) const = default;
};

// One placement list.
struct SceneData {
    std::vector<ItemData> items;
    std::string otherKeys;  // beside the list, as ItemData::otherKeys

    // Moves the record GetItem finds, or appends a new one; an existing record keeps its itemId.
    void AddOrUpdateItem(int instanceId, int itemId, int posX, int posZ);
    // Removes the record GetItem finds; nothing happens when there is none.
    void RemoveItem(int instanceId);
    // The first record with this instance id (the one the world places), or none.
    ItemData* GetItem(int instanceId);

    // {"items":[...]} in compact form.
    std::string ToJson() const;
    // Reads any JSON of the shape {"items":[{"instanceId":..,"itemId":..,"posX":..,"posZ":..}]}: keys are
    // matched by name, other keys are kept as they are, a missing number reads 0 and a missing list an empty one.
    // None (with the reason) for text that is not JSON or not of that shape.
    static std::optional<SceneData> FromJson(const std::string& text, std::string& error);
};

// What reading a base file noticed besides its placements.
struct BaseFileNotes {
    // Why the file may hold more than what was read: a key that appears twice in one object (only
    // the last is read), or no placements although the document is not just the empty village
    // (placements under another key read as an empty village).
    std::string doubt;
    // One line for each required field that a record lacks or holds as a fraction, naming the
    // record and the field: saving writes what was read instead.
    std::vector<std::string> repairs;
};

// The root of the base file.
struct GameData {
    SceneData sceneData;
    std::string otherKeys;  // beside sceneData, as ItemData::otherKeys

    std::string ToJson() const;
    // Reads a base file as SceneData::FromJson reads its placement list.
    static std::optional<GameData> FromJson(const std::string& text, std::string& error);
    // The same, with what the reading noticed (see BaseFileNotes).
    static std::optional<GameData> FromJson(const std::string& text, std::string& error, BaseFileNotes& notes);
    // The same, with the notes' doubt only.
    static std::optional<GameData> FromJson(const std::string& text, std::string& error, std::string& doubt);
};

}  // namespace gridhold
