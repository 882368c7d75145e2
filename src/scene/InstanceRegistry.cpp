/*
 * Pairs a list, which gives the order, with a hash map from id to list position, which gives the
 * look-up; Add and Remove must change both together.
 */
#include "scene/InstanceRegistry.h"

#include "engine/Random.h"
#include "items/BaseItemScript.h"

namespace gridhold {

bool InstanceRegistry::Add(int instanceId, BaseItemScript* item) {
    if (_index.contains(instanceId)) return false;
    _entries.push_back({instanceId, item});
    // List iterators stay valid while other entries come and go, so the index can keep them.
    _index.emplace(instanceId, std::prev(_entries.end()));
    return true;
}

bool InstanceRegistry::Remove(int instanceId, const BaseItemScript* item) {
    auto it = _index.find(instanceId);
    if (it == _index.end()) return false;
    // A dead entry goes with any removal under its id: nothing else can claim it.
    BaseItemScript* held = it->second->item.get();
    if (held && held != item) return false;
    _entries.erase(it->second);
    _index.erase(it);
    return true;
}

std::optional<int> InstanceRegistry::DrawFreeId(int first, int last) const {
    for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
        // Range leaves out its upper bound, so last + 1 is what lets last itself be drawn.
        const int id = engine::Random::Range(first, last + 1);
        if (!IsTaken(id)) return id;
    }
    // Reached after 1000 taken draws: walking the whole range settles whether an id is free at
    // all, where more random draws could not.
    std::vector<int> free;
    for (int id = first; id <= last; ++id)
        if (!IsTaken(id)) free.push_back(id);
    if (free.empty()) return std::nullopt;
    return free[engine::Random::Range(0, static_cast<int>(free.size()))];
}

BaseItemScript* InstanceRegistry::Find(int instanceId) const {
    auto it = _index.find(instanceId);
    return it == _index.end() ? nullptr : it->second->item.get();
}

std::vector<BaseItemScript*> InstanceRegistry::Items() const {
    std::vector<BaseItemScript*> items;
    CollectItems(items);
    return items;
}

void InstanceRegistry::CollectItems(std::vector<BaseItemScript*>& out) const {
    out.clear();
    out.reserve(_entries.size());
    for (const Entry& entry : _entries)
        if (BaseItemScript* item = entry.item.get()) out.push_back(item);
}

}  // namespace gridhold
