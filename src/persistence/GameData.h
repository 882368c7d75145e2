// The records of the base file: the stored village is a list of placements (which kind stands on
// which cell under which instance id). Written as compact JSON, keys in declaration order.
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
    bool operator==(const ItemData&) const = default;
};

// One placement list.
struct SceneData {
    std::vector<ItemData> items;

    // Moves the last record with this instance id, or appends a new one; an existing record keeps its itemId.
    void AddOrUpdateItem(int instanceId, int itemId, int posX, int posZ);
    // Removes the record GetItem finds; nothing happens when there is none.
    void RemoveItem(int instanceId);
    // The last record with this instance id, or none.
    ItemData* GetItem(int instanceId);

    // {"items":[...]} in compact form.
    std::string ToJson() const;
    // Reads any JSON of the shape {"items":[{"instanceId":..,"itemId":..,"posX":..,"posZ":..}]}: keys are
    // matched by name, unknown keys are ignored, a missing number reads 0 and a missing list an empty one.
    // None (with the reason) for text that is not JSON or not of that shape.
    static std::optional<SceneData> FromJson(const std::string& text, std::string& error);
};

// The root of the base file.
struct GameData {
    SceneData sceneData;

    std::string ToJson() const;
    // Reads a base file as SceneData::FromJson reads its placement list.
    static std::optional<GameData> FromJson(const std::string& text, std::string& error);
    // The same, and doubt says why the file may hold more than what was read: a key that appears
    // twice in one object (only the last is read), or no placements although the document is not
    // just the empty village (placements under another key read as an empty village).
    static std::optional<GameData> FromJson(const std::string& text, std::string& error, std::string& doubt);
};

}  // namespace gridhold
