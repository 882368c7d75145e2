// The ground grid on the real main scene: the three maps cell by cell, incremental adds and
// removals, placement tests at the edges, look-ups by position, the capped random searches and the
// ring search order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// Exercises the 44 x 44 ground grid in a started game whose world has been emptied, so the items
// on it are those a test places. Tests fill the grid in two ways: Place adds real items, which
// update the id map and both walkability maps, while Cover writes made-up ids straight into the id
// map. Placement tests and free-cell searches are then asked for answers that depend on those ids.
// A full rebuild with UpdateAllNodes derives the maps from the real items again and so wipes
// whatever Cover wrote.
class GroundManagerTest : public test::MainSceneFixture {
protected:
    // The game has to be running before its world can be cleared, so the order matters.
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    // Covers the cells of the grid whose (x, z) passes the test with a made-up item id.
    void Cover(const std::function<bool(int, int)>& covered, int id = 4242) {
        // Only instanceNodes changes; the walkability maps keep their values. Calls add up,
        // because cells failing the test are left alone rather than freed.
        for (int x = 0; x < 44; ++x)
            for (int z = 0; z < 44; ++z)
                if (covered(x, z)) ground().instanceNodes[GroundManager::Index(x, z)] = id;
    }
    // The two maps are not nested: in the map with walls only walls block, so the centre of a mine
    // is walkable there though it is blocked in the other.
    bool Walkable(bool withWalls, int x, int z) const {
        const auto& map = withWalls ? ground().pathNodesWithWall : ground().pathNodesWithoutWall;
        return map[GroundManager::Index(x, z)];
    }
    // A free cell holds -1.
    int InstanceAt(int x, int z) const { return ground().instanceNodes[GroundManager::Index(x, z)]; }
};

// What one item does to one cell of its footprint: (walkable without walls, walkable with walls).
struct Footprint {
    int itemId;
    // The lowest corner and the side length of a square footprint.
    int x, z, n;
    // Takes offsets from the lowest corner, so the same rule works wherever the item stands.
    std::function<bool(int dx, int dz)> blocksWithoutWalls;
    // One flag is enough, because every cell of an item behaves alike in this map.
    bool blocksWithWalls;
};
}  // namespace

TEST_F(GroundManagerTest, TheMapsFollowTheWalkabilityTableOnEveryCell) {
    // In the map without walls the mine blocks only its centre (11, 11), the town centre its inner
    // 2 x 2 from (31, 31) to (32, 32), the camp nothing, and the hut and tree all their cells. The
    // wall at (0, 0) and the tree at (43, 43) also cover the first and last cells of the grid. The
    // footprints must not overlap, since the check expects one owner per cell.
    const Footprint items[] = {
        {kGoldMine, 10, 10, 3, [](int dx, int dz) { return dx == 1 && dz == 1; }, false},
        {kTownCenter, 30, 30, 4, [](int dx, int dz) { return dx >= 1 && dx <= 2 && dz >= 1 && dz <= 2; }, false},
        {kArmyCamp, 2, 30, 4, [](int, int) { return false; }, false},
        {kBuilderHut, 20, 5, 2, [](int, int) { return true; }, false},
        {kTree, 43, 43, 1, [](int, int) { return true; }, false},
        {kWall, 0, 0, 1, [](int, int) { return false; }, true},
        {kWall, 1, 0, 1, [](int, int) { return false; }, true},
    };
    std::vector<int> ids;
    // Ids are stored in the order of the table, so ids[i] belongs to items[i] in the check.
    for (const Footprint& f : items) ids.push_back(Place(f.itemId, f.x, f.z)->instanceId);
    Place(kSwordMan, 25, 25);  // characters take no cells

    auto check = [&](const char* when) {
        for (int x = 0; x < 44; ++x) {
            for (int z = 0; z < 44; ++z) {
                // A cell outside every footprint is free and walkable in both maps, which also
                // covers the swordsman's cell.
                int expectedId = -1;
                bool without = true, with = true;
                for (std::size_t i = 0; i < std::size(items); ++i) {
                    const Footprint& f = items[i];
                    if (x < f.x || x >= f.x + f.n || z < f.z || z >= f.z + f.n) continue;
                    expectedId = ids[i];
                    without = !f.blocksWithoutWalls(x - f.x, z - f.z);
                    with = !f.blocksWithWalls;
                }
                ASSERT_EQ(InstanceAt(x, z), expectedId) << when << " " << x << "," << z;
                ASSERT_EQ(Walkable(false, x, z), without) << when << " " << x << "," << z;
                ASSERT_EQ(Walkable(true, x, z), with) << when << " " << x << "," << z;
            }
        }
    };
    check("added one by one");
    // The incremental updates and the rebuild from scratch have to give the same maps, so the same
    // check runs after both.
    ground().UpdateAllNodes();
    check("rebuilt");
}

TEST_F(GroundManagerTest, RemovingAWallFreesItsCellInBothMaps) {
    BaseItemScript* wall = Place(kWall, 7, 8);
    // Without this the test could pass on a wall that never blocked anything.
    ASSERT_FALSE(Walkable(true, 7, 8));
    ground().UpdateBaseItemNodes(*wall, GroundManager::Action::REMOVE);
    EXPECT_EQ(InstanceAt(7, 8), -1);
    EXPECT_TRUE(Walkable(true, 7, 8));
    EXPECT_TRUE(Walkable(false, 7, 8));
}

TEST_F(GroundManagerTest, RemovingLeavesCellsThatAnotherItemHasTakenSinceAsTheyAre) {
    BaseItemScript* first = Place(kGoldMine, 10, 10);
    // The first mine covers 10 to 12 on both axes and the second 11 to 13, so they share 11 to 12,
    // where the later id has replaced the earlier one.
    BaseItemScript* second = Place(kGoldMine, 11, 11);  // overlaps, as a broken base file could
    ground().UpdateBaseItemNodes(*first, GroundManager::Action::REMOVE);
    for (int x = 10; x < 14; ++x) {
        for (int z = 10; z < 14; ++z) {
            // Within this loop that is the second mine's whole footprint, shared cells included.
            // Cells such as (13, 10) belong to neither mine and are not checked.
            bool ofSecond = x >= 11 && z >= 11;
            bool ofFirstOnly = x < 13 && z < 13 && !ofSecond;
            if (ofSecond) EXPECT_EQ(InstanceAt(x, z), second->instanceId) << x << "," << z;
            if (ofFirstOnly) EXPECT_EQ(InstanceAt(x, z), -1) << x << "," << z;
        }
    }
    // Cell (12, 12) is also a corner of the first mine, so clearing by footprint alone would have
    // unblocked it.
    EXPECT_FALSE(Walkable(false, 12, 12)) << "the inner cell of the second mine stays blocked";
}

TEST_F(GroundManagerTest, PlacementTestsAtTheEdgesAndAgainstOwnCells) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    const int own = mine->instanceId;
    // A footprint may end exactly at 44: corner 41 with size 3 fits, corner 42 does not. Corners
    // are truncated toward zero, so -0.5 counts as cell 0 and 43.9 as 43. Cells holding the given
    // id do not obstruct, which lets an item be tested against its own place. At (8, 8) a 2 x 2
    // item stops at cell 9, while 3 x 3 reaches the mine at 10. A zero or negative size covers no
    // cells and so passes anywhere, even at (60, 60).
    struct Case {
        Vector3 position;
        int sizeX, sizeZ, instanceId;
        bool placable;
    } cases[] = {
        {{42, 0, 20}, 3, 3, -1, false},   {{41, 0, 41}, 3, 3, -1, true},    {{41, 0, 42}, 3, 3, -1, false},
        {{0, 0, 0}, 44, 44, own, true},   {{0, 0, 0}, 45, 1, -1, false},    {{-1, 0, 5}, 1, 1, -1, false},
        {{-0.5f, 0, 5}, 1, 1, -1, true},  {{43.9f, 0, 43.9f}, 1, 1, -1, true}, {{44, 0, 0}, 1, 1, -1, false},
        {{10, 0, 10}, 3, 3, own, true},   {{10, 0, 10}, 3, 3, -1, false},   {{12, 0, 12}, 1, 1, -1, false},
        {{13, 0, 10}, 3, 3, -1, true},    {{8, 0, 8}, 2, 2, -1, true},      {{8, 0, 8}, 3, 3, -1, false},
        {{10, 0, 10}, 0, 3, -1, true},    {{60, 0, 60}, -2, 5, -1, true},
        // Far-off, huge and not-a-number corners never wrap onto the grid.
        {{3e9f, 0, 5}, 3, 3, -1, false},  {{5, 0, -3e9f}, 1, 1, -1, false}, {{NAN, 0, 5}, 1, 1, -1, false},
        {{10, 0, 10}, 2147483647, 1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ground().IsPositionPlacable(c.position, c.sizeX, c.sizeZ, c.instanceId), c.placable)
            << "(" << c.position.x << ", " << c.position.z << ") " << c.sizeX << "x" << c.sizeZ << " id " << c.instanceId;
}

// Needs no scene, as both functions are static. The extreme rows matter because a plain sum such
// as 2147483646 + 3 overflows a signed int, which is undefined behaviour in C++.
TEST(GroundFootprintTest, FootprintBoundsHoldForEveryInteger) {
    struct Case {
        int x, z, sizeX, sizeZ;
        bool inside;
    } cases[] = {
        {41, 41, 3, 3, true},           {42, 0, 3, 3, false},          {0, 0, 44, 44, true},
        {0, 0, 45, 1, false},           {-1, 0, 1, 1, false},          {2147483646, 5, 3, 3, false},
        {5, 2147483647, 1, 1, false},   {-2147483648, 0, 1, 1, false}, {0, 0, 2147483647, 2147483647, false},
        {43, 43, 1, 1, true},           {44, 43, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroundManager::IsFootprintInsideGrid(c.x, c.z, c.sizeX, c.sizeZ), c.inside)
            << c.x << "," << c.z << " " << c.sizeX << "x" << c.sizeZ;
    EXPECT_EQ(GroundManager::CellOf(12.7f), 12);
    EXPECT_EQ(GroundManager::CellOf(-0.5f), 0);
    // 2.2e9 is above the largest int, 2147483647, so converting it directly would be undefined;
    // such values and infinities map to -1, which is off the grid.
    EXPECT_EQ(GroundManager::CellOf(2.2e9f), -1);
    EXPECT_EQ(GroundManager::CellOf(-INFINITY), -1);
}

TEST_F(GroundManagerTest, ItemInPositionTruncatesTheCellAndKnowsOnlyRegisteredItems) {
    BaseItemScript* wall = Place(kWall, 0, 3);
    BaseItemScript* corner = Place(kTree, 43, 43);
    EXPECT_EQ(ground().GetItemInPosition({-0.5f, 0, 3}), wall);
    // Height is ignored: y is 7 here and the wall is still found.
    EXPECT_EQ(ground().GetItemInPosition({0.99f, 7, 3.99f}), wall);
    EXPECT_EQ(ground().GetItemInPosition({43.9f, 0, 43.2f}), corner);
    EXPECT_EQ(ground().GetItemInPosition({44, 0, 3}), nullptr);
    EXPECT_EQ(ground().GetItemInPosition({-1, 0, 3}), nullptr);
    EXPECT_EQ(ground().GetItemInPosition({1, 0, 3}), nullptr);
    // A cell may hold an id that no item is registered under; the look-up then gives null, just as
    // for a free cell.
    Cover([](int x, int z) { return x == 5 && z == 5; }, 99999);  // an id no item has
    EXPECT_EQ(ground().GetItemInPosition({5, 0, 5}), nullptr);
}

TEST_F(GroundManagerTest, RandomFreeCellsStayAwayFromTheEdgesAndOffCoveredCells) {
    // A checkerboard leaves free only the cells whose x + z is odd, so a draw that ignored
    // coverage would soon show an even sum.
    Cover([](int x, int z) { return (x + z) % 2 == 0; });
    for (int draw = 0; draw < 300; ++draw) {
        auto cell = ground().GetRandomFreePosition();
        ASSERT_TRUE(cell);
        int x = static_cast<int>(cell->x), z = static_cast<int>(cell->z);
        // Five cells are kept clear on each side: 0 to 4 and 39 to 43.
        ASSERT_TRUE(x >= 5 && x <= 38 && z >= 5 && z <= 38) << x << "," << z;
        ASSERT_EQ((x + z) % 2, 1) << x << "," << z;
        ASSERT_EQ(cell->y, 0);
        ASSERT_EQ(cell->x, x);
    }
}

TEST_F(GroundManagerTest, RandomSearchesFindTheLastFreeSpotAfterTheCapAndReportWhenThereIsNone) {
    // Only cell (38, 5) is free inside the middle band; the edges do not count.
    Cover([](int x, int z) { return !(x == 38 && z == 5) && x >= 5 && x <= 38 && z >= 5 && z <= 38; });
    // The band has 34 x 34 = 1156 cells, so a limited number of random draws would usually miss
    // the only free one; finding it reliably takes a full scan afterwards.
    EXPECT_EQ(ground().GetRandomFreePosition(), (Vector3{38, 0, 5}));
    Cover([](int x, int z) { return x == 38 && z == 5; });
    // The edge cells are still free, yet the search reports nothing.
    EXPECT_FALSE(ground().GetRandomFreePosition());

    // A 3 x 3 footprint fits only at (0, 41).
    Cover([](int x, int z) { return !(x <= 2 && z >= 41); });
    // The free block spans x 0 to 2 and z 41 to 43. Unlike the single-cell search, this one may
    // use the edges.
    EXPECT_EQ(ground().GetRandomFreePositionForItem(3, 3), (Vector3{0, 0, 41}));
    EXPECT_FALSE(ground().GetRandomFreePositionForItem(4, 4));
    // Nine cells would do for this size, so only success is checked, not the position.
    EXPECT_TRUE(ground().GetRandomFreePositionForItem(1, 1));
}

TEST_F(GroundManagerTest, RandomPositionsForItemsAreAlwaysPlacable) {
    Place(kTownCenter, 20, 20);
    Place(kGoldMine, 5, 30);
    std::set<std::pair<int, int>> seen;
    for (int draw = 0; draw < 200; ++draw) {
        auto spot = ground().GetRandomFreePositionForItem(3, 3);
        ASSERT_TRUE(spot);
        ASSERT_TRUE(ground().IsPositionPlacable(*spot, 3, 3, -1)) << spot->x << "," << spot->z;
        seen.insert({static_cast<int>(spot->x), static_cast<int>(spot->z)});
    }
    // Catches a search that yields valid spots but keeps returning the same few, which the
    // placement check alone would let through.
    EXPECT_GT(seen.size(), 100u) << "the draws spread over the ground";
}

TEST_F(GroundManagerTest, TheRingSearchTriesTheMiddleFirstThenRingByRingColumnByColumn) {
    // The middle, then all eight cells of the ring from 21 to 23 with x in the outer loop and z in
    // the inner, then the first cell of the next ring.
    const Vector3 order[] = {{22, 0, 22}, {21, 0, 21}, {21, 0, 22}, {21, 0, 23}, {22, 0, 21},
                             {22, 0, 23}, {23, 0, 21}, {23, 0, 22}, {23, 0, 23}, {20, 0, 20}};
    for (const Vector3& expected : order) {
        Vector3 found = ground().GetFreePositionForItem(1, 1);
        ASSERT_EQ(found, expected);
        // Covering each answer forces the next search one step further along the order.
        Cover([&](int x, int z) { return x == expected.x && z == expected.z; });
    }
}

TEST_F(GroundManagerTest, TheRingSearchNeverTriesColumnOrRowZeroAndEndsOnTheLastCellTested) {
    EXPECT_EQ(ground().GetFreePositionForItem(3, 3), (Vector3{22, 0, 22}));
    Cover([](int x, int z) { return x > 0 && z > 0; });
    // Column and row 0 are free but never tried, so the result is the covered cell (43, 43). A
    // returned position is therefore no proof that the item fits there.
    EXPECT_EQ(ground().GetFreePositionForItem(1, 1), (Vector3{43, 0, 43}));
    // Clears the made-up ids, so that the next block stands alone on the grid.
    ground().UpdateAllNodes();
    Cover([](int x, int z) { return x >= 20 && x <= 24 && z >= 20 && z <= 24; });
    // Rings up to distance 2 lie wholly in the covered 20 to 24 block. On the next ring, at x =
    // 19, a 2 x 2 item also covers column 20, so z from 19 to 24 touches the block; z = 25 is the
    // first that clears it.
    EXPECT_EQ(ground().GetFreePositionForItem(2, 2), (Vector3{19, 0, 25}));
}

TEST_F(GroundManagerTest, TheNodeOverlayDescribesEveryCellOnlyWhenSwitchedOn) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(ground().DescribeNodes().empty());
    ground().showNodes = true;
    auto markers = ground().DescribeNodes();
    ASSERT_EQ(markers.size(), 44u * 44u);
    // The mine's centre is red and its rim green, which matches the map without walls; in the map
    // with walls both cells are walkable.
    const auto& inner = markers[GroundManager::Index(11, 11)];
    EXPECT_EQ(inner.center, (Vector3{11.5f, 0, 11.5f}));
    EXPECT_FLOAT_EQ(inner.size, 0.4f);
    EXPECT_EQ(inner.color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(markers[GroundManager::Index(10, 11)].color, (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(ground().color, (engine::Color{0, 1, 0, 0.5f})) << "the colour of the last cell drawn";
}
