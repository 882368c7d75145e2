// The scene manager's army and the raid's stakes under the rules in force: the troops kept in the
// camps up to their capacity, the loot each enemy building holds, and the raid's settlement at home
// (losses, trophies, loot clamped to the storages), written to the progress record in one save.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/TrainingScript.h"
#include "persistence/GameData.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"

namespace gridhold {

namespace {
int TotalOf(const Army& army) { return army.swordMen + army.archers; }

// The "loot" member of a placement's other keys ({"gold":N,"elixir":M}); none without one or for
// one that is not two amounts of zero or more.
std::optional<Amounts> StoredLootOf(const ItemData& placement) {
    // The plain text search spares a JSON parse for a placement that mentions no loot. It is only
    // a first filter, and the parsed members below decide.
    if (placement.otherKeys.find("\"loot\"") == std::string::npos) return std::nullopt;
    // The keys are held as bare members, so braces are put round them to make an object. With
    // exceptions switched off, malformed text gives a value that is not an object and ends as no
    // loot.
    const nlohmann::json members = nlohmann::json::parse("{" + placement.otherKeys + "}", nullptr, false);
    const auto loot = members.is_object() ? members.find("loot") : members.end();
    if (loot == members.end() || !loot->is_object()) return std::nullopt;
    // An amount that is absent counts as zero: {"gold":300} gives 300 gold and 0 elixir.
    const int gold = loot->value("gold", 0), elixir = loot->value("elixir", 0);
    if (gold < 0 || elixir < 0) return std::nullopt;
    return Amounts{gold, elixir, 0};
}
}  // namespace

int SceneManager::troopsInCamps() const { return TotalOf(_trainedArmy); }

int SceneManager::troopsQueued() const {
    int queued = 0;
    for (BaseItemScript* item : _itemInstances.Items())
        if (item->ownedItem && item->Training) queued += static_cast<int>(item->Training->trainingQueue.size());
    return queued;
}

std::optional<int> SceneManager::armyCapacity() const { return RulesInForce::Get().ArmyCapacity(VillageNow()); }

// An empty text means that training may go ahead. Queued troops count as if already in the camps,
// so with room for 20, 15 trained and 5 queued, the next one is refused. Without a capacity from
// the rules no limit applies.
std::string SceneManager::TrainingRefusal(const Price& price) const {
    const std::optional<int> capacity = armyCapacity();
    // Tested before the full camps, since 0 troops against a capacity of 0 would otherwise be
    // reported as full.
    if (capacity == 0) return "Build an army camp to hold troops";
    if (capacity && troopsInCamps() + troopsQueued() >= *capacity) return "The army camps are full";
    if (!CanPay(price)) return price.notEnoughText();
    return {};
}

// Any id other than the archer's is counted as a sword man.
void SceneManager::OnTroopTrained(int troopId) {
    if (!RulesInForce::Get().KeepsTrainedArmy()) return;
    ++(troopId == _archer_ID ? _trainedArmy.archers : _trainedArmy.swordMen);
    _SaveProgress();
}

void SceneManager::_NoteStoredLoot(const ItemData& placement) {
    if (std::optional<Amounts> loot = StoredLootOf(placement)) _storedLoot[placement.instanceId] = *loot;
}

// Stored loot is handed to the rules as an optional, so they can tell a building without an entry
// from one that stores zero. An item without data holds nothing.
Amounts SceneManager::_LootOf(const BaseItemScript& item) const {
    if (!item.itemData) return {};
    const auto stored = _storedLoot.find(item.instanceId);
    return RulesInForce::Get().LootOf(*item.itemData, item.level,
                                      stored == _storedLoot.end() ? std::nullopt : std::optional<Amounts>(stored->second));
}

// Summed afresh on each call, so the total falls as enemy buildings are destroyed.
Amounts SceneManager::lootStanding() const {
    Amounts standing;
    for (BaseItemScript* item : _itemInstances.Items()) {
        if (item->ownedItem || item->isDestroyed) continue;
        const Amounts loot = _LootOf(*item);
        standing.gold += loot.gold;
        standing.elixir += loot.elixir;
    }
    return standing;
}

void SceneManager::_SettleRaid(bool victory) {
    if (_raidSettled || _replay) return;
    // Set before anything is changed, so a second call cannot take the losses or pay the loot
    // again.
    _raidSettled = true;
    const Rules& rules = RulesInForce::Get();
    if (rules.KeepsTrainedArmy()) {
        _trainedArmy.swordMen = std::max(0, _trainedArmy.swordMen - _raidLosses.swordMen);
        _trainedArmy.archers = std::max(0, _trainedArmy.archers - _raidLosses.archers);
    }
    // The raid's own figure is kept unclamped and under any rules, while the running total stops
    // at zero: 5 trophies and a result of -8 leave 0.
    _raidTrophies = rules.TrophiesFor(victory, raidProgress().stars());
    if (rules.KeepsTrophies()) _trophies = std::max(0, _trophies + _raidTrophies);
    // The storages' room as the village left them; what does not fit stays behind.
    const int gold = std::min(_raidLoot.gold, std::max(0, goldStorageCapacity - numberOfGoldInStorage));
    // The inner max treats a storage already over its capacity as having no room, as a negative
    // room would take elixir away. With 900 of 1000 held and 250 looted, 100 fits and 150 is left
    // behind.
    const int elixir = std::min(_raidLoot.elixir, std::max(0, elixirStorageCapacity - numberOfElixirInStorage));
    _lootLeftBehind = {_raidLoot.gold - gold, _raidLoot.elixir - elixir, 0};
    numberOfGoldInStorage += gold;
    numberOfElixirInStorage += elixir;
    _SaveProgress();
}

// Leaving before any troop was deployed costs nothing. After that it counts as a defeat, unless
// the raid was already settled, in which case that result stands.
void SceneManager::_SettleRaidLeft() {
    if (gameMode == Common::GameMode::ATTACK && _swordManExpended + _archerExpended > 0) _SettleRaid(false);
}

void SceneManager::_TellLootLeftBehind() {
    if (_lootLeftBehind == Amounts{}) return;
    std::string what;
    if (_lootLeftBehind.gold > 0) what = std::to_string(_lootLeftBehind.gold) + " gold";
    if (_lootLeftBehind.elixir > 0) what += (what.empty() ? "" : ", ") + std::to_string(_lootLeftBehind.elixir) + " elixir";
    // Emptied once the text is built, so the same loot is not reported twice.
    _lootLeftBehind = {};
    // Short enough to stay large on the notice.
    ShowRefusal("Storages full: " + what + " left behind");
}

void SceneManager::_LoadProgressOnce() {
    const Rules& rules = RulesInForce::Get();
    // Must come before the guide is skipped, or a later call would throw away the step restored by
    // the first.
    if (_progressLoaded) return;
    _guide.Skip();
    // Under rules that keep none of these, the record stays unloaded, the guide stays skipped and
    // _SaveProgress does nothing.
    if (!(rules.KeepsAmounts() || rules.KeepsTrainedArmy() || rules.KeepsTrophies() || rules.GuidesFirstGame())) return;
    _progress = ProgressRecord::Load();
    _progressLoaded = true;
    _clockAtLoad = _progress.villageSeconds;
    _clockLoadedAt = engine::Time::time();
    StartCoroutine(_KeepClockSequence());
    if (rules.KeepsTrainedArmy()) _trainedArmy = _progress.army;
    if (rules.KeepsTrophies()) _trophies = _progress.trophies;
    // A record without a guide step is a player who played before the guide: no hints for him.
    const bool firstStart = !_progress.amounts && !_progress.guide;
    // A stored step is resumed. Otherwise a record with neither amounts nor guide starts at step
    // 0, and one with amounts gets kSteps.
    if (rules.GuidesFirstGame()) _guide.Restore(_progress.guide.value_or(firstStart ? 0 : FirstGameGuide::kSteps));
}

void SceneManager::NoteGuideStep(GuideStep step) {
    if (_guide.Note(step)) _SaveProgress();
}

void SceneManager::SkipGuide() {
    if (!_guide.active()) return;
    _guide.Skip();
    _SaveProgress();
}

// Gives null outside the village, for steps that point at no building, and when the player owns
// none of the wanted kind. Of several, the first in the item list is taken.
BaseItemScript* SceneManager::GuideTarget() const {
    if (gameMode != Common::GameMode::NORMAL) return nullptr;
    auto first = [this](const char* kind) -> BaseItemScript* {
        for (BaseItemScript* item : _itemInstances.Items())
            if (item->ownedItem && item->nameKey() == kind) return item;
        return nullptr;
    };
    switch (_guide.step()) {
        case GuideStep::Collect: return first("Gold Mine");
        case GuideStep::Train: return first("Barrack");
        // The cheapest upgrade of a new village, or the town centre.
        case GuideStep::Upgrade: {
            BaseItemScript* mine = first("Gold Mine");
            return mine ? mine : first(kTownCentreName);
        }
        default: return nullptr;
    }
}

// These three steps are judged from how the village stands, not from an event, so a building that
// is already there completes its step too.
void SceneManager::_CheckGuideVillage() {
    const GuideStep step = _guide.step();
    if (gameMode != Common::GameMode::NORMAL ||
        (step != GuideStep::BuyGoldMine && step != GuideStep::BuildBarrack && step != GuideStep::Upgrade))
        return;
    const VillageView village = VillageNow();
    auto any = [&village](auto test) { return std::any_of(village.buildings.begin(), village.buildings.end(), test); };
    auto stands = [&any](const char* kind) {
        return any([kind](const VillageView::Building& b) { return b.kind->name == kind; });
    };
    // An upgrade counts as soon as it is under way, or if any building is above level 1. The
    // barrack step needs both a barrack and an army camp.
    const bool done = step == GuideStep::Upgrade        ? any([](const VillageView::Building& b) {
                                                              return b.upgrading || b.level > 1;
                                                          })
                      : step == GuideStep::BuyGoldMine ? stands("Gold Mine")
                                                       : stands("Barrack") && stands("ArmyCamp");
    if (done) NoteGuideStep(step);
}

void SceneManager::_SaveProgress() {
    // Saving before the record is loaded would write an empty one over the player's progress.
    if (!_progressLoaded) return;
    const Rules& rules = RulesInForce::Get();
    // Only what the rules keep is refreshed. The other fields go back as they were loaded, so
    // playing under different rules does not wipe them.
    if (rules.KeepsAmounts()) _progress.amounts = amountsHeld();
    if (rules.KeepsTrainedArmy()) _progress.army = _trainedArmy;
    if (rules.KeepsTrophies()) _progress.trophies = _trophies;
    if (rules.GuidesFirstGame()) _progress.guide = _guide.stored();
    _progress.villageSeconds = VillageClock();
    _progressSavedAt = engine::Time::time();
    _progress.Save();
}

}  // namespace gridhold
