// Procedural ground patches, shadows and tiling ground textures.
#include "GroundPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Noise.h"
#include "Random.h"

namespace spritebaker {

namespace {

// Paints flat ground pictures in two ways. Patches and blob shadows are functions of a ground
// point (u, v), which PaintGround evaluates for each pixel of a Frame by way of GroundPointAt;
// cast shadows arrive as a mask made from the mesh and are only coloured here. Grass and border
// are painted directly in texture pixels and wrap so that they tile. The bounds functions project
// the same ground areas onto the screen, so a painter that reaches further needs its bounds
// widened too. Scattered detail comes from the seed, with separate offsets for separate features.
const Rgb kShadowColour{0.10, 0.17, 0.08};
constexpr double kShadowOpacity = 0.42;

// Signed distance to the outline: negative inside, zero on it, positive outside. With half 1 and
// radius 0.2 the centre gives -0.8 - 0.2 = -1, the middle of a side 0.2 - 0.2 = 0, and the point
// (1, 1) about 0.28 - 0.2 = 0.08, because the corner is rounded away.
double RoundedSquareDistance(double u, double v, double half, double radius) {
    double qx = std::abs(u) - half + radius, qy = std::abs(v) - half + radius;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

Rgb Hex(uint32_t rgb) { return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0}; }

// Small round stones scattered over cells of `cell` world units; returns (coverage, shade).
std::pair<double, double> Pebbles(double u, double v, double cell, double density, uint32_t seed) {
    // Floor, not a plain cast: -0.05 / 0.22 has to land in cell -1, or the cells on both sides of
    // the origin would share index 0.
    int cx = int(std::floor(u / cell)), cy = int(std::floor(v / cell));
    if (HashUnit(cx, cy, seed) > density) return {0, 0};
    // Each property hashes the cell with its own seed offset, so position, radius and shade vary
    // independently while every sample in the cell still sees the same stone.
    double px = (cx + 0.2 + 0.6 * HashUnit(cx, cy, seed + 1)) * cell;
    double py = (cy + 0.2 + 0.6 * HashUnit(cx, cy, seed + 2)) * cell;
    double r = cell * (0.12 + 0.14 * HashUnit(cx, cy, seed + 3));
    double d = std::hypot(u - px, v - py);
    return {SmoothStep(r, r * 0.7, d), HashUnit(cx, cy, seed + 4)};
}

Rgba Dirt(double u, double v, double half, uint32_t seed, double edgeSoftness) {
    double d = RoundedSquareDistance(u, v, half, std::min(0.45, half * 0.45));
    double alpha = SmoothStep(edgeSoftness, -edgeSoftness, d);
    if (alpha <= 0) return {};
    double n = 0.6 * ValueNoise(u * 1.6, v * 1.6, 0, seed) + 0.4 * ValueNoise(u * 5, v * 5, 0, seed + 7);
    Rgb c = Mix(Hex(0xb88d58), Hex(0xd0aa72), n);
    auto [pebble, shade] = Pebbles(u, v, 0.22, 0.35, seed + 11);
    c = Mix(c, Mix(Hex(0x8e6a43), Hex(0xe0c49a), shade), pebble * 0.8);
    // A trodden, darker rim gives the patch a clean edge against the grass.
    c = Scale(c, 1.0 - 0.12 * SmoothStep(-0.16, 0.0, d));
    return {c.r, c.g, c.b, alpha};
}

Rgba Paving(double u, double v, double half, uint32_t seed, double edgeSoftness) {
    // Dirt supplies the outline, the rim and the final alpha; the stones only replace colour,
    // starting 0.16 inside the edge.
    Rgba base = Dirt(u, v, half, seed, edgeSoftness);
    if (base.a <= 0) return base;
    double inner = half - 0.16;
    double d = RoundedSquareDistance(u, v, inner, 0.12);
    if (d > 0) return base;
    const double tile = 0.5;
    // Odd rows shift by half a tile: v = 0.6 is row 1, so tu gains 0.5. The & 1 also gives 1 for
    // row -1, where % 2 would give -1 and shift the other way.
    double tu = u / tile + 0.5 * (int(std::floor(v / tile)) & 1), tv = v / tile;  // running bond
    int ix = int(std::floor(tu)), iy = int(std::floor(tv));
    double fx = tu - ix, fy = tv - iy;
    // Distance to the nearest joint in world units: fx = 0.1 is 0.1 * 0.5 = 0.05 away, beyond the
    // 0.035 at which the stone colour is complete.
    double grout = std::min({fx, 1 - fx, fy, 1 - fy}) * tile;
    double tint = HashUnit(ix, iy, seed + 21);
    Rgb stone = Mix(Hex(0xbdb6a6), Hex(0xd9d2c0), tint);
    stone = Scale(stone, 0.95 + 0.08 * ValueNoise(u * 6, v * 6, 0, seed + 3));
    Rgb c = Mix(Hex(0x8f8574), stone, SmoothStep(0.012, 0.035, grout));
    double blend = SmoothStep(0.0, -0.03, d);
    Rgb out = Mix({base.r, base.g, base.b}, c, blend);
    return {out.r, out.g, out.b, base.a};
}

Rgba Water(double u, double v, double half, uint32_t seed, double edgeSoftness) {
    double d = RoundedSquareDistance(u, v, half, half * 0.6);
    double alpha = SmoothStep(edgeSoftness, -edgeSoftness, d);
    if (alpha <= 0) return {};
    Rgb sand = Mix(Hex(0xd9bf84), Hex(0xe8d39c), ValueNoise(u * 4, v * 4, 0, seed));
    double depth = SmoothStep(-0.2, -half * 0.9, d);
    Rgb water = Mix(Hex(0x6cc8d8), Hex(0x2f86b8), depth);
    double ripple = ValueNoise(u * 2.5 + 3, v * 2.5, 0, seed + 5);
    double line = SmoothStep(0.035, 0.0, std::abs(std::fmod(ripple * 6.0, 1.0) - 0.5) - 0.45);
    water = Mix(water, Hex(0xbfeef5), 0.35 * line * depth);
    Rgb foam = Hex(0xf4fbfb);
    // Going inward, sand covers the first 0.16 units, turns to water by 0.2, and the foam line
    // drawn next is centred at 0.19 to hide that change.
    Rgb c = Mix(sand, water, SmoothStep(-0.16, -0.2, d));
    c = Mix(c, foam, 0.8 * SmoothStep(0.03, 0.0, std::abs(d + 0.19)));
    return {c.r, c.g, c.b, alpha};
}

// Paints a frame by evaluating a ground-plane function at 3 x 3 points per pixel.
Image PaintGround(const Frame& frame, const std::function<Rgba(double, double)>& at) {
    Image out(frame.width, frame.height);
    const int k = 3;
    for (int py = 0; py < frame.height; ++py) {
        for (int px = 0; px < frame.width; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    double x = frame.left + (px + (sx + 0.5) / k) / frame.pixelsPerUnit;
                    // Screen y grows upward while pixel rows grow downward, hence the subtraction.
                    double y = frame.top - (py + (sy + 0.5) / k) / frame.pixelsPerUnit;
                    Vec3 p = GroundPointAt(x, y);
                    Rgba c = at(p.x, p.z);
                    // Colours are summed weighted by alpha, so empty samples do not darken an
                    // edge. If 3 of 9 samples are opaque, the colour is the mean of those 3 and
                    // the alpha is 3 / 9.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            if (a <= 0) continue;
            out.Set(px, py, {r / a, g / a, b / a, a / (k * k)});
        }
    }
    return out;
}

Image MaskToShadow(const std::vector<float>& mask, const Frame& frame, double opacity) {
    Image out(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            double m = std::min(1.0f, mask[size_t(y) * frame.width + x]);
            // The cut-off loses nothing visible: 0.002 * 0.42 * 255 is about 0.2, which rounds to
            // alpha 0.
            if (m > 0.002) out.Set(x, y, {kShadowColour.r, kShadowColour.g, kShadowColour.b, m * opacity});
        }
    return out;
}

}  // namespace

Bounds GroundSquareBounds(double size) {
    Bounds b;
    for (double u : {-size / 2, size / 2})
        for (double v : {-size / 2, size / 2}) {
            // The projection is linear, so the four corners are enough. A square of side 2 becomes
            // a diamond about 2.83 wide and 1.41 high.
            ScreenPoint s = Project({u, 0, v});
            b.Add(s.x, s.y);
        }
    return b;
}

// The style does not affect the size. For gridSize 3 the bounds reach 1.55 from the centre and the
// patch outline 1.46, which leaves room for the soft edge.
Bounds GroundPatchBounds(const std::string&, double gridSize) { return GroundSquareBounds(gridSize + 0.1); }

Image PaintGroundPatch(const std::string& style, double gridSize, const Frame& frame, uint32_t seed) {
    double half = gridSize / 2 - 0.04;
    // 1.2 pixels expressed in world units, so the edge looks equally soft at any scale.
    double soft = 1.2 / frame.pixelsPerUnit;
    if (style == "paving") return PaintGround(frame, [&](double u, double v) { return Paving(u, v, half, seed, soft); });
    if (style == "water") return PaintGround(frame, [&](double u, double v) { return Water(u, v, half, seed, soft); });
    if (style == "camp")
        return PaintGround(frame, [&](double u, double v) { return Dirt(u, v, half + 0.02, seed, soft * 3); });
    // Any style not matched above is painted as dirt rather than rejected.
    return PaintGround(frame, [&](double u, double v) { return Dirt(u, v, half, seed, soft); });
}

Bounds CastShadowBounds(const Mesh& mesh) {
    Bounds b;
    for (const Triangle& t : mesh.triangles) {
        // Must skip the surfaces that throw no shadow, or they would enlarge the frame for
        // nothing.
        if (!t.surface.casts) continue;
        for (const Vertex& v : t.v) {
            ScreenPoint s = Project(ShadowOnGround(v.position));
            b.Add(s.x, s.y);
        }
    }
    return b.Grown(0.12);
}

Image PaintCastShadow(const Mesh& mesh, const Frame& frame, int supersample) {
    // The last argument is 0.09 world units turned into pixels; the 0.12 added in CastShadowBounds
    // is larger than that.
    std::vector<float> mask = GroundShadowMask(mesh, frame, supersample, 0.09 * frame.pixelsPerUnit);
    return MaskToShadow(mask, frame, kShadowOpacity);
}

// The shadow fades out at 1.25 radii and the square reaches 1.3. For radius 0.3 the box extends
// 0.55 sideways, while the shadow with its nudge ends near 0.46.
Bounds BlobShadowBounds(double radius) { return GroundSquareBounds(radius * 2.6); }

Image PaintBlobShadow(double radius, const Frame& frame) {
    return PaintGround(frame, [&](double u, double v) {
        // Nudged toward the side away from the sun, like the buildings' shadows.
        double d = std::hypot(u - 0.06, v + 0.06) / radius;
        double a = SmoothStep(1.25, 0.35, d) * 0.5;
        return Rgba{kShadowColour.r, kShadowColour.g, kShadowColour.b, a};
    });
}

Image PaintGrassTexture(int size, uint32_t seed) {
    Image out(size, size);
    const int coarse = 4, medium = 12, fine = 48;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            // Each layer's period equals its frequency, so u = 1 lands on the same noise as u = 0
            // and the edges meet. The weights add up to 1.
            double n = 0.55 * ValueNoise(u * coarse, v * coarse, coarse, seed) +
                       0.30 * ValueNoise(u * medium, v * medium, medium, seed + 1) +
                       0.15 * ValueNoise(u * fine, v * fine, fine, seed + 2);
            Rgb c = Mix(Hex(0x5f9e3a), Hex(0x79b747), n);
            out.Set(x, y, {c.r, c.g, c.b, 1});
        }
    }
    // Short blades in little tufts, wrapped around the edges so the texture tiles.
    Random random(seed + 99);
    // Counts follow the area: a 512 pixel texture gets 374 tufts and 21 flowers. Both loops draw
    // from one generator, so an extra draw here changes everything placed later.
    for (int tuft = 0; tuft < size * size / 700; ++tuft) {
        double cx = random.Range(0, size), cy = random.Range(0, size);
        bool light = random.Unit() < 0.5;
        Rgb blade = light ? Hex(0x8cc958) : Hex(0x4f8a30);
        for (int b = 0; b < 4; ++b) {
            double lean = random.Range(-0.5, 0.5), length = random.Range(3, 6);
            double bx = cx + random.Range(-2.5, 2.5);
            // Grows upward from the root in half-pixel steps, which leaves no gaps, with opacity
            // falling from 0.55 towards half of that at the tip.
            for (double s = 0; s < length; s += 0.5) {
                int px = int(std::floor(bx + lean * s)), py = int(std::floor(cy - s));
                // % keeps the sign of a negative number, so -3 in a 512 pixel texture becomes -3 +
                // 512 = 509. Blend would drop the pixel otherwise and leave a seam.
                px = ((px % size) + size) % size;
                py = ((py % size) + size) % size;
                out.Blend(px, py, {blade.r, blade.g, blade.b, 0.55 * (1 - s / length * 0.5)});
            }
        }
    }
    // A few tiny flowers for cheer; sparse enough that the tiling never shows a pattern.
    for (int flower = 0; flower < size * size / 12000; ++flower) {
        int cx = int(random.Range(0, size)), cy = int(random.Range(0, size));
        Rgb petal = random.Unit() < 0.6 ? Hex(0xfaf6e8) : Hex(0xffd84a);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int px = ((cx + dx) % size + size) % size, py = ((cy + dy) % size + size) % size;
                bool centre = dx == 0 && dy == 0;
                double a = centre ? 1.0 : (dx != 0 && dy != 0 ? 0.35 : 0.85);
                Rgb c = centre ? Hex(0xe8a030) : petal;
                out.Blend(px, py, {c.r, c.g, c.b, a});
            }
    }
    return out;
}

Image PaintBorderTexture(int width, int height, uint32_t seed) {
    Image grass = PaintGrassTexture(width, seed);
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width, t = double(y) / height;
            // The grass is a square of side width, so a taller strip repeats it downward.
            Rgba g = grass.Get(x, y % width);
            // The edge line wanders a little, with a period that divides the width so it tiles.
            double wobble = 0.05 * (ValueNoise(u * 8, 0.5, 8, seed + 3) - 0.5);
            double edge = 0.4 + wobble;  // the lower 60 % is paving
            double darker = 1.0 - 0.28 * SmoothStep(edge - 0.25, edge, t);
            Rgb c = Scale({g.r, g.g, g.b}, darker);
            double stone = SmoothStep(edge, edge + 0.04, t);
            if (stone > 0) {
                // Courses are measured from the wandering edge and therefore follow it; 16 stones
                // fit across the width.
                double su = u * 16, sv = (t - edge) * 6;
                int ix = int(std::floor(su + 0.5 * (int(std::floor(sv)) & 1))), iy = int(std::floor(sv));
                double fx = su + 0.5 * (iy & 1) - ix, fy = sv - iy;
                double grout = std::min({fx, 1 - fx, fy, 1 - fy});
                // In shifted rows the last half stone has ix 16, and % 16 gives it the tint of
                // stone 0, which it joins when the strip repeats.
                Rgb rock = Mix(Hex(0x8d8472), Hex(0xb2a993), HashUnit(ix % 16, iy, seed + 5));
                rock = Mix(Hex(0x5c5446), rock, SmoothStep(0.03, 0.09, grout));
                rock = Scale(rock, 1.0 - 0.35 * SmoothStep(0.6, 1.0, t));
                c = Mix(c, rock, stone);
            }
            out.Set(x, y, {c.r, c.g, c.b, 1});
        }
    }
    return out;
}

}  // namespace spritebaker
