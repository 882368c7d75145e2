// The camera projection and the software renderer: coverage, depth order and outlines.
#include <gtest/gtest.h>

#include <numeric>

#include "GroundPainter.h"
#include "Rasteriser.h"

namespace spritebaker {
namespace {

// A world point that shows at screen (x, y) at the given depth.
Vec3 AtScreen(double x, double y, double depth = 0) {
    return view::kRight * x + view::kUp * y + view::kForward * depth;
}

Mesh FlatTriangle(Vec3 a, Vec3 b, Vec3 c, Rgb colour, int part) {
    Mesh m;
    Surface s;
    s.colour = colour;
    s.partId = part;
    s.unlit = true;
    Vec3 n = view::kForward * -1;
    m.Add({a, n}, {b, n}, {c, n}, s);
    return m;
}

Mesh ScreenSquare(double left, double bottom, double size, double depth, Rgb colour, int part) {
    Mesh m = FlatTriangle(AtScreen(left, bottom, depth), AtScreen(left + size, bottom, depth),
                          AtScreen(left + size, bottom + size, depth), colour, part);
    Mesh upper = FlatTriangle(AtScreen(left, bottom, depth), AtScreen(left + size, bottom + size, depth),
                              AtScreen(left, bottom + size, depth), colour, part);
    m.triangles.insert(m.triangles.end(), upper.triangles.begin(), upper.triangles.end());
    return m;
}

Frame SquareFrame(int pixels, double pixelsPerUnit) {
    Frame f;
    f.pixelsPerUnit = pixelsPerUnit;
    f.width = f.height = pixels;
    f.left = 0;
    f.top = pixels / pixelsPerUnit;
    return f;
}

struct ProjectionCase {
    Vec3 world;
    double screenX, screenY;
};

TEST(Camera, ProjectsTheGridAsADiamond) {
    const double h = std::sqrt(0.5);
    const ProjectionCase cases[] = {
        {{1, 0, 0}, h, h / 2},        // +x: toward the top right
        {{0, 0, 1}, -h, h / 2},       // +z: toward the top left
        {{0, 0, -1}, h, -h / 2},      // -z: toward the bottom right
        {{-1, 0, 0}, -h, -h / 2},     // -x: toward the bottom left
        {{0, 1, 0}, 0, std::sqrt(3.0) / 2},
        {{1, 0, 1}, 0, h},            // the far corner of a cell is straight above its near corner
    };
    for (const ProjectionCase& c : cases) {
        ScreenPoint s = Project(c.world);
        EXPECT_NEAR(s.x, c.screenX, 1e-9) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screenY, 1e-9) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    EXPECT_NEAR(Dot(view::kUp, view::kForward), 0, 1e-12);
    EXPECT_NEAR(Dot(view::kRight, view::kForward), 0, 1e-12);
    EXPECT_LT(Project({-1, 0, -1}).depth, Project({1, 0, 1}).depth);     // the near corner is nearer
}

TEST(Camera, GroundPointAtInvertsTheProjectionOnTheGround) {
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3.5, 0, -2}, Vec3{-1.25, 0, 7}}) {
        ScreenPoint s = Project(p);
        Vec3 back = GroundPointAt(s.x, s.y);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, 0, 1e-9);
        EXPECT_NEAR(back.z, p.z, 1e-9);
    }
}

TEST(Camera, SunlightComesFromTheUpperLeftSoShadowsFallRight) {
    EXPECT_LT(Dot(view::ToLight(), view::kRight), 0);
    EXPECT_GT(Dot(view::ToLight(), view::kUp), 0);
    ScreenPoint foot = Project(ShadowOnGround({0, 0, 0})), tip = Project(ShadowOnGround({0, 1, 0}));
    EXPECT_GT(tip.x - foot.x, 0.3);
}

TEST(Rasteriser, CoversAHalfSquareTriangleExactlyByArea) {
    // A right triangle over the lower-right half of a 16 x 16 pixel frame.
    Frame frame = SquareFrame(16, 16);
    Mesh tri = FlatTriangle(AtScreen(0, 0), AtScreen(1, 0), AtScreen(1, 1), {1, 1, 1}, 1);
    std::vector<float> mask = CoverageMask(tri, frame, 4);
    double total = std::accumulate(mask.begin(), mask.end(), 0.0);
    EXPECT_NEAR(total, 16 * 16 / 2.0, 2.0);
    EXPECT_FLOAT_EQ(mask[15 * 16 + 15], 1.0f);  // bottom-right pixel: inside
    EXPECT_FLOAT_EQ(mask[0], 0.0f);             // top-left pixel: outside
    float diagonal = mask[8 * 16 + 7];          // the hypotenuse runs corner to corner through it
    EXPECT_GT(diagonal, 0.2f);  // a pixel on the hypotenuse is partly covered
    EXPECT_LT(diagonal, 0.8f);
}

TEST(Rasteriser, NearerSurfaceWinsWhateverTheDrawingOrder) {
    Frame frame = SquareFrame(8, 8);
    Mesh nearRed = ScreenSquare(0, 0, 1, -1, {1, 0, 0}, 1);
    Mesh farBlue = ScreenSquare(0, 0, 1, 1, {0, 0, 1}, 2);
    for (bool redFirst : {true, false}) {
        Canvas canvas(frame, 2);
        canvas.DrawMesh(redFirst ? nearRed : farBlue);
        canvas.DrawMesh(redFirst ? farBlue : nearRed);
        OutlineStyle noOutline;
        noOutline.widthPixels = 0;
        Rgba c = canvas.Resolve(noOutline).Get(4, 4);
        EXPECT_NEAR(c.r, 1, 0.01) << "red drawn first: " << redFirst;
        EXPECT_NEAR(c.b, 0, 0.01) << "red drawn first: " << redFirst;
        EXPECT_NEAR(c.a, 1, 0.01);
    }
}

TEST(Rasteriser, OutlineRingsTheSilhouetteOnly) {
    Frame frame = SquareFrame(20, 20);
    Mesh square = ScreenSquare(0.25, 0.25, 0.5, 0, {1, 1, 1}, 1);
    OutlineStyle outline;
    outline.colour = {0, 0, 0};
    outline.widthPixels = 1;
    OutlineStyle none = outline;
    none.widthPixels = 0;
    Canvas canvas(frame, 4);
    canvas.DrawMesh(square);
    Image with = canvas.Resolve(outline), without = canvas.Resolve(none);
    // Pixels 5..14 hold the square; the ring lies just outside it.
    EXPECT_NEAR(without.Get(4, 10).a, 0, 1e-6);
    EXPECT_NEAR(with.Get(4, 10).a, 1, 0.01);
    EXPECT_LT(with.Get(4, 10).r, 0.05);
    EXPECT_NEAR(with.Get(10, 10).r, 1, 0.01);  // the inside keeps its colour
    EXPECT_NEAR(with.Get(2, 10).a, 0, 1e-6);   // far outside stays clear
}

TEST(Rasteriser, CreaseLineWhereAPartHidesAnother) {
    Frame frame = SquareFrame(20, 20);
    Canvas canvas(frame, 4);
    canvas.DrawMesh(ScreenSquare(0, 0, 1, 1, {1, 1, 1}, 1));       // far, whole frame
    canvas.DrawMesh(ScreenSquare(0.25, 0.25, 0.5, 0, {1, 1, 1}, 2));  // near, middle
    OutlineStyle outline;
    outline.colour = {0, 0, 0};
    outline.widthPixels = 1;
    Image out = canvas.Resolve(outline);
    EXPECT_LT(out.Get(4, 10).r, 0.8);           // the far part darkens beside the near part's edge
    EXPECT_NEAR(out.Get(1, 10).r, 1, 0.01);     // away from the edge it does not
    EXPECT_NEAR(out.Get(10, 10).r, 1, 0.01);    // nor does the near part itself
}

TEST(GroundPainter, CastShadowLiesOnTheSunlessSideOfAPole) {
    Mesh pole;
    Mesh box = primitives::Block({0.3, 2, 0.3});
    pole.Append(box, {1, 1, 1}, Mat3{}, {0, 1, 0});
    Bounds b = CastShadowBounds(pole);
    EXPECT_GT(b.maxX, 0.9);   // the pole's shadow reaches well to the right
    EXPECT_LT(b.minX, 0.0);   // and starts at its foot
    Frame frame = FrameAround(b.Grown(0.6), 40, 2);
    Image shadow = PaintCastShadow(pole, frame, 2);
    auto alphaAt = [&](double x, double y) {
        int px = int((x - frame.left) * frame.pixelsPerUnit), py = int((frame.top - y) * frame.pixelsPerUnit);
        return shadow.Get(px, py).a;
    };
    ScreenPoint mid = Project(ShadowOnGround({0, 1, 0}));
    EXPECT_GT(alphaAt(mid.x, mid.y), 0.2);
    EXPECT_NEAR(alphaAt(mid.x, mid.y + 0.4), 0, 0.02);
}

}  // namespace
}  // namespace spritebaker
