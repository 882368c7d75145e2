// The 44 x 44 ground grid: which item covers which cell, where troops may walk with and without
// walls, where an item fits, and free spots for new items. Cell (x, z) is stood for by its lower
// corner (x, 0, z); world positions become cells by truncating x and z toward zero.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "grid/Path.h"
#include "grid/PathFinder.h"

namespace gridhold {

class BaseItemScript;

class GroundManager : public engine::Component {
public:
    static constexpr int nodeWidth = 44;
    static constexpr int nodeHeight = 44;
    static constexpr int nodeCount = nodeWidth * nodeHeight;
    // The random searches give up after this many draws and scan the whole grid instead.
    static constexpr int kMaxRandomDraws = 10000;

    enum class Action { ADD = 0, REMOVE = 1 };

    static inline engine::Handle<GroundManager> instance;

    // Indexed [x, z], x major (element x * nodeHeight + z); filled by the first UpdateAllNodes.
    std::array<int, nodeCount> instanceNodes{};  // instance id covering the cell, -1 for none
    std::array<bool, nodeCount> pathNodesWithoutWall{};  // walkable when walls may be walked through
    std::array<bool, nodeCount> pathNodesWithWall{};     // walkable when walls block
    // The debug overlay of walkable cells (drawn once the renderer draws debug shapes).
    bool showNodes = false;
    // What showNodes starts as (the --show-nodes option).
    static inline bool showNodesAtStart = false;
    engine::Color color{0, 1, 0, 0.5f};

    void Awake() override;

    // True once UpdateAllNodes has built the maps.
    bool nodesExist() const { return _nodesExist; }
    static constexpr int Index(int x, int z) { return x * nodeHeight + z; }
    static constexpr bool IsInsideGrid(int x, int z) { return x >= 0 && x < nodeWidth && z >= 0 && z < nodeHeight; }
    // Whether a footprint of sizeX by sizeZ cells with its corner at (x, z) lies inside the grid.
    // Any int is a fair input (stored files and the command line hold anything): computed in 64 bits.
    static constexpr bool IsFootprintInsideGrid(int x, int z, int sizeX, int sizeZ) {
        return x >= 0 && z >= 0 && static_cast<long long>(x) + sizeX <= nodeWidth &&
               static_cast<long long>(z) + sizeZ <= nodeHeight;
    }
    // Coordinates this far off are never a real place; they convert to cells without overflow.
    static constexpr int kFarOutside = 1 << 20;
    // The cell a world coordinate lies in (truncated toward zero); a coordinate beyond kFarOutside
    // or not a number gives -1, a cell outside the grid, instead of an undefined conversion.
    static int CellOf(float coordinate);

    // Rebuilds all three maps from the items of the scene manager's registry.
    void UpdateAllNodes();
    void UpdateBaseItemNodes(const BaseItemScript& item, Action action);
    // Whether a footprint with its corner at position lies inside the grid and covers no cell of
    // another item; cells carrying instanceId count as free (new items pass -1).
    bool IsPositionPlacable(engine::Vector3 position, int sizeX, int sizeZ, int instanceId) const;
    BaseItemScript* GetItemInPosition(engine::Vector3 position) const;
    // A random cell from 5 to 38 in x and z that no item covers; none when there is no such cell.
    std::optional<engine::Vector3> GetRandomFreePosition() const;
    // A random position where a footprint of that size is placable; none when it fits nowhere.
    std::optional<engine::Vector3> GetRandomFreePositionForItem(int sizeX, int sizeZ) const;
    // The placable position nearest the middle in ring order; the last tested (43, 0, 43) when none.
    engine::Vector3 GetFreePositionForItem(int sizeX, int sizeZ) const;
    // A route from startPoint to endPoint on the map where walls block (considerWalls) or not.
    using Path = GridPath;
    Path GetPath(engine::Vector3 startPoint, engine::Vector3 endPoint, bool considerWalls) const;
    // The same route written over path, keeping its storage.
    void GetPath(engine::Vector3 startPoint, engine::Vector3 endPoint, bool considerWalls, Path& path) const;

    // One cell of the debug overlay: a 0.4 cube at the cell's centre, green where walkable
    // without walls, red where not.
    struct NodeMarker {
        engine::Vector3 center;
        float size;
        engine::Color color;
    };
    std::vector<NodeMarker> DescribeNodes();

    // The three maps for the state dump: 44 strings (one per x) of 44 characters (one per z).
    // instanceNodes: '.' for a free cell, otherwise a symbol per item, listed in "instanceSymbols";
    // the walkability maps: '.' walkable, '#' blocked.
    nlohmann::ordered_json DumpMaps() const;

private:
    void CreateEmptyMaps();

    bool _nodesExist = false;
    // The connected areas of each walkability map, relabelled by the first search after a change.
    mutable WalkableRegions _regionsWithWall;
    mutable WalkableRegions _regionsWithoutWall;
};

}  // namespace gridhold
