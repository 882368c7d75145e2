// A picture being painted: premultiplied RGBA floats, with anti-aliased fills of shapes,
// gradients and soft shadows.
#pragma once

#include "Shapes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace uiart {

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Mix(Color other, float t) const;
};
Color Hex(uint32_t rgb, float alpha = 1.0f);

using Paint = std::function<Color(Vec2)>;
Paint Solid(Color color);
Paint Vertical(float top, Color topColor, float bottom, Color bottomColor);
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);

class Canvas {
public:
    Canvas(int width, int height);

    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Sdf& shape, Color color) { Fill(shape, Solid(color)); }
    // A blurred copy of the shape's silhouette, offset (drop shadows and glows).
    void Shadow(const Sdf& shape, Vec2 offset, float softness, Color color);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Premultiplied pixel, row by row from the top.
    const Color& At(int x, int y) const { return _pixels[static_cast<size_t>(y * _width + x)]; }

private:
    void Blend(int x, int y, Color color, float coverage);
    int _width, _height;
    std::vector<Color> _pixels;
};

} // namespace uiart
