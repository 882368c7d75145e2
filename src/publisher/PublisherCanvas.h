// The publisher's pictures stand on canvases of their own above the game's windows, so that they
// open and close without the window manager and cover whatever is on screen.
#pragma once

#include <string>

#include "engine/GameObject.h"

namespace gridhold {

namespace PublisherLayer {
constexpr int kConsent = 300;
constexpr int kRatingPrompt = 350;
constexpr int kBanner = 400;
constexpr int kInterstitial = 450;
}  // namespace PublisherLayer

// A root canvas filling the screen, scaled from the reference resolution like the game's own.
engine::GameObject* MakePublisherCanvas(const std::string& name, int sortingOrder);

}  // namespace gridhold
