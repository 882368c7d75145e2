// Draws the user interface: once per frame, after every update, it lays out every canvas and
// fills the UI draw list in sorting order for the backend to draw over the world.
#pragma once

#include "engine/Component.h"

namespace engine {

class UIRoot : public Component {
public:
    // The list from the last frame has been drawn by now; this frame's is built in LateUpdate.
    void Update() override;
    void LateUpdate() override;
};

}  // namespace engine
