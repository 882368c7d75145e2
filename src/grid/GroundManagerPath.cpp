// The ground grid's path search entry: picks the walkability map and runs the grid search on it.
#include "grid/GroundManager.h"

namespace gridhold {

GroundManager::Path GroundManager::GetPath(engine::Vector3 startPoint, engine::Vector3 endPoint, bool considerWalls) const {
    Path path;
    GetPath(startPoint, endPoint, considerWalls, path);
    return path;
}

void GroundManager::GetPath(engine::Vector3 startPoint, engine::Vector3 endPoint, bool considerWalls, Path& path) const {
    const WalkabilityMap map{considerWalls ? pathNodesWithWall : pathNodesWithoutWall, nodeWidth, nodeHeight};
    WalkableRegions& regions = considerWalls ? _regionsWithWall : _regionsWithoutWall;
    regions.Update(map);
    FindGridPath(startPoint, endPoint, map, &regions, path);
}

}  // namespace gridhold
