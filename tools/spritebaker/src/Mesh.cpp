// Triangle soups and low-poly primitive generators.
#include "Mesh.h"

#include <cmath>

#include "Random.h"

namespace spritebaker {

namespace {
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return Normalize(Cross(b - a, c - a)); }
// The cross product's length is twice the triangle's area, so this catches repeated corners and
// corners in a line, neither of which has a usable face normal.
bool Degenerate(Vec3 a, Vec3 b, Vec3 c) { return Length(Cross(b - a, c - a)) < 1e-12; }
}  // namespace

// Collapsed triangles are dropped silently here, which lets the generators emit quads that shrink
// to a line or point, such as a cone's tip or a sphere's poles, without testing for them.
void Mesh::Add(const Vertex& a, const Vertex& b, const Vertex& c, const Surface& surface) {
    if (Degenerate(a.position, b.position, c.position)) return;
    triangles.push_back({{a, b, c}, surface});
}

void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Surface& surface) {
    // Normal from the quad's diagonals so that tapered (non-planar-looking) faces still light evenly.
    Vec3 n = Normalize(Cross(c - a, d - b));
    // Parallel or zero-length diagonals give no direction, so the first triangle's normal stands
    // in. A roof ridge is such a quad: with topScaleZ 0 the block's top has no area, and Add then
    // drops both halves.
    if (Length(n) == 0) n = FaceNormal(a, b, c);
    Add({a, n}, {b, n}, {c, n}, surface);
    Add({a, n}, {c, n}, {d, n}, surface);
}

// Triangles are copied with their surfaces and bypass Add, so no degenerate check runs here. No
// scale component may be zero, because normals are divided by it, and other must be a different
// mesh, since push_back can move the array being read.
void Mesh::Append(const Mesh& other, Vec3 scale, const Mat3& rotation, Vec3 translation) {
    Vec3 inverseScale{1.0 / scale.x, 1.0 / scale.y, 1.0 / scale.z};
    for (const Triangle& t : other.triangles) {
        Triangle out = t;
        for (Vertex& v : out.v) {
            v.position = rotation * Vec3{v.position.x * scale.x, v.position.y * scale.y, v.position.z * scale.z} + translation;
            // Normals take the inverse scale to stay perpendicular to the stretched surface. With
            // scale (2,1,1) a normal along (1,1,0) becomes (0.5,1,0) before normalizing, still at
            // right angles to the edge (1,-1,0), which is now (2,-1,0).
            v.normal = Normalize(rotation * Vec3{v.normal.x * inverseScale.x, v.normal.y * inverseScale.y,
                                                 v.normal.z * inverseScale.z});
        }
        triangles.push_back(out);
    }
}

void Mesh::SetSurface(const Surface& surface) {
    for (Triangle& t : triangles) t.surface = surface;
}

namespace primitives {

Mesh Block(Vec3 size, double topScaleX, double topScaleZ) {
    double hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    double tx = hx * topScaleX, tz = hz * topScaleZ;
    Vec3 b[4] = {{-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, -hy, hz}, {-hx, -hy, hz}};
    Vec3 t[4] = {{-tx, hy, -tz}, {tx, hy, -tz}, {tx, hy, tz}, {-tx, hy, tz}};
    Mesh m;
    Surface s;
    m.AddQuad(b[0], b[1], b[2], b[3], s);  // bottom (faces down)
    m.AddQuad(t[3], t[2], t[1], t[0], s);  // top
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        m.AddQuad(b[j], b[i], t[i], t[j], s);
    }
    // Outward normals: flip any face whose normal points toward the centre.
    for (Triangle& tri : m.triangles) {
        // The block is convex around the origin, so a triangle's centroid also serves as its
        // outward direction. Only the normals turn; the vertex order stays.
        Vec3 centre = (tri.v[0].position + tri.v[1].position + tri.v[2].position) * (1.0 / 3);
        if (Dot(tri.v[0].normal, centre) < 0)
            for (Vertex& v : tri.v) v.normal = v.normal * -1;
    }
    return m;
}

Mesh Cylinder(double radius, double height, int segments, double topScale, bool smooth) {
    Mesh m;
    Surface s;
    double hy = height / 2, rt = radius * topScale;
    // The side normal must be perpendicular to the slanted wall. Radius 1, topScale 0.5 and height
    // 2 give slope 0.25, and (1, 0.25) is at right angles to the wall direction (-0.5, 2). Height
    // must not be zero.
    double slope = (radius - rt) / height;  // outward tilt of the side normals
    Vec3 bottomCentre{0, -hy, 0}, topCentre{0, hy, 0};
    for (int i = 0; i < segments; ++i) {
        double a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 b0 = d0 * radius + bottomCentre, b1 = d1 * radius + bottomCentre;
        Vec3 t0 = d0 * rt + topCentre, t1 = d1 * rt + topCentre;
        Vec3 n0 = Normalize(d0 + Vec3{0, slope, 0}), n1 = Normalize(d1 + Vec3{0, slope, 0});
        if (!smooth) {
            // Flat shading gives both edges the normal of the segment's middle angle, so
            // neighbouring facets meet with a visible break instead of a blend.
            Vec3 mid = Normalize(d0 + d1);
            n0 = n1 = Normalize(mid + Vec3{0, slope, 0});
        }
        m.Add({b0, n0}, {t0, n0}, {t1, n1}, s);
        m.Add({b0, n0}, {t1, n1}, {b1, n1}, s);
        m.Add({bottomCentre, {0, -1, 0}}, {b1, {0, -1, 0}}, {b0, {0, -1, 0}}, s);
        if (rt > 0) m.Add({topCentre, {0, 1, 0}}, {t0, {0, 1, 0}}, {t1, {0, 1, 0}}, s);
    }
    return m;
}

Mesh Sphere(double radius, int segments, bool smooth, double jitter, uint32_t seed) {
    int rings = std::max(2, segments / 2);
    std::vector<std::vector<Vec3>> grid(rings + 1, std::vector<Vec3>(segments));
    Random random(seed);
    for (int r = 0; r <= rings; ++r) {
        double phi = kPi * r / rings;
        for (int i = 0; i < segments; ++i) {
            double theta = 2 * kPi * i / segments;
            Vec3 d{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // Jitter of 0.2 puts a point's radius between 0.8 and 1.2 times the nominal one, the
            // poles excepted. Draws follow the loop order, so reordering the loops gives the same
            // seed a different rock.
            double k = 1.0 + (jitter > 0 && r > 0 && r < rings ? random.Range(-jitter, jitter) : 0.0);
            grid[r][i] = d * (radius * k);
        }
        // Poles are single points so the cap stays closed.
        if (r == 0 || r == rings)
            for (int i = 1; i < segments; ++i) grid[r][i] = grid[r][0];
    }
    Mesh m;
    Surface s;
    auto vertex = [&](Vec3 p) { return Vertex{p, Normalize(p)}; };
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            Vec3 a = grid[r][i], b = grid[r][j], c = grid[r + 1][j], d = grid[r + 1][i];
            if (smooth) {
                m.Add(vertex(a), vertex(d), vertex(c), s);
                m.Add(vertex(a), vertex(c), vertex(b), s);
            } else {
                // The order a, d, c, b runs clockwise seen from outside, so AddQuad's normals
                // point inward and the loop below has to turn them.
                m.AddQuad(a, d, c, b, s);
            }
        }
    }
    if (!smooth) {
        for (Triangle& tri : m.triangles) {
            Vec3 centre = (tri.v[0].position + tri.v[1].position + tri.v[2].position) * (1.0 / 3);
            if (Dot(tri.v[0].normal, centre) < 0)
                for (Vertex& v : tri.v) v.normal = v.normal * -1;
        }
    }
    return m;
}

Mesh Extrusion(const std::vector<std::pair<double, double>>& outline, double depth) {
    Mesh m;
    Surface s;
    double hz = depth / 2;
    size_t n = outline.size();
    // Signed area tells the winding, so side normals can point outward either way.
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        auto [x0, y0] = outline[i];
        auto [x1, y1] = outline[(i + 1) % n];
        area += x0 * y1 - x1 * y0;
    }
    double sign = area >= 0 ? 1 : -1;
    for (size_t i = 0; i < n; ++i) {
        auto [x0, y0] = outline[i];
        auto [x1, y1] = outline[(i + 1) % n];
        // Turning an edge clockwise by 90 degrees points out of a counter-clockwise outline; sign
        // reverses it for a clockwise one. The edge from (0,0) to (1,0) of a counter-clockwise
        // square gets (0,-1).
        Vec3 normal = Normalize(Vec3{(y1 - y0) * sign, -(x1 - x0) * sign, 0});
        Vec3 a{x0, y0, -hz}, b{x1, y1, -hz}, c{x1, y1, hz}, d{x0, y0, hz};
        m.Add({a, normal}, {b, normal}, {c, normal}, s);
        m.Add({a, normal}, {c, normal}, {d, normal}, s);
    }
    std::vector<int> indices = TriangulatePolygon(outline);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        for (double z : {-hz, hz}) {
            Vec3 normal{0, 0, z > 0 ? 1.0 : -1.0};
            Vertex a{{outline[indices[i]].first, outline[indices[i]].second, z}, normal};
            Vertex b{{outline[indices[i + 1]].first, outline[indices[i + 1]].second, z}, normal};
            Vertex c{{outline[indices[i + 2]].first, outline[indices[i + 2]].second, z}, normal};
            m.Add(a, b, c, s);
        }
    }
    return m;
}

}  // namespace primitives

// Returns indices into outline, in the outline's own winding. The square (0,0), (1,0), (1,1),
// (0,1) first clips corner 0 as 3,0,1 and leaves 1,2,3. Fewer than three points give an empty
// result.
std::vector<int> TriangulatePolygon(const std::vector<std::pair<double, double>>& outline) {
    std::vector<int> remaining(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) remaining[i] = int(i);
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        auto [x0, y0] = outline[i];
        auto [x1, y1] = outline[(i + 1) % outline.size()];
        area += x0 * y1 - x1 * y0;
    }
    double orientation = area >= 0 ? 1 : -1;
    auto cross = [&](int a, int b, int c) {
        auto [ax, ay] = outline[a];
        auto [bx, by] = outline[b];
        auto [cx, cy] = outline[c];
        return ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) * orientation;
    };
    auto inside = [&](int p, int a, int b, int c) {
        // The >= tests count points on the border as inside, so an ear that touches another
        // remaining point is refused.
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    std::vector<int> result;
    while (remaining.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < remaining.size(); ++i) {
            int a = remaining[(i + remaining.size() - 1) % remaining.size()], b = remaining[i],
                c = remaining[(i + 1) % remaining.size()];
            if (cross(a, b, c) <= 0) continue;  // reflex corner
            bool blocked = false;
            for (int p : remaining)
                if (p != a && p != b && p != c && inside(p, a, b, c)) blocked = true;
            if (blocked) continue;
            result.insert(result.end(), {a, b, c});
            remaining.erase(remaining.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon; keep what was found
    }
    if (remaining.size() == 3) result.insert(result.end(), {remaining[0], remaining[1], remaining[2]});
    return result;
}

}  // namespace spritebaker
