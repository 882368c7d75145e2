// The troop training window on the real main scene, opened for a selected barrack: a troop costs
// 10 elixir (9 buy nothing), equal neighbours merge into one entry with a count and the index of
// their last element, only the first entry counts down ("Xm Ys" in real time, never below 0m 0s),
// remove buttons remove exactly what their entry stands for and nothing once the row is out of
// date, finished troops redraw the row, and the resource panels follow every change.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/TrainingScript.h"
#include "scene/SceneManager.h"
#include "ui/TrainTroopsWindowScript.h"
#include "ui/TrainingQueueTroopItemCtrl.h"
#include "ui/UIManager.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;

namespace {
using namespace gridhold::test::item_ids;

// The fixture opens the window the way a player would reach it: a village is started, its first
// item is selected, and the window is shown and given a frame. Tests then act through the window's
// own handlers and read the results from the queue, the row and the storage counters.
class TrainTroopsWindowTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        // Real time is game time plus an offset the test controls, so both clocks run together
        // until a test raises realTimeAhead. The source captures this fixture, which is why
        // TearDown has to take it away again.
        engine::Time::SetRealtimeSource([this] { return engine::Time::timeAsDouble() + realTimeAhead; });
        StartGame(R"({"sceneData":{"items":[{"instanceId":1,"itemId":8833,"posX":10,"posZ":10},)"
                  R"({"instanceId":2,"itemId":2728,"posX":16,"posZ":10}]}})");
        barrack = scene().GetItemInstances().Find(1);
        // The barrack is selected before the window is shown, because the window works on the
        // selected item; the last assertion checks that it took this one.
        scene().selectedItem = barrack;
        UIManager::instance->ShowTrainTroopsWindow();
        Frame();
        window = TrainTroopsWindowScript::instance.get();
        ASSERT_TRUE(window);
        ASSERT_EQ(window->selectedBarrack(), barrack);
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        // An empty source drops the lambda that points at this fixture; left in place, it would be
        // called by a later test after the fixture is gone.
        engine::Time::SetRealtimeSource({});
    }
    // The entries a player would still see, in row order. A redraw only requests the destruction
    // of the old entries, so they can remain children for a while and would be counted twice
    // without the check.
    std::vector<TrainingQueueTroopItemCtrl*> Entries() const {
        std::vector<TrainingQueueTroopItemCtrl*> entries;
        for (engine::Transform* child : window->TrainingTroopsContainer->transform().children())
            if (!child->gameObject().destroyRequested())
                entries.push_back(child->gameObject().GetComponent<TrainingQueueTroopItemCtrl>());
        return entries;
    }
    // A reference to the live queue, not a copy, so each call sees the current state.
    std::vector<int>& queue() const { return barrack->Training->trainingQueue; }
    // Raises the click event directly, without pointer input, so an entry can be pressed even when
    // the row is out of date.
    static void PressRemove(TrainingQueueTroopItemCtrl* entry) { entry->RemoveButton->onClick.Raise(); }

    BaseItemScript* barrack = nullptr;
    TrainTroopsWindowScript* window = nullptr;
    double realTimeAhead = 0;
};

TEST_F(TrainTroopsWindowTest, ATroopCostsTenElixirAndNineBuyNothing) {
    // The amounts sit on both sides of the price: 9 must leave storage, queue and row untouched,
    // and 10 must be spent to exactly 0.
    scene().numberOfElixirInStorage = 9;
    window->OnClickTrainArcher();
    EXPECT_EQ(scene().numberOfElixirInStorage, 9);
    EXPECT_TRUE(queue().empty());
    EXPECT_TRUE(Entries().empty());
    scene().numberOfElixirInStorage = 10;
    window->OnClickTrainArcher();
    EXPECT_EQ(scene().numberOfElixirInStorage, 0);
    EXPECT_EQ(window->ElixirInfo->label(), "0");
    EXPECT_EQ(queue(), std::vector<int>{kArcher});
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(TrainTroopsWindowTest, EqualNeighboursMergeAndOnlyTheFirstEntryCountsDown) {
    for (int troop : {kSwordMan, kSwordMan, kArcher, kSwordMan}) window->AddToTrainingQueue(troop);
    std::vector<TrainingQueueTroopItemCtrl*> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    std::vector<std::string> counts;
    std::vector<int> indexes, ids;
    for (auto* e : entries) {
        counts.push_back(e->CountText->text);
        indexes.push_back(e->troopIndex());
        ids.push_back(e->troopId());
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"2x", "1x", "1x"}));
    // The queue is sword man, sword man, archer, sword man at positions 0 to 3, so its runs end at
    // 1, 2 and 3. The last sword man stays apart from the first two because an archer stands
    // between them.
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids, (std::vector<int>{kSwordMan, kArcher, kSwordMan}));
    EXPECT_TRUE(entries[0]->ProgressPanel->activeSelf());
    EXPECT_FALSE(entries[1]->ProgressPanel->activeSelf());
    EXPECT_EQ(entries[0]->TimeText->text, "0m 10s");
    EXPECT_EQ(entries[1]->TroopImage->sprite, entries[1]->ArcherThumb);
    EXPECT_EQ(entries[0]->TroopImage->sprite, entries[0]->SwordManThumb);
    // Four troops at 10 each come off the starting 150, which leaves 110.
    EXPECT_EQ(scene().numberOfElixirInStorage, 110);
}

struct CountdownCase {
    const char* name;
    float secondsLeft;
    const char* text;
};
// GoogleTest finds this by name and prints the case's name in failures instead of its raw bytes.
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }
class CountdownTextTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTextTest, ShowsWholeMinutesAndSeconds) {
    // 125 s is 2 x 60 + 5. Fractions are cut, not rounded (59.5 gives 59), minutes do not roll
    // over into hours, and a negative rest is held at zero.
    EXPECT_EQ(TrainingQueueTroopItemCtrl::CountdownText(GetParam().secondsLeft), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest,
                         ::testing::Values(CountdownCase{"TwoMinutesFive", 125, "2m 5s"},
                                           CountdownCase{"JustUnderAMinute", 59.5f, "0m 59s"},
                                           CountdownCase{"AnHour", 3600, "60m 0s"},
                                           CountdownCase{"Finished", 0, "0m 0s"},
                                           CountdownCase{"PastTheFinish", -4.5f, "0m 0s"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainTroopsWindowTest, TheCountdownRunsOnRealTimeOncePerSecond) {
    window->AddToTrainingQueue(kArcher);
    TrainingQueueTroopItemCtrl* first = Entries().at(0);
    EXPECT_EQ(first->TimeText->text, "0m 12s");
    Advance(1.5f);
    EXPECT_EQ(first->TimeText->text, "0m 11s") << "drawn at 1 s; 10.5 s left would read 0m 10s";
}

TEST_F(TrainTroopsWindowTest, RealTimeAheadShowsNothingLeftAndTheTroopIsRemovedOnce) {
    window->AddToTrainingQueue(kSwordMan);
    window->AddToTrainingQueue(kArcher);
    realTimeAhead = 30;  // the countdown sees the finish long before the training's game-time wait
    // Long enough for one redraw of the countdown: about 31 of the sword man's 10 seconds seem to
    // have passed, and the negative rest shows as zero.
    Advance(1.1f);
    TrainingQueueTroopItemCtrl* first = Entries().at(0);
    EXPECT_EQ(first->TimeText->text, "0m 0s");
    EXPECT_EQ(queue(), (std::vector<int>{kSwordMan, kArcher})) << "only training ends the troop";
    // Game time is now 10.1 s, just past the sword man's 10 s and less than a second into the
    // archer's turn, so the new entry still shows its first text.
    Advance(9);
    EXPECT_EQ(queue(), std::vector<int>{kArcher}) << "removed once, by the training";
    ASSERT_EQ(Entries().size(), 1u) << "the row was redrawn";
    EXPECT_EQ(Entries()[0]->troopId(), kArcher);
    EXPECT_EQ(Entries()[0]->TimeText->text, "0m 12s") << "the next troop's countdown from its full time";
}

TEST_F(TrainTroopsWindowTest, AMergedEntryRemovesItsLastElementAndTheTrainingGoesOn) {
    for (int i = 0; i < 3; ++i) window->OnClickTrainArcher();
    Advance(2);
    // The entry stands for elements 0 to 2 and removes element 2, so the archer in training at 0
    // must keep its start time exactly.
    const float started = barrack->Training->trainingStartTime;
    PressRemove(Entries().at(0));
    EXPECT_EQ(queue().size(), 2u);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->CountText->text, "2x");
    EXPECT_EQ(barrack->Training->trainingStartTime, started);
    EXPECT_EQ(scene().numberOfElixirInStorage, 120) << "nothing is refunded";
}

TEST_F(TrainTroopsWindowTest, RemovingTheOnlyTroopEmptiesTheRow) {
    window->OnClickTrainSwordMan();
    PressRemove(Entries().at(0));
    EXPECT_TRUE(queue().empty());
    EXPECT_TRUE(Entries().empty());
    // With the queue empty, -1 stands for no troop in training.
    EXPECT_EQ(barrack->Training->currentTrainingTroop(), -1);
}

TEST_F(TrainTroopsWindowTest, AButtonFromAnOlderRowRemovesNothing) {
    window->OnClickTrainArcher();
    TrainingQueueTroopItemCtrl* entry = Entries().at(0);
    // Going straight to the training skips the window's redraw. Index 0 still holds the archer,
    // yet the press must be refused: what counts is that the queue changed, not what the index now
    // points to.
    barrack->Training->AddToTrainingQueue(kSwordMan);  // a change the row was not drawn for
    engine::LogCapture log;
    PressRemove(entry);
    EXPECT_EQ(queue(), (std::vector<int>{kArcher, kSwordMan}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Training queue: the row was drawn before the queue changed; index 0 is not removed"));
}

TEST_F(TrainTroopsWindowTest, TheResourcePanelsFollowEveryChange) {
    EXPECT_EQ(window->GoldInfo->label(), "200");
    // No frame runs between a change and its check, so the labels must be updated within the call
    // itself.
    scene().CollectResource("gold", 50);
    EXPECT_EQ(window->GoldInfo->label(), "250");
    scene().CollectResource("diamond", 5);
    EXPECT_EQ(window->DiamondInfo->label(), "305");
    window->OnClickTrainSwordMan();
    EXPECT_EQ(window->ElixirInfo->label(), "140");
}

}  // namespace
