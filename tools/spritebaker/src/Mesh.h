// Triangle soups and the low-poly primitives that Gridhold's models are built from.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "Image.h"
#include "SurfacePattern.h"

namespace spritebaker {

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

// How a triangle is lit and outlined.
struct Surface {
    Rgb colour;
    int partId = 0;        // parts with different ids get a thin line where one hides the other
    bool unlit = false;    // flames, glows: shown at full colour
    bool casts = true;     // false for things that throw no ground shadow (ground decals, glows)
    Pattern pattern = Pattern::NONE;
};

struct Triangle {
    Vertex v[3];
    Surface surface;
};

struct Mesh {
    std::vector<Triangle> triangles;

    void Add(const Vertex& a, const Vertex& b, const Vertex& c, const Surface& surface);
    // A flat quad a-b-c-d (counter-clockwise seen from outside).
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Surface& surface);
    // Appends another mesh moved by scale, then rotation, then translation.
    void Append(const Mesh& other, Vec3 scale, const Mat3& rotation, Vec3 translation);
    void SetSurface(const Surface& surface);
};

namespace primitives {
// A box centred at the origin. topScale shrinks the top face (x, z): (1,1) box, (1,0) roof prism
// with its ridge along x, (0,0) pyramid.
Mesh Block(Vec3 size, double topScaleX = 1, double topScaleZ = 1);
// A cylinder along y centred at the origin; topScale 0 makes a cone.
Mesh Cylinder(double radius, double height, int segments, double topScale = 1, bool smooth = true);
// A sphere at the origin; flat shading with jitter makes rocks.
Mesh Sphere(double radius, int segments, bool smooth = true, double jitter = 0, uint32_t seed = 1);
// A polygon in the x-y plane (any simple polygon, either winding) extruded along z, centred in z.
Mesh Extrusion(const std::vector<std::pair<double, double>>& outline, double depth);
}  // namespace primitives

// Triangulates a simple polygon by ear clipping; returns index triples.
std::vector<int> TriangulatePolygon(const std::vector<std::pair<double, double>>& outline);

}  // namespace spritebaker
