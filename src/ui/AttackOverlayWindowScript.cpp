/*
 * Keeps the raid overlay in step with the scene manager by polling it from Update, so no event is
 * needed when something changes. The chosen troop, destroyed percent and whole second are compared
 * with the last ones shown, and their widgets are touched only on a difference, while the loot
 * numbers step towards their targets. A troop click only changes the scene manager's choice; the
 * next poll moves the buttons.
 */
#include "ui/AttackOverlayWindowScript.h"

#include <algorithm>
#include <string>

#include "scene/SceneManager.h"

namespace gridhold {
namespace {
constexpr float kRaise = 14;  // how far the chosen troop button stands above the other
constexpr int kCountingSteps = 8;  // the shown loot closes an eighth of its gap a frame

// The step is an eighth of the gap, so the count slows near its end: from 0 towards 100 it shows
// 12, then 23. Integer division gives 0 for a gap below 8, and the minimum of 1 keeps it moving. A
// target at or below the shown number is taken at once, with no counting down.
int CountTowards(int shown, int target) {
    if (shown >= target) return target;
    return shown + std::max(1, (target - shown) / kCountingSteps);
}
}  // namespace

void AttackOverlayWindowScript::Awake() { instance = this; }

void AttackOverlayWindowScript::Update() {
    FollowChosenTroop();
    ShowProgress();
    ShowLoot();
}

void AttackOverlayWindowScript::ShowLoot() {
    SceneManager* scene = SceneManager::instance.get();
    engine::GameObject* panel = LootPanel.get();
    if (!scene || !panel) return;
    const Amounts taken = scene->_raidLoot, standing = scene->lootStanding();
    // Taken loot counts as well as standing loot, so the panel stays up once everything has been
    // taken.
    panel->SetActive(taken.gold + taken.elixir + standing.gold + standing.elixir > 0);
    _shownGold = CountTowards(_shownGold, taken.gold);
    _shownElixir = CountTowards(_shownElixir, taken.elixir);
    if (engine::Text* text = GoldLootText.get()) text->text = std::to_string(_shownGold);
    if (engine::Text* text = ElixirLootText.get()) text->text = std::to_string(_shownElixir);
}

void AttackOverlayWindowScript::ShowProgress() {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    const SceneManager::RaidProgress progress = scene->raidProgress();
    if (const int percent = progress.destroyedPercent(); percent != _shownPercent) {
        _shownPercent = percent;
        if (engine::Text* text = DestroyedText.get()) text->text = std::to_string(percent) + "%";
    }
    if (const int second = static_cast<int>(progress.seconds); second != _shownSecond) {
        _shownSecond = second;
        if (engine::Text* text = TimeText.get()) text->text = progress.timeText();
    }
}

void AttackOverlayWindowScript::FollowChosenTroop() {
    if (SceneManager* scene = SceneManager::instance.get(); scene && scene->selectedUnit != _marked)
        ShowChoice(scene->selectedUnit);
}

void AttackOverlayWindowScript::ShowChoice(int unit) {
    _marked = unit;
    engine::RectTransform* chosen = unit == 1 ? ArcherButton.get() : SwordManButton.get();
    engine::RectTransform* other = unit == 1 ? SwordManButton.get() : ArcherButton.get();
    if (!chosen || !other) return;
    // The lower height is the resting line, whichever button was raised before. With both at 20
    // the chosen one goes to 34; choosing the other then finds min(20, 34) = 20 again, so repeated
    // choices do not creep upwards.
    float base = std::min(chosen->anchoredPosition.y, other->anchoredPosition.y);
    chosen->anchoredPosition.y = base + kRaise;
    other->anchoredPosition.y = base;
    chosen->transform().SetLocalScale({1.08f, 1.08f, 1});
    other->transform().SetLocalScale({1, 1, 1});
    if (engine::RectTransform* mark = SelectionMark.get()) mark->anchoredPosition.x = chosen->anchoredPosition.x;
}

// The troop buttons stay as they are; ChooseTroop ignores them during a replay.
void AttackOverlayWindowScript::ShowReplay(bool replay) {
    if (engine::GameObject* label = ReplayLabel.get()) label->SetActive(replay);
    if (engine::GameObject* next = NextButton.get()) next->SetActive(!replay);
    if (engine::GameObject* hint = Hint.get()) hint->SetActive(!replay);
}

namespace {
// A replay chooses its own troops on the frames they were chosen.
void ChooseTroop(int unit) {
    if (SceneManager* scene = SceneManager::instance.get(); scene && !scene->replaying()) scene->selectedUnit = unit;
}
}  // namespace

void AttackOverlayWindowScript::OnClickSwordManButton() { ChooseTroop(0); }

void AttackOverlayWindowScript::OnClickArcherButton() { ChooseTroop(1); }

void AttackOverlayWindowScript::OnClickNextButton() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->EnterAttackMode();
}

void AttackOverlayWindowScript::OnClickHomeGoButton() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->EnterNormalMode();
}

}  // namespace gridhold
