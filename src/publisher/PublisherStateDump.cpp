#include "publisher/PublisherStateDump.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/StateDump.h"
#include "engine/World.h"
#include "publisher/AdNetwork.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/InterstitialIntegration.h"
#include "publisher/InterstitialTimer.h"
#include "publisher/LocalAdNetwork.h"
#include "publisher/MoreAppsButton.h"
#include "publisher/PrivacyPolicy.h"
#include "publisher/RatingPrompt.h"

namespace gridhold::PublisherStateDump {
namespace {
using nlohmann::json;

bool Active(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

json DescribeConsent() {
    json consent = {{"agreedStartPolicy", PrivacyPolicy::AgreedStartPolicy()},
                    {"agreedPolicy", PrivacyPolicy::AgreedPolicy()},
                    {"optOut", PrivacyPolicy::OptOut()},
                    {"limitUserTracking", engine::Application::limitUserTracking()}};
    PrivacyPolicy* policy = PrivacyPolicy::Instance.get();
    if (!policy) return consent;
    consent["startPolicyShown"] = Active(policy->_startPolicy);
    consent["policyWindowShown"] = policy->IsUIActive();
    consent["policyBannerShown"] = Active(policy->_UIBanner);
    if (engine::Toggle* tick = policy->_startPolicyToggle.get()) consent["startPolicyTicked"] = tick->isOn();
    if (engine::Button* accept = policy->_acceptStartPolicyButton.get())
        consent["acceptInteractable"] = accept->interactable();
    if (engine::CanvasGroup* group = policy->_acceptStartPolicyButtonCanvasGroup.get())
        consent["acceptOpacity"] = group->alpha;
    return consent;
}

json DescribeNetwork(AdNetwork& network) {
    auto* local = dynamic_cast<LocalAdNetwork*>(&network);
    if (!local) return {{"ready", network.HasInterstitial()}};
    return {{"ready", local->HasInterstitial()},
            {"hasAccount", local->hasAccount()},
            {"userConsent", local->userConsent()},
            {"ageRestricted", local->ageRestricted()},
            {"dataCollectionRestricted", local->dataCollectionRestricted()},
            {"bannerShown", local->bannerShown()},
            {"interstitialShown", local->interstitialShown()},
            {"calls", local->calls()}};
}

json DescribeAdverts() {
    json adverts = {{"on", AdvertSwitch::advertsOn()},
                    {"inited", InterstitialIntegration::_inited},
                    {"profile", InterstitialIntegration::NAME},
                    {"secondsToNextRequest", InterstitialTimer::_timer},
                    {"bannerNetwork", DescribeNetwork(AdNetworks::bannerNetwork())},
                    {"interstitialNetwork", DescribeNetwork(AdNetworks::interstitialNetwork())}};
    return adverts;
}

json DescribeMoreApps() {
    MoreAppsButton* button = MoreAppsButton::Instance.get();
    if (!button) return nullptr;
    std::size_t index = static_cast<std::size_t>(button->_index);
    const engine::UISprite* sprite = index < button->_sprites.size() ? button->_sprites[index] : nullptr;
    return {{"shown", Active(button->_buttonGO)},
            {"picture", sprite ? sprite->name : std::string()},
            {"url", index < button->_urls.size() ? button->_urls[index] : std::string()},
            {"activations", MoreAppsButton::_levelLoadCounter}};
}
}  // namespace

void Register() {
    engine::StateDump::Register("publisher", [] {
        return json{{"scene", engine::World::exists() ? engine::World::current().sceneName() : std::string()},
                    {"consent", DescribeConsent()},
                    {"adverts", DescribeAdverts()},
                    {"ratingPromptShown", RatingPrompt::isShown()},
                    {"moreApps", DescribeMoreApps()}};
    });
}

}  // namespace gridhold::PublisherStateDump
