/*
 * Adds up the straight gaps between neighbouring route points; fewer than two give 0.
 */
#include "grid/Path.h"

namespace gridhold {

float GridPath::GetDistanceAlongPath() const {
    float distance = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i) distance += engine::Vector3::Distance(nodes[i - 1], nodes[i]);
    return distance;
}

}  // namespace gridhold
