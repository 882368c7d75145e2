// The path search as it was before it was made faster, kept to check that the faster one gives
// exactly the same routes: a depth-first search over nodes rebuilt for every search.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "grid/Path.h"
#include "grid/PathFinder.h"

namespace gridhold::previous {

using gridhold::NodeLocation;
using gridhold::WalkabilityMap;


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



inline void Node::SetParent(const Node* parent) {
    parentNode = parent;
    G = parent->G + GetTraversalCost(location, parent->location);
}

inline float Node::GetTraversalCost(NodeLocation location, NodeLocation otherLocation) {
    float dx = static_cast<float>(otherLocation.x - location.x);
    float dz = static_cast<float>(otherLocation.z - location.z);
    return std::sqrt(dx * dx + dz * dz);
}

inline PathFinder::PathFinder(const SearchParameters& parameters)
    : width(parameters.map.width), height(parameters.map.height), searchParameters(parameters) {
    // Cells are truncated toward zero; a start outside the map is moved onto its nearest cell.
    NodeLocation start = ClampedCell(parameters.startLocation);
    NodeLocation end{static_cast<int>(parameters.endLocation.x), static_cast<int>(parameters.endLocation.y)};

    nodes.resize(static_cast<std::size_t>(width) * height);
    for (int x = 0; x < width; ++x) {
        for (int z = 0; z < height; ++z) {
            Node& node = nodes[IndexOf({x, z})];
            node.location = {x, z};
            node.isWalkable = parameters.map.At(x, z);
            node.H = Node::GetTraversalCost(node.location, end);
        }
    }
    startNode = IndexOf(start);
    nodes[startNode].State = NodeState::Open;
    endNode = Contains(end) ? IndexOf(end) : -1;
}

inline NodeLocation PathFinder::ClampedCell(engine::Vector2 point) const {
    return {std::clamp(static_cast<int>(point.x), 0, width - 1), std::clamp(static_cast<int>(point.y), 0, height - 1)};
}

inline std::vector<engine::Vector2> PathFinder::FindPath() {
    std::vector<engine::Vector2> path;
    if (endNode < 0 || !Search(startNode)) return path;
    for (const Node* node = &nodes[endNode]; node->parentNode; node = node->parentNode)
        path.emplace_back(static_cast<float>(node->location.x), static_cast<float>(node->location.z));
    std::reverse(path.begin(), path.end());
    return path;
}

inline std::array<NodeLocation, 8> PathFinder::GetAdjacentLocations(NodeLocation from) {
    int x = from.x, z = from.z;
    return {{{x - 1, z - 1}, {x - 1, z}, {x - 1, z + 1}, {x, z + 1}, {x + 1, z + 1}, {x + 1, z}, {x + 1, z - 1}, {x, z - 1}}};
}

inline void PathFinder::OrderCandidates(std::span<int> candidates, std::span<const Node> nodes) {
    auto f = [&nodes](int index) { return nodes[index].F(); };
    if (candidates.size() == 3) {
        auto exchange = [&](std::size_t a, std::size_t b) {
            if (f(candidates[a]) > f(candidates[b])) std::swap(candidates[a], candidates[b]);
        };
        exchange(0, 1);
        exchange(0, 2);
        exchange(1, 2);
        return;
    }
    // Insertion sort: stable, and no buffer to allocate for at most eight candidates.
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        int moving = candidates[i];
        std::size_t j = i;
        for (; j > 0 && f(candidates[j - 1]) > f(moving); --j) candidates[j] = candidates[j - 1];
        candidates[j] = moving;
    }
}

// Untested walkable cells, and open ones that this cell reaches more cheaply than their current
// parent does; either way this cell becomes their parent.
inline PathFinder::Candidates PathFinder::GetAdjacentWalkableNodes(int fromNode) {
    Node& from = nodes[fromNode];
    Candidates candidates;
    for (NodeLocation location : GetAdjacentLocations(from.location)) {
        if (!Contains(location)) continue;
        Node& node = nodes[IndexOf(location)];
        if (!node.isWalkable || node.State == NodeState::Closed) continue;
        if (node.State == NodeState::Open) {
            float g = from.G + Node::GetTraversalCost(node.location, from.location);
            if (!(g < node.G)) continue;
            node.SetParent(&from);
        } else {
            node.SetParent(&from);
            node.State = NodeState::Open;
        }
        candidates.nodes[candidates.count++] = IndexOf(location);
    }
    return candidates;
}

inline PathFinder::Candidates PathFinder::Expand(int currentNode) {
    nodes[currentNode].State = NodeState::Closed;
    Candidates candidates = GetAdjacentWalkableNodes(currentNode);
    OrderCandidates(std::span<int>(candidates.nodes.data(), candidates.count), nodes);
    return candidates;
}

// The depth-first search with an explicit stack in place of recursion: the top frame tries its next
// candidate; reaching the end cell answers at once; a frame out of candidates answers "no" to the one
// below, which goes on with its own next candidate. A candidate is searched again even when a deeper
// search has closed it meanwhile.
inline bool PathFinder::Search(int currentNode) {
    // At most one level per cell (a cell is closed while it is on the stack). The storage is kept from
    // search to search: a walk in a raid runs two searches, and a deep one needs ~80 KB.
    static thread_local std::vector<Candidates> stack;
    stack.clear();
    stack.push_back(Expand(currentNode));
    while (!stack.empty()) {
        Candidates& top = stack.back();
        if (top.next == top.count) {
            stack.pop_back();
            continue;
        }
        int candidate = top.nodes[top.next++];
        if (candidate == endNode) return true;
        stack.push_back(Expand(candidate));
    }
    return false;
}

inline GridPath FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map) {
    GridPath path;
    auto width = static_cast<float>(map.width), height = static_cast<float>(map.height);
    if (endPoint.z >= height || endPoint.z < 0 || endPoint.x >= width || endPoint.x < 0) {
        engine::Log::Error("The target point is out of the grid!");
        return path;
    }
    PathFinder finder(SearchParameters{{startPoint.x, startPoint.z}, {endPoint.x, endPoint.z}, map});
    for (engine::Vector2 location : finder.FindPath()) path.nodes.emplace_back(location.x, 0.0f, location.y);
    return path;
}

}  // namespace gridhold::previous
