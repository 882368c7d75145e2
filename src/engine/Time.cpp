/*
 * Game time, step and frame number live in file-wide variables that BeginFrame advances together
 * and that SetClock and Reset overwrite. Real time runs apart from them, on a steady clock that a
 * source function can stand in for.
 */
#include "engine/Time.h"

#include <chrono>

namespace engine::Time {
namespace {
// Summed as a double so that small steps still count once the total is large; time() narrows only
// the returned copy.
double g_time = 0;
float g_delta = 0;
std::int64_t g_frames = 0;
std::function<double()> g_realtime;
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

float time() { return static_cast<float>(g_time); }
double timeAsDouble() { return g_time; }
float deltaTime() { return g_delta; }
std::int64_t frameCount() { return g_frames; }

float realtimeSinceStartup() {
    if (g_realtime) return static_cast<float>(g_realtime());
    std::chrono::duration<double> since = std::chrono::steady_clock::now() - g_start;
    return static_cast<float>(since.count());
}

void BeginFrame(float dt) {
    g_delta = dt;
    g_time += dt;
    ++g_frames;
}

void SetClock(double time, std::int64_t frame, float delta) {
    g_time = time;
    g_frames = frame;
    g_delta = delta;
}

// Leaves the real-time source and its starting point in force.
void Reset() {
    g_time = 0;
    g_delta = 0;
    g_frames = 0;
}

void SetRealtimeSource(std::function<double()> source) { g_realtime = std::move(source); }

}  // namespace engine::Time
