// Hash-based value noise: the gentle, repeatable variation in Gridhold's grass, dirt and stone.
#pragma once

#include <cmath>
#include <cstdint>

namespace spritebaker {

inline uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

inline double HashUnit(int32_t x, int32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / 16777215.0; }

inline double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise in 0..1 at (u, v) measured in lattice cells; the lattice repeats every `period`
// cells (0 = never), which makes textures tile.
inline double ValueNoise(double u, double v, int period, uint32_t seed) {
    int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    double fx = Smooth(u - x0), fy = Smooth(v - y0);
    auto wrap = [period](int i) { return period > 0 ? ((i % period) + period) % period : i; };
    double a = HashUnit(wrap(x0), wrap(y0), seed), b = HashUnit(wrap(x0 + 1), wrap(y0), seed);
    double c = HashUnit(wrap(x0), wrap(y0 + 1), seed), d = HashUnit(wrap(x0 + 1), wrap(y0 + 1), seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

inline double SmoothStep(double edge0, double edge1, double x) {
    double t = std::fmax(0.0, std::fmin(1.0, (x - edge0) / (edge1 - edge0)));
    return t * t * (3 - 2 * t);
}

}  // namespace spritebaker
