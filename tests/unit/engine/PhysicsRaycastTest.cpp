// Ray casts against box colliders: nearest hit, layers, the distance limit, placement under scaled
// and rotated objects, and which colliders take part at all.
#include <gtest/gtest.h>

#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Places unit boxes in a world of its own for each test, casts rays at them and compares the
// object hit, the distance and the point with values worked out by hand. Box builds an object with
// its collider and returns the collider, through which a test can later change either. Most rays
// come from Down, which starts at y = 50, so the expected distance is 50 minus the height of the
// box's top. Casts follow the set-up directly, with no frame between; Frame is needed only to let
// the world act on a destruction.
class PhysicsRaycastTest : public ::testing::Test {
protected:
    BoxCollider* Box(const std::string& name, const std::string& layer, Vector3 position, Vector3 scale = {1, 1, 1},
                     Vector3 euler = {}) {
        GameObject* o = GameObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalScale(scale);
        o->transform().SetLocalEulerAngles(euler);
        auto* box = o->AddComponent<BoxCollider>();
        box->center = {0.5f, 0.5f, 0.5f};  // the box covers the object's unit cell, like an item's footprint
        return box;
    }
    static Ray Down(float x, float z) { return {{x, 50, z}, {0, -1, 0}}; }
    // The clock is set before the step, so the world steps with this frame's 0.02 seconds.
    void Frame() {
        Time::BeginFrame(0.02f);
        world.Step();
    }

    World world;
};

// The boxes cover y from 0 to 1, 5 to 6 and 10 to 11, one above the other, so a ray down the
// middle meets them all and only layer, limit and starting point decide.
TEST_F(PhysicsRaycastTest, RaysHitTheNearestBoxOfTheirLayerWithinTheLimit) {
    Box("low", "BaseItemCollider", {0, 0, 0});
    Box("high", "BaseItemCollider", {0, 5, 0});
    Box("other layer", "GroundCollider", {0, 10, 0});
    struct Case {
        const char* what;
        Ray ray;
        float limit;
        const char* layer;
        const char* expectedObject;  // nullptr: no hit
        float expectedDistance;
    };
    // From y = 50 the top at 6 is 44 away and the top at 11 is 39. The ray starting at 5.5, inside
    // the upper box, goes on to the top at 1, 4.5 away. With direction -7 the distance must stay
    // 44, not 44 / 7.
    const Case cases[] = {
        {"from above, the upper box is nearer", Down(0.5f, 0.5f), 1000, "BaseItemCollider", "high", 44},
        {"the other layer's box is skipped, not blocking", Down(0.5f, 0.5f), 1000, "GroundCollider", "other layer", 39},
        {"from below, the lower box is nearer", {{0.5f, -10, 0.5f}, {0, 1, 0}}, 1000, "BaseItemCollider", "low", 10},
        {"beside every box", Down(1.5f, 0.5f), 1000, "BaseItemCollider", nullptr, 0},
        {"the limit ends before the first box", Down(0.5f, 0.5f), 43.9f, "BaseItemCollider", nullptr, 0},
        {"a hit exactly at the limit counts", Down(0.5f, 0.5f), 44, "BaseItemCollider", "high", 44},
        {"an unnormalised direction still measures world units", {{0.5f, 50, 0.5f}, {0, -7, 0}}, 1000,
         "BaseItemCollider", "high", 44},
        {"a layer nobody uses", Down(0.5f, 0.5f), 1000, "NoSuchLayer", nullptr, 0},
        {"a ray starting inside a box does not hit it, but the next", {{0.5f, 5.5f, 0.5f}, {0, -1, 0}}, 1000,
         "BaseItemCollider", "low", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast(c.ray, c.limit, c.layer, hit);
        // After a miss the hit holds no result to compare, so the case ends here.
        if (!c.expectedObject) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.gameObject()->name(), c.expectedObject);
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f);
        // The direction is normalised because one case uses length 7. For the upper box this gives
        // 50 - 44 = 6. Comparing y is enough, as these rays are all vertical.
        Vector3 expectedPoint = c.ray.origin + c.ray.direction.Normalized() * c.expectedDistance;
        EXPECT_NEAR(hit.point.y, expectedPoint.y, 1e-4f);
    }
}

TEST_F(PhysicsRaycastTest, MasksCombineLayers) {
    Box("item", "BaseItemCollider", {0, 0, 0});
    Box("ground", "GroundCollider", {0, -3, 0});
    RaycastHit hit;
    // The item's top at 1 is nearer than the ground's at -2, so the item must win although its
    // layer is named second in the mask.
    ASSERT_TRUE(Physics::Raycast(Down(0.5f, 0.5f), 1000, Physics::GetMask({"GroundCollider", "BaseItemCollider"}), hit));
    EXPECT_EQ(hit.gameObject()->name(), "item");
    EXPECT_NE(Physics::NameToLayerBit("GroundCollider"), Physics::NameToLayerBit("BaseItemCollider"));
    EXPECT_EQ(Physics::NameToLayerBit("GroundCollider"), Physics::NameToLayerBit("GroundCollider"));
}

TEST_F(PhysicsRaycastTest, BoxesFollowTheScaleAndRotationOfTheirObject) {
    // A 3 x 3 footprint at (10, 0, 10): the unit box scaled by 3 covers x and z from 10 to 13.
    Box("hut", "BaseItemCollider", {10, 0, 10}, {3, 3, 3});
    // Turned 90 degrees about y, the unit cell at (20, 0, 20) covers x 20..21 and z 19..20.
    Box("turned", "BaseItemCollider", {20, 0, 20}, {1, 1, 1}, {0, 90, 0});
    struct Case {
        float x, z;
        const char* expected;
    };
    // Each point tells right from wrong placement: 12.9 is hit only if the scale counts, and
    // (20.5, 20.5) would be hit if the rotation were ignored. The turn is about the object's
    // position; about the box's own centre it would leave the cell where it was.
    const Case cases[] = {{10.1f, 10.1f, "hut"}, {12.9f, 12.9f, "hut"}, {13.1f, 11, nullptr}, {9.9f, 11, nullptr},
                          {20.5f, 19.5f, "turned"}, {20.5f, 20.5f, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        RaycastHit hit;
        bool found = Physics::Raycast(Down(c.x, c.z), 1000, "BaseItemCollider", hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) EXPECT_EQ(hit.gameObject()->name(), c.expected);
    }
    RaycastHit hit;
    // The collider's centre must scale with its size: 0.5 * 3 + 1.5 = 3. Scaling the size alone
    // would put the top at 2.
    ASSERT_TRUE(Physics::Raycast(Down(11, 11), 1000, "BaseItemCollider", hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-4f) << "the top of a box scaled by 3";
}

TEST_F(PhysicsRaycastTest, OnlyEnabledCollidersOnLiveActiveObjectsAreHit) {
    BoxCollider* box = Box("item", "BaseItemCollider", {0, 0, 0});
    RaycastHit hit;
    // Casts anew at each call, so a change to the object shows at once. It doesn't touch the box
    // pointer and can still be called after the object is destroyed.
    auto hits = [&] { return Physics::Raycast(Down(0.5f, 0.5f), 1000, "BaseItemCollider", hit); };
    ASSERT_TRUE(hits());

    box->SetEnabled(false);
    EXPECT_FALSE(hits()) << "disabled";
    // Each change is undone and the hit confirmed before the next, so that every miss has a single
    // cause.
    box->SetEnabled(true);
    ASSERT_TRUE(hits());

    box->gameObject().SetActive(false);
    EXPECT_FALSE(hits()) << "object inactive";
    box->gameObject().SetActive(true);
    ASSERT_TRUE(hits());

    box->gameObject().SetLayer("GroundCollider");
    EXPECT_FALSE(hits()) << "moved to another layer";
    box->gameObject().SetLayer("BaseItemCollider");
    ASSERT_TRUE(hits());

    // From here on the box pointer must not be used, as the object goes away with the coming
    // frame.
    World::Destroy(&box->gameObject());
    EXPECT_FALSE(hits()) << "destruction asked for: no longer tappable in the same frame";
    Frame();
    EXPECT_FALSE(hits()) << "destroyed";
}

}  // namespace
