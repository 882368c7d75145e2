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
    // Adds a free handler; the returned id removes exactly it.
    HandlerId Add(std::function<void(Args...)> fn) { return Insert(std::move(fn), {}, Handle<Object>()); }

    // Adds a member handler; Remove(owner, method) takes the latest such pairing off again.
    template <typename T>
    HandlerId Add(T* owner, void (T::*method)(Args...)) {
        Handle<Object> life;
        if constexpr (std::is_base_of_v<Object, T>) life = Handle<Object>(owner);
        return Insert([owner, method](Args... args) { (owner->*method)(args...); }, KeyOf(owner, method), life);
    }

    void Remove(HandlerId id) {
        EraseIf([id](const Entry& e) { return e.id == id; });
    }
    template <typename T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        Key key = KeyOf(owner, method);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                _entries.erase(std::next(it).base());
                return;
            }
        }
    }
    void Clear() {
        for (auto& e : _entries) e->removed = true;
        _entries.clear();
    }

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }

    void Raise(Args... args) {
        if (_entries.empty()) return;
        auto snapshot = _entries;
        bool ownerGone = false;
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            if (entry->bound && !entry->owner) {
                ownerGone = true;
                continue;
            }
            entry->fn(args...);
        }
        if (ownerGone) EraseIf([](const Entry& e) { return e.bound && !e.owner; });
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
        HandlerId id;
        std::function<void(Args...)> fn;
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

    HandlerId Insert(std::function<void(Args...)> fn, Key key, Handle<Object> owner) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++_nextId;
        entry->fn = std::move(fn);
        entry->key = key;
        entry->bound = static_cast<bool>(owner);
        entry->owner = owner;
        _entries.push_back(entry);
        return entry->id;
    }

    template <typename Pred>
    void EraseIf(Pred pred) {
        std::erase_if(_entries, [&pred](const std::shared_ptr<Entry>& e) {
            if (!pred(*e)) return false;
            e->removed = true;
            return true;
        });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    HandlerId _nextId = 0;
};

}  // namespace engine
