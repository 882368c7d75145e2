// Fades the sprite on its object out over a few seconds of game time (an effect's glow dies away
// with its particles instead of vanishing at once).
#pragma once

#include "engine/Component.h"

namespace gridhold {

class FadeOutScript : public engine::Component {
public:
    float duration = 1;  // seconds from full to none

    void Start() override;
    void Update() override;

private:
    float _startTime = 0;
    float _startAlpha = 1;
};

}  // namespace gridhold
