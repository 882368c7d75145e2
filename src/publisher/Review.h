// Asks the rating prompt, a second after the game scene starts, whether to ask the player for a
// rating, with the publisher's schedule and texts.
#pragma once

#include "engine/Component.h"
#include "publisher/RatingPrompt.h"

namespace gridhold {

class Review : public engine::Component {
public:
    static constexpr float kDelay = 1;

    static RatingPromptSettings PromptSettings();
    void Start() override;
    void AskForReview();
};

}  // namespace gridhold
