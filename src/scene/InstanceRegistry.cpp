/*
 * Keeps entries in a list for stable insertion order and finds them through a map of list
 * iterators. Handles let an item die while its entry stays, so look-ups and walks filter out the
 * dead.
 */
#include "scene/InstanceRegistry.h"

#include "items/BaseItemScript.h"

namespace gridhold {

bool InstanceRegistry::Add(int instanceId, BaseItemScript* item) {
    if (_index.contains(instanceId)) return false;
    _entries.push_back({instanceId, item});
    // List iterators survive insertions and removals elsewhere, so the stored one stays good until
    // its own entry goes.
    _index.emplace(instanceId, std::prev(_entries.end()));
    return true;
}

bool InstanceRegistry::Remove(int instanceId, const BaseItemScript* item) {
    auto it = _index.find(instanceId);
    if (it == _index.end()) return false;
    // A dead entry goes with any removal under its id: nothing else can claim it.
    BaseItemScript* held = it->second->item.get();
    if (held && held != item) return false;
    // The list goes first: erasing the index entry would invalidate the iterator read here.
    _entries.erase(it->second);
    _index.erase(it);
    return true;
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
    // An upper bound, since dead entries are counted too.
    out.reserve(_entries.size());
    for (const Entry& entry : _entries)
        if (BaseItemScript* item = entry.item.get()) out.push_back(item);
}

}  // namespace gridhold
