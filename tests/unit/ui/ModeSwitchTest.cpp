// Changing game mode: every window closes, the transition covers the switch, the village music
// starts at once under it and the raid is silent; the buttons of both overlays drive it.
#include <gtest/gtest.h>

#include "common/Common.h"
#include "ui/AttackOverlayWindowScript.h"
#include "unit/ui/GameUITestSupport.h"

using namespace gridhold;
using uitest::GameUIWorld;

namespace {

using Names = std::vector<std::string>;

class ModeSwitchTest : public ::testing::Test {
protected:
    GameUIWorld game;
    // Counts only sources that both play the music clip and loop. Each comparison adds 0 or 1, so
    // a result of 1 also rules out music started twice.
    int musicSources() {
        int n = 0;
        for (auto* s : game.sound->sources()) n += s->clip == game.sound->BGM && s->loop;
        return n;
    }
};

TEST_F(ModeSwitchTest, TheGameStartsInTheVillageThroughTheTransitionWithMusic) {
    // Checked before the test steps any frame, so the transition window and the music must already
    // be there once the world is built.
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow"}));
    EXPECT_EQ(musicSources(), 1) << "the music starts at once, under the transition";
    game.SettleTransition();
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::NORMAL);
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow", "GameOverlayWindow"}));
    EXPECT_TRUE(game.sound->musicPlaying());
}

TEST_F(ModeSwitchTest, AttackSilencesEverythingAndHomeStartsTheMusicAfresh) {
    game.SettleTransition();
    // Kept only to be compared with the later source. Entering the raid removes this one, so it
    // must not be dereferenced after the click.
    engine::AudioSource* villageMusic = game.sound->sources().at(0);
    game.ClickOn("GameOverlayWindow/AttackButton");
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow"})) << "all windows closed, the transition opened";
    EXPECT_TRUE(game.sound->sources().empty()) << "no music in a raid";
    // The mode changes only while the transition runs. Right after the click the windows and
    // sounds are already gone, but the scene is still the village until the frames below are
    // stepped.
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::NORMAL) << "the old world runs on under the cover";
    game.SettleTransition();
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::ATTACK);
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow", "AttackOverlayWindow"}));
    EXPECT_EQ(AttackOverlayWindowScript::instance->SwordManCounter->text, "10x");
    EXPECT_FALSE(game.sound->musicPlaying());

    game.ClickOn("AttackOverlayWindow/HomeButton");
    // Counted before the transition settles: the music starts with the click, not with the
    // village's return.
    EXPECT_EQ(musicSources(), 1);
    EXPECT_NE(game.sound->sources().at(0), villageMusic) << "a new source: the music from its beginning";
    game.SettleTransition();
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::NORMAL);
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow", "GameOverlayWindow"}));
}

TEST_F(ModeSwitchTest, NextLoadsAnotherRaidThroughANewTransition) {
    game.SettleTransition();
    game.scene->EnterAttackMode();
    game.SettleTransition();
    // A handle, not an address: the new window may well be allocated where the old one was.
    engine::Handle<AttackOverlayWindowScript> first = AttackOverlayWindowScript::instance.get();
    // Marks the first raid's window. A window that was reused would still show "3x", so the "10x"
    // at the end proves a new one with its own counter.
    first->SwordManCounter->text = "3x";
    game.ClickOn("AttackOverlayWindow/NextButton");
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow"}));
    game.SettleTransition();
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::ATTACK);
    EXPECT_FALSE(first) << "the first raid's window is gone";
    ASSERT_TRUE(AttackOverlayWindowScript::instance);
    EXPECT_EQ(AttackOverlayWindowScript::instance->SwordManCounter->text, "10x") << "a fresh army";
    EXPECT_TRUE(game.sound->sources().empty());
}

TEST_F(ModeSwitchTest, TheResultWindowReturnsHome) {
    game.SettleTransition();
    game.scene->EnterAttackMode();
    game.SettleTransition();
    game.ui->ShowResultWindow(true, 4, 5);
    // Steps 18 frames, as 0.3 s at 60 frames a second, so the result window has been through some
    // updates before its button is clicked.
    game.RunFor(0.3f);
    game.ClickOn("ResultWindow/Panel/ReturnHomeButton");
    // The raid has no sources of its own, so the one counted here was started by the button,
    // before the village is back.
    EXPECT_EQ(musicSources(), 1);
    game.SettleTransition();
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::NORMAL);
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow", "GameOverlayWindow"}));
}

}  // namespace
