/*
 * Counts down by frame time and, at each expiry, marks an interstitial as due and draws a new
 * interval. The mark outlives the frame and is cleared once the player is free in the village,
 * when the request goes to InterstitialIntegration.
 */
#include "publisher/InterstitialTimer.h"

#include "engine/Log.h"
#include "publisher/PublisherRandom.h"
#include "engine/Time.h"
#include "publisher/InterstitialIntegration.h"
#include "scene/SceneManager.h"
#include "ui/SceneEnteringWindowScript.h"
#include "ui/UIManager.h"

namespace gridhold {

void InterstitialTimer::SetNextTimer() {
    _timer = static_cast<float>(PublisherRandom().Range(kShortestWait, kLongestWaitExcluded));
}

bool InterstitialTimer::PlayerIsFreeInVillage() {
    SceneManager* scene = SceneManager::instance.get();
    UIManager* ui = UIManager::instance.get();
    if (!scene || !ui || scene->gameMode != Common::GameMode::NORMAL) return false;
    for (const auto& handle : ui->_windowInstances) {
        WindowScript* window = handle.get();
        // Windows that are gone or about to be destroyed do not count as open, nor does the
        // village overlay.
        if (!window || window->gameObject().destroyRequested() || window->gameObject().name() == "GameOverlayWindow")
            continue;
        // The scene transition stays open, uncovered, until the next change of mode.
        auto* transition = dynamic_cast<SceneEnteringWindowScript*>(window);
        if (!transition || transition->covering()) return false;
    }
    return true;
}

void InterstitialTimer::Update() {
    _timer -= engine::Time::deltaTime();
    bool expired = _timer < 0;
    // A flag, not a count: if the timer runs out twice during one long raid, a single interstitial
    // is asked for afterwards.
    if (expired) _interstitialDue = true;
    if (_interstitialDue && PlayerIsFreeInVillage()) {
        _interstitialDue = false;
        InterstitialIntegration::ShowInterstial();
    }
    if (expired) {
        engine::Log::Info("ShowInterstial");
        SetNextTimer();
    }
}

}  // namespace gridhold
