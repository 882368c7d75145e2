// A route over the ground grid: the cells a character walks through, from its first step to the end cell.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace gridhold {

struct GridPath {
    // Cell positions (x, 0, z); the start cell is not part of the route.
    std::vector<engine::Vector3> nodes;

    // Sum of the gaps between consecutive points; the walker's own position is not counted.
    float GetDistanceAlongPath() const;
};

}  // namespace gridhold
