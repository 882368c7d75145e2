// Sets the two advertising networks up once per process, shows the banner 2 seconds after it
// starts, asks both networks for an interstitial every time it starts, and on request shows one
// interstitial from whichever network has one ready. From then on the banner follows the player's
// "Adverts" switch: it goes the moment the switch is turned off and comes back when it is on again.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class InterstitialIntegration : public engine::Component {
public:
    static constexpr float kBannerDelay = 2;
    static constexpr float kSecondProfileShare = 0.3f;  // of starts that use the TAMSOLT accounts

    static inline engine::Handle<InterstitialIntegration> Instance;
    // Process-wide, like the networks: the profile chosen at set-up stays for the whole run.
    static inline bool _inited = false;
    static inline std::string NAME;
    static inline std::string INTERSTITIAL_NETWORK_APP_ID;
    static inline std::string INTERSTITIAL_NETWORK_APP_SIGNATURE;
    static inline std::string BANNER_NETWORK_SDK_KEY;

    void Start() override;
    void Update() override;

    void ShowBanner();
    static void ShowInterstial();
    static void ShowInterstitialNetworkAd();
    static void ShowBannerNetworkAd();
    void CacheInterstitialOfInterstitialNetwork();
    void ShowInterstitialOfInterstitialNetwork() { ShowInterstitialNetworkAd(); }

    // Forgets the process-wide set-up (tests that start the process again).
    static void ResetProcessState();

private:
    static void SetUpNetworks();
    void FollowAdvertSwitch();

    bool _bannerDue = false;  // the start's delay has passed
    bool _bannerOn = false;
};

}  // namespace gridhold
