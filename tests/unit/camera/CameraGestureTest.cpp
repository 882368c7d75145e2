// The tap, drag and pan state machine of the camera manager, fed with synthetic pointer frames:
// which release is a tap, when a press becomes an item drag, when it becomes a pan, and what the
// UI swallows.
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "unit/camera/CameraTestFixture.h"

namespace gridhold::testing {
namespace {

using engine::Vector2;
using engine::Vector3;
using Events = std::vector<std::string>;

// Gives each test one item, the hut, not yet selected. The tests compare the fixture's list of
// events and read the ground points from the records that came with them.
class CameraGestureTest : public CameraTestFixture {
protected:
    void SetUp() override {
        CameraTestFixture::SetUp();
        // Two cells wide from cell 20, so the footprint spans 20 to 22 and its centre is at 21,
        // the point onHut returns.
        hut = Item("hut", 20, 20, 2);
        hut->SetEnabled(false);  // only its presence on the object matters to the gestures
    }
    // The centre of the hut's footprint on the ground.
    Vector3 onHut() const { return {21, 0, 21}; }
    // Selects the hut by a real tap, then empties both lists so that records[0] belongs to the
    // test's own first event. It relies on the hut being in view and not covered by UI.
    void Select() {
        Tap(onHut());
        ASSERT_EQ(events, (Events{"tap:hut"}));
        events.clear();
        records.clear();
    }

    BaseItemScript* hut = nullptr;
};

TEST_F(CameraGestureTest, APressOnAnUnselectedItemThatMovesTwoUnitsPansAndItsReleaseIsNoTap) {
    Vector3 before = cameraPosition();
    Vector2 end = PressAndMove(onHut(), {2, 0, 0}, 8);
    EXPECT_TRUE(manager->isPanningSceneStarted());
    // The camera stays still until the pointer has gone about one unit, so only around half of the
    // two units shows up as camera movement.
    EXPECT_GT(Vector3::Distance(cameraPosition(), before), 0.5f);
    Release(end);
    EXPECT_EQ(events, Events{}) << "no drag (not selected) and no tap (the pan swallowed it)";
    EXPECT_EQ(manager->selectedBaseItem(), nullptr);
}

TEST_F(CameraGestureTest, ADragStartsOnTheSelectedItemAtTwoTenthsOfAUnit) {
    Select();
    Vector3 before = cameraPosition();
    Vector2 start = Window(onHut());
    Press(start);
    MoveTo(Window(onHut() + Vector3{0.1f, 0, 0}));
    EXPECT_EQ(events, Events{}) << "below the drag threshold";

    MoveTo(Window(onHut() + Vector3{0.25f, 0, 0}));
    ASSERT_EQ(events, (Events{"dragstart:hut", "drag:hut"}));
    EXPECT_EQ(records[0], records[1]) << "the first drag frame passes one record to both events";
    EXPECT_NEAR(records[0]->point.x, 21.25f, 1e-3f);
    EXPECT_NEAR(records[0]->point.z, 21, 1e-3f);
    EXPECT_TRUE(manager->isDraggingBaseItem());

    MoveTo(Window(onHut() + Vector3{0.6f, 0, 0.3f}));
    // At 0.05 units from the press point this move sends no drag event, so the two moves add just
    // one, from the move to 0.6. The distance is measured from the press, not from the last
    // position.
    MoveTo(Window(onHut() + Vector3{0.05f, 0, 0}));  // back within reach of the press point
    EXPECT_EQ(events, (Events{"dragstart:hut", "drag:hut", "drag:hut"}));
    EXPECT_TRUE(manager->isDraggingBaseItem()) << "the drag stays in progress until release";

    // Released on the hut at the press point, where a release without a drag would count as a tap.
    Release(start);
    EXPECT_EQ(events, (Events{"dragstart:hut", "drag:hut", "drag:hut", "dragstop:none"}))
        << "no tap and no ground tap on the release that ends a drag";
    // The stop event carries no record, unlike the start and drag events.
    EXPECT_EQ(records.back(), nullptr);
    EXPECT_EQ(cameraPosition(), before) << "a drag never pans";
    EXPECT_EQ(manager->selectedBaseItem(), hut);
}

// A single frame crosses both the drag threshold of 0.2 and the pan threshold of one unit, so the
// order in which they are tested decides; the drag must win.
TEST_F(CameraGestureTest, AFastMoveOffTheSelectedItemDragsInsteadOfPanning) {
    Select();
    Vector3 before = cameraPosition();
    PressAndMove(onHut(), {2, 0, 0}, 1);
    EXPECT_EQ(events, (Events{"dragstart:hut", "drag:hut"}));
    EXPECT_EQ(cameraPosition(), before);
    EXPECT_FALSE(manager->isPanningSceneStarted());
}

TEST_F(CameraGestureTest, ADragNeedsTheItemSelectedFirst) {
    // Half a unit lies between the two thresholds: far enough to drag a selected item, too short
    // to pan.
    Vector2 end = PressAndMove(onHut(), {0.5f, 0, 0}, 2);
    EXPECT_EQ(events, Events{}) << "a press on an unselected item drags nothing";
    Release(end);
    EXPECT_EQ(events, (Events{"tap:hut"})) << "a release that ended neither pan nor drag is a tap";
}

TEST_F(CameraGestureTest, ATapOnTheGroundClearsTheSelectionAndCarriesTheGroundPoint) {
    Select();
    Tap({5, 0, 8});
    ASSERT_EQ(events, (Events{"ground"}));
    EXPECT_NEAR(records[0]->point.x, 5, 1e-3f);
    EXPECT_NEAR(records[0]->point.y, 0, 1e-3f);
    EXPECT_NEAR(records[0]->point.z, 8, 1e-3f);
    EXPECT_EQ(manager->selectedBaseItem(), nullptr);

    events.clear();
    // The same movement drags the hut when it is selected, so the empty list shows that the
    // selection is what is missing.
    PressAndMove(onHut(), {0.5f, 0, 0}, 2);
    EXPECT_EQ(events, Events{}) << "the selection is gone, so no drag";
}

TEST_F(CameraGestureTest, TheSelectionSurvivesAPan) {
    Select();
    // Starts on open ground away from the hut; a press on the selected hut would drag it instead.
    Vector2 end = PressAndMove({10, 0, 14}, {0, 0, 3}, 6);
    EXPECT_TRUE(manager->isPanningSceneStarted());
    Release(end);
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(manager->selectedBaseItem(), hut);
    Hold();  // the glide may move the camera a little more; where the hut shows is measured after it
    // Bounded, so a glide that failed to die down cannot hang the test. The window point of the
    // hut is computed from the camera, so it has to be taken once the view rests.
    for (int i = 0; i < 200 && manager->panVelocity() != Vector3{}; ++i) Hold();

    PressAndMove(onHut(), {0.5f, 0, 0}, 2);
    // The movement comes in two parts, at 0.25 and 0.5 units, both past the drag threshold: the
    // first gives the start and a drag, the second another drag.
    EXPECT_EQ(events, (Events{"dragstart:hut", "drag:hut", "drag:hut"})) << "the next press on it drags it";
}

TEST_F(CameraGestureTest, AMoveUnderOneUnitIsATapAndTheCameraStays) {
    Vector3 before = cameraPosition();
    Vector2 end = PressAndMove({10, 0, 10}, {0.9f, 0, 0}, 3);
    Release(end);
    ASSERT_EQ(events, (Events{"ground"}));
    EXPECT_EQ(cameraPosition(), before);
    // The record holds the point of the release, 10 + 0.9, not the point of the press.
    EXPECT_NEAR(records[0]->point.x, 10.9f, 1e-3f);
}

TEST_F(CameraGestureTest, APanKeepsTheGroundPointUnderThePointerFromTheFrameAfterTheThreshold) {
    Vector3 from{15, 0, 15};
    // Measured once, before the camera moves. The projection is orthographic, so the same window
    // step covers the same ground distance wherever the view is.
    Vector2 start = Window(from), step = (Window(from + Vector3{0.4f, 0, 0.4f}) - start);
    Vector3 before = cameraPosition();
    Press(start);
    Vector2 at = start;
    for (int i = 1; i <= 2; ++i) {  // 0.57 and 1.13 units: the second crosses the threshold
        at = at + step;
        MoveTo(at);
        EXPECT_EQ(cameraPosition(), before) << "frame " << i;
    }
    ASSERT_TRUE(manager->isPanningSceneStarted());
    // Taken on the frame that crosses the threshold, as the pan holds on to this point and not to
    // the one first pressed.
    Vector3 anchor = GroundAt(at);
    for (int i = 0; i < 5; ++i) {
        at = at + step;
        MoveTo(at);
        Vector3 under = GroundAt(at);
        EXPECT_NEAR(under.x, anchor.x, 1e-3f);
        EXPECT_NEAR(under.z, anchor.z, 1e-3f);
    }
    // Five steps of 0.57 units carry the camera about 2.8 units.
    EXPECT_GT(Vector3::Distance(cameraPosition(), before), 2);
}

TEST_F(CameraGestureTest, AReleaseOverTheUIDoesNothingButADragThatBeganGoesOnOverIt) {
    // A panel over the left 400 pixels of the window.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", &canvas->transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    // Anchors and pivot in one corner make sizeDelta the plain size in pixels, here the full
    // height of the window.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {400, 720};
    panel->AddComponent<engine::Image>();
    Frame();

    // Move the hut's screen place under the panel: put the camera so that it shows at x = 200.
    Vector2 hutPixel = Window(onHut());
    // The view is 2 * 10 units high over 720 pixels, so a pixel is 1/36 unit. Moving the camera
    // right by the hut's distance from x = 200 shifts the hut left by that many pixels.
    cam->transform().SetLocalPosition(cameraPosition() + cam->transform().right() * ((hutPixel.x - 200) * 2 * 10 / 720));
    ASSERT_NEAR(Window(onHut()).x, 200, 1);
    Tap(onHut());
    EXPECT_EQ(events, Events{}) << "the tap lands on the panel";
    EXPECT_EQ(manager->selectedBaseItem(), nullptr);

    // Select it from outside the panel, then drag it into the panel.
    cam->transform().SetLocalPosition(cameraPosition() - cam->transform().right() * (400 * 2 * 10.0f / 720));
    // The camera went left by 400 pixels' worth, about 11.1 units, so the hut shows near x = 600,
    // clear of the panel.
    Select();
    // About 8.5 units to the left on screen, or 305 pixels: from 600 the four moves reach roughly
    // 524, 447, 371 and 295, so the last two are over the panel and must still send drag events.
    Vector2 end = PressAndMove(onHut(), Vector3{-1, 0, 1} * 6, 4);
    ASSERT_LT(end.x, 400);
    EXPECT_EQ(events, (Events{"dragstart:hut", "drag:hut", "drag:hut", "drag:hut", "drag:hut"}));
    Release(end);
    EXPECT_EQ(events.back(), "dragstop:none") << "the drag keeps its input over the UI to the end";
}

}  // namespace
}  // namespace gridhold::testing
