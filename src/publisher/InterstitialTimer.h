// Asks for an interstitial at random intervals of 50 to 99 seconds of frame time, counted only
// while this component is active. An interstitial that comes due while the player is raiding or
// has a window open waits until the player is back in the village with no window open, so that an
// advert never covers a deploy tap or a purchase; the interval itself runs on regardless.
#pragma once

#include "engine/Component.h"

namespace gridhold {

class InterstitialTimer : public engine::Component {
public:
    static constexpr int kShortestWait = 50;
    static constexpr int kLongestWaitExcluded = 100;

    static inline float _timer = 0;  // seconds until the next request, for the whole process

    void Start() override { SetNextTimer(); }
    void Update() override;
    static void SetNextTimer();

    bool interstitialDue() const { return _interstitialDue; }
    // The player is in the village with nothing but the village overlay open (and no transition running).
    static bool PlayerIsFreeInVillage();

private:
    bool _interstitialDue = false;
};

}  // namespace gridhold
