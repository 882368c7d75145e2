#include "rendering/GroundDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "rendering/WorldView.h"

namespace gridhold::GroundDrawing {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kGrid = WorldView::kGridCells;
// 176 = 44 + 12 tiles of 11 on each side: far past what the widest zoom shows, and the tiles of
// the outer grass line up with those of the field.
constexpr float kGrassSide = 176;
constexpr float kGrassTile = 5.5f;
constexpr float kPatchTile = 22;
constexpr float kBorderWidth = 1.0f;
// The border picture is a strip with the field side at the top; only its paved lower part is used.
constexpr float kBorderPavedPart = 0.6f;
constexpr float kBorderTexturesAspect = 4;  // 512 x 128
constexpr Color kOutsideTint{0.82f, 0.86f, 0.80f, 1};

// Smooth noise that wraps around every `period` lattice cells, so the textures made from it tile.
float LatticeValue(int x, int y, int period, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(((x % period) + period) % period) * 374761393u +
                      static_cast<std::uint32_t>(((y % period) + period) % period) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 32767.5f - 1.0f;
}

float PeriodicNoise(float u, float v, int period, std::uint32_t seed) {
    float x = u * period, y = v * period;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = LatticeValue(x0, y0, period, seed), b = LatticeValue(x0 + 1, y0, period, seed);
    float c = LatticeValue(x0, y0 + 1, period, seed), d = LatticeValue(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float u, float v, int period, std::uint32_t seed) {
    return 0.6f * PeriodicNoise(u, v, period, seed) + 0.3f * PeriodicNoise(u, v, period * 2, seed + 1) +
           0.1f * PeriodicNoise(u, v, period * 4, seed + 2);
}

template <typename PixelFn>
engine::Texture* MakeTexture(const std::string& name, int size, PixelFn pixel) {
    if (engine::Texture* known = engine::Textures::Find(name)) return known;  // made by an earlier scene
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = pixel(static_cast<float>(x) / size, static_cast<float>(y) / size, x, y);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const float channels[4] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::clamp(channels[i], 0.0f, 1.0f) * 255 + 0.5f);
        }
    return engine::Textures::Create(name, size, size, rgba.data(), true);
}

// Stands in for the baked grass when the asset folder has none (a bare checkout, some tests).
engine::Texture* FallbackGrass() {
    return MakeTexture("ground/grass (made in game)", 256, [](float u, float v, int, int) {
        float n = Fractal(u, v, 8, 11);
        float fleck = PeriodicNoise(u, v, 64, 12) > 0.8f ? 0.06f : 0.0f;
        return Color{0.40f + 0.05f * n + fleck, 0.64f + 0.06f * n + fleck, 0.24f + 0.03f * n, 1};
    });
}

engine::Texture* PatchesTexture() {
    return MakeTexture("ground/patches", 64, [](float u, float v, int, int) {
        float n = Fractal(u, v, 4, 21);
        return n > 0 ? Color{0.85f, 0.95f, 0.55f, 0.16f * n} : Color{0.10f, 0.25f, 0.05f, -0.20f * n};
    });
}

// One cell: a faint light line along each edge; tiled once per cell it draws the whole grid.
engine::Texture* CellLinesTexture() {
    constexpr int kSize = 64, kHalfLine = 2;
    return MakeTexture("ground/cell lines", kSize, [](float, float, int x, int y) {
        bool edge = x < kHalfLine || y < kHalfLine || x >= kSize - kHalfLine || y >= kSize - kHalfLine;
        return edge ? Color{1, 1, 0.9f, 0.45f} : Color{1, 1, 1, 0};
    });
}

engine::Texture* LoadOrNull(const std::string& path) { return engine::Textures::DeclareFound(path, true); }

const engine::Picture* WholePicture(const engine::Texture& texture) {
    return engine::Pictures::Add(engine::Picture::Whole(texture.name, texture));
}

// A tiled quad lying flat on the ground; yaw turns its local +y (the picture's top) on the ground.
SpriteRenderer* FlatTiles(const char* name, GameObject* parent, const engine::Texture& texture, int queue,
                          Vector3 centre, float yaw, Vector2 size, Vector2 tile) {
    GameObject* object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    object->transform().SetPosition(centre);
    object->transform().SetLocalEulerAngles({90, yaw, 0});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->material = engine::Material(name, WholePicture(texture), queue);
    sprite->drawMode = SpriteRenderer::DrawMode::Tiled;
    sprite->size = size;
    sprite->tileSize = tile;
    return sprite;
}

void AddBorder(GameObject* ground) {
    engine::Texture* border = LoadOrNull("ground/border.pixels");
    if (!border) return;
    // Each strip runs outside one edge of the grid with its field side against the edge; the
    // strips run past the corners so the paving closes around them.
    struct Edge {
        const char* name;
        Vector3 centre;
        float yaw;  // turns the strip's field side toward the grid
    };
    const float out = kBorderWidth / 2, mid = kGrid / 2;
    const Edge edges[] = {{"Border -z", {mid, 0, -out}, 0},
                          {"Border +x", {kGrid + out, 0, mid}, -90},
                          {"Border +z", {mid, 0, kGrid + out}, 180},
                          {"Border -x", {-out, 0, mid}, 90}};
    float tileHeight = kBorderWidth / kBorderPavedPart;
    for (const Edge& e : edges)
        FlatTiles(e.name, ground, *border, kBorderQueue, e.centre, e.yaw, {kGrid + 2 * kBorderWidth, kBorderWidth},
                  {tileHeight * kBorderTexturesAspect, tileHeight});
}
}  // namespace

GameObject* Create() {
    engine::Texture* grass = LoadOrNull("ground/grass.pixels");
    if (!grass) grass = FallbackGrass();
    GameObject* ground = GameObject::Create("Ground");
    const Vector3 centre = WorldView::kGridCentre;
    FlatTiles("Grass", ground, *grass, kGrassQueue, centre, 0, {kGrassSide, kGrassSide}, {kGrassTile, kGrassTile})
        ->color = kOutsideTint;
    FlatTiles("Field", ground, *grass, kGrassQueue, centre, 0, {kGrid, kGrid}, {kGrassTile, kGrassTile});
    FlatTiles("Patches", ground, *PatchesTexture(), kPatchesQueue, centre, 0, {kGrassSide, kGrassSide},
              {kPatchTile, kPatchTile});
    AddBorder(ground);

    SpriteRenderer* lines =
        FlatTiles("Grid", nullptr, *CellLinesTexture(), kGridQueue, centre + Vector3{0, 0.01f, 0}, 0, {kGrid, kGrid}, {1, 1});
    lines->gameObject().SetActive(false);
    return &lines->gameObject();
}

}  // namespace gridhold::GroundDrawing
