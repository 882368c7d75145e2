// One advertising network as the game sees it. Every call is fire-and-forget; only the ready
// query answers. The game carries two networks, named here by their role: one that shows a banner
// and interstitials, and one that shows interstitials only.
#pragma once

#include <memory>
#include <string>

namespace gridhold {

struct AdAccount {
    std::string appId;      // the interstitial network's app id, or the banner network's SDK key
    std::string signature;  // the interstitial network's app signature (empty for the banner network)
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialise() = 0;
    virtual void SetAccount(const AdAccount& account) = 0;
    // Consent flags: personal data may be used, the player is age restricted, data collection limited.
    virtual void SetUserConsent(bool given) = 0;
    virtual void SetAgeRestricted(bool restricted) = 0;
    virtual void SetDataCollectionRestricted(bool restricted) = 0;
    virtual void SetTestAds(bool enabled) = 0;
    // Asks for an interstitial to be fetched; HasInterstitial answers once one has arrived.
    virtual void CacheInterstitial() = 0;
    virtual bool HasInterstitial() const = 0;
    virtual void ShowInterstitial() = 0;
    // A strip of kBannerStripHeight along the top edge of the screen; a network without banners ignores it.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool bannerShown() const = 0;
};

// The banner's height in the interface's reference units: what the top of the interface keeps clear.
inline constexpr float kBannerStripHeight = 60;

// The two networks of the process. They exist from the first use, before either is initialised,
// as the consent screen talks to them before the game scene sets them up.
namespace AdNetworks {
AdNetwork& bannerNetwork();        // banner and interstitials
AdNetwork& interstitialNetwork();  // interstitials only
// Replaces both (tests); nullptr puts a fresh local network back.
void Install(std::unique_ptr<AdNetwork> banner, std::unique_ptr<AdNetwork> interstitial);
}  // namespace AdNetworks

}  // namespace gridhold
