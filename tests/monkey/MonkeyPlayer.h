// A player who never tires and never reads: taps, drags, pans, zooms and presses back at random,
// taps whatever button an open window shows, drops troops in raids and sometimes just waits.
// Every choice comes from its own seeded generator and every gesture goes through the engine's
// input feed, so a seed replays the same session exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/Math.h"

namespace gridhold::monkey {

class MonkeyPlayer {
public:
    explicit MonkeyPlayer(std::uint64_t seed);

    // Feeds this frame's pointer events; called at the start of every frame.
    void FeedFrame();

    long long gesturesMade() const { return _gestures; }

private:
    // One input event, due a number of frames after the one before it.
    struct Step {
        int afterFrames;
        std::function<void()> feed;
    };

    void PlanNextGesture();
    void TapButton();
    void TapItem();
    void DragItem();
    void TapGround();
    void Pan();
    void Zoom();
    void PressBack();
    void Idle();

    // A tap (press, release on the next frame) at a point found when it is due.
    void Tap(std::function<std::optional<engine::Vector2>()> where, int afterFrames);
    void Then(int afterFrames, std::function<void()> feed) { _steps.push_back({afterFrames, std::move(feed)}); }
    int Below(int n) { return static_cast<int>(_random() % static_cast<std::uint64_t>(n)); }
    float Between(float low, float high);
    engine::Vector2 RandomScreenPoint();
    // The window point of a random live item's middle; none in a world without items.
    std::optional<engine::Vector3> RandomItemCentre(bool buildingsOnly);

    std::mt19937_64 _random;
    std::deque<Step> _steps;
    int _framesToNext = 0;
    long long _gestures = 0;
};

}  // namespace gridhold::monkey
