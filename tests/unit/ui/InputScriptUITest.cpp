// "ui NAME" in input scripts: the pointer goes to the centre of the shown part of the UI object of
// that name (what a scroll area clips away is not shown), the topmost one when names repeat, and
// a name that is not on screen stops the script with an error that names it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/InputScript.h"
#include "engine/ui/Canvas.h"
#include "unit/ui/UITestSupport.h"

using namespace engine;

namespace {

// Each test gets its own 1280 x 720 interface and fills it with named boxes. Some tests resolve a
// name directly through Where; others parse a script and step it, calling Input::BeginFrame before
// each RunFrame, then read the pointer and button from the static Input.
class InputScriptUITest : public ::testing::Test {
protected:
    // Builds a UI point by hand and resolves it without a script. An empty result means that
    // nothing of that name is shown.
    std::optional<Vector2> Where(const std::string& name) {
        InputScript::Point point;
        point.kind = InputScript::Point::Kind::UI;
        point.name = name;
        return InputScript::ToWindow(point);
    }
    uitest::UIWorld ui{1280, 720};
};

TEST_F(InputScriptUITest, PointsAtTheCentreOfTheShownPartWithATopLeftOrigin) {
    ui.Box("Button", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 40});  // x 100..300, y 50..90 from below
    auto at = Where("Button");
    ASSERT_TRUE(at);
    // Boxes are placed with y counted from below, but window points count from the top: the centre
    // at 50 + 20 = 70 from below is 650 here.
    EXPECT_EQ(*at, (Vector2{200, 720 - 70}));

    RectTransform* view = ui.Box("View", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {200, 100});
    // The mask is what makes the view clip its children. Without it the whole of HalfHidden would
    // count and its centre would be at x = 600.
    view->gameObject().AddComponent<RectMask>();
    ui.Box("HalfHidden", &view->gameObject(), {0, 0}, {0, 0}, {0, 0}, {150, 10}, {100, 80});  // x 550..650 of the view's 400..600
    auto half = Where("HalfHidden");
    ASSERT_TRUE(half) << "half of it is in the view";
    // Only x 550..600 is shown, so the centre is 575. In y the box spans 310..390 and lies wholly
    // inside the view, which gives 350 from below.
    EXPECT_EQ(*half, (Vector2{575, 720 - 350}));
    // It starts at x = 400 + 260 = 660, past the view's right edge at 600, so no part of it is
    // left to point at.
    ui.Box("ScrolledAway", &view->gameObject(), {0, 0}, {0, 0}, {0, 0}, {260, 10}, {100, 80});
    EXPECT_FALSE(Where("ScrolledAway"));
}

TEST_F(InputScriptUITest, TakesTheTopmostOfEqualNamesAndSkipsHiddenOnes) {
    ui.Box("Close", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    ui.Box("Close", nullptr, {0, 0}, {0, 0}, {0, 0}, {500, 100}, {50, 50});
    RectTransform* hidden = ui.Box("Close", nullptr, {0, 0}, {0, 0}, {0, 0}, {900, 100}, {50, 50});
    // This box was added last and would otherwise win, with its centre at x = 925.
    hidden->gameObject().SetActive(false);
    auto at = Where("Close");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, 525) << "the one drawn last, among those shown";
}

TEST_F(InputScriptUITest, TapsTheObjectAndStopsAtANameThatIsNotThere) {
    ui.Box("Shop", nullptr, {0, 0}, {0, 0}, {0, 0}, {1000, 20}, {100, 100});
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("tap ui Shop\nframes 1\ntap ui Nowhere\nframes 1\nquit\n", error)) << error;
    Input::BeginFrame();
    script.RunFrame({[](const std::string&) {}, [](const std::string&) {}});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Input::mousePosition counts y from below, unlike the window point from ToWindow, so the
    // centre is 20 + 50 = 70 with no flip.
    EXPECT_EQ(Input::mousePosition(), (Vector3{1050, 70, 0}));
    // The limit of three frames keeps the test from hanging if the script neither fails nor ends.
    for (int i = 0; i < 3 && !script.quitRequested(); ++i) {
        Input::BeginFrame();
        script.RunFrame({[](const std::string&) {}, [](const std::string&) {}});
    }
    EXPECT_TRUE(script.failed());
    EXPECT_TRUE(script.quitRequested()) << "the run ends";
    // Script lines count from 1, and the "frames" lines count too.
    EXPECT_EQ(script.error(), "line 3: no UI object named 'Nowhere' is on screen");
}

TEST_F(InputScriptUITest, ParsesUIPointsEverywhereAPointGoes) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("press ui A\nmove ui B\nrelease ui C\ndrag ui A ui B 4\n", error)) << error;
    EXPECT_EQ(script.commands()[0].point.name, "A");
    EXPECT_EQ(script.commands()[3].point.kind, InputScript::Point::Kind::UI);
    // A drag becomes more than one command: the one at index 3 holds its start and the next one
    // leads to its end.
    EXPECT_EQ(script.commands()[4].point.name, "B") << "the drag's end";
    EXPECT_FALSE(script.Parse("tap ui\n", error));
    EXPECT_EQ(error, "line 1: bad arguments for 'tap'");
}

TEST_F(InputScriptUITest, UntilUIWaitsWhileTheObjectIsHiddenThenGoesOn) {
    RectTransform* shop = ui.Box("Shop", nullptr, {0, 0}, {0, 0}, {0, 0}, {1000, 20}, {100, 100});
    shop->gameObject().SetActive(false);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("until ui Shop\ntap ui Shop\n", error)) << error;
    // One step of input and script, in the order the other tests use: the new input frame begins
    // first, so that a press made by the script is still there to be read afterwards.
    auto frame = [&] {
        Input::BeginFrame();
        script.RunFrame({[](const std::string&) {}, [](const std::string&) {}});
    };
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the shop is not shown yet";
    EXPECT_FALSE(script.failed()) << "waiting for an object is not an error";
    shop->gameObject().SetActive(true);
    // A single frame is enough for both lines: once the wait is met, the script goes on to the tap
    // within the same frame.
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "tapped on the frame it showed";
    EXPECT_EQ(Input::mousePosition(), (Vector3{1050, 70, 0}));
}

}  // namespace
