// Software triangle rasteriser, lighting and outline resolve.
#include "Rasteriser.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace spritebaker {

// Turns meshes into pictures and masks by rasterising triangles on a grid finer than the pixels.
// ScreenBounds and FrameAround choose the frame, Canvas::DrawMesh keeps the nearest surface per
// sample, and Canvas::Resolve lights those samples and averages them into pixels. Shading waits
// for Resolve because the sun's depth map needs all the triangles, so every DrawMesh call must
// come first. RasteriseTriangle serves the camera view, the sun's view and the coverage masks
// alike.
void Bounds::Add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void Bounds::Add(const Bounds& other) {
    // Empty bounds hold the 1e30 sentinels, which would blow up this extent if they were added as
    // points.
    if (other.Empty()) return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
}

Bounds ScreenBounds(const Mesh& mesh) {
    Bounds b;
    for (const Triangle& t : mesh.triangles)
        for (const Vertex& v : t.v) {
            ScreenPoint s = Project(v.position);
            b.Add(s.x, s.y);
        }
    return b;
}

// The bounds must hold at least one point, or the sentinels overflow the int sizes. At 80 pixels
// per unit with margin 2, x from 0.13 to 1.0 becomes pixels 8 to 82: 10.4 floors to 10 less 2, and
// 80 gains 2, so the width is 74.
Frame FrameAround(const Bounds& bounds, double pixelsPerUnit, int marginPixels) {
    Frame f;
    f.pixelsPerUnit = pixelsPerUnit;
    double left = std::floor(bounds.minX * pixelsPerUnit) - marginPixels;
    double right = std::ceil(bounds.maxX * pixelsPerUnit) + marginPixels;
    double bottom = std::floor(bounds.minY * pixelsPerUnit) - marginPixels;
    double top = std::ceil(bounds.maxY * pixelsPerUnit) + marginPixels;
    f.left = left / pixelsPerUnit;
    f.top = top / pixelsPerUnit;
    f.width = int(right - left);
    f.height = int(top - bottom);
    return f;
}

namespace {

struct SamplePoint {
    double x, y, depth;
};

// Screen y points up but sample rows count downward, hence the flipped subtraction. Depth stays in
// world units. At 80 pixels per unit and supersample 4, a point 0.5 right of the frame's left edge
// lands at sample x 160.
SamplePoint ToSamples(Vec3 p, const Frame& frame, int supersample) {
    ScreenPoint s = Project(p);
    double k = frame.pixelsPerUnit * supersample;
    return {(s.x - frame.left) * k, (frame.top - s.y) * k, s.depth};
}

// Calls visit(x, y, w0, w1, w2) for every sample centre inside the triangle, with barycentric weights.
template <typename Visit>
void RasteriseTriangle(const SamplePoint (&p)[3], int width, int height, Visit&& visit) {
    // Twice the signed area. Its sign follows the winding, and dividing the edge values by it
    // makes the weights positive inside either way round, so no triangle is culled for facing
    // away.
    double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    // A sliver seen edge-on covers no samples, and its inverse area would be huge or infinite.
    if (std::abs(area) < 1e-9) return;
    // The box is clipped to the grid here, so visitors may index their buffers without a check of
    // their own.
    int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(width - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(height - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    double inv = 1.0 / area;
    auto edge = [](const SamplePoint& a, const SamplePoint& b, double x, double y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    for (int y = y0; y <= y1; ++y) {
        double cy = y + 0.5;
        for (int x = x0; x <= x1; ++x) {
            double cx = x + 0.5;
            double w0 = edge(p[1], p[2], cx, cy) * inv;
            double w1 = edge(p[2], p[0], cx, cy) * inv;
            double w2 = 1.0 - w0 - w1;
            // Samples exactly on an edge count as inside, so neighbouring triangles leave no
            // crack. Such a sample can be visited by both, and visitors have to cope with that.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            visit(x, y, w0, w1, w2);
        }
    }
}

// Marks every sample within radius (along the line) of a set sample, forward and backward.
void DilateLine(const uint8_t* in, uint8_t* out, int count, size_t stride, int radius) {
    // Starts far outside the line so that nothing counts as near before the first set sample. With
    // radius 2 and only sample 5 set, this pass marks 5 to 7 and the backward pass adds 3 and 4.
    int nearest = -1000000;
    for (int i = 0; i < count; ++i) {
        if (in[i * stride]) nearest = i;
        out[i * stride] = (i - nearest) <= radius;
    }
    nearest = 1000000;
    for (int i = count - 1; i >= 0; --i) {
        if (in[i * stride]) nearest = i;
        // Only sets, never clears: writing the comparison result here would wipe the marks of the
        // forward pass.
        if (nearest - i <= radius) out[i * stride] = 1;
    }
}

// Square dilation of a coverage mask by radius samples (two separable passes).
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& mask, int width, int height, int radius) {
    // The column pass reads the widened rows, not the mask, so one set sample grows into a full
    // square of side 2 * radius + 1 instead of a cross.
    std::vector<uint8_t> horizontal(mask.size()), out(mask.size());
    for (int y = 0; y < height; ++y)
        DilateLine(&mask[size_t(y) * width], &horizontal[size_t(y) * width], width, 1, radius);
    for (int x = 0; x < width; ++x) DilateLine(&horizontal[x], &out[x], height, size_t(width), radius);
    return out;
}

// Averages supersample coverage down to pixels.
std::vector<float> Downsample(const std::vector<uint8_t>& samples, int width, int height, int supersample) {
    // Width and height are in samples and must be multiples of supersample, or the last samples
    // would index past the row. At supersample 4 each set sample adds 1/16, so 8 of them give 0.5.
    int w = width / supersample, h = height / supersample;
    std::vector<float> out(size_t(w) * h);
    float norm = 1.0f / float(supersample * supersample);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (samples[size_t(y) * width + x]) out[size_t(y / supersample) * w + x / supersample] += norm;
    return out;
}

}  // namespace

// Slides p along the light until its y is 0, so the sun must not lie on the horizon (l.y of 0).
// With p.y 2 and l.y 0.5 the point moves by four times l.
Vec3 ShadowOnGround(Vec3 p) {
    const Vec3 l = view::ToLight();
    return p - l * (p.y / l.y);
}

SunShadowMap::SunShadowMap(const Mesh& mesh, double texelsPerUnit) : _texelsPerUnit(texelsPerUnit) {
    const Vec3 l = view::ToLight();
    // Needs a sun that is not straight overhead, where this cross product would have no length to
    // normalise.
    _across = Normalize(Cross(l, {0, 1, 0}));
    _along = Cross(_across, l);
    double minU = 1e30, minV = 1e30, maxU = -1e30, maxV = -1e30;
    for (const Triangle& t : mesh.triangles)
        for (const Vertex& v : t.v) {
            minU = std::min(minU, Dot(v.position, _across));
            maxU = std::max(maxU, Dot(v.position, _across));
            minV = std::min(minV, Dot(v.position, _along));
            maxV = std::max(maxV, Dot(v.position, _along));
        }
    // A mesh without triangles leaves _nearest empty, which Lit takes as full sun.
    if (minU > maxU) return;
    // Two spare texels on the low side, and the + 4 below on the high side, keep the 3 x 3 lookup
    // of edge points within the map.
    _minU = minU - 2 / texelsPerUnit;
    _minV = minV - 2 / texelsPerUnit;
    // The cap bounds the memory. Whatever falls beyond it is clipped by the rasteriser and counted
    // as lit in Lit.
    _width = std::min(4096, int((maxU - _minU) * texelsPerUnit) + 4);
    _height = std::min(4096, int((maxV - _minV) * texelsPerUnit) + 4);
    // Texels no caster reaches stay infinitely far from the sun, so they never shade anything.
    _nearest.assign(size_t(_width) * _height, -1e30f);
    for (const Triangle& t : mesh.triangles) {
        // Surfaces that cast nothing were still measured above, but must not be entered as
        // blockers.
        if (!t.surface.casts) continue;
        SamplePoint p[3];
        for (int i = 0; i < 3; ++i) {
            Vec3 q = t.v[i].position;
            p[i] = {(Dot(q, _across) - _minU) * texelsPerUnit, (Dot(q, _along) - _minV) * texelsPerUnit, Dot(q, l)};
        }
        RasteriseTriangle(p, _width, _height, [&](int x, int y, double w0, double w1, double w2) {
            float toward = float(w0 * p[0].depth + w1 * p[1].depth + w2 * p[2].depth);
            float& nearest = _nearest[size_t(y) * _width + x];
            // A larger value is closer to the sun, so the maximum is kept, the reverse of the
            // camera's depth test.
            nearest = std::max(nearest, toward);
        });
    }
}

double SunShadowMap::Lit(Vec3 p, Vec3 normal) const {
    if (_nearest.empty()) return 1;
    // Pushing the point off its surface a little keeps faces from shadowing themselves.
    Vec3 q = p + normal * (1.5 / _texelsPerUnit);
    double u = (Dot(q, _across) - _minU) * _texelsPerUnit, v = (Dot(q, _along) - _minV) * _texelsPerUnit;
    // A second bias, one texel toward the sun, on top of the push along the normal: a blocker must
    // be clearly nearer the sun before it shades the point.
    double toward = Dot(q, view::ToLight()) + 1.0 / _texelsPerUnit;
    int cx = int(std::floor(u)), cy = int(std::floor(v));
    int lit = 0, count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int x = cx + dx, y = cy + dy;
            ++count;
            // Texels outside the map have no blocker and count as lit. With 3 of the 9 blocked the
            // result is 6/9, about 0.67.
            if (x < 0 || y < 0 || x >= _width || y >= _height || _nearest[size_t(y) * _width + x] <= toward) ++lit;
        }
    return double(lit) / count;
}

Canvas::Canvas(const Frame& frame, int supersample)
    : _frame(frame),
      _supersample(supersample),
      _width(frame.width * supersample),
      _height(frame.height * supersample),
      _samples(size_t(_width) * _height) {}

Rgb Canvas::Shade(const Surface& surface, Vec3 position, Vec3 normal, double sunlight) const {
    if (surface.unlit) return surface.colour;
    // Material lines, and a little darkness where things meet the ground, so nothing floats.
    double detail = PatternShade(surface.pattern, position, normal) * (0.84 + 0.16 * SmoothStep(0.0, 0.3, position.y));
    // Warm sun, cool sky fill from above, a little bounce from the grass below.
    double sun = std::max(0.0, Dot(normal, view::ToLight())) * sunlight;
    // Maps the normal's height from -1..1 to 0..1: a floor gets the full sky tint, a wall half of
    // each, an underside only the grass tint.
    double sky = 0.5 + 0.5 * normal.y;
    Rgb ambient = Mix(Rgb{0.47, 0.48, 0.42}, Rgb{0.56, 0.59, 0.66}, sky);
    Rgb light{ambient.r + 0.56 * sun * 1.00, ambient.g + 0.56 * sun * 0.96, ambient.b + 0.56 * sun * 0.86};
    // Faces turned toward the viewer read a touch brighter: keeps front walls from going muddy.
    double facing = std::max(0.0, -Dot(normal, view::kForward));
    double lift = 0.07 * facing;
    return {surface.colour.r * (light.r + lift) * detail, surface.colour.g * (light.g + lift) * detail,
            surface.colour.b * (light.b + lift) * detail};
}

// The inverse of ToSamples for a sample's centre, hence the 0.5. It has to follow any change
// there, or the shadow lookup and the material pattern drift off the surface.
Vec3 Canvas::WorldAt(int x, int y, float depth) const {
    double k = _frame.pixelsPerUnit * _supersample;
    double sx = _frame.left + (x + 0.5) / k, sy = _frame.top - (y + 0.5) / k;
    return view::kRight * sx + view::kUp * sy + view::kForward * double(depth);
}

void Canvas::DrawMesh(const Mesh& mesh) {
    for (const Triangle& t : mesh.triangles) {
        // Taken before the push, so it is the slot of this very triangle. The copy lets the caller
        // drop its mesh before Resolve.
        int index = int(_triangles.triangles.size());
        _triangles.triangles.push_back(t);
        SamplePoint p[3];
        for (int i = 0; i < 3; ++i) p[i] = ToSamples(t.v[i].position, _frame, _supersample);
        RasteriseTriangle(p, _width, _height, [&](int x, int y, double w0, double w1, double w2) {
            float depth = float(w0 * p[0].depth + w1 * p[1].depth + w2 * p[2].depth);
            Sample& s = _samples[size_t(y) * _width + x];
            // At equal depth the surface drawn first stays, so draw order decides between coplanar
            // faces.
            if (depth >= s.depth) return;
            Vec3 n = Normalize(t.v[0].normal * w0 + t.v[1].normal * w1 + t.v[2].normal * w2);
            s = {depth, float(n.x), float(n.y), float(n.z), index};
        });
    }
}

Image Canvas::Resolve(const OutlineStyle& outline) const {
    std::vector<uint8_t> covered(_samples.size());
    for (size_t i = 0; i < _samples.size(); ++i) covered[i] = _samples[i].triangle >= 0;
    // The outline width in samples: 1.1 pixels at supersample 4 is 4.4, rounded to 4. A width that
    // rounds to 0 switches off both the rim and the crease lines.
    int radius = int(std::lround(outline.widthPixels * _supersample));
    std::vector<uint8_t> rim = radius > 0 ? Dilate(covered, _width, _height, radius) : covered;
    // Crease lines reach two thirds as far as the rim, so they look finer: radius 4 gives step 2.
    // At least 1, or a sample would be compared with itself.
    int step = std::max(1, radius * 2 / 3);
    // Built from everything drawn, so separate meshes shade each other. It has half as many texels
    // per unit as the canvas has samples.
    SunShadowMap sun(_triangles, _frame.pixelsPerUnit * _supersample / 2);

    Image out(_frame.width, _frame.height);
    const double norm = 1.0 / (_supersample * _supersample);
    for (int py = 0; py < _frame.height; ++py) {
        for (int px = 0; px < _frame.width; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < _supersample; ++sy) {
                for (int sx = 0; sx < _supersample; ++sx) {
                    int x = px * _supersample + sx, y = py * _supersample + sy;
                    size_t i = size_t(y) * _width + x;
                    Rgb c;
                    if (covered[i]) {
                        const Sample& s = _samples[i];
                        const Surface& surface = _triangles.triangles[size_t(s.triangle)].surface;
                        Vec3 n{s.nx, s.ny, s.nz};
                        Vec3 p = WorldAt(x, y, s.depth);
                        double sunlight = surface.unlit ? 1.0 : sun.Lit(p, n);
                        c = Shade(surface, p, n, sunlight);
                        if (radius > 0 && IsCrease(x, y, step, outline.creaseDepth))
                            c = Mix(c, outline.colour, 0.55);
                    } else if (rim[i]) {
                        // The rim lies outside the covered samples, so the outline widens the
                        // silhouette and hides none of the drawing.
                        c = outline.colour;
                    } else {
                        continue;
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += 1;
                }
            }
            if (a == 0) continue;
            // Colour is averaged over the contributing samples only, while alpha is their share of
            // the pixel. With 4 of 16 samples set, the pixel keeps its full colour at alpha 0.25
            // and edges do not darken.
            out.Set(px, py, {r / a, g / a, b / a, a * norm});
        }
    }
    return out;
}

bool Canvas::IsCrease(int x, int y, int step, double creaseDepth) const {
    const Sample& s = _samples[size_t(y) * _width + x];
    int part = PartAt(s);
    const int offsets[4][2] = {{step, 0}, {-step, 0}, {0, step}, {0, -step}};
    for (const auto& o : offsets) {
        int nx = x + o[0], ny = y + o[1];
        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
        const Sample& n = _samples[size_t(ny) * _width + nx];
        int other = PartAt(n);
        // The neighbour must be the nearer one, so the line falls on the part behind and is not
        // drawn from both sides. With creaseDepth 0.12, a sample at depth 5.0 beside another part
        // at 4.8 is a crease, but beside one at 4.95 it is not. Empty neighbours are left to the
        // rim.
        if (other >= 0 && other != part && n.depth < s.depth - creaseDepth) return true;
    }
    return false;
}

std::vector<float> CoverageMask(const Mesh& mesh, const Frame& frame, int supersample) {
    int width = frame.width * supersample, height = frame.height * supersample;
    std::vector<uint8_t> samples(size_t(width) * height);
    for (const Triangle& t : mesh.triangles) {
        SamplePoint p[3];
        for (int i = 0; i < 3; ++i) p[i] = ToSamples(t.v[i].position, frame, supersample);
        // Coverage is set, not added, so overlapping triangles do not count twice and no depth
        // test is needed.
        RasteriseTriangle(p, width, height, [&](int x, int y, double, double, double) { samples[size_t(y) * width + x] = 1; });
    }
    return Downsample(samples, width, height, supersample);
}

std::vector<float> GroundShadowMask(const Mesh& mesh, const Frame& frame, int supersample, double blurPixels) {
    Mesh flat;
    for (const Triangle& t : mesh.triangles) {
        if (!t.surface.casts) continue;
        Triangle f = t;
        // The normals are left stale, which does no harm because the coverage mask ignores them.
        for (Vertex& v : f.v) v.position = ShadowOnGround(v.position);
        flat.triangles.push_back(f);
    }
    std::vector<float> mask = CoverageMask(flat, frame, supersample);
    // Half the requested blur, but at least 1, so even a blur of 0 softens the edge a little. 3
    // pixels give 1.5, rounded to 2.
    int radius = std::max(1, int(std::lround(blurPixels / 2)));
    BlurMask(mask, frame.width, frame.height, radius, 3);
    return mask;
}

}  // namespace spritebaker
