// The fixed three-quarter view and the ground under the village: where the grid lands on the
// screen, which way world directions point there, and the cell lines that ShowGrid shows.
#include <gtest/gtest.h>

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

// Every test gets its own world with one placed camera. The world is a member, so it exists before
// SetUp creates the camera object in it. Expected positions are worked out in pixels of the screen
// set there.
class WorldViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel numbers in the tests rest on this size: the centre is at 1280 / 2 = 640 and
        // 720 / 2 = 360.
        Screen::Set(1280, 720, 1);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        WorldView::PlaceMainCamera(*camera);
    }
    World world;
    Camera* camera = nullptr;
};

TEST_F(WorldViewTest, GridCentreIsTheScreenCentreAndEverythingLiesInFront) {
    // The grid spans 0 to 44 on x and z, so its centre is at 22.
    Vector3 centre = camera->WorldToScreenPoint({22, 0, 22});
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, WorldView::kCameraDistance, 1e-2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
    // The four corners of the grid and a point 10 units above its centre. Anything nearer than the
    // near plane would be cut off, so the depth of each must exceed it.
    for (Vector3 corner : {Vector3{0, 0, 0}, Vector3{44, 0, 0}, Vector3{0, 0, 44}, Vector3{44, 0, 44}, Vector3{22, 10, 22}})
        EXPECT_GT(camera->WorldToScreenPoint(corner).z, camera->nearClipPlane) << corner.x << "," << corner.z;
}

TEST_F(WorldViewTest, WorldDirectionsShowWhereTheItemsAngleTableExpectsThem) {
    const Vector3 right = camera->transform().right();
    // The camera is turned by 45 degrees about the vertical, which makes its right vector about
    // (0.707, 0, -0.707). The zero y means that it does not roll, so the horizon stays level.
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
        // Moves under a thousandth of a pixel count as none. Without that margin, rounding could
        // give the "up" step a sideways sign where 0 is expected.
        auto sign = [](float v) { return v > 1e-3f ? 1 : (v < -1e-3f ? -1 : 0); };
        EXPECT_EQ(sign(to.x - from.x), c.screenX) << c.name;
        EXPECT_EQ(sign(to.y - from.y), c.screenY) << c.name;
    }
    // A cell diagonal across the screen is sqrt(2) units wide; along the view it is foreshortened by half.
    float pixelsPerUnit = 720 / (2 * camera->orthographicSize);
    // With the orthographic size 10, 720 pixels show 20 units, so a unit is 36 pixels and this
    // diagonal about 50.9.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 1}).x,
                std::sqrt(2.0f) * pixelsPerUnit, 1e-2);
    // The factor 0.5 is the sine of the camera's pitch, 30 degrees, which leaves about 25.5
    // pixels.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 1}).y - camera->WorldToScreenPoint({0, 0, 0}).y,
                std::sqrt(2.0f) * 0.5f * pixelsPerUnit, 1e-2);
}

TEST_F(WorldViewTest, GridLinesCoverTheCellsOneTilePerCellAndStartHidden) {
    GameObject* grid = GroundDrawing::Create();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->activeSelf());
    auto* lines = grid->GetComponent<SpriteRenderer>();
    ASSERT_NE(lines, nullptr);
    std::vector<WorldQuad> quads;
    // The renderer is asked directly, so it gives its quad although the object is inactive.
    lines->CollectQuads(*camera, quads);
    ASSERT_EQ(quads.size(), 1u);
    const WorldQuad& q = quads[0];
    // Corners 0 and 3 lie opposite each other and together fix the whole square. The texture
    // coordinate 44 at the far one repeats the tile once per unit over 44 units.
    EXPECT_NEAR(q.corners[0].x, 0, 1e-4);
    EXPECT_NEAR(q.corners[0].z, 0, 1e-4);
    EXPECT_NEAR(q.corners[3].x, 44, 1e-4);
    EXPECT_NEAR(q.corners[3].z, 44, 1e-4);
    EXPECT_FLOAT_EQ(q.uv[3].x, 44);
    EXPECT_FLOAT_EQ(q.uv[3].y, 44);
    EXPECT_GT(q.renderQueue, 3000) << "over the items' ground patches";
    EXPECT_LT(q.renderQueue, 3100) << "under their shadows";
}

TEST_F(WorldViewTest, GrassReachesPastTheGridAndDrawsBeforeEverySprite) {
    // Create returns the grid lines, so the grass has to be found by its name.
    GroundDrawing::Create();
    GameObject* ground = world.Find("Ground");
    ASSERT_NE(ground, nullptr);
    // The limits start far outside and the wrong way round, so the first corner replaces both.
    float minX = 1e9f, maxX = -1e9f;
    int quadsSeen = 0;
    for (Transform* child : ground->transform().children()) {
        std::vector<WorldQuad> quads;
        child->gameObject().GetComponent<SpriteRenderer>()->CollectQuads(*camera, quads);
        for (const WorldQuad& q : quads) {
            ++quadsSeen;
            // 3000 is the queue of the ground layer at order 0, the lowest one for sprites with no
            // negative order.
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
    // The two bounds are x = -38 and x = 82, while the grid itself ends at 0 and 44.
    EXPECT_GT(maxX, 22 + 60);
}

}  // namespace
