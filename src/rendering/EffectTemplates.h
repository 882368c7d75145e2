// Gridhold's one-off effects, as templates that play once and remove themselves: a burst of gold
// sparks over a collected gold mine, purple elixir drops rising from a collected collector, and
// dust with flying debris where a building falls. Each stands at the item's footprint centre.
#pragma once

#include "engine/World.h"

namespace gridhold::EffectTemplates {

// Effects draw over every sprite of the items.
inline constexpr int kEffectQueue = 3300;

const engine::Template& GoldCollection();
const engine::Template& ElixirCollection();
const engine::Template& Destruction();

}  // namespace gridhold::EffectTemplates
