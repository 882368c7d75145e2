// Vector-drawn effect pictures, each a function of the point inside a unit square.
#include "EffectPainter.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "Geometry.h"
#include "Noise.h"

namespace spritebaker {

namespace {

// x, y in -1..1 (y up); returns straight-alpha colour.


Rgba Over(Rgba top, Rgba bottom) {
    double a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {};
    auto ch = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

Rgba Spark(double x, double y, double) {
    double r = std::hypot(x, y);
    // A four-pointed star: thin where |x|*|y| grows.
    double star = std::pow(std::abs(x * y), 0.5) * 3.2 + r * 0.9;
    double core = SmoothStep(0.95, 0.55, star);
    double glow = SmoothStep(1.0, 0.0, r) * 0.45;
    Rgba body{1.0, 0.86 + 0.14 * core, 0.35 + 0.6 * SmoothStep(0.4, 0.0, r), core};
    return Over(body, {1.0, 0.8, 0.25, glow * glow});
}

Rgba Drop(double x, double y, double pixel) {
    // A teardrop: a circle below, narrowing to a point at the top.
    double cy = -0.25, radius = 0.55;
    double d;
    if (y < cy) {
        d = std::hypot(x, y - cy) - radius;
    } else {
        double t = (y - cy) / 1.05;  // 0 at the circle's centre line, 1 at the tip
        double width = radius * std::sqrt(std::max(0.0, 1 - t)) * (1 - 0.35 * t);
        d = std::abs(x) - width;
        if (t > 1) d = std::hypot(x, y - (cy + 1.05));
    }
    double a = SmoothStep(pixel, -pixel, d);
    double shade = SmoothStep(0.6, -0.6, x + 0.3 * (y - cy));
    Rgb c = Mix(Rgb{0.45, 0.12, 0.62}, Rgb{0.84, 0.42, 0.95}, shade);
    double highlight = SmoothStep(0.16, 0.08, std::hypot(x + 0.2, y - cy - 0.15));
    c = Mix(c, Rgb{1, 0.95, 1}, highlight);
    double rim = SmoothStep(-3 * pixel, -pixel, d);
    c = Mix(c, Rgb{0.3, 0.06, 0.42}, rim * 0.8);
    return {c.r, c.g, c.b, a};
}

Rgba Dust(double x, double y, double) {
    const double blobs[4][3] = {{-0.3, -0.15, 0.5}, {0.3, -0.2, 0.45}, {0.0, 0.2, 0.55}, {0.05, -0.35, 0.4}};
    double a = 0;
    for (const auto& b : blobs) a = std::max(a, SmoothStep(b[2], b[2] * 0.2, std::hypot(x - b[0], y - b[1])));
    double light = SmoothStep(-0.8, 0.8, y - x * 0.3);
    Rgb c = Mix(Rgb{0.66, 0.58, 0.48}, Rgb{0.93, 0.88, 0.8}, light);
    return {c.r, c.g, c.b, a * 0.8};
}

Rgba Debris(double x, double y, double pixel) {
    // An irregular chunk: a convex polygon with a lit top facet and a shaded side.
    const double pts[6][2] = {{-0.7, -0.35}, {-0.35, 0.5}, {0.3, 0.65}, {0.75, 0.1}, {0.5, -0.6}, {-0.2, -0.7}};
    double inside = 1e9;
    for (int i = 0; i < 6; ++i) {
        const double* a = pts[i];
        const double* b = pts[(i + 1) % 6];
        double ex = b[0] - a[0], ey = b[1] - a[1];
        double len = std::hypot(ex, ey);
        double dist = ((x - a[0]) * ey - (y - a[1]) * ex) / len;  // positive inside for clockwise order
        inside = std::min(inside, dist);
    }
    double alpha = SmoothStep(-pixel, pixel, inside);
    bool top = y > 0.15 - 0.3 * x;
    Rgb c = top ? Rgb{0.72, 0.66, 0.58} : Rgb{0.5, 0.43, 0.36};
    c = Mix(Rgb{0.25, 0.18, 0.13}, c, SmoothStep(pixel * 0.5, pixel * 3, inside));
    return {c.r, c.g, c.b, alpha};
}

Rgba Glow(double x, double y, double) {
    double r = std::hypot(x, y);
    // Soft rays around the core, so that the game's slow turning of the glow can be seen.
    double rays = std::pow(std::max(0.0, std::cos(6 * std::atan2(y, x))), 6) * 0.35 * std::max(0.0, 1 - r);
    double a = std::min(1.0, std::pow(std::max(0.0, 1 - r), 2.2) + rays);
    Rgb c = Mix(Rgb{1.0, 0.85, 0.45}, Rgb{1, 1, 0.92}, SmoothStep(0.6, 0.0, r));
    return {c.r, c.g, c.b, a};
}

}  // namespace

// Paints the shape's -1..1 square inside a transparent margin, 4 x 4 samples per pixel.
Image PaintSupersampled(int size, const PixelShape& shape) {
    Image out(size, size);
    const int k = 4, margin = 4;
    double pixel = 2.0 / (size - 2 * margin);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    double x = -1 + (px - margin + (sx + 0.5) / k) * pixel;
                    double y = 1 - (py - margin + (sy + 0.5) / k) * pixel;
                    if (std::abs(x) > 1 || std::abs(y) > 1) continue;
                    Rgba c = shape(x, y, pixel);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            if (a > 0) out.Set(px, py, {r / a, g / a, b / a, a / (k * k)});
        }
    return out;
}

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names{"spark", "drop", "dust", "debris", "glow"};
    return names;
}

Image PaintEffect(const std::string& name, int size) {
    if (name == "spark") return PaintSupersampled(size, Spark);
    if (name == "drop") return PaintSupersampled(size, Drop);
    if (name == "dust") return PaintSupersampled(size, Dust);
    if (name == "debris") return PaintSupersampled(size, Debris);
    if (name == "glow") return PaintSupersampled(size, Glow);
    throw std::runtime_error("unknown effect: " + name);
}

}  // namespace spritebaker
