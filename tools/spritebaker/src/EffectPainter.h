// The small flat pictures Gridhold's particle effects are made of: sparkles, drops, dust, debris, glow.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace spritebaker {

// Names of the effect pictures, in bake order ("spark", "drop", ...).
const std::vector<std::string>& EffectNames();
// Paints one effect picture; size is its side in pixels.
Image PaintEffect(const std::string& name, int size);

}  // namespace spritebaker
