// The player's resources: starting amounts, collecting within the storages, spending only what is
// held, and which displays hear of a change.
#include <gtest/gtest.h>

#include "ui/GameOverlayWindowScript.h"
#include "ui/TrainTroopsWindowScript.h"
#include "unit/ui/GameUITestSupport.h"

using namespace gridhold;
using uitest::GameUIWorld;

namespace {

// Works on the scene's stored amounts, both through its collect and spend calls and by writing the
// fields directly to set up a case.
class ResourcesTest : public ::testing::Test {
protected:
    GameUIWorld game;
    SceneManager& scene() { return *game.scene; }
    // Writes the fields without going through the scene's calls, so no display is told and no
    // capacity is applied. Each case can start from the amounts it needs.
    void Hold(int gold, int elixir, int diamonds) {
        scene().numberOfGoldInStorage = gold;
        scene().numberOfElixirInStorage = elixir;
        scene().numberOfDiamondsInStorage = diamonds;
    }
    struct Amounts {
        int gold, elixir, diamonds;
        // Comparing all three amounts at once means that a call which also changes another
        // resource fails the check.
        bool operator==(const Amounts&) const = default;
    };
    Amounts held() {
        return {scene().numberOfGoldInStorage, scene().numberOfElixirInStorage, scene().numberOfDiamondsInStorage};
    }
};

TEST_F(ResourcesTest, EveryStartBeginsWithTheSameAmounts) {
    EXPECT_EQ(held(), (Amounts{200, 150, 300}));
    EXPECT_EQ(scene().goldStorageCapacity, 500);
    EXPECT_EQ(scene().elixirStorageCapacity, 500);
}

TEST_F(ResourcesTest, CollectingStaysWithinTheStorages) {
    // Gold at 450 plus 100 stops at the capacity of 500, and 200 minus 300 stops at 0. Diamonds
    // have no capacity: 2000000300 is reached in full and still fits in a 32-bit int. An unknown
    // key leaves all three alone.
    struct Case {
        const char* key;
        int amount;
        Amounts before, after;
    } cases[] = {
        {"gold", 100, {450, 0, 0}, {500, 0, 0}},
        {"gold", -300, {200, 0, 0}, {0, 0, 0}},
        {"elixir", 100, {0, 500, 0}, {0, 500, 0}},
        {"elixir", 25, {0, 10, 0}, {0, 35, 0}},
        {"diamond", 100, {0, 0, 300}, {0, 0, 400}},
        {"diamond", 2000000000, {0, 0, 300}, {0, 0, 2000000300}},
        {"wood", 100, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Hold(c.before.gold, c.before.elixir, c.before.diamonds);
        scene().CollectResource(c.key, c.amount);
        EXPECT_EQ(held(), c.after) << c.key << " " << c.amount;
    }
}

TEST_F(ResourcesTest, SpendingTakesOnlyWhatIsHeld) {
    // Holding exactly the price is enough, as 10 of 10 shows. One short takes nothing at all
    // instead of a part. An unknown key is refused even at a price of 0.
    struct Case {
        const char* key;
        int count;
        Amounts before;
        bool taken;
        Amounts after;
    } cases[] = {
        {"elixir", 10, {0, 10, 0}, true, {0, 0, 0}},
        {"elixir", 10, {0, 9, 0}, false, {0, 9, 0}},
        {"gold", 150, {200, 0, 0}, true, {50, 0, 0}},
        {"diamond", 301, {0, 0, 300}, false, {0, 0, 300}},
        {"wood", 0, {5, 5, 5}, false, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        Hold(c.before.gold, c.before.elixir, c.before.diamonds);
        EXPECT_EQ(scene().ConsumeResource(c.key, c.count), c.taken) << c.key << " " << c.count;
        EXPECT_EQ(held(), c.after) << c.key << " " << c.count;
    }
}

// Two displays of the same amount are watched: the training window, which shows a change at once,
// and the village overlay, which counts toward it one unit a frame.
TEST_F(ResourcesTest, OnlyAChangeReachesTheDisplays) {
    game.SettleTransition();
    GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get();
    ASSERT_NE(overlay, nullptr);
    ProgressPanelScript* elixir = overlay->ElixirInfo.get();
    game.ui->ShowTrainTroopsWindow();
    TrainTroopsWindowScript* training = TrainTroopsWindowScript::instance.get();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->ElixirInfo->label(), "150");

    EXPECT_FALSE(scene().ConsumeResource("elixir", 151));
    EXPECT_FALSE(scene().ConsumeResource("wood", 1));
    // A display that read the stored amount by itself would move to 140 during the following
    // frames.
    scene().numberOfElixirInStorage = 140;  // changed behind the displays' back: they must not hear of it
    game.Frames(20);
    EXPECT_EQ(elixir->label(), "150") << "a failed spend refreshes nothing";
    EXPECT_EQ(training->ElixirInfo->label(), "150");

    // The spend works on the stored 140 and not on the displayed 150, so both displays must end at
    // 130.
    EXPECT_TRUE(scene().ConsumeResource("elixir", 10));
    EXPECT_EQ(training->ElixirInfo->label(), "130") << "the training window shows the amounts anew at once";
    // From 150 down to 130 takes exactly these 20 frames, at one unit each.
    game.Frames(20);
    EXPECT_EQ(elixir->label(), "130") << "the village overlay counts down to the new amount";

    training->Close();
    game.Frame();
    EXPECT_FALSE(TrainTroopsWindowScript::instance);
    // With the overlay closed as well, collecting has no display to tell and must manage without
    // one.
    game.ui->CloseAllWindows();
    game.Frame();
    scene().CollectResource("gold", 100);  // no display open: the amount still changes
    EXPECT_EQ(scene().numberOfGoldInStorage, 300);
    // Gold started at 200, so the 100 collected above make 300. A newly opened overlay shows that
    // at once, without a tween.
    game.ui->ShowGameOverlayWindow();
    EXPECT_EQ(GameOverlayWindowScript::instance->GoldInfo->label(), "300") << "shown on the next opening";
}

}  // namespace
