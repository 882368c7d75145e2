/*
 * Builds the JSON of the "publisher" section from the live objects and static state of the
 * consent, advert, rating and promoted-app code. Register hands StateDump one callback, and each
 * run of it calls the Describe helpers afresh, so no result is kept between dumps. The helpers
 * reach scene objects through handles, and where one is gone they leave its keys out or give
 * false, null or an empty list. The most involved part is the banner check, which walks the trees
 * of the open windows and collects what lies under the banner's strip.
 */
#include "publisher/PublisherStateDump.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/StateDump.h"
#include "engine/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "publisher/AdNetwork.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/InterstitialIntegration.h"
#include "publisher/InterstitialTimer.h"
#include "publisher/LocalAdNetwork.h"
#include "publisher/MoreAppsButton.h"
#include "publisher/PrivacyPolicy.h"
#include "publisher/RatingPrompt.h"
#include "ui/UIManager.h"

namespace gridhold::PublisherStateDump {
namespace {
using nlohmann::json;

// A handle whose object is gone counts as not shown, so callers can pass handles that were never
// filled.
bool Active(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

json DescribeConsent() {
    json consent = {{"agreedStartPolicy", PrivacyPolicy::AgreedStartPolicy()},
                    {"agreedPolicy", PrivacyPolicy::AgreedPolicy()},
                    {"optOut", PrivacyPolicy::OptOut()},
                    {"limitUserTracking", engine::Application::limitUserTracking()}};
    // Without a live policy object only the four answers above are reported; the screen's keys are
    // then absent, not false.
    PrivacyPolicy* policy = PrivacyPolicy::Instance.get();
    if (!policy) return consent;
    consent["startPolicyShown"] = Active(policy->_startPolicy);
    consent["policyWindowShown"] = policy->IsUIActive();
    consent["policyBannerShown"] = Active(policy->_UIBanner);
    // The tick and accept keys appear only if the start panel was built. BuildStartScene skips it
    // for a player who has already agreed, so a missing key there means "no such control", while
    // false means "not ticked" or "not clickable".
    if (engine::Toggle* tick = policy->_startPolicyToggle.get()) consent["startPolicyTicked"] = tick->isOn();
    if (engine::Button* accept = policy->_acceptStartPolicyButton.get())
        consent["acceptInteractable"] = accept->interactable();
    if (engine::CanvasGroup* group = policy->_acceptStartPolicyButtonCanvasGroup.get())
        consent["acceptOpacity"] = group->alpha;
    return consent;
}

json DescribeNetwork(AdNetwork& network) {
    // Only LocalAdNetwork can report its account, consent flags and calls. For another network the
    // cast gives null and the section shrinks to "ready".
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

// What the player cannot read or reach under the banner: the texts (by their words) and the buttons
// (by name) of the open windows whose boxes overlap its strip.
struct UnderBanner {
    engine::UIRect banner;
    json covered = json::array();

    // Walks the tree depth first. An inactive or dying object ends its whole branch, but one that
    // merely misses the strip does not: its children are still visited, since a child's box may
    // reach outside its parent's.
    void Visit(const engine::GameObject& object) {
        if (!object.activeInHierarchy() || object.destroyRequested()) return;
        if (const auto* rect = object.GetComponent<engine::RectTransform>(); rect && Overlaps(rect->ScreenRect())) {
            if (const auto* text = object.GetComponent<engine::Text>(); text && text->enabled() && !text->text.empty())
                covered.push_back(text->text);
            // A button and the text of its caption are tested separately, so one covered button
            // can add two entries: its name here and the caption's words when the walk reaches
            // that text.
            if (object.GetComponent<engine::Button>()) covered.push_back(object.name());
        }
        for (const engine::Transform* child : object.transform().children()) Visit(child->gameObject());
    }
    // The shared area must exceed half a unit both ways, so boxes that only touch or differ by
    // rounding do not count. A box that reaches 0.3 into a 50 high strip is not covered; one that
    // reaches 2 into it is.
    bool Overlaps(const engine::UIRect& box) const {
        engine::UIRect common = box.Intersect(banner);
        return common.width > 0.5f && common.height > 0.5f;
    }
};

// Gives an empty list when nothing can be covered or measured: no banner rectangle, a banner
// network other than the local one, or no UIManager in the scene.
json CoveredByBanner() {
    auto* local = dynamic_cast<LocalAdNetwork*>(&AdNetworks::bannerNetwork());
    std::optional<engine::UIRect> banner = local ? local->bannerRect() : std::nullopt;
    UIManager* ui = UIManager::instance.get();
    if (!banner || !ui) return json::array();
    UnderBanner walk{*banner};
    // The instance list can hold handles to windows that are gone; those are skipped.
    for (const auto& window : ui->_windowInstances)
        if (const WindowScript* w = window.get()) walk.Visit(w->gameObject());
    return walk.covered;
}

json DescribeAdverts() {
    json adverts = {{"on", AdvertSwitch::advertsOn()},
                    {"inited", InterstitialIntegration::_inited},
                    {"profile", InterstitialIntegration::NAME},
                    {"secondsToNextRequest", InterstitialTimer::_timer},
                    {"bannerNetwork", DescribeNetwork(AdNetworks::bannerNetwork())},
                    {"interstitialNetwork", DescribeNetwork(AdNetworks::interstitialNetwork())}};
    adverts["coveredByBanner"] = CoveredByBanner();
    // The countdown above is static and can be read at any time, but these two values belong to
    // the timer object and are left out while there is none.
    if (InterstitialTimer* timer = InterstitialTimer::Instance.get()) {
        adverts["interstitialWaiting"] = timer->interstitialDue();  // came due, held back for a free moment
        adverts["secondsSincePlayerActed"] = timer->secondsSincePlayerActed();
    }
    return adverts;
}

// Gives a JSON null when the scene has no such button, which sets it apart from a button that
// exists but is hidden ("shown" false).
json DescribeMoreApps() {
    MoreAppsButton* button = MoreAppsButton::Instance.get();
    if (!button) return nullptr;
    // The cast turns a negative index into a huge one (-1 becomes the largest size_t), so the
    // single "less than size" test rejects both ends. Pictures and addresses are tested apart
    // because the two lists may differ in length.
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
