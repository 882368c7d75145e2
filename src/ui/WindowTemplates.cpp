/*
 * Builds the object trees of the windows in code and hands them out as templates, each a name with
 * a build function. A builder starts from WindowRoot, adds boxes, pictures and controls from
 * Widgets, and puts the window's script on the root with the parts and click handlers it needs.
 * Parts made later lie over earlier ones, so the order of creation matters wherever they overlap.
 * Some windows are built by their own script classes and only get their template here. AssignTo
 * gives the UIManager the templates it has members for.
 */
#include "ui/WindowTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIAnimator.h"
#include "publisher/BelowBanner.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/BuildersBusyWindowScript.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/InfoWindowScript.h"
#include "ui/ItemOptionsWindowScript.h"
#include "ui/RefusalWindowScript.h"
#include "ui/ResultWindowScript.h"
#include "ui/RulesChoiceWindowScript.h"
#include "ui/SaveFailedWindowScript.h"
#include "ui/SceneEnteringWindowScript.h"
#include "ui/SettingsPanelScript.h"
#include "ui/ShopWindowScript.h"
#include "ui/TrainTroopsWindowScript.h"
#include "ui/TrainingQueueTroopItemCtrl.h"
#include "ui/UIManager.h"
#include "ui/Widgets.h"

namespace gridhold::WindowTemplates {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using namespace Widgets;

namespace {
constexpr float kMargin = 24;  // from the screen edges to the overlay controls
// Anchors and pivots are fractions of the parent or of the box, with x to the right and y upwards.
// A part hung from the top or the right edge therefore takes negative offsets: {-kMargin,
// -kMargin} at kTopRight lies 24 in from both edges.
constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};
constexpr Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f};

// Callers pass the panel and not the window's root, so a blocker or dismiss area beside the panel
// takes no part in the animation.
void AddPopAnimation(GameObject* object) {
    object->AddComponent<engine::UIAnimator>()->SetShowHide(engine::UITweenClip::Kind::Pop, 0.22f);
}

// A panel in the middle of the screen with a title at its top and a close control at its corner.
struct Panel {
    GameObject* object;
    engine::Button* close;
};
// The title is 200 narrower than the panel, which leaves 100 free at each side; the close control
// reaches only 46 inwards from the corner. The close button comes back without a click handler,
// since the window's script may not exist yet, so the caller has to connect it.
Panel MakeCentredPanel(GameObject* window, Vector2 size, const std::string& title) {
    RectTransform* rt = Box("Panel", window, kCentre, kCentre, {}, size);
    AddPicture(&rt->gameObject(), "panel", Widgets::Colors::kPanel);
    AddPopAnimation(&rt->gameObject());
    RectTransform* heading = Box("Title", &rt->gameObject(), kTop, kTop, {0, -22}, {size.x - 200, 56});
    AddDarkLabel(&heading->gameObject(), title, 44);
    return {&rt->gameObject(), MakeCloseButton(&rt->gameObject())};
}

// A resource panel: the bar picture, a tinted filler when it has a maximum, the number and the
// resource's icon at its right end. The bar and the icon take the pointer, so that a tap on the
// panel never reaches a building under it; the filler is only drawn.
ProgressPanelScript* MakeResourcePanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                                       Vector2 position, Vector2 size, const std::string& icon, Color fill,
                                       bool withBar) {
    RectTransform* panel = Box(name, parent, anchor, pivot, position, size);
    // The icon is higher than the panel and covers the bar's right end. In a 330 x 62 panel it is
    // 74.4 wide and sticks out 6.2 above and below. The bar ends 40.92 from the right edge, so
    // 33.48 of it runs on under the icon and no gap shows between them.
    const float iconSize = size.y * 1.2f;
    RectTransform* bar = Fill("Bar", &panel->gameObject(), 0, 4, iconSize * 0.55f, 4);
    AddPicture(&bar->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f});
    RectTransform* filler = nullptr;
    if (withBar) {
        // The size of the stretched bar is needed here, so the bar has to be laid out first. In a
        // 330 x 62 panel it is 289.08 x 54, and the filler 279.08 x 44 with a margin of 5. The
        // filler's pivot is at its left edge, so a change of width keeps that end in place.
        Vector2 barSize = bar->size();
        filler = Box("Filler", &bar->gameObject(), {0, 0.5f}, {0, 0.5f}, {5, 0}, {barSize.x - 10, barSize.y - 10});
        engine::Image* fillImage = AddPicture(&filler->gameObject(), "bar_fill", fill);
        fillImage->color = fill;  // the picture is white: the tint is its colour
        fillImage->raycastTarget = false;
    }
    // The right inset of half an icon keeps the number out from under the icon: with an icon of
    // 74.4 it is 37.2, against the 33.48 of the bar that the icon covers.
    RectTransform* value = Fill("Value", &bar->gameObject(), 14, 2, iconSize * 0.5f, 2);
    engine::Text* label = AddLabel(&value->gameObject(), "0", size.y * 0.62f);
    RectTransform* iconBox = Box("Icon", &panel->gameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {iconSize, iconSize});
    AddIcon(&iconBox->gameObject(), icon, fill)->raycastTarget = true;
    auto* script = panel->gameObject().AddComponent<ProgressPanelScript>();
    // Without a bar the filler stays null. hasMaxValue comes from the same flag, so the script can
    // tell the two kinds of panel apart; keep both in step.
    script->Filler = filler;
    script->ValueLabel = label;
    script->hasMaxValue = withBar;
    return script;
}

// The position is that of the switch's right middle, measured from the parent's top-right corner.
// The image gets no sprite here: the toggle receives it as its graphic together with the pictures
// for on and off.
engine::Toggle* MakeSwitch(GameObject* parent, const std::string& name, Vector2 position) {
    RectTransform* rt = Box(name, parent, kTopRight, {1, 0.5f}, position, {104, 58});
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->type = engine::Image::Type::Simple;
    auto* toggle = rt->gameObject().AddComponent<engine::Toggle>();
    toggle->graphic = image;
    toggle->onSprite = Picture("toggle_on");
    toggle->offSprite = Picture("toggle_off");
    return toggle;
}

// Catches the taps outside the open settings panel; drawn under the panel, over everything else.
GameObject* MakeDismissArea(GameObject* window) {
    RectTransform* rt = Fill("SettingsDismiss", window);
    // Fully clear, but the image is there as the pointer target for the button. The click is
    // connected in MakeSettingsPanel, once the script that handles it exists.
    rt->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    rt->gameObject().AddComponent<engine::Button>();
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

// The rules in force, by name, and the switch to the other rule set.
void MakeRulesRow(GameObject* panel, SettingsPanelScript* script, float y) {
    RectTransform* icon = Box("RulesIcon", panel, kTopLeft, {0, 0.5f}, {26, y}, {50, 50});
    AddIcon(&icon->gameObject(), "icon_upgrade", Colors::kDarkText);
    // In the 340 wide panel the name's box spans 88 to 212 and the button 220 to 324, which leaves
    // 8 between them. The label starts empty, and the script gets it to write the name into.
    RectTransform* caption = Box("RulesLabel", panel, kTopLeft, {0, 0.5f}, {88, y}, {124, 44});
    script->RulesLabel = AddDarkLabel(&caption->gameObject(), "", 26, TextAnchor::MiddleLeft);
    ButtonParts rulesSwitch = MakeButton("RulesSwitch", panel, kTopRight, {1, 0.5f}, {-16, y}, {104, 58}, "button",
                                         "", "SWITCH");
    rulesSwitch.button->onClick.Add(script, &SettingsPanelScript::OnClickSwitchRules);
}

// The guided first game's row, there while its hints run: a tap on SKIP ends them.
void MakeHintsRow(GameObject* panel, SettingsPanelScript* script, float y) {
    // One box as wide as the panel holds the whole row, so the script can show or hide icon,
    // caption and button together through HintsRow. The children are placed from the row's left
    // and right middle and move with it.
    RectTransform* row = Box("HintsRow", panel, kTopLeft, {0, 0.5f}, {0, y}, {340, 70});
    RectTransform* icon = Box("HintsIcon", &row->gameObject(), kLeft, kLeft, {26, 0}, {50, 50});
    AddIcon(&icon->gameObject(), "icon_info", Colors::kDarkText);
    RectTransform* caption = Box("HintsLabel", &row->gameObject(), kLeft, kLeft, {88, 0}, {130, 44});
    AddDarkLabel(&caption->gameObject(), "Hints", 30, TextAnchor::MiddleLeft);
    ButtonParts skip = MakeButton("SkipHintsButton", &row->gameObject(), {1, 0.5f}, {1, 0.5f}, {-20, 0}, {110, 62},
                                  "button", "", "SKIP");
    skip.button->onClick.Add(script, &SettingsPanelScript::OnClickSkipHints);
    script->HintsRow = &row->gameObject();
}

SettingsPanelScript* MakeSettingsPanel(GameObject* window) {
    // Made before the panel so that it lies under it; the other way round it would take the taps
    // meant for the panel's own controls.
    GameObject* dismiss = MakeDismissArea(window);
    // The rows stand a fingertip apart even on a dense phone screen.
    RectTransform* rt = KeepBelowBanner(Box("SettingsPanel", window, kTopLeft, kTopLeft, {kMargin, -122},
                                                {340, SettingsPanelScript::kHeight}));
    GameObject* panel = &rt->gameObject();
    AddPicture(panel, "panel", Widgets::Colors::kPanel);
    AddPopAnimation(panel);
    RectTransform* title = Box("Title", panel, kTop, kTop, {0, -16}, {280, 42});
    AddDarkLabel(&title->gameObject(), "SETTINGS", 32);
    auto* script = panel->AddComponent<SettingsPanelScript>();
    script->Dismiss = dismiss;
    dismiss->GetComponent<engine::Button>()->onClick.Add(script, &SettingsPanelScript::Close);
    // Each row names its toggle and its handler through pointers to members, so that one loop can
    // build and connect them all. A new row needs its entry here, a higher loop count, and later
    // places for the rules and hints rows.
    struct Row {
        const char* name;
        const char* icon;
        const char* caption;
        engine::Handle<engine::Toggle> SettingsPanelScript::*toggle;
        void (SettingsPanelScript::*onChanged)(bool);
    } rows[] = {{"Music", "icon_music", "Music", &SettingsPanelScript::MusicToggle, &SettingsPanelScript::OnMusicChanged},
                {"Sound", "icon_sound", "Sound", &SettingsPanelScript::SoundToggle, &SettingsPanelScript::OnSoundChanged},
                {"Adverts", "icon_info", "Adverts", &SettingsPanelScript::AdvertsToggle,
                 &SettingsPanelScript::OnAdvertsChanged}};
    for (int i = 0; i < 3; ++i) {
        // The rows stand 88 apart, measured to their middles: -96, -184 and -272. The rules and
        // hints rows below carry on the same series as rows 3 and 4, at -360 and -448.
        float y = -96.0f - 88.0f * static_cast<float>(i);
        RectTransform* icon = Box(std::string(rows[i].name) + "Icon", panel, kTopLeft, {0, 0.5f}, {26, y}, {50, 50});
        AddIcon(&icon->gameObject(), rows[i].icon, Colors::kDarkText);
        RectTransform* caption = Box(std::string(rows[i].name) + "Label", panel, kTopLeft, {0, 0.5f}, {88, y}, {120, 44});
        AddDarkLabel(&caption->gameObject(), rows[i].caption, 30, TextAnchor::MiddleLeft);
        engine::Toggle* toggle = MakeSwitch(panel, std::string(rows[i].name) + "Toggle", {-26, y});
        // The subscript and the dot bind tighter than ->*, so this sets the script member that the
        // row's pointer names.
        script->*rows[i].toggle = toggle;
        toggle->onValueChanged.Add(script, rows[i].onChanged);
    }
    MakeRulesRow(panel, script, -96.0f - 88.0f * 3);
    MakeHintsRow(panel, script, -96.0f - 88.0f * 4);
    // Panel and dismiss area both start inactive, so that the closed settings neither show nor
    // catch taps.
    panel->SetActive(false);
    return script;
}

GameObject* BuildGameOverlay() {
    GameObject* root = WindowRoot("GameOverlayWindow");
    const Vector2 panelSize{330, 62};
    // The three panels hang 80 apart. Each is 62 high, but its icon is 74.4, so the real gap
    // between neighbouring icons is 5.6; a smaller step would soon make them overlap.
    auto* gold = MakeResourcePanel(root, "GoldInfo", kTopRight, kTopRight, {-kMargin, -kMargin}, panelSize,
                                   "icon_gold", Colors::kGoldFill, true);
    auto* elixir = MakeResourcePanel(root, "ElixirInfo", kTopRight, kTopRight, {-kMargin, -kMargin - 80}, panelSize,
                                     "icon_elixir", Colors::kElixirFill, true);
    auto* diamonds = MakeResourcePanel(root, "DiamondInfo", kTopRight, kTopRight, {-kMargin, -kMargin - 160},
                                       panelSize, "icon_diamond", {0.3f, 0.85f, 0.75f, 1}, false);
    ButtonParts settings = MakeButton("SettingsButton", root, kTopLeft, kTopLeft, {kMargin, -kMargin}, {86, 86},
                                      "button_round", "icon_settings", "");
    ButtonParts attack = MakeButton("AttackButton", root, kBottomLeft, kBottomLeft, {kMargin, kMargin}, {176, 164},
                                    "button_red", "icon_attack", "ATTACK");
    ButtonParts shop = MakeButton("ShopButton", root, kBottomRight, kBottomRight, {-kMargin, kMargin}, {176, 164},
                                  "button", "icon_shop", "SHOP");
    // Made after the resource panels and the buttons, so that the dismiss area lies over them and
    // a tap there closes the settings instead of pressing something else.
    SettingsPanelScript* settingsPanel = MakeSettingsPanel(root);
    // The trophies beside the settings button, under rules that count them.
    RectTransform* trophies = KeepBelowBanner(Box("Trophies", root, kTopLeft, kTopLeft, {kMargin + 100, -kMargin - 12},
                                                  {170, 62}));
    AddPicture(&trophies->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f})->raycastTarget = false;
    // The trophy plate starts at 124, 14 to the right of the settings button, which ends at 110.
    // Its middle is 67 below the top edge, level with the button's. Within the plate the cup spans
    // 4 to 62 and the count starts at 60.
    RectTransform* cup = Box("TrophyIcon", &trophies->gameObject(), kLeft, kLeft, {4, 0}, {58, 58});
    AddIcon(&cup->gameObject(), "icon_trophy", {1, 1, 1, 1});
    RectTransform* count = Box("TrophyCount", &trophies->gameObject(), kLeft, kLeft, {60, 0}, {100, 48});
    engine::Text* trophyText = AddLabel(&count->gameObject(), "0", 32, TextAnchor::MiddleLeft);
    trophies->gameObject().SetActive(false);
    // The guided first game's line of text at the bottom, between the attack and shop buttons, and
    // its arrow pointing down at what to tap: the consent panel's hint arrow, turned over.
    RectTransform* guide = Box("GuideHint", root, kBottom, kBottom, {0, kMargin + 16}, {660, 52});
    AddPicture(&guide->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f})->raycastTarget = false;
    engine::Text* guideText = AddLabel(&Fill("Text", &guide->gameObject(), 16, 4, 16, 4)->gameObject(), "", 28);
    // Anchored at the root's bottom-left corner with the pivot at the arrow's bottom middle, so
    // its position is the point it stands on, counted from that corner. The empty position is only
    // a start; the script gets the transform to move it.
    RectTransform* arrow = Box("GuideArrow", root, kBottomLeft, {0.5f, 0}, {}, {64, 64});
    auto* arrowImage = arrow->gameObject().AddComponent<engine::RawImage>();
    if (const engine::UISprite* picture = Picture("selection_arrow")) {
        arrowImage->texture = picture->texture;
        // Exchanging the two v values mirrors the picture from top to bottom and leaves u alone:
        // corners {0.2, 0.4} and {0.3, 0.5} become {0.2, 0.5} and {0.3, 0.4}. When the picture
        // isn't found, texture and corners keep their defaults.
        arrowImage->uv0 = {picture->uv0.x, picture->uv1.y};
        arrowImage->uv1 = {picture->uv1.x, picture->uv0.y};
    }
    arrowImage->color = {1, 0.85f, 0.2f, 1};
    arrowImage->raycastTarget = false;
    guide->gameObject().SetActive(false);
    arrow->gameObject().SetActive(false);
    // What hangs from the top edge keeps clear of an advert banner.
    for (engine::Component* part : std::initializer_list<engine::Component*>{gold, elixir, diamonds, settings.button})
        KeepBelowBanner(part->GetComponent<RectTransform>());

    // The script comes last, when all the parts it points to exist. The buttons' handlers need it
    // as their target, so they are connected after it.
    auto* script = root->AddComponent<GameOverlayWindowScript>();
    script->GoldInfo = gold;
    script->ElixirInfo = elixir;
    script->DiamondInfo = diamonds;
    script->SettingsPanel = settingsPanel;
    script->TrophyPanel = &trophies->gameObject();
    script->TrophyText = trophyText;
    script->GuidePanel = &guide->gameObject();
    script->GuideText = guideText;
    script->GuideArrow = arrow;
    script->ShopButton = shop.button->GetComponent<RectTransform>();
    script->AttackButton = attack.button->GetComponent<RectTransform>();
    settings.button->onClick.Add(script, &GameOverlayWindowScript::OnClickSettingsButton);
    attack.button->onClick.Add(script, &GameOverlayWindowScript::OnClickAttackButton);
    shop.button->onClick.Add(script, &GameOverlayWindowScript::OnClickShopButton);
    return root;
}

GameObject* BuildAttackOverlay() {
    GameObject* root = WindowRoot("AttackOverlayWindow");
    RectTransform* ribbon = KeepBelowBanner(Box("Ribbon", root, kTop, kTop, {0, -12}, {520, 84}));
    AddPicture(&ribbon->gameObject(), "ribbon", {0.2f, 0.22f, 0.55f, 1});  // a tap on it drops no troop
    RectTransform* title = Fill("Title", &ribbon->gameObject(), 96, 20, 96, 14);
    AddLabel(&title->gameObject(), "ENEMY VILLAGE", 40);
    // The hint stands on a dark plate of its own, readable over whatever the raid draws under it
    // (a building's health bar, its flags). Only drawn: a tap on it sends troops to the ground below.
    RectTransform* hint = KeepBelowBanner(Box("Hint", root, kTop, kTop, {0, -100}, {620, 38}));
    AddPicture(&hint->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f})->raycastTarget = false;
    AddLabel(&Fill("Text", &hint->gameObject(), 14, 0, 14, 0)->gameObject(), "Tap the ground to send in the chosen troops", 26);
    // Takes the same place as the hint: it spans 104 to 150 below the top edge, the hint 100 to
    // 138. The two would overlap if both were active, so this one starts hidden, and the script
    // gets both objects.
    RectTransform* replay = KeepBelowBanner(Box("ReplayLabel", root, kTop, kTop, {0, -104}, {220, 46}));
    AddPicture(&replay->gameObject(), "ribbon", {0.55f, 0.12f, 0.12f, 1});
    AddLabel(&Fill("Text", &replay->gameObject(), 12, 4, 12, 4)->gameObject(), "Replay", 30);
    replay->gameObject().SetActive(false);
    // The raid's progress in the corner the village's resources take, above the hint's row: the
    // share destroyed and the time. Only drawn: a tap there drops a troop on the ground below.
    RectTransform* progress = KeepBelowBanner(Box("Progress", root, kTopRight, kTopRight, {-kMargin, -kMargin}, {236, 72}));
    AddPicture(&progress->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f})->raycastTarget = false;
    // The plate is 236 wide: the share and its caption span 16 to 112, the clock 118 to 154 and
    // the time 158 to 228. Widening one of them means moving its neighbours.
    RectTransform* destroyed = Box("Destroyed", &progress->gameObject(), kTopLeft, kTopLeft, {16, -2}, {96, 42});
    engine::Text* destroyedText = AddLabel(&destroyed->gameObject(), "0%", 34, TextAnchor::MiddleLeft);
    RectTransform* caption = Box("DestroyedCaption", &progress->gameObject(), kBottomLeft, kBottomLeft, {16, 4}, {96, 26});
    AddLabel(&caption->gameObject(), "destroyed", 18, TextAnchor::MiddleLeft);
    RectTransform* timer = Box("TimerIcon", &progress->gameObject(), kLeft, kLeft, {118, 0}, {36, 36});
    AddIcon(&timer->gameObject(), "icon_timer", {1, 1, 1, 1});
    RectTransform* time = Box("Time", &progress->gameObject(), kLeft, kLeft, {158, 0}, {70, 44});
    engine::Text* timeText = AddLabel(&time->gameObject(), "0:00", 30, TextAnchor::MiddleLeft);
    // Under it the loot taken so far, counting up, for a base that holds any under the rules.
    RectTransform* loot = KeepBelowBanner(Box("Loot", root, kTopRight, kTopRight, {-kMargin, -kMargin - 80}, {236, 56}));
    AddPicture(&loot->gameObject(), "bar_bg", {0.16f, 0.1f, 0.18f, 0.9f})->raycastTarget = false;
    engine::Text* lootTexts[2];
    const char* lootIcons[] = {"icon_gold", "icon_elixir"};
    const Color lootColours[] = {Colors::kGoldFill, Colors::kElixirFill};
    // The two columns are 112 apart: icons start at 8 and 120, amounts span 46 to 116 and 158 to
    // 228. Index 0 is gold and 1 is elixir in all three arrays, and the script's labels are
    // assigned in that order further down.
    for (int i = 0; i < 2; ++i) {
        RectTransform* icon = Box(std::string(lootIcons[i]) + "Loot", &loot->gameObject(), kLeft, kLeft,
                                  {8.0f + 112 * i, 0}, {36, 36});
        AddIcon(&icon->gameObject(), lootIcons[i], lootColours[i]);
        RectTransform* amount = Box(i == 0 ? "GoldLoot" : "ElixirLoot", &loot->gameObject(), kLeft, kLeft,
                                    {46.0f + 112 * i, 0}, {70, 40});
        lootTexts[i] = AddLabel(&amount->gameObject(), "0", 26, TextAnchor::MiddleLeft);
    }
    loot->gameObject().SetActive(false);

    // At offsets of -92 and 92 the 160 wide buttons span -172 to -12 and 12 to 172 around the
    // middle, so 24 stays free between them.
    const Vector2 troopSize{160, 164};
    ButtonParts swordMan = MakeButton("SwordManButton", root, kBottom, kBottom, {-92, 46}, troopSize, "button",
                                      "icon_swordman", "10x");
    ButtonParts archer = MakeButton("ArcherButton", root, kBottom, kBottom, {92, 46}, troopSize, "button",
                                    "icon_archer", "10x");
    // Stands under the sword man's button, with the same x of -92. It reaches from 2 up to 46,
    // exactly where the buttons begin, so moving them up or down means moving the mark too.
    RectTransform* mark = Box("SelectionMark", root, kBottom, kBottom, {-92, 2}, {56, 44});
    AddIcon(&mark->gameObject(), "selection_arrow", {1, 0.95f, 0.6f, 1});
    ButtonParts home = MakeButton("HomeButton", root, kBottomLeft, kBottomLeft, {kMargin, kMargin}, {170, 150},
                                  "button_red", "icon_home", "HOME");
    ButtonParts next = MakeButton("NextButton", root, kBottomRight, kBottomRight, {-kMargin, kMargin}, {170, 150},
                                  "button_green", "icon_next", "NEXT");

    auto* script = root->AddComponent<AttackOverlayWindowScript>();
    // The counters are the buttons' captions. MakeButton creates a caption label only for text
    // that isn't empty, so the "10x" given above is also what makes these pointers non-null.
    script->SwordManCounter = swordMan.caption;
    script->ArcherCounter = archer.caption;
    script->SwordManButton = swordMan.button->GetComponent<RectTransform>();
    script->ArcherButton = archer.button->GetComponent<RectTransform>();
    script->SelectionMark = mark;
    script->ReplayLabel = &replay->gameObject();
    script->NextButton = &next.button->gameObject();
    script->Hint = &hint->gameObject();
    script->DestroyedText = destroyedText;
    script->TimeText = timeText;
    script->LootPanel = &loot->gameObject();
    script->GoldLootText = lootTexts[0];
    script->ElixirLootText = lootTexts[1];
    swordMan.button->onClick.Add(script, &AttackOverlayWindowScript::OnClickSwordManButton);
    archer.button->onClick.Add(script, &AttackOverlayWindowScript::OnClickArcherButton);
    home.button->onClick.Add(script, &AttackOverlayWindowScript::OnClickHomeGoButton);
    next.button->onClick.Add(script, &AttackOverlayWindowScript::OnClickNextButton);
    return root;
}

GameObject* BuildResultWindow() {
    GameObject* root = WindowRoot("ResultWindow");
    // The blocker comes before the panel, so it dims what is behind the window and leaves the
    // panel's buttons within reach.
    AddBlocker(root);
    RectTransform* panelRt = Box("Panel", root, kCentre, kCentre, {0, -10}, {640, ResultWindowScript::kPanelHeight});
    GameObject* panel = &panelRt->gameObject();
    AddPicture(panel, "panel", Widgets::Colors::kPanel);
    AddPopAnimation(panel);
    // Anchored at the panel's top edge with its pivot in the middle, the ribbon stands half above
    // the panel and half on it, 52 each way.
    RectTransform* ribbon = Box("Ribbon", panel, kTop, kCentre, {0, 0}, {560, 104});
    AddPicture(&ribbon->gameObject(), "ribbon", {0.2f, 0.22f, 0.55f, 1})->raycastTarget = false;
    RectTransform* result = Fill("ResultText", &ribbon->gameObject(), 104, 24, 104, 18);
    engine::Text* resultText = AddLabel(&result->gameObject(), "", 56);

    // The positions are the stars' top middles. The side stars span 88 to 192 from the centre line
    // and the middle one 66 to each side, which leaves gaps of 22. The lowest edge is the middle
    // star's at 60 + 132 = 192, just above the row of results at 200.
    struct StarPlace {
        const char* name;
        float x, y, size;
    } places[] = {{"StarLeft", -140, -74, 104}, {"StarCentre", 0, -60, 132}, {"StarRight", 140, -74, 104}};
    engine::Image* stars[3];
    for (int i = 0; i < 3; ++i) {
        RectTransform* star = Box(places[i].name, panel, kTop, kTop, {places[i].x, places[i].y},
                                  {places[i].size, places[i].size});
        stars[i] = AddIcon(&star->gameObject(), "star_full", {1, 0.85f, 0.2f, 1});
    }
    // How far the raid got and how long it took, above the troops it used.
    RectTransform* destroyed = Box("DestroyedLabel", panel, kTop, {1, 1}, {30, -200}, {300, 52});
    engine::Text* destroyedText = AddDarkLabel(&destroyed->gameObject(), "", 34, TextAnchor::MiddleRight);
    RectTransform* timer = Box("TimerIcon", panel, kTop, {0, 1}, {60, -202}, {48, 48});
    AddIcon(&timer->gameObject(), "icon_timer", Colors::kDarkText);
    RectTransform* time = Box("TimeLabel", panel, kTop, {0, 1}, {116, -200}, {150, 52});
    engine::Text* timeText = AddDarkLabel(&time->gameObject(), "", 34, TextAnchor::MiddleLeft);
    // What the raid brings home, under rules that give anything (the loot and the trophies): a row
    // of its own, the troops used moving down under it (ResultWindowScript).
    RectTransform* stakes = Box("StakesLabel", panel, kTop, kTop, {0, -262}, {600, 48});
    engine::Text* stakesText = AddDarkLabel(&stakes->gameObject(), "", 32, TextAnchor::MiddleCenter);
    // A box of its own for the caption, icons and counts, so that the script can shift them all by
    // moving this one transform.
    RectTransform* troops = Box("TroopsRow", panel, kTop, kTop, {0, ResultWindowScript::kTroopsRowTop}, {640, 132});
    RectTransform* used = Box("TroopsUsed", &troops->gameObject(), kTop, kTop, {0, 0}, {420, 40});
    AddDarkLabel(&used->gameObject(), "Troops used", 32);
    engine::Text* counters[2];
    struct TroopColumn {
        const char* icon;
        float x;
    } columns[] = {{"icon_swordman", -150}, {"icon_archer", 50}};
    for (int i = 0; i < 2; ++i) {
        // The pivot is at the top left, so x is each icon's left edge. The sword man's icon spans
        // -150 to -74 with his count at -64 to 26; the archer's spans 50 to 126 with the count at
        // 136 to 226.
        RectTransform* icon = Box(std::string(columns[i].icon) + "Icon", &troops->gameObject(), kTop, {0, 1},
                                  {columns[i].x, -46}, {76, 76});
        AddIcon(&icon->gameObject(), columns[i].icon, {0.5f, 0.6f, 0.9f, 1});
        RectTransform* count = Box(i == 0 ? "SwordManCounter" : "ArcherCounter", &troops->gameObject(), kTop,
                                   {0, 1}, {columns[i].x + 86, -52}, {90, 64});
        counters[i] = AddDarkLabel(&count->gameObject(), "0", 44, TextAnchor::MiddleLeft);
    }
    // The two buttons span -285 to 45 and 65 to 295, 20 apart, within the panel's 320 to each
    // side. Both are wide enough for LayOutFace to put the icon beside the caption.
    ButtonParts home = MakeButton("ReturnHomeButton", panel, kBottom, kBottom, {-120, 28}, {330, 96}, "button_green",
                                  "icon_home", "RETURN HOME");
    ButtonParts replay = MakeButton("ReplayButton", panel, kBottom, kBottom, {180, 28}, {230, 96}, "button",
                                    "icon_replay", "REPLAY");

    auto* script = root->AddComponent<ResultWindowScript>();
    script->ResultText = resultText;
    script->StarLeft = stars[0];
    script->StarCentre = stars[1];
    script->StarRight = stars[2];
    script->SwordManCounter = counters[0];
    script->ArcherCounter = counters[1];
    script->DestroyedText = destroyedText;
    script->TimeText = timeText;
    script->StakesText = stakesText;
    // Handed over as transforms, not objects, so that the script can change the panel's layout and
    // move the troops row when the stakes row is in use.
    script->Panel = panelRt;
    script->TroopsRow = troops;
    script->ReplayButton = &replay.button->gameObject();
    home.button->onClick.Add(script, &ResultWindowScript::OnClickReturnHomeButton);
    replay.button->onClick.Add(script, &ResultWindowScript::OnClickReplayButton);
    return root;
}

GameObject* BuildSceneEnteringWindow() {
    GameObject* root = WindowRoot("SceneEnteringWindow");
    root->AddComponent<engine::Canvas>()->sortingOrder = 100;  // above every window opened after it
    RectTransform* cover = Fill("Cover", root);
    auto* group = cover->gameObject().AddComponent<engine::CanvasGroup>();
    // The cover starts fully transparent. The group's alpha covers the sky, the ribbon and the
    // texts together, and the script gets the group so that one value can fade them all.
    group->alpha = 0;
    engine::Image* sky = AddPicture(&cover->gameObject(), "cover", {0.55f, 0.78f, 0.95f, 1});
    sky->type = engine::Image::Type::Tiled;
    // Replaces the kPixelsPerUnit of 2 that AddPicture set, which makes a tile about 2.7 times as
    // large as it would be otherwise. It therefore has to come after AddPicture.
    sky->pixelsPerUnit = 0.75f;  // big, soft clouds: about two tiles from top to bottom
    RectTransform* ribbon = Box("Ribbon", &cover->gameObject(), kCentre, kCentre, {0, 24}, {720, 150});
    AddPicture(&ribbon->gameObject(), "ribbon", {0.2f, 0.22f, 0.55f, 1})->raycastTarget = false;
    RectTransform* title = Fill("Title", &ribbon->gameObject(), 150, 34, 150, 26);
    AddLabel(&title->gameObject(), "Gridhold", 84);
    RectTransform* loading = Box("Loading", &cover->gameObject(), kCentre, kCentre, {0, -90}, {400, 48});
    AddLabel(&loading->gameObject(), "Loading...", 36);
    auto* script = root->AddComponent<SceneEnteringWindowScript>();
    script->Cover = group;
    return root;
}

// A notice in the middle, clear of the overlay's resource panels and buttons on every screen shape:
// an icon, one line of message and a close control.
template <typename Script>
GameObject* BuildNoticeWindow(const std::string& name, const std::string& icon, const std::string& message,
                              float width) {
    // No blocker is added here, unlike in the result and training windows, so the notice itself
    // doesn't dim or cover what lies around it.
    GameObject* root = WindowRoot(name);
    RectTransform* noticeRt = Box("Notice", root, kCentre, kCentre, {0, 0}, {width, 116});
    GameObject* notice = &noticeRt->gameObject();
    AddPicture(notice, "notice_busy", {0.86f, 0.3f, 0.22f, 1});
    AddPopAnimation(notice);
    RectTransform* iconRt = Box("Icon", notice, {0, 0.5f}, {0, 0.5f}, {26, 0}, {72, 72});
    AddIcon(&iconRt->gameObject(), icon, {1, 1, 1, 1});
    // The left inset of 110 clears the icon, which ends at 98, and the right one of 64 clears the
    // close control, which reaches 46 inwards. Of the notice's width 174 is lost to them: 560
    // leaves 386 for the message, and the label shrinks if that is too narrow.
    RectTransform* text = Fill("Message", notice, 110, 14, 64, 14);
    AddLabel(&text->gameObject(), message, 36);
    engine::Button* close = MakeCloseButton(notice);
    auto* script = root->AddComponent<Script>();
    // The cast makes the target's type match the base class's member function, whatever Script is.
    // Close is virtual, so an override in Script still runs.
    close->onClick.Add(static_cast<WindowScript*>(script), &WindowScript::Close);
    return root;
}

// A template's build function takes no arguments, so each notice has a small function of its own
// that fixes the name, icon, message and width.
GameObject* BuildBuildersBusyWindow() {
    return BuildNoticeWindow<BuildersBusyWindowScript>("BuildersBusyWindow", "icon_hammer", "All builders are busy!", 560);
}

// The message starts empty because no fixed text belongs to this notice; unlike the other two, it
// has to be given its line after it is built.
GameObject* BuildRefusalWindow() {
    return BuildNoticeWindow<RefusalWindowScript>("RefusalWindow", "icon_info", "", 640);
}

GameObject* BuildSaveFailedWindow() {
    return BuildNoticeWindow<SaveFailedWindowScript>("SaveFailedWindow", "icon_info", "Your village could not be saved",
                                                     720);
}

// A troop button: the troop's picture above its name, and its price in elixir under the button
// (the window writes the rules' price there).
struct TroopButtonParts {
    engine::Button* button;
    engine::Text* price;
};
TroopButtonParts MakeTroopButton(GameObject* panel, const std::string& name, const std::string& icon,
                                 const std::string& caption, Vector2 position) {
    const Vector2 size{180, 190};
    ButtonParts troop = MakeButton(name, panel, {0, 0.5f}, {0, 0.5f}, position, size, "button", icon, caption);
    // The tag is a child of the panel, not of the button. The 40 to the right centres its 100
    // under the 180 wide button. Its middle lies 124 below the button's middle, so its top is at
    // 104, 9 under the button's edge at 95.
    RectTransform* price = Box(name + "Price", panel, {0, 0.5f}, {0, 0.5f}, {position.x + 40, position.y - 124},
                               {100, 40});
    // The right inset of 44 holds the 40 wide elixir picture and a gap of 4.
    RectTransform* amount = Fill("Amount", &price->gameObject(), 0, 0, 44, 0);
    engine::Text* priceText = AddLabel(&amount->gameObject(), "", 30, TextAnchor::MiddleRight);
    RectTransform* elixir = Box("Icon", &price->gameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {40, 40});
    AddIcon(&elixir->gameObject(), "icon_elixir", Colors::kElixirFill);
    return {troop.button, priceText};
}

// The queue: a dark well under its caption in which the row of entries scrolls sideways.
void MakeTrainingQueue(GameObject* panel, TrainTroopsWindowScript* script) {
    // The well and its caption keep 40 from the panel's right edge. In the 900 wide training panel
    // they span 420 to 860, 12 clear of the archer's button, which ends at 408. The caption's
    // lower edge is at 70 above the middle and the well's top at 63, so 7 lies between them.
    const Vector2 size{440, 230};
    RectTransform* caption = Box("QueueTitle", panel, {1, 0.5f}, {1, 0.5f}, {-40, 88}, {size.x, 36});
    AddDarkLabel(&caption->gameObject(), "TRAINING QUEUE", 30, TextAnchor::MiddleLeft);
    RectTransform* well = Box("Queue", panel, {1, 0.5f}, {1, 0.5f}, {-40, -52}, size);
    AddPicture(&well->gameObject(), "panel_dark", {0.45f, 0.3f, 0.2f, 1});
    RectTransform* viewport = Fill("Viewport", &well->gameObject(), 14, 14, 14, 14);
    // Clips the row to the viewport, 14 inside the well, so that entries scrolled sideways don't
    // run out over the panel.
    viewport->gameObject().AddComponent<engine::RectMask>();
    // Clear, but a pointer target, so that a drag anywhere in the well scrolls the row.
    viewport->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    // Starts at the viewport's left middle with no width and the height of one entry. The entries
    // become children of this object: the script gets it as their container, and the layout group
    // sets the spacing between them.
    RectTransform* row = Box("TrainingTroopsContainer", &viewport->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0},
                             {0, TrainTroopsWindowScript::kEntrySize.y});
    auto* layout = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = TrainTroopsWindowScript::kEntrySpacing;
    layout->childAlignment = TextAnchor::MiddleLeft;
    // Sits on the viewport with its mask and its clear image, while the row is only the content it
    // moves, so the area that takes the drag stays still.
    auto* scroll = viewport->gameObject().AddComponent<engine::ScrollRect>();
    scroll->content = row;
    script->TrainingTroopsContainer = &row->gameObject();
}

GameObject* BuildTrainTroopsWindow() {
    GameObject* root = WindowRoot("TrainTroopsWindow");
    AddBlocker(root);
    Panel panel = MakeCentredPanel(root, {900, 520}, "TRAIN TROOPS");
    const Vector2 size{230, 54};
    ProgressPanelScript* panels[3];
    const char* names[] = {"GoldInfo", "ElixirInfo", "DiamondInfo"};
    const char* icons[] = {"icon_gold", "icon_elixir", "icon_diamond"};
    // With a width of 230 and middles at -260, 0 and 260, the panels stand 30 apart. They have no
    // bar, so the white passed as the fill only serves as the fallback colour of the icons.
    for (int i = 0; i < 3; ++i)
        panels[i] = MakeResourcePanel(panel.object, names[i], kTop, kTop, {-260.0f + 260 * i, -90}, size, icons[i],
                                      {1, 1, 1, 1}, false);
    // Added before the troop buttons and the queue are made, because their click handlers and the
    // container pointer need it.
    auto* script = root->AddComponent<TrainTroopsWindowScript>();
    // The queue's entries get a template of their own, so the script can make them while the
    // window is open; no entry is built here.
    script->TrainingQueueTroopItem = {"TrainingQueueTroopItem", TrainingQueueTroopItemCtrl::BuildEntry};
    script->GoldInfo = panels[0];
    script->ElixirInfo = panels[1];
    script->DiamondInfo = panels[2];
    TroopButtonParts swordMan = MakeTroopButton(panel.object, "TrainSwordManButton", "icon_swordman", "SWORD MAN", {36, -40});
    swordMan.button->onClick.Add(script, &TrainTroopsWindowScript::OnClickTrainSwordMan);
    TroopButtonParts archer = MakeTroopButton(panel.object, "TrainArcherButton", "icon_archer", "ARCHER", {228, -40});
    archer.button->onClick.Add(script, &TrainTroopsWindowScript::OnClickTrainArcher);
    script->SwordManPrice = swordMan.price;
    script->ArcherPrice = archer.price;
    // What the camps hold, under rules that limit it.
    RectTransform* army = Box("ArmyLabel", panel.object, {0, 0.5f}, {0, 0.5f}, {36, -216}, {372, 44});
    script->ArmyText = AddDarkLabel(&army->gameObject(), "", 30, TextAnchor::MiddleLeft);
    MakeTrainingQueue(panel.object, script);
    panel.close->onClick.Add(static_cast<WindowScript*>(script), &WindowScript::Close);
    return root;
}

// Takes a plain function pointer, so a builder must be a free function or a static member without
// parameters that returns the root, such as ShopWindowScript::BuildWindow.
engine::Template Named(const char* name, GameObject* (*build)()) { return {name, build}; }
}  // namespace

// The static is made on the first call and lasts until the program ends, so the reference stays
// valid. It holds just the name and the function: asking for a template doesn't build the window.
const engine::Template& GameOverlayWindow() {
    static const engine::Template t = Named("GameOverlayWindow", BuildGameOverlay);
    return t;
}
const engine::Template& AttackOverlayWindow() {
    static const engine::Template t = Named("AttackOverlayWindow", BuildAttackOverlay);
    return t;
}
const engine::Template& ShopWindow() {
    static const engine::Template t = Named("ShopWindow", ShopWindowScript::BuildWindow);
    return t;
}
const engine::Template& SceneEnteringWindow() {
    static const engine::Template t = Named("SceneEnteringWindow", BuildSceneEnteringWindow);
    return t;
}
const engine::Template& BuildersBusyWindow() {
    static const engine::Template t = Named("BuildersBusyWindow", BuildBuildersBusyWindow);
    return t;
}
const engine::Template& RefusalWindow() {
    static const engine::Template t = Named("RefusalWindow", BuildRefusalWindow);
    return t;
}
const engine::Template& RulesChoiceWindow() {
    static const engine::Template t = Named("RulesChoiceWindow", RulesChoiceWindowScript::BuildWindow);
    return t;
}
const engine::Template& SaveFailedWindow() {
    static const engine::Template t = Named("SaveFailedWindow", BuildSaveFailedWindow);
    return t;
}
const engine::Template& ResultWindow() {
    static const engine::Template t = Named("ResultWindow", BuildResultWindow);
    return t;
}
const engine::Template& TrainTroopsWindow() {
    static const engine::Template t = Named("TrainTroopsWindow", BuildTrainTroopsWindow);
    return t;
}
const engine::Template& ItemOptionsWindow() {
    static const engine::Template t = Named("ItemOptionsWindow", ItemOptionsWindowScript::BuildWindow);
    return t;
}
const engine::Template& InfoWindow() {
    static const engine::Template t = Named("InfoWindow", InfoWindowScript::BuildWindow);
    return t;
}

// The refusal, rules choice and save failed templates have no assignment here and are had from
// their own functions. A window that gets a new template member in UIManager needs its line here
// as well, or that member keeps its default.
void AssignTo(UIManager& ui) {
    ui.GameOverlayWindow = GameOverlayWindow();
    ui.AttackOverlayWindow = AttackOverlayWindow();
    ui.ShopWindow = ShopWindow();
    ui.SceneEnteringWindow = SceneEnteringWindow();
    ui.BuildersBusyWindow = BuildersBusyWindow();
    ui.ResultWindow = ResultWindow();
    ui.TrainTroopsWindow = TrainTroopsWindow();
    ui.ItemOptionsWindow = ItemOptionsWindow();
    ui.InfoWindow = InfoWindow();
}

}  // namespace gridhold::WindowTemplates
