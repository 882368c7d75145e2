// Helpers the scene code shares: copying a template under a parent, making a render quad,
// projecting a world point to the screen, and cleaning number texts.
#pragma once

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace gridhold::Utilities {

// Builds a copy of original under parent, keeping the copy's own local placement.
engine::GameObject* CreateInstance(const engine::Template& original, engine::GameObject* parent, bool isActive);
// A copy of the scene manager's render quad template under its items container; the caller
// re-parents it. The render quad component is on the returned object.
engine::GameObject* CreateRenderQuad();
// The world position in screen pixels of the main camera (origin bottom left, y up); the depth is dropped.
engine::Vector2 GetScreenPosition(engine::Vector3 position);
// "" for no or empty input; the input when it is an optionally signed decimal; "0" otherwise.
std::string CleanStringForFloat(const std::optional<std::string>& input);
// "" for no or empty input; the input when it holds a whole number anywhere; "0" otherwise.
std::string CleanStringForInt(const std::optional<std::string>& input);

}  // namespace gridhold::Utilities
