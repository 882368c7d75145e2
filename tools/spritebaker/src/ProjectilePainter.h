// The pictures of shots in flight: a cannon ball and an arrow (drawn pointing right; the game
// turns it along its flight).
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace spritebaker {

// Names of the projectile pictures ("ball", "arrow"), baked as "fx/NAME" beside the effects.
const std::vector<std::string>& ProjectileNames();
// Paints one projectile picture; size is its side in pixels.
Image PaintProjectile(const std::string& name, int size);

}  // namespace spritebaker
