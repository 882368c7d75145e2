// Asks for an interstitial at random intervals of 50 to 99 seconds of frame time, counted only
// while this component is active. An interstitial that comes due while the player is busy waits
// for the next free moment: back in the village with nothing open over it (no window, settings
// panel or dialog) and 10 seconds of game time since the player last acted, so that an advert never
// lands on a tap, a purchase, a collection or the return from a raid. The interval itself runs on
// regardless.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class InterstitialTimer : public engine::Component {
public:
    static constexpr int kShortestWait = 50;
    static constexpr int kLongestWaitExcluded = 100;
    static constexpr double kQuietTime = 10;  // game seconds after the player's last act

    static inline engine::Handle<InterstitialTimer> Instance;
    static inline float _timer = 0;  // seconds until the next request, for the whole process

    void Start() override;
    void Update() override;
    static void SetNextTimer();

    bool interstitialDue() const { return _interstitialDue; }
    double secondsSincePlayerActed() const;
    // The player is in the village with nothing open over it: no window but the village overlay, no
    // settings panel, no rating or policy dialog, no transition running.
    static bool PlayerIsFreeInVillage();

private:
    // Touching the screen or holding a button (every purchase and collection is a tap), and every
    // moment of a raid or a replay, counts as acting.
    static bool PlayerActsNow();

    bool _interstitialDue = false;
    double _lastActed = 0;  // game time
};

}  // namespace gridhold
