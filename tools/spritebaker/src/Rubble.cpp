// Seeded rubble heaps.
#include "Rubble.h"

#include <cmath>

#include "Random.h"

namespace spritebaker {

namespace {

void AddPiece(Mesh& into, const Mesh& piece, Rgb colour, int partId, Vec3 scale, Vec3 rotation, Vec3 at) {
    Mesh coloured = piece;
    Surface s;
    s.colour = colour;
    s.partId = partId;
    coloured.SetSurface(s);
    into.Append(coloured, scale, EulerRotation(rotation), at);
}

}  // namespace

Mesh MakeRubble(const RubbleStyle& style) {
    Random random(style.seed);
    Mesh mesh;
    double half = style.gridSize / 2;
    double spread = half * 0.78;
    Rgb heap = style.colours.empty() ? Rgb{0.55, 0.5, 0.45} : style.colours.front();
    int partId = 1;

    // Soot on the ground around the heap: flat, and throwing no shadow of its own.
    Mesh scorch = primitives::Sphere(1, 12, false, 0.12, style.seed + 99);
    Surface soot;
    soot.colour = {0.38, 0.31, 0.25};
    soot.partId = partId++;
    soot.casts = false;
    scorch.SetSurface(soot);
    mesh.Append(scorch, {half * 0.8, 0.015, half * 0.8}, Mat3{}, {0, 0, 0});

    // The heap: a few flattened, jittered lumps, highest near the middle.
    int lumps = 2 + int(style.gridSize * 1.5);
    for (int i = 0; i < lumps; ++i) {
        double angle = random.Range(0, 2 * kPi), distance = random.Range(0, spread * 0.55);
        double radius = random.Range(0.28, 0.42) * std::sqrt(style.gridSize);
        Vec3 at{std::cos(angle) * distance, 0, std::sin(angle) * distance};
        double h = style.height * (1.0 - 0.5 * distance / spread);
        // Drawn one at a time: the order of a call's arguments differs between compilers.
        double turn = random.Range(0, 90), shade = random.Range(0.85, 1.05);
        AddPiece(mesh, primitives::Sphere(1, 8, false, 0.18, style.seed + uint32_t(i)), Scale(heap, shade), partId++,
                 {radius, h, radius}, {0, turn, 0}, at);
    }

    // Chunks and planks scattered over and around it.
    int chunks = int(2 * style.gridSize * style.gridSize + 3);
    for (int i = 0; i < chunks; ++i) {
        double angle = random.Range(0, 2 * kPi), distance = std::sqrt(random.Unit()) * spread;
        Vec3 at{std::cos(angle) * distance, 0, std::sin(angle) * distance};
        double s = random.Range(0.08, 0.17) * std::sqrt(style.gridSize);
        Rgb colour = style.colours.size() > 1 ? style.colours[random.Next() % style.colours.size()] : heap;
        colour = Scale(colour, random.Range(0.85, 1.08));
        bool plank = random.Unit() < 0.3;
        Vec3 size = plank ? Vec3{s * 3.2, s * 0.35, s * 0.7} : Vec3{s, s * random.Range(0.6, 1.0), s * random.Range(0.8, 1.2)};
        at.y = style.height * (1.0 - distance / spread) * 0.8 + size.y * 0.3;
        AddPiece(mesh, primitives::Block({1, 1, 1}), colour, partId++, size,
                 {random.Range(-25, 25), random.Range(0, 180), random.Range(-25, 25)}, at);
    }

    // Two broken stubs of wall near the back corners keep the ruin readable as a building.
    for (int i = 0; i < 2; ++i) {
        double side = i == 0 ? 1 : -1;
        Vec3 at{half * 0.55 * (i == 0 ? 1 : 0.2), 0, half * 0.55 * (i == 0 ? 0.2 : 1) * side * side};
        double h = style.height * random.Range(0.9, 1.3);
        Rgb colour = style.colours.size() > 1 ? style.colours[1] : heap;
        AddPiece(mesh, primitives::Block({1, 1, 1}, 0.8, 0.8), colour, partId++,
                 {0.16 * style.gridSize, h, 0.16 * style.gridSize}, {0, random.Range(0, 40), 0}, {at.x, h / 2, at.z});
    }
    return mesh;
}

}  // namespace spritebaker
