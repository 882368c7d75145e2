// Keeps a glow picture turning: about its own z axis at a steady -10 degrees per second of game time.
#pragma once

#include "engine/Component.h"

namespace gridhold {

class RotateGlowScript : public engine::Component {
public:
    void Update() override;
};

}  // namespace gridhold
