// The scene manager's registry of live items: instance id to item, in insertion order, with
// constant-time look-up. An entry is removed only together with the very item it holds, so an old
// item leaving the world can never take a newer item's entry with it.
#pragma once

#include <list>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class InstanceRegistry {
public:
    struct Entry {
        int instanceId;
        engine::Handle<BaseItemScript> item;
    };

    // False when the id is taken already.
    bool Add(int instanceId, BaseItemScript* item);
    // Removes the entry under instanceId when it holds item; false otherwise.
    bool Remove(int instanceId, const BaseItemScript* item);
    // The item under the id while its object lives, else none.
    BaseItemScript* Find(int instanceId) const;
    bool Contains(int instanceId) const { return _index.contains(instanceId); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    // The living items in insertion order.
    std::vector<BaseItemScript*> Items() const;
    std::list<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::list<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::list<Entry> _entries;
    std::unordered_map<int, std::list<Entry>::iterator> _index;
};

}  // namespace gridhold
