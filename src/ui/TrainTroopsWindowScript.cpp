/*
 * Binds the training window to one barrack and turns taps into changes of that barrack's queue.
 * Init takes the scene's selected item once; prices, queue row and purchases then go by that
 * handle, whatever is selected later. A purchase or removal acts on the barrack's TrainingScript
 * and then has RenderTrainingQueue rebuild the row from nothing, as does the troopTrained event.
 * While drawing, the queue's change number is stored, and RemoveDrawnEntry compares it before it
 * lets an entry's index reach the queue.
 */
#include "ui/TrainTroopsWindowScript.h"

#include <string>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "items/BaseItemScript.h"
#include "items/TrainingScript.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "scene/Utilities.h"
#include "ui/TrainingQueueTroopItemCtrl.h"

namespace gridhold {

namespace {
// Null both for a missing barrack and for an item without a TrainingScript, so callers need just
// one check.
TrainingScript* TrainingOf(BaseItemScript* barrack) { return barrack ? barrack->Training : nullptr; }
}  // namespace

void TrainTroopsWindowScript::Awake() {
    instance = this;
    TrainingScript::troopTrained.Add(this, &TrainTroopsWindowScript::RenderTrainingQueue);
}

// The event is static and outlives the window, so the handler has to be removed here. The instance
// is cleared only if it still points to this window, because a newer one may have replaced it in
// Awake.
void TrainTroopsWindowScript::OnDestroy() {
    TrainingScript::troopTrained.Remove(this, &TrainTroopsWindowScript::RenderTrainingQueue);
    if (instance == this) instance = nullptr;
}

void TrainTroopsWindowScript::OnEnable() {
    // Enabling the window again must not run Init again, which would switch it to whatever is
    // selected by then.
    if (_shown) return;
    _shown = true;
    if (SceneManager::instance) Init();
}

void TrainTroopsWindowScript::Init() {
    _selectedBarrack = SceneManager::instance->selectedItem.get();
    ShowPrices();
    RenderTrainingQueue();
    UpdateResourcePanel();
}

void TrainTroopsWindowScript::ShowPrices() {
    SceneManager* scene = SceneManager::instance.get();
    BaseItemScript* barrack = _selectedBarrack.get();
    if (!scene) return;
    // Prices depend on the barrack's level; without a barrack those of level 1 are shown.
    const int level = barrack ? barrack->level : 1;
    for (auto [text, troopId] : {std::pair{SwordManPrice.get(), scene->_swordMan_ID}, std::pair{ArcherPrice.get(), scene->_archer_ID}})
        if (text) text->text = std::to_string(RulesInForce::Get().TrainingPrice(troopId, level).amount);
}

// Queued troops count as well as those in camps: 14 in camps and 3 queued with a capacity of 20
// give "Troops 17 / 20". Rules without a capacity leave the text blank.
void TrainTroopsWindowScript::ShowArmy() {
    SceneManager* scene = SceneManager::instance.get();
    engine::Text* text = ArmyText.get();
    if (!scene || !text) return;
    const std::optional<int> capacity = scene->armyCapacity();
    text->text = capacity ? "Troops " + std::to_string(scene->troopsInCamps() + scene->troopsQueued()) + " / " +
                                std::to_string(*capacity)
                          : "";
}

BaseItemScript* TrainTroopsWindowScript::selectedBarrack() const { return _selectedBarrack.get(); }

void TrainTroopsWindowScript::AddToTrainingQueue(int troopId) {
    SceneManager* scene = SceneManager::instance.get();
    TrainingScript* training = TrainingOf(_selectedBarrack.get());
    // Without a barrack to train at the elixir stays where it is.
    BaseItemScript* barrack = _selectedBarrack.get();
    if (!scene || !training) return;
    const Price price = RulesInForce::Get().TrainingPrice(troopId, barrack->level);
    // The refusal is asked for before anything is taken, so a refused troop costs nothing.
    if (const std::string refusal = scene->TrainingRefusal(price); !refusal.empty()) {
        scene->ShowRefusal(refusal);
        return;
    }
    // A free price skips the payment. If the payment fails, the method ends before the queue is
    // touched, so a troop is queued only once it is paid for.
    if (!price.free() && !scene->ConsumeResource(price.resource, price.amount)) return;
    training->AddToTrainingQueue(troopId);
    scene->NoteGuideStep(GuideStep::Train);
    RenderTrainingQueue();
}

void TrainTroopsWindowScript::OnClickTrainSwordMan() {
    if (SceneManager* scene = SceneManager::instance.get()) AddToTrainingQueue(scene->_swordMan_ID);
}

void TrainTroopsWindowScript::OnClickTrainArcher() {
    if (SceneManager* scene = SceneManager::instance.get()) AddToTrainingQueue(scene->_archer_ID);
}

void TrainTroopsWindowScript::RemoveFromTrainingQueue(int index) {
    if (TrainingScript* training = TrainingOf(_selectedBarrack.get())) training->RemoveFromTrainingQueue(index);
    RenderTrainingQueue();
}

void TrainTroopsWindowScript::RemoveDrawnEntry(int index) {
    TrainingScript* training = TrainingOf(_selectedBarrack.get());
    if (!training || training->queueChanges() != _drawnAtQueueChange) {
        engine::Log::Error("Training queue: the row was drawn before the queue changed; index " + std::to_string(index) +
                           " is not removed");
        return;
    }
    RemoveFromTrainingQueue(index);
}

// Merges runs of equal ids. The queue 1, 1, 2 gives two entries: the first with count 2 and index
// 1, the second with count 1 and index 2. The camps' count is refreshed first, so it is updated
// even when there is no queue to draw.
void TrainTroopsWindowScript::RenderTrainingQueue() {
    ShowArmy();
    ClearTrainingQueueTroopItems();
    TrainingScript* training = TrainingOf(_selectedBarrack.get());
    if (!training) return;
    _drawnAtQueueChange = training->queueChanges();
    int previousId = -1;
    int entries = 0;
    TrainingQueueTroopItemCtrl* current = nullptr;
    const std::vector<int>& queue = training->trainingQueue;
    for (int i = 0; i < static_cast<int>(queue.size()); ++i) {
        // The check of current makes the first element open an entry even if its id equals the
        // starting value of previousId.
        if (queue[i] == previousId && current) {
            current->IncrementCount();
        } else {
            current = _CreateTrainingQueueTroopItem();
            if (!current) return;
            // Names a player-like script can tap: the n-th entry and its remove button.
            current->gameObject().SetName("TrainingQueueTroopItem_" + std::to_string(entries));
            if (current->RemoveButton)
                current->RemoveButton->gameObject().SetName("RemoveTroopButton_" + std::to_string(entries));
            ++entries;
            current->SetId(queue[i]);
            current->SetCount(1);
        }
        // Set again for each merged element, so the entry ends up with the index of the last one,
        // which is the one its button removes.
        current->SetIndex(i);
        if (i == 0) current->StartProgress(training->trainingStartTime);
        previousId = queue[i];
    }
    // The width follows the entries, not the troops: two entries take 2 * (150 + 12) = 324, and an
    // empty queue gives 0.
    if (auto* row = TrainingTroopsContainer ? TrainingTroopsContainer->GetComponent<engine::RectTransform>() : nullptr)
        row->SetWidth(static_cast<float>(entries) * (kEntrySize.x + kEntrySpacing));
}

void TrainTroopsWindowScript::UpdateResourcePanel() {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    auto show = [](ProgressPanelScript* panel, int amount) {
        if (!panel) return;
        panel->hasMaxValue = false;
        panel->SetValue(static_cast<float>(amount));
        panel->UpdateComponents();
    };
    show(GoldInfo.get(), scene->numberOfGoldInStorage);
    show(ElixirInfo.get(), scene->numberOfElixirInStorage);
    show(DiamondInfo.get(), scene->numberOfDiamondsInStorage);
}

void TrainTroopsWindowScript::ClearTrainingQueueTroopItems() {
    engine::GameObject* container = TrainingTroopsContainer.get();
    if (!container) return;
    for (engine::Transform* child : container->transform().children()) engine::World::Destroy(&child->gameObject());
}

TrainingQueueTroopItemCtrl* TrainTroopsWindowScript::_CreateTrainingQueueTroopItem() {
    engine::GameObject* entry = Utilities::CreateInstance(TrainingQueueTroopItem, TrainingTroopsContainer.get(), true);
    return entry ? entry->GetComponent<TrainingQueueTroopItemCtrl>() : nullptr;
}

}  // namespace gridhold
