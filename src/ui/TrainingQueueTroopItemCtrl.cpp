/*
 * Builds the tree of one queue entry and fills it in through setters, which write to the child
 * widgets that BuildEntry stored in the component's pointers. SetId has to come before
 * StartProgress, because it hides the countdown bar again and supplies the troop kind whose build
 * time StartProgress looks up. The countdown is a coroutine that only changes text. A click on the
 * remove button climbs the transform tree to the window and hands it the stored index, so the
 * entry never touches the queue itself.
 */
#include "ui/TrainingQueueTroopItemCtrl.h"

#include "catalogue/Items.h"
#include "engine/Time.h"
#include "ui/TrainTroopsWindowScript.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr float kCountdownStepSeconds = 1;

// Starts at the given transform itself and climbs to the root, so the nearest window wins. The
// result is null for an entry that hangs under no window.
TrainTroopsWindowScript* WindowAbove(const engine::Transform& transform) {
    for (const engine::Transform* t = &transform; t; t = t->parent())
        if (auto* window = t->gameObject().GetComponent<TrainTroopsWindowScript>()) return window;
    return nullptr;
}
}  // namespace

GameObject* TrainingQueueTroopItemCtrl::BuildEntry() {
    const Vector2 size = TrainTroopsWindowScript::kEntrySize;
    engine::RectTransform* rt = Widgets::Box("TrainingQueueTroopItem", nullptr, {0, 1}, {0, 1}, {}, size);
    GameObject* entry = &rt->gameObject();
    // A pointer target, so that a drag that starts on an entry scrolls the queue.
    Widgets::AddPicture(entry, "tile", {0.93f, 0.85f, 0.66f, 1});
    auto* ctrl = entry->AddComponent<TrainingQueueTroopItemCtrl>();
    ctrl->SwordManThumb = Widgets::Picture("icon_swordman");
    ctrl->ArcherThumb = Widgets::Picture("icon_archer");

    engine::RectTransform* thumb = Widgets::Box("TroopImage", entry, {0.5f, 1}, {0.5f, 1}, {0, -52}, {96, 96});
    ctrl->TroopImage = Widgets::AddIcon(&thumb->gameObject(), "icon_swordman", {0.6f, 0.5f, 0.4f, 1});
    engine::RectTransform* count = Widgets::Box("Count", entry, {0, 1}, {0, 1}, {10, -8}, {70, 36});
    ctrl->CountText = Widgets::AddLabel(&count->gameObject(), "1x", 30, engine::TextAnchor::MiddleLeft);

    engine::RectTransform* progress = Widgets::Box("ProgressPanel", entry, {0.5f, 0}, {0.5f, 0}, {0, 10},
                                                   {size.x - 16, 40});
    // The bar's background lets the pointer through, so it does not take presses and drags from
    // the tile behind it.
    Widgets::AddPicture(&progress->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f})->raycastTarget = false;
    engine::RectTransform* timer = Widgets::Box("Timer", &progress->gameObject(), {0, 0.5f}, {0, 0.5f}, {2, 0}, {36, 36});
    Widgets::AddIcon(&timer->gameObject(), "icon_timer", {1, 1, 1, 1});
    engine::RectTransform* time = Widgets::Fill("Time", &progress->gameObject(), 36, 4, 8, 4);
    ctrl->TimeText = Widgets::AddLabel(&time->gameObject(), "", 24);
    ctrl->ProgressPanel = &progress->gameObject();
    ctrl->ProgressPanel->SetActive(false);

    Widgets::ButtonParts remove = Widgets::MakeButton("RemoveButton", entry, {1, 1}, {0.5f, 0.5f}, {-32, -32},
                                                      {52, 52}, "button_red", "icon_remove", "");
    ctrl->RemoveButton = remove.button;
    remove.button->onClick.Add(ctrl, &TrainingQueueTroopItemCtrl::OnClickRemoveButton);
    return entry;
}

void TrainingQueueTroopItemCtrl::SetId(int troopId) {
    _troopId = troopId;
    const ItemsCollection::ItemData* troop = Items::GetItem(troopId);
    // The kind is matched by catalogue name. An unknown id, another name or a thumbnail that was
    // not found gives null, and the entry then keeps the picture it already has.
    const engine::UISprite* picture = !troop                        ? nullptr
                                      : troop->name == "SwordMan" ? SwordManThumb
                                      : troop->name == "Archer"   ? ArcherThumb
                                                                  : nullptr;
    if (picture && TroopImage) {
        TroopImage->sprite = picture;
        TroopImage->color = {1, 1, 1, 1};
    }
    if (ProgressPanel) ProgressPanel->SetActive(false);
}

void TrainingQueueTroopItemCtrl::SetCount(int count) {
    _count = count;
    if (CountText) CountText->text = std::to_string(count) + "x";
}

// The count starts at 0 although the label is built as "1x", so the first increment on a new entry
// gives 1 and leaves the text unchanged.
void TrainingQueueTroopItemCtrl::IncrementCount() { SetCount(_count + 1); }

void TrainingQueueTroopItemCtrl::SetIndex(int index) { _troopIndex = index; }

void TrainingQueueTroopItemCtrl::StartProgress(float startTime) {
    const ItemsCollection::ItemData* troop = Items::GetItem(_troopId);
    // An id without catalogue data counts as a build time of 0, so the finish is the start time
    // itself.
    float finish = (troop ? troop->configuration.buildTime : 0) + startTime;
    StartCoroutine(_Countdown(startTime, finish));
    if (ProgressPanel) ProgressPanel->SetActive(true);
}

std::string TrainingQueueTroopItemCtrl::CountdownText(float secondsLeft) {
    // The negated test also catches NaN, which would otherwise reach the integer casts. Fractions
    // are cut off: 65.9 seconds give 1 minute and 65 % 60 = 5, shown as "1m 5s".
    if (!(secondsLeft > 0)) secondsLeft = 0;
    int minutes = static_cast<int>(secondsLeft / 60);
    int seconds = static_cast<int>(secondsLeft) % 60;
    return std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
}

// Training itself ends the troop (and redraws the row); once the finish time has passed the
// entry only shows that nothing is left.
engine::Coroutine TrainingQueueTroopItemCtrl::_Countdown(float startTime, float finish) {
    _startTime = startTime;
    _finishTime = finish;
    while (true) {
        // The rest is worked out from the clock on each round instead of being counted down, so
        // late wake-ups do not add up. With a finish at 105 and the clock at 102.5, 2.5 is left
        // and "0m 2s" is shown.
        float left = _finishTime - engine::Time::realtimeSinceStartup();
        if (TimeText) TimeText->text = CountdownText(left);
        // Tested after the text is written, so the last round leaves "0m 0s" standing.
        if (left <= 0) co_return;
        co_await engine::Wait{kCountdownStepSeconds};
    }
}

void TrainingQueueTroopItemCtrl::OnClickRemoveButton() { RemoveFromQueue(); }

void TrainingQueueTroopItemCtrl::RemoveFromQueue() {
    if (TrainTroopsWindowScript* window = WindowAbove(transform())) window->RemoveDrawnEntry(_troopIndex);
}

}  // namespace gridhold
