// Procedural surface patterns, evaluated in world units so every building shares one scale.
#include "SurfacePattern.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Noise.h"

namespace spritebaker {

namespace {

// A course-and-joint grid: rows of `rowHeight`, blocks of `blockLength` offset by half in odd rows.
// Returns (distance to the nearest joint in world units, per-block tint 0..1).
std::pair<double, double> Courses(double u, double v, double blockLength, double rowHeight, uint32_t seed) {
    double rv = v / rowHeight;
    int row = int(std::floor(rv));
    double ru = u / blockLength + 0.5 * (row & 1);
    int column = int(std::floor(ru));
    double fu = ru - column, fv = rv - row;
    double joint = std::min({fu * blockLength, (1 - fu) * blockLength, fv * rowHeight, (1 - fv) * rowHeight});
    return {joint, HashUnit(column, row, seed)};
}

// Horizontal direction along a face, for the pattern's u coordinate.
Vec3 Along(Vec3 n) {
    Vec3 t = Cross({0, 1, 0}, n);
    return Length(t) < 1e-6 ? Vec3{1, 0, 0} : Normalize(t);
}

}  // namespace

Pattern ParsePattern(const std::string& name) {
    if (name.empty()) return Pattern::NONE;
    if (name == "bricks") return Pattern::BRICKS;
    if (name == "planks") return Pattern::PLANKS;
    if (name == "shingles") return Pattern::SHINGLES;
    if (name == "tiles") return Pattern::TILES;
    throw std::runtime_error("unknown pattern: " + name);
}

double PatternShade(Pattern pattern, Vec3 p, Vec3 n) {
    bool top = n.y > 0.75;
    switch (pattern) {
        case Pattern::NONE:
            return 1.0;
        case Pattern::BRICKS: {
            if (top) return 1.0;
            auto [joint, tint] = Courses(Dot(p, Along(n)), p.y, 0.34, 0.17, 11);
            return 0.8 + (0.15 + 0.09 * tint) * SmoothStep(0.008, 0.02, joint) + 0.01;
        }
        case Pattern::PLANKS: {
            // Boards run level on walls and along x on floors.
            double across = top ? p.z : p.y;
            double width = 0.13;
            double f = across / width - std::floor(across / width);
            double board = HashUnit(int(std::floor(across / width)), 0, 23);
            double seam = std::min(f, 1 - f) * width;
            return 0.82 + (0.14 + 0.08 * board) * SmoothStep(0.006, 0.016, seam);
        }
        case Pattern::SHINGLES: {
            auto [joint, tint] = Courses(Dot(p, Along(n)), p.y, 0.26, 0.11, 31);
            double row = p.y / 0.11 - std::floor(p.y / 0.11);
            // Each course is lit at its top and shaded where it overlaps the course below.
            double lap = 0.86 + 0.14 * SmoothStep(0.0, 0.6, row);
            return lap * (0.9 + 0.1 * SmoothStep(0.006, 0.016, joint)) * (0.97 + 0.06 * tint);
        }
        case Pattern::TILES: {
            if (!top) return 1.0;
            auto [joint, tint] = Courses(p.x, p.z, 0.36, 0.36, 41);
            return 0.82 + (0.14 + 0.06 * tint) * SmoothStep(0.008, 0.02, joint);
        }
    }
    return 1.0;
}

}  // namespace spritebaker
