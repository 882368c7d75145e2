// One entry of the training window's queue row: a troop picture, how many equal troops in a row
// it stands for ("3x"), for the first entry the countdown of the troop in training ("1m 5s"), and
// a remove button that removes the last queue element the entry stands for.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace gridhold {

class TrainingQueueTroopItemCtrl : public engine::Component {
public:
    const engine::UISprite* ArcherThumb = nullptr;
    const engine::UISprite* SwordManThumb = nullptr;
    engine::GameObject* ProgressPanel = nullptr;  // shown on the first entry only
    engine::Text* CountText = nullptr;
    engine::Text* TimeText = nullptr;
    engine::Image* TroopImage = nullptr;
    engine::Button* RemoveButton = nullptr;

    // The entry's tree, its remove button bound to it.
    static engine::GameObject* BuildEntry();

    void SetId(int troopId);
    void SetCount(int count);
    void IncrementCount();
    void SetIndex(int index);
    // Counts down to the troop kind's build time after startTime (real time), once a second.
    void StartProgress(float startTime);

    void OnClickRemoveButton();
    // Asks the window it belongs to for the removal of the queue element at the entry's index.
    void RemoveFromQueue();

    // "Xm Ys" for the seconds left; nothing left (or less) shows "0m 0s".
    static std::string CountdownText(float secondsLeft);

    int troopId() const { return _troopId; }
    int count() const { return _count; }
    int troopIndex() const { return _troopIndex; }

private:
    engine::Coroutine _Countdown(float startTime, float finish);

    int _troopId = -1;
    int _troopIndex = -1;
    int _count = 0;
    float _startTime = 0;
    float _finishTime = 0;
};

}  // namespace gridhold
