/*
 * Runs one endless measuring coroutine, started by the first enable alone so that re-enabling adds
 * no second loop; 30 frames in 0.5 real seconds read as 60.
 */
#include "ui/FPSCounter.h"

#include <cmath>
#include <string>

#include "engine/Time.h"

namespace gridhold {

void FPSCounter::OnEnable() {
    if (_started) return;
    _started = true;
    StartCoroutine(Measure());
}

engine::Coroutine FPSCounter::Measure() {
    for (;;) {
        std::int64_t lastFrame = engine::Time::frameCount();
        float lastTime = engine::Time::realtimeSinceStartup();
        co_await engine::Wait{frequency};
        float seconds = engine::Time::realtimeSinceStartup() - lastTime;
        // Avoids dividing by zero: the old reading stays, and the next round takes fresh start
        // values.
        if (seconds <= 0) continue;
        framesPerSec = static_cast<int>(std::lround(static_cast<double>(engine::Time::frameCount() - lastFrame) / seconds));
        if (engine::Text* label = FPS.get()) label->text = std::to_string(framesPerSec);
    }
}

}  // namespace gridhold
