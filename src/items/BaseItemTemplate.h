// The template every live item is copied from: one object carrying the base item and all its
// behaviour components, with its tap collider and the object its overlays hang under.
#pragma once

#include "engine/World.h"

namespace gridhold {

class BaseItemScript;

// Gives a new item what it shows over itself (the interface's overlays), or nothing.
using AttachOverlay = void (*)(BaseItemScript& item);

engine::Template BaseItemTemplate(AttachOverlay attachOverlay);

}  // namespace gridhold
