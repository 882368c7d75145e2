// The scene manager's resources: collecting (clamped to the storages), spending, and telling the
// village overlay and the training window about a change. The rules in force decide the starting
// amounts, the capacities and whether the amounts are kept in the progress record at every change.
#include <algorithm>
#include <cstdint>

#include "catalogue/Items.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "rules/ProgressRecord.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/TrainTroopsWindowScript.h"

namespace gridhold {

namespace {
// Adds in 64 bits so that two large ints cannot overflow before the clamp. Holding 950 and adding
// 100 with a capacity of 1000 gives 1000; a sum below zero gives 0. The capacity must not be
// negative, since std::clamp needs its bounds in order.
int ClampedSum(int held, int amount, int capacity) {
    std::int64_t sum = static_cast<std::int64_t>(held) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, capacity));
}
}  // namespace

// Gold and elixir stop at their capacity and the excess is lost; diamonds have no capacity. An
// amount of 0 is meaningful: it trims a holding that is above its capacity.
void SceneManager::CollectResource(const std::string& resourceType, int amount) {
    if (resourceType == "gold")
        numberOfGoldInStorage = ClampedSum(numberOfGoldInStorage, amount, goldStorageCapacity);
    else if (resourceType == "elixir")
        numberOfElixirInStorage = ClampedSum(numberOfElixirInStorage, amount, elixirStorageCapacity);
    else if (resourceType == "diamond")
        numberOfDiamondsInStorage = static_cast<int>(static_cast<std::int64_t>(numberOfDiamondsInStorage) + amount);
    _AmountsChanged(resourceType);
}

// Spends all or nothing: with 50 held, a count of 80 returns false and changes, shows and saves
// nothing. An unknown resource name is refused the same way.
bool SceneManager::ConsumeResource(const std::string& resourceType, int count) {
    int* held = resourceType == "gold"      ? &numberOfGoldInStorage
                : resourceType == "elixir"  ? &numberOfElixirInStorage
                : resourceType == "diamond" ? &numberOfDiamondsInStorage
                                            : nullptr;
    if (!held || *held < count) return false;
    *held -= count;
    _AmountsChanged(resourceType);
    return true;
}

void SceneManager::ApplyRules() {
    // What the other rules kept is read afresh under these.
    _progressLoaded = false;
    // Lets _RestoreKeptAmounts fill in the amounts once more at the next village load; left true,
    // the amounts set below would stay.
    _amountsRestored = false;
    _trainedArmy = {};
    _trophies = 0;
    _lastEnemyBase = -1;
    _SetStartingResources();
    EnterNormalMode();
}

Amounts SceneManager::amountsHeld() const {
    return {numberOfGoldInStorage, numberOfElixirInStorage, numberOfDiamondsInStorage};
}

// Collecting and spending both end here. Code that writes the amount fields directly skips this
// step and has to refresh the displays itself.
void SceneManager::_AmountsChanged(const std::string& resourceType) {
    RefreshResourceUIs(resourceType);
    if (RulesInForce::Get().KeepsAmounts()) _SaveProgress();
}

// Seconds on the village's own clock: the value at load plus the game time since, with the
// fraction cut off. Loaded at 500, it reads 512 after 12.9 seconds, so an upgrade ending at 530
// has 18 left.
int SceneManager::VillageClock() const {
    return _clockAtLoad + static_cast<int>(engine::Time::time() - _clockLoadedAt);
}

// The amounts are set before the capacities are worked out, so that UpdateCapacities can trim a
// starting amount the storages cannot hold.
void SceneManager::_SetStartingResources() {
    const Amounts start = RulesInForce::Get().StartingAmounts();
    numberOfGoldInStorage = start.gold;
    numberOfElixirInStorage = start.elixir;
    numberOfDiamondsInStorage = start.diamonds;
    UpdateCapacities();
}

// Has to run after each change to the buildings or their levels, because the capacities are
// stored, not worked out on reading.
void SceneManager::UpdateCapacities() {
    const Capacities capacities = RulesInForce::Get().CapacitiesOf(VillageNow());
    goldStorageCapacity = capacities.gold;
    elixirStorageCapacity = capacities.elixir;
    // A storage taken away takes what it held with it.
    if (numberOfGoldInStorage > goldStorageCapacity) CollectResource("gold", 0);
    // Adding 0 leaves the work to the clamp: 800 held under a new capacity of 500 becomes 500, and
    // the change is shown and, if the rules keep amounts, saved.
    if (numberOfElixirInStorage > elixirStorageCapacity) CollectResource("elixir", 0);
    if (GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get())
        overlay->ShowCapacities(goldStorageCapacity, elixirStorageCapacity);
}

// Read once, after the village first stands (its storages decide the capacities); later loads
// (home from a raid) keep what is held.
void SceneManager::_RestoreKeptAmounts() {
    // Comes first because the clamps at the end use these capacities, and rules that keep no
    // amounts still need them.
    UpdateCapacities();
    if (!RulesInForce::Get().KeepsAmounts()) return;
    _LoadProgressOnce();
    if (!_amountsRestored) {
        _amountsRestored = true;
        // A progress record without amounts falls back to the starting amounts of the rules in
        // force.
        const Amounts amounts = _progress.amounts.value_or(RulesInForce::Get().StartingAmounts());
        numberOfGoldInStorage = amounts.gold;
        numberOfElixirInStorage = amounts.elixir;
        numberOfDiamondsInStorage = amounts.diamonds;
    }
    numberOfGoldInStorage = std::clamp(numberOfGoldInStorage, 0, goldStorageCapacity);
    numberOfElixirInStorage = std::clamp(numberOfElixirInStorage, 0, elixirStorageCapacity);
    // The fields were written directly above, so all three displays are brought up to date here,
    // without a save.
    for (const char* resource : {"gold", "elixir", "diamond"}) RefreshResourceUIs(resource);
}

VillageView SceneManager::VillageNow() const {
    VillageView village;
    village.townCentreKind = Items::GetItem(Rules::kTownCentreId);
    for (BaseItemScript* item : _itemInstances.Items()) {
        if (!item->itemData || item->isCharacter() || !item->ownedItem) continue;
        village.buildings.push_back({item->itemData, item->level, item->upgrading()});
    }
    // A hut adds a free builder when its first connected item exists and has no building in hand.
    // Three such huts with one item at work give 2.
    for (BaseItemScript* item : _itemInstances.Items())
        if (item->nameKey() == "BuilderHut" && item->FirstConnectedItem() && !item->FirstConnectedItem()->buildingItem)
            ++village.freeBuilders;
    return village;
}

// Passes the overlay the total now held, not the amount gained. The training panel is refreshed
// whichever resource changed.
void SceneManager::RefreshResourceUIs(const std::string& resourceType) {
    if (GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get()) {
        if (resourceType == "gold")
            overlay->CollectResource(resourceType, numberOfGoldInStorage);
        else if (resourceType == "elixir")
            overlay->CollectResource(resourceType, numberOfElixirInStorage);
        else if (resourceType == "diamond")
            overlay->CollectResource(resourceType, numberOfDiamondsInStorage);
    }
    if (TrainTroopsWindowScript* training = TrainTroopsWindowScript::instance.get()) training->UpdateResourcePanel();
}

}  // namespace gridhold
