/*
 * Shows the row of round buttons for the selected item and carries out their clicks. Opening and
 * closing are coroutines that pop the buttons one after another, so Close only starts the hiding
 * and the window really goes at the end of HideSequence. The item is not stored: SelectedItem asks
 * the scene manager each time, so the clicks act on whatever is selected at that moment, or on
 * nothing. ShowUpgradeOffer fills in the price and the reason beside the upgrade button.
 */
#include "ui/ItemOptionsWindowScript.h"

#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIAnimator.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"
#include "ui/UIManager.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr const char* kBarrackName = "Barrack";
constexpr Vector2 kButtonSize{112, 112};
constexpr float kButtonSpacing = 18;
constexpr float kBottomMargin = 24;
constexpr float kPopInSeconds = 0.2f;
constexpr float kPopOutSeconds = 0.08f;

// A missing button or one without an animator is passed over, so the sequences need no checks of
// their own.
void Trigger(GameObject* button, const char* trigger) {
    if (!button) return;
    if (auto* animator = button->GetComponent<engine::UIAnimator>()) animator->SetTrigger(trigger);
}

BaseItemScript* SelectedItem() {
    SceneManager* scene = SceneManager::instance.get();
    return scene ? scene->selectedItem.get() : nullptr;
}

// One option: a round button with an icon and a caption, hidden (scale 0) until it pops in.
GameObject* MakeOption(GameObject* row, const char* name, const char* icon, const char* caption,
                       ItemOptionsWindowScript* script, void (ItemOptionsWindowScript::*onClick)()) {
    Widgets::ButtonParts parts =
        Widgets::MakeButton(name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kButtonSize, "button_round", icon, caption);
    parts.button->onClick.Add(script, onClick);
    GameObject* button = &parts.button->gameObject();
    auto* animator = button->AddComponent<engine::UIAnimator>();
    // The keys are the names that the show and hide sequences pass to Trigger, and must stay the
    // same as those.
    animator->clips["show"] = {engine::UITweenClip::Kind::Pop, true, kPopInSeconds};
    animator->clips["hide"] = {engine::UITweenClip::Kind::Pop, false, kPopOutSeconds};
    button->transform().SetLocalScale({0, 0, 1});
    return button;
}
constexpr engine::Color kOfferWarning{1, 0.32f, 0.25f, 1};
constexpr engine::Color kGreyedOption{0.5f, 0.5f, 0.5f, 1};

// Call this after UpgradeButton is set, because the offer is built as its child, standing 6 above
// its top edge. The price takes the lowest 46 of the 96 height, and the reason runs from 50 to 92,
// clear of it. The offer stays hidden until ShowUpgradeOffer finds something to say.
void MakeUpgradeOffer(ItemOptionsWindowScript& script) {
    GameObject* button = script.UpgradeButton;
    engine::RectTransform* offer = Widgets::Box("Offer", button, {0.5f, 1}, {0.5f, 0}, {0, 6}, {250, 96});
    GameObject* o = &offer->gameObject();
    script.UpgradePrice = Widgets::MakePriceTag(o, {0, 0}, {170, 46}, 6, 32);
    engine::RectTransform* reason = Widgets::Box("Reason", o, {0.5f, 0}, {0.5f, 0}, {0, 50}, {250, 42});
    script.UpgradeReason = Widgets::AddLabel(&reason->gameObject(), "", 28);
    script.UpgradeReason->color = kOfferWarning;
    script.UpgradeOffer = o;
    o->SetActive(false);
}
}  // namespace

GameObject* ItemOptionsWindowScript::BuildWindow() {
    GameObject* root = Widgets::WindowRoot("ItemOptionsWindow");
    auto* script = root->AddComponent<ItemOptionsWindowScript>();
    // Room for all four options: 4 * 112 + 3 * 18 = 502.
    const float width = 4 * kButtonSize.x + 3 * kButtonSpacing;
    engine::RectTransform* row =
        Widgets::Box("Buttons", root, {0.5f, 0}, {0.5f, 0}, {0, kBottomMargin}, {width, kButtonSize.y});
    auto* layout = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = kButtonSpacing;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    script->ButtonRow = row;
    GameObject* r = &row->gameObject();
    script->InfoButton = MakeOption(r, "InfoButton", "icon_info", "Info", script, &ItemOptionsWindowScript::OnClickInfoButton);
    script->UpgradeButton =
        MakeOption(r, "UpgradeButton", "icon_upgrade", "Upgrade", script, &ItemOptionsWindowScript::OnClickUpgradeButton);
    MakeUpgradeOffer(*script);
    script->TrainButton = MakeOption(r, "TrainButton", "icon_train", "Train", script, &ItemOptionsWindowScript::OnClickTrainButton);
    script->RemoveButton =
        MakeOption(r, "RemoveButton", "icon_remove", "Remove", script, &ItemOptionsWindowScript::OnClickRemoveButton);
    return root;
}

void ItemOptionsWindowScript::OnEnable() {
    if (_created) return;
    _created = true;
    if (!SceneManager::instance) return;  // a template opened outside the game scene
    instance = this;
    ShowOptions();
}

void ItemOptionsWindowScript::ShowOptions() { StartCoroutine(ShowSequence()); }
void ItemOptionsWindowScript::HideOptions() { StartCoroutine(HideSequence()); }
// The flag goes up before the buttons start to pop out, so that OnBackButton already knows the
// window is on its way out.
void ItemOptionsWindowScript::Close() {
    _closing = true;
    HideOptions();
}

bool ItemOptionsWindowScript::OnBackButton() {
    if (_closing) return false;  // already popping out: the back button is for the window below
    SceneManager* scene = SceneManager::instance.get();
    if (scene && scene->_dragItem) return true;  // the finger still holds the item: it is put down first
    // With a selection the back button drops that, and the window is closed from here only when
    // nothing is selected.
    if (scene && scene->selectedItem)
        scene->ClearSelection();
    else
        Close();
    return true;
}

engine::Coroutine ItemOptionsWindowScript::ShowSequence() {
    BaseItemScript* item = SelectedItem();
    if (item && item->itemData && item->itemData->name == kBarrackName) haveTrainButton = true;  // never set back
    // HideSequence reads these flags later to know which buttons it has to pop out.
    haveInfoButton = haveUpgradeButton = haveRemoveButton = true;
    if (InfoButton) InfoButton->SetActive(true);
    if (UpgradeButton) UpgradeButton->SetActive(haveUpgradeButton);
    if (TrainButton) TrainButton->SetActive(haveTrainButton);
    if (RemoveButton) RemoveButton->SetActive(haveRemoveButton);
    // The offer is filled in before the first button pops, so it never appears with an old price.
    ShowUpgradeOffer();
    // The buttons pop in from the last one built to the first, with the train button only where it
    // is offered. There is a wait between two buttons but none after the last: three buttons take
    // two waits, four take three.
    std::vector<GameObject*> order{RemoveButton};
    if (haveTrainButton) order.push_back(TrainButton);
    order.push_back(UpgradeButton);
    order.push_back(InfoButton);
    for (std::size_t i = 0; i < order.size(); ++i) {
        Trigger(order[i], "show");
        if (i + 1 < order.size()) co_await engine::Wait{_waitTime};
    }
}

engine::Coroutine ItemOptionsWindowScript::HideSequence() {
    // Hiding runs the opposite way, starting with the info button. The flags are copied into the
    // pairs at the start, so a change during the waits has no effect on this run.
    const std::pair<GameObject*, bool> buttons[] = {{InfoButton, haveInfoButton},
                                                    {UpgradeButton, haveUpgradeButton},
                                                    {TrainButton, haveTrainButton},
                                                    {RemoveButton, haveRemoveButton}};
    for (auto [button, offered] : buttons) {
        // A button that was not offered is skipped together with its wait, which would otherwise
        // show as a gap.
        if (!offered) continue;
        Trigger(button, "hide");
        // The wait follows the last button too, giving its pop-out time to be seen before the
        // window goes.
        co_await engine::Wait{_waitTime};
    }
    // The base class must be named: a plain Close() would call the one above and start another
    // hiding, without end.
    WindowScript::Close();
}

engine::UIRect ItemOptionsWindowScript::ButtonsRect() const { return ButtonRow ? ButtonRow->ScreenRect() : engine::UIRect{}; }

void ItemOptionsWindowScript::OnClickInfoButton() {
    if (UIManager* ui = UIManager::instance.get()) ui->ShowInfoWindow();
}

void ItemOptionsWindowScript::ShowUpgradeOffer() {
    SceneManager* scene = SceneManager::instance.get();
    BaseItemScript* item = SelectedItem();
    if (!scene || !item || !UpgradeOffer) return;
    // The namespace is needed because inside the class UpgradeOffer means the member, a game
    // object.
    const gridhold::UpgradeOffer offer = scene->UpgradeOfferFor(*item);
    // The sandbox prices nothing and gives no reason: its button stays as it is.
    UpgradeOffer->SetActive(!offer.price.free() || !offer.reason.empty());
    if (UpgradePrice.plate) UpgradePrice.plate->SetActive(!offer.price.free());
    // Price and button are coloured by separate tests: the price turns red when the upgrade is not
    // possible, the button grey only when there is a reason. An offer that is not possible but has
    // no reason therefore shows a red price on a normal button.
    UpgradePrice.Show(offer.price.amount, offer.price.resource, offer.possible ? Widgets::Colors::kLabel : kOfferWarning);
    if (UpgradeReason) UpgradeReason->text = offer.reason;
    if (auto* background = UpgradeButton ? UpgradeButton->GetComponent<engine::Image>() : nullptr)
        background->color = offer.reason.empty() ? engine::Color{1, 1, 1, 1} : kGreyedOption;
}

void ItemOptionsWindowScript::OnClickUpgradeButton() {
    SceneManager* scene = SceneManager::instance.get();
    // The selection is cleared only when the upgrade went through; after a refusal it stays, and
    // the offer remains readable. A greyed button still takes the click, so UpgradeItem has the
    // final say.
    if (scene && scene->UpgradeItem(SelectedItem())) scene->ClearSelection();
}

void ItemOptionsWindowScript::OnClickTrainButton() {
    if (UIManager* ui = UIManager::instance.get()) ui->ShowTrainTroopsWindow();
}

void ItemOptionsWindowScript::OnClickRemoveButton() {
    // The selected item is looked up only after the options have been told to hide, so hiding them
    // must leave the selection in place or the sale finds no item.
    if (UIManager* ui = UIManager::instance.get()) ui->HideItemOptions();
    if (SceneManager* scene = SceneManager::instance.get()) scene->SellItem(SelectedItem());
}

}  // namespace gridhold
