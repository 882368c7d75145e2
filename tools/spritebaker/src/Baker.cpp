// Planning, packing, painting and writing the sprite atlas.
#include "Baker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "EffectPainter.h"
#include "ProjectilePainter.h"
#include "GroundPainter.h"
#include "Rubble.h"

namespace spritebaker {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The name ends up in sheet names and the field is the key in the JSON. The position in
// kDirections is also the index into SpriteDef::textures, so reordering the table moves pictures
// to other facings.
struct Direction {
    const char* name;
    const char* field;
    double x, z;  // ground direction the character faces
};

// The five drawn facings; the game mirrors the right-hand ones for the left.
const Direction kDirections[5] = {{"BOTTOM", "bottomTexture", -1, -1},
                                  {"BOTTOM_RIGHT", "bottomRightTexture", 0, -1},
                                  {"RIGHT", "rightTexture", 1, -1},
                                  {"TOP_RIGHT", "topRightTexture", 1, 0},
                                  {"TOP", "topTexture", 1, 1}};

constexpr double kOutlinePixels = 1.1;
constexpr double kCharacterShadowRadius = 0.3;
constexpr double kQuadWidthFactor = 1.4142 * 4;        // the game's quad width for scale 100
constexpr double kOffsetUnit = 0.0055234375 * 4;       // world units per offset step (sprite grid = item grid)

// What a sheet shows, cell by cell: where it reaches on screen and how to paint it into a frame.
struct Source {
    // Both functions take a cell from 0 to cells - 1. They are copied into the plan's sheets and
    // run again when WriteBake paints, long after the planning functions have returned, so they
    // must not capture references to locals.
    int cells = 1;
    std::function<Bounds(int cell)> bounds;
    std::function<Image(int cell, const Frame& frame)> paint;
    bool variants = false;  // the cells are alternatives the game picks, not animation frames
};

Image RenderBody(const Mesh& mesh, Rgb outline, const Frame& frame, int supersample) {
    Canvas canvas(frame, supersample);
    canvas.DrawMesh(mesh);
    OutlineStyle style;
    style.colour = outline;
    style.widthPixels = kOutlinePixels;
    return canvas.Resolve(style);
}

// Multiplies alpha down over the outer `border` pixels, to nothing in the outermost `clear` pixels.
void FadeTowardEdges(Image& image, int border, int clear) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Distance to the nearest edge, 0 for the outermost pixels. With border 10 and clear
            // 2, a distance of 2 gives alpha factor 0, a distance of 6 gives 0.5, and from 10 on
            // the pixel is left alone. The clear band has to be narrower than the border for this
            // ramp to work.
            int edge = std::min({x, y, image.Width() - 1 - x, image.Height() - 1 - y});
            if (edge >= border) continue;
            Rgba c = image.Get(x, y);
            c.a *= std::max(0.0, double(edge - clear) / (border - clear));
            image.Set(x, y, c);
        }
}

// Four cells make a 2 x 2 block; other counts fill rows of up to four, so 6 cells take 4 columns
// and 2 rows with two places left empty.
int ColumnsFor(int cells) {
    if (cells <= 1) return 1;
    if (cells == 4) return 2;
    return std::min(cells, 4);
}

// Collects sheets, sprites and items into one plan without painting anything: each sheet gets a
// function that paints it later. Sprites refer to sheets by index, so sheets may be added but not
// reordered or removed. Take() moves the plan out and so has to be the last call.
class Planner {
public:
    Planner(const Manifest& manifest, ModelLibrary& models) : _manifest(manifest), _models(models) {}

    void AddKind(const KindEntry& kind) {
        if (kind.type == "character") AddCharacter(kind);
        else if (kind.type == "wall") AddWall(kind);
        else AddBuilding(kind);
    }

    void AddEffects() {
        for (const std::string& name : EffectNames()) {
            int size = name == "glow" ? _manifest.effectSize * 2 : _manifest.effectSize;
            Sheet sheet;
            sheet.name = "fx/" + name;
            sheet.group = PackGroup::INTERFACE;
            sheet.frame.width = sheet.frame.height = size;
            // Captured by value, because the function runs when the page is painted, after this
            // loop and the planner are gone.
            sheet.paintCell = [name, size](int) { return PaintEffect(name, size); };
            AddRawSheet(std::move(sheet));
        }
        for (const std::string& name : ProjectileNames()) {
            Sheet sheet;
            sheet.name = "fx/" + name;
            sheet.group = PackGroup::INTERFACE;
            sheet.frame.width = sheet.frame.height = _manifest.effectSize;
            sheet.paintCell = [name, size = _manifest.effectSize](int) { return PaintProjectile(name, size); };
            AddRawSheet(std::move(sheet));
        }
    }

    BakePlan Take() { return std::move(_plan); }

private:
    double Ppu() const { return _manifest.pixelsPerUnit; }
    int Supersample() const { return _manifest.supersample; }

    // Cells of rendered meshes, optionally with their own soft shadow underneath (walls).
    Source MeshSource(int cells, std::function<Mesh(int)> meshOf, Rgb outline, bool bakedShadow) const {
        Source s;
        s.cells = cells;
        int ss = Supersample();
        // Room for the outline plus one spare pixel, turned into world units: at 100 pixels per
        // unit, 2.1 pixels become 0.021.
        double grow = (kOutlinePixels + 1) / Ppu();
        s.bounds = [meshOf, grow, bakedShadow](int cell) {
            Mesh mesh = meshOf(cell);
            Bounds b = ScreenBounds(mesh).Grown(grow);
            // The shadow is added after the growth, since the outline runs around the body alone.
            if (bakedShadow) b.Add(CastShadowBounds(mesh));
            return b;
        };
        s.paint = [meshOf, outline, ss, bakedShadow](int cell, const Frame& frame) {
            Mesh mesh = meshOf(cell);
            Image body = RenderBody(mesh, outline, frame, ss);
            if (!bakedShadow) return body;
            // The shadow goes down first and the body is drawn over it; both use the same frame,
            // so they line up without an offset.
            Image out = PaintCastShadow(mesh, frame, ss);
            out.DrawOver(body, 0, 0);
            return out;
        };
        return s;
    }

    // A model's clip (or its variants, for walls), one cell per frame.
    Source BodySource(const Model& model, const std::string& clip, std::optional<Vec3> facing, bool bakedShadow,
                      Vec3 offset = {}) const {
        bool variants = model.VariantCount() > 1;
        // The cell number selects a variant for models that have several, and an animation frame
        // otherwise. The model is captured by reference, so the model library must outlive the
        // plan and every call to paintCell.
        auto meshOf = [&model, clip, facing, variants, offset](int cell) {
            Pose pose;
            pose.clip = clip;
            pose.facing = facing;
            pose.offset = offset;
            (variants ? pose.variant : pose.frame) = cell;
            return model.Build(pose);
        };
        Source s = MeshSource(variants ? model.VariantCount() : model.FrameCount(clip), meshOf, model.OutlineColour(),
                              bakedShadow);
        s.variants = variants;
        return s;
    }

    // Builds the mesh once in its default pose, so a single still shadow serves all frames of the
    // building.
    Source ShadowSource(const Model& model) {
        Mesh mesh = model.Build(Pose{});
        int ss = Supersample();
        return {1, [mesh](int) { return CastShadowBounds(mesh); },
                [mesh, ss](int, const Frame& frame) { return PaintCastShadow(mesh, frame, ss); }};
    }

    Source GroundSource(const KindEntry& kind) {
        std::string style = kind.ground;
        double grid = kind.gridSize;
        // Seeding with the item id makes the patch the same in each bake while giving different
        // items different seeds.
        uint32_t seed = uint32_t(kind.itemId);
        return {1, [style, grid](int) { return GroundPatchBounds(style, grid); },
                [style, grid, seed](int, const Frame& frame) { return PaintGroundPatch(style, grid, frame, seed); }};
    }

    // The radius is the same constant for all characters, which is what lets them share one shadow
    // sheet.
    Source BlobSource() {
        return {1, [](int) { return BlobShadowBounds(kCharacterShadowRadius); },
                [](int, const Frame& frame) { return PaintBlobShadow(kCharacterShadowRadius, frame); }};
    }

    Source RubbleSource(const KindEntry& kind, bool bakedShadow) {
        RubbleStyle style;
        style.gridSize = kind.gridSize;
        style.height = kind.rubbleHeight;
        style.seed = kind.rubbleSeed;
        for (const std::string& c : kind.rubbleColours) style.colours.push_back(_models.Colours().Resolve(c));
        Mesh mesh = MakeRubble(style);
        // The mesh is made once and handed back for the single cell. The outline colour comes from
        // the standing model, so the ruins match it.
        return MeshSource(1, [mesh](int) { return mesh; }, _models.Get(kind.model).OutlineColour(), bakedShadow);
    }

    // The unit that stands on a building, facing the viewer, for the building's thumbnail.
    Source RiderSource(const KindEntry& kind) {
        // Searches the whole manifest, so a rider is found even when PlanBake was asked for a few
        // keys that leave it out. The pose is lifted by riderHeight, and the result goes into the
        // thumbnail alone.
        for (const KindEntry& rider : _manifest.kinds)
            if (rider.key == kind.rider)
                return BodySource(_models.Get(rider.model), "idle", Vec3{kDirections[0].x, 0, kDirections[0].z}, false,
                                  {0, kind.riderHeight, 0});
        throw std::runtime_error(kind.key + ": unknown rider " + kind.rider);
    }

    int AddRawSheet(Sheet sheet) {
        // The index is taken before the push, when the size still equals the position of the new
        // sheet.
        _sheetIndex[sheet.name] = int(_plan.sheets.size());
        _plan.sheets.push_back(std::move(sheet));
        return int(_plan.sheets.size()) - 1;
    }

    // Adds a sheet of the source's cells, framed around all of them; shared names are made once.
    int AddSheet(const std::string& name, PackGroup group, const Source& source, int fps) {
        // On a known name the given source, group and fps are ignored. Two calls may share a name
        // only if they mean the same picture; the character shadow and the fallen models rely on
        // this.
        if (auto it = _sheetIndex.find(name); it != _sheetIndex.end()) return it->second;
        Bounds bounds;
        // All cells share one frame that encloses them all, so the figure keeps its place from
        // cell to cell and an animation does not jitter.
        for (int cell = 0; cell < source.cells; ++cell) bounds.Add(source.bounds(cell));
        Sheet sheet;
        sheet.name = name;
        sheet.group = group;
        sheet.frame = FrameAround(bounds, Ppu(), _manifest.margin);
        sheet.cells = source.cells;
        // Variants are reported as one frame, which keeps the game from playing them as an
        // animation, while all the cells are still painted.
        sheet.frames = source.variants ? 1 : source.cells;
        sheet.columns = ColumnsFor(source.cells);
        // Rounds up: 6 cells in 4 columns give (6 + 3) / 4 = 2 rows.
        sheet.rows = (source.cells + sheet.columns - 1) / sheet.columns;
        sheet.fps = sheet.frames > 1 ? fps : 1;
        Frame frame = sheet.frame;
        auto paint = source.paint;
        sheet.paintCell = [paint, frame](int cell) { return paint(cell, frame); };
        return AddRawSheet(std::move(sheet));
    }

    int AddSprite(int id, const std::string& name, int grid, int layer, int order, int sheet, ScreenShift shift = {}) {
        SpriteDef def;
        def.id = id;
        def.name = name;
        def.gridSize = grid;
        def.layer = layer;
        def.order = order;
        // Fills the first of the five directions, for things that look the same whichever way they
        // face; AddCharacter fills all five itself.
        def.textures[0] = {sheet, shift};
        _plan.sprites.push_back(def);
        return id;
    }

    int Id(const KindEntry& kind, const std::string& role) const {
        auto it = kind.ids.find(role);
        // A role without an id in the manifest stops the planning, before WriteBake has touched
        // the output folder.
        if (it == kind.ids.end()) throw std::runtime_error(kind.key + ": no sprite id for " + role);
        return it->second;
    }

    // A thumbnail: the kind's layers composed into a square, fitted to its ground patch and body.
    // Shadows may reach past the square; they fade out before its edge instead of being cut.
    struct ThumbLayer {
        Source source;
        bool shadow = false;
    };
    void AddThumbnail(const KindEntry& kind, std::vector<ThumbLayer> layers) {
        Bounds bounds;
        // Shadows are left out of the fit, or a long one would shrink the body. Each layer is
        // measured and painted by its cell 0.
        for (const ThumbLayer& layer : layers)
            if (!layer.shadow) bounds.Add(layer.source.bounds(0));
        int size = _manifest.thumbSize;
        const int border = 10;
        double extent = std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
        // A 128 pixel thumbnail keeps 108 pixels inside its borders, so a picture 2 units across
        // gets 54 pixels per unit.
        double ppu = (size - 2 * border) / extent;
        Frame frame;
        frame.pixelsPerUnit = ppu;
        frame.width = frame.height = size;
        // Centres the square on the bounds. Screen y grows upward in world units, so the top is
        // the centre plus half the size: 64 / 54, or about 1.19 units, in the example above.
        frame.left = (bounds.minX + bounds.maxX) / 2 - size / 2.0 / ppu;
        frame.top = (bounds.minY + bounds.maxY) / 2 + size / 2.0 / ppu;
        Sheet sheet;
        sheet.name = "thumb/" + std::to_string(kind.itemId);
        sheet.group = PackGroup::INTERFACE;
        sheet.frame = frame;
        // The manifest's margin is the band that FadeTowardEdges empties completely, so it has to
        // stay below the border of 10.
        int clear = _manifest.margin;
        sheet.paintCell = [layers, frame, border, clear](int) {
            Image out(frame.width, frame.height);
            for (const ThumbLayer& layer : layers) {
                Image picture = layer.source.paint(0, frame);
                if (layer.shadow) FadeTowardEdges(picture, border, clear);
                out.DrawOver(picture, 0, 0);
            }
            return out;
        };
        AddRawSheet(std::move(sheet));
    }

    void AddBuilding(const KindEntry& kind) {
        const Model& model = _models.Get(kind.model);
        ItemSprites item{kind.itemId, {}, {}, {}, {}};
        std::vector<int> under;  // ground patch and shadow, shared by every state that stands
        std::vector<ThumbLayer> thumbLayers;
        if (!kind.ground.empty()) {
            Source ground = GroundSource(kind);
            int sheet = AddSheet(kind.key + "/ground", PackGroup::BUILDINGS, ground, 1);
            under.push_back(AddSprite(Id(kind, "ground"), kind.key + " ground patch", kind.gridSize, 0, 0, sheet));
            thumbLayers.push_back({ground});
        }
        // A copy, so that the shadow added next belongs to the standing states; the ruins start
        // from the ground patch alone.
        std::vector<int> standing = under;
        if (kind.shadow) {
            Source shadow = ShadowSource(model);
            int sheet = AddSheet(kind.key + "/shadow", PackGroup::BUILDINGS, shadow, 1);
            standing.push_back(AddSprite(Id(kind, "shadow"), kind.key + " shadow", kind.gridSize, 1, 0, sheet));
            thumbLayers.push_back({shadow, true});
        }
        Source idle = BodySource(model, "idle", std::nullopt, false);
        int idleSheet = AddSheet(kind.key + "/idle", PackGroup::BUILDINGS, idle, model.Fps("idle"));
        int idleId = AddSprite(Id(kind, "idle"), kind.key + " idle", kind.gridSize, 2, kind.order, idleSheet, kind.shift);
        thumbLayers.push_back({idle});
        item.idle = standing;
        // The list runs from the ground up: patch (layer 0), shadow (layer 1), body (layer 2).
        item.idle.push_back(idleId);

        item.attack = standing;
        if (model.HasClip("attack")) {
            Source attack = BodySource(model, "attack", std::nullopt, false);
            int sheet = AddSheet(kind.key + "/attack", PackGroup::BUILDINGS, attack, model.Fps("attack"));
            item.attack.push_back(
                AddSprite(Id(kind, "attack"), kind.key + " attack", kind.gridSize, 2, kind.order, sheet, kind.shift));
        } else {
            item.attack.push_back(idleId);  // defences that only turn to shoot look the same while shooting
        }

        if (!kind.rider.empty()) thumbLayers.push_back({RiderSource(kind)});

        // Ruins bring no shadow: the flag is false here and the standing shadow is not in their
        // list, as it has the shape of the intact building.
        int rubbleSheet = AddSheet(kind.key + "/destroyed", PackGroup::BUILDINGS, RubbleSource(kind, false), 1);
        item.destroyed = under;
        item.destroyed.push_back(
            AddSprite(Id(kind, "destroyed"), kind.key + " ruins", kind.gridSize, 2, kind.order, rubbleSheet));
        _plan.items.push_back(item);
        AddThumbnail(kind, thumbLayers);
    }

    void AddWall(const KindEntry& kind) {
        const Model& model = _models.Get(kind.model);
        // Only a wall's first quad picks its joined variant, so its shadow lives in the same picture.
        Source body = BodySource(model, "idle", std::nullopt, true);
        int sheet = AddSheet(kind.key + "/idle", PackGroup::BUILDINGS, body, 1);
        ItemSprites item{kind.itemId, {}, {}, {}, {}};
        item.idle = {AddSprite(Id(kind, "idle"), kind.key + " segments", kind.gridSize, 2, kind.order, sheet)};
        // Walls do not fight, so both states list the same sprite id.
        item.attack = item.idle;
        int rubble = AddSheet(kind.key + "/destroyed", PackGroup::BUILDINGS, RubbleSource(kind, true), 1);
        item.destroyed = {AddSprite(Id(kind, "destroyed"), kind.key + " ruins", kind.gridSize, 2, kind.order, rubble)};
        _plan.items.push_back(item);

        // AddThumbnail asks for cell 0, and this wrapper answers with variant 3 instead, so a wall
        // model needs at least four variants. The shadow is part of the picture here, so it counts
        // in the fit and is not faded.
        Source corner = body;
        corner.bounds = [body](int) { return body.bounds(3); };
        corner.paint = [body](int, const Frame& frame) { return body.paint(3, frame); };
        AddThumbnail(kind, {{corner}});
    }

    void AddCharacter(const KindEntry& kind) {
        const Model& model = _models.Get(kind.model);
        ItemSprites item{kind.itemId, {}, {}, {}, {}};
        std::vector<int> under;
        std::vector<ThumbLayer> thumbLayers;
        if (kind.shadow) {
            // The name does not contain the kind, so the first character creates the sheet and the
            // others get its index back. Each character still has its own sprite id for it.
            int sheet = AddSheet("Character/shadow", PackGroup::CHARACTERS, BlobSource(), 1);
            under.push_back(AddSprite(Id(kind, "shadow"), kind.key + " shadow", kind.gridSize, 1, 0, sheet));
            thumbLayers.push_back({BlobSource(), true});
        }
        for (const char* clip : {"idle", "walk", "attack"}) {
            if (!model.HasClip(clip)) throw std::runtime_error(kind.model + ": characters need a " + clip + " clip");
            SpriteDef def;
            def.id = Id(kind, clip);
            def.name = kind.key + " " + clip;
            def.gridSize = kind.gridSize;
            def.layer = 2;
            def.order = kind.order;
            // One sprite per clip with five textures, each a sheet of its own: a kind with three
            // clips adds 15 body sheets.
            for (int d = 0; d < 5; ++d) {
                Vec3 facing{kDirections[d].x, 0, kDirections[d].z};
                Source body = BodySource(model, clip, facing, false);
                std::string name = kind.key + "/" + clip + "/" + kDirections[d].name;
                def.textures[d] = {AddSheet(name, PackGroup::CHARACTERS, body, model.Fps(clip)), kind.shift};
                // The clip is a plain character pointer, so it is made a string to compare text
                // and not addresses. The thumbnail shows the idle pose facing the viewer.
                if (std::string(clip) == "idle" && d == 0) thumbLayers.push_back({body});
            }
            _plan.sprites.push_back(def);
            std::vector<int>& list = std::string(clip) == "idle" ? item.idle : std::string(clip) == "walk" ? item.walk : item.attack;
            list = under;
            list.push_back(def.id);
        }
        const Model& fallen = _models.Get(kind.destroyedModel);
        // Named after the fallen model and not the kind, so characters that fall to the same model
        // share one sheet.
        int sheet = AddSheet(kind.destroyedModel + "/idle", PackGroup::CHARACTERS, BodySource(fallen, "idle", std::nullopt, false), 1);
        item.destroyed = under;
        item.destroyed.push_back(AddSprite(Id(kind, "destroyed"), kind.key + " fallen", kind.gridSize, 2, kind.order, sheet,
                                           kind.destroyedShift));
        _plan.items.push_back(item);
        AddThumbnail(kind, thumbLayers);
    }

    const Manifest& _manifest;
    ModelLibrary& _models;
    BakePlan _plan;
    // Sheet name to position in _plan.sheets, the same number that the sprites' textures store.
    std::map<std::string, int> _sheetIndex;
};

// Four decimals keep the JSON short: 1.234567 becomes 1.2346.
double Rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

ordered_json TextureJson(const BakePlan& plan, const TextureRef& ref) {
    ordered_json t;
    // A negative index means no picture for this direction. The entry still gets all its keys, so
    // a reader finds the same shape everywhere.
    if (ref.sheet < 0) {
        t["texture"] = nullptr;
        t["offsetX"] = 0;
        t["offsetY"] = 0;
        t["scale"] = 100;
        t["numberOfColumns"] = 1;
        t["numberOfRows"] = 1;
        t["framesCount"] = 1;
        t["fps"] = 1;
        return t;
    }
    const Sheet& sheet = plan.sheets[size_t(ref.sheet)];
    Placement p = PlacementOf(sheet, ref.shift);
    t["texture"] = sheet.name;
    t["offsetX"] = Rounded(p.offsetX);
    t["offsetY"] = Rounded(p.offsetY);
    t["scale"] = Rounded(p.scale);
    t["numberOfColumns"] = sheet.columns;
    t["numberOfRows"] = sheet.rows;
    t["framesCount"] = sheet.frames;
    t["fps"] = sheet.fps;
    return t;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Packs characters, buildings and interface pictures as separate groups, tallest first.
std::vector<PageSize> Pack(BakePlan& plan, const Manifest& manifest) {
    Packer packer(manifest.pageSize, manifest.pageSize, manifest.padding);
    for (PackGroup group : {PackGroup::CHARACTERS, PackGroup::BUILDINGS, PackGroup::INTERFACE}) {
        // Pointers into plan.sheets, through which the packer's positions reach the plan; the
        // vector must not grow while they are in use.
        std::vector<PackRect*> rects;
        for (Sheet& s : plan.sheets) {
            if (s.group != group) continue;
            s.rect.width = s.Width();
            s.rect.height = s.Height();
            rects.push_back(&s.rect);
        }
        // Taller first, then wider. The sort is stable, so sheets of equal size keep their planned
        // order and the layout repeats from bake to bake.
        std::stable_sort(rects.begin(), rects.end(), [](const PackRect* a, const PackRect* b) {
            return a->height != b->height ? a->height > b->height : a->width > b->width;
        });
        if (!packer.PackGroup(rects)) throw std::runtime_error("a sheet is larger than an atlas page");
        if (group == PackGroup::CHARACTERS) packer.BreakPage();
    }
    return packer.UsedSizes();
}

}  // namespace

Placement PlacementOf(const Sheet& sheet, ScreenShift shift) {
    const Frame& f = sheet.frame;
    Placement p;
    // The frame's width in world units as a percentage of the quad at scale 100, which is 5.6568
    // units wide. A frame of 256 pixels at 100 per unit is 2.56 units, giving a scale of about
    // 45.26.
    p.scale = 100.0 * (f.width / f.pixelsPerUnit) / kQuadWidthFactor;
    // The centre of the frame in offset steps of 0.02209375 units: a centre at 0.5 with no shift
    // gives about 22.63.
    p.offsetX = (f.CentreX() + shift.x) / kOffsetUnit;
    p.offsetY = (f.CentreY() + shift.y) / kOffsetUnit;
    return p;
}

BakePlan PlanBake(const Manifest& manifest, ModelLibrary& models, const std::set<std::string>& onlyKeys) {
    // An empty onlyKeys plans every kind of the three types, while effects and projectiles are
    // added in either case.
    Planner planner(manifest, models);
    // Characters first so that their sheets are packed together.
    for (const char* type : {"character", "building", "wall"})
        for (const KindEntry& kind : manifest.kinds)
            if (kind.type == type && (onlyKeys.empty() || onlyKeys.count(kind.key))) planner.AddKind(kind);
    planner.AddEffects();
    BakePlan plan = planner.Take();
    // Only the sprites are sorted. The sheets have to stay in place, since textures point at them
    // by index.
    std::sort(plan.sprites.begin(), plan.sprites.end(), [](const SpriteDef& a, const SpriteDef& b) { return a.id < b.id; });
    return plan;
}

// Reads the positions that Pack wrote into the sheets, so it gives useful numbers only after
// packing. Page file names must follow the same pattern as in WriteBake.
ordered_json SpriteCollectionJson(const BakePlan& plan, const std::vector<PageSize>& pages) {
    ordered_json doc;
    doc["pages"] = ordered_json::array();
    for (size_t i = 0; i < pages.size(); ++i)
        doc["pages"].push_back(
            {{"file", "sprites/page" + std::to_string(i) + ".pixels"}, {"width", pages[i].width}, {"height", pages[i].height}});
    doc["pictures"] = ordered_json::array();
    for (const Sheet& s : plan.sheets)
        doc["pictures"].push_back({{"name", s.name}, {"page", s.rect.page}, {"x", s.rect.x}, {"y", s.rect.y},
                                   {"width", s.Width()}, {"height", s.Height()}});
    doc["list"] = ordered_json::array();
    for (const SpriteDef& def : plan.sprites) {
        ordered_json d;
        d["id"] = def.id;
        d["name"] = def.name;
        d["gridSize"] = def.gridSize;
        d["renderingLayer"] = def.layer;
        d["renderingOrder"] = def.order;
        for (int i = 0; i < 5; ++i) d[kDirections[i].field] = TextureJson(plan, def.textures[i]);
        doc["list"].push_back(d);
    }
    return doc;
}

// Packs first, then paints and saves the pages, and writes the JSON that describes them last. A
// sheet too large for a page throws from Pack; a file that cannot be written gives a message and
// false.
bool WriteBake(BakePlan& plan, const Manifest& manifest, const std::string& outDir) {
    namespace fs = std::filesystem;
    // Pages of an earlier bake (or format) must not stay beside the new ones: the web page packs the folder.
    fs::remove_all(fs::path(outDir) / "sprites");
    fs::remove_all(fs::path(outDir) / "ground");
    fs::create_directories(fs::path(outDir) / "sprites");
    fs::create_directories(fs::path(outDir) / "ground");

    // Every page as tall as the tallest: a GPU takes each level of a block page whole, and the
    // pages share one texture array, whose layers are that tall anyway. The empty rows below a
    // shorter page's pictures cost nothing on disk.
    const std::vector<PageSize> used = Pack(plan, manifest);
    int tallest = 0;
    // Rounds up to a multiple of 64 without passing the page size: 700 becomes 704.
    for (const PageSize& u : used) tallest = std::max(tallest, std::min(manifest.pageSize, (u.height + 63) / 64 * 64));
    const std::vector<PageSize> pages(used.size(), PageSize{manifest.pageSize, tallest});

    for (size_t page = 0; page < pages.size(); ++page) {
        // One page image exists at a time, which bounds the memory; the price is a walk through
        // all sheets for each page.
        Image image(pages[page].width, pages[page].height);
        for (const Sheet& s : plan.sheets) {
            if (s.rect.page != int(page)) continue;
            for (int cell = 0; cell < s.cells; ++cell) {
                // Cells fill the sheet row by row: with 4 columns, cell 5 lands in column 1 of row
                // 1.
                int col = cell % s.columns, row = cell / s.columns;
                image.Paste(s.paintCell(cell), s.rect.x + col * s.frame.width, s.rect.y + row * s.frame.height);
            }
        }
        // Premultiplied, so transparent pixels carry no colour that filtering could bleed in;
        // BC3 blocks, a quarter of the memory of RGBA where the GPU samples them as they are.
        std::string path = outDir + "/sprites/page" + std::to_string(page) + ".pixels";
        if (!image.SavePixelPage(path, engine::PixelFormat::Bc3)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }

    // The ground stays RGBA (blocks would show on its fine grass), as pixel pages: a start copies
    // them and their mip chains instead of inflating PNGs and halving them.
    bool ok = PaintGrassTexture(manifest.grassSize, 7).SavePixelPage(outDir + "/ground/grass.pixels", engine::PixelFormat::Rgba8) &&
              PaintBorderTexture(manifest.grassSize, manifest.grassSize / 4, 7)
                  .SavePixelPage(outDir + "/ground/border.pixels", engine::PixelFormat::Rgba8) &&
              WriteText(outDir + "/SpriteCollection.json", SpriteCollectionJson(plan, pages).dump(2) + "\n");
    // The chain above stops at its first failure, so the JSON is not written when a ground picture
    // could not be saved.
    if (!ok) std::fprintf(stderr, "cannot write into %s\n", outDir.c_str());
    return ok;
}

}  // namespace spritebaker
