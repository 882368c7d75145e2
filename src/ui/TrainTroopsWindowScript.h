// The troop training window of the barrack that was selected when it opened: the player's gold,
// elixir and diamonds, a button per troop kind that queues one for the rules' price, what the army
// camps hold ("Troops 14 / 20", under rules that limit them), and the barrack's queue as a row of
// entries in which equal troops next to each other are merged with a count.
// The instance is the open window, cleared when it goes, so resource changes and finished troops
// can refresh it.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "ui/ProgressPanelScript.h"
#include "engine/ui/Text.h"
#include "ui/WindowScript.h"

namespace gridhold {

class BaseItemScript;
class TrainingQueueTroopItemCtrl;

class TrainTroopsWindowScript : public WindowScript {
public:
    static constexpr engine::Vector2 kEntrySize{150, 196};
    static constexpr float kEntrySpacing = 12;

    static inline engine::Handle<TrainTroopsWindowScript> instance;

    engine::Template TrainingQueueTroopItem;
    engine::Handle<ProgressPanelScript> GoldInfo;
    engine::Handle<ProgressPanelScript> ElixirInfo;
    engine::Handle<ProgressPanelScript> DiamondInfo;
    engine::Handle<engine::GameObject> TrainingTroopsContainer;  // lays its entries out in a row that scrolls
    engine::Handle<engine::Text> SwordManPrice;
    engine::Handle<engine::Text> ArcherPrice;
    engine::Handle<engine::Text> ArmyText;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Init();
    // Takes the rules' price and queues the troop; with less elixir nothing happens, with the camps
    // full the refusal says so.
    void AddToTrainingQueue(int troopId);
    void OnClickTrainSwordMan();
    void OnClickTrainArcher();
    // Removes a queue element (nothing is refunded) and redraws the row.
    void RemoveFromTrainingQueue(int index);
    // The removal an entry's button asks for: only while the row still shows the queue as it is,
    // so a button left over from an older row removes nothing.
    void RemoveDrawnEntry(int index);
    // The queue's row, and the camps' count with it.
    void RenderTrainingQueue();
    // Shows the three stored amounts anew, as plain numbers.
    void UpdateResourcePanel();
    void ClearTrainingQueueTroopItems();
    TrainingQueueTroopItemCtrl* _CreateTrainingQueueTroopItem();

    BaseItemScript* selectedBarrack() const;

private:
    void ShowPrices();
    void ShowArmy();
    engine::Handle<BaseItemScript> _selectedBarrack;
    int _drawnAtQueueChange = -1;
    bool _shown = false;
};

}  // namespace gridhold
