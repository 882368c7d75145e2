#include "ui/GameOverlayWindowScript.h"

#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/UIManager.h"

namespace gridhold {

void GameOverlayWindowScript::Awake() {
    if (SceneManager::instance) instance = this;
}

void GameOverlayWindowScript::OnEnable() {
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
    if (!panel || !panel->isShown()) return false;
    panel->Close();
    return true;
}

void GameOverlayWindowScript::CollectResource(const std::string& resourceType, int value) {
    ProgressPanelScript* panel = resourceType == "gold"     ? GoldInfo.get()
                                 : resourceType == "elixir" ? ElixirInfo.get()
                                 : resourceType == "diamond" ? DiamondInfo.get()
                                                             : nullptr;
    if (panel) panel->TweenValueChange(static_cast<float>(value));
}

}  // namespace gridhold
