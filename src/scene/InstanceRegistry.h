// The scene manager's registry of live items: instance id to item, in insertion order, with
// constant-time look-up. An entry is removed only together with the very item it holds, so an old
// item leaving the world can never take a newer item's entry with it. It also holds the ids that
// the placements being loaded will claim, so that no fresh id takes one of them first, and
// draws fresh ids.
#pragma once

#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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
    // Keeps the id from fresh draws for as long as this registry lives, registered or not.
    void Reserve(int instanceId) { _reserved.insert(instanceId); }
    // Registered or reserved: a fresh id must be neither.
    bool IsTaken(int instanceId) const { return Contains(instanceId) || _reserved.contains(instanceId); }
    // A fresh id from first to last (below INT_MAX), or none when every one is taken: random draws
    // first (a free first draw is the id of a single draw, as recorded raids expect), then a
    // uniform pick among the free ids, so that a crowded range cannot keep the game drawing.
    std::optional<int> DrawFreeId(int first, int last) const;
    static constexpr int kMaxRandomDraws = 1000;
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    // The living items in insertion order.
    std::vector<BaseItemScript*> Items() const;
    // The same into a list the caller keeps, so that a frame need not allocate one.
    void CollectItems(std::vector<BaseItemScript*>& out) const;
    std::list<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::list<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::list<Entry> _entries;
    std::unordered_map<int, std::list<Entry>::iterator> _index;
    std::unordered_set<int> _reserved;  // only ever asked, never walked
};

}  // namespace gridhold
