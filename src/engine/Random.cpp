/*
 * Turns 64-bit Mersenne Twister output into ints, floats and points, from a stream the caller owns
 * or from one shared stream behind the free functions. InitState seeds the shared stream, keeps
 * the seed and moves a generation number on, by which SideStream sees that a salt's stream must be
 * seeded afresh. Results depend on the order of draws, so an added call shifts what follows.
 */
#include "engine/Random.h"

#include <map>

namespace engine {
namespace {
// 24 random bits mapped onto [0, 1] with both ends reachable.
float UnitClosed(std::mt19937_64& engine) {
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(engine() % (kSteps + 1)) / static_cast<float>(kSteps);
}

// Spreads a seed and a salt over all 64 bits (SplitMix64's finaliser).
std::uint64_t Mix(std::uint64_t seed, std::uint64_t salt) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RandomStream g_game;
std::uint64_t g_seed = 0x9E3779B97F4A7C15ull;
std::uint64_t g_seedGeneration = 0;
}  // namespace

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since INT_MIN to INT_MAX does not fit an int. With span 10,
    // limit is a multiple of 10 and the top 6 raw values are drawn again.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = _engine();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * UnitClosed(_engine);
    // Rounding may step just past a bound; the range promises both ends and nothing beyond.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return v < lo ? lo : (v > hi ? hi : v);
}

float RandomStream::value() { return UnitClosed(_engine); }

// Draws from the enclosing cube until a point falls inside: (1, 1, 1) has squared length 3 and is
// rejected. The number of draws therefore varies.
Vector3 RandomStream::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vector3::Dot(p, p) <= 1.0f) return p;
    }
}

namespace Random {
void InitState(std::uint64_t seed) {
    g_game.Seed(seed);
    g_seed = seed;
    ++g_seedGeneration;
}

void SeedGameStream(std::uint64_t seed) { g_game.Seed(seed); }

int Range(int minInclusive, int maxExclusive) { return g_game.Range(minInclusive, maxExclusive); }
float Range(float minInclusive, float maxInclusive) { return g_game.Range(minInclusive, maxInclusive); }
float value() { return g_game.value(); }
Vector3 insideUnitSphere() { return g_game.insideUnitSphere(); }

RandomStream& SideStream(std::uint64_t salt) {
    struct Side {
        std::uint64_t generation = UINT64_MAX;
        RandomStream stream;
    };
    static std::map<std::uint64_t, Side> sides;
    Side& side = sides[salt];
    // A new entry holds UINT64_MAX, so its first use seeds it. Reseeding happens only here: a
    // reference kept across InitState continues its old sequence until this salt is asked for
    // again.
    if (side.generation != g_seedGeneration) {
        side.stream.Seed(Mix(g_seed, salt));
        side.generation = g_seedGeneration;
    }
    return side.stream;
}
}  // namespace Random

}  // namespace engine
