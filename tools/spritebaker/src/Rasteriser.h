// The baker's software renderer: orthographic z-buffered triangles seen from the game camera,
// supersampled, lit by one sun, with a cartoon outline, resolved into a clean anti-aliased picture.
#pragma once

#include <vector>

#include "Geometry.h"
#include "Image.h"
#include "Mesh.h"

namespace spritebaker {

// A rectangle of the screen plane (world units, y up) and the pixel grid laid over it.
struct Frame {
    double left = 0, top = 0;
    double pixelsPerUnit = 80;
    int width = 0, height = 0;

    double CentreX() const { return left + width / pixelsPerUnit / 2; }
    double CentreY() const { return top - height / pixelsPerUnit / 2; }
};

// Screen-space extent of something, in world units.
struct Bounds {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;

    bool Empty() const { return minX > maxX; }
    void Add(double x, double y);
    void Add(const Bounds& other);
    Bounds Grown(double by) const { return {minX - by, minY - by, maxX + by, maxY + by}; }
};

Bounds ScreenBounds(const Mesh& mesh);
// Snaps bounds outward to whole pixels and adds a transparent margin.
Frame FrameAround(const Bounds& bounds, double pixelsPerUnit, int marginPixels);

struct OutlineStyle {
    Rgb colour{0.23, 0.16, 0.12};
    double widthPixels = 1.1;   // 0 turns the outline off
    double creaseDepth = 0.12;  // depth step (world units) between parts that draws an inner line
};

// How much sunlight reaches each point of a mesh: a depth map seen from the sun, so that roofs
// shade walls and canopies shade trunks.
class SunShadowMap {
public:
    SunShadowMap(const Mesh& mesh, double texelsPerUnit);
    // Fraction 0..1 of the sun reaching point p on a surface with normal n (softened over 3 x 3 texels).
    double Lit(Vec3 p, Vec3 normal) const;

private:
    Vec3 _across, _along;  // axes of the map, both square to the sunlight
    double _minU = 0, _minV = 0, _texelsPerUnit = 1;
    int _width = 0, _height = 0;
    std::vector<float> _nearest;  // per texel: how far toward the sun the nearest surface lies
};

class Canvas {
public:
    Canvas(const Frame& frame, int supersample);

    void DrawMesh(const Mesh& mesh);
    Image Resolve(const OutlineStyle& outline) const;

private:
    struct Sample {
        float depth = 1e30f;
        float nx = 0, ny = 0, nz = 0;
        int triangle = -1;  // index into _triangles; -1 where nothing was drawn
    };
    Rgb Shade(const Surface& surface, Vec3 position, Vec3 normal, double sunlight) const;
    bool IsCrease(int x, int y, int step, double creaseDepth) const;
    int PartAt(const Sample& s) const { return s.triangle < 0 ? -1 : _triangles.triangles[size_t(s.triangle)].surface.partId; }
    Vec3 WorldAt(int x, int y, float depth) const;

    Frame _frame;
    int _supersample;
    int _width, _height;  // in samples
    std::vector<Sample> _samples;
    Mesh _triangles;  // everything drawn, for shading and the sun's shadow map
};

// Soft ground shadow: the mesh flattened onto the ground along the sunlight, blurred.
// Returns per-pixel coverage 0..1 for the frame.
std::vector<float> GroundShadowMask(const Mesh& mesh, const Frame& frame, int supersample, double blurPixels);
// Coverage of the mesh itself (no shading), per pixel.
std::vector<float> CoverageMask(const Mesh& mesh, const Frame& frame, int supersample);

// The point p flattened onto the ground along the sunlight.
Vec3 ShadowOnGround(Vec3 p);

}  // namespace spritebaker
