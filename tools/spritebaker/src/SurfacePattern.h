// Surface patterns that give flat low-poly faces their material: brick courses, planks, roof
// shingles and floor tiles, drawn as gentle light and dark lines at shading time.
#pragma once

#include <string>

#include "Geometry.h"

namespace spritebaker {

enum class Pattern { NONE, BRICKS, PLANKS, SHINGLES, TILES };

// "bricks", "planks", "shingles", "tiles" or "" (none); throws on anything else.
Pattern ParsePattern(const std::string& name);

// Brightness factor (about 0.75..1.05) of the pattern at world point p on a face with normal n.
double PatternShade(Pattern pattern, Vec3 p, Vec3 n);

}  // namespace spritebaker
