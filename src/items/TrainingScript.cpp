/*
 * Trains queued troops one at a time, each in a coroutine that waits, places the troop, drops the
 * queue's front and starts the next. While one trains, its id matches the front of the queue, and
 * -1 marks an idle barrack, which is how adding a troop knows whether to start at once.
 */
#include "items/TrainingScript.h"

#include <string>

#include "catalogue/Items.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

void TrainingScript::AddToTrainingQueue(int troopId) {
    trainingQueue.push_back(troopId);
    ++_queueChanges;
    if (_currentTrainingTroop == -1) _StartNext();
}

void TrainingScript::RemoveFromTrainingQueue(int index) {
    if (index < 0 || index >= static_cast<int>(trainingQueue.size())) {
        engine::Log::Error("Training queue: no troop at index " + std::to_string(index) + " of " +
                           std::to_string(trainingQueue.size()) + "; nothing removed");
        return;
    }
    trainingQueue.erase(trainingQueue.begin() + index);
    ++_queueChanges;
    if (index != 0) return;  // the troop in training goes on
    // Stopped before the next start, or the old sequence would go on and erase the new front as if
    // it had finished.
    StopCoroutine(_trainingSequence);
    _trainingSequence = {};
    _currentTrainingTroop = -1;
    _StartNext();
}

// Starts training trainingQueue[0], or leaves the barrack idle when the queue is empty.
void TrainingScript::_StartNext() {
    if (trainingQueue.empty()) return;
    _currentTrainingTroop = trainingQueue.front();
    _trainingSequence = StartCoroutine(_StartTraining());
}

engine::Coroutine TrainingScript::_StartTraining() {
    const ItemsCollection::ItemData* troop = Items::GetItem(_currentTrainingTroop);
    trainingStartTime = engine::Time::realtimeSinceStartup();
    const BaseItemScript* trainer = baseItem();
    // Speed is a percentage read once per troop: at 200, a build time of 30 waits 15. An unknown
    // troop id waits 0.
    const float speed = trainer ? trainer->TrainingSpeed() / 100 : 1;
    co_await engine::Wait{troop ? troop->configuration.buildTime / speed : 0};

    SceneManager* scene = SceneManager::instance.get();
    // Looked up again because the barrack may have gone during the wait.
    BaseItemScript* barrack = baseItem();
    if (scene && barrack) {
        engine::Vector3 cell = barrack->GetRandomFrontCellPosition();
        BaseItemScript* trained = scene->AddItem(_currentTrainingTroop, -1, static_cast<int>(cell.x),
                                                 static_cast<int>(cell.z), true, true);
        if (trained) {
            if (BaseItemScript* camp = scene->GetNearestArmyCamp(trained->GetPosition())) trained->WalkRandom(camp);
            scene->OnTroopTrained(_currentTrainingTroop);
        }
    }
    _currentTrainingTroop = -1;
    trainingQueue.erase(trainingQueue.begin());
    ++_queueChanges;
    // Cleared before _StartNext, which stores the next troop's handle here; listeners are told
    // last, when the queue has already moved on.
    _trainingSequence = {};
    _StartNext();
    troopTrained.Raise();
}

}  // namespace gridhold
