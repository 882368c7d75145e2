// Test support for the publisher's pieces.
#pragma once

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "publisher/AdNetwork.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/InterstitialIntegration.h"
#include "publisher/LocalAdNetwork.h"
#include "publisher/RatingPrompt.h"
#include "unit/common/TempDir.h"
#include "unit/ui/UITestSupport.h"

namespace gridhold::test {

// Fresh local advert networks, the publisher's process-wide state forgotten, addresses caught
// instead of opened, and a wall clock moved by hand.
class PublisherState {
public:
    PublisherState() {
        engine::Application::Reset();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::Time::SetRealtimeSource([this] { return wallClock; });
        engine::Random::InitState(11);
        AdNetworks::Install(nullptr, nullptr);
        AdvertSwitch::SetOffForThisRun(false);
        InterstitialIntegration::ResetProcessState();
        RatingPrompt::ResetProcessState();
    }
    ~PublisherState() {
        engine::Application::SetUrlOpener(nullptr);
        engine::Application::Reset();
        engine::Time::SetRealtimeSource(nullptr);
        RatingPrompt::SetClock(nullptr);
    }
    PublisherState(const PublisherState&) = delete;
    PublisherState& operator=(const PublisherState&) = delete;

    static LocalAdNetwork& banner() { return static_cast<LocalAdNetwork&>(AdNetworks::bannerNetwork()); }
    static LocalAdNetwork& interstitial() {
        return static_cast<LocalAdNetwork&>(AdNetworks::interstitialNetwork());
    }

    std::vector<std::string> opened;  // addresses handed to the browser
    double wallClock = 0;
};

// The UI test world on a fresh data folder with the publisher's state made fresh; the pointer
// reaches the UI through an event system of its own unless the scene under test brings one.
class PublisherWorld : public uitest::UIWorld, public PublisherState {
public:
    explicit PublisherWorld(bool withEventSystem = true) : uitest::UIWorld(1280, 720, 1, false) {
        engine::Files::SetPersistentDataPath(data.path());
        engine::Settings::Reload();
        if (!withEventSystem) return;
        engine::GameObject* system = engine::GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<engine::UIRoot>();
    }

    // Steps frames of 1/60 s until that much game time has passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // The centre of a named UI object, in window pixels from the bottom-left.
    engine::Vector2 CentreOf(const std::string& name) const {
        engine::GameObject* o = world.Find(name);
        return o ? o->GetComponent<engine::RectTransform>()->ScreenRect().center() : engine::Vector2{-1, -1};
    }
    void ClickOn(const std::string& name) { Click(CentreOf(name)); }

    TempDir data;
};

}  // namespace gridhold::test
