// A shot in flight: a cannon ball that arcs or an arrow that flies almost flat, from a shooter to
// the item it aims at, landing as the shooter's hit lands and then gone. A picture only: the hit
// itself, and its timing, belong to the shooter.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class ProjectileScript : public engine::Component {
public:
    enum class Kind { NONE, CANNON_BALL, ARROW };

    // Cannons fire balls; towers and archers shoot arrows; everyone else strikes without one.
    static Kind KindFor(const std::string& shooterNameKey);
    static float FlightSeconds(Kind kind);

    // Waits `seconds` of game time, exactly as a plain wait would; meanwhile the shooter's projectile
    // leaves early enough to land on the target as the wait ends. Nothing flies when either of them
    // has left the world or fallen by then.
    static engine::Coroutine WaitWithShot(float seconds, engine::Handle<BaseItemScript> shooter,
                                          engine::Handle<BaseItemScript> target);
    // Starts a projectile of that kind from the shooter toward the target; none for Kind::NONE.
    static ProjectileScript* Launch(Kind kind, const BaseItemScript& shooter, const BaseItemScript& target);

    Kind kind = Kind::NONE;
    engine::Vector3 from;
    // Followed while it lives, so a shot at a walking troop lands on it; the last point is kept.
    engine::Handle<BaseItemScript> target;
    engine::Vector3 to;
    float flightSeconds = 0.5f;
    // The picture, turned on the screen to point along the flight.
    engine::Handle<engine::GameObject> Picture;

    void Start() override;
    void Update() override;

    // Where the projectile is at a share t (0..1) of its flight.
    engine::Vector3 PositionAt(float t) const;

private:
    void _PointAlongFlight(float t);
    float _elapsed = 0;
};

}  // namespace gridhold
