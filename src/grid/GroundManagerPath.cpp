// The ground grid's path search entry: picks the walkability map and runs the grid search on it.
#include "grid/GroundManager.h"
#include "grid/PathFinder.h"

namespace gridhold {

GroundManager::Path GroundManager::GetPath(engine::Vector3 startPoint, engine::Vector3 endPoint, bool considerWalls) const {
    const auto& map = considerWalls ? pathNodesWithWall : pathNodesWithoutWall;
    return FindGridPath(startPoint, endPoint, WalkabilityMap{map, nodeWidth, nodeHeight});
}

}  // namespace gridhold
