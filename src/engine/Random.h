// The one seeded generator behind every random choice of the game, so that a seed replays a run.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace engine::Random {
void InitState(std::uint64_t seed);
int Range(int minInclusive, int maxExclusive);        // minInclusive when the range is empty
float Range(float minInclusive, float maxInclusive);  // both bounds can come out
float value();                                        // in [0, 1]
Vector3 insideUnitSphere();                           // length <= 1
}  // namespace engine::Random
