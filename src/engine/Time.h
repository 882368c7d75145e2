// The game's clocks. Frame time and delta advance once per frame (by the frame loop, or by hand in
// tests); real time is the wall clock since start-up, replaceable so tests can drive it too.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

namespace Time {
float time();                  // seconds of game time at the start of this frame
double timeAsDouble();         // the same, unrounded (for long waits)
float deltaTime();             // game seconds since the previous frame
float realtimeSinceStartup();  // wall-clock seconds since start-up
std::int64_t frameCount();     // frames begun so far

// Starts a frame that advances game time by dt seconds.
void BeginFrame(float dt);
// Puts the clock where another run's clock stood, mid-frame (a replayed raid starts on the very
// time, frame and step of its recording, so that every wait ends on the same frame).
void SetClock(double time, std::int64_t frame, float delta);
// Back to time 0, frame 0 (tests and scene restarts of the harness).
void Reset();
// Replaces the wall clock; an empty function restores the real one.
void SetRealtimeSource(std::function<double()> source);
}  // namespace Time

}  // namespace engine
