/*
 * Shows the village's stocks and leads the player through the guided first game. The stocks are
 * read from the scene manager once, on the first enable; after that the panels change only when
 * CollectResource or ShowCapacities is called. The guide is polled from Update instead, because
 * its arrow has to follow a building as the view moves: GuidePoint finds the target in window
 * pixels and ShowGuide converts that to the overlay's own units.
 */
#include "ui/GameOverlayWindowScript.h"

#include <algorithm>

#include "items/BaseItemScript.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "scene/Utilities.h"
#include "ui/UIScript.h"
#include "ui/UIManager.h"

namespace gridhold {

namespace {
constexpr float kGuideArrowLift = 8;  // the arrow's tip stands this far above what it points at
}  // namespace

void GameOverlayWindowScript::Awake() {
    if (SceneManager::instance) instance = this;
}

void GameOverlayWindowScript::OnEnable() {
    // Enabling the overlay again must not refill the panels: the flag is set on the first enable
    // and not cleared here, so amounts counted since then stay as they are.
    if (_shown) return;
    _shown = true;
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    auto show = [](ProgressPanelScript* panel, bool hasMax, int max, int value) {
        if (!panel) return;
        panel->hasMaxValue = hasMax;
        if (hasMax) panel->SetMaxValue(static_cast<float>(max));
        panel->SetValue(static_cast<float>(value));
    };
    show(GoldInfo.get(), true, scene->goldStorageCapacity, scene->numberOfGoldInStorage);
    show(ElixirInfo.get(), true, scene->elixirStorageCapacity, scene->numberOfElixirInStorage);
    show(DiamondInfo.get(), false, 0, scene->numberOfDiamondsInStorage);
    if (engine::GameObject* trophies = TrophyPanel.get()) trophies->SetActive(RulesInForce::Get().KeepsTrophies());
    if (engine::Text* text = TrophyText.get()) text->text = std::to_string(scene->_trophies);
}

void GameOverlayWindowScript::Update() { ShowGuide(); }

void GameOverlayWindowScript::ShowGuide() {
    SceneManager* scene = SceneManager::instance.get();
    // Without a scene manager the guide counts as done, which hides its panel.
    const GuideStep step = scene ? scene->guide().step() : GuideStep::Done;
    if (engine::GameObject* panel = GuidePanel.get()) panel->SetActive(step != GuideStep::Done);
    if (engine::Text* text = GuideText.get()) text->text = FirstGameGuide::HintOf(step);
    engine::RectTransform* arrow = GuideArrow.get();
    auto* root = GetComponent<engine::RectTransform>();
    if (!arrow || !root) return;
    const std::optional<engine::Vector2> point = GuidePoint();
    arrow->gameObject().SetActive(point.has_value());
    if (!point) return;
    // From window pixels to the overlay's units, from its bottom-left corner.
    const engine::UIPlacement placement = root->placement();
    const engine::UIRect rect = placement.ScreenRect();
    // A placement without a positive scale falls back to 1, which avoids a division by zero. At
    // scale 1.5 with the overlay's corner at 0, the pixel (300, 150) becomes (200, 100), and the
    // lift makes it (200, 108). The lift is added after the division, so it is in overlay units
    // and grows on screen with the scale.
    const float scale = placement.scale.y > 0 ? placement.scale.y : 1;
    arrow->anchoredPosition = {(point->x - rect.x) / scale, (point->y - rect.y) / scale + kGuideArrowLift};
}

std::optional<engine::Vector2> GameOverlayWindowScript::GuidePoint() const {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return std::nullopt;
    // The middle of the button's top edge, in window pixels like the building's point below, so
    // that ShowGuide can treat both alike.
    auto above = [](const engine::RectTransform* button) -> std::optional<engine::Vector2> {
        if (!button) return std::nullopt;
        const engine::UIRect rect = button->ScreenRect();
        return engine::Vector2{rect.center().x, rect.yMax()};
    };
    switch (scene->guide().step()) {
        case GuideStep::BuyGoldMine:
        case GuideStep::BuildBarrack: return above(ShopButton.get());
        case GuideStep::Attack: return above(AttackButton.get());
        // The remaining steps point at a building, if the scene manager names one.
        default: break;
    }
    const BaseItemScript* building = scene->GuideTarget();
    if (!building || !building->itemData) return std::nullopt;
    // Over the middle of its footprint, as high as the building stands, so that it stays in sight,
    // and over its name or build countdown, so that it hides neither.
    const float half = static_cast<float>(building->itemData->gridSize) / 2;
    // For a grid size of 4, half is 2 and the offset is (2, 3, 2): the centre of the footprint,
    // raised by three quarters of its width.
    engine::Vector2 point = Utilities::GetScreenPosition(building->GetPosition() + engine::Vector3{half, 1.5f * half, half});
    // The labels can only push the point up; its x stays over the building.
    if (const UIScript* overlays = UIScript::Of(*building))
        if (const std::optional<engine::Vector3> labels = overlays->LabelsTop())
            point.y = std::max(point.y, Utilities::GetScreenPosition(*labels).y);
    return point;
}

void GameOverlayWindowScript::OnClickShopButton() {
    if (UIManager* ui = UIManager::instance.get()) ui->ShowShopWidow();
}

void GameOverlayWindowScript::OnClickAttackButton() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->EnterAttackMode();
}

void GameOverlayWindowScript::OnClickSettingsButton() {
    if (SettingsPanelScript* panel = SettingsPanel.get()) panel->Toggle();
}

bool GameOverlayWindowScript::OnBackButton() {
    SettingsPanelScript* panel = SettingsPanel.get();
    // False passes the press on, as nothing here was open to close.
    if (!panel || !panel->isShown()) return false;
    panel->Close();
    return true;
}

void GameOverlayWindowScript::CollectResource(const std::string& resourceType, int value) {
    // The value is the new total, not the amount gained. A name other than these three leaves
    // every panel alone.
    ProgressPanelScript* panel = resourceType == "gold"     ? GoldInfo.get()
                                 : resourceType == "elixir" ? ElixirInfo.get()
                                 : resourceType == "diamond" ? DiamondInfo.get()
                                                             : nullptr;
    if (panel) panel->TweenValueChange(static_cast<float>(value));
}

}  // namespace gridhold

namespace gridhold {

void GameOverlayWindowScript::ShowCapacities(int gold, int elixir) {
    if (ProgressPanelScript* panel = GoldInfo.get()) panel->SetMaxValue(static_cast<float>(gold));
    if (ProgressPanelScript* panel = ElixirInfo.get()) panel->SetMaxValue(static_cast<float>(elixir));
}

}  // namespace gridhold
