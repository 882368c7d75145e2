// The scene manager's resources: collecting (clamped to the storages), spending, and telling the
// village overlay and the training window about a change.
#include <algorithm>
#include <cstdint>

#include "scene/SceneManager.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/TrainTroopsWindowScript.h"

namespace gridhold {

namespace {
// Adds in 64 bits so that a large amount cannot overflow int before the clamp. With 900 held and a
// capacity of 1000, adding 200 gives 1000; adding -950 gives 0. The capacity must not be negative,
// since std::clamp needs its low bound at or below its high one.
int ClampedSum(int held, int amount, int capacity) {
    std::int64_t sum = static_cast<std::int64_t>(held) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, capacity));
}
}  // namespace

void SceneManager::CollectResource(const std::string& resourceType, int amount) {
    if (resourceType == "gold")
        numberOfGoldInStorage = ClampedSum(numberOfGoldInStorage, amount, goldStorageCapacity);
    else if (resourceType == "elixir")
        numberOfElixirInStorage = ClampedSum(numberOfElixirInStorage, amount, elixirStorageCapacity);
    else if (resourceType == "diamond")
        numberOfDiamondsInStorage = static_cast<int>(static_cast<std::int64_t>(numberOfDiamondsInStorage) + amount);
    // Runs even when the clamp left the total unchanged.
    RefreshResourceUIs(resourceType);
}

bool SceneManager::ConsumeResource(const std::string& resourceType, int count) {
    // Picks the counter once, so the check and the subtraction below work on the same field; an
    // unknown type leaves null and is refused.
    int* held = resourceType == "gold"      ? &numberOfGoldInStorage
                : resourceType == "elixir"  ? &numberOfElixirInStorage
                : resourceType == "diamond" ? &numberOfDiamondsInStorage
                                            : nullptr;
    // Spending exactly what is held is allowed: 100 held and 100 asked leaves 0.
    if (!held || *held < count) return false;
    *held -= count;
    RefreshResourceUIs(resourceType);
    return true;
}

void SceneManager::RefreshResourceUIs(const std::string& resourceType) {
    // The overlay is given the new total, not the change. Either window may be absent, and then it
    // is skipped.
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
