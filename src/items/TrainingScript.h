// A barrack's troop training: a queue of troop kinds trained one after another. Each takes its
// kind's build time in game seconds; the finished troop appears on a cell in front of the barrack
// and walks to the nearest army camp, and the next one starts. The queue lives in memory only.
// Every queue element leaves the queue exactly once: by finishing, or through a remove.
#pragma once

#include <vector>

#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "items/ItemBehaviourScript.h"

namespace gridhold {

class TrainingScript : public ItemBehaviourScript {
public:
    // Raised when a troop of any barrack has finished and left its queue (an open training window
    // draws its row anew).
    static inline engine::Event<> troopTrained;

    // Item ids of the queued troops in training order; element 0 is the troop in training.
    std::vector<int> trainingQueue;
    // Real time at which the troop in training started.
    float trainingStartTime = 0;

    // Appends a troop; an idle barrack starts training it at once.
    void AddToTrainingQueue(int troopId);
    // Removes the element at index; removing the troop in training cancels it and starts the next.
    // An index outside the queue removes nothing and logs why.
    void RemoveFromTrainingQueue(int index);

    // -1 when idle, else the item id of trainingQueue[0].
    int currentTrainingTroop() const { return _currentTrainingTroop; }
    bool isTraining() const { return static_cast<bool>(_trainingSequence); }
    // Counts every change of the queue, so a row drawn from it can tell that it is out of date.
    int queueChanges() const { return _queueChanges; }

private:
    void _StartNext();
    engine::Coroutine _StartTraining();

    int _currentTrainingTroop = -1;
    engine::CoroutineHandle _trainingSequence;
    int _queueChanges = 0;
};

}  // namespace gridhold
