// Entering a game mode: every window closes, the scene transition opens, the sound stops (and the
// village music starts at once), and the mode changes at the transition's switch point.
// In a raid: each ground tap drops the chosen troop kind while any is left, and the raid ends once,
// in victory when every enemy building but the walls has fallen, in defeat with the last troop.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "items/AttackerScript.h"
#include "items/BaseItemScript.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/UIManager.h"

namespace gridhold {

namespace {
// Without a window manager (the world on its own) the switch point comes at once.
void RunThroughTransition(std::function<void()> switchPoint) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) {
        switchPoint();
        return;
    }
    ui->CloseAllWindows();
    ui->ShowSceneEnteringWindow(std::move(switchPoint));
}

void SetCounter(engine::Handle<engine::Text>& counter, int troops) {
    if (engine::Text* text = counter.get()) text->text = std::to_string(troops) + "x";
}
}  // namespace

void SceneManager::EnterNormalMode() {
    engine::Handle<SceneManager> self(this);
    _switchPending = true;
    RunThroughTransition([self] {
        if (SceneManager* scene = self.get()) scene->_SwitchToNormalMode();
    });
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->StopAllSounds();
        sound->PlaySound(sound->BGM, true);
    }
}

void SceneManager::EnterAttackMode() {
    NoteGuideStep(GuideStep::Attack);
    _EnterAttackMode(nullptr);
}

void SceneManager::ReplayRaid(std::shared_ptr<const RaidRecord> record) { _EnterAttackMode(std::move(record)); }

void SceneManager::_EnterAttackMode(std::shared_ptr<const RaidRecord> replay) {
    _replay = std::move(replay);  // read at the switch point
    engine::Handle<SceneManager> self(this);
    _switchPending = true;
    RunThroughTransition([self] {
        SceneManager* scene = self.get();
        if (!scene) return;
        scene->_SwitchToAttackMode();
        if (AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get()) {
            SetCounter(overlay->SwordManCounter, scene->_swordManCount);
            SetCounter(overlay->ArcherCounter, scene->_archerCount);
            overlay->ShowReplay(scene->replaying());
        }
    });
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopAllSounds();
}

BaseItemScript* SceneManager::DeployTroop(engine::Vector3 point) {
    if (_switchPending || gameMode != Common::GameMode::ATTACK) return nullptr;
    const bool archer = selectedUnit == 1;
    int& expended = archer ? _archerExpended : _swordManExpended;
    const int count = archer ? _archerCount : _swordManCount;
    if (expended >= count) return nullptr;
    const float last = GroundManager::nodeWidth - 1;
    point.x = std::clamp(point.x, 0.0f, last);
    point.z = std::clamp(point.z, 0.0f, last);
    BaseItemScript* troop = AddItem(archer ? _archer_ID : _swordMan_ID, true, true);
    _unit = troop;
    // A troop that could not be made (no instance id left) is not spent.
    if (!troop) return nullptr;
    ++expended;
    if (AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get())
        SetCounter(archer ? overlay->ArcherCounter : overlay->SwordManCounter, count - expended);
    // The exact ground point, not its cell.
    troop->SetPosition(point);
    if (troop->Attacker) troop->Attacker->AttackNearestTarget();
    troop->OnItemDestroy.Add(this, &SceneManager::OnUnitDied);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(sound->Yeah, false);
    return troop;
}

void SceneManager::OnUnitDied(BaseItemScript* unit) {
    ++_diedUnitCount;
    if (unit) ++(unit->itemData && unit->itemData->id == _archer_ID ? _raidLosses.archers : _raidLosses.swordMen);
    if (_diedUnitCount == _swordManCount + _archerCount) _ReportResult(false);
}

namespace {
bool IsEnemyBuilding(const BaseItemScript& item) { return !item.ownedItem && !item.isCharacter() && item.nameKey() != "Wall"; }
}  // namespace

// Looks at the whole world, not at the item that fell.
void SceneManager::OnEnemyItemDestroy(BaseItemScript* item) {
    if (item) {
        const Amounts loot = _LootOf(*item);
        _raidLoot.gold += loot.gold;
        _raidLoot.elixir += loot.elixir;
    }
    const RaidProgress progress = raidProgress();
    if (progress.destroyed == progress.buildings) _ReportResult(true);
}

SceneManager::RaidProgress SceneManager::raidProgress() const {
    RaidProgress progress;
    for (BaseItemScript* item : _itemInstances.Items()) {
        if (!IsEnemyBuilding(*item)) continue;
        ++progress.buildings;
        if (item->isDestroyed) ++progress.destroyed;
        if (item->isDestroyed && item->nameKey() == kTownCentreName) progress.townCentreDestroyed = true;
    }
    if (gameMode != Common::GameMode::ATTACK) return progress;  // no raid, no time
    const std::int64_t frames = _raidEndFrame >= 0 ? _raidEndFrame : raidFrame();
    progress.seconds = static_cast<float>(static_cast<double>(frames) * _raid.fixedDt);
    return progress;
}

int SceneManager::RaidProgress::stars() const {
    if (buildings == 0) return 0;
    if (destroyed == buildings) return 3;  // the town centre with the rest, or a base without one
    return (2 * destroyed >= buildings) + townCentreDestroyed;
}

std::string SceneManager::RaidProgress::timeText() const {
    const int whole = static_cast<int>(seconds);
    const int secondsOfMinute = whole % 60;
    return std::to_string(whole / 60) + (secondsOfMinute < 10 ? ":0" : ":") + std::to_string(secondsOfMinute);
}

void SceneManager::_ReportResult(bool victory) {
    AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get();
    // Once the overlay has gone (a result, or the player left) this raid reports nothing more.
    if (!overlay || overlay->gameObject().destroyRequested()) return;
    overlay->Close();
    ++_resultsShown;
    _raidEndFrame = raidFrame();
    _lastResult = victory ? "Victory" : "Defeat";
    _lastResultTime = engine::Time::time();
    _SettleRaid(victory);
    if (UIManager* ui = UIManager::instance.get()) ui->ShowResultWindow(victory, _swordManExpended, _archerExpended);
}

}  // namespace gridhold
