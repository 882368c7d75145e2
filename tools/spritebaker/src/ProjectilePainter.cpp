// Vector-drawn projectile pictures, each a function of the point inside a unit square.
#include "ProjectilePainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "EffectPainter.h"
#include "Noise.h"

namespace spritebaker {

namespace {

// A dark iron ball lit from the top left, with a thin dark rim so it reads against grass and walls.
Rgba Ball(double x, double y, double pixel) {
    double r = std::hypot(x, y) / 0.8;
    double alpha = SmoothStep(1 + pixel, 1 - pixel, r);
    double light = SmoothStep(0.9, 0.0, std::hypot(x + 0.3, y - 0.3) / 0.8);
    Rgb c = Mix(Rgb{0.12, 0.12, 0.14}, Rgb{0.55, 0.56, 0.6}, light);
    c = Mix(c, Rgb{0.95, 0.95, 1.0}, SmoothStep(0.22, 0.08, std::hypot(x + 0.32, y - 0.32)));
    c = Mix(c, Rgb{0.05, 0.05, 0.06}, SmoothStep(0.8, 1.0, r));
    return {c.r, c.g, c.b, alpha};
}

// An arrow along +x: a wooden shaft, a grey iron head at the right and red fletching at the left.
Rgba Arrow(double x, double y, double pixel) {
    const double half = 0.05;
    double shaft = SmoothStep(half + pixel, half - pixel, std::abs(y)) * SmoothStep(-0.85, -0.83, x) *
                   SmoothStep(0.62, 0.6, x);
    // The head: a triangle from x 0.55 to its tip at 0.95.
    double headWidth = 0.2 * (0.95 - x) / 0.4;
    double head = x > 0.55 && x < 0.95 ? SmoothStep(headWidth + pixel, headWidth - pixel, std::abs(y)) : 0;
    // Two feathers leaning back from the shaft's end.
    double fx = x + 0.85;
    double featherWidth = 0.22 * std::clamp(1 - fx / 0.35, 0.0, 1.0);
    double feather = fx > 0 && fx < 0.35 && std::abs(y) > half * 0.5 ? SmoothStep(featherWidth + pixel, featherWidth - pixel, std::abs(y)) : 0;
    if (head > 0) return {0.62, 0.64, 0.68, head};
    if (feather > shaft) return {0.86, 0.2, 0.16, feather};
    return {0.55, 0.38, 0.2, shaft};
}

}  // namespace

const std::vector<std::string>& ProjectileNames() {
    static const std::vector<std::string> names{"ball", "arrow"};
    return names;
}

Image PaintProjectile(const std::string& name, int size) {
    if (name == "ball") return PaintSupersampled(size, Ball);
    if (name == "arrow") return PaintSupersampled(size, Arrow);
    throw std::runtime_error("unknown projectile: " + name);
}

}  // namespace spritebaker
