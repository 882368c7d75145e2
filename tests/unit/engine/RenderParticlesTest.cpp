// The particle system of one-off effects: bursts and streams, motion, fading and the size curve,
// the end of an effect (it removes its own object) and its private random numbers.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Plays particle effects in a small world and judges them by their live count and by the quads
// they hand to a camera. The fixture tests fill in an emitter, put it in a system on a new object
// and then advance the clock in fixed steps, so that counts and positions can be worked out by
// hand. The curve test needs no world and runs without the fixture.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        GameObject* cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        cameraObject->transform().SetPosition({0, 0, -10});
    }
    // Leaves the fixture's object pointer at the effect made last, so a test that makes several
    // must keep the returned systems. The emitter arrives only after the component has been added,
    // which is still before the first frame.
    ParticleSystem* MakeSystem(ParticleEmitter emitter) {
        object = GameObject::Create("Effect");
        object->transform().SetPosition({3, 0, 4});
        auto* system = object->AddComponent<ParticleSystem>();
        system->emitters.push_back(std::move(emitter));
        return system;
    }
    void Frame(float dt = 0.1f) {
        Time::BeginFrame(dt);
        world.Step();
    }
    std::vector<WorldQuad> Quads(const ParticleSystem& system) const {
        std::vector<WorldQuad> quads;
        system.CollectQuads(*camera, quads);
        return quads;
    }

    World world;
    Camera* camera = nullptr;
    GameObject* object = nullptr;
};

TEST(LifeCurveTest, IsLinearBetweenItsThreeKeys) {
    LifeCurve curve{0.5f, 1.5f, 0};
    struct Case {
        float t, value;
    };
    // A quarter of the way is halfway between the first two keys: (0.5 + 1.5) / 2 = 1. The times
    // -1 and 2 check that the curve holds its end values outside 0 to 1.
    const Case cases[] = {{0, 0.5f}, {0.25f, 1.0f}, {0.5f, 1.5f}, {0.75f, 0.75f}, {1, 0}, {-1, 0.5f}, {2, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.value) << "t = " << c.t;
}

TEST_F(ParticleTest, BurstPlaysOnceThenTheEffectRemovesItself) {
    ParticleEmitter e;
    e.burst = 12;
    e.lifetime = {0.5f, 0.8f};
    Handle<GameObject> effect;
    ParticleSystem* system = MakeSystem(e);
    // The raw system pointer is no use once the effect has gone, so the last check goes through
    // this handle.
    effect = object;
    Frame();
    EXPECT_EQ(system->aliveCount(), 12);
    EXPECT_EQ(Quads(*system).size(), 12u);
    for (int i = 0; i < 6; ++i) Frame();  // 0.7 s
    ASSERT_TRUE(effect);
    EXPECT_GT(system->aliveCount(), 0) << "the longest lives last 0.8 s";
    EXPECT_LT(system->aliveCount(), 12);
    Frame();
    Frame();
    EXPECT_FALSE(effect) << "every particle has died, so the effect object is gone";
}

TEST_F(ParticleTest, StreamReleasesItsRateForItsDurationAfterADelay) {
    ParticleEmitter e;
    // With no burst, every particle counted below comes from the stream.
    e.burst = 0;
    e.startDelay = 0.5f;
    e.rate = 20;
    e.duration = 1;
    e.lifetime = {10, 10};
    ParticleSystem* system = MakeSystem(e);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(system->aliveCount(), 0) << "still within the delay";
    // The stream runs from 0.5 s to 1.5 s and releases 20 * 1 = 20 particles. Lives of 10 s
    // outlast the test, so the live count equals the number released.
    for (int i = 0; i < 8; ++i) Frame(0.25f);  // 2.5 s in all
    EXPECT_EQ(system->aliveCount(), 20);
    EXPECT_FALSE(system->finished()) << "its particles are still alive";
}

TEST_F(ParticleTest, ParticlesFallFadeAndFollowTheSizeCurve) {
    ParticleEmitter e;
    e.burst = 1;
    e.lifetime = {1, 1};
    e.velocity = {0, 2, 0};
    e.gravity = {0, -4, 0};
    e.size = {1, 1};
    e.sizeOverLife = {1, 2, 0};
    e.startColor = {1, 1, 1, 1};
    e.endColor = {1, 1, 1, 0};
    ParticleSystem* system = MakeSystem(e);
    // A frame of zero length releases the particle without ageing it, so the five direct steps
    // below bring it to exactly 0.5 of its 1 s life.
    Frame(0.0f);
    for (int i = 0; i < 5; ++i) system->Simulate(0.1f);  // half its life
    std::vector<WorldQuad> quads = Quads(*system);
    ASSERT_EQ(quads.size(), 1u);
    const WorldQuad& q = quads[0];
    // Rising at 2 and slowed by gravity; each 0.1 s step applies gravity, then moves:
    // 0.1 * (1.6 + 1.2 + 0.8 + 0.4 + 0.0).
    EXPECT_NEAR(q.pivot.y, 0.4f, 1e-4);
    EXPECT_NEAR(q.pivot.x, 3, 1e-4);
    EXPECT_NEAR(q.color.a, 0.5f, 1e-4);
    // Twice its start size at mid-life; corners face the camera (the x-y plane here).
    EXPECT_NEAR(Vector3::Distance(q.corners[0], q.corners[3]), 2 * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(q.corners[0].z, q.corners[3].z, 1e-4);
}

TEST_F(ParticleTest, EffectsLeaveTheGameRandomSequenceAlone) {
    Random::InitState(42);
    // A braced list is evaluated from left to right, so the three draws land in sequence order.
    int expected[3] = {Random::Range(0, 1000000), Random::Range(0, 1000000), Random::Range(0, 1000000)};
    Random::InitState(42);
    int seen[3];
    seen[0] = Random::Range(0, 1000000);
    ParticleEmitter e;
    e.burst = 50;
    // Spread and radius give the effect something to scatter, so it needs random numbers between
    // the first and second draws.
    e.velocitySpread = 1;
    e.spawnRadius = 1;
    MakeSystem(e);
    Frame();
    seen[1] = Random::Range(0, 1000000);
    seen[2] = Random::Range(0, 1000000);
    EXPECT_EQ(seen[0], expected[0]);
    EXPECT_EQ(seen[1], expected[1]);
    EXPECT_EQ(seen[2], expected[2]);
}

TEST_F(ParticleTest, SameSeedSameSparks) {
    ParticleEmitter e;
    e.burst = 5;
    e.velocitySpread = 2;
    ParticleSystem* a = MakeSystem(e);
    ParticleSystem* b = MakeSystem(e);
    ParticleSystem* c = MakeSystem(e);
    // The seed has to be shared before the first frame, which releases the bursts.
    b->seed = a->seed;
    Frame();
    std::vector<WorldQuad> qa = Quads(*a), qb = Quads(*b);
    ASSERT_EQ(qa.size(), qb.size());
    for (std::size_t i = 0; i < qa.size(); ++i) EXPECT_EQ(qa[i].pivot, qb[i].pivot);
    EXPECT_NE(Quads(*c)[0].pivot, qa[0].pivot) << "another system scatters differently";
}

}  // namespace
