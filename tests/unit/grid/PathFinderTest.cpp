// The grid search on plain 44 x 44 walkability maps: exact routes, failures, squeezes and the
// candidate order that decides which route comes out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "grid/PathFinder.h"
#include "unit/grid/PreviousPathFinder.h"

using engine::Vector3;
using gridhold::FindGridPath;
using gridhold::GridPath;
using gridhold::PathFinder;
using gridhold::NodeLocation;
using gridhold::WalkableRegions;
using gridhold::WalkabilityMap;

namespace {

constexpr int kSize = 44;

struct Cell {
    int x, z;
};

// A 44 x 44 map, walkable everywhere except the given cells.
class TestMap {
public:
    explicit TestMap(const std::vector<Cell>& blocked = {}) {
        cells.fill(true);
        for (Cell c : blocked) Block(c.x, c.z);
    }
    void Block(int x, int z) { cells[x * kSize + z] = false; }
    bool Walkable(int x, int z) const { return cells[x * kSize + z]; }
    WalkabilityMap view() const { return {cells, kSize, kSize}; }

    std::array<bool, kSize * kSize> cells;
};

std::vector<Cell> Column(int x, int fromZ, int toZ) {
    std::vector<Cell> out;
    for (int z = fromZ; z <= toZ; ++z) out.push_back({x, z});
    return out;
}

std::vector<Vector3> Route(std::initializer_list<Cell> cells) {
    std::vector<Vector3> out;
    for (Cell c : cells) out.emplace_back(static_cast<float>(c.x), 0.0f, static_cast<float>(c.z));
    return out;
}

std::string Describe(const std::vector<Vector3>& route) {
    std::string s;
    for (const auto& p : route) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.z)) + ") ";
    return s;
}

// Whether an 8-connected walk over walkable cells leads from start to end (the start itself may be blocked).
bool Reachable(const TestMap& map, Cell start, Cell end) {
    std::vector<bool> seen(kSize * kSize, false);
    std::deque<Cell> queue{start};
    seen[start.x * kSize + start.z] = true;
    while (!queue.empty()) {
        Cell c = queue.front();
        queue.pop_front();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                int x = c.x + dx, z = c.z + dz;
                if (x < 0 || z < 0 || x >= kSize || z >= kSize || seen[x * kSize + z] || !map.Walkable(x, z)) continue;
                if (x == end.x && z == end.z) return true;
                seen[x * kSize + z] = true;
                queue.push_back({x, z});
            }
    }
    return false;
}

// A route must step to a touching cell each time, stay on walkable cells and stop on the end cell.
void ExpectValidRoute(const TestMap& map, Cell start, Cell end, const GridPath& path) {
    ASSERT_FALSE(path.nodes.empty());
    Cell previous = start;
    for (const Vector3& p : path.nodes) {
        Cell c{int(p.x), int(p.z)};
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_TRUE(map.Walkable(c.x, c.z)) << "blocked cell " << c.x << "," << c.z;
        EXPECT_LE(std::abs(c.x - previous.x), 1);
        EXPECT_LE(std::abs(c.z - previous.z), 1);
        EXPECT_FALSE(c.x == previous.x && c.z == previous.z);
        previous = c;
    }
    EXPECT_EQ(previous.x, end.x);
    EXPECT_EQ(previous.z, end.z);
}

struct RouteCase {
    const char* name;
    std::vector<Cell> blocked;
    Vector3 start, end;
    std::vector<Vector3> route;
    float distance;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }

class PathRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PathRoutes, FollowTheCandidateOrder) {
    const RouteCase& c = GetParam();
    TestMap map(c.blocked);
    GridPath path = FindGridPath(c.start, c.end, map.view());
    EXPECT_EQ(path.nodes, c.route) << "got " << Describe(path.nodes);
    EXPECT_NEAR(path.GetDistanceAlongPath(), c.distance, 1e-5f);
}

const float kDiag = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Grid, PathRoutes,
    ::testing::Values(
        RouteCase{"straight_along_x", {}, {0, 0, 0}, {3, 0, 0}, Route({{1, 0}, {2, 0}, {3, 0}}), 2},
        RouteCase{"diagonal_first", {}, {0, 0, 0}, {3, 0, 3}, Route({{1, 1}, {2, 2}, {3, 3}}), 2 * kDiag},
        RouteCase{"side_and_diagonal_alternate",
                  {},
                  {10, 0, 10},
                  {20, 0, 14},
                  Route({{11, 10}, {12, 10}, {13, 11}, {14, 11}, {15, 12}, {16, 12}, {17, 13}, {18, 13}, {19, 14}, {20, 14}}),
                  5 + 4 * kDiag},
        RouteCase{"around_a_wall_line",
                  Column(12, 5, 14),
                  {10, 0, 10},
                  {15, 0, 10},
                  Route({{11, 11}, {11, 12}, {11, 13}, {11, 14}, {12, 15}, {13, 14}, {14, 13}, {14, 12}, {15, 11}, {15, 10}}),
                  5 + 4 * kDiag},
        // From (3, 6) and again from (3, 5) exactly three cells are worth trying, the two side ones with
        // equal F after the straight one: the exchanges put the +x side before the -x side.
        RouteCase{"three_candidates_swap_their_equal_pair",
                  {{2, 3}, {3, 3}, {4, 3}, {1, 2}, {5, 2}},
                  {3, 0, 7},
                  {3, 0, 2},
                  Route({{3, 6}, {3, 5}, {4, 4}, {5, 3}, {4, 2}, {3, 2}}),
                  2 + 3 * kDiag},
        RouteCase{"squeeze_between_corner_cells", {{4, 5}, {5, 4}}, {4, 0, 4}, {5, 0, 5}, Route({{5, 5}}), 0},
        // A start off the grid is moved to its nearest cell, (0, 43).
        RouteCase{"start_off_grid_is_clamped", {}, {-3, 0, 50}, {2, 0, 43}, Route({{1, 43}, {2, 43}}), 1},
        RouteCase{"fractions_truncate_toward_zero", {}, {-0.5f, 0, 0.9f}, {2.9f, 0, 0.2f}, Route({{1, 0}, {2, 0}}), 1},
        RouteCase{"far_edge_inside", {}, {40, 0, 0}, {43.9f, 0, 0}, Route({{41, 0}, {42, 0}, {43, 0}}), 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoRouteCase {
    const char* name;
    std::vector<Cell> blocked;
    Vector3 start, end;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NoRouteCase& c, std::ostream* out) { *out << c.name; }

class PathFailures : public ::testing::TestWithParam<NoRouteCase> {};

TEST_P(PathFailures, GiveNoPointsAndLogNothing) {
    const NoRouteCase& c = GetParam();
    TestMap map(c.blocked);
    engine::LogCapture log;
    GridPath path = FindGridPath(c.start, c.end, map.view());
    EXPECT_TRUE(path.nodes.empty()) << Describe(path.nodes);
    EXPECT_EQ(path.GetDistanceAlongPath(), 0.0f);
    EXPECT_TRUE(log.lines().empty());
}

std::vector<Cell> Ring(int cx, int cz) {
    return {{cx - 1, cz - 1}, {cx - 1, cz}, {cx - 1, cz + 1}, {cx, cz + 1},
            {cx + 1, cz + 1}, {cx + 1, cz}, {cx + 1, cz - 1}, {cx, cz - 1}};
}

INSTANTIATE_TEST_SUITE_P(
    Grid, PathFailures,
    ::testing::Values(NoRouteCase{"blocked_end_cell", {{30, 30}}, {5, 0, 5}, {30, 0, 30}},
                      NoRouteCase{"end_sealed_in_a_ring", Ring(30, 30), {5, 0, 5}, {30, 0, 30}},
                      NoRouteCase{"start_sealed_in_a_ring", Ring(5, 5), {5, 0, 5}, {30, 0, 30}},
                      NoRouteCase{"same_cell", {}, {5.7f, 0, 5.2f}, {5.1f, 0, 5.9f}},
                      NoRouteCase{"sealed_corner", {{0, 1}, {1, 1}, {1, 0}}, {20, 0, 20}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathOutOfGrid, EndsOffTheGridAreRefusedWithTheLogLine) {
    TestMap map;
    for (Vector3 end : {Vector3{44, 0, 10}, Vector3{10, 0, -0.1f}, Vector3{-0.1f, 0, 10}, Vector3{10, 0, 44}}) {
        engine::LogCapture log;
        GridPath path = FindGridPath({5, 0, 5}, end, map.view());
        EXPECT_TRUE(path.nodes.empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text, "The target point is out of the grid!");
    }
}

TEST(PathOutOfGrid, StartOnABlockedCellStillLeavesIt) {
    TestMap map({{5, 5}});
    GridPath path = FindGridPath({5, 0, 5}, {8, 0, 5}, map.view());
    ExpectValidRoute(map, {5, 5}, {8, 5}, path);
}

// A wall line across the whole grid with one gap at z = 40: where walls block, the route must use
// the gap; where they may be walked through, it crosses the line on the way.
TEST(PathWalls, AWallLineWithAGapInBothMaps) {
    TestMap wallsBlock;
    for (Cell c : Column(20, 0, 43))
        if (c.z != 40) wallsBlock.Block(c.x, c.z);
    TestMap wallsPassable;

    GridPath around = FindGridPath({10, 0, 20}, {30, 0, 20}, wallsBlock.view());
    ExpectValidRoute(wallsBlock, {10, 20}, {30, 20}, around);
    int crossings = 0;
    for (const Vector3& p : around.nodes) {
        if (int(p.x) == 20) {
            EXPECT_EQ(int(p.z), 40);
            ++crossings;
        }
    }
    EXPECT_GE(crossings, 1);

    GridPath through = FindGridPath({10, 0, 20}, {30, 0, 20}, wallsPassable.view());
    ExpectValidRoute(wallsPassable, {10, 20}, {30, 20}, through);
    EXPECT_EQ(through.nodes.size(), 20u);  // straight along z = 20, over the wall cell
    EXPECT_LT(through.GetDistanceAlongPath() + 4, around.GetDistanceAlongPath());
}

// A diagonal line of blocked cells seals nothing: every crossing squeezes between two corner cells.
TEST(PathWalls, DiagonalLinesLeakAtTheCorners) {
    TestMap map;
    for (int x = 0; x <= 20; ++x) map.Block(x, 20 - x);
    GridPath path = FindGridPath({0, 0, 0}, {20, 0, 20}, map.view());
    ExpectValidRoute(map, {0, 0}, {20, 20}, path);
}

// Routes agree with a plain flood fill about reachability, on maps with random obstacles.
TEST(PathRandomMaps, FindARouteExactlyWhenOneExists) {
    std::mt19937 rng(7);
    int found = 0, missing = 0;
    for (int round = 0; round < 200; ++round) {
        TestMap map;
        std::bernoulli_distribution blocked(0.15 + 0.35 * (round % 5) / 4.0);
        for (int x = 0; x < kSize; ++x)
            for (int z = 0; z < kSize; ++z)
                if (blocked(rng)) map.Block(x, z);
        std::uniform_int_distribution<int> coordinate(0, kSize - 1);
        Cell start{coordinate(rng), coordinate(rng)}, end{coordinate(rng), coordinate(rng)};
        if (start.x == end.x && start.z == end.z) continue;
        Vector3 from(float(start.x), 0, float(start.z)), to(float(end.x), 0, float(end.z));
        GridPath path = FindGridPath(from, to, map.view());
        bool reachable = Reachable(map, start, end);
        ASSERT_EQ(!path.nodes.empty(), reachable) << "round " << round;
        if (reachable) {
            ExpectValidRoute(map, start, end, path);
            ++found;
        } else {
            ++missing;
        }
    }
    // Both outcomes must have been exercised for the comparison to mean anything.
    EXPECT_GT(found, 20);
    EXPECT_GT(missing, 20);
}

// A random map for the comparisons: obstacles from sparse to dense, some rounds with wall lines
// that cut the grid into pieces, so that every kind of search (straight, winding, failing) comes up.
TestMap RandomMap(std::mt19937& rng, int round) {
    TestMap map;
    std::bernoulli_distribution blocked(0.05 + 0.45 * (round % 7) / 6.0);
    for (int x = 0; x < kSize; ++x)
        for (int z = 0; z < kSize; ++z)
            if (blocked(rng)) map.Block(x, z);
    if (round % 3 == 0) {
        std::uniform_int_distribution<int> line(1, kSize - 2);
        for (Cell c : Column(line(rng), 0, kSize - 1)) map.Block(c.x, c.z);
    }
    return map;
}

// The faster search gives exactly the routes of the previous one, cell for cell, on random maps
// from random starts (some off the grid or on blocked cells) to random ends (some off the grid).
TEST(PathRandomMaps, GiveExactlyTheRoutesOfThePreviousSearch) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<float> coordinate(-2.0f, kSize + 1.0f);
    int routes = 0, failures = 0;
    for (int round = 0; round < 400; ++round) {
        TestMap map = RandomMap(rng, round);
        Vector3 from(coordinate(rng), 0, coordinate(rng)), to(coordinate(rng), 0, coordinate(rng));
        if (round % 4 == 0) to = Vector3(float(round % kSize), 0, float(kSize - 1 - round % kSize));
        engine::LogCapture previousLog;
        GridPath expected = gridhold::previous::FindGridPath(from, to, map.view());
        const auto expectedLines = previousLog.lines();
        engine::LogCapture log;
        GridPath path = FindGridPath(from, to, map.view());
        ASSERT_EQ(path.nodes, expected.nodes) << "round " << round << ": got " << Describe(path.nodes);
        ASSERT_EQ(log.lines().size(), expectedLines.size()) << "round " << round;
        (expected.nodes.empty() ? failures : routes)++;
    }
    EXPECT_GT(routes, 100);
    EXPECT_GT(failures, 40);
}

// Labelled areas answer exactly when a search would find a route, and the answer without a search
// is the same empty route; a change of the map relabels it.
TEST(PathRegions, AnswerUnreachableEndsLikeTheSearchAndFollowMapChanges) {
    std::mt19937 rng(44);
    std::uniform_int_distribution<int> coordinate(0, kSize - 1);
    WalkableRegions regions;
    int unreachable = 0;
    for (int round = 0; round < 300; ++round) {
        TestMap map = RandomMap(rng, round);
        regions.Update(map.view());
        Cell start{coordinate(rng), coordinate(rng)}, end{coordinate(rng), coordinate(rng)};
        Vector3 from(float(start.x), 0, float(start.z)), to(float(end.x), 0, float(end.z));
        GridPath searched = FindGridPath(from, to, map.view());
        ASSERT_EQ(regions.MayReach({start.x, start.z}, {end.x, end.z}), !searched.nodes.empty()) << "round " << round;
        engine::LogCapture log;
        ASSERT_EQ(FindGridPath(from, to, map.view(), &regions).nodes, searched.nodes) << "round " << round;
        EXPECT_TRUE(log.lines().empty());
        unreachable += searched.nodes.empty();
    }
    EXPECT_GT(unreachable, 50);

    TestMap map(Column(20, 0, kSize - 1));
    regions.Update(map.view());
    EXPECT_FALSE(regions.MayReach({10, 10}, {30, 10})) << "a wall line splits the grid";
    EXPECT_TRUE(regions.MayReach({10, 10}, {10, 30}));
    map.cells[20 * kSize + 7] = true;
    regions.Update(map.view());
    EXPECT_TRUE(regions.MayReach({10, 10}, {30, 10})) << "a gap opened in the line";
}

struct RegionCase {
    const char* name;
    std::vector<Cell> blocked;
    NodeLocation start, end;
    bool mayReach;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

class PathRegionCases : public ::testing::TestWithParam<RegionCase> {};

TEST_P(PathRegionCases, MatchWhatTheSearchCanReach) {
    const RegionCase& c = GetParam();
    TestMap map(c.blocked);
    WalkableRegions regions;
    regions.Update(map.view());
    EXPECT_EQ(regions.MayReach(c.start, c.end), c.mayReach);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, PathRegionCases,
    ::testing::Values(RegionCase{"open_grid", {}, {0, 0}, {43, 43}, true},
                      RegionCase{"blocked_end", {{30, 30}}, {5, 5}, {30, 30}, false},
                      RegionCase{"same_cell", {}, {5, 5}, {5, 5}, false},
                      RegionCase{"blocked_start_steps_off_to_a_neighbour", {{5, 5}}, {5, 5}, {30, 30}, true},
                      RegionCase{"start_sealed_in_a_ring", Ring(5, 5), {5, 5}, {30, 30}, false},
                      RegionCase{"diagonal_squeeze_joins_areas", {{4, 5}, {5, 4}}, {4, 4}, {5, 5}, true},
                      RegionCase{"end_sealed_in_a_ring", Ring(30, 30), {5, 5}, {30, 30}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
    const char* name;
    std::vector<float> f;
    std::vector<int> order;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class CandidateOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CandidateOrder, AscendingFWithTheThreeCandidateExchanges) {
    const OrderCase& c = GetParam();
    std::vector<int> candidates;
    for (std::size_t i = 0; i < c.f.size(); ++i) candidates.push_back(int(i));
    PathFinder::OrderCandidates(std::span<int>(candidates), [&c](int i) { return c.f[i]; });
    EXPECT_EQ(candidates, c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, CandidateOrder,
    ::testing::Values(OrderCase{"three_equal_pair_first_swaps", {5, 5, 4}, {2, 1, 0}},
                      OrderCase{"three_equal_pair_outer_keeps", {5, 4, 5}, {1, 0, 2}},
                      OrderCase{"three_sorted", {4, 5, 5}, {0, 1, 2}},
                      OrderCase{"three_descending", {6, 5, 4}, {2, 1, 0}},
                      OrderCase{"three_all_equal", {5, 5, 5}, {0, 1, 2}},
                      OrderCase{"two", {5, 4}, {1, 0}},
                      OrderCase{"two_equal", {5, 5}, {0, 1}},
                      OrderCase{"four_keep_equal_ones_in_order", {5, 5, 4, 5}, {2, 0, 1, 3}},
                      OrderCase{"eight", {3, 1, 2, 1, 3, 0, 2, 1}, {5, 1, 3, 7, 2, 6, 0, 4}},
                      OrderCase{"tiny_differences_count", {1.0f, std::nextafter(1.0f, 0.0f), 2.0f}, {1, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
