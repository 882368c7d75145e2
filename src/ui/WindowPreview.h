// A developer aid for screenshots of windows that play cannot reach yet: with the environment
// variable GRIDHOLD_PREVIEW_WINDOW set to "Victory" or "Defeat", that window
// opens over the village once the opening transition has uncovered it.
#pragma once

#include <string>

#include "engine/Component.h"

namespace gridhold {

class WindowPreview : public engine::Component {
public:
    static constexpr const char* kVariable = "GRIDHOLD_PREVIEW_WINDOW";
    static constexpr float kOpensAfterSeconds = 1.2f;

    std::string window;

    // Adds the preview to an object when the variable asks for one.
    static void AddIfAsked(engine::GameObject& object);
    void Update() override;
};

}  // namespace gridhold
