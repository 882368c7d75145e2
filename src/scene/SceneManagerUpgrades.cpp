// Upgrades as the rules in force allow them: the next level's price is paid, a free builder works
// at the building for the level's time while it keeps working, and the level and the upgrade's end
// (on the village clock) are stored in the base file, so that an upgrade under way survives a
// restart. A stored level plays as the rules say (the sandbox plays every building at level 1 and
// writes the stored level back untouched).
#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/ItemOverlay.h"
#include "persistence/DataBaseManager.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/InfoWindowScript.h"
#include "ui/UIManager.h"
#include "ui/WindowTemplates.h"

namespace gridhold {

namespace {
constexpr const char* kBuildersBusy = "All builders are busy";
constexpr float kClockSaveSeconds = 10;
}  // namespace

UpgradeOffer SceneManager::UpgradeOfferFor(const BaseItemScript& item) const {
    if (!item.itemData || !item.ownedItem || item.isCharacter()) return {};
    if (item.upgrading()) return {false, {}, 0, "Upgrading"};
    return RulesInForce::Get().NextLevel(*item.itemData, item.level, VillageNow(), amountsHeld());
}

bool SceneManager::UpgradeItem(BaseItemScript* item) {
    if (!item) return false;
    const UpgradeOffer offer = UpgradeOfferFor(*item);
    if (!offer.possible) {
        if (offer.reason == kBuildersBusy) {
            if (UIManager* ui = UIManager::instance.get()) ui->ShowWindow(WindowTemplates::BuildersBusyWindow());
        } else if (!offer.reason.empty()) {
            ShowRefusal(offer.reason);
        }
        return false;
    }
    if (!offer.price.free()) ConsumeResource(offer.price.resource, offer.price.amount);
    const int seconds = static_cast<int>(std::ceil(offer.seconds));
    item->upgradeEndTime = VillageClock() + seconds;
    if (DataBaseManager* database = DataBaseManager::instance.get())
        database->RecordLevel(*item, item->level, item->upgradeEndTime);
    _SaveProgress();
    _StartUpgradeWork(*item, static_cast<float>(seconds));
    return true;
}

void SceneManager::_ApplyStoredLevel(BaseItemScript& item, const ItemData& placement) {
    const Rules& rules = RulesInForce::Get();
    item.SetLevel(rules.PlayedLevel(placement.level.value_or(1)));
    if (placement.upgradeEnd && rules.HasLevels() && item.ownedItem) item.upgradeEndTime = *placement.upgradeEnd;
}

void SceneManager::_ResumeUpgrades() {
    for (BaseItemScript* item : _itemInstances.Items()) {
        if (!item->upgrading()) continue;
        const int left = item->upgradeEndTime - VillageClock();
        if (left <= 0)
            _CompleteUpgrade(*item);
        else
            _StartUpgradeWork(*item, static_cast<float>(left));
    }
}

void SceneManager::_StartUpgradeWork(BaseItemScript& item, float seconds) {
    item.workSeconds = seconds;
    item.workEndTime = engine::Time::time() + seconds;
    if (item.Overlay) {
        item.Overlay->ShowProgressUI(false);
        item.Overlay->ShowProgressUI(true);
    }
    if (BaseItemScript* builder = GetFreeBuilder()) builder->BuilderAction(&item);
    StartCoroutine(_UpgradeSequence(engine::Handle<BaseItemScript>(&item), seconds));
}

// A building taken out of the world on the way (a raid clears the village) finishes when the
// village is built again.
engine::Coroutine SceneManager::_UpgradeSequence(engine::Handle<BaseItemScript> item, float seconds) {
    co_await engine::Wait{seconds};
    if (BaseItemScript* building = item.get(); building && building->upgrading()) _CompleteUpgrade(*building);
}

engine::Coroutine SceneManager::_KeepClockSequence() {
    while (true) {
        co_await engine::Wait{kClockSaveSeconds};
        const std::vector<BaseItemScript*> items = _itemInstances.Items();
        if (std::any_of(items.begin(), items.end(), [](const BaseItemScript* item) { return item->upgrading(); }))
            _SaveProgress();
    }
}

void SceneManager::_CompleteUpgrade(BaseItemScript& item) {
    item.upgradeEndTime = -1;
    item.SetLevel(RulesInForce::Get().PlayedLevel(item.level + 1));
    if (DataBaseManager* database = DataBaseManager::instance.get()) database->RecordLevel(item, item.level, std::nullopt);
    UpdateCapacities();
    if (InfoWindowScript* info = InfoWindowScript::instance.get(); info && info->baseItem() == &item) info->RenderInfo();
}

}  // namespace gridhold
