// Builders at work and troops at rest: the loops that keep the village's characters busy, driven by
// their walker's end-of-walk notification and by timed sequences.
#include <string_view>

#include "engine/Random.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/WalkerScript.h"

namespace gridhold {

using engine::Vector3;

namespace {
constexpr std::string_view kBuilderName = "Builder";
int Truncate(float coordinate) { return static_cast<int>(coordinate); }
}  // namespace

// A target in the walker's own cell, or one out of reach, ends the walk at once, before anyone
// listens; the work and wander loops would then stop for good. So up to tries targets are drawn, and
// when none gives a walk the next step runs at once, as if the walk had ended.
void BaseItemScript::_WalkThenContinue(const std::function<Vector3()>& pickTarget, void (BaseItemScript::*next)(),
                                       int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        Walker->WalkToPosition(pickTarget());
        if (Walker->isWalking()) break;
    }
    Walker->OnFinishWalk.Add(this, next);
    if (!Walker->isWalking()) (this->*next)();
}

Vector3 BaseItemScript::_BuildingFrontCell() const {
    BaseItemScript* building = buildingItem.get();
    return building ? building->GetRandomFrontCellPosition() : GetPosition();
}

void BaseItemScript::BuilderAction(BaseItemScript* baseItem) {
    if (!isCharacter()) return;
    StopCoroutine(_builderWorkBout);
    buildingItem = baseItem;
    _WalkThenContinue([this] { return _BuildingFrontCell(); }, &BaseItemScript::BuilderLoop);
}

// The build time is checked only when a walk ends, so a builder may go on for up to one more bout
// and one more walk after it has passed.
void BaseItemScript::BuilderLoop() {
    BaseItemScript* building = buildingItem.get();
    if (building && engine::Time::time() <= building->workEndTime) {
        _builderWorkBout = StartCoroutine(_BuilderWorkBout());
        return;
    }
    buildingItem = nullptr;
    Walker->OnFinishWalk.Remove(this, &BaseItemScript::BuilderLoop);
    ReturnBuilder();
}

engine::Coroutine BaseItemScript::_BuilderWorkBout() {
    if (BaseItemScript* building = buildingItem.get()) LookAt(*building);
    SetState(Common::State::ATTACK);
    co_await engine::Wait{kBuilderWorkSeconds};
    _WalkThenContinue([this] { return _BuildingFrontCell(); }, &BaseItemScript::BuilderLoop);
}

void BaseItemScript::ReturnBuilder() {
    if (buildingItem || nameKey() != kBuilderName) return;
    BaseItemScript* hut = FirstConnectedItem();
    if (!hut) return;
    engine::Handle<BaseItemScript> home(hut);
    // One draw: a builder that drew the cell it stands on is home already.
    _WalkThenContinue([this, home] { return home ? home->GetRandomWaitingCellPosition() : GetPosition(); },
                      &BaseItemScript::_OnFinishWalkReturnBuilder, 1);
}

// A hut that is being loaded stands on the grid before the buildings after it, so its new builder
// chooses where to wait once the whole village stands, on the next frame.
engine::Coroutine BaseItemScript::_ReturnBuilderNextFrame() {
    co_await engine::NextFrame{};
    ReturnBuilder();
}

void BaseItemScript::_OnFinishWalkReturnBuilder() {
    SetState(Common::State::IDLE);
    Walker->OnFinishWalk.Remove(this, &BaseItemScript::_OnFinishWalkReturnBuilder);
    BaseItemScript* hut = FirstConnectedItem();
    if (!hut) return;
    // The spot a new builder was put on while its village loaded may lie inside a building loaded
    // after the hut: it then walks once more, to a spot that is free now. A spot it cannot reach
    // leaves it where it stands.
    GroundManager* ground = GroundManager::instance.get();
    if (ground && ground->GetItemInPosition(GetPosition())) {
        Walker->WalkToPosition(hut->GetRandomWaitingCellPosition());
        if (Walker->isWalking()) {
            Walker->OnFinishWalk.Add(this, &BaseItemScript::_OnFinishWalkReturnBuilder);
            return;
        }
    }
    // A builder waiting at home turns to the player.
    SetDirection(Common::Direction::BOTTOM);
}

void BaseItemScript::WalkRandom(BaseItemScript* parentItem) {
    if (!isCharacter()) return;
    StopCoroutine(_walkRandomPause);
    _randomWalkParentItem = parentItem;
    _WalkThenContinue([this] { return _RandomWalkTarget(); }, &BaseItemScript::WalkRandomLoop);
}

void BaseItemScript::WalkRandomLoop() { _walkRandomPause = StartCoroutine(_WalkRandomPause()); }

engine::Coroutine BaseItemScript::_WalkRandomPause() {
    co_await engine::Wait{kWanderPauseSeconds};
    _WalkThenContinue([this] { return _RandomWalkTarget(); }, &BaseItemScript::WalkRandomLoop);
}

// A random cell of the parent's footprint, or without a parent a random free cell of the ground.
Vector3 BaseItemScript::_RandomWalkTarget() const {
    BaseItemScript* parent = _randomWalkParentItem.get();
    if (!parent) {
        GroundManager* ground = GroundManager::instance.get();
        auto free = ground ? ground->GetRandomFreePosition() : std::nullopt;
        return free.value_or(GetPosition());
    }
    Vector3 position = parent->GetPosition(), size = parent->GetSize();
    int x = engine::Random::Range(Truncate(position.x), Truncate(position.x) + Truncate(size.x));
    int z = engine::Random::Range(Truncate(position.z), Truncate(position.z) + Truncate(size.z));
    return {static_cast<float>(x), 0, static_cast<float>(z)};
}

}  // namespace gridhold
