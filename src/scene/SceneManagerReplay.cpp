// Raids that play again: a raid begins by seeding the game's random stream with a seed of its own
// and noting the clock; every troop is deployed in this manager's update on a counted raid frame,
// whether the player tapped the ground or a replay feeds the recorded tap. With the base, the seed,
// the clock and the taps, the raid then plays out the same on every run.
#include <climits>
#include <cstring>

#include "engine/Random.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold {
namespace {
// A float's bits, for hashing (the browser build's standard library has no std::bit_cast).
std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
}  // namespace


std::int64_t SceneManager::raidFrame() const { return engine::Time::frameCount() - (_raid.clock ? _raid.clock->frame : 0); }

void SceneManager::_BeginRaidRecord() {
    if (_replay) {
        if (!_unitBeforeReplay) _unitBeforeReplay = selectedUnit;  // a replay watched again keeps the first
        _raid.seed = _replay->seed;
        _raid.fixedDt = _replay->fixedDt;
        _raid.clock = _replay->clock;
        if (_raid.clock) engine::Time::SetClock(_raid.clock->time, _raid.clock->frame, _raid.clock->delta);
    } else {
        _raid.seed = static_cast<std::uint64_t>(engine::Random::Range(0, INT_MAX));
        _raid.fixedDt = raidFrameSeconds;
    }
    if (!_raid.clock) _raid.clock = RaidClock{engine::Time::timeAsDouble(), engine::Time::frameCount(), engine::Time::deltaTime()};
    _raid.gameVersion = GameVersion();
    engine::Random::SeedGameStream(_raid.seed);
    _replayNextTap = 0;
    _raidEndFrame = -1;
    ++_raidsStarted;
}

void SceneManager::Update() {
    _CheckGuideVillage();
    if (gameMode != Common::GameMode::ATTACK || _switchPending) return;
    // A tap planned for the raid's first frame (the switch point, after this update) comes on the next.
    if (_replay)
        for (; _replayNextTap < _replay->taps.size() && _replay->taps[_replayNextTap].frame <= raidFrame(); ++_replayNextTap)
            _pendingTaps.push_back(_replay->taps[_replayNextTap]);
    for (const RaidTap& tap : _pendingTaps) {
        selectedUnit = tap.kind;
        if (DeployTroop({tap.x, 0, tap.z})) _raid.taps.push_back({raidFrame(), tap.kind, tap.x, tap.z});
    }
    _pendingTaps.clear();
}

std::string SceneManager::WorldStateHash() const {
    std::string state;
    auto add = [&state](auto value) { state.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(raidFrame());
    add(_swordManExpended);
    add(_archerExpended);
    add(_diedUnitCount);
    for (const InstanceRegistry::Entry& entry : _itemInstances) {
        const BaseItemScript* item = entry.item.get();
        if (!item) continue;
        const engine::Vector3 position = item->GetPosition();
        add(entry.instanceId);
        add(item->itemData ? item->itemData->id : 0);
        add(FloatBits(position.x));
        add(FloatBits(position.z));
        add(static_cast<int>(item->state));
        add(static_cast<int>(item->direction));
        add(FloatBits(item->healthPoints));
        add(item->isDestroyed);
    }
    return HashText(state);
}

}  // namespace gridhold
