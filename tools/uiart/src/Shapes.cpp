// Signed distance functions for the UI painter.
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace uiart {

namespace {

// Builds shapes as closures. Each shape function captures its arguments by value and returns a
// function from point to distance, so a combined shape owns copies of its parts. A query starts at
// the outermost closure and works inwards; moving, turning and scaling apply the inverse to the
// point instead of altering the shape.
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    // The clamp holds the nearest point between the ends. The tiny minimum avoids dividing by zero
    // when a equals b.
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(pa - ba * h);
}

} // namespace

Sdf Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Sdf Ellipse(Vec2 centre, Vec2 radii) {
    return [=](Vec2 p) {
        const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
        // Exact on the edge, but too small along the longer axis: with radii 34 and 24, a point 34
        // beyond the side reads 24.
        return (Length(q) - 1.0f) * std::min(radii.x, radii.y);
    };
}

Sdf RoundRect(Box box, float radius) {
    const Vec2 centre = box.Centre();
    // The radius is taken off here and added back below, so it must not exceed half the shorter
    // side.
    const Vec2 half{box.Width() / 2 - radius, box.Height() / 2 - radius};
    return [=](Vec2 p) {
        const Vec2 d{std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y};
        const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}

Sdf Capsule(Vec2 from, Vec2 to, float radius) {
    return [=](Vec2 p) { return SegmentDistance(p, from, to) - radius; };
}

Sdf Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) {
        float distance = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[j], b = points[i];
            distance = std::min(distance, SegmentDistance(p, a, b));
            // Each edge crossed by a ray to the right flips inside. Horizontal edges fail the
            // first test, so b.y - a.y is never zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -distance : distance;
    };
}

Sdf Star(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // The -0.5 turns the first tip straight up.
        const float angle = std::numbers::pi_v<float> * (static_cast<float>(i) / static_cast<float>(points) - 0.5f);
        const float radius = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return Polygon(std::move(corners));
}

Sdf HalfPlaneAbove(float y) {
    return [=](Vec2 p) { return p.y - y; };
}

Sdf Union(std::vector<Sdf> shapes) {
    return [shapes = std::move(shapes)](Vec2 p) {
        float d = 1e9f;
        for (const auto& shape : shapes) d = std::min(d, shape(p));
        return d;
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf from, Sdf cut) {
    return [=](Vec2 p) { return std::max(from(p), -cut(p)); };
}

Sdf Grow(Sdf shape, float by) {
    return [=](Vec2 p) { return shape(p) - by; };
}

Sdf Ring(Sdf shape, float width) {
    return [=](Vec2 p) { return std::abs(shape(p)) - width / 2; };
}

Sdf Move(Sdf shape, Vec2 by) {
    return [=](Vec2 p) { return shape(p - by); };
}

Sdf Rotate(Sdf shape, Vec2 centre, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        // Turns the point backwards, which turns the shape clockwise on screen for positive
        // degrees, as y grows downwards.
        return shape({centre.x + c * d.x + s * d.y, centre.y - s * d.x + c * d.y});
    };
}

Sdf MirrorX(Sdf shape, float axisX) {
    return [=](Vec2 p) { return std::min(shape(p), shape({2 * axisX - p.x, p.y})); };
}

Sdf Scale(Sdf shape, float factor) {
    // Without the final factor the distances would stay in unscaled units, and outlines would
    // change thickness.
    return [=](Vec2 p) { return shape(p * (1.0f / factor)) * factor; };
}

} // namespace uiart
