// A troop's fight in a raid: it picks the nearest enemy building, walks to the free cell beside it
// nearest to itself, takes the first wall on its way as its target instead, stops as soon as its
// target is within its attack range, and hits once a second until the target falls; then it picks
// the next building. Walls are only ever attacked because they stand in the way.
#pragma once

#include <optional>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "items/ItemBehaviourScript.h"

namespace gridhold {

class AttackerScript : public ItemBehaviourScript {
public:
    static constexpr float kHitSeconds = 1;

    // The building or wall being approached or hit.
    engine::Handle<BaseItemScript> _currentTarget;

    // Called once when the troop is dropped, and again whenever its target has fallen.
    void AttackNearestTarget();
    void Attack(BaseItemScript* target);
    // Each step of the walk, for troops with an attack range: stop and attack once the target's
    // centre is within range.
    void CheckTargetBeyondRange();
    // At the end of a walk and after every hit: the next hit, or a new target once this one fell.
    void AttackLoop();

    // The nearest standing building to troop, by footprint corner, in registry order on ties;
    // walls, characters, fallen items and items without health never count.
    static BaseItemScript* NearestTarget(const BaseItemScript& troop, const std::vector<BaseItemScript*>& items);
    // Where troop walks to fight target: of the cells around the target's footprint that a troop can
    // stand on, the nearest to it (first in order on ties); none when every one is blocked.
    static std::optional<engine::Vector3> ApproachCell(const BaseItemScript& troop, const BaseItemScript& target);

    BaseItemScript* currentTarget() const { return _currentTarget.get(); }
    // How many hits this troop has landed (for the state dump and tests).
    int hitsLanded() const { return _hitsLanded; }

private:
    BaseItemScript* _GetNearestTargetItem() const;
    void _PlayHitSound();
    engine::Coroutine _HitSequence();
    int _hitsLanded = 0;
};

}  // namespace gridhold
