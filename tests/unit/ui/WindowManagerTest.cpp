// The window manager: windows as fresh copies under the container, two shows giving two windows,
// CloseAllWindows skipping windows that closed on their own, the shop sound, the result data
// landing in the new window, HideItemOptions, and the scene transition's single call back (at once
// behind the cover for the opening one, after a fade-in for later ones).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "ui/ItemOptionsWindowScript.h"
#include "ui/ResultWindowScript.h"
#include "ui/SceneEnteringWindowScript.h"
#include "ui/ShopWindowScript.h"
#include "unit/ui/GameUITestSupport.h"

using namespace engine;
using namespace gridhold;
using uitest::GameUIWorld;

namespace {

class WindowManagerTest : public ::testing::Test {
protected:
    GameUIWorld game{1280, 720, 1, false};  // no scene manager: only the windows
    using Names = std::vector<std::string>;
};

// The list of instances is emptied within CloseAllWindows, while the windows themselves go in the
// frame after it.
TEST_F(WindowManagerTest, ShowingTwiceGivesTwoWindowsUnderTheContainerAndCloseAllClosesBoth) {
    WindowScript* first = game.ui->ShowWindow(game.ui->ShopWindow);
    WindowScript* second = game.ui->ShowWindow(game.ui->ShopWindow);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform().parent(), &game.ui->WindowsContainer->transform());
    EXPECT_EQ(first->GetComponent<RectTransform>()->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(game.windows(), (Names{"ShopWindow", "ShopWindow"}));

    // Handles turn false when their object is destroyed. The plain pointers would dangle after the
    // frame and could not be tested.
    Handle<WindowScript> firstHandle(first), secondHandle(second);
    game.ui->CloseAllWindows();
    EXPECT_TRUE(game.ui->_windowInstances.empty());
    game.Frame();
    EXPECT_FALSE(firstHandle || secondHandle) << "both are gone";
}

TEST_F(WindowManagerTest, AWindowClosedOnItsOwnIsSkippedByCloseAll) {
    game.ui->ShowShopWidow();
    game.ui->ShowBuildersBusyWindow();
    // Gives the notice time to finish opening before its button is clicked by position.
    game.RunFor(0.3f);
    game.ClickOn("BuildersBusyWindow/Notice/CloseButton");
    game.Frame();
    EXPECT_EQ(game.windows(), (Names{"ShopWindow"}));
    ASSERT_EQ(game.ui->_windowInstances.size(), 2u) << "the dead entry stays until CloseAllWindows";
    // Captured from here on, so the last check proves that CloseAllWindows passes over the dead
    // entry without a word in the log.
    LogCapture log;
    game.ui->CloseAllWindows();
    game.Frame();
    EXPECT_TRUE(game.windows().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WindowManagerTest, TheShopOpensWithTheTap2Sound) {
    game.ui->ShowShopWidow();
    ASSERT_EQ(game.sound->sources().size(), 1u);
    EXPECT_EQ(game.sound->sources()[0]->clip, game.sound->Tap2);
    EXPECT_FALSE(game.sound->sources()[0]->loop);
    game.RunFor(0.5f);
    EXPECT_TRUE(game.sound->sources().empty()) << "a one-shot";
}

TEST_F(WindowManagerTest, ResultDataLandsInTheWindowJustOpened) {
    game.ui->ShowResultWindow(true, 3, 4);
    // The static instance moves on to the newest result window, so the older one has to be picked
    // up before the second show. Its counter must still read 3 afterwards: the second result may
    // not be written into the first window.
    ResultWindowScript* older = ResultWindowScript::instance.get();
    game.ui->ShowResultWindow(false, 10, 10);
    ResultWindowScript* newer = ResultWindowScript::instance.get();
    ASSERT_NE(older, newer);
    EXPECT_EQ(older->SwordManCounter->text, "3");
    EXPECT_EQ(newer->SwordManCounter->text, "10");
    EXPECT_EQ(newer->ArcherCounter->text, "10");
}

TEST_F(WindowManagerTest, HideItemOptionsPopsTheWindowOutOrDoesNothing) {
    game.ui->HideItemOptions();  // none open: nothing happens
    game.ui->ShowItemOptions();
    ASSERT_EQ(ItemOptionsWindowScript::instance.get(), nullptr) << "it registers only in the game scene";
    // This world has no scene manager, so instance stays null and CloseAllWindows is what takes
    // the window away.
    game.ui->CloseAllWindows();
    game.Frames(30);
    EXPECT_TRUE(game.windows().empty());
}

TEST_F(WindowManagerTest, TheOpeningTransitionShowsOnlyTheCoverUntilTheSceneStandsBehindIt) {
    int calls = 0;
    bool hiddenAtCall = false;
    game.ui->ShowSceneEnteringWindow([&] {
        ++calls;
        // Read inside the call back, because by the end of the same frame the cover has begun to
        // fade and the answer is false again.
        hiddenAtCall = game.ui->WorldHiddenByTransition();
    });
    auto* window = game.world.Find("SceneEnteringWindow")->GetComponent<SceneEnteringWindowScript>();
    EXPECT_TRUE(game.ui->WorldHiddenByTransition()) << "nothing shows before the first frame is drawn";
    EXPECT_EQ(calls, 0) << "the switch point waits for the first frame";
    game.Frame();
    EXPECT_EQ(calls, 1) << "no fade-in: the scene is built on the first frame";
    EXPECT_TRUE(hiddenAtCall);
    // Opened covered, with nothing behind it to hide: the frame that builds the scene is a step into the fade.
    EXPECT_FALSE(game.ui->WorldHiddenByTransition()) << "the frame that built the scene shows it through the fading cover";
    // Together the two bounds say that the fade has taken one small step: it has started, but the
    // cover is still nearly opaque.
    EXPECT_GT(window->Cover->alpha, 0.9f);
    EXPECT_LT(window->Cover->alpha, 1.0f);
    const float firstStep = window->Cover->alpha;
    game.Frame();
    EXPECT_LT(window->Cover->alpha, firstStep) << "and fades on";
    // The margin of 0.05 s carries the run past the end of the fade; the count is then checked
    // again, as a finished fade must not call back a second time.
    game.RunFor(SceneEnteringWindowScript::kUncoverSeconds + 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(window->covering());
    EXPECT_FALSE(window->Cover->gameObject().activeSelf()) << "the cover is gone once faded";
}

TEST_F(WindowManagerTest, ALaterTransitionFadesInAndCallsBackOnceWhileTheScreenIsCovered) {
    // Uses up the opening transition, which skips the fade-in, so that the next one counts as a
    // later one.
    game.ui->ShowSceneEnteringWindow({});  // the opening one
    game.SettleTransition();
    game.ui->CloseAllWindows();
    int calls = 0;
    // A value no cover can have, so a call back that never came is not mistaken for one at alpha
    // 0.
    float alphaAtCall = -1;
    game.ui->ShowSceneEnteringWindow([&] {
        ++calls;
        auto* window = game.world.Find("SceneEnteringWindow")->GetComponent<SceneEnteringWindowScript>();
        alphaAtCall = window->Cover->alpha;
    });
    game.Frame();  // the closed windows go
    // Looked up only after that frame, because until then the closed opening transition could be
    // found under the same name.
    auto* window = game.world.Find("SceneEnteringWindow")->GetComponent<SceneEnteringWindowScript>();
    EXPECT_TRUE(window->covering()) << "it takes the pointer from the start";
    EXPECT_FALSE(game.ui->WorldHiddenByTransition()) << "the old scene shows while the cover fades in";
    // Stops just short of full cover, where the call back must not have come yet; the next 0.1 s
    // carries the fade over that point.
    game.RunFor(SceneEnteringWindowScript::kCoverSeconds - 0.05f);
    EXPECT_EQ(calls, 0);
    game.RunFor(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(alphaAtCall, 1);
    game.RunFor(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(window->covering()) << "uncovered, the world takes the pointer again";
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow"})) << "it stays until the next CloseAllWindows";
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(WindowManagerTest, TheTransitionDrawsAboveWindowsOpenedAfterIt) {
    // The overlay is opened from the call back, so it is created after the transition. The list of
    // windows keeps that order, while the sorted canvases must put the transition last, which is
    // on top.
    game.ui->ShowSceneEnteringWindow([this] { game.ui->ShowGameOverlayWindow(); });
    game.RunFor(0.4f);
    std::vector<Canvas*> canvases = Canvas::SortedCanvases();
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases.back()->gameObject().name(), "SceneEnteringWindow");
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow", "GameOverlayWindow"}));
}

TEST_F(WindowManagerTest, AWindowWithoutATemplateIsReportedNotBuilt) {
    LogCapture log;
    // A template with a name but nothing to build the window from.
    engine::Template none{"Missing", {}};
    EXPECT_EQ(game.ui->ShowWindow(none), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No template for the window Missing"));
    int calls = 0;
    // Replaces the manager's own template, so the transition cannot be shown. The call back must
    // then run within the call itself, as no frame follows before the check.
    game.ui->SceneEnteringWindow = none;
    game.ui->ShowSceneEnteringWindow([&calls] { ++calls; });
    EXPECT_EQ(calls, 1) << "without a transition the change of scene still happens";
}

}  // namespace

namespace {

// The back button (Escape on a desktop) closes one window a press, the top one first; the
// overlay and the transition underneath stay, and the result window's way out is home.
TEST(BackButtonTest, ClosesTheTopWindowFirstAndNeverTheOverlay) {
    GameUIWorld game;
    // Once the opening transition is over, the transition window and the overlay are what is left;
    // this pair is the resting state every later check returns to.
    game.SettleTransition();
    using Names = std::vector<std::string>;
    const Names village{"SceneEnteringWindow", "GameOverlayWindow"};
    // The first frame delivers the key press, the second lets the closed window go, so the list of
    // windows can be compared right after.
    auto back = [&] {
        game.Frame([] { InputFeed::Back(); });
        game.Frame();
    };
    game.ui->ShowShopWidow();
    game.ui->ShowBuildersBusyWindow();
    back();
    EXPECT_EQ(game.windows(), (Names{village[0], village[1], "ShopWindow"})) << "the notice on top goes first";
    back();
    EXPECT_EQ(game.windows(), village);
    // Pressed twice, so that neither of the two remaining windows can be closed by a repeated
    // press.
    back();
    back();
    EXPECT_EQ(game.windows(), village) << "with no window open nothing happens";

    game.ui->ShowResultWindow(true, 3, 4);
    back();
    EXPECT_EQ(game.windows(), (Names{"SceneEnteringWindow"})) << "back from the result is the way home";
    // The overlay comes back only in the course of the way home, so the transition has to run out
    // before the village is compared.
    game.SettleTransition();
    EXPECT_EQ(game.windows(), village);
    EXPECT_EQ(game.scene->gameMode, Common::GameMode::NORMAL);
}

}  // namespace
