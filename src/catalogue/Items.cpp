#include "catalogue/Items.h"

#include <memory>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace gridhold::Items {

namespace {
std::unique_ptr<ItemsCollection> g_collection;
std::unordered_map<int, const ItemsCollection::ItemData*> g_items;

std::unique_ptr<ItemsCollection> ReadCollection() {
    auto text = engine::Resources::LoadText("ItemsCollection");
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

void LoadItems() {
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
