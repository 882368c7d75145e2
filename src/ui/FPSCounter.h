// The frame-rate label shown with --fps: every half second of game time it shows the frames
// counted since the last reading divided by the real seconds that passed.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/ui/Text.h"

namespace gridhold {

class FPSCounter : public engine::Component {
public:
    // Set from the command line before the scene is built.
    static inline bool shownAtStart = false;

    engine::Handle<engine::Text> FPS;
    const float frequency = 0.5f;
    int framesPerSec = 0;

    void OnEnable() override;

private:
    engine::Coroutine Measure();
    bool _started = false;
};

}  // namespace gridhold
