// The one seeded generator behind every random choice of the game, so that a seed replays a run.
// Choices that must not shift the game's sequence (adverts, cross-promotion) draw from a side
// stream of their own, seeded from the run's seed and a salt.
#pragma once

#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : _engine(seed) {}
    void Seed(std::uint64_t seed) { _engine.seed(seed); }
    int Range(int minInclusive, int maxExclusive);        // minInclusive when the range is empty
    float Range(float minInclusive, float maxInclusive);  // both bounds can come out
    float value();                                        // in [0, 1]
    Vector3 insideUnitSphere();                           // length <= 1

private:
    std::mt19937_64 _engine;
};

namespace Random {
void InitState(std::uint64_t seed);
int Range(int minInclusive, int maxExclusive);        // minInclusive when the range is empty
float Range(float minInclusive, float maxInclusive);  // both bounds can come out
float value();                                        // in [0, 1]
Vector3 insideUnitSphere();                           // length <= 1
// Seeds the game's stream alone: the side streams go on where they were.
void SeedGameStream(std::uint64_t seed);
// A stream apart from the game's, seeded again whenever InitState is called.
RandomStream& SideStream(std::uint64_t salt);
}  // namespace Random

}  // namespace engine
