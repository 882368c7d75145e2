// Gridhold's fixed game-wide numbers.
#pragma once

namespace gridhold::GameModel {

// Scales a producer's catalogue rate into units per hour.
inline constexpr float TimeMultiplier = 0.01f;

}  // namespace gridhold::GameModel
