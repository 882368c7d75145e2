// The ruins a destroyed Gridhold building leaves: a low heap of stones, planks and broken wall
// stubs in the building's own colours.
#pragma once

#include <cstdint>
#include <vector>

#include "Mesh.h"

namespace spritebaker {

struct RubbleStyle {
    double gridSize = 3;
    std::vector<Rgb> colours;  // the heap, then the broken walls; all of them colour the chunks
    double height = 0.5;       // heap height in world units
    uint32_t seed = 1;
};

Mesh MakeRubble(const RubbleStyle& style);

}  // namespace spritebaker
