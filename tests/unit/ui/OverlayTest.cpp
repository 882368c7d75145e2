// The screens that frame play: the resource panels' one-unit-per-frame tween, the village
// overlay's panels and settings, the raid overlay's troop choice, the result window and the
// frame-rate counter.
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/FPSCounter.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/ResultWindowScript.h"
#include "unit/ui/GameUITestSupport.h"

using namespace engine;
using namespace gridhold;
using uitest::GameUIWorld;

namespace {

// Runs the village overlay in a test world and keeps a shortcut to its gold panel. The tests drive
// it through calls or simulated clicks and step frames by hand, since the tweens advance by frames
// and not by seconds.
class VillageOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The overlay's instance is read only after the opening transition has settled. The check
        // below stops the test before a missing overlay is dereferenced.
        game.SettleTransition();
        overlay = GameOverlayWindowScript::instance.get();
        ASSERT_NE(overlay, nullptr);
        gold = overlay->GoldInfo.get();
    }
    GameUIWorld game;
    GameOverlayWindowScript* overlay = nullptr;
    ProgressPanelScript* gold = nullptr;
};

TEST_F(VillageOverlayTest, PanelsOpenOnTheStoredAmountsWithBarsAgainstCapacity) {
    EXPECT_EQ(gold->label(), "200");
    EXPECT_EQ(overlay->ElixirInfo->label(), "150");
    EXPECT_EQ(overlay->DiamondInfo->label(), "300");
    EXPECT_TRUE(gold->hasMaxValue);
    EXPECT_FALSE(overlay->DiamondInfo->hasMaxValue);
    EXPECT_FLOAT_EQ(gold->maxValue(), 500);
    // Gold stands at 200 of 500, so its bar is 0.4 of the full width and dividing by 0.4 gives
    // that width back. Elixir at 150 of 500 must then fill 0.3 of it.
    float full = gold->fillerWidth() / 0.4f;
    EXPECT_NEAR(overlay->ElixirInfo->fillerWidth(), full * 0.3f, 0.01f);
    EXPECT_EQ(overlay->DiamondInfo->fillerWidth(), 0) << "diamonds have no bar";
}

// Covers a count up by whole units, a count down to a fraction, and a change too small for a step.
TEST_F(VillageOverlayTest, TheTweenCountsOneUnitAFrameAndEndsOnTheExactTarget) {
    float full = gold->fillerWidth() / 0.4f;
    gold->TweenValueChange(300);
    EXPECT_EQ(gold->label(), "200") << "nothing before the next frame";
    // The 99 frames show 201 to 299. The hundredth, after the loop, sets the target itself, and
    // further frames must not move past it.
    for (int frame = 1; frame <= 99; ++frame) {
        game.Frame();
        ASSERT_EQ(gold->label(), std::to_string(200 + frame));
        ASSERT_NEAR(gold->fillerWidth(), full * (200 + frame) / 500, 0.01f) << "the bar grows in step";
    }
    game.Frame();
    EXPECT_EQ(gold->value(), 300);
    game.Frames(5);
    EXPECT_EQ(gold->value(), 300);

    // Three frames go from 300 to 297. The fourth sets 296.5 instead of stepping to 296, and the
    // label shows the value with its fraction cut off.
    gold->TweenValueChange(296.5f);  // counts down, then lands on the fraction
    game.Frames(3);
    EXPECT_EQ(gold->label(), "297");
    game.Frame();
    EXPECT_FLOAT_EQ(gold->value(), 296.5f);
    EXPECT_EQ(gold->label(), "296");

    // No frame runs between the call and the check: with no whole unit to count, the target is set
    // within the call.
    gold->TweenValueChange(296.9f);  // the same whole number: ends at once
    EXPECT_FLOAT_EQ(gold->value(), 296.9f);
}

// A new tween does not cancel the one already running, and both change the same value. Callers
// that start two at once get the sum of their steps for as long as both run.
TEST_F(VillageOverlayTest, TwoTweensOnOnePanelRunSideBySide) {
    gold->SetValue(0);
    gold->TweenValueChange(10);
    gold->TweenValueChange(5);
    std::vector<float> seen;
    // Four frames add 2 each and reach 8. In the fifth the second tween ends and writes 5 over the
    // first one's step, and the first then counts on alone from 5 to its own target of 10. The two
    // frames after that show that nothing runs on.
    for (int i = 0; i < 12; ++i) {
        game.Frame();
        seen.push_back(gold->value());
    }
    // Both step every frame; the shorter one sets its own target when it ends.
    EXPECT_EQ(seen, (std::vector<float>{2, 4, 6, 8, 5, 6, 7, 8, 9, 10, 10, 10}));
}

TEST_F(VillageOverlayTest, CollectResourceTweensOnlyTheNamedPanel) {
    struct Case {
        const char* key;
        ProgressPanelScript* panel;
    } cases[] = {{"gold", overlay->GoldInfo.get()}, {"elixir", overlay->ElixirInfo.get()},
                 {"diamond", overlay->DiamondInfo.get()}};
    for (const Case& c : cases) {
        float before[3] = {cases[0].panel->value(), cases[1].panel->value(), cases[2].panel->value()};
        // The second argument is the new total and not the gain, so the panel's own value plus 3
        // must raise it by 3. Four frames are enough for those three steps.
        overlay->CollectResource(c.key, static_cast<int>(c.panel->value()) + 3);
        game.Frames(4);
        // The three panels are compared with their values from just before the call, because gains
        // from earlier passes stay in place.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cases[i].panel->value(), before[i] + (cases[i].panel == c.panel ? 3 : 0)) << c.key;
    }
    overlay->CollectResource("wood", 1);
    game.Frames(2);
    EXPECT_EQ(gold->value(), 203) << "any other key does nothing";
}

// Goes through real clicks on the overlay and checks the toggle, the sound and the stored settings
// together.
TEST_F(VillageOverlayTest, TheSettingsPanelSwitchesMusicSoundAndAdverts) {
    ASSERT_TRUE(game.sound->musicPlaying()) << "the village has its music";
    EXPECT_FALSE(game.Find("GameOverlayWindow/SettingsPanel")->activeSelf());
    game.ClickOn("GameOverlayWindow/SettingsButton");
    game.RunFor(0.3f);
    ASSERT_TRUE(game.Find("GameOverlayWindow/SettingsPanel")->activeSelf());
    auto* music = game.Find("GameOverlayWindow/SettingsPanel/MusicToggle")->GetComponent<Toggle>();
    EXPECT_TRUE(music->isOn());

    game.ClickOn("GameOverlayWindow/SettingsPanel/MusicToggle");
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(game.sound->musicPlaying());
    // The fallback of 1 is the opposite of the expected 0, so a setting that was never written
    // fails the check.
    EXPECT_EQ(Settings::GetInt("MUSIC_ON", 1), 0);
    EXPECT_FLOAT_EQ(game.sound->sources()[0]->volume(), 0);
    game.ClickOn("GameOverlayWindow/SettingsPanel/SoundToggle");
    EXPECT_EQ(Settings::GetInt("SOUND_ON", 1), 0);
    game.ClickOn("GameOverlayWindow/SettingsPanel/AdvertsToggle");
    // This key has the opposite sense to the two above: switching the toggle stores 1. The
    // fallback is 0 for the same reason as before.
    EXPECT_EQ(Settings::GetInt("ADS_OFF", 0), 1) << "the player turned adverts off";

    game.ClickOn("GameOverlayWindow/SettingsButton");
    game.RunFor(0.3f);
    EXPECT_FALSE(game.Find("GameOverlayWindow/SettingsPanel")->activeSelf()) << "a second press closes it";
    // The panel is opened a second time to see that opening does not reset the toggle to on.
    game.ClickOn("GameOverlayWindow/SettingsButton");
    game.RunFor(0.3f);
    EXPECT_FALSE(music->isOn()) << "it opens on what is stored";
}

// Where the overlay is drawn the pointer belongs to it, so that no tap reaches a building under it.
TEST_F(VillageOverlayTest, EveryResourcePanelTakesThePointerOnItsBarAndIcon) {
    for (const char* panel : {"GoldInfo", "ElixirInfo", "DiamondInfo"}) {
        // The empty part stands for the panel itself. The others give paths such as
        // GameOverlayWindow/GoldInfo/Bar.
        for (const char* part : {"", "/Bar", "/Icon"}) {
            std::string path = std::string("GameOverlayWindow/") + panel + part;
            game.MoveTo(game.CentreOf(path));
            EXPECT_TRUE(EventSystem::IsPointerOverUI()) << path;
        }
    }
    // The counter-check: without it the loop above would also pass if the pointer counted as over
    // the UI everywhere.
    game.MoveTo({640, 360});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "the middle of the screen is the village's";
}

// While open, the panel takes the pointer over the whole screen. The test follows one tap inside,
// one outside on top of another button, and finally the back button.
TEST_F(VillageOverlayTest, ATapOutsideTheOpenSettingsPanelClosesItAndGoesNoFurther) {
    GameObject* panel = game.Find("GameOverlayWindow/SettingsPanel");
    game.ClickOn("GameOverlayWindow/SettingsButton");
    game.RunFor(0.3f);
    ASSERT_TRUE(panel->activeSelf());
    game.ClickOn("GameOverlayWindow/SettingsPanel/MusicToggle");
    game.RunFor(0.3f);
    EXPECT_TRUE(panel->activeSelf()) << "a tap inside the panel keeps it open";

    game.MoveTo({640, 360});
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "while it is open, the village does not get the tap";
    int shops = 0;
    // The shop button is chosen on purpose, as a tap that got through would leave a visible trace:
    // a shop window in the list. The list is read right after the click.
    game.Click(game.CentreOf("GameOverlayWindow/ShopButton"));
    for (const std::string& name : game.windows()) shops += name == "ShopWindow";
    game.RunFor(0.3f);
    EXPECT_FALSE(panel->activeSelf()) << "a tap outside closes it";
    EXPECT_EQ(shops, 0) << "and presses nothing under it";
    game.MoveTo({640, 360});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "closed, it gives the village back its pointer";

    game.ClickOn("GameOverlayWindow/SettingsButton");
    game.RunFor(0.3f);
    ASSERT_TRUE(panel->activeSelf());
    // The back press is handed in as input of a single frame, so it can be answered once only.
    game.Frame([] { InputFeed::Back(); });
    game.RunFor(0.3f);
    EXPECT_FALSE(panel->activeSelf()) << "the back button closes it too";
    // The complete list shows that the one press was used up by the panel and did not also close
    // the overlay or open another window.
    EXPECT_EQ(game.windows(), (std::vector<std::string>{"SceneEnteringWindow", "GameOverlayWindow"}))
        << "and leaves the overlay";
}

// Checks both directions of the choice: the first troop is marked on entry, then the archer is
// picked, then the swordman again.
TEST(AttackOverlayTest, TheChosenTroopIsRaisedAndMarked) {
    GameUIWorld game;
    game.SettleTransition();
    game.scene->EnterAttackMode();
    game.SettleTransition();
    AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->SwordManCounter->text, "10x");
    EXPECT_EQ(overlay->ArcherCounter->text, "10x");
    // Both helpers measure anew at each call, because the buttons and the mark move with the
    // choice. Stored positions would be out of date after a click.
    auto mark = [&] { return game.CentreOf("AttackOverlayWindow/SelectionMark").x; };
    auto centre = [&](const char* b) { return game.CentreOf(std::string("AttackOverlayWindow/") + b); };
    EXPECT_EQ(overlay->markedUnit(), 0);
    EXPECT_NEAR(mark(), centre("SwordManButton").x, 0.5f);
    // A larger y means higher on the screen here, so the chosen button stands above the other.
    EXPECT_GT(centre("SwordManButton").y, centre("ArcherButton").y);

    game.Click(centre("ArcherButton"));
    EXPECT_EQ(game.scene->selectedUnit, 1);
    // The choice itself is set by the click, but the positions are measured after one more frame.
    game.Frame();
    EXPECT_NEAR(mark(), centre("ArcherButton").x, 0.5f);
    EXPECT_GT(centre("ArcherButton").y, centre("SwordManButton").y);
    game.Click(centre("SwordManButton"));
    EXPECT_EQ(game.scene->selectedUnit, 0);

    // The ribbon lies outside the buttons but must still take the pointer.
    game.MoveTo(game.CentreOf("AttackOverlayWindow/Ribbon"));
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a tap on the ribbon drops no troop";
}

TEST(ResultWindowTest, VictoryAndDefeatLooks) {
    GameUIWorld game(1280, 720, 1, false);
    struct Case {
        bool victory;
        const char* text;
        Color star;
    } cases[] = {{true, "<color=#FFF800FF>Victory</color>", {1, 1, 1, 1}},
                 {false, "<color=#FF0000FF>Defeat</color>", {0, 0, 0, 1}}};
    // Both outcomes get the same troop counts, so only the text and the star colour may differ.
    // The colour tags are part of the compared text.
    for (const Case& c : cases) {
        game.ui->ShowResultWindow(c.victory, 7, 2);
        ResultWindowScript* result = ResultWindowScript::instance.get();
        EXPECT_EQ(result->ResultText->text, c.text);
        for (Image* star : {result->StarLeft.get(), result->StarCentre.get(), result->StarRight.get()})
            EXPECT_EQ(star->color, c.star) << c.text;
        EXPECT_EQ(result->SwordManCounter->text, "7");
        EXPECT_EQ(result->ArcherCounter->text, "2");
        // The window is closed and a frame run before the next pass, so that the instance read
        // there belongs to the new result.
        game.ui->CloseAllWindows();
        game.Frame();
    }
}

// Real time and game time run at different speeds here on purpose. Each frame lasts 1/30 s on the
// clock but 1/60 s in the game, so a counter going by game time would show 60 instead of 30.
TEST(FPSCounterTest, ShowsFramesPerRealSecondEveryHalfSecond) {
    double now = 0;
    // The clock reads the local variable by reference. It is installed before the world and the
    // counter exist, so they run on it from their first frame.
    Time::SetRealtimeSource([&now] { return now; });
    GameUIWorld game(1280, 720, 1, false);
    auto* counter = GameObject::Create("FPS")->AddComponent<FPSCounter>();
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    counter->FPS = label;
    // The 31 frames cover about 1.03 s of real time, enough for the half-second interval to pass
    // twice.
    for (int i = 0; i < 31; ++i) {
        now += 1.0 / 30;  // the machine draws 30 frames a second of real time
        game.Frame(1.0f / 60);
    }
    EXPECT_EQ(counter->framesPerSec, 30);
    EXPECT_EQ(label->text, "30");
    // The source refers to a local variable, so it must be taken out before the test returns or
    // later tests would read a variable that is gone.
    Time::SetRealtimeSource({});
}

}  // namespace
