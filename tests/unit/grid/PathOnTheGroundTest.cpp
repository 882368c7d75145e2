// GetPath on the ground grid of the real main scene: which map each flag searches, buildings whose
// inner cells close the way, and a wall line with one gap.
#include <gtest/gtest.h>

#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

class PathOnTheGroundTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    bool Crosses(const GroundManager::Path& path, Vector3 cell) const {
        for (const Vector3& p : path.nodes)
            if (p == cell) return true;
        return false;
    }
};

TEST_F(PathOnTheGroundTest, ABuildingsMiddleIsClosedButItsBorderIsOpen) {
    Place(kGoldMine, 10, 10);  // 3 x 3: only (11, 11) is closed where walls may be walked through
    EXPECT_TRUE(ground().GetPath({5, 0, 5}, {11, 0, 11}, false).nodes.empty());
    EXPECT_EQ(ground().GetPath({5, 0, 5}, {10, 0, 10}, false).nodes.back(), (Vector3{10, 0, 10}));
    EXPECT_EQ(ground().GetPath({5, 0, 5}, {11, 0, 11}, true).nodes.back(), (Vector3{11, 0, 11}))
        << "where walls block, buildings do not";
}

TEST_F(PathOnTheGroundTest, ArmyCampsCloseNothing) {
    Place(kArmyCamp, 20, 20);
    GroundManager::Path path = ground().GetPath({19, 0, 19}, {24, 0, 24}, false);
    EXPECT_EQ(path.nodes.size(), 5u) << "straight across the camp";
}

TEST_F(PathOnTheGroundTest, AWallLineWithAGapIsCrossedOnlyWhereWallsMayBeWalkedThrough) {
    for (int z = 0; z < 44; ++z)
        if (z != 30) Place(kWall, 20, z);
    GroundManager::Path around = ground().GetPath({15, 0, 10}, {25, 0, 10}, true);
    GroundManager::Path through = ground().GetPath({15, 0, 10}, {25, 0, 10}, false);
    ASSERT_FALSE(around.nodes.empty());
    for (const Vector3& p : around.nodes)
        if (p.x == 20) EXPECT_EQ(p.z, 30) << "only through the gap";
    EXPECT_TRUE(Crosses(around, {20, 0, 30}));
    EXPECT_TRUE(Crosses(through, {20, 0, 10})) << "straight over the wall";
    EXPECT_EQ(through.nodes.size(), 10u);
    EXPECT_GT(around.GetDistanceAlongPath(), through.GetDistanceAlongPath() + 4);
}

}  // namespace
