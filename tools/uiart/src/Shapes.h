// Shapes for Gridhold's UI painter, as signed distance functions: the distance in pixels from a
// point to the shape's edge, negative inside. Distances give anti-aliased edges, outlines and soft
// shadows for free, and shapes combine with unions and cut-outs.
#pragma once

#include <functional>
#include <vector>

namespace uiart {

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    Vec2 Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    Box Inset(float by) const { return {left + by, top + by, right - by, bottom - by}; }
};

using Sdf = std::function<float(Vec2)>;

Sdf Circle(Vec2 centre, float radius);
Sdf Ellipse(Vec2 centre, Vec2 radii);
Sdf RoundRect(Box box, float radius);
Sdf Capsule(Vec2 from, Vec2 to, float radius); // a thick line with round ends
Sdf Polygon(std::vector<Vec2> points);
Sdf Star(Vec2 centre, float outer, float inner, int points);
Sdf HalfPlaneAbove(float y); // everything with a smaller y (higher on screen)

Sdf Union(std::vector<Sdf> shapes);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf from, Sdf cut);
Sdf Grow(Sdf shape, float by); // negative shrinks; growing rounds sharp corners
Sdf Ring(Sdf shape, float width); // a band of the given width centred on the edge
Sdf Move(Sdf shape, Vec2 by);
Sdf Rotate(Sdf shape, Vec2 centre, float degrees);
Sdf MirrorX(Sdf shape, float axisX); // the shape and its mirror image
Sdf Scale(Sdf shape, float factor);  // about the origin; distances scale along

} // namespace uiart
