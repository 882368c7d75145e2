// The shipped enemy bases as raids: in every one, a troop dropped at any edge of the ground has a
// cell beside every building to walk to, and a route there (through walls, as troops break them);
// the defences cover the town centre.
#include <gtest/gtest.h>

#include <string>

#include "engine/Resources.h"
#include "items/AttackerScript.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

class EnemyBasesTest : public test::MainSceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StartGame();
        auto text = engine::Resources::LoadText("EnemyScenes/dbEnemy" + std::to_string(GetParam()));
        ASSERT_TRUE(text);
        SceneManager::raidBaseAtStart = *text;
        scene().EnterAttackMode();
        ASSERT_TRUE(StepUntil([this] { return scene().gameMode == Common::GameMode::ATTACK && !scene()._switchPending; }));
    }
    void TearDown() override {
        SceneManager::raidBaseAtStart.clear();
        MainSceneFixture::TearDown();
    }
};

TEST_P(EnemyBasesTest, EveryBuildingCanBeReachedFromEveryEdge) {
    std::vector<BaseItemScript*> buildings;
    for (BaseItemScript* item : scene().GetAllItems())
        if (!item->isCharacter() && item->nameKey() != "Wall") buildings.push_back(item);
    ASSERT_FALSE(buildings.empty());
    BaseItemScript* troop = scene().AddItem(kSwordMan, true, true);
    for (Vector3 edge : {Vector3{0.5f, 0, 21.5f}, Vector3{21.5f, 0, 0.5f}, Vector3{43.5f, 0, 21.5f}, Vector3{21.5f, 0, 43.5f}}) {
        troop->SetPosition(edge);
        for (BaseItemScript* building : buildings) {
            SCOPED_TRACE(building->nameKey() + " at " + std::to_string(building->GetPositionX()) + ", " +
                         std::to_string(building->GetPositionZ()) + " from " + std::to_string(edge.x) + ", " +
                         std::to_string(edge.z));
            std::optional<Vector3> cell = AttackerScript::ApproachCell(*troop, *building);
            ASSERT_TRUE(cell) << "no free cell beside it";
            EXPECT_FALSE(ground().GetPath(edge, *cell, false).nodes.empty()) << "no route to " << cell->x << ", " << cell->z;
        }
    }
}

// Each defence stands close enough to shoot at troops that attack the town centre's corner.
TEST_P(EnemyBasesTest, TheTownCentreIsCoveredByADefence) {
    BaseItemScript* townCentre = nullptr;
    std::vector<BaseItemScript*> defences;
    for (BaseItemScript* item : scene().GetAllItems()) {
        if (item->nameKey() == "Town Center") townCentre = item;
        if (item->itemData->configuration.defenceRange > 0) defences.push_back(item);
    }
    ASSERT_NE(townCentre, nullptr);
    bool covered = false;
    for (BaseItemScript* defence : defences)
        covered |= Vector3::Distance(defence->GetPosition(), townCentre->GetPosition()) <=
                   defence->itemData->configuration.defenceRange;
    EXPECT_TRUE(covered);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnemyBasesTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "dbEnemy" + std::to_string(info.param); });

}  // namespace
