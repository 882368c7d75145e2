/*
 * Times and flies the picture of a shot. WaitWithShot holds its caller for the whole interval and
 * calls Launch partway through; Launch has the scene manager copy a template, then fills in the
 * flight's fields and places the shot. From then on Update moves it along PositionAt each frame
 * and destroys its object at the end.
 */
#include "rendering/ProjectileScript.h"

#include <algorithm>
#include <cmath>

#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"
#include "rendering/EffectTemplates.h"
#include "rendering/WorldView.h"
#include "scene/SceneManager.h"
#include "scene/Utilities.h"

namespace gridhold {

using engine::Vector3;

namespace {
constexpr float kBallFlight = 0.6f;
constexpr float kArrowFlight = 0.4f;
constexpr float kBallArc = 1.6f;  // how high a ball rises above the straight line, at mid-flight
constexpr float kArrowArc = 0.3f;
constexpr float kBallSize = 0.45f;
constexpr float kArrowSize = 0.9f;
constexpr float kRadiansToDegrees = 57.29578f;

// InWorld is tested first, so isDestroyed is read only from an item that passed it.
bool InTheFight(const BaseItemScript* item) { return BaseItemScript::InWorld(item) && !item->isDestroyed; }

// Where a shot leaves: a cannon's muzzle, the archer on a tower, a troop's bow.
Vector3 MuzzleOf(const BaseItemScript& shooter) {
    const std::string& name = shooter.nameKey();
    float height = name == "Tower" ? BaseItemScript::kTowerUnitHeight + 0.9f : name == "Cannon" ? 0.9f : 0.6f;
    return shooter.GetCenterPosition() + Vector3{0, height, 0};
}

Vector3 AimPointOf(const BaseItemScript& target) {
    return target.GetCenterPosition() + Vector3{0, target.isCharacter() ? 0.5f : 0.8f, 0};
}

// The script sits on the outermost object, so moving or destroying that one takes the picture
// along. The tilt toward the camera and the arrow's turn live on separate objects, which lets
// _PointAlongFlight overwrite the picture's angles without losing the tilt.
engine::GameObject* BuildProjectile(const char* name, const char* picture, float size) {
    engine::GameObject* shot = engine::GameObject::Create(name);
    auto* script = shot->AddComponent<ProjectileScript>();
    // The picture faces the camera; its child turns within the screen plane.
    engine::GameObject* facing = engine::GameObject::Create("Facing", &shot->transform());
    facing->transform().SetLocalEulerAngles(WorldView::kViewEuler);
    engine::GameObject* body = engine::GameObject::Create("Picture", &facing->transform());
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    sprite->material = engine::Material(picture, engine::Pictures::Find(picture), EffectTemplates::kEffectQueue);
    sprite->size = {size, size};
    script->Picture = body;
    return shot;
}

const engine::Template& TemplateFor(ProjectileScript::Kind kind) {
    // Both templates are made on the first call and last until the program ends, so the returned
    // reference stays valid.
    static const engine::Template ball{"CannonBall", [] { return BuildProjectile("CannonBall", "fx/ball", kBallSize); }};
    static const engine::Template arrow{"Arrow", [] { return BuildProjectile("Arrow", "fx/arrow", kArrowSize); }};
    return kind == ProjectileScript::Kind::CANNON_BALL ? ball : arrow;
}
}  // namespace

ProjectileScript::Kind ProjectileScript::KindFor(const std::string& shooterNameKey) {
    if (shooterNameKey == "Cannon") return Kind::CANNON_BALL;
    if (shooterNameKey == "Tower" || shooterNameKey == "Archer") return Kind::ARROW;
    return Kind::NONE;
}

float ProjectileScript::FlightSeconds(Kind kind) {
    switch (kind) {
        case Kind::CANNON_BALL: return kBallFlight;
        case Kind::ARROW: return kArrowFlight;
        case Kind::NONE: break;
    }
    return 0;
}

// A cannon with seconds = 2 waits 1.4, launches, then waits the remaining 0.6. The items come as
// handles because either may disappear while the coroutine is suspended.
engine::Coroutine ProjectileScript::WaitWithShot(float seconds, engine::Handle<BaseItemScript> shooter,
                                                 engine::Handle<BaseItemScript> target) {
    BaseItemScript* from = shooter.get();
    Kind kind = from ? KindFor(from->nameKey()) : Kind::NONE;
    float flight = std::min(FlightSeconds(kind), seconds);
    // Also taken when the shooter is already gone or the wait is zero or less: the caller still
    // gets its full wait, just without a shot.
    if (kind == Kind::NONE || flight <= 0) {
        co_await engine::Wait{seconds};
        co_return;
    }
    // The second wait ends at start + seconds, the moment a single wait would have ended.
    const double end = engine::Time::timeAsDouble() + seconds;
    co_await engine::Wait{seconds - flight};
    // Both handles are read again after the wait; the pointer `from` taken above may be stale by
    // now.
    if (InTheFight(shooter.get()) && InTheFight(target.get())) Launch(kind, *shooter.get(), *target.get());
    // Measured against the clock and not simply `flight`, so any overshoot of the first wait is
    // taken off the second.
    co_await engine::Wait{static_cast<float>(end - engine::Time::timeAsDouble())};
}

// Returns null when there is no scene, or when the scene manager gives back no object with this
// script, so callers must be ready for no shot.
ProjectileScript* ProjectileScript::Launch(Kind kind, const BaseItemScript& shooter, const BaseItemScript& target) {
    SceneManager* scene = SceneManager::instance.get();
    if (kind == Kind::NONE || !scene) return nullptr;
    Vector3 muzzle = MuzzleOf(shooter);
    engine::GameObject* object = scene->ShowParticle(TemplateFor(kind), muzzle);
    ProjectileScript* shot = object ? object->GetComponent<ProjectileScript>() : nullptr;
    if (!shot) return nullptr;
    shot->kind = kind;
    shot->from = muzzle;
    // The cast is there so that the handle can hold the item; the flight code just reads its
    // position through it.
    shot->target = const_cast<BaseItemScript*>(&target);
    shot->to = AimPointOf(target);
    shot->flightSeconds = FlightSeconds(kind);
    // Needs kind, from and to, which PositionAt reads, so it comes after they are set. It gives
    // the shot its proper pose at once, without waiting for Start.
    shot->_PointAlongFlight(0);
    return shot;
}

// The added height is zero at both ends and reaches `arc` at t = 0.5. A ball at t = 0.25 is 4 *
// 1.6 * 0.25 * 0.75 = 1.2 above the straight line.
Vector3 ProjectileScript::PositionAt(float t) const {
    float arc = kind == Kind::CANNON_BALL ? kBallArc : kArrowArc;
    return Vector3::Lerp(from, to, t) + Vector3{0, 4 * arc * t * (1 - t), 0};
}

void ProjectileScript::Start() { _PointAlongFlight(0); }

void ProjectileScript::Update() {
    _elapsed += engine::Time::deltaTime();
    // Only the end point follows the target; `from` stays at the muzzle, so the whole path swings
    // with a moving target.
    if (BaseItemScript* aim = target.get(); BaseItemScript::InWorld(aim)) to = AimPointOf(*aim);
    // A flight time of zero or less counts as already over, which also avoids dividing by zero.
    float t = flightSeconds > 0 ? std::min(1.0f, _elapsed / flightSeconds) : 1.0f;
    if (t >= 1) {
        engine::World::Destroy(&gameObject());
        return;
    }
    _PointAlongFlight(t);
}

// Places the shot and turns an arrow to point along its flight as the player sees it.
void ProjectileScript::_PointAlongFlight(float t) {
    Vector3 here = PositionAt(t);
    transform().SetPosition(here);
    engine::GameObject* picture = Picture.get();
    if (!picture || kind != Kind::ARROW) return;
    // The heading is taken between two projected points, here and 0.05 further along, so it
    // includes both the arc and the camera's tilt. Near the end the second point is held at t = 1.
    // A flight straight to the right gives angle 0, so the arrow has to be drawn pointing right.
    engine::Vector2 a = Utilities::GetScreenPosition(here);
    engine::Vector2 b = Utilities::GetScreenPosition(PositionAt(std::min(1.0f, t + 0.05f)));
    float angle = std::atan2(b.y - a.y, b.x - a.x) * kRadiansToDegrees;
    picture->transform().SetLocalEulerAngles({0, 0, angle});
}

}  // namespace gridhold
