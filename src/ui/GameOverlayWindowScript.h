// The village overlay: gold and elixir bars against their storage capacities, the diamonds as a
// number, the trophies (under rules that count them), the shop and attack buttons, and the
// settings button that opens the sound switches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ProgressPanelScript.h"
#include "ui/SettingsPanelScript.h"
#include "ui/WindowScript.h"

namespace gridhold {

class GameOverlayWindowScript : public WindowScript {
public:
    static inline engine::Handle<GameOverlayWindowScript> instance;

    engine::Handle<ProgressPanelScript> GoldInfo;
    engine::Handle<ProgressPanelScript> ElixirInfo;
    engine::Handle<ProgressPanelScript> DiamondInfo;
    engine::Handle<SettingsPanelScript> SettingsPanel;
    engine::Handle<engine::GameObject> TrophyPanel;
    engine::Handle<engine::Text> TrophyText;
    // The guided first game: its line of text, and the arrow over the button or building to tap.
    engine::Handle<engine::GameObject> GuidePanel;
    engine::Handle<engine::Text> GuideText;
    engine::Handle<engine::RectTransform> GuideArrow;
    engine::Handle<engine::RectTransform> ShopButton;
    engine::Handle<engine::RectTransform> AttackButton;

    void Awake() override;
    void OnEnable() override;
    // Follows the guide's step, and the building it points at as the view moves.
    void Update() override;

    void OnClickShopButton();
    void OnClickAttackButton();
    void OnClickSettingsButton();
    // Closes the settings panel when it is open; the village overlay itself stays.
    bool OnBackButton() override;
    // Counts the panel of the named resource ("gold", "elixir", "diamond") towards its new amount.
    void CollectResource(const std::string& resourceType, int value);
    // The bars' full lengths, as the storages of the village stand.
    void ShowCapacities(int gold, int elixir);

private:
    void ShowGuide();
    // The window pixel the guide's arrow points down at, none for nothing to point at.
    std::optional<engine::Vector2> GuidePoint() const;
    bool _shown = false;
};

}  // namespace gridhold
