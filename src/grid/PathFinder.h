// The grid search that finds a character's route over a walkability map: a depth-first search that
// tries the neighbouring cells of each cell in order of their estimated total cost and answers with
// the first route that reaches the end cell (not necessarily the shortest one).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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

// The 8-connected areas of one walkability map, labelled again only when the map has changed since
// the last labelling: they answer "can this end be reached at all?" without a search.
class WalkableRegions {
public:
    // Relabels when the map's cells or size differ from those labelled last.
    void Update(const WalkabilityMap& map);
    // Whether a search from start could reach end: end is walkable, differs from start and lies in
    // the area of start or, for a blocked start, of one of its walkable neighbours.
    bool MayReach(NodeLocation start, NodeLocation end) const;

private:
    void Label(const WalkabilityMap& map);
    std::uint32_t RegionAt(int x, int z) const;

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _labelledCells;    // the map as it was labelled
    std::vector<std::uint32_t> _region;  // 0 for a blocked cell, else its area's number
    std::vector<int> _queue;             // the labelling's flood-fill queue, kept between labellings
};

class PathFinder {
public:
    // The route from the first step to the end cell as cell positions (x, 0, z); empty when the end
    // cannot be reached. start is moved onto its nearest cell, both are truncated toward zero.
    static std::vector<engine::Vector3> FindPath(engine::Vector2 start, engine::Vector2 end, const WalkabilityMap& map);
    // The same route written over route, whose storage is kept (a walker's next route costs nothing).
    static void FindPath(engine::Vector2 start, engine::Vector2 end, const WalkabilityMap& map,
                         std::vector<engine::Vector3>& route);

    // The eight neighbours of a cell in the order the search tries to generate them.
    static std::array<NodeLocation, 8> GetAdjacentLocations(NodeLocation fromLocation);

    // Puts the candidates in the order the search tries them: ascending F (estimated total cost),
    // equal F in generation order, except that exactly three candidates go through three
    // compare-and-exchange steps (first/second, first/third, second/third), which may swap two equal ones.
    template <class CostOf>
    static void OrderCandidates(std::span<int> candidates, CostOf f);
};

template <class CostOf>
void PathFinder::OrderCandidates(std::span<int> candidates, CostOf f) {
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

// One search from start to end on map, as the ground grid answers it: an end point outside the map
// logs "The target point is out of the grid!" and gives an empty path. With regions (labelled for
// this map), an end that no walk reaches gives the same empty path without a search.
GridPath FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map,
                      const WalkableRegions* regions = nullptr);
// The same path written over path, keeping its storage.
void FindGridPath(engine::Vector3 startPoint, engine::Vector3 endPoint, const WalkabilityMap& map,
                  const WalkableRegions* regions, GridPath& path);

}  // namespace gridhold
