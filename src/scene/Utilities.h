// Helpers the scene code shares: copying a template under a parent, making a render quad,
// projecting a world point to the screen, a clockwise screen angle, and cleaning number texts.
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
// The clockwise angle on the screen from direction B->A to direction B->C, 0 up to 360 (excluded).
float ClockwiseAngleOf3Points(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C);
// "" for no or empty input; the input when it is an optionally signed decimal; "0" otherwise.
std::string CleanStringForFloat(const std::optional<std::string>& input);
// "" for no or empty input; the input when it holds a whole number anywhere; "0" otherwise.
std::string CleanStringForInt(const std::optional<std::string>& input);

}  // namespace gridhold::Utilities
