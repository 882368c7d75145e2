// Turns the art manifest into Gridhold's sprite atlas: plans every sheet and sprite definition,
// packs the sheets onto pages, paints them and writes SpriteCollection.json and the ground textures.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Image.h"
#include "Manifest.h"
#include "Model.h"
#include "ModelLibrary.h"
#include "Packer.h"
#include "Rasteriser.h"

namespace spritebaker {

enum class PackGroup { CHARACTERS = 0, BUILDINGS = 1, INTERFACE = 2 };

// One picture of the atlas: a grid of equally sized cells (a single cell for still pictures).
struct Sheet {
    std::string name;
    PackGroup group = PackGroup::BUILDINGS;
    Frame frame;  // the screen window every cell shows (size in pixels; position relative to the item)
    int columns = 1, rows = 1;
    int cells = 1;   // painted cells, in reading order
    int frames = 1;  // animation frames the game steps through (1 for a sheet of variants such as walls)
    int fps = 1;
    std::function<Image(int cell)> paintCell;
    PackRect rect;

    int Width() const { return frame.width * columns; }
    int Height() const { return frame.height * rows; }
};

struct TextureRef {
    int sheet = -1;  // -1: this direction has no picture of its own
    ScreenShift shift;
};

struct SpriteDef {
    int id = 0;
    std::string name;
    int gridSize = 1;
    int layer = 2;  // GROUND 0, SHADOW 1, SPRITE 2
    int order = 0;
    TextureRef textures[5];  // BOTTOM, BOTTOM_RIGHT, RIGHT, TOP_RIGHT, TOP
};

struct ItemSprites {
    int itemId = 0;
    std::vector<int> idle, walk, attack, destroyed;
};

struct BakePlan {
    std::vector<Sheet> sheets;
    std::vector<SpriteDef> sprites;
    std::vector<ItemSprites> items;
};

// Plans the whole bake. `onlyKeys`, if not empty, limits it to those kinds (for quick looks and tests).
BakePlan PlanBake(const Manifest& manifest, ModelLibrary& models, const std::set<std::string>& onlyKeys = {});

// Packs and paints the plan into outDir: sprites/page*.png, SpriteCollection.json, ground/*.png.
// Returns false (with a message on stderr) if something could not be written.
bool WriteBake(BakePlan& plan, const Manifest& manifest, const std::string& outDir);

// The sprite catalogue document for a packed plan.
nlohmann::ordered_json SpriteCollectionJson(const BakePlan& plan, const std::vector<PageSize>& pages);

// Texture entry numbers the game needs to place a sheet like the baker drew it.
struct Placement {
    double offsetX = 0, offsetY = 0, scale = 100;
};
Placement PlacementOf(const Sheet& sheet, ScreenShift shift);

}  // namespace spritebaker
