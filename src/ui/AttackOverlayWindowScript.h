// The raid overlay: the sword man and archer buttons (the chosen kind is raised and marked with
// an arrow), their "10x" counters written by the battle mode, the next and home buttons, and the
// raid's progress (the share of buildings destroyed and the time) and, for a base that holds loot
// under the rules, the loot taken so far, counting up.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/WindowScript.h"

namespace gridhold {

class AttackOverlayWindowScript : public WindowScript {
public:
    static inline engine::Handle<AttackOverlayWindowScript> instance;

    engine::Handle<engine::Text> SwordManCounter;
    engine::Handle<engine::Text> ArcherCounter;
    // The two troop buttons and the arrow that points at the chosen one.
    engine::Handle<engine::RectTransform> SwordManButton;
    engine::Handle<engine::RectTransform> ArcherButton;
    engine::Handle<engine::RectTransform> SelectionMark;
    // A replay shows its label and leaves only the home button: the troop buttons and the next
    // button would change the raid being watched.
    engine::Handle<engine::GameObject> ReplayLabel;
    engine::Handle<engine::GameObject> NextButton;
    engine::Handle<engine::GameObject> Hint;
    engine::Handle<engine::Text> DestroyedText;
    engine::Handle<engine::Text> TimeText;
    engine::Handle<engine::GameObject> LootPanel;
    engine::Handle<engine::Text> GoldLootText;
    engine::Handle<engine::Text> ElixirLootText;

    void Awake() override;
    // Follows the scene manager's chosen troop kind, whoever changed it, and the raid's progress.
    void Update() override;
    void FollowChosenTroop();

    void ShowReplay(bool replay);

    void OnClickSwordManButton();
    void OnClickArcherButton();
    void OnClickNextButton();
    void OnClickHomeGoButton();
    // The raid's frame is not a window that the back button closes.
    bool OnBackButton() override { return false; }

    // 0 sword man, 1 archer; -1 without a scene manager.
    int markedUnit() const { return _marked; }

private:
    void ShowChoice(int unit);
    // Writes the texts again only when the shown percent or second changes.
    void ShowProgress();
    // Moves the shown loot a step towards the raid's.
    void ShowLoot();
    int _marked = -1;
    int _shownGold = 0;
    int _shownElixir = 0;
    int _shownPercent = -1;
    int _shownSecond = -1;
};

}  // namespace gridhold
