/*
 * Registers each object in a slot table while it lives, and reuses freed slots under a new
 * generation so that older handles no longer resolve.
 */
#include "engine/Object.h"

namespace engine {
namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
}  // namespace

Object::Object() {
    auto& slots = s_slots;
    auto& free = FreeSlots();
    if (free.empty()) {
        _slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    } else {
        _slot = free.back();
        free.pop_back();
    }
    Slot& slot = slots[_slot];
    // Wrapping around skips 0, which an empty handle uses for none.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.object = this;
    _generation = slot.generation;
}

Object::~Object() {
    s_slots[_slot].object = nullptr;
    FreeSlots().push_back(_slot);
}


}  // namespace engine
