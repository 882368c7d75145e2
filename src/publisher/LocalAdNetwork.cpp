/*
 * Stands in for both advertising networks with pictures built from the game's own widgets. Calls
 * are recorded first and then change flags, a ready time or one of two canvas handles, which the
 * queries read back. An interstitial goes from request through a timed wait to an overlay that
 * closes itself, whereas a banner stays until HideBanner. The AdNetworks functions at the end own
 * the two process-wide instances and create them on demand.
 */
#include "publisher/LocalAdNetwork.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "publisher/PublisherCanvas.h"
#include "ui/Widgets.h"

namespace gridhold {
namespace {
using engine::GameObject;
using engine::Vector2;

// The interstitial's close control appears after a while and takes the overlay away.
class InterstitialOverlayScript : public engine::Component {
public:
    engine::Handle<GameObject> closeButton;

    void Start() override {
        // The button is looked up again when the delay ends, as the overlay may have gone by then.
        Invoke([this] {
            if (GameObject* button = closeButton.get()) button->SetActive(true);
        }, LocalAdNetwork::kCloseButtonDelay);
    }
    // This script sits on the canvas itself, so destroying its own object removes the blocker,
    // panel and button together.
    void OnClickClose() { engine::World::Destroy(&gameObject()); }
};

GameObject* BuildBanner(const std::string& role) {
    GameObject* canvas = MakePublisherCanvas("AdBanner", PublisherLayer::kBanner);
    // bannerRect() takes the canvas's first child for the strip, so nothing may be added before
    // it. The height is the same constant by which BelowBanner lowers the interface.
    auto* strip = Widgets::Box("Banner", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {520, kBannerStripHeight});
    Widgets::AddPicture(&strip->gameObject(), "panel_dark", {0.15f, 0.17f, 0.22f, 0.95f});
    auto* label = Widgets::Fill("Label", &strip->gameObject(), 24, 8, 24, 8);
    Widgets::AddLabel(&label->gameObject(), "Test banner - " + role, 26);
    return canvas;
}

GameObject* BuildInterstitial(const std::string& role) {
    GameObject* canvas = MakePublisherCanvas("AdInterstitial", PublisherLayer::kInterstitial);
    Widgets::AddBlocker(canvas)->color = {0.05f, 0.06f, 0.1f, 0.94f};
    auto* panel = Widgets::Box("Advert", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 420});
    GameObject* advert = &panel->gameObject();
    Widgets::AddPicture(advert, "panel", Widgets::Colors::kPanel);
    auto* title = Widgets::Box("Title", advert, {0.5f, 1}, {0.5f, 1}, {0, -60}, {640, 80});
    Widgets::AddDarkLabel(&title->gameObject(), "Test advert", 56);
    auto* body = Widgets::Box("Body", advert, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {640, 120});
    Widgets::AddDarkLabel(&body->gameObject(), "An interstitial from the " + role, 32);
    auto* script = canvas->AddComponent<InterstitialOverlayScript>();
    engine::Button* close = Widgets::MakeCloseButton(advert);
    close->onClick.Add(script, &InterstitialOverlayScript::OnClickClose);
    // Hidden until the script's delayed call reactivates it through closeButton; without the
    // handle set on the next line the overlay could not be closed.
    close->gameObject().SetActive(false);
    script->closeButton = &close->gameObject();
    return canvas;
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(std::string role, bool showsBanners) : _role(std::move(role)), _showsBanners(showsBanners) {}

void LocalAdNetwork::Record(const std::string& call) {
    _calls.push_back(call);
    engine::Log::Info("Ad network (" + _role + "): " + call);
}

void LocalAdNetwork::Initialise() { Record("Initialise"); }

void LocalAdNetwork::SetAccount(const AdAccount& account) {
    // Only whether an app id was given is kept; the signature plays no part.
    _hasAccount = !account.appId.empty();
    Record("SetAccount");  // the account itself stays out of every log
}

void LocalAdNetwork::SetUserConsent(bool given) {
    _userConsent = given;
    Record(std::string("SetUserConsent ") + (given ? "true" : "false"));
}

void LocalAdNetwork::SetAgeRestricted(bool restricted) {
    _ageRestricted = restricted;
    Record(std::string("SetAgeRestricted ") + (restricted ? "true" : "false"));
}

void LocalAdNetwork::SetDataCollectionRestricted(bool restricted) {
    _dataCollectionRestricted = restricted;
    Record(std::string("SetDataCollectionRestricted ") + (restricted ? "true" : "false"));
}

void LocalAdNetwork::SetTestAds(bool enabled) { Record(std::string("SetTestAds ") + (enabled ? "true" : "false")); }

void LocalAdNetwork::CacheInterstitial() {
    Record("CacheInterstitial");
    if (_cacheRequested) return;  // the advert already on its way keeps its arrival time
    _cacheRequested = true;
    // Measured in real time: a request at 10 s is ready at 13 s, and a second one at 12 s changes
    // nothing. Without the check above, repeated requests would keep pushing the advert back.
    _readyAt = engine::Time::realtimeSinceStartup() + kReadyDelay;
}

bool LocalAdNetwork::HasInterstitial() const {
    return _cacheRequested && engine::Time::realtimeSinceStartup() >= _readyAt;
}

void LocalAdNetwork::ShowInterstitial() {
    Record("ShowInterstitial");
    // A call that comes too early, or while an overlay is open, returns before the request is
    // cleared, so the cached advert is kept for a later call.
    if (!HasInterstitial() || _interstitial) return;
    _cacheRequested = false;  // shown once; the next one has to be cached again
    _interstitial = BuildInterstitial(_role);
}

void LocalAdNetwork::ShowBanner() {
    Record("ShowBanner");
    // A network without banners records the call and does nothing more; a second call never stacks
    // another strip on the first.
    if (!_showsBanners || _banner) return;
    _banner = BuildBanner(_role);
}

std::optional<engine::UIRect> LocalAdNetwork::bannerRect() const {
    const GameObject* canvas = _banner.get();
    if (!canvas || canvas->transform().children().empty()) return std::nullopt;
    // The strip is measured rather than its canvas, which fills the whole screen.
    const auto* strip = canvas->transform().children().front()->gameObject().GetComponent<engine::RectTransform>();
    if (!strip) return std::nullopt;
    return strip->ScreenRect();
}

void LocalAdNetwork::HideBanner() {
    Record("HideBanner");
    if (GameObject* banner = _banner.get()) engine::World::Destroy(banner);
    // Emptied by hand so that bannerShown() answers false straight after this call, whenever the
    // destroyed canvas actually goes.
    _banner = {};
}

namespace AdNetworks {
namespace {
// The function-local static is built on first call, so the slot can be used at any point of
// start-up. It is shared by bannerNetwork() and Install.
std::unique_ptr<AdNetwork>& BannerSlot() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}
std::unique_ptr<AdNetwork>& InterstitialSlot() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}
}  // namespace

AdNetwork& bannerNetwork() {
    auto& slot = BannerSlot();
    // Filling an empty slot here is what makes a nullptr given to Install bring back a fresh local
    // network.
    if (!slot) slot = std::make_unique<LocalAdNetwork>("banner network", true);
    return *slot;
}

AdNetwork& interstitialNetwork() {
    auto& slot = InterstitialSlot();
    if (!slot) slot = std::make_unique<LocalAdNetwork>("interstitial network", false);
    return *slot;
}

// The replaced networks are destroyed at once, so a reference obtained earlier must not be used
// after this call.
void Install(std::unique_ptr<AdNetwork> banner, std::unique_ptr<AdNetwork> interstitial) {
    BannerSlot() = std::move(banner);
    InterstitialSlot() = std::move(interstitial);
}
}  // namespace AdNetworks

}  // namespace gridhold
