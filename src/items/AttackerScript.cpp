#include "items/AttackerScript.h"

#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/ItemSound.h"
#include "items/WalkerScript.h"
#include "rendering/ProjectileScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

using engine::Vector3;

namespace {
// Starting bound for the nearest searches; the comparison is strict, so anything this far away or
// farther is not chosen.
constexpr float kFarAway = 999999;

Vector3 Cell(int x, int z) { return {static_cast<float>(x), 0, static_cast<float>(z)}; }

// The cells around a footprint where a troop may stand to fight: the boundary of the footprint
// square for items of two cells or more, the eight neighbours of a single cell otherwise.
std::vector<Vector3> CellsAround(const BaseItemScript& target) {
    std::vector<Vector3> cells = target.GetOuterCells();
    if (!cells.empty()) return cells;
    // A target at (10, 10) gives the cells from (9, 9) to (11, 11) without (10, 10); at the map's
    // edge some lie outside the grid, which Standable sorts out.
    const int x = target.GetPositionX(), z = target.GetPositionZ();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
            if (dx != 0 || dz != 0) cells.push_back(Cell(x + dx, z + dz));
    return cells;
}

bool Standable(const GroundManager* ground, Vector3 cell) {
    const int x = static_cast<int>(cell.x), z = static_cast<int>(cell.z);
    // The sign is tested before truncation counts: -0.5 truncates to 0 and would pass as a cell
    // inside the grid.
    if (cell.x < 0 || cell.z < 0 || !GroundManager::IsInsideGrid(x, z)) return false;
    return !ground || !ground->nodesExist() || ground->pathNodesWithoutWall[GroundManager::Index(x, z)];
}

bool SameCell(Vector3 a, Vector3 b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.z) == static_cast<int>(b.z);
}
}  // namespace

BaseItemScript* AttackerScript::NearestTarget(const BaseItemScript& troop, const std::vector<BaseItemScript*>& items) {
    BaseItemScript* best = nullptr;
    float bestDistance = kFarAway;
    for (BaseItemScript* item : items) {
        // A building without health is one the attack loop passes over at once; choosing it again
        // would send the troop round that loop without end.
        if (item == &troop || item->isCharacter() || item->isDestroyed || item->healthPoints <= 0 ||
            item->nameKey() == "Wall")
            continue;
        float distance = Vector3::Distance(item->GetPosition(), troop.GetPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = item;
        }
    }
    return best;
}

// Nearest by straight line from the troop, not by length of route; empty when no surrounding cell
// is standable.
std::optional<Vector3> AttackerScript::ApproachCell(const BaseItemScript& troop, const BaseItemScript& target) {
    const GroundManager* ground = GroundManager::instance.get();
    std::optional<Vector3> best;
    float bestDistance = kFarAway;
    for (Vector3 cell : CellsAround(target)) {
        if (!Standable(ground, cell)) continue;
        float distance = Vector3::Distance(cell, troop.GetPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell;
        }
    }
    return best;
}

BaseItemScript* AttackerScript::_GetNearestTargetItem() const {
    SceneManager* scene = SceneManager::instance.get();
    BaseItemScript* troop = baseItem();
    return scene && troop ? NearestTarget(*troop, scene->GetAllItems()) : nullptr;
}

void AttackerScript::AttackNearestTarget() {
    if (!BaseItemScript::InWorld(baseItem())) return;
    if (BaseItemScript* target = _GetNearestTargetItem()) Attack(target);
}

void AttackerScript::Attack(BaseItemScript* target) {
    BaseItemScript* troop = baseItem();
    WalkerScript* walker = troop ? troop->Walker : nullptr;
    if (!BaseItemScript::InWorld(troop) || !walker) return;
    // Drops the range check of the previous attack, even when the new target is null.
    walker->OnBetweenWalk.Clear();
    if (!target) return;
    _currentTarget = target;
    if (std::optional<Vector3> cell = ApproachCell(*troop, *target)) {
        walker->WalkToPosition(*cell);
        // Subscribed after the walk began, so a walk that ended at once does not call it.
        walker->OnFinishWalk.Add(this, &AttackerScript::AttackLoop);
        // A wall in the way is fought first, although the walk was planned towards the original
        // target.
        if (BaseItemScript* wall = walker->GetNearestWallOnPath()) _currentTarget = wall;
        // A troop dropped on the very cell it would walk to is already there: it fights at once
        // instead of standing idle for good.
        if (!walker->isWalking() && SameCell(troop->GetPosition(), *cell)) {
            AttackLoop();
            return;
        }
    }
    // Without a positive range the troop strikes only where its walk ends. The direct call covers
    // a target already in range before the first step.
    if (troop->itemData->configuration.attackRange > 0) {
        walker->OnBetweenWalk.Add(this, &AttackerScript::CheckTargetBeyondRange);
        CheckTargetBeyondRange();
    }
}

void AttackerScript::CheckTargetBeyondRange() {
    BaseItemScript* troop = baseItem();
    BaseItemScript* target = _currentTarget.get();
    if (!BaseItemScript::InWorld(troop) || !target) return;
    float distance = Vector3::Distance(target->GetCenterPosition(), troop->GetPosition());
    // A distance equal to the range is enough: with range 5, a target at 5.0 is attacked and one
    // at 5.1 is not.
    if (distance > troop->itemData->configuration.attackRange) return;
    troop->Walker->CancelWalk();
    AttackLoop();
}

void AttackerScript::AttackLoop() {
    BaseItemScript* troop = baseItem();
    if (!BaseItemScript::InWorld(troop) || troop->isDestroyed) return;
    BaseItemScript* target = _currentTarget.get();
    if (BaseItemScript::InWorld(target) && target->healthPoints > 0) {
        troop->LookAt(*target);
        troop->SetState(Common::State::ATTACK);
        StartCoroutine(_HitSequence());
        return;
    }
    troop->SetState(Common::State::IDLE);
    // Unsubscribed before the new search, because Attack subscribes again; if no target is found,
    // the troop stays idle.
    troop->Walker->OnFinishWalk.Remove(this, &AttackerScript::AttackLoop);
    AttackNearestTarget();
}

// The hit lands a second after the attack began; the troop does not look at range or position in
// between.
engine::Coroutine AttackerScript::_HitSequence() {
    co_await ProjectileScript::WaitWithShot(kHitSeconds, baseItem(), _currentTarget.get());
    BaseItemScript* troop = baseItem();
    if (!BaseItemScript::InWorld(troop) || troop->isDestroyed) co_return;
    // Read after the wait, so the hit goes to whatever is the current target now, even if Attack
    // changed it meanwhile.
    if (BaseItemScript* target = _currentTarget.get(); BaseItemScript::InWorld(target) && !target->isDestroyed) {
        target->OnReceiveHit(*troop);
        ++_hitsLanded;
    }
    // Runs after the hit so that it sees the target's new health, and also when the target
    // vanished, so that the troop moves on.
    AttackLoop();
    _PlayHitSound();
}

void AttackerScript::_PlayHitSound() {
    BaseItemScript* troop = baseItem();
    if (!troop) return;
    const std::string& name = troop->nameKey();
    if (name == "SwordMan")
        itemSoundRequested.Raise(ItemSound::SwordHit);
    else if (name == "Archer" || name == "ArcherTower")
        itemSoundRequested.Raise(ItemSound::BowHit);
}

}  // namespace gridhold
