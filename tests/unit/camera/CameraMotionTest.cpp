// Camera motion: the glide after a pan, two-finger pans, pinch and wheel zoom with the soft band,
// the clamp to the bound (and that the bound lets the whole grid be seen), the shake, and pans or
// pinches whose rays miss the ground.
#include <cmath>
#include <ostream>

#include "camera/CameraBoundScript.h"
#include "engine/Random.h"
#include "unit/camera/CameraTestFixture.h"

namespace gridhold::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

class CameraMotionTest : public CameraTestFixture {
protected:
    void Finger(const char* phase, int id, Vector2 at) {
        std::string p = phase;
        if (p == "down") engine::InputFeed::FingerDown(id, at.x, at.y);
        if (p == "move") engine::InputFeed::FingerMove(id, at.x, at.y);
        if (p == "up") engine::InputFeed::FingerUp(id, at.x, at.y);
    }
    engine::BoxCollider* groundCollider() const {
        return world.Find("GroundCollider")->GetComponent<engine::BoxCollider>();
    }
    // Puts two fingers down at a and b and moves both three steps, far enough to start a pan.
    void StartTwoFingerPan(Vector2& a, Vector2& b, Vector2 step) {
        Frame([&] {
            Finger("down", 0, a);
            Finger("down", 1, b);
        });
        for (int i = 0; i < 3; ++i) {
            a = a + step;
            b = b + step;
            Frame([&] {
                Finger("move", 0, a);
                Finger("move", 1, b);
            });
        }
    }
    // Screen pixels (bottom-left origin) of the bound's two corners.
    Vector3 Screen(Vector3 world) const { return cam->WorldToScreenPoint(world); }
};

TEST_F(CameraMotionTest, TheGlideShrinksEachFrameByTheFrameDeltaAndStopsBelowAFiftiethUnit) {
    const float dt = 0.05f;
    Vector2 at = Window({14, 0, 22});
    Press(at);
    Vector2 step = Window({14.5f, 0, 22.5f}) - at;  // 0.7 units per frame toward the top of the screen
    for (int i = 0; i < 4; ++i) MoveTo(at = at + step);
    ASSERT_TRUE(manager->isPanningSceneStarted());
    float lastPan = manager->panVelocity().Length();
    ASSERT_GT(lastPan, 0.5f);

    std::vector<float> moves;
    Vector3 previous = cameraPosition();
    auto glideFrame = [&](const std::function<void()>& feed) {
        Frame(feed, dt);
        moves.push_back(Vector3::Distance(cameraPosition(), previous));
        previous = cameraPosition();
    };
    glideFrame([at] { engine::InputFeed::MouseUp(at.x, at.y); });
    for (int i = 0; i < 5; ++i) glideFrame({});
    // A finger resting on the screen does not stop the glide (while the glide carries the ground
    // under it less than the pan threshold).
    glideFrame([at] { engine::InputFeed::MouseDown(at.x, at.y); });
    for (int i = 0; i < 2; ++i) glideFrame({});
    glideFrame([at] { engine::InputFeed::MouseUp(at.x, at.y); });
    for (int i = 0; i < 60; ++i) glideFrame({});

    const float factor = 1 - 2 * dt;
    float expected = lastPan;
    std::size_t i = 0;
    for (; i < moves.size() && expected >= 0.05f; ++i) {
        expected *= factor;
        ASSERT_NEAR(moves[i], expected, 1e-4f) << "glide frame " << i;
    }
    for (; i < moves.size(); ++i) EXPECT_EQ(moves[i], 0) << "after the glide ended, frame " << i;
    EXPECT_EQ(manager->panVelocity(), Vector3{});
}

TEST_F(CameraMotionTest, TwoFingersPanByTheirMidpointAndLiftingTheSecondMakesNoJump) {
    Vector2 a = Window({20, 0, 20}), b = Window({24, 0, 24});
    Vector2 step = Window({20.6f, 0, 19.4f}) - a;  // 0.85 units toward the screen's right per frame
    StartTwoFingerPan(a, b, step);
    ASSERT_TRUE(manager->isPanningSceneStarted());
    Vector3 anchor = GroundAt((a + b) * 0.5f);
    a = a + step;
    b = b + step;
    Frame([&] {
        Finger("move", 0, a);
        Finger("move", 1, b);
    });
    EXPECT_NEAR(Vector3::Distance(GroundAt((a + b) * 0.5f), anchor), 0, 1e-3f) << "the midpoint keeps its ground point";

    // Lifting the second finger re-anchors at the first: no jump, and the pan goes on at once.
    Vector3 beforeLift = cameraPosition();
    Frame([&] { Finger("up", 1, b); });
    EXPECT_NEAR(Vector3::Distance(cameraPosition(), beforeLift), 0, 1e-4f);
    Hold();  // the first frame with one finger anchors at it
    EXPECT_NEAR(Vector3::Distance(cameraPosition(), beforeLift), 0, 1e-4f);
    Vector3 underFinger = GroundAt(a);
    a = a + step;
    Frame([&] { Finger("move", 0, a); });
    EXPECT_TRUE(manager->isPanningSceneStarted());
    EXPECT_NEAR(Vector3::Distance(GroundAt(a), underFinger), 0, 1e-3f);
}

TEST_F(CameraMotionTest, LiftingTheFirstFingerEndsThePanAndTheOtherMustMoveAUnitAgain) {
    Vector2 a = Window({20, 0, 20}), b = Window({24, 0, 24});
    Vector2 step = Window({20.6f, 0, 19.4f}) - a;
    StartTwoFingerPan(a, b, step);
    ASSERT_TRUE(manager->isPanningSceneStarted());
    // A last creep of 0.03 units leaves too little speed for a glide.
    a = a + step * 0.035f;
    b = b + step * 0.035f;
    Frame([&] {
        Finger("move", 0, a);
        Finger("move", 1, b);
    });
    Frame([&] { Finger("up", 0, a); });
    EXPECT_FALSE(manager->isPanningSceneStarted()) << "no pointer counts as down in that frame";
    EXPECT_EQ(manager->panVelocity(), Vector3{});
    Vector3 rest = cameraPosition();
    Hold();  // the remaining finger counts afresh and anchors where it rests
    b = b + step;
    Frame([&] { Finger("move", 1, b); });
    EXPECT_EQ(cameraPosition(), rest) << "0.85 units is under the pan threshold";
    b = b + step;
    Frame([&] { Finger("move", 1, b); });
    EXPECT_TRUE(manager->isPanningSceneStarted());
}

TEST_F(CameraMotionTest, EveryWheelNotchZoomsByTheSameFactorAndTheSoftBandEasesBackInside) {
    struct Case {
        float size;
        float notches;
        float expected;
    };
    const float f = 2 * kDelta;
    const float k = CameraManager::kWheelZoomFactor;
    const Case cases[] = {
        {10, 1, 10 / k},                                   // away from the player: closer
        {10, -5, 10 * k * k * k * k * k},                  // toward the player: wider, every notch counted
        {20, 3, 20 / (k * k * k)},                         // a factor, not a step: the same share at any size
        {5.4f, 1, 5.4f / k + (5 - 5.4f / k) * f},          // into the lower band: eased toward 5
        {26, -1, 26 * k + (28 - 26 * k) * f},              // into the upper band: eased toward 28
        {20, -100, 30 + (28 - 30) * f},                    // never beyond 30
        {20, 100, 3 + (5 - 3) * f},                        // never below 3
        {4, 0, 4 + (5 - 4) * f},                           // left inside the band, the size drifts back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", notches " + std::to_string(c.notches));
        cam->orthographicSize = c.size;
        Frame([&] { engine::InputFeed::Wheel(c.notches); });
        EXPECT_NEAR(cam->orthographicSize, c.expected, 1e-4f * c.expected);
    }
    // The last case left the size inside the band: it keeps drifting back.
    for (int i = 0; i < 600; ++i) Hold();
    EXPECT_NEAR(cam->orthographicSize, 5, 1e-3f);
}

TEST_F(CameraMotionTest, TheWheelZoomsAboutTheGroundPointUnderThePointer) {
    const Vector3 ground{20, 0, 24};
    const Vector2 pointer = Window(ground);
    Frame([&] { engine::InputFeed::MouseMove(pointer.x, pointer.y); });
    for (float notches : {1.0f, 2.0f, -1.0f, -2.0f}) {
        SCOPED_TRACE(notches);
        Frame([&] { engine::InputFeed::Wheel(notches); });
        EXPECT_NEAR(Vector3::Distance(GroundAt(pointer), ground), 0, 1e-3f);
    }
    EXPECT_NEAR(cam->orthographicSize, 10, 1e-3f) << "three notches in and three out";
}

TEST_F(CameraMotionTest, SpreadingTwoFingersZoomsInUntilTheirGroundPointsAreBackAtTheStartDistance) {
    // Fingers 2 units either side of the screen centre, spread to where 3 units were at size 10.
    Vector3 centre = GroundAt({640, 360});
    Vector3 across{0.7071f, 0, -0.7071f};  // the screen's right on the ground
    Vector2 a = Window(centre - across * 2), b = Window(centre + across * 2);
    Frame([&] {
        Finger("down", 0, a);
        Finger("down", 1, b);
    });
    Vector2 a2 = Window(centre - across * 3), b2 = Window(centre + across * 3);
    Frame([&] {
        Finger("move", 0, a2);
        Finger("move", 1, b2);
    });
    EXPECT_NEAR(cam->orthographicSize, 10 + (4 - 6) / 2.0f, 1e-3f) << "start distance 4, now 6, screen ratio 1";
    for (int i = 0; i < 400; ++i) Hold();
    EXPECT_NEAR(cam->orthographicSize, 10 * 4.0f / 6, 1e-2f);
    EXPECT_FALSE(manager->isPanningSceneStarted()) << "the midpoint stayed put";

    // Lifting both ends the pinch; a new pinch starts from its own distance.
    Frame([&] {
        Finger("up", 0, a2);
        Finger("up", 1, b2);
    });
    float settled = cam->orthographicSize;
    Frame([&] {
        Finger("down", 0, a2);
        Finger("down", 1, b2);
    });
    EXPECT_NEAR(cam->orthographicSize, settled, 1e-4f);
}

TEST_F(CameraMotionTest, APanOrPinchWhoseGroundRayMissesChangesNothingThatFrame) {
    Vector2 at = Window({16, 0, 16});
    Vector2 step = Window({16.5f, 0, 16.5f}) - at;
    Press(at);
    for (int i = 0; i < 4; ++i) MoveTo(at = at + step);
    ASSERT_TRUE(manager->isPanningSceneStarted());
    Vector3 anchor = GroundAt(at);

    groundCollider()->SetEnabled(false);
    Vector3 before = cameraPosition();
    MoveTo(at = at + step);
    EXPECT_EQ(cameraPosition(), before);
    MoveTo(at = at + step);
    EXPECT_EQ(cameraPosition(), before);

    groundCollider()->SetEnabled(true);
    MoveTo(at);
    EXPECT_NEAR(Vector3::Distance(GroundAt(at), anchor), 0, 1e-3f) << "the pan picks up its anchor again";
    Release(at);
    for (int i = 0; i < 300 && manager->panVelocity() != Vector3{}; ++i) Hold();

    // A second finger arriving while the ground is missed is anchored once it is seen again.
    Vector2 a = Window({20, 0, 20}), b = Window({24, 0, 24});
    groundCollider()->SetEnabled(false);
    Frame([&] {
        Finger("down", 0, a);
        Finger("down", 1, b);
    });
    float size = cam->orthographicSize;
    Vector3 rest = cameraPosition();
    Frame([&] {
        Finger("move", 0, a + Vector2{-60, 0});
        Finger("move", 1, b + Vector2{60, 0});
    });
    EXPECT_EQ(cam->orthographicSize, size) << "no pinch on a missed ray";
    groundCollider()->SetEnabled(true);
    Hold();
    Hold();
    EXPECT_EQ(cameraPosition(), rest) << "no jump when the ground is seen again";
}

TEST_F(CameraMotionTest, ThePinchDividesByTheWholeScreenRatioAndAPortraitWindowCountsAsOne) {
    struct Case {
        int width, height, ratio;
    };
    for (const Case& c : {Case{1280, 720, 1}, Case{2560, 1080, 2}, Case{720, 1280, 1}, Case{1080, 1080, 1}}) {
        engine::Screen::Set(c.width, c.height, 1);
        auto* probe = engine::GameObject::Create("probe")->AddComponent<CameraManager>();
        EXPECT_EQ(probe->screenRatio, c.ratio) << c.width << "x" << c.height;
    }
}

TEST_F(CameraMotionTest, TheBoundCornersFollowItsObject) {
    CameraBoundScript* bound = CameraBoundScript::instance.get();
    Vector3 corner = bound->Corners()[0];
    EXPECT_NEAR(Vector3::Distance(corner, {0, 0, 0}), 0, 1e-4f) << "the bound is the grid";
    bound->transform().SetLocalPosition(bound->transform().localPosition() + Vector3{3, 0, 1});
    EXPECT_EQ(bound->Corners()[0], corner) << "not before the frame's updates have run";
    Hold();
    EXPECT_NEAR(bound->Corners()[0].x, corner.x + 3, 1e-4f);
    EXPECT_NEAR(bound->Corners()[0].z, corner.z + 1, 1e-4f);
}

TEST_F(CameraMotionTest, TwoShakesApartLastUntilHalfASecondAfterTheSecondAndEndWhereTheyBegan) {
    const float dt = 0.05f;
    engine::Random::InitState(4);
    Vector3 rest = manager->transform().localPosition();
    manager->ShakeCamera(0.5f, 0.5f);
    bool moved = false;
    for (int i = 0; i < 4; ++i) {  // 0.2 s
        Frame({}, dt);
        float offset = Vector3::Distance(manager->transform().localPosition(), rest);
        EXPECT_LE(offset, 0.5f + 1e-4f);
        moved = moved || offset > 0;
    }
    EXPECT_TRUE(moved);
    manager->ShakeCamera(0.5f, 0.5f);
    int frames = 0;
    while (manager->isShaking() && frames < 100) {
        Frame({}, dt);
        ++frames;
    }
    // The last shaken frame is 0.5 s after the second call; the frame after it puts the camera back.
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(manager->transform().localPosition(), rest);
}

TEST_F(CameraMotionTest, APanAndItsGlideGoOnThroughAShakeAndTheCameraEndsWhereItWouldWithout) {
    // The same finger movement twice, once calm and once with a building falling as it starts:
    // the camera under the rig moves exactly alike (pan, then glide past the end of the shake),
    // and only the rig trembles.
    const Vector3 home = cameraPosition();
    const Vector3 rigAtRest = manager->transform().localPosition();
    bool trembled = false;
    auto play = [&](bool shake) {
        cam->transform().SetLocalPosition(home);
        if (shake) manager->ShakeCamera(0.5f, 0.5f);
        std::vector<Vector3> path;
        auto frame = [&](const std::function<void()>& feed) {
            Frame(feed);
            path.push_back(cameraPosition());
            trembled = trembled || manager->transform().localPosition() != rigAtRest;
        };
        Vector2 at{500, 400};
        frame([at] {
            engine::InputFeed::MouseMove(at.x, at.y);
            engine::InputFeed::MouseDown(at.x, at.y);
        });
        for (int i = 0; i < 8; ++i) {
            at = at + Vector2{30, -6};
            frame([at] { engine::InputFeed::MouseMove(at.x, at.y); });
        }
        frame([at] { engine::InputFeed::MouseUp(at.x, at.y); });
        for (int i = 0; i < 40; ++i) frame({});
        for (int i = 0; i < 300 && manager->panVelocity() != Vector3{}; ++i) Hold();
        return path;
    };
    const std::vector<Vector3> calm = play(false);
    ASSERT_FALSE(trembled);
    ASSERT_GT(Vector3::Distance(calm.back(), home), 3) << "the finger panned the view";
    const std::vector<Vector3> shaken = play(true);
    EXPECT_TRUE(trembled);
    EXPECT_FALSE(manager->isShaking());
    EXPECT_EQ(manager->transform().localPosition(), rigAtRest);
    ASSERT_EQ(shaken.size(), calm.size());
    for (std::size_t i = 0; i < shaken.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(shaken[i], calm[i]), 0, 1e-4f) << "frame " << i;
}

// Two fingers pinch, then one of them is lifted while the other stays down and moves on.
struct LiftCase {
    const char* name;
    int lifted;  // the finger lifted: 0 (the first down) or 1
};

void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.name; }

class PinchLiftTest : public CameraMotionTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(PinchLiftTest, LiftingEitherFingerEndsThePinchAndTheOtherPansFromWhereItIs) {
    const int lifted = GetParam().lifted, remaining = 1 - lifted;
    Vector3 centre = GroundAt({640, 360});
    Vector3 across{0.7071f, 0, -0.7071f};
    Vector2 at[2] = {Window(centre - across * 2), Window(centre + across * 2)};
    Frame([&] {
        Finger("down", 0, at[0]);
        Finger("down", 1, at[1]);
    });
    at[0] = at[0] + Vector2{-40, 0};
    at[1] = at[1] + Vector2{40, 0};
    Frame([&] {
        Finger("move", 0, at[0]);
        Finger("move", 1, at[1]);
    });
    ASSERT_LT(cam->orthographicSize, 10) << "spreading the fingers zoomed in";
    Frame([&] { Finger("up", lifted, at[lifted]); });
    const float size = cam->orthographicSize;
    for (int i = 0; i < 120; ++i) Hold();
    EXPECT_NEAR(cam->orthographicSize, size, 1e-4f) << "the zoom stays where the pinch left it";

    // The remaining finger drags the ground under it along, with no jump.
    Vector2 finger = at[remaining];
    Vector3 rest = cameraPosition();
    for (int i = 0; i < 6; ++i) {
        finger = finger + Vector2{25, 10};
        Frame([&] { Finger("move", remaining, finger); });
        EXPECT_LT(Vector3::Distance(cameraPosition(), rest), 2.5f * (i + 1)) << "no jump, step " << i;
    }
    EXPECT_TRUE(manager->isPanningSceneStarted());
    Vector3 now = GroundAt(finger);
    finger = finger + Vector2{25, 10};
    Frame([&] { Finger("move", remaining, finger); });
    EXPECT_NEAR(Vector3::Distance(GroundAt(finger), now), 0, 1e-3f) << "the ground point stays under the finger";
    EXPECT_NEAR(cam->orthographicSize, size, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(OneFingerLeft, PinchLiftTest,
                         ::testing::Values(LiftCase{"FirstFingerLifted", 0}, LiftCase{"SecondFingerLifted", 1}),
                         [](const ::testing::TestParamInfo<LiftCase>& info) { return std::string(info.param.name); });


// Whether the window pixel lies the margin inside the screen and outside the rectangle (bottom-left origin).
bool ShownClear(engine::Vector2 window, const engine::UIRect& rect, float margin) {
    const float x = window.x, y = engine::Screen::height() - window.y;
    const bool inside = x >= margin && y >= margin && x <= engine::Screen::width() - margin &&
                        y <= engine::Screen::height() - margin;
    return inside && !rect.Contains({x, y});
}

TEST_F(CameraMotionTest, AGlideBringsPointsIntoViewClearOfTheRectanglesAndZoomsOutOnlyWhenAllowed) {
    const engine::UIRect bottomBar{0, 0, 1280, 150};
    const float margin = 0.02f * 720;
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        bool mayZoomOut;
        bool glides;
        bool zoomsOut;
    };
    const Case cases[] = {
        {"in view already", {kGridCentre}, false, false, false},
        {"off the right edge", {{40, 0, 4}}, false, true, false},
        {"under the bar", {{13, 0, 13}}, false, true, false},
        {"two far corners, the zoom kept", {{2, 0, 2}, {42, 0, 42}}, false, false, false},
        {"two far corners, zooming out", {{2, 0, 2}, {42, 0, 42}}, true, true, true},
    };
    const Vector3 home = cameraPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->transform().SetLocalPosition(home);
        cam->orthographicSize = 10;
        Hold();
        auto view = [&] { return std::pair{cameraPosition(), cam->orthographicSize}; };
        const auto start = view();
        EXPECT_EQ(manager->GlideIntoView(c.points, {bottomBar}, c.mayZoomOut, 0.02f), c.glides);
        Frame();
        if (c.glides) EXPECT_NE(view(), start) << "under way";
        for (int i = 0; i < 15; ++i) Hold();
        const auto halfway = view();
        if (c.glides) EXPECT_TRUE(manager->isGliding()) << "not there yet after a quarter of a second";
        for (int i = 0; i < 30; ++i) Hold();
        EXPECT_FALSE(manager->isGliding());
        if (c.glides) EXPECT_NE(view(), halfway) << "it went on: a glide, not a jump";
        EXPECT_EQ(cam->orthographicSize > 10.001f, c.zoomsOut);
        if (!c.glides) EXPECT_EQ(view(), start);
        if (c.glides)
            for (Vector3 p : c.points) EXPECT_TRUE(ShownClear(Window(p), bottomBar, margin - 0.5f)) << p.x << ", " << p.z;
    }
}

TEST_F(CameraMotionTest, APressOrTheWheelStopsAGlideWhereItIs) {
    const Vector3 home = cameraPosition();
    for (bool wheel : {false, true}) {
        SCOPED_TRACE(wheel ? "the wheel" : "a press");
        cam->transform().SetLocalPosition(home);
        cam->orthographicSize = 10;
        Hold();
        ASSERT_TRUE(manager->GlideIntoView({{40, 0, 4}}, {}, false, 0.02f));
        for (int i = 0; i < 7; ++i) Hold();
        const Vector3 before = cameraPosition();
        Hold();
        const Vector3 midway = cameraPosition();
        const Vector2 at{640, 360};
        if (wheel)
            Frame([] { engine::InputFeed::Wheel(1); });
        else
            Press(at);
        EXPECT_FALSE(manager->isGliding());
        const Vector3 stopped = cameraPosition();
        // The frame of the press still glides (the glide moves before the input is read), no further.
        if (!wheel) EXPECT_LT(Vector3::Distance(stopped, midway), 1.2f * Vector3::Distance(midway, before));
        for (int i = 0; i < 30; ++i) Hold();
        EXPECT_EQ(cameraPosition(), stopped);
        if (!wheel) Release(at);
    }
}

}  // namespace
}  // namespace gridhold::testing
