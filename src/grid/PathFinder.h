// The grid search that finds a character's route over a walkability map: a depth-first search that
// tries the neighbouring cells of each cell in order of their estimated total cost and answers with
// the first route that reaches the end cell (not necessarily the shortest one).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "grid/Path.h"

namespace gridhold {

// A read-only walkability map indexed [x, z], x major (element x * height + z): true = walkable.
struct WalkabilityMap {
    std::span<const bool> cells;
    int width = 0;
    int height = 0;

    bool At(int x, int z) const { return cells[static_cast<std::size_t>(x) * height + z]; }
};

struct NodeLocation {
    int x = 0;
    int z = 0;
    bool operator==(const NodeLocation&) const = default;
};

enum class NodeState : std::uint8_t { Untested = 0, Open = 1, Closed = 2 };

// One cell of one search.
struct Node {
    NodeLocation location;
    bool isWalkable = false;
    NodeState State = NodeState::Untested;
    float G = 0;  // cost from the start cell along the parent chain
    float H = 0;  // straight-line distance to the end cell
    const Node* parentNode = nullptr;

    float F() const { return G + H; }
    // Reaching this cell from parent costs parent's G plus the step between the two cells.
    void SetParent(const Node* parent);

    static float GetTraversalCost(NodeLocation location, NodeLocation otherLocation);
};

struct SearchParameters {
    engine::Vector2 startLocation;  // (x, z)
    engine::Vector2 endLocation;    // (x, z)
    WalkabilityMap map;
};

class PathFinder {
public:
    explicit PathFinder(const SearchParameters& searchParameters);
    PathFinder(const PathFinder&) = delete;  // nodes point at each other
    PathFinder& operator=(const PathFinder&) = delete;

    // The route from the first step to the end cell; empty when the end cannot be reached.
    std::vector<engine::Vector2> FindPath();

    // The eight neighbours of a cell in the order the search tries to generate them.
    static std::array<NodeLocation, 8> GetAdjacentLocations(NodeLocation fromLocation);

    // Puts the candidates (indices into nodes) in the order the search tries them: ascending F, equal F
    // in generation order, except that exactly three candidates go through three compare-and-exchange
    // steps (first/second, first/third, second/third), which may swap two equal ones.
    static void OrderCandidates(std::span<int> candidates, std::span<const Node> nodes);

private:
    // The neighbours worth trying from one cell (indices into nodes), and the next one to try: one
    // level of the depth-first search.
    struct Candidates {
        std::array<int, 8> nodes;
        std::uint8_t count = 0;
        std::uint8_t next = 0;
    };

    bool Search(int currentNode);
    // Closes the cell and lists its candidates in the order they are tried.
    Candidates Expand(int currentNode);
    Candidates GetAdjacentWalkableNodes(int fromNode);
    int IndexOf(NodeLocation location) const { return location.x * height + location.z; }
    bool Contains(NodeLocation location) const {
        return location.x >= 0 && location.x < width && location.z >= 0 && location.z < height;
    }
    NodeLocation ClampedCell(engine::Vector2 point) const;

    int width;
    int height;
    std::vector<Node> nodes;
    int startNode = -1;
    int endNode = -1;  // -1 when the end cell lies outside the map
    SearchParameters searchParameters;
};

// One search from start to end on map, as the ground grid answers it: an end point outside the map
// logs "The target point is out of the grid!" and gives an empty path.
GridPath FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map);

}  // namespace gridhold
