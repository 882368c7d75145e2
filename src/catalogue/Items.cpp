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
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    std::string error;
    auto collection = ItemsCollection::FromJson(json, error);
    if (!collection) return nullptr;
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
