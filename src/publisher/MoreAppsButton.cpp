/*
 * Picks one promoted app per activation and keeps the picture, the press and the visibility tied
 * to that pick. BuildMoreAppsButton fills _sprites and _urls pairwise while the canvas is off,
 * then switches it on so that OnEnable can draw _index. OnPressMoreApps reuses that _index, which
 * is why both lists must keep the same order and length. LateUpdate decides each time whether the
 * button is visible.
 */
#include "publisher/MoreAppsButton.h"

#include "publisher/PublisherRandom.h"
#include "publisher/InterstitialTimer.h"
#include "publisher/PublisherCanvas.h"
#include "publisher/PublisherSettings.h"
#include "ui/Widgets.h"

namespace gridhold {

void MoreAppsButton::OnEnable() {
    ++_levelLoadCounter;
    _index = PublisherRandom().Range(0, static_cast<int>(_sprites.size()));
    // With an empty list no index is below the size of 0, so the picture given by
    // BuildMoreAppsButton stays.
    if (engine::Image* image = _image.get(); image && _index < static_cast<int>(_sprites.size()))
        image->sprite = _sprites[static_cast<std::size_t>(_index)];
    Instance = this;
}

void MoreAppsButton::OnPressMoreApps() {
    if (_index < static_cast<int>(_urls.size())) OpenPublisherLink(_urls[static_cast<std::size_t>(_index)]);
}

void MoreAppsButton::SetButtonActive(bool isActive) {
    engine::GameObject* button = _buttonGO.get();
    // Only _buttonGO is switched; this component sits on the canvas, which stays active so that
    // LateUpdate can show the button again.
    if (button && button->activeSelf() != isActive) button->SetActive(isActive);
}

void MoreAppsButton::LateUpdate() { SetButtonActive(!_urls.empty() && InterstitialTimer::PlayerIsFreeInVillage()); }

MoreAppsButton* BuildMoreAppsButton() {
    const std::vector<PromotedApp>& apps = PublisherSettings::Get().moreApps;
    engine::GameObject* canvas = MakePublisherCanvas("MoreAppsCanvas", 5);
    Widgets::ButtonParts parts = Widgets::MakeButton("MoreAppsButton", canvas, {0, 0.5f}, {0, 0.5f}, {24, 40},
                                                     {112, 132}, "button", apps.empty() ? "icon_info" : apps[0].picture,
                                                     "More");
    // Added while the canvas is inactive, so that its first activation already knows the apps.
    canvas->SetActive(false);
    auto* script = canvas->AddComponent<MoreAppsButton>();
    script->_buttonGO = &parts.button->gameObject();
    script->_image = parts.icon;
    for (const PromotedApp& app : apps) {
        script->_sprites.push_back(Widgets::Picture(app.picture));
        script->_urls.push_back(app.url);
    }
    parts.button->onClick.Add(script, &MoreAppsButton::OnPressMoreApps);
    canvas->SetActive(true);
    return script;
}

}  // namespace gridhold
