// A barrack's training queue on the real main scene: troops train one at a time for their build
// time, appear in front of the barrack and go to the nearest army camp; removing the troop in
// training cancels it and starts the next with a fresh start time, removing a later one leaves the
// training alone; every element leaves the queue exactly once; two barracks keep their own queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/TrainingScript.h"
#include "items/WalkerScript.h"
#include "scene/SceneManager.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;

namespace {
using namespace gridhold::test::item_ids;
// Build times the tests expect of the two kinds; the waits are sums of these with a small margin
// to either side of a finish. Sword man, archer, sword man takes 10 + 12 + 10 = 32 s on one
// barrack. If the catalogue's times change, these must change with them.
constexpr float kSwordManSeconds = 10, kArcherSeconds = 12;

class TrainingTest : public test::MainSceneFixture {
protected:
    // Real time is set equal to game time, so Advance moves training as well as walking, and start
    // times can be compared exactly with the steps taken. The source is installed before the game
    // starts so that the scene never reads another clock.
    void SetUp() override {
        engine::Time::SetRealtimeSource([] { return engine::Time::timeAsDouble(); });
        // Instance 1 is the barrack; 2 and 3 are camps, one 6 cells away along x and one 26 cells
        // away on both axes, so which is nearest is never in doubt.
        StartGame(R"({"sceneData":{"items":[{"instanceId":1,"itemId":8833,"posX":10,"posZ":10},)"
                  R"({"instanceId":2,"itemId":2728,"posX":16,"posZ":10},{"instanceId":3,"itemId":2728,"posX":36,"posZ":36}]}})");
        barrack = scene().GetItemInstances().Find(1);
        ASSERT_TRUE(barrack);
        // Taken last, once the village stands: troops that came with it must not count as trained
        // ones.
        troopsAtStart = TroopIds();
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        engine::Time::SetRealtimeSource({});
    }
    TrainingScript& training() const { return *barrack->Training; }
    // The troops made since the village was built.
    std::vector<BaseItemScript*> NewTroops() const {
        std::vector<BaseItemScript*> made;
        for (BaseItemScript* item : Troops())
            if (!troopsAtStart.count(item->instanceId)) made.push_back(item);
        return made;
    }
    std::set<int> TroopIds() const {
        std::set<int> ids;
        for (BaseItemScript* item : Troops()) ids.insert(item->instanceId);
        return ids;
    }
    // Recognises only these two kinds. A test that queues another kind must add it here, or
    // NewTroops will not see it.
    std::vector<BaseItemScript*> Troops() const {
        std::vector<BaseItemScript*> troops;
        for (BaseItemScript* item : scene().GetAllItems())
            if (item->nameKey() == "SwordMan" || item->nameKey() == "Archer") troops.push_back(item);
        return troops;
    }
    // Feeds the first barrack only; a second one is reached through its own Training.
    void Queue(const std::vector<int>& troops) {
        for (int troop : troops) training().AddToTrainingQueue(troop);
    }

    BaseItemScript* barrack = nullptr;
    std::set<int> troopsAtStart;
};

TEST_F(TrainingTest, AnIdleBarrackStartsAtOnceAndTrainsOneAfterAnother) {
    EXPECT_EQ(training().currentTrainingTroop(), -1);
    Queue({kSwordMan, kArcher, kSwordMan});
    EXPECT_EQ(training().currentTrainingTroop(), kSwordMan);
    EXPECT_FLOAT_EQ(training().trainingStartTime, engine::Time::realtimeSinceStartup());
    Advance(kSwordManSeconds - 0.1f);
    EXPECT_TRUE(NewTroops().empty());
    // 9.9 + 0.15 = 10.05 s, just past the sword man's 10.
    Advance(0.15f);
    ASSERT_EQ(NewTroops().size(), 1u) << "the sword man after its build time";
    EXPECT_EQ(NewTroops()[0]->itemData->id, kSwordMan);
    // The troop in training stays at the front of the queue until it is done, so the archer is
    // both first here and the current one.
    EXPECT_EQ(training().trainingQueue, (std::vector<int>{kArcher, kSwordMan}));
    EXPECT_EQ(training().currentTrainingTroop(), kArcher) << "the archer starts at once";
    // 10.05 + 22.2 = 32.25 s in all, just over the 32 s the three need.
    Advance(kArcherSeconds + kSwordManSeconds + 0.2f);
    EXPECT_EQ(NewTroops().size(), 3u);
    EXPECT_TRUE(training().trainingQueue.empty());
    EXPECT_EQ(training().currentTrainingTroop(), -1);
    EXPECT_FALSE(training().isTraining());
}

TEST_F(TrainingTest, ATrainedTroopAppearsInFrontAndWandersAroundTheNearestCamp) {
    Queue({kArcher});
    Advance(kArcherSeconds + 0.1f);
    ASSERT_EQ(NewTroops().size(), 1u);
    BaseItemScript* archer = NewTroops()[0];
    EXPECT_TRUE(archer->ownedItem);
    EXPECT_EQ(archer->_randomWalkParentItem.get(), scene().GetItemInstances().Find(2)) << "the camp next door";
    Advance(30);
    engine::Vector3 camp = scene().GetItemInstances().Find(2)->GetCenterPosition();
    EXPECT_LT(engine::Vector3::Distance(archer->GetPosition(), camp), 5) << "it went to the camp";
    std::string saved = BaseFileText();
    // A plain text search, so these digits anywhere in the saved base would fail it.
    EXPECT_EQ(saved.find("5492"), std::string::npos) << "trained troops are not stored";
}

TEST_F(TrainingTest, WithoutACampATrainedTroopStaysWhereItAppeared) {
    // Both camps have to go: with one left, the troop would walk to it, however far.
    scene().RemoveItem(scene().GetItemInstances().Find(2));
    scene().RemoveItem(scene().GetItemInstances().Find(3));
    Frame();
    Queue({kSwordMan});
    Advance(kSwordManSeconds + 0.1f);
    ASSERT_EQ(NewTroops().size(), 1u);
    engine::Vector3 spawned = NewTroops()[0]->GetPosition();
    std::vector<engine::Vector3> front = barrack->GetFrontCells();
    // An exact comparison of positions, so the troop must stand precisely on a front cell and not
    // have moved since it appeared.
    EXPECT_NE(std::find(front.begin(), front.end(), spawned), front.end()) << "on a front cell of the barrack";
    Advance(10);
    EXPECT_EQ(NewTroops()[0]->GetPosition(), spawned);
}

struct RemoveCase {
    const char* name;
    std::vector<int> queue;
    int index;
    std::vector<int> left;
    // Stays false when nothing is left, although the troop in training was cancelled there too:
    // the start time is not checked for an empty queue.
    bool restarted;  // the troop in training was cancelled and the next one started afresh
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }
class TrainingRemoveTest : public TrainingTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(TrainingRemoveTest, RemovesExactlyThatElement) {
    const RemoveCase& c = GetParam();
    Queue(c.queue);
    // Shorter than both build times, so the first troop is still in training, and long enough to
    // tell a fresh start time from the old one.
    Advance(4);
    // Must be read before the removal, which may overwrite it.
    const float started = training().trainingStartTime;
    training().RemoveFromTrainingQueue(c.index);
    EXPECT_EQ(training().trainingQueue, c.left);
    EXPECT_EQ(training().currentTrainingTroop(), c.left.empty() ? -1 : c.left[0]);
    EXPECT_EQ(training().isTraining(), !c.left.empty());
    if (!c.left.empty())
        EXPECT_FLOAT_EQ(training().trainingStartTime, c.restarted ? started + 4 : started);
    // What is left trains to the end, each element once; nothing is trained for the removed one.
    Advance(60);
    // The longest remainder is 22 s, a fresh sword man and archer, so 60 s finishes every case and
    // leaves time for a wrongly kept troop to show up.
    EXPECT_EQ(NewTroops().size(), c.left.size());
    EXPECT_TRUE(training().trainingQueue.empty());
}

// Repeated kinds show that removal goes by index, not by kind: dropping index 2 of archer, sword
// man, sword man must keep the other sword man. The last two cases sit just outside either end of
// the queue.
INSTANTIATE_TEST_SUITE_P(
    Queues, TrainingRemoveTest,
    ::testing::Values(RemoveCase{"OnlyTroop", {kSwordMan}, 0, {}, false},
                      RemoveCase{"TrainingOfTwo", {kSwordMan, kArcher}, 0, {kArcher}, true},
                      RemoveCase{"SecondOfTwo", {kSwordMan, kArcher}, 1, {kSwordMan}, false},
                      RemoveCase{"TrainingOfThree", {kArcher, kSwordMan, kArcher}, 0, {kSwordMan, kArcher}, true},
                      RemoveCase{"MiddleOfThree", {kArcher, kSwordMan, kArcher}, 1, {kArcher, kArcher}, false},
                      RemoveCase{"LastOfThree", {kArcher, kSwordMan, kSwordMan}, 2, {kArcher, kSwordMan}, false},
                      RemoveCase{"PastTheEnd", {kArcher, kSwordMan}, 2, {kArcher, kSwordMan}, false},
                      RemoveCase{"BeforeTheStart", {kArcher}, -1, {kArcher}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainingTest, AnIndexOutsideTheQueueIsLoggedAndRemovesNothing) {
    Queue({kArcher});
    engine::LogCapture log;
    // With one element only index 0 is valid; 1 is the first index past the end.
    training().RemoveFromTrainingQueue(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Training queue: no troop at index 1 of 1; nothing removed"));
    EXPECT_EQ(training().trainingQueue, std::vector<int>{kArcher});
}

TEST_F(TrainingTest, AnEmptiedBarrackStartsAtOnceOnTheNextAdd) {
    Queue({kSwordMan});
    training().RemoveFromTrainingQueue(0);
    // Without this pause a start time left over from the cancelled sword man would equal the
    // current time, and the last check could not tell them apart.
    Advance(3);
    Queue({kArcher});
    EXPECT_EQ(training().currentTrainingTroop(), kArcher);
    EXPECT_FLOAT_EQ(training().trainingStartTime, engine::Time::realtimeSinceStartup());
}

TEST_F(TrainingTest, TwoBarracksTrainIndependently) {
    BaseItemScript* second = Place(kBarrack, 24, 24);
    Queue({kArcher, kArcher});
    Advance(5);
    second->Training->AddToTrainingQueue(kSwordMan);
    // Add, cancel and add again with no time between: the cancelled training must not run on
    // beside the new one and yield a second sword man.
    second->Training->RemoveFromTrainingQueue(0);
    second->Training->AddToTrainingQueue(kSwordMan);
    EXPECT_EQ(training().trainingQueue.size(), 2u) << "the other barrack's changes leave this queue alone";
    // The first barrack is now at 12.1 s, with one archer made and one in training; the second is
    // 7.1 s into its sword man.
    Advance(kArcherSeconds - 5 + 0.1f);
    EXPECT_EQ(training().trainingQueue.size(), 1u);
    EXPECT_EQ(second->Training->trainingQueue, std::vector<int>{kSwordMan});
    Advance(kSwordManSeconds);
    EXPECT_TRUE(second->Training->trainingQueue.empty());
    // One archer and one sword man: the first barrack is at 22.1 s and its second archer is due at
    // 24. A third troop would mean the cancelled sword man was trained after all.
    EXPECT_EQ(NewTroops().size(), 2u);
}

}  // namespace
