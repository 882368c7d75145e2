#include "grid/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace gridhold {

void Node::SetParent(const Node* parent) {
    parentNode = parent;
    G = parent->G + GetTraversalCost(location, parent->location);
}

float Node::GetTraversalCost(NodeLocation location, NodeLocation otherLocation) {
    float dx = static_cast<float>(otherLocation.x - location.x);
    float dz = static_cast<float>(otherLocation.z - location.z);
    return std::sqrt(dx * dx + dz * dz);
}

PathFinder::PathFinder(const SearchParameters& parameters)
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

NodeLocation PathFinder::ClampedCell(engine::Vector2 point) const {
    return {std::clamp(static_cast<int>(point.x), 0, width - 1), std::clamp(static_cast<int>(point.y), 0, height - 1)};
}

std::vector<engine::Vector2> PathFinder::FindPath() {
    std::vector<engine::Vector2> path;
    if (endNode < 0 || !Search(startNode)) return path;
    for (const Node* node = &nodes[endNode]; node->parentNode; node = node->parentNode)
        path.emplace_back(static_cast<float>(node->location.x), static_cast<float>(node->location.z));
    std::reverse(path.begin(), path.end());
    return path;
}

std::array<NodeLocation, 8> PathFinder::GetAdjacentLocations(NodeLocation from) {
    int x = from.x, z = from.z;
    return {{{x - 1, z - 1}, {x - 1, z}, {x - 1, z + 1}, {x, z + 1}, {x + 1, z + 1}, {x + 1, z}, {x + 1, z - 1}, {x, z - 1}}};
}

void PathFinder::OrderCandidates(std::span<int> candidates, std::span<const Node> nodes) {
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
PathFinder::Candidates PathFinder::GetAdjacentWalkableNodes(int fromNode) {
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

PathFinder::Candidates PathFinder::Expand(int currentNode) {
    nodes[currentNode].State = NodeState::Closed;
    Candidates candidates = GetAdjacentWalkableNodes(currentNode);
    OrderCandidates(std::span<int>(candidates.nodes.data(), candidates.count), nodes);
    return candidates;
}

// The depth-first search with an explicit stack in place of recursion: the top frame tries its next
// candidate; reaching the end cell answers at once; a frame out of candidates answers "no" to the one
// below, which goes on with its own next candidate. A candidate is searched again even when a deeper
// search has closed it meanwhile.
bool PathFinder::Search(int currentNode) {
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

GridPath FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map) {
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

}  // namespace gridhold
