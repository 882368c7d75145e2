// A defence building's behaviour: twice a second it looks for a character of the other side within
// its range, then shoots it once a second until the target's health is gone, and looks again.
// In the player's own village nobody is on the other side, so the defences look and never shoot.
#pragma once

#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "items/ItemBehaviourScript.h"

namespace gridhold {

class DefenderScript : public ItemBehaviourScript {
public:
    static constexpr float kSearchSeconds = 0.5f;
    static constexpr float kHitSeconds = 1;

    engine::Handle<BaseItemScript> _currentTarget;
    engine::CoroutineHandle _lastSequence;

    // Records the defence and starts looking for attackers.
    void SetData(BaseItemScript* baseItem);
    void SearchForAttacker();
    void Defend();
    void DefendLoop();

    // The last character of the other side, in registry order, whose position lies within the
    // defence's range of the defence's footprint corner; fallen ones (health 0) never count.
    static BaseItemScript* LastTargetInRange(const BaseItemScript& defence, const std::vector<BaseItemScript*>& items);

    BaseItemScript* currentTarget() const { return _currentTarget.get(); }
    int shotsFired() const { return _shotsFired; }

private:
    BaseItemScript* _GetNearestTargetItem() const;
    mutable std::vector<BaseItemScript*> _candidates;  // kept between searches: no list per search
    engine::Coroutine _SearchSequence();
    engine::Coroutine _HitSequence();
    int _shotsFired = 0;
};

}  // namespace gridhold
