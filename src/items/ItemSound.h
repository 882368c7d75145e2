// The sounds items ask for, by what happened. The sound manager subscribes and picks the clip;
// in a world without one nothing is heard and nothing else changes.
#pragma once

#include "engine/Event.h"

namespace gridhold {

enum class ItemSound {
    Selected,    // a tap picked the item
    MovedACell,  // a dragged item stepped onto another cell
    Settled,     // a dragged item was dropped on a free spot
    Collected,   // a producer's stock was collected
    SwordHit,    // a sword troop's blow landed
    BowHit,      // an arrow landed
};

// Raised with each sound an item asks for.
inline engine::Event<ItemSound> itemSoundRequested;

}  // namespace gridhold
