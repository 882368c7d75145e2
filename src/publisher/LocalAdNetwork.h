// The advertising networks of the desktop build: no account is checked and no advert fetched; an
// interstitial becomes ready a few seconds after it is asked for, shows as a full-screen overlay
// whose close control appears after 2 seconds, and the banner is a strip along the top edge.
// Every call is logged by name (accounts never are), so runs show what the game asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "publisher/AdNetwork.h"

namespace gridhold {

class LocalAdNetwork : public AdNetwork {
public:
    static constexpr float kReadyDelay = 3;        // seconds from a cache request to a ready advert
    static constexpr float kCloseButtonDelay = 2;  // seconds before an interstitial can be closed

    // role names the network in log lines and on its pictures; banners only if it shows them.
    LocalAdNetwork(std::string role, bool showsBanners);

    void Initialise() override;
    void SetAccount(const AdAccount& account) override;
    void SetUserConsent(bool given) override;
    void SetAgeRestricted(bool restricted) override;
    void SetDataCollectionRestricted(bool restricted) override;
    void SetTestAds(bool enabled) override;
    void CacheInterstitial() override;
    bool HasInterstitial() const override;
    void ShowInterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;

    // What the game asked of the network, in order ("Initialise", "SetUserConsent false", ...).
    const std::vector<std::string>& calls() const { return _calls; }
    bool hasAccount() const { return _hasAccount; }
    bool userConsent() const { return _userConsent; }
    bool ageRestricted() const { return _ageRestricted; }
    bool dataCollectionRestricted() const { return _dataCollectionRestricted; }
    bool bannerShown() const override { return static_cast<bool>(_banner); }
    bool interstitialShown() const { return static_cast<bool>(_interstitial); }
    // Where the banner's strip lies on the screen (window pixels, bottom-left origin); empty when none shows.
    std::optional<engine::UIRect> bannerRect() const;

private:
    void Record(const std::string& call);

    std::string _role;
    bool _showsBanners;
    std::vector<std::string> _calls;
    bool _hasAccount = false;
    bool _userConsent = false;
    bool _ageRestricted = false;
    bool _dataCollectionRestricted = false;
    bool _cacheRequested = false;
    double _readyAt = 0;
    engine::Handle<engine::GameObject> _banner;
    engine::Handle<engine::GameObject> _interstitial;
};

}  // namespace gridhold
