// The template every live item is copied from: one object carrying the base item and all its
// behaviour components, with its tap collider and the object its overlays hang under.
#pragma once

#include "engine/World.h"

namespace gridhold {

const engine::Template& BaseItemTemplate();

}  // namespace gridhold
