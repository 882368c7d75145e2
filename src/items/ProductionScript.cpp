/*
 * Turns elapsed real time into whole units of a product. Nothing is added up per frame: the stock
 * follows from the rate and the start of the clock, so SetData must run first to set both.
 * UpdateProduction raises the ready flag and the note, and Collect clears them and restarts the
 * clock.
 */
#include "items/ProductionScript.h"

#include "common/GameModel.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "items/ItemOverlay.h"
#include "items/ItemSound.h"
#include "rendering/ParticlesScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

void ProductionScript::SetData(BaseItemScript* item) {
    ItemBehaviourScript::SetData(item);
    const ItemsCollection::Configuration& configuration = item->itemData->configuration;
    _productionRate = configuration.productionRate * GameModel::TimeMultiplier;
    _productType = configuration.product;
    _lastCollectedTime = engine::Time::realtimeSinceStartup();
}

void ProductionScript::SetRate(float productionRate) {
    const float now = engine::Time::realtimeSinceStartup();
    // Holds units, fraction included. At an effective 120 an hour, 90 seconds give 3; at a new 360
    // the clock is set 30 seconds back, which gives 3 again.
    const float producedHours = _productionRate * ((now - _lastCollectedTime) / 60 / 60);
    _productionRate = productionRate * GameModel::TimeMultiplier;
    // The clock is moved so that the units made so far are still there at the new rate.
    _lastCollectedTime = _productionRate > 0 ? now - producedHours / _productionRate * 60 * 60 : now;
}

int ProductionScript::ProducedUnits() const {
    float elapsed = engine::Time::realtimeSinceStartup() - _lastCollectedTime;
    return static_cast<int>(_productionRate * (elapsed / 60 / 60));
}

void ProductionScript::UpdateProduction() {
    // The flag keeps the note from being requested again every frame.
    if (readyForCollection || ProducedUnits() < 1) return;
    readyForCollection = true;
    if (BaseItemScript* item = baseItem(); item && item->Overlay) item->Overlay->ShowCollectNotificationUI(true, _productType);
}

void ProductionScript::Collect() {
    if (ProducedUnits() < 1) return;
    BaseItemScript* item = baseItem();
    if (item && item->Particles) item->Particles->ShowCollectionParticle(_productType);
    if (item && item->Overlay) item->Overlay->ShowCollectNotificationUI(false, _productType);
    // Whatever the stock, the payout is fixed, so extra units and any fraction end here.
    _lastCollectedTime = engine::Time::realtimeSinceStartup();
    readyForCollection = false;
    if (SceneManager* scene = SceneManager::instance.get()) {
        scene->CollectResource(_productType, kCollectedAmount);
        scene->NoteGuideStep(GuideStep::Collect);
    }
    itemSoundRequested.Raise(ItemSound::Collected);
}

}  // namespace gridhold
