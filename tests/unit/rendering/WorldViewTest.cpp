// The fixed three-quarter view and the ground under the village: where the grid lands on the
// screen, which way world directions point there (and at what screen angle, camera or not), and the
// cell lines that ShowGrid shows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "rendering/GroundDrawing.h"
#include "rendering/WorldView.h"

using namespace engine;
using namespace gridhold;

namespace {

// Checks where the fixed camera puts world points on the screen and what the ground's sprites
// draw. The fixture tests start from a 1280 by 720 screen and a main camera placed by WorldView,
// then compare projected points with known positions. CameraScreenAngle measures an angle from
// projected points, which gives a second answer to hold against WorldView::ClockwiseScreenAngle,
// which takes no camera. The last two tests build the ground and read the quads its sprites
// collect. The screen size is static state that outlives a test, so TearDown sets it back after
// the test that tries several windows.
class WorldViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(1280, 720, 1);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        WorldView::PlaceMainCamera(*camera);
    }
    void TearDown() override { Screen::Set(1280, 720, 1); }
    World world;
    Camera* camera = nullptr;
};

// The clockwise angle from one step toward -z, as the camera draws it in pixels.
double CameraScreenAngle(const Camera& camera, Vector3 from, Vector3 offset) {
    // Both directions are taken relative to this projected point, so the camera's place and the
    // window's centre drop out of the angle.
    const Vector3 a = camera.WorldToScreenPoint(from);
    const Vector3 zero = camera.WorldToScreenPoint(from + Vector3{0, 0, -1}) - a;
    const Vector3 to = camera.WorldToScreenPoint(from + offset) - a;
    // With y up, the cross product is positive when the offset lies counter-clockwise of the -z
    // step. For a +x offset the -z step points 26.57 degrees below the horizontal and the offset
    // 26.57 above it, 53.13 counter-clockwise.
    const double cross = static_cast<double>(zero.x) * to.y - static_cast<double>(zero.y) * to.x;
    const double dot = static_cast<double>(zero.x) * to.x + static_cast<double>(zero.y) * to.y;
    // Subtracting from 360 turns the counter-clockwise angle into a clockwise one, and fmod folds
    // the range 180 to 540 into 0 up to 360. The +x offset gives 360 - 53.13 = 306.87.
    return std::fmod(360 - std::atan2(cross, dot) * kRadToDeg, 360.0);
}

TEST_F(WorldViewTest, GridCentreIsTheScreenCentreAndEverythingLiesInFront) {
    Vector3 centre = camera->WorldToScreenPoint({22, 0, 22});
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, WorldView::kCameraDistance, 1e-2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
    // The four corners of the 44 by 44 grid and a point 10 units above its centre must lie beyond
    // the near plane, or the camera would cut them off.
    for (Vector3 corner : {Vector3{0, 0, 0}, Vector3{44, 0, 0}, Vector3{0, 0, 44}, Vector3{44, 0, 44}, Vector3{22, 10, 22}})
        EXPECT_GT(camera->WorldToScreenPoint(corner).z, camera->nearClipPlane) << corner.x << "," << corner.z;
}

TEST_F(WorldViewTest, WorldDirectionsShowWhereTheItemsAngleTableExpectsThem) {
    const Vector3 right = camera->transform().right();
    // The right vector has no y part, so the camera is not rolled, and equal shares of +x and -z,
    // so it looks diagonally across the cells.
    EXPECT_NEAR(right.x, std::cos(45 * kDegToRad), 1e-5);
    EXPECT_NEAR(right.y, 0, 1e-5);
    EXPECT_NEAR(right.z, -std::sin(45 * kDegToRad), 1e-5);
    struct Case {
        const char* name;
        Vector3 step;
        int screenX, screenY;  // sign of the move on the screen (y up)
    };
    const Case cases[] = {
        {"-z", {0, 0, -1}, +1, -1}, {"+x", {1, 0, 0}, +1, +1}, {"+z", {0, 0, 1}, -1, +1},
        {"-x", {-1, 0, 0}, -1, -1}, {"up", {0, 1, 0}, 0, +1},
    };
    const Vector3 from = camera->WorldToScreenPoint({22, 0, 22});
    for (const Case& c : cases) {
        Vector3 to = camera->WorldToScreenPoint(Vector3{22, 0, 22} + c.step);
        // The dead band of a thousandth of a pixel makes rounding noise count as no move. The "up"
        // case needs it, since its sideways move must come out as 0.
        auto sign = [](float v) { return v > 1e-3f ? 1 : (v < -1e-3f ? -1 : 0); };
        EXPECT_EQ(sign(to.x - from.x), c.screenX) << c.name;
        EXPECT_EQ(sign(to.y - from.y), c.screenY) << c.name;
    }
    // A cell diagonal across the screen is sqrt(2) units wide; along the view it is foreshortened by half.
    float pixelsPerUnit = 720 / (2 * camera->orthographicSize);
    // An orthographic size of 10 is half the view's height, so 720 pixels show 20 units, 36 pixels
    // each. The expected width is therefore about 50.9 pixels, and the foreshortened height below
    // about 25.5.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 1}).x,
                std::sqrt(2.0f) * pixelsPerUnit, 1e-2);
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 1}).y - camera->WorldToScreenPoint({0, 0, 0}).y,
                std::sqrt(2.0f) * 0.5f * pixelsPerUnit, 1e-2);
}

// Angles run clockwise from the -z direction on the screen. Height counts too: the offset down
// from a tower moves 2.83 units left and 1.41 - 1.04 = 0.37 up, which gives 160.99 rather than
// 180.
TEST(WorldViewAngles, OffsetsHaveTheirScreenAngleAndAlongZIsExactlyTheZeroOrTheHalfTurn) {
    struct Case {
        const char* name;
        Vector3 offset;
        float degrees;
    } cases[] = {
        {"one step toward -z",           {0, 0, -1},      0},
        {"toward -z, 5.5 cells",         {0, 0, -5.5f},   0},
        {"toward -z, 0.3 cells",         {0, 0, -0.3f},   0},
        {"toward -z, 17.25 cells",       {0, 0, -17.25f}, 0},
        {"toward +z",                    {0, 0, 1},       180},
        {"toward +z, 5.5 cells",         {0, 0, 5.5f},    180},
        {"none",                         {0, 0, 0},       0},
        {"none, with x a negative zero", {-0.0f, 0, 0},   0},
        {"toward +x",                    {1, 0, 0},       306.8699f},
        {"toward -x",                    {-1, 0, 0},      126.8699f},
        {"-x and -z: straight down",     {-1, 0, -1},     63.4349f},
        {"+x and +z: straight up",       {1, 0, 1},       243.4349f},
        {"+x and -z: to the right",      {1, 0, -1},      333.4349f},
        {"-x and +z: to the left",       {-1, 0, 1},      153.4349f},
        {"up",                           {0, 1, 0},       243.4349f},
        {"down from a tower toward +z",  {0, -1.2f, 4},   160.9872f},
        {"a hair toward +x of -z",       {1e-3f, 0, -1},  359.9542f},
        {"a hair toward -x of -z",       {-1e-3f, 0, -1}, 0.0459f},
    };
    for (const Case& c : cases) {
        const float angle = WorldView::ClockwiseScreenAngle(c.offset);
        EXPECT_NEAR(angle, c.degrees, 1e-3) << c.name;
        // Offsets along z must hit their value exactly, as 0 and 359.99 are neighbours on the
        // circle but far apart as numbers. The two "hair" cases show that nearby offsets are not
        // snapped to 0.
        if (c.degrees == 0 || c.degrees == 180) {
            EXPECT_EQ(angle, c.degrees) << c.name << ": exactly, no rounding to either side";
            // A negative zero compares equal to 0, so the check above would let it pass; only the
            // sign bit tells them apart.
            EXPECT_FALSE(std::signbit(angle)) << c.name;
        }
    }
}

// The angle without a camera is the one the camera draws, in every window, at every zoom and place.
TEST_F(WorldViewTest, ScreenAnglesAreTheCamerasInEveryWindowAtEveryZoom) {
    const struct View {
        int width, height;
        float zoom;
        Vector3 pan;
    } views[] = {{1280, 720, 10, {}}, {2400, 1080, 10, {}}, {800, 600, 9.8f, {}}, {1920, 1080, 14, {6, 0, -4}}};
    // Kept before the loop so that each view pans from the same place and the pans do not add up.
    const Vector3 startingPlace = camera->transform().position();
    for (const View& view : views) {
        Screen::Set(view.width, view.height, 1);
        camera->orthographicSize = view.zoom;
        camera->transform().SetPosition(startingPlace + view.pan);
        for (int step = 0; step < 36; ++step) {
            // Headings run 5, 15, up to 355 degrees, and so miss 0 and 180, the two directions
            // along z. At the seam a tiny rounding difference would read as almost 360 degrees
            // apart.
            const float heading = (step * 10 + 5) * kDegToRad;  // no offset straight along z: no seam
            for (float drop : {0.0f, -1.2f}) {
                const Vector3 offset{3 * std::sin(heading), drop, 3 * std::cos(heading)};
                EXPECT_NEAR(WorldView::ClockwiseScreenAngle(offset), CameraScreenAngle(*camera, {17, 0, 23}, offset),
                            1e-2)
                    << view.width << "x" << view.height << " zoom " << view.zoom << ", heading " << step * 10 + 5
                    << ", drop " << drop;
            }
        }
    }
}

TEST_F(WorldViewTest, GridLinesCoverTheCellsOneTilePerCellAndStartHidden) {
    GameObject* grid = GroundDrawing::Create();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->activeSelf());
    auto* lines = grid->GetComponent<SpriteRenderer>();
    ASSERT_NE(lines, nullptr);
    std::vector<WorldQuad> quads;
    // The quads are asked of the sprite directly, so the hidden grid still answers with its one
    // quad.
    lines->CollectQuads(*camera, quads);
    ASSERT_EQ(quads.size(), 1u);
    const WorldQuad& q = quads[0];
    EXPECT_NEAR(q.corners[0].x, 0, 1e-4);
    EXPECT_NEAR(q.corners[0].z, 0, 1e-4);
    EXPECT_NEAR(q.corners[3].x, 44, 1e-4);
    EXPECT_NEAR(q.corners[3].z, 44, 1e-4);
    // The texture coordinate reaches 44 at the corner where x and z are 44, so the tile repeats
    // once per cell. A change of grid size must change both.
    EXPECT_FLOAT_EQ(q.uv[3].x, 44);
    EXPECT_FLOAT_EQ(q.uv[3].y, 44);
    EXPECT_GT(q.renderQueue, 3000) << "over the items' ground patches";
    EXPECT_LT(q.renderQueue, 3100) << "under their shadows";
}

TEST_F(WorldViewTest, GrassReachesPastTheGridAndDrawsBeforeEverySprite) {
    GroundDrawing::Create();
    GameObject* ground = world.Find("Ground");
    ASSERT_NE(ground, nullptr);
    // The extremes start reversed so that the first corner replaces both. If no quad were
    // collected, the width checks at the end would fail.
    float minX = 1e9f, maxX = -1e9f;
    int quadsSeen = 0;
    for (Transform* child : ground->transform().children()) {
        std::vector<WorldQuad> quads;
        child->gameObject().GetComponent<SpriteRenderer>()->CollectQuads(*camera, quads);
        for (const WorldQuad& q : quads) {
            ++quadsSeen;
            EXPECT_LT(q.renderQueue, 3000) << child->gameObject().name();
            for (const Vector3& c : q.corners) {
                minX = std::min(minX, c.x);
                maxX = std::max(maxX, c.x);
                EXPECT_NEAR(c.y, 0, 1e-4) << "flat on the ground";
            }
        }
    }
    EXPECT_GE(quadsSeen, 2);
    // Wider than the widest zoom shows from the grid centre: 30 * 16 / 9 screen units each way.
    EXPECT_LT(minX, 22 - 60);
    // 30 * 16 / 9 is about 53.3, so 60 leaves a margin of more than 6 units. The grass must pass x
    // = -38 on one side and x = 82 on the other.
    EXPECT_GT(maxX, 22 + 60);
}

}  // namespace
