// A developer aid for a screenshot of the busy-builders notice: with the environment variable
// GRIDHOLD_PREVIEW_WINDOW set to "BuildersBusy", that notice opens over the village once the opening
// transition has uncovered it. The result windows are reached by playing a raid.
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
