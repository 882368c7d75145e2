// A world that shows no interface (a simulated raid's) plays the same items without their
// overlays: none is attached, and production, selection sounds, hits and destruction go on as in
// the window.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/ProductionScript.h"
#include "sound/SoundManager.h"
#include "ui/UIScript.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;

namespace {
using namespace gridhold::test::item_ids;

// Runs each test twice, with the parameter saying whether the interface shows. SetUp puts a clock
// in place and sets showsInterface before it starts the game. The tests then expect the overlays
// to follow that flag, while production, sounds and hits give the same results in both runs.
class WorldWithoutInterfaceTest : public test::MainSceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Real time is the engine's time plus an offset that a test can push forward, so hours can
        // pass without stepping frames.
        engine::Time::SetRealtimeSource([this] { return engine::Time::timeAsDouble() + realTimeAhead; });
        showsInterface = GetParam();
        StartGame();
    }
    void TearDown() override {
        // The scene goes first, while the clock still works. The source is then cleared because
        // its lambda reads a member of this fixture, which is about to be destroyed.
        MainSceneFixture::TearDown();
        engine::Time::SetRealtimeSource({});
    }
    double realTimeAhead = 0;
};
}  // namespace

TEST_P(WorldWithoutInterfaceTest, ItemsCarryOverlaysOnlyWhereTheInterfaceShows) {
    // With no items the loop below would pass without checking anything.
    ASSERT_FALSE(scene().GetAllItems().empty());
    for (const BaseItemScript* item : scene().GetAllItems()) {
        EXPECT_EQ(item->Overlay != nullptr, showsInterface) << item->nameKey();
        EXPECT_EQ(UIScript::Of(*item) != nullptr, showsInterface) << item->nameKey();
    }
}

TEST_P(WorldWithoutInterfaceTest, TheItemsPlayTheSameWithOrWithoutOverlays) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    // Ten hours, 36000 s, pass on the real-time clock alone. The frame after it adds no game time,
    // so the mine can only become ready through real time.
    realTimeAhead += 10 * 3600;
    Frame(0);
    EXPECT_TRUE(mine->Production->readyForCollection);
    // This is null when the interface is not shown, so each use below tests it before reading from
    // it.
    const UIScript* overlays = UIScript::Of(*mine);
    EXPECT_EQ(overlays && overlays->collectNotificationUIInstance, showsInterface) << "the note, only to be seen";

    const std::size_t sounds = SoundManager::instance->sources().size();
    mine->SetSelected(true);
    EXPECT_EQ(SoundManager::instance->sources().size(), sounds + 1) << "the selection is heard either way";
    mine->SetSelected(false);

    BaseItemScript* enemy = Place(kGoldMine, 20, 20, false);
    BaseItemScript* troop = Place(kSwordMan, 16, 16);
    int hits = 0;
    // The cap ends the loop if the hits never destroy the mine; the check of isDestroyed after it
    // then fails.
    while (!enemy->isDestroyed && hits < 1000) {
        enemy->OnReceiveHit(*troop);
        ++hits;
        // The bar shows after every hit except the one that destroys the mine.
        EXPECT_EQ(UIScript::Of(*enemy) && UIScript::Of(*enemy)->energyBarShown(), showsInterface && !enemy->isDestroyed);
    }
    EXPECT_TRUE(enemy->isDestroyed);
    // Each hit takes the same amount and the last may overshoot, hence the rounding up: 100 health
    // at 30 a hit would take 4 hits.
    EXPECT_EQ(hits, static_cast<int>(std::ceil(enemy->MaxHealth() / troop->HitPoints())));
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldWithoutInterfaceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ShowingTheInterface" : "WithoutInterface"; });
