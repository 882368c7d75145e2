// Composes a preview village from the baked pages, placing quads with the game's own formulas.
#include "ScenePreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "GroundPainter.h"

namespace spritebaker {

namespace {

// Rebuilds a village picture from the baked pages, to show the atlas as the game would place it.
// LayOut turns the manifest into Placed objects in ground cells, WriteScenePreview matches each to
// its sprites in the plan and makes one Quad per sprite, then sorts the quads and blends them over
// tiled grass. Positions stay in world units until the pixel loops. Placed and Quad only point
// into the manifest and the plan, which must outlive them.
constexpr double kPreviewPpu = 48;

struct Placed {
    const KindEntry* kind;
    double x, z;
    int state;      // 0 idle, 1 walk, 2 attack, 3 destroyed
    int direction;  // 0..7 as in the game
    int frame;
    double lift = 0;  // height above the ground (the archer on a tower)
};

struct Quad {
    int queue;
    double depth;
    const Sheet* sheet;
    int cell;
    double centreX, centreY, width, height;
    bool mirrored;
};

const std::vector<int>& ListFor(const ItemSprites& item, int state) {
    switch (state) {
        case 1: return item.walk;
        case 2: return item.attack;
        case 3: return item.destroyed;
        default: return item.idle;
    }
}

// Direction to drawn texture, as the game maps the left-hand facings onto their mirror images.
int TextureSlot(int direction) {
    // Directions 5 to 7 reuse slots 3, 2 and 1, and WriteScenePreview flips characters from
    // direction 5 up. Direction 6 thus shows slot 2 mirrored. Both places must agree.
    const int slots[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    return slots[direction & 7];
}

// An empty key matches nothing, so a building that names no rider gets null and stays without one.
const KindEntry* FindKey(const Manifest& manifest, const std::string& key) {
    for (const KindEntry& k : manifest.kinds)
        if (!key.empty() && k.key == key) return &k;
    return nullptr;
}

// Every building, a fence with all four joins, and each troop facing all eight ways; with
// `ruins`, the same village after a raid.
std::vector<Placed> LayOut(const Manifest& manifest, bool ruins) {
    std::vector<Placed> placed;
    int x = 1, z = 1, rowDepth = 0;
    for (const KindEntry& k : manifest.kinds) {
        if (k.type != "building") continue;
        // Starts a new row when the footprint would pass cell 23: at x 20 a building 4 wide ends
        // at 24 and wraps. The next row clears the deepest building of this one by a cell.
        if (x + k.gridSize > 23) {
            x = 1;
            z += rowDepth + 1;
            rowDepth = 0;
        }
        placed.push_back({&k, double(x), double(z), ruins ? 3 : 0, 0, 0});
        // A rider stands on the building's centre, placed the way the game places a tower's unit.
        if (const KindEntry* rider = FindKey(manifest, k.rider))
            placed.push_back({rider, x + k.gridSize / 2.0, z + k.gridSize / 2.0, ruins ? 3 : 2, 1, 3, k.riderHeight});
        x += k.gridSize + 1;
        rowDepth = std::max(rowDepth, k.gridSize);
    }
    z += rowDepth + 2;
    for (const KindEntry& k : manifest.kinds) {
        if (k.type == "wall") {
            int state = ruins ? 3 : 0;
            // Six pieces along x and three more along z from the first make an L, and the piece
            // after them stands alone. The corner joins both ways, the arms one way each, and the
            // ends and the loner not at all.
            for (int i = 0; i < 6; ++i) placed.push_back({&k, 1.0 + i, double(z), state, 0, 0});
            for (int i = 1; i < 4; ++i) placed.push_back({&k, 1.0, double(z + i), state, 0, 0});
            placed.push_back({&k, 4.0, z + 2.0, state, 0, 0});
        }
    }
    int row = 0;
    for (const KindEntry& k : manifest.kinds) {
        // Characters with shadow set to false are left out of the parade and use up no row.
        if (k.type != "character" || k.shadow == false) continue;
        for (int d = 0; d < 8; ++d)
            placed.push_back({&k, 9.0 + d * 2 - row, double(z + row), ruins ? 3 : row % 3, d, 2});
        ++row;
    }
    return placed;
}

Rgba Sample(const Image& page, double u, double v) {
    // Takes the nearest pixel, with u and v in page pixels. The clamp catches coordinates that
    // land just past the last column or row.
    int x = std::clamp(int(u), 0, page.Width() - 1), y = std::clamp(int(v), 0, page.Height() - 1);
    return page.Get(x, y);
}

}  // namespace

bool WriteScenePreview(const BakePlan& plan, const Manifest& manifest, const std::string& bakedDir,
                       const std::string& outPath, bool ruins) {
    std::vector<Image> pages;
    for (int i = 0;; ++i) {
        Image page = Image::LoadPixelPage(bakedDir + "/sprites/page" + std::to_string(i) + ".pixels");
        // The first number that does not load ends the list, so pages[i] always holds page i, as
        // the sheets' page indices expect.
        if (page.Empty()) break;
        pages.push_back(std::move(page));
    }
    Image grass = Image::LoadPixelPage(bakedDir + "/ground/grass.pixels");
    if (pages.empty() || grass.Empty()) {
        std::fprintf(stderr, "no baked atlas in %s\n", bakedDir.c_str());
        return false;
    }

    std::vector<Placed> placed = LayOut(manifest, ruins);
    int maxCoord = 0;
    for (const Placed& p : placed) maxCoord = std::max({maxCoord, int(p.x) + p.kind->gridSize, int(p.z) + p.kind->gridSize});
    Bounds area = GroundSquareBounds(maxCoord + 2);
    double shift = (maxCoord + 2) / 2.0;
    Frame frame;
    frame.pixelsPerUnit = kPreviewPpu;
    ScreenPoint centre = Project({shift, 0, shift});
    frame.left = area.minX + centre.x;
    // The extra 3 units are headroom for tall sprites at the back. The height below adds the same
    // 3, otherwise the front of the village would be cut off.
    frame.top = area.maxY + centre.y + 3;
    frame.width = int((area.maxX - area.minX) * kPreviewPpu);
    frame.height = int((area.maxY - area.minY + 3) * kPreviewPpu);

    Image out(frame.width, frame.height);
    // Grass, four cells per texture repeat, with the cell grid drawn faintly to check footprints.
    for (int py = 0; py < frame.height; ++py)
        for (int px = 0; px < frame.width; ++px) {
            Vec3 g = GroundPointAt(frame.left + (px + 0.5) / kPreviewPpu, frame.top - (py + 0.5) / kPreviewPpu);
            // Subtracting the floor also wraps negative ground correctly: x -1 gives -0.25 + 1 =
            // 0.75.
            double u = g.x / 4 - std::floor(g.x / 4), v = g.z / 4 - std::floor(g.z / 4);
            Rgba c = Sample(grass, u * grass.Width(), v * grass.Height());
            double fx = g.x - std::floor(g.x), fz = g.z - std::floor(g.z);
            if (std::min({fx, 1 - fx, fz, 1 - fz}) < 0.015) c = {c.r * 0.85, c.g * 0.85, c.b * 0.85, 1};
            out.Set(px, py, c);
        }

    std::map<int, const SpriteDef*> sprites;
    for (const SpriteDef& s : plan.sprites) sprites[s.id] = &s;
    std::vector<Quad> quads;
    for (const Placed& p : placed) {
        const ItemSprites* item = nullptr;
        for (const ItemSprites& i : plan.items)
            if (i.itemId == p.kind->itemId) item = &i;
        // A kind with no item in the plan is left out of the picture without failing the preview.
        if (!item) continue;
        double n = p.kind->gridSize;
        Vec3 c{p.x + n / 2, p.lift, p.z + n / 2};
        ScreenPoint s = Project(c);
        bool mirrored = p.kind->type == "character" && p.direction >= 5;
        for (int id : ListFor(*item, p.state)) {
            const SpriteDef* def = sprites.at(id);
            TextureRef ref = def->textures[TextureSlot(p.direction)];
            // A sprite without a texture for this facing shows its first one, so slot 0 must have
            // a sheet.
            if (ref.sheet < 0) ref = def->textures[0];
            const Sheet& sheet = plan.sheets[size_t(ref.sheet)];
            Placement pl = PlacementOf(sheet, ref.shift);
            double g = def->gridSize;
            // Dividing by the sprite's own grid size and multiplying by the kind's stretches one
            // sprite over a different footprint. The offsets below scale the same way, so the art
            // stays in place.
            double width = 1.4142 * 4 * pl.scale / 100 / g * n;
            // Converts the sheet's proportions to those of one cell. A 512 x 256 sheet with 4
            // columns and 1 row gives 0.5 * 4 = 2: cells of 128 x 256, twice as tall as wide.
            double height = width * (double(sheet.Height()) / sheet.Width()) * (double(sheet.columns) / sheet.rows);
            double ox = pl.offsetX * 0.0055234375 * 4 / g * n, oy = pl.offsetY * 0.0055234375 * 4 / g * n;
            // Still sheets have fewer frames than LayOut asks for and then show their last one.
            int cell = std::min(p.frame, sheet.frames - 1);
            if (p.kind->type == "wall" && p.state == 0) {
                auto isWall = [&](double wx, double wz) {
                    for (const Placed& o : placed)
                        if (o.kind == p.kind && o.x == wx && o.z == wz) return true;
                    return false;
                };
                // A standing wall picks its cell by its joins: 1 for a neighbour at x + 1, 2 for
                // one at z + 1, 3 for both. Comparing doubles exactly works because wall positions
                // are small whole numbers.
                cell = (isWall(p.x, p.z + 1) ? 2 : 0) + (isWall(p.x + 1, p.z) ? 1 : 0);
            }
            // The layer outweighs the order while the order stays below 100: layer 2, order 5
            // gives queue 3205. A mirrored quad also needs its sideways offset flipped.
            quads.push_back({3000 + 100 * def->layer + def->order, s.depth, &sheet, cell, s.x + (mirrored ? -ox : ox),
                             s.y + oy, width, height, mirrored});
        }
    }
    // Lower queues are drawn first, and within a queue the farther quads, so nearer ones cover
    // them. The stable sort keeps ties in layout order.
    std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
    });

    for (const Quad& q : quads) {
        const Sheet& sh = *q.sheet;
        const Image& page = pages[size_t(sh.rect.page)];
        // Cells are numbered row by row: with 4 columns, cell 5 is column 1 of row 1.
        int col = q.cell % sh.columns, row = q.cell / sh.columns;
        double cellX = sh.rect.x + col * sh.frame.width, cellY = sh.rect.y + row * sh.frame.height;
        // The pixel box is rounded outward and may exceed the quad. The u and v test in the loop
        // drops pixels whose centres lie outside, which would otherwise sample neighbouring cells.
        int x0 = int(std::floor((q.centreX - q.width / 2 - frame.left) * kPreviewPpu));
        int x1 = int(std::ceil((q.centreX + q.width / 2 - frame.left) * kPreviewPpu));
        int y0 = int(std::floor((frame.top - q.centreY - q.height / 2) * kPreviewPpu));
        int y1 = int(std::ceil((frame.top - q.centreY + q.height / 2) * kPreviewPpu));
        for (int py = std::max(0, y0); py < std::min(frame.height, y1); ++py)
            for (int px = std::max(0, x0); px < std::min(frame.width, x1); ++px) {
                double sx = frame.left + (px + 0.5) / kPreviewPpu, sy = frame.top - (py + 0.5) / kPreviewPpu;
                double u = (sx - (q.centreX - q.width / 2)) / q.width;
                double v = ((q.centreY + q.height / 2) - sy) / q.height;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                if (q.mirrored) u = 1 - u;
                out.Blend(px, py, Sample(page, cellX + u * sh.frame.width, cellY + v * sh.frame.height));
            }
    }
    return out.SavePng(outPath);
}

}  // namespace spritebaker
