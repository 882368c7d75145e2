/*
 * Supplies fixed schedule values and texts to RatingPrompt::Ask and leaves counting, timing and
 * display to it.
 */
#include "publisher/Review.h"

namespace gridhold {

RatingPromptSettings Review::PromptSettings() {
    RatingPromptSettings settings;
    settings.launchesUntilPrompt = 2;
    settings.hoursUntilPrompt = 1;
    settings.hoursBetweenPrompts = 1;
    settings.title = "Hello!";
    settings.message = "Please if you like review in Google Play - thx:)";
    settings.otherStore = false;
    return settings;
}

void Review::Start() {
    // Ask also counts the launch, so this component counts none before the delay has passed.
    Invoke([this] { AskForReview(); }, kDelay);
}

void Review::AskForReview() { RatingPrompt::Ask(PromptSettings()); }

}  // namespace gridhold
