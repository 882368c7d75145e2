// Base of every scene object and component, and the weak handles that refer to them.
// A handle stores a slot and a generation: once its target is destroyed it reads as none,
// even if the slot is reused for a newer object.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return _slot; }
    std::uint32_t generation() const { return _generation; }
    // True from the moment destruction is asked for until the object is gone at the end of the frame.
    bool destroyRequested() const { return _destroyRequested; }

    // Looks a live object up by slot and generation (what handles do; inline, as every frame
    // reads thousands of handles).
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        return slot < s_slots.size() && s_slots[slot].generation == generation ? s_slots[slot].object : nullptr;
    }

protected:
    friend class World;
    bool _destroyRequested = false;

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Constant-initialised (an empty vector), so it exists before any object is made.
    static inline std::vector<Slot> s_slots;
    std::uint32_t _slot;
    std::uint32_t _generation;
};

// A weak reference to an object or component: reads as none once its target has been destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            _slot = target->slot();
            _generation = target->generation();
        }
    }

    T* get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(_slot, _generation));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;  // 0 never names a live object
};

}  // namespace engine
