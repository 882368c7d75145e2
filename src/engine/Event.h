// Multicast callback lists with at most one argument.
// Raising works on a snapshot, so handlers may add or remove handlers (even themselves) while the
// list is being raised: a handler removed during a raise is not called afterwards, one added
// during a raise is called from the next raise on. A handler bound to a scene object or component
// is skipped (and dropped) once its owner has been destroyed.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace engine {

using HandlerId = std::uint64_t;

template <typename... Args>
class Event {
    static_assert(sizeof...(Args) <= 1, "events carry at most one argument");

public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a free handler; the returned id removes exactly it.
    HandlerId Add(std::function<void(Args...)> fn) {
        Entry& entry = Insert({}, Handle<Object>());
        entry.fn = std::move(fn);
        return entry.id;
    }

    // Adds a member handler; Remove(owner, method) takes the latest such pairing off again. It is
    // called through the owner and method kept in its key, so adding one allocates nothing once
    // the list has had as many entries before.
    template <typename T>
    HandlerId Add(T* owner, void (T::*method)(Args...)) {
        Handle<Object> life;
        if constexpr (std::is_base_of_v<Object, T>) life = Handle<Object>(owner);
        Entry& entry = Insert(KeyOf(owner, method), life);
        entry.callMember = &CallMember<T>;
        return entry.id;
    }

    void Remove(HandlerId id) {
        EraseIf([id](const Entry& e) { return e.id == id; });
    }
    template <typename T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        Key key = KeyOf(owner, method);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->key == key) {
                Entry* entry = *it;
                _entries.erase(std::next(it).base());
                Retire(entry);
                return;
            }
        }
    }
    void Clear() {
        for (Entry* e : _entries) Retire(e);
        _entries.clear();
    }

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }

    void Raise(Args... args) {
        if (_entries.empty()) return;
        // Each raise in progress has a snapshot of its own; they are kept for the next raises.
        const std::size_t depth = _raising++;
        if (_snapshots.size() <= depth) _snapshots.emplace_back();
        _snapshots[depth].assign(_entries.begin(), _entries.end());
        bool ownerGone = false;
        // By index: a handler may raise this event again, which may grow the list of snapshots.
        for (std::size_t i = 0; i < _snapshots[depth].size(); ++i) {
            Entry* entry = _snapshots[depth][i];
            if (entry->removed) continue;
            if (entry->bound && !entry->owner) {
                ownerGone = true;
                continue;
            }
            if (entry->callMember)
                entry->callMember(entry->key, args...);
            else
                entry->fn(args...);
        }
        if (ownerGone) EraseIf([](const Entry& e) { return e.bound && !e.owner; });
        if (--_raising == 0) {
            // No snapshot refers to a removed entry any more: it may take a new handler.
            for (Entry* entry : _retired) {
                entry->fn = nullptr;
                _free.push_back(entry);
            }
            _retired.clear();
        }
    }

private:
    struct Key {
        const void* owner = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const {
            return owner == o.owner && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        HandlerId id = 0;
        std::function<void(Args...)> fn;       // a free handler
        void (*callMember)(const Key&, Args...) = nullptr;  // or a member handler, called through key
        Key key;
        Handle<Object> owner;
        bool bound = false;
        bool removed = false;
    };

    template <typename T, typename M>
    static Key KeyOf(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method), "unexpected member pointer size");
        Key key;
        key.owner = owner;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    template <typename T>
    static void CallMember(const Key& key, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, key.method, sizeof(method));
        (static_cast<T*>(const_cast<void*>(key.owner))->*method)(args...);
    }

    // Entries live at fixed addresses in _pool, so that a snapshot may point at them; a removed one
    // is reused once no raise is in progress.
    Entry& Insert(Key key, Handle<Object> owner) {
        Entry* entry;
        if (_free.empty()) {
            entry = _pool.emplace_back(std::make_unique<Entry>()).get();
        } else {
            entry = _free.back();
            _free.pop_back();
        }
        entry->id = ++_nextId;
        entry->fn = nullptr;
        entry->callMember = nullptr;
        entry->key = key;
        entry->bound = static_cast<bool>(owner);
        entry->owner = owner;
        entry->removed = false;
        _entries.push_back(entry);
        return *entry;
    }

    // A removed handler's captures go with it, but not while a raise may still be running it.
    void Retire(Entry* entry) {
        entry->removed = true;
        if (_raising > 0) {
            _retired.push_back(entry);
            return;
        }
        entry->fn = nullptr;
        _free.push_back(entry);
    }

    template <typename Pred>
    void EraseIf(Pred pred) {
        std::erase_if(_entries, [this, &pred](Entry* e) {
            if (!pred(*e)) return false;
            Retire(e);
            return true;
        });
    }

    std::vector<Entry*> _entries;  // the handlers in the order they were added
    std::vector<std::unique_ptr<Entry>> _pool;
    std::vector<Entry*> _free;
    std::vector<Entry*> _retired;  // removed during a raise
    std::vector<std::vector<Entry*>> _snapshots;
    std::size_t _raising = 0;
    HandlerId _nextId = 0;
};

}  // namespace engine
