// Builders at work and troops at rest, played on the real main scene on a fixed clock: a bought
// building gets its builder, who works in 2-second bouts in front of it and walks home once the build
// time has passed, to wait on the side of its hut the player sees; buildings that take no time send
// nobody; a busy builder refuses a second purchase; troops wander inside their own camp and never stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "catalogue/Items.h"
#include "common/Common.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/WalkerScript.h"
#include "persistence/GameData.h"
#include "scene/SceneManager.h"
#include "ui/UIManager.h"
#include "ui/UIScript.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using Common::State;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;
constexpr float kDt = 0.05f;

std::string Village(const std::vector<ItemData>& items) {
    GameData data;
    data.sceneData.items = items;
    return data.ToJson();
}

bool Contains(const std::vector<Vector3>& cells, Vector3 point) {
    return std::find(cells.begin(), cells.end(), point) != cells.end();
}

// What the builder did in one frame.
struct Sample {
    float time;
    State state;
    Vector3 position;
    bool busy;
};

class BuilderScenarioTest : public test::MainSceneFixture {
protected:
    // A village of one builder hut at (10, 10); the statue takes 5 seconds to build in these scenarios.
    void SetUp() override {
        StartGame(Village({{1, kBuilderHut, 10, 10}}));
        const_cast<ItemsCollection::ItemData*>(Items::GetItem(kStatue))->configuration.buildTime = kBuildTime;
        hut = scene().GetAllItems().front();
        ASSERT_EQ(hut->itemData->id, kBuilderHut);
        builder = hut->FirstConnectedItem();
        ASSERT_NE(builder, nullptr);
        Advance(6);  // the new builder walks to a spot on the visible side of its hut
        ASSERT_EQ(builder->state, State::IDLE);
    }

    BaseItemScript* Buy(int itemId, int x, int z) { return scene().AddItem(itemId, -1, x, z, false, true); }

    // Steps the game until the builder is free and standing still again (at most limit seconds).
    std::vector<Sample> PlayUntilBuilderRests(float limit = 40) {
        std::vector<Sample> samples;
        for (float played = 0; played < limit; played += kDt) {
            Frame(kDt);
            samples.push_back({engine::Time::time(), builder->state, builder->GetPosition(),
                               static_cast<bool>(builder->buildingItem)});
            if (!samples.back().busy && !builder->Walker->isWalking()) break;
        }
        return samples;
    }

    // The stretches of frames in which the builder worked (state ATTACK), as [first, last] indices.
    static std::vector<std::pair<std::size_t, std::size_t>> WorkBouts(const std::vector<Sample>& samples) {
        std::vector<std::pair<std::size_t, std::size_t>> bouts;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].state != State::ATTACK) continue;
            if (bouts.empty() || bouts.back().second + 1 != i) bouts.push_back({i, i});
            bouts.back().second = i;
        }
        return bouts;
    }

    int WindowsNamed(const std::string& name) const {
        auto open = UIManager::instance->OpenWindowNames();
        return static_cast<int>(std::count(open.begin(), open.end(), name));
    }

    static constexpr float kBuildTime = 5;
    BaseItemScript* hut = nullptr;
    BaseItemScript* builder = nullptr;
};

TEST_F(BuilderScenarioTest, AFiveSecondBuildingsBuilderWorksInBoutsAndWalksHome) {
    const float sentAt = engine::Time::time();
    BaseItemScript* statue = Buy(kStatue, 14, 10);
    ASSERT_NE(statue, nullptr);
    EXPECT_TRUE(UIScript::Of(*statue)->progressShown());
    EXPECT_EQ(builder->buildingItem.get(), statue);
    EXPECT_EQ(builder->state, State::WALK);
    EXPECT_EQ(scene().GetFreeBuilder(), nullptr);

    std::vector<Sample> samples = PlayUntilBuilderRests();
    ASSERT_FALSE(samples.back().busy) << "the builder never became free";

    auto bouts = WorkBouts(samples);
    ASSERT_GE(bouts.size(), 1u);
    for (auto [first, last] : bouts) {
        EXPECT_TRUE(Contains(statue->GetFrontCells(), samples[first].position)) << "works in front of the building";
        EXPECT_EQ(samples[last].position, samples[first].position) << "stands still while working";
        EXPECT_NEAR(samples[last].time - samples[first].time, 2.0f, kDt + 1e-3f) << "one bout lasts 2 seconds";
        EXPECT_TRUE(samples[first].busy);
        EXPECT_LE(samples[first].time - sentAt, kBuildTime + kDt) << "a bout starts only within the build time";
    }
    // It becomes free at the end of the first walk that ends after the build time has passed.
    auto freed = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return !s.busy; });
    EXPECT_GT(freed->time - sentAt, kBuildTime);
    EXPECT_TRUE(Contains(statue->GetFrontCells(), freed->position)) << "freed where its last walk ended";
    EXPECT_GT(freed - samples.begin(), static_cast<std::ptrdiff_t>(bouts.back().second));

    EXPECT_EQ(builder->state, State::IDLE);
    EXPECT_TRUE(Contains(hut->GetWaitingCells(), builder->GetPosition())) << "home on the visible side of its hut";
    EXPECT_EQ(builder->direction, Common::Direction::BOTTOM);
    EXPECT_EQ(scene().GetFreeBuilder(), builder);
}

TEST_F(BuilderScenarioTest, AFreeBuilderWaitsOnTheVisibleSideFacingThePlayer) {
    EXPECT_TRUE(Contains(hut->GetWaitingCells(), builder->GetPosition()));
    EXPECT_EQ(builder->direction, Common::Direction::BOTTOM) << "turned to the player";
    const Vector3 corner = hut->GetPosition();
    EXPECT_TRUE(builder->GetPosition().x < corner.x || builder->GetPosition().z < corner.z)
        << "in front of the hut as the camera sees it, not behind it";
}

TEST_F(BuilderScenarioTest, TheBuilderFacesTheBuildingWhileWorking) {
    BaseItemScript* statue = Buy(kStatue, 14, 10);
    BaseItemScript* looker = scene().AddItem(BaseItemScript::kBuilderItemId, true, true);
    for (float played = 0; played < 10 && builder->state != State::ATTACK; played += kDt) Frame(kDt);
    ASSERT_EQ(builder->state, State::ATTACK);
    looker->SetPosition(builder->GetPosition());
    looker->LookAt(*statue);
    EXPECT_EQ(builder->direction, looker->direction);
}

TEST_F(BuilderScenarioTest, ABuildingThatTakesNoTimeSendsNoBuilder) {
    const Vector3 restingAt = builder->GetPosition();
    BaseItemScript* wall = Buy(kWall, 20, 10);
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(UIScript::Of(*wall)->progressShown());
    EXPECT_FALSE(builder->buildingItem);
    for (float played = 0; played < 5; played += kDt) {
        Frame(kDt);
        ASSERT_EQ(builder->state, State::IDLE);
        ASSERT_EQ(builder->GetPosition(), restingAt);
    }
    EXPECT_EQ(scene().GetFreeBuilder(), builder);
}

TEST_F(BuilderScenarioTest, ASecondPurchaseWhileTheOnlyBuilderWorksShowsTheBusyNotice) {
    ASSERT_NE(Buy(kStatue, 14, 10), nullptr);
    Advance(1);
    const std::size_t items = scene().GetItemInstances().size();
    engine::LogCapture log;
    EXPECT_EQ(Buy(kStatue, 20, 20), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "All builders are busy!"));
    EXPECT_EQ(WindowsNamed("BuildersBusyWindow"), 1);
    EXPECT_EQ(scene().GetItemInstances().size(), items);

    PlayUntilBuilderRests();
    EXPECT_NE(Buy(kStatue, 20, 20), nullptr) << "free again once the first building is done";
}

// Every cell in front of the statue is taken by a tree, so no walk to it can start. The builder works
// where it stands and is still free once the build time has passed.
TEST_F(BuilderScenarioTest, ABuilderWhoCannotReachTheBuildingIsStillFreedOnTime) {
    for (auto [x, z] : {std::pair{20, 12}, {21, 12}, {22, 10}, {22, 11}, {22, 12}}) Place(kTree, x, z);
    const Vector3 restingAt = builder->GetPosition();
    const float sentAt = engine::Time::time();
    ASSERT_NE(Buy(kStatue, 20, 10), nullptr);

    std::vector<Sample> samples = PlayUntilBuilderRests();
    ASSERT_FALSE(samples.back().busy) << "the builder never became free";
    auto freed = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return !s.busy; });
    EXPECT_GT(freed->time - sentAt, kBuildTime);
    EXPECT_LE(freed->time - sentAt, kBuildTime + BaseItemScript::kBuilderWorkSeconds + kDt);
    EXPECT_FALSE(WorkBouts(samples).empty());
    EXPECT_EQ(samples[WorkBouts(samples).front().first].position, restingAt) << "works where it stands";
    EXPECT_EQ(builder->state, State::IDLE);
    EXPECT_EQ(scene().GetFreeBuilder(), builder);
}

// A hut loaded before the buildings that stand around it: its builder may first be put on a spot that
// turns out to lie inside one of them, but once the village stands it waits on the one visible cell
// that is left free, whatever the seed.
class BuilderAmongNeighboursTest : public test::MainSceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(BuilderAmongNeighboursTest, WaitsOnTheOnlyFreeVisibleCell) {
    StartGame(Village({{1, kBuilderHut, 10, 10}, {2, kWall, 9, 9}, {3, kWall, 9, 10}, {4, kWall, 10, 9},
                       {5, kGoldMine, 11, 7}}),
              static_cast<std::uint64_t>(GetParam()));
    BaseItemScript* hut = scene().GetItemInstances().Find(1);
    ASSERT_NE(hut, nullptr);
    BaseItemScript* builder = hut->FirstConnectedItem();
    ASSERT_NE(builder, nullptr);
    Advance(6);
    EXPECT_EQ(builder->GetPosition(), (Vector3{9, 0, 11}));
    EXPECT_EQ(builder->state, State::IDLE);
}

INSTANTIATE_TEST_SUITE_P(Items, BuilderAmongNeighboursTest, ::testing::Range(1, 9));

// Troops of the village wander around the camp they were given: every walk ends on a cell of that camp,
// a pause of 3 seconds follows each walk, and nobody stops for good.
class TroopsAtRestTest : public test::MainSceneFixture {};

TEST_F(TroopsAtRestTest, WanderOnlyToCellsOfTheirOwnCampAndNeverStop) {
    StartGame(Village({{1, kArmyCamp, 5, 5}, {2, kArmyCamp, 30, 30}}), 3);

    struct Record {
        int walks = 0;
        bool walking = false;
        float stoppedAt = -1;
        float shortestPause = 1e9f;
    };
    std::map<BaseItemScript*, Record> troops;
    for (BaseItemScript* item : scene().GetAllItems())
        if (item->isCharacter()) troops[item] = {};
    ASSERT_EQ(troops.size(), 20u);

    for (int frame = 0; frame < 1200; ++frame) {  // one minute
        Frame(kDt);
        for (auto& [troop, record] : troops) {
            WalkerScript& walker = *troop->Walker;
            BaseItemScript* camp = troop->_randomWalkParentItem.get();
            ASSERT_NE(camp, nullptr);
            if (walker.isWalking() && !record.walking) {
                ++record.walks;
                if (record.stoppedAt >= 0)
                    record.shortestPause = std::min(record.shortestPause, engine::Time::time() - record.stoppedAt);
                const Vector3 target = walker._path.nodes.back();
                const Vector3 corner = camp->GetPosition();
                EXPECT_TRUE(target.x >= corner.x && target.x <= corner.x + 3 && target.z >= corner.z &&
                            target.z <= corner.z + 3)
                    << "walks to (" << target.x << ", " << target.z << ") outside its camp at " << corner.x;
            }
            if (!walker.isWalking() && record.walking) record.stoppedAt = engine::Time::time();
            record.walking = walker.isWalking();
        }
    }
    for (const auto& [troop, record] : troops) {
        EXPECT_GE(record.walks, 8) << "a troop stopped wandering";
        EXPECT_GE(record.shortestPause, BaseItemScript::kWanderPauseSeconds - 1e-3f);
    }
}

}  // namespace
