// The item effects on the real main scene: which effect each event starts, where it stands, that
// it removes itself after playing (outliving its item), and the turning glow.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "items/BaseItemScript.h"
#include "rendering/ParticlesScript.h"
#include "rendering/RotateGlowScript.h"
#include "scene/SceneManager.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// Starts item effects on an emptied main scene and follows them until they remove themselves.
// Effects are children of the scene's particle container and not of the item that starts them, so
// they can be counted there and can outlast the item. The glow is checked apart from this, on a
// bare object turned frame by frame.
class EffectsTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    std::vector<engine::GameObject*> Effects() const {
        std::vector<engine::GameObject*> effects;
        // An effect whose destruction was requested can still hang in the container, so it is left
        // out of the count.
        for (engine::Transform* child : scene().ParticlesContainer->transform().children())
            if (!child->gameObject().destroyRequested()) effects.push_back(&child->gameObject());
        return effects;
    }
};

TEST_F(EffectsTest, EachProductHasItsEffectAtTheFootprintCentre) {
    // The mine covers 3 x 3 cells, so its centre lies 1.5 cells from the corner: 11.5, 21.5.
    BaseItemScript* mine = Place(kGoldMine, 10, 20);
    struct Case {
        const char* type;
        const char* effect;  // none: nothing starts
    };
    const Case cases[] = {{"gold", "GoldCollectionParticle"},
                          {"elixir", "ElixirCollectionParticle"},
                          {"diamond", nullptr},
                          {"", nullptr}};
    // Products without an effect, the empty name included, must start nothing and are skipped
    // after that check.
    for (const Case& c : cases) {
        mine->Particles->ShowCollectionParticle(c.type);
        std::vector<engine::GameObject*> effects = Effects();
        if (!c.effect) {
            EXPECT_TRUE(effects.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(effects.size(), 1u) << c.type;
        EXPECT_EQ(effects[0]->name(), c.effect);
        EXPECT_EQ(effects[0]->transform().position(), (Vector3{11.5f, 0, 21.5f}));
        EXPECT_TRUE(effects[0]->activeSelf());
        // The effect is removed by hand, so the next case starts from an empty container.
        engine::World::Destroy(effects[0]);
        Frame();
    }
}

TEST_F(EffectsTest, TheDestructionEffectPlaysOnceOutlivesItsItemAndRemovesItself) {
    BaseItemScript* hall = Place(kTownCenter, 4, 6);
    hall->Particles->ShowDestructionParticle();
    ASSERT_EQ(Effects().size(), 1u);
    // The hall is 4 x 4, so its centre is two cells in from 4, 6.
    EXPECT_EQ(Effects()[0]->transform().position(), (Vector3{6, 0, 8}));
    // The item goes while its effect is still playing.
    scene().RemoveItem(hall);
    Frame();
    ASSERT_EQ(Effects().size(), 1u) << "the dust stays after the building is gone";
    auto* system = Effects()[0]->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    // Live particles show that the effect is still playing and not just an empty object left
    // behind.
    EXPECT_GT(system->aliveCount(), 0);
    Advance(5);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(EffectsTest, EveryEffectEndsWithinAFewSeconds) {
    BaseItemScript* mine = Place(kGoldMine, 10, 20);
    mine->Particles->ShowCollectionParticle("gold");
    mine->Particles->ShowCollectionParticle("elixir");
    mine->Particles->ShowDestructionParticle();
    // Effects started on one item run side by side; a new one does not replace the one before.
    EXPECT_EQ(Effects().size(), 3u);
    Advance(3);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(EffectsTest, TheGlowTurnsTenDegreesASecondBackwards) {
    engine::GameObject* glow = engine::GameObject::Create("glow");
    // Three different starting angles make it visible if the turn disturbs x or y.
    glow->transform().SetLocalEulerAngles({30, 45, 5});
    glow->AddComponent<RotateGlowScript>();
    // A frame of zero length lets the script start without turning anything.
    Frame(0);
    // Twenty steps of 0.1 s are two seconds, so z falls by 20 degrees from 5 to -15; the angle is
    // not wrapped to 345.
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    Vector3 euler = glow->transform().localEulerAngles();
    EXPECT_NEAR(euler.z, 5 - 20, 1e-3);
    EXPECT_EQ(euler.x, 30);
    EXPECT_EQ(euler.y, 45);
}

}  // namespace
