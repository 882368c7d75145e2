#include "engine/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        _slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    } else {
        _slot = free.back();
        free.pop_back();
    }
    Slot& slot = slots[_slot];
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.object = this;
    _generation = slot.generation;
}

Object::~Object() {
    Slots()[_slot].object = nullptr;
    FreeSlots().push_back(_slot);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    const auto& slots = Slots();
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
