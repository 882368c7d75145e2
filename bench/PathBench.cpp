// Cost of one grid path search next to a plain breadth-first flood fill of the same map, the cost of
// touching every reachable cell once.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "grid/PathFinder.h"

namespace {

constexpr int kSize = 44;
using Cells = std::array<bool, kSize * kSize>;

Cells EmptyGrid() {
    Cells cells;
    cells.fill(true);
    return cells;
}

// The end cell (43, 43) is blocked, so the search visits every other cell before giving up.
Cells BlockedEnd() {
    Cells cells = EmptyGrid();
    cells[43 * kSize + 43] = false;
    return cells;
}

// Wall columns at every odd x, open alternately at the top and the bottom: one corridor that winds
// from x = 0 to x = 43.
Cells Maze() {
    Cells cells = EmptyGrid();
    for (int x = 1; x < kSize; x += 2) {
        int gap = (x / 2) % 2 == 0 ? kSize - 1 : 0;
        for (int z = 0; z < kSize; ++z)
            if (z != gap) cells[x * kSize + z] = false;
    }
    return cells;
}

struct Case {
    Cells (*make)();
    engine::Vector3 start, end;
};

const Case kCases[] = {
    {EmptyGrid, {0, 0, 0}, {43, 0, 43}},
    {BlockedEnd, {0, 0, 0}, {43, 0, 43}},
    {Maze, {0, 0, 0}, {42, 0, 43}},
};
const char* const kCaseNames[] = {"empty_corner_to_corner", "fill_then_fail", "maze"};

void BM_PathSearch(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    Cells cells = c.make();
    gridhold::WalkabilityMap map{cells, kSize, kSize};
    std::size_t length = 0;
    for (auto _ : state) {
        gridhold::GridPath path = gridhold::FindGridPath(c.start, c.end, map);
        length = path.nodes.size();
        benchmark::DoNotOptimize(path.nodes.data());
    }
    state.SetLabel(kCaseNames[state.range(0)]);
    state.counters["route_cells"] = static_cast<double>(length);
}

// 8-connected breadth-first fill from the start over the walkable cells.
void BM_FloodFill(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    Cells cells = c.make();
    int reached = 0;
    for (auto _ : state) {
        std::array<bool, kSize * kSize> seen{};
        std::array<std::int16_t, kSize * kSize> queue;
        int head = 0, tail = 0;
        int start = static_cast<int>(c.start.x) * kSize + static_cast<int>(c.start.z);
        queue[tail++] = static_cast<std::int16_t>(start);
        seen[start] = true;
        while (head < tail) {
            int cell = queue[head++];
            int x = cell / kSize, z = cell % kSize;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz) {
                    int nx = x + dx, nz = z + dz;
                    if (nx < 0 || nz < 0 || nx >= kSize || nz >= kSize) continue;
                    int next = nx * kSize + nz;
                    if (seen[next] || !cells[next]) continue;
                    seen[next] = true;
                    queue[tail++] = static_cast<std::int16_t>(next);
                }
        }
        reached = tail;
        benchmark::DoNotOptimize(seen.data());
    }
    state.SetLabel(kCaseNames[state.range(0)]);
    state.counters["cells_reached"] = reached;
}

// The same searches as the ground grid answers them, with the map's walkable areas labelled (once,
// before timing): an end that no walk reaches is answered without a search.
void BM_PathSearchWithRegions(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    Cells cells = c.make();
    gridhold::WalkabilityMap map{cells, kSize, kSize};
    gridhold::WalkableRegions regions;
    regions.Update(map);
    std::size_t length = 0;
    for (auto _ : state) {
        regions.Update(map);  // the check that the map is unchanged is part of every search
        gridhold::GridPath path = gridhold::FindGridPath(c.start, c.end, map, &regions);
        length = path.nodes.size();
        benchmark::DoNotOptimize(path.nodes.data());
    }
    state.SetLabel(kCaseNames[state.range(0)]);
    state.counters["route_cells"] = static_cast<double>(length);
}

BENCHMARK(BM_PathSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathSearchWithRegions)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
