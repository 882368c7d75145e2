/*
 * Turns a random countdown into at most one pending interstitial request and releases it at a
 * quiet moment. Each Update first notes whether the player is acting, then advances the countdown,
 * then tests the pending flag against the village state and the quiet time. The countdown is
 * static, while the pending flag and the time of the last act belong to the component.
 */
#include "publisher/InterstitialTimer.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/InterstitialIntegration.h"
#include "publisher/PrivacyPolicy.h"
#include "publisher/PublisherRandom.h"
#include "publisher/RatingPrompt.h"
#include "scene/SceneManager.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/SceneEnteringWindowScript.h"
#include "ui/UIManager.h"

namespace gridhold {

void InterstitialTimer::SetNextTimer() {
    _timer = static_cast<float>(PublisherRandom().Range(kShortestWait, kLongestWaitExcluded));
}

void InterstitialTimer::Start() {
    Instance = this;
    // Starting counts as an act, so the quiet time has to pass once before the first advert.
    _lastActed = engine::Time::timeAsDouble();
    SetNextTimer();
}

bool InterstitialTimer::PlayerIsFreeInVillage() {
    SceneManager* scene = SceneManager::instance.get();
    UIManager* ui = UIManager::instance.get();
    // Without a scene or window manager the answer is no, which keeps a due advert waiting.
    if (!scene || !ui || scene->gameMode != Common::GameMode::NORMAL) return false;
    for (const auto& handle : ui->_windowInstances) {
        WindowScript* window = handle.get();
        if (!window || window->gameObject().destroyRequested() || window->gameObject().name() == "GameOverlayWindow")
            continue;
        // The scene transition stays open, uncovered, until the next change of mode.
        auto* transition = dynamic_cast<SceneEnteringWindowScript*>(window);
        if (!transition || transition->covering()) return false;
    }
    GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get();
    SettingsPanelScript* settings = overlay ? overlay->SettingsPanel.get() : nullptr;
    if (settings && settings->isOpen()) return false;
    PrivacyPolicy* policy = PrivacyPolicy::Instance.get();
    return !RatingPrompt::isShown() && !(policy && policy->IsUIActive());
}

bool InterstitialTimer::PlayerActsNow() {
    using namespace engine;
    // The frame of release counts as well, so the quiet time runs from the end of a press.
    if (Input::touchCount() > 0 || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) return true;
    SceneManager* scene = SceneManager::instance.get();
    return scene && scene->gameMode != Common::GameMode::NORMAL;
}

double InterstitialTimer::secondsSincePlayerActed() const { return engine::Time::timeAsDouble() - _lastActed; }

void InterstitialTimer::Update() {
    if (PlayerActsNow()) _lastActed = engine::Time::timeAsDouble();
    _timer -= engine::Time::deltaTime();
    bool expired = _timer < 0;
    // While adverts are off nothing comes due; one held back when they were turned off is dropped.
    _interstitialDue = AdvertSwitch::advertsOn() && (_interstitialDue || expired);
    // If the countdown expires 4 seconds after a tap, the flag waits 6 more. Another expiry
    // meanwhile adds no second advert. The flag is cleared even if no network has one ready, so
    // the next try comes with the next expiry.
    if (_interstitialDue && PlayerIsFreeInVillage() && secondsSincePlayerActed() >= kQuietTime) {
        _interstitialDue = false;
        InterstitialIntegration::ShowInterstial();
    }
    if (expired) {
        engine::Log::Info("ShowInterstial");
        SetNextTimer();
    }
}

}  // namespace gridhold
