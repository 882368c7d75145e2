// Production on the real main scene, with the real-time clock driven by the test: a mine is ready
// exactly once its first unit is made, shows one collect note however long it waits, and a tap
// collects a fixed 100 units (within the storage) instead of selecting it; kinds without a rate
// are selected; a product without a display still reaches the storage; enemy mines never fill.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "catalogue/Items.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/ProductionScript.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/UIScript.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;

namespace {
using namespace gridhold::test::item_ids;

// Runs production against a clock that is game time plus an offset held by the fixture, so hours
// can pass in one frame. A test places a building, moves the clock, and reads readiness and the
// notes under the item's UI root. A tap or a direct collection then moves units into the scene's
// storage counts and starts the clock again. The clock must be in place before the game starts and
// stay until it has been torn down, since the running game reads it.
class ProductionTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        engine::Time::SetRealtimeSource([this] { return engine::Time::timeAsDouble() + realTimeAhead; });
        // Instance 1 is the hut that the collecting test looks up and selects first.
        StartGame(R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":30}]}})");
    }
    void TearDown() override {
        // The scene goes first, while the clock still works. The source captures this fixture, so
        // it must be cleared before the fixture is destroyed.
        MainSceneFixture::TearDown();
        engine::Time::SetRealtimeSource({});
    }
    // Lets real time pass while game time stands still (the clock of production is real time).
    void PassRealTime(double seconds) {
        // The offset adds up over calls, and the zero-length frame lets the items see the new
        // time.
        realTimeAhead += seconds;
        Frame(0);
    }
    // Counts the note components themselves, because the item's single note pointer could not
    // reveal a duplicate.
    static int Notes(const BaseItemScript& item) {
        int notes = 0;
        for (engine::Transform* child : item.UIRoot->transform().children())
            notes += child->gameObject().GetComponent<BaseItemCollectNotificationUIScript>() ? 1 : 0;
        return notes;
    }
    void Tap(BaseItemScript* item) {
        auto evt = std::make_shared<CameraManager::CameraEvent>();
        evt->baseItem = item;
        scene().OnItemTap(evt);
    }
    std::size_t Effects() const { return scene().ParticlesContainer->transform().children().size(); }

    // Seconds by which real time leads game time. It only grows, so production never sees the
    // clock run backwards.
    double realTimeAhead = 0;
};

struct ReadyCase {
    const char* name;
    int itemId;
    // For the gold mine, 75 seconds means 3600 / 75 = 48 units an hour, a catalogue rate of 4800.
    float secondsToFirstUnit;  // 3600 / (rate x 0.01)
    const char* product;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of raw
// bytes.
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }
class ProductionReadyTest : public ProductionTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ProductionReadyTest, IsReadyExactlyWhenTheFirstUnitIsMade) {
    const ReadyCase& c = GetParam();
    BaseItemScript* mine = Place(c.itemId, 10, 10);
    // Ties the table to the catalogue: a changed rate stops the test here instead of failing the
    // timing checks below.
    ASSERT_EQ(3600 / (mine->itemData->configuration.productionRate * 0.01f), c.secondsToFirstUnit);
    // A hundredth of a second short of one unit. For the gold mine, 74.99 seconds make about
    // 0.9999 units, which must not count as ready.
    PassRealTime(c.secondsToFirstUnit - 0.01);
    EXPECT_FALSE(mine->Production->readyForCollection);
    EXPECT_EQ(Notes(*mine), 0);
    PassRealTime(0.01);
    EXPECT_TRUE(mine->Production->readyForCollection);
    EXPECT_EQ(mine->Production->productType(), c.product);
    ASSERT_EQ(Notes(*mine), 1);
    auto* note = UIScript::Of(*mine)->collectNotificationUIInstance.get();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GoldIcon->activeSelf(), std::string(c.product) == "gold");
    EXPECT_EQ(note->ElixirIcon->activeSelf(), std::string(c.product) == "elixir");
    // A hundred updates while ready, so a note created on each update rather than once would pile
    // up.
    for (int i = 0; i < 100; ++i) PassRealTime(60);
    EXPECT_EQ(Notes(*mine), 1) << "one note however long it waits";
}

INSTANTIATE_TEST_SUITE_P(Producers, ProductionReadyTest,
                         ::testing::Values(ReadyCase{"GoldMine", kGoldMine, 75, "gold"},
                                           ReadyCase{"ElixirCollector", kElixirCollector, 60, "elixir"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductionTest, ATapCollectsAHundredUnitsAndLeavesTheSelectionAlone) {
    BaseItemScript* hut = scene().GetItemInstances().Find(1);
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    Tap(hut);
    ASSERT_EQ(scene().selectedItem.get(), hut);
    // At 75 seconds a unit this would be 480 units if the yield followed the time passed.
    PassRealTime(10 * 3600);  // ten hours make no more than one collection
    // Taken after the hut's tap, so that only what the mine's tap starts is counted.
    std::size_t sounds = SoundManager::instance->sources().size();
    Tap(mine);
    EXPECT_EQ(scene().numberOfGoldInStorage, 300);
    EXPECT_EQ(scene().selectedItem.get(), hut) << "collecting selects nothing";
    EXPECT_FALSE(mine->Production->readyForCollection);
    EXPECT_FALSE(UIScript::Of(*mine)->collectNotificationUIInstance) << "the note goes in the same step";
    EXPECT_EQ(Effects(), 1u) << "the gold effect at the mine";
    EXPECT_EQ(SoundManager::instance->sources().size(), sounds + 1) << "the Collect sound";
    Frame();
    Tap(mine);
    EXPECT_EQ(scene().selectedItem.get(), mine) << "not ready again: the tap selects";
    EXPECT_EQ(scene().numberOfGoldInStorage, 300);
}

TEST_F(ProductionTest, CollectingIntoAFullStorageStillStartsTheClockAgain) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    // 50 below the limit, so a collection of 100 would reach 550 without the clamp.
    scene().numberOfGoldInStorage = 450;
    PassRealTime(75);
    mine->Production->Collect();
    EXPECT_EQ(scene().numberOfGoldInStorage, 500) << "clamped to the storage";
    PassRealTime(76);  // clear of the float rounding of exactly one unit
    mine->Production->Collect();
    // Nothing can be added this time, yet the collection must still clear readiness and restart
    // the clock.
    EXPECT_EQ(scene().numberOfGoldInStorage, 500);
    EXPECT_FALSE(mine->Production->readyForCollection);
    Frame();
    EXPECT_EQ(Notes(*mine), 0);
    // Just short of 75 seconds since the last collection. Had the full storage kept the old clock
    // running, the mine would be ready by now.
    PassRealTime(74.9);
    EXPECT_FALSE(mine->Production->readyForCollection) << "the clock started at the collection";
    mine->Production->Collect();
    // Two effects from the two real collections; the third call adds none.
    EXPECT_EQ(Effects(), 2u) << "a collection before the first unit does nothing";
}

TEST_F(ProductionTest, AKindWithoutARateIsSelectedAndNeverReady) {
    BaseItemScript* barrack = Place(kBarrack, 10, 10);
    PassRealTime(10 * 3600);
    EXPECT_FALSE(barrack->Production->readyForCollection);
    EXPECT_EQ(Notes(*barrack), 0);
    // The same handler that collects from a ready mine falls through to selection here.
    Tap(barrack);
    EXPECT_EQ(scene().selectedItem.get(), barrack);
}

TEST_F(ProductionTest, AProductWithoutAnEffectStillReachesTheStorage) {
    // A kind that yields diamonds: the gold mine's numbers with another product.
    ItemsCollection::ItemData gemMine = *Items::GetItem(kGoldMine);
    // Only the local copy is changed, so the catalogue's gold mine keeps its product for other
    // tests.
    gemMine.configuration.product = "diamond";
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    mine->itemData = &gemMine;
    // The item now points at the copy, and production has to be set up again to take its data from
    // there.
    mine->Production->SetData(mine);
    PassRealTime(75);
    ASSERT_TRUE(mine->Production->readyForCollection);
    auto* note = UIScript::Of(*mine)->collectNotificationUIInstance.get();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->GoldIcon->activeSelf() || note->ElixirIcon->activeSelf()) << "a note without an icon";
    Tap(mine);
    // The fixed 100 units on top of the 300 diamonds at the start.
    EXPECT_EQ(scene().numberOfDiamondsInStorage, 400);
    EXPECT_EQ(Effects(), 0u) << "no collection effect for diamonds";
    // The item points at a local variable, so it must be gone before the test returns and the
    // variable dies.
    scene().RemoveItem(mine);
    Frame();
}

TEST_F(ProductionTest, EnemyMinesNeverFill) {
    scene().EnterAttackMode();
    // The mode does not change at once, so the game is stepped until the raid has begun.
    ASSERT_TRUE(StepUntil([this] { return scene().gameMode == Common::GameMode::ATTACK; }));
    Advance(1);
    int producers = 0;
    for (BaseItemScript* item : scene().GetAllItems()) producers += item->itemData->configuration.productionRate > 0;
    // Without a producer in the enemy base the final loop would pass while proving nothing.
    ASSERT_GT(producers, 0) << "the enemy base has mines";
    PassRealTime(10 * 3600);
    // Extra frames give each item several updates with the hours already passed, in case readiness
    // came late.
    for (int i = 0; i < 10; ++i) Frame();
    for (BaseItemScript* item : scene().GetAllItems()) EXPECT_FALSE(item->Production->readyForCollection);
}

}  // namespace
