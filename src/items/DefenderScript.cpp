/*
 * Alternates between two coroutines that hand over to each other. _SearchSequence ends in Defend,
 * which either searches again or stores a target and enters DefendLoop; _HitSequence ends in
 * DefendLoop, which either prepares the next shot or goes back to searching. SetData starts the
 * cycle, and it ends at a check that finds the defence out of the world or destroyed. The target
 * is kept as a handle and looked up again after each wait.
 */
#include "items/DefenderScript.h"

#include "engine/Math.h"
#include "items/BaseItemScript.h"
#include "rendering/ProjectileScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

void DefenderScript::SetData(BaseItemScript* item) {
    ItemBehaviourScript::SetData(item);
    SearchForAttacker();
}

BaseItemScript* DefenderScript::LastTargetInRange(const BaseItemScript& defence, const std::vector<BaseItemScript*>& items) {
    BaseItemScript* result = nullptr;
    const float range = defence.itemData ? defence.itemData->configuration.defenceRange : 0;
    // The border counts, and a later match replaces an earlier one even if it is farther away:
    // with range 7 and enemies at distances 3, 9 and 7, the third is returned.
    for (BaseItemScript* item : items) {
        if (item->ownedItem == defence.ownedItem || item == &defence || !item->isCharacter() || item->healthPoints == 0)
            continue;
        if (engine::Vector3::Distance(item->GetPosition(), defence.GetPosition()) <= range) result = item;
    }
    return result;
}

BaseItemScript* DefenderScript::_GetNearestTargetItem() const {
    SceneManager* scene = SceneManager::instance.get();
    BaseItemScript* defence = baseItem();
    if (!scene || !defence) return nullptr;
    scene->CollectAllItems(_candidates);
    return LastTargetInRange(*defence, _candidates);
}

void DefenderScript::SearchForAttacker() {
    // Stopping the old search first keeps repeated calls from leaving two searches pending. After
    // a search without a target, the call comes from inside the coroutine this handle was given
    // for, which is why Defend is that coroutine's last step.
    StopCoroutine(_lastSequence);
    _lastSequence = {};
    _lastSequence = StartCoroutine(_SearchSequence());
}

engine::Coroutine DefenderScript::_SearchSequence() {
    co_await engine::Wait{kSearchSeconds};
    BaseItemScript* defence = baseItem();
    // The defence may have gone during the wait. Returning here schedules nothing further, so the
    // cycle stays ended until SearchForAttacker is called again.
    if (!BaseItemScript::InWorld(defence) || defence->isDestroyed) co_return;
    defence->SetState(Common::State::IDLE);
    Defend();
}

void DefenderScript::Defend() {
    BaseItemScript* target = _GetNearestTargetItem();
    if (!target) {
        SearchForAttacker();
        return;
    }
    _currentTarget = target;
    DefendLoop();
}

void DefenderScript::DefendLoop() {
    BaseItemScript* defence = baseItem();
    if (!BaseItemScript::InWorld(defence)) return;
    BaseItemScript* target = _currentTarget.get();
    if (BaseItemScript::InWorld(target) && target->healthPoints > 0) {
        defence->SetState(Common::State::ATTACK);
        defence->LookAt(*target);
        StartCoroutine(_HitSequence());
        return;
    }
    SearchForAttacker();
}

// A shot a second after the target was chosen, then one every second; range is not looked at again.
engine::Coroutine DefenderScript::_HitSequence() {
    co_await ProjectileScript::WaitWithShot(kHitSeconds, baseItem(), _currentTarget.get());
    BaseItemScript* defence = baseItem();
    if (!BaseItemScript::InWorld(defence) || defence->isDestroyed) co_return;
    // A target lost during the wait takes no hit and adds nothing to the count. DefendLoop runs
    // either way and decides between another shot and a new search.
    if (BaseItemScript* target = _currentTarget.get(); BaseItemScript::InWorld(target) && !target->isDestroyed) {
        target->OnReceiveHit(*defence);
        ++_shotsFired;
    }
    DefendLoop();
}

}  // namespace gridhold
