#include "grid/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace gridhold {
namespace {

// One cell in one search. Its mark says what the search knows of it: blocked (a blocked cell or
// the ring of cells around the map), untested (a mark from an earlier search), open, or closed.
struct SearchNode {
    float G = 0;  // cost from the start cell along the parent chain
    float H = 0;  // straight-line distance to the end cell
    int parent = -1;
    std::uint32_t mark = 0;
    std::int16_t x = 0;
    std::int16_t z = 0;
};
constexpr std::uint32_t kBlocked = UINT32_MAX;

// The neighbours in the order GetAdjacentLocations lists them, and the cost of each step.
constexpr int kStepX[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kStepZ[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
const float kDiagonal = std::sqrt(2.0f);
const float kStepCost[8] = {kDiagonal, 1, kDiagonal, 1, kDiagonal, 1, kDiagonal, 1};

// The neighbours worth trying from one cell (node indices), and the next one to try: one level of
// the depth-first search.
struct Frame {
    std::array<int, 8> nodes;
    std::uint8_t count = 0;
    std::uint8_t next = 0;
};

// Everything a search needs, kept from search to search (a walk in a raid runs two of them, and
// twenty troops may walk off in the same frame). The nodes are laid out with a blocked ring around
// the map, so that no step needs a bounds check; they take the map's walkability only when it
// differs from the previous search's, and a new stamp makes every node untested without touching it.
struct Workspace {
    int width = 0;
    int height = 0;
    int stride = 0;  // nodes per x column, the ring included
    std::vector<SearchNode> nodes;
    std::vector<std::uint8_t> walkable;  // the map the nodes were marked from
    std::vector<float> distances;        // the square root of every whole squared distance on the map
    std::vector<Frame> stack;            // at most one level per cell: a cell is closed while on the stack
    std::uint32_t stamp = 0;

    int IndexOf(int x, int z) const { return (x + 1) * stride + z + 1; }
    std::uint32_t open() const { return 2 * stamp; }
    std::uint32_t closed() const { return 2 * stamp + 1; }

    void Prepare(const WalkabilityMap& map) {
        static_assert(sizeof(bool) == 1, "the map is compared byte for byte");
        if (map.width != width || map.height != height) Resize(map.width, map.height);
        if (std::memcmp(walkable.data(), map.cells.data(), map.cells.size()) != 0) {
            walkable.assign(map.cells.begin(), map.cells.end());
            for (int x = 0; x < width; ++x)
                for (int z = 0; z < height; ++z) nodes[IndexOf(x, z)].mark = map.At(x, z) ? 0 : kBlocked;
        }
        if (closed() + 2 >= kBlocked) {
            for (SearchNode& node : nodes)
                if (node.mark != kBlocked) node.mark = 0;
            stamp = 0;
        }
        ++stamp;
    }

    void Resize(int w, int h) {
        width = w;
        height = h;
        stride = h + 2;
        nodes.assign(static_cast<std::size_t>(w + 2) * stride, SearchNode{0, 0, -1, kBlocked, 0, 0});
        for (int x = 0; x < w; ++x)
            for (int z = 0; z < h; ++z) {
                nodes[IndexOf(x, z)].x = static_cast<std::int16_t>(x);
                nodes[IndexOf(x, z)].z = static_cast<std::int16_t>(z);
            }
        walkable.assign(static_cast<std::size_t>(w) * h, 0);
        for (int x = 0; x < w; ++x)
            for (int z = 0; z < h; ++z) nodes[IndexOf(x, z)].mark = kBlocked;
        distances.resize(static_cast<std::size_t>((w - 1) * (w - 1) + (h - 1) * (h - 1)) + 1);
        for (std::size_t n = 0; n < distances.size(); ++n) distances[n] = std::sqrt(static_cast<float>(n));
        stack.reserve(static_cast<std::size_t>(w) * h);
    }
};

thread_local Workspace workspace;

class Search {
public:
    explicit Search(NodeLocation end)
        : _nodes(workspace.nodes), _distances(workspace.distances), _open(workspace.open()),
          _closed(workspace.closed()), _end(end), _endNode(workspace.IndexOf(end.x, end.z)) {
        for (int k = 0; k < 8; ++k) _offsets[k] = kStepX[k] * workspace.stride + kStepZ[k];
    }

    // The depth-first search with an explicit stack in place of recursion: the top frame tries its
    // next candidate; reaching the end cell answers at once; a frame out of candidates answers "no"
    // to the one below, which goes on with its own next candidate. A candidate is searched again even
    // when a deeper search has closed it meanwhile.
    bool Run(NodeLocation startCell) {
        const int startNode = workspace.IndexOf(startCell.x, startCell.z);
        SearchNode& start = _nodes[startNode];
        start.G = 0;
        start.parent = -1;
        std::vector<Frame>& stack = workspace.stack;
        stack.clear();
        Expand(startNode, stack.emplace_back());
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.count) {
                stack.pop_back();
                continue;
            }
            int candidate = top.nodes[top.next++];
            if (candidate == _endNode) return true;
            Expand(candidate, stack.emplace_back());
        }
        return false;
    }

    void Route(std::vector<engine::Vector3>& route) const {
        std::size_t length = 0;
        for (int i = _endNode; _nodes[i].parent != -1; i = _nodes[i].parent) ++length;
        route.resize(length);
        for (int i = _endNode; _nodes[i].parent != -1; i = _nodes[i].parent)
            route[--length] = {static_cast<float>(_nodes[i].x), 0.0f, static_cast<float>(_nodes[i].z)};
    }

private:
    // Closes the cell (a blocked start stays blocked) and lists its candidates in the order they are
    // tried: untested walkable cells, and open ones that this cell reaches more cheaply than their
    // current parent does; either way this cell becomes their parent.
    void Expand(int current, Frame& frame) {
        SearchNode& from = _nodes[current];
        if (from.mark != kBlocked) from.mark = _closed;
        for (int k = 0; k < 8; ++k) {
            const int index = current + _offsets[k];
            SearchNode& node = _nodes[index];
            if (node.mark == kBlocked || node.mark == _closed) continue;
            const float g = from.G + kStepCost[k];
            if (node.mark != _open) {
                const int dx = node.x - _end.x, dz = node.z - _end.z;
                node.mark = _open;
                node.H = _distances[dx * dx + dz * dz];
            } else if (!(g < node.G)) {
                continue;
            }
            node.G = g;
            node.parent = current;
            frame.nodes[frame.count++] = index;
        }
        PathFinder::OrderCandidates(std::span<int>(frame.nodes.data(), frame.count),
                                    [this](int i) { return _nodes[i].G + _nodes[i].H; });
    }

    std::vector<SearchNode>& _nodes;
    const std::vector<float>& _distances;
    const std::uint32_t _open;
    const std::uint32_t _closed;
    const NodeLocation _end;
    const int _endNode;
    std::array<int, 8> _offsets;  // index steps to the neighbours, in kStepX/kStepZ order
};

// Cells are truncated toward zero; a start outside the map is moved onto its nearest cell.
NodeLocation ClampedCell(engine::Vector2 point, const WalkabilityMap& map) {
    return {std::clamp(static_cast<int>(point.x), 0, map.width - 1), std::clamp(static_cast<int>(point.y), 0, map.height - 1)};
}

NodeLocation TruncatedCell(engine::Vector2 point) { return {static_cast<int>(point.x), static_cast<int>(point.y)}; }

bool Contains(const WalkabilityMap& map, NodeLocation cell) {
    return cell.x >= 0 && cell.x < map.width && cell.z >= 0 && cell.z < map.height;
}

}  // namespace

std::vector<engine::Vector3> PathFinder::FindPath(engine::Vector2 startPoint, engine::Vector2 endPoint,
                                                  const WalkabilityMap& map) {
    std::vector<engine::Vector3> route;
    FindPath(startPoint, endPoint, map, route);
    return route;
}

void PathFinder::FindPath(engine::Vector2 startPoint, engine::Vector2 endPoint, const WalkabilityMap& map,
                          std::vector<engine::Vector3>& route) {
    route.clear();
    const NodeLocation start = ClampedCell(startPoint, map), end = TruncatedCell(endPoint);
    if (!Contains(map, end)) return;
    workspace.Prepare(map);
    Search search(end);
    if (search.Run(start)) search.Route(route);
}

std::array<NodeLocation, 8> PathFinder::GetAdjacentLocations(NodeLocation from) {
    std::array<NodeLocation, 8> locations;
    for (int k = 0; k < 8; ++k) locations[k] = {from.x + kStepX[k], from.z + kStepZ[k]};
    return locations;
}

void WalkableRegions::Update(const WalkabilityMap& map) {
    const bool same = map.width == _width && map.height == _height &&
                      std::memcmp(map.cells.data(), _labelledCells.data(), map.cells.size()) == 0;
    if (!same) Label(map);
}

void WalkableRegions::Label(const WalkabilityMap& map) {
    _width = map.width;
    _height = map.height;
    _labelledCells.assign(map.cells.begin(), map.cells.end());
    static_assert(sizeof(bool) == 1, "the labelled copy is compared byte for byte");
    _region.assign(map.cells.size(), 0);
    _queue.resize(map.cells.size());
    std::uint32_t regions = 0;
    for (int seed = 0; seed < static_cast<int>(map.cells.size()); ++seed) {
        if (!map.cells[seed] || _region[seed] != 0) continue;
        const std::uint32_t label = ++regions;
        std::size_t head = 0, tail = 0;
        _queue[tail++] = seed;
        _region[seed] = label;
        while (head < tail) {
            const int cell = _queue[head++];
            const int x = cell / _height, z = cell % _height;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + kStepX[k], nz = z + kStepZ[k];
                if (nx < 0 || nz < 0 || nx >= _width || nz >= _height) continue;
                const int next = nx * _height + nz;
                if (!map.cells[next] || _region[next] != 0) continue;
                _region[next] = label;
                _queue[tail++] = next;
            }
        }
    }
}

std::uint32_t WalkableRegions::RegionAt(int x, int z) const {
    if (x < 0 || z < 0 || x >= _width || z >= _height) return 0;
    return _region[static_cast<std::size_t>(x) * _height + z];
}

bool WalkableRegions::MayReach(NodeLocation start, NodeLocation end) const {
    const std::uint32_t goal = RegionAt(end.x, end.z);
    if (goal == 0 || start == end) return false;
    if (RegionAt(start.x, start.z) == goal) return true;
    for (NodeLocation next : PathFinder::GetAdjacentLocations(start))
        if (RegionAt(next.x, next.z) == goal) return true;
    return false;
}

GridPath FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map,
                      const WalkableRegions* regions) {
    GridPath path;
    FindGridPath(startPoint, endPoint, map, regions, path);
    return path;
}

void FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map,
                  const WalkableRegions* regions, GridPath& path) {
    path.nodes.clear();
    auto width = static_cast<float>(map.width), height = static_cast<float>(map.height);
    if (endPoint.z >= height || endPoint.z < 0 || endPoint.x >= width || endPoint.x < 0) {
        engine::Log::Error("The target point is out of the grid!");
        return;
    }
    const engine::Vector2 start{startPoint.x, startPoint.z}, end{endPoint.x, endPoint.z};
    if (regions && !regions->MayReach(ClampedCell(start, map), TruncatedCell(end))) return;
    PathFinder::FindPath(start, end, map, path.nodes);
}

}  // namespace gridhold
