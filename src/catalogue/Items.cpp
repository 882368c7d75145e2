/*
 * Holds the loaded catalogue and an index from item id to a definition inside it. LoadItems fills
 * both, taking the result of an earlier ReadAhead when there is one and otherwise reading the
 * resource itself. GetItem then looks in the index alone, so it finds nothing before the first
 * load or after a failed one.
 */
#include "catalogue/Items.h"

#include <memory>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/ReadAhead.h"
#include "engine/Resources.h"

namespace gridhold::Items {

namespace {
std::unique_ptr<ItemsCollection> g_collection;
// Points into g_collection's list, so the list must not change while these entries are in use.
std::unordered_map<int, const ItemsCollection::ItemData*> g_items;
constexpr const char* kItemsResource = "ItemsCollection";
std::unique_ptr<engine::ReadAhead<ItemsCollection>> g_itemsAhead;

std::unique_ptr<ItemsCollection> ReadCollection() {
    if (g_itemsAhead) {
        // The exchange empties the global, so one read-ahead serves one load. Without a result
        // from it, the code below reads the text again and logs the reason.
        std::optional<ItemsCollection> ahead = std::exchange(g_itemsAhead, nullptr)->Take(kItemsResource);
        if (ahead) return std::make_unique<ItemsCollection>(std::move(*ahead));
    }
    auto text = engine::Resources::LoadText(kItemsResource);
    if (!text) return nullptr;
    std::string error;
    auto collection = ItemsCollection::FromText(*text, error);
    if (!collection) {
        engine::Log::Error("ItemsCollection cannot be read: " + error);
        return nullptr;
    }
    return std::make_unique<ItemsCollection>(std::move(*collection));
}
}  // namespace

void ReadAhead() {
    g_itemsAhead = std::make_unique<engine::ReadAhead<ItemsCollection>>(
        std::vector<std::string>{kItemsResource},
        [read = engine::Resources::AssetReader()](const std::string& name) -> std::optional<ItemsCollection> {
            auto text = engine::Resources::LoadText(name, read);
            std::string error;  // a catalogue that cannot be read is read again by LoadItems, which says why
            return text ? ItemsCollection::FromText(*text, error) : std::nullopt;
        });
}

void LoadItems() {
    // Cleared first because the next line destroys the collection these pointers lead into.
    g_items.clear();
    g_collection = ReadCollection();
    if (!g_collection) {
        engine::Log::Error("ItemsCollection is missing! please go to 'Windows/Item Editor'");
        return;
    }
    for (const ItemsCollection::ItemData& item : g_collection->list) {
        // One kind the game cannot play is left out; the rest of the catalogue plays.
        if (std::string unfit = item.UnfitForPlay(); !unfit.empty()) {
            engine::Log::Error("ItemsCollection: item " + std::to_string(item.id) + " (" + item.name + ") is left out: " + unfit);
            continue;
        }
        // emplace leaves an existing entry alone, which is what keeps the first definition.
        if (!g_items.emplace(item.id, &item).second)
            engine::Log::Error("ItemsCollection lists item id " + std::to_string(item.id) +
                               " twice; the first definition is kept");
    }
}

const ItemsCollection::ItemData* GetItem(int itemId) {
    auto it = g_items.find(itemId);
    return it == g_items.end() ? nullptr : it->second;
}

}  // namespace gridhold::Items
