/*
 * Drives both advertising networks from the game's side. Start sets them up on the first start in
 * the process, then requests interstitials and schedules the banner; from then on Update compares
 * the advert switch with what was last asked of the banner. The chosen profile's name and accounts
 * sit in static members, so a later instance finds them filled. ShowInterstial is static too and
 * works on the networks alone, without an instance.
 */
#include "publisher/InterstitialIntegration.h"

#include "engine/Log.h"
#include "publisher/PublisherRandom.h"
#include "publisher/AdNetwork.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/PublisherSettings.h"

namespace gridhold {
namespace {
const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

// Copies the profile's texts into the static members that SetUpNetworks passes on. An unknown id
// is logged and leaves those members as they were, and set-up carries on.
void ChooseProfile(const char* id) {
    const AdProfile* profile = PublisherSettings::Get().Profile(id);
    if (!profile) {
        engine::Log::Error(std::string("Publisher settings have no profile ") + id);
        return;
    }
    InterstitialIntegration::NAME = profile->name;
    InterstitialIntegration::INTERSTITIAL_NETWORK_APP_ID = profile->interstitialNetworkAppId;
    InterstitialIntegration::INTERSTITIAL_NETWORK_APP_SIGNATURE = profile->interstitialNetworkAppSignature;
    InterstitialIntegration::BANNER_NETWORK_SDK_KEY = profile->bannerNetworkSdkKey;
}
}  // namespace

void InterstitialIntegration::Start() {
    Instance = this;
    Invoke([this] {
        _bannerDue = true;
        FollowAdvertSwitch();
    }, kBannerDelay);
    // Set-up has to precede the two requests, so that on the first start both networks hold their
    // accounts before they are asked for an advert.
    if (!_inited) SetUpNetworks();
    AdNetworks::interstitialNetwork().CacheInterstitial();
    AdNetworks::bannerNetwork().CacheInterstitial();
}

void InterstitialIntegration::SetUpNetworks() {
    AdNetwork& banner = AdNetworks::bannerNetwork();
    AdNetwork& interstitial = AdNetworks::interstitialNetwork();
    banner.Initialise();
    // A draw of 0.2 lies within the 0.3 share and picks TAMSOLT; 0.31 picks QUELLBROOK. The
    // SetAccount calls below read what this stores, so it must come first.
    ChooseProfile(PublisherRandom().value() <= kSecondProfileShare ? "TAMSOLT" : "QUELLBROOK");
    banner.Initialise();  // once more, now that the profile is chosen
    interstitial.Initialise();
    interstitial.SetAccount({INTERSTITIAL_NETWORK_APP_ID, INTERSTITIAL_NETWORK_APP_SIGNATURE});
    _inited = true;
    banner.SetAgeRestricted(true);
    interstitial.SetDataCollectionRestricted(true);
    banner.SetAccount({BANNER_NETWORK_SDK_KEY, {}});
    engine::Log::Info("ADS inited " + NAME);
}

void InterstitialIntegration::Update() {
    if (_bannerDue) FollowAdvertSwitch();
}

void InterstitialIntegration::FollowAdvertSwitch() {
    const bool on = AdvertSwitch::advertsOn();
    // Runs every frame once the banner is due, so only a change of the switch reaches the network.
    // As _bannerOn starts false, adverts that are off from the start cause no HideBanner call.
    if (on == _bannerOn) return;
    _bannerOn = on;
    if (on)
        ShowBanner();
    else
        AdNetworks::bannerNetwork().HideBanner();
}

void InterstitialIntegration::ShowBanner() {
    if (!AdvertSwitch::advertsOn()) return;
    AdNetwork& banner = AdNetworks::bannerNetwork();
    banner.SetTestAds(true);
    banner.ShowBanner();
}

void InterstitialIntegration::ShowInterstial() {
    if (!AdvertSwitch::advertsOn()) return;
    engine::Log::Info("ShowInterstialGameOverSurvival");
    bool interstitialNetworkReady = AdNetworks::interstitialNetwork().HasInterstitial();
    engine::Log::Info(std::string("hasCachedChartboost = ") + TrueOrFalse(interstitialNetworkReady));
    bool bannerNetworkReady = AdNetworks::bannerNetwork().HasInterstitial();
    engine::Log::Info(std::string("hasCachedApplovin = ") + TrueOrFalse(bannerNetworkReady));
    // The draw decides only which network is preferred; the other one stands in. At 0.7 with just
    // the banner network ready, that one still shows, and with neither ready nothing does.
    if (PublisherRandom().value() > 0.5f) {
        if (interstitialNetworkReady) ShowInterstitialNetworkAd();
        else if (bannerNetworkReady) ShowBannerNetworkAd();
    } else {
        if (bannerNetworkReady) ShowBannerNetworkAd();
        else if (interstitialNetworkReady) ShowInterstitialNetworkAd();
    }
}

void InterstitialIntegration::ShowInterstitialNetworkAd() {
    engine::Log::Info("ADS Show " + NAME + " ChartboostAndroid!");
    AdNetworks::interstitialNetwork().ShowInterstitial();
}

void InterstitialIntegration::ShowBannerNetworkAd() {
    engine::Log::Info("ADS Show " + NAME + " Applovin ad!");
    AdNetwork& banner = AdNetworks::bannerNetwork();
    banner.ShowInterstitial();
    // Asked for after showing, because a local network ignores a request while its current advert
    // is still unshown.
    banner.CacheInterstitial();
}

void InterstitialIntegration::CacheInterstitialOfInterstitialNetwork() { AdNetworks::interstitialNetwork().CacheInterstitial(); }

void InterstitialIntegration::ResetProcessState() {
    _inited = false;
    NAME.clear();
    INTERSTITIAL_NETWORK_APP_ID.clear();
    INTERSTITIAL_NETWORK_APP_SIGNATURE.clear();
    BANNER_NETWORK_SDK_KEY.clear();
}

}  // namespace gridhold
