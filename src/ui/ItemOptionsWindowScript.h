// The option buttons of the selected item: info, upgrade, train (for a barrack only) and remove.
// Over the upgrade button, where the rules price the next level, its price with the resource's
// picture, greyed with the reason when it cannot be had now (a tap then says why).
// They pop in one after another when the window opens and pop out one after another when it
// closes; the window goes once the last has popped out. The instance is the last created one and
// is never cleared.
#pragma once

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Widgets.h"
#include "ui/WindowScript.h"

namespace gridhold {

class ItemOptionsWindowScript : public WindowScript {
public:
    static inline engine::Handle<ItemOptionsWindowScript> instance;

    // Each carries an animator with the triggers "show" and "hide".
    engine::GameObject* InfoButton = nullptr;
    engine::GameObject* UpgradeButton = nullptr;
    engine::GameObject* TrainButton = nullptr;
    engine::GameObject* RemoveButton = nullptr;
    engine::RectTransform* ButtonRow = nullptr;
    engine::GameObject* UpgradeOffer = nullptr;  // over the upgrade button: price and reason
    Widgets::PriceTag UpgradePrice;
    engine::Text* UpgradeReason = nullptr;

    const float _waitTime = 0.08f;  // seconds between two buttons' animations
    bool haveInfoButton = true;
    bool haveUpgradeButton = true;
    bool haveTrainButton = false;
    bool haveRemoveButton = true;

    // The window's tree: the buttons in a row at the bottom of the screen, bound to this script.
    static engine::GameObject* BuildWindow();

    // Once in place: registers itself and pops the buttons in (only in the game scene).
    void OnEnable() override;
    void ShowOptions();
    void HideOptions();
    // Pops the buttons out, then destroys the window.
    void Close() override;
    // Back deselects the item, as a tap on the ground does, which closes the options.
    bool OnBackButton() override;

    // Where the row of buttons lies on the screen (window pixels, bottom-left origin), popped in or
    // not: what the camera keeps the selected item clear of. Empty (zero size) without the row.
    engine::UIRect ButtonsRect() const;
    // Popping out on its way to close.
    bool closing() const { return _closing; }

    void OnClickInfoButton();
    void OnClickUpgradeButton();
    void OnClickTrainButton();
    // Closes the options and deletes the selected item from the saved base and from the scene.
    void OnClickRemoveButton();

private:
    // The next level's price and why it cannot be had, for the selected item.
    void ShowUpgradeOffer();
    engine::Coroutine ShowSequence();
    engine::Coroutine HideSequence();
    bool _created = false;
    bool _closing = false;
};

}  // namespace gridhold
