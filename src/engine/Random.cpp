#include "engine/Random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937_64 g_engine{0x9E3779B97F4A7C15ull};

// 24 random bits mapped onto [0, 1] with both ends reachable.
float UnitClosed() {
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(g_engine() % (kSteps + 1)) / static_cast<float>(kSteps);
}
}  // namespace

void InitState(std::uint64_t seed) { g_engine.seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = g_engine();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * UnitClosed();
    // Rounding may step just past a bound; the range promises both ends and nothing beyond.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return v < lo ? lo : (v > hi ? hi : v);
}

float value() { return UnitClosed(); }

Vector3 insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vector3::Dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine::Random
