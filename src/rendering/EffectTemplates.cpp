/*
 * Builds the one-off effects in code, each as a root object with a particle system whose emitters
 * are prepared as local values and then assigned as a list. The gold and elixir effects also get a
 * glow child, which turns and fades through scripts of its own, so its length is set apart from
 * the particles' lifetimes. The public functions do not return an effect but a template that holds
 * the builder. Each template is created on the first call and the same one is returned afterwards.
 */
#include "rendering/EffectTemplates.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "rendering/FadeOutScript.h"
#include "rendering/RotateGlowScript.h"
#include "rendering/WorldView.h"

namespace gridhold::EffectTemplates {

using engine::Color;
using engine::GameObject;
using engine::ParticleEmitter;
using engine::Vector2;
using engine::Vector3;

namespace {
// Effects rise from the footprint centre; their glow and sparks sit about a building's mid-height.
constexpr Vector3 kAboveGround{0, 1.5f, 0};

// Starts an emitter with the parts all effects share; callers fill in the motion, sizes and
// colours. If the picture is not found, the list stays empty and the emitter is still returned, so
// callers need no check.
ParticleEmitter Emitter(const char* picture) {
    ParticleEmitter e;
    if (const engine::Picture* p = engine::Pictures::Find(picture)) e.pictures.push_back(p);
    e.material = engine::Material(picture, nullptr, kEffectQueue);
    return e;
}

// A soft turning glow behind the particles, fading with them.
void AddGlow(GameObject* effect, Color colour, float size, float seconds) {
    const engine::Picture* picture = engine::Pictures::Find("fx/glow");
    if (!picture) return;  // a plain square would be worse than no glow
    GameObject* glow = GameObject::Create("Glow", &effect->transform());
    glow->transform().SetLocalPosition(kAboveGround);
    glow->transform().SetLocalEulerAngles(WorldView::kViewEuler);  // faces the camera
    auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
    // One step below the particles' queue, 3299 against 3300, so the glow is drawn before them and
    // lies behind.
    sprite->material = engine::Material("fx/glow", picture, kEffectQueue - 1);
    sprite->size = {size, size};
    sprite->color = colour;
    glow->AddComponent<RotateGlowScript>();
    // Setting duration after the component is added is early enough, since FadeOutScript reads it
    // only in Update.
    glow->AddComponent<FadeOutScript>()->duration = seconds;
}

GameObject* BuildGoldCollection() {
    GameObject* effect = GameObject::Create("GoldCollectionParticle");
    auto* system = effect->AddComponent<engine::ParticleSystem>();
    ParticleEmitter sparks = Emitter("fx/spark");
    sparks.burst = 24;
    sparks.origin = kAboveGround;
    sparks.lifetime = {0.7f, 1.1f};
    // Leaving spread and drag aside, a speed of 6 against a gravity of 10 peaks after 0.6 s, 1.8
    // units up, and is back at its starting height after 1.2 s. With lifetimes of 0.7 to 1.1 s the
    // sparks vanish on the way down, before they sink below their origin.
    sparks.velocity = {0, 6, 0};
    sparks.velocitySpread = 2.5f;
    sparks.gravity = {0, -10, 0};
    sparks.size = {0.5f, 0.8f};
    sparks.sizeOverLife = {1, 1, 0.5f};
    sparks.spin = {-180, 180};
    sparks.startColor = {1, 0.86f, 0.3f, 1};
    sparks.endColor = {1, 0.7f, 0.15f, 0};
    ParticleEmitter glitter = Emitter("fx/spark");
    glitter.burst = 10;
    glitter.origin = kAboveGround;
    glitter.spawnRadius = 0.6f;
    glitter.lifetime = {0.4f, 0.7f};
    glitter.velocity = {0, 1.5f, 0};
    glitter.velocitySpread = 1.2f;
    glitter.size = {0.2f, 0.35f};
    glitter.startColor = {1, 1, 0.85f, 1};
    glitter.endColor = {1, 0.85f, 0.3f, 0};
    system->emitters = {sparks, glitter};
    // The glow is gone after 0.8 s, while the longest-lived sparks last 1.1 s.
    AddGlow(effect, {1, 0.85f, 0.35f, 0.9f}, 3.6f, 0.8f);
    return effect;
}

GameObject* BuildElixirCollection() {
    GameObject* effect = GameObject::Create("ElixirCollectionParticle");
    auto* system = effect->AddComponent<engine::ParticleSystem>();
    ParticleEmitter drops = Emitter("fx/drop");
    drops.burst = 18;
    drops.origin = kAboveGround;
    drops.spawnRadius = 0.7f;
    drops.lifetime = {0.9f, 1.3f};
    drops.velocity = {0, 2.5f, 0};
    drops.velocitySpread = 1.0f;
    drops.gravity = {0, 1.5f, 0};  // drops float upwards, faster and faster
    drops.drag = 0.5f;
    drops.size = {0.45f, 0.7f};
    drops.sizeOverLife = {0.6f, 1, 0.8f};
    // Lighter than the collector's own purple, so the drops stand out against it.
    drops.startColor = {1, 0.7f, 1, 1};
    drops.endColor = {0.8f, 0.35f, 1, 0};
    system->emitters = {drops};
    // One second falls between the drops' shortest and longest lives, 0.9 and 1.3 s, so the glow
    // ends while some drops are still rising.
    AddGlow(effect, {0.9f, 0.5f, 1, 0.8f}, 3.4f, 1.0f);
    return effect;
}

GameObject* BuildDestruction() {
    GameObject* effect = GameObject::Create("DestructionParticle");
    auto* system = effect->AddComponent<engine::ParticleSystem>();
    ParticleEmitter dust = Emitter("fx/dust");
    dust.burst = 18;
    dust.origin = {0, 0.5f, 0};
    dust.spawnRadius = 1.0f;
    dust.lifetime = {1.2f, 1.8f};
    dust.velocity = {0, 0.8f, 0};
    dust.velocitySpread = 1.2f;
    dust.drag = 1.0f;
    dust.size = {1.6f, 2.4f};
    dust.sizeOverLife = {0.6f, 1.2f, 1.6f};
    dust.spin = {-30, 30};
    // Start and end differ only in alpha, so the dust thins out without changing colour.
    dust.startColor = {0.66f, 0.6f, 0.5f, 0.85f};
    dust.endColor = {0.66f, 0.6f, 0.5f, 0};
    ParticleEmitter debris = Emitter("fx/debris");
    debris.burst = 16;
    debris.origin = {0, 0.8f, 0};
    debris.spawnRadius = 0.5f;
    debris.lifetime = {0.9f, 1.3f};
    debris.velocity = {0, 5, 0};
    debris.velocitySpread = 3;
    debris.gravity = {0, -14, 0};
    // Without spread, debris leaving 0.8 up at speed 5 under a gravity of 14 comes down after
    // about 0.85 s, before its shortest life of 0.9 s is over. Without this flag it would go on
    // below the ground.
    debris.stopAtGround = true;
    debris.size = {0.3f, 0.55f};
    debris.sizeOverLife = {1, 1, 0.8f};
    debris.spin = {-400, 400};
    debris.startColor = {1, 1, 1, 1};
    debris.endColor = {1, 1, 1, 0};
    // Debris flies first, the dust it raises hangs on after it.
    system->emitters = {debris, dust};
    return effect;
}
}  // namespace

// The template is given the builder function, not a finished object. Its name repeats that of the
// root object the builder creates, as in the two functions below.
const engine::Template& GoldCollection() {
    static const engine::Template tmpl{"GoldCollectionParticle", BuildGoldCollection};
    return tmpl;
}

const engine::Template& ElixirCollection() {
    static const engine::Template tmpl{"ElixirCollectionParticle", BuildElixirCollection};
    return tmpl;
}

const engine::Template& Destruction() {
    static const engine::Template tmpl{"DestructionParticle", BuildDestruction};
    return tmpl;
}

}  // namespace gridhold::EffectTemplates
