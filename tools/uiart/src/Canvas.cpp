// Anti-aliased painting onto a premultiplied canvas.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace uiart {

// Goes from this colour at t = 0 to the other at t = 1. It does not clamp t, so the gradients
// below do that themselves.
Color Color::Mix(Color other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

// Takes 0xRRGGBB: 0xFF8000 gives 1, about 0.502 and 0. The colour is not multiplied by alpha here,
// since Blend does that.
Color Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Paint Solid(Color color) {
    return [=](Vec2) { return color; };
}

Paint Vertical(float top, Color topColor, float bottom, Color bottomColor) {
    return [=](Vec2 p) { return topColor.Mix(bottomColor, std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f)); };
}

Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return [=](Vec2 p) {
        const float d = std::sqrt((p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y));
        return inner.Mix(outer, std::clamp(d / radius, 0.0f, 1.0f));
    };
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width * height)) {}

// Takes a straight colour and lays it over the premultiplied pixel. White at alpha 0.5 on an empty
// pixel stores 0.5 in all four channels, and a second coat gives 0.75. The position is not
// checked, so callers must stay inside the canvas.
void Canvas::Blend(int x, int y, Color color, float coverage) {
    const float alpha = color.a * coverage;
    if (alpha <= 0.0f) return;
    Color& dst = _pixels[static_cast<size_t>(y * _width + x)];
    const float keep = 1.0f - alpha;
    dst = {color.r * alpha + dst.r * keep, color.g * alpha + dst.g * keep, color.b * alpha + dst.b * keep,
           alpha + dst.a * keep};
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The shape gives a signed distance in pixels, negative inside. The edge fades over
            // one pixel: a centre 0.5 inside is fully covered, one on the outline half, one 0.5
            // outside not at all.
            const float coverage = std::clamp(0.5f - shape(centre), 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, paint(centre), coverage * opacity);
        }
    }
}

// Subtracting the offset from the sample point moves the silhouette the other way, along the
// offset. Softness is a divisor and must be above zero: coverage is 0.5 on the outline and about
// 0.16 at one softness outside. Paint lands in call order, so a shadow goes in before the shape
// that casts it.
void Canvas::Shadow(const Sdf& shape, Vec2 offset, float softness, Color color) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f - offset.x, static_cast<float>(y) + 0.5f - offset.y};
            // The edge of a blurred silhouette falls off like the error function of the distance.
            const float coverage = 0.5f * std::erfc(shape(centre) / (softness * std::sqrt(2.0f)));
            Blend(x, y, color, coverage);
        }
    }
}

} // namespace uiart
