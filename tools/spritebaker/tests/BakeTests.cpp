// The bake as the game sees it: Gridhold's shipped manifest and catalogue agree, every
// character is drawn in all directions, pictures land where the game's quad formulas put them,
// bakes are byte-for-byte repeatable, and linking touches only the sprite fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "Baker.h"
#include "CatalogueLinker.h"
#include "engine/PixelPage.h"

namespace spritebaker {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// A file that can't be opened makes the parser throw, which fails the calling test.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Binary mode keeps line endings as they are on disk, so a comparison covers the real bytes. A
// file that can't be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plans the shipped art once per test process (planning builds meshes but paints nothing).
class ShippedArt : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the shared art lives in static
    // pointers filled here once. PlanBake gets no list of kinds, unlike the narrower bakes in
    // BakeOutput.
    static void SetUpTestSuite() {
        manifest = new Manifest(Manifest::Load(std::string(GRIDHOLD_ART_DIR) + "/manifest.json"));
        models = new ModelLibrary(GRIDHOLD_ART_DIR);
        plan = new BakePlan(PlanBake(*manifest, *models));
    }
    // Deletion runs in reverse order of creation, so the plan goes before the library and manifest
    // it was made from.
    static void TearDownTestSuite() {
        delete plan;
        delete models;
        delete manifest;
    }
    // The result points into the shared plan, so it stays valid until the suite is torn down. An
    // unknown id gives null, which callers use to detect a sprite that is listed but not defined.
    static const SpriteDef* Sprite(int id) {
        for (const SpriteDef& s : plan->sprites)
            if (s.id == id) return &s;
        return nullptr;
    }
    static const ItemSprites* Item(int itemId) {
        for (const ItemSprites& i : plan->items)
            if (i.itemId == itemId) return &i;
        return nullptr;
    }

    static Manifest* manifest;
    static ModelLibrary* models;
    static BakePlan* plan;
};
Manifest* ShippedArt::manifest = nullptr;
ModelLibrary* ShippedArt::models = nullptr;
BakePlan* ShippedArt::plan = nullptr;

// Both ends of the range are allowed: 100 and 998 pass, 99 and 999 fail. The set's insert reports
// false for an id it already holds, which exposes a repeat.
TEST_F(ShippedArt, SpriteIdsAreUniqueAndInTheCatalogueRange) {
    std::set<int> seen;
    for (const SpriteDef& s : plan->sprites) {
        EXPECT_TRUE(seen.insert(s.id).second) << "sprite id " << s.id << " is used twice";
        EXPECT_GE(s.id, 100);
        EXPECT_LE(s.id, 998);
    }
}

// The loop starts from the catalogue and not from the plan, so an item that has no art at all is
// found too. A missing item ends the test at once because the lines after it follow the pointer.
TEST_F(ShippedArt, EveryCatalogueItemIsDrawnInEveryState) {
    json catalogue = ReadJson(GRIDHOLD_CATALOGUE);
    for (const json& item : catalogue.at("list")) {
        int id = item.at("id").get<int>();
        const ItemSprites* sprites = Item(id);
        ASSERT_NE(sprites, nullptr) << "no art for item " << id;
        EXPECT_FALSE(sprites->idle.empty()) << id;
        EXPECT_FALSE(sprites->destroyed.empty()) << id;
        EXPECT_FALSE(sprites->attack.empty()) << id << ": defences shoot and builders work in ATTACK";
        // Items that aren't characters may have an empty walk list.
        if (item.at("configuration").at("isCharacter").get<bool>()) {
            EXPECT_FALSE(sprites->walk.empty()) << id;
        }
        // Filled lists aren't enough: each id in them must also lead to a sprite in the plan. An
        // empty walk list simply adds no checks.
        for (const auto* list : {&sprites->idle, &sprites->walk, &sprites->attack, &sprites->destroyed})
            for (int spriteId : *list) EXPECT_NE(Sprite(spriteId), nullptr) << "item " << id << " lists " << spriteId;
        const KindEntry* kind = manifest->Find(id);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->gridSize, item.at("gridSize").get<int>()) << "pictures are drawn for the item's footprint";
    }
}

TEST_F(ShippedArt, CharactersHaveAllFiveDirectionsAndLongEnoughCycles) {
    for (const KindEntry& kind : manifest->kinds) {
        if (kind.type != "character") continue;
        for (const char* role : {"idle", "walk", "attack"}) {
            const SpriteDef* sprite = Sprite(kind.ids.at(role));
            ASSERT_NE(sprite, nullptr);
            for (int d = 0; d < 5; ++d) {
                // A negative index means that no picture exists for this direction. This must be
                // ruled out before the cast below, which would turn -1 into a huge index.
                ASSERT_GE(sprite->textures[d].sheet, 0) << kind.key << " " << role << " direction " << d;
                const Sheet& sheet = plan->sheets[size_t(sprite->textures[d].sheet)];
                // Idle is exempt from the six-frame minimum; the builder's idle cycle has its own
                // test with a minimum of four.
                if (std::string(role) != "idle") {
                    EXPECT_GE(sheet.frames, 6) << sheet.name;
                }
            }
        }
    }
}

// Pixels that differ clearly between two cells of one sheet (same size, same frame).
int DifferingPixels(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            Rgba p = a.Get(x, y), q = b.Get(x, y);
            // Colours are weighted by alpha, so a change of colour under fully transparent pixels
            // counts for nothing. The largest channel difference decides: white going from alpha
            // 0.5 to 0.65 differs by 0.15 and counts, while 0.5 to 0.58 gives 0.08 and doesn't.
            double d = std::max({std::abs(p.r * p.a - q.r * q.a), std::abs(p.g * p.a - q.g * q.a),
                                 std::abs(p.b * p.a - q.b * q.a), std::abs(p.a - q.a)});
            differing += d > 0.1;
        }
    return differing;
}

// A builder waiting at its hut breathes: in every direction its idle sheet is a cycle of frames in
// which each frame moves on from the one before, and the last leads back into the first no more
// abruptly than any other step.
TEST_F(ShippedArt, IdleBuildersBreatheInALoopingCycle) {
    const KindEntry* builder = nullptr;
    for (const KindEntry& k : manifest->kinds)
        if (k.key == "Builder") builder = &k;
    ASSERT_NE(builder, nullptr);
    const SpriteDef* idle = Sprite(builder->ids.at("idle"));
    ASSERT_NE(idle, nullptr);
    for (int d = 0; d < 5; ++d) {
        const Sheet& sheet = plan->sheets[size_t(idle->textures[d].sheet)];
        ASSERT_GE(sheet.frames, 4) << sheet.name;
        // Each cell must be a frame of the one cycle, so painting cells 0 to frames - 1 below
        // covers the whole sheet.
        EXPECT_EQ(sheet.frames, sheet.cells) << sheet.name;
        EXPECT_GE(sheet.fps, 2) << sheet.name;
        // Frames divided by frames per second is the length of the cycle in seconds: 6 frames at 2
        // fps take 3 s and pass, 7 take 3.5 s and fail.
        EXPECT_LE(double(sheet.frames) / sheet.fps, 3.0) << sheet.name << ": a breath, not a pose";
        std::vector<Image> frames;
        // Planning paints nothing, so the cells are painted here. They are kept because each frame
        // is compared with both of its neighbours.
        for (int f = 0; f < sheet.frames; ++f) frames.push_back(sheet.paintCell(f));
        int largestStep = 0;
        for (int f = 1; f < sheet.frames; ++f) {
            int step = DifferingPixels(frames[size_t(f - 1)], frames[size_t(f)]);
            EXPECT_GT(step, 0) << sheet.name << ": frame " << f << " repeats the one before";
            largestStep = std::max(largestStep, step);
        }
        EXPECT_GT(largestStep, 0);
        // The step from the last frame to the first may change up to one and a half times as many
        // pixels as the largest step inside the cycle. If that step is 40 pixels, 60 still passes
        // and 61 fails.
        EXPECT_LE(DifferingPixels(frames.back(), frames.front()), largestStep * 3 / 2)
            << sheet.name << ": the cycle jumps where it loops";
    }
}

TEST_F(ShippedArt, WallSheetHoldsFourStillVariants) {
    const KindEntry* wall = nullptr;
    for (const KindEntry& k : manifest->kinds)
        if (k.type == "wall") wall = &k;
    ASSERT_NE(wall, nullptr);
    const Sheet& sheet = plan->sheets[size_t(Sprite(wall->ids.at("idle"))->textures[0].sheet)];
    // The grid size and the cell count are checked separately, so a 2 by 2 sheet with an unused
    // cell would fail.
    EXPECT_EQ(sheet.columns * sheet.rows, 4);
    EXPECT_EQ(sheet.cells, 4);
    EXPECT_EQ(sheet.frames, 1) << "the game picks the wall's cell; it must not animate";
    EXPECT_EQ(Item(wall->itemId)->idle.size(), 1u) << "the variant is set on the wall's first quad";
}

// Only buildings with a ground patch are held to this. Position in the idle list must equal the
// layer: patch at 0, shadow at 1, body at 2. The size is asserted first so that the three indexes
// exist.
TEST_F(ShippedArt, BuildingsStackGroundPatchShadowAndBodyInLayerOrder) {
    for (const KindEntry& kind : manifest->kinds) {
        if (kind.type != "building" || kind.ground.empty()) continue;
        const std::vector<int>& idle = Item(kind.itemId)->idle;
        ASSERT_EQ(idle.size(), 3u) << kind.key;
        EXPECT_EQ(Sprite(idle[0])->layer, 0) << kind.key;
        EXPECT_EQ(Sprite(idle[1])->layer, 1) << kind.key;
        EXPECT_EQ(Sprite(idle[2])->layer, 2) << kind.key;
    }
}

TEST_F(ShippedArt, SharedPicturesKeepOneLayerAndOrder) {
    // The game keeps one material per picture, so every sprite showing it must agree on its queue.
    std::map<int, int> queueOfSheet;
    // The first sprite that shows a picture sets its queue, since emplace leaves an existing entry
    // alone and returns it. Later users are compared with that entry. Layer 2 with order 5 gives
    // 3000 + 200 + 5 = 3205, so a sprite that shows the same picture in layer 1 would fail.
    for (const SpriteDef& s : plan->sprites)
        for (const TextureRef& t : s.textures) {
            // A direction without a picture has no material to agree on.
            if (t.sheet < 0) continue;
            int queue = 3000 + 100 * s.layer + s.order;
            auto [it, fresh] = queueOfSheet.emplace(t.sheet, queue);
            EXPECT_EQ(it->second, queue) << plan->sheets[size_t(t.sheet)].name;
        }
}

// The upper left corner of a frame in world units, with y pointing up, and the frame's size in
// pixels.
struct PlacementCase {
    double left, top;
    int width, height;
};

TEST(Placement, GameQuadFormulasReproduceTheDrawnFrame) {
    const PlacementCase cases[] = {{-2.1, 3.4, 340, 420}, {-0.6, 1.5, 90, 130}, {0.05, -0.2, 64, 48}};
    for (int grid : {1, 3, 4}) {
        for (const PlacementCase& c : cases) {
            Sheet sheet;
            // At 80 pixels per world unit, the first case is 340 / 80 = 4.25 units wide and 420 /
            // 80 = 5.25 high.
            sheet.frame = {c.left, c.top, 80, c.width, c.height};
            // Two columns make the sheet's proportions differ from those of one cell, so a
            // placement that confused the two would be caught.
            sheet.columns = 2;
            sheet.rows = 1;
            // The placement is computed without the grid size. The results must still match for
            // all three grids, because the item's and the sprite's grid sizes cancel out below.
            Placement p = PlacementOf(sheet, {});
            // What the game does with the texture entry for an item whose grid size equals the sprite's.
            double n = grid, g = grid;
            // For the first case the width must come out as 4.25, so the scale has to be 4.25 *
            // 100 / (1.4142 * 4), about 75.13.
            double width = 1.4142 * 4 * p.scale / 100 / g * n;
            // The sheet is two cells wide, so its height-to-width ratio is half that of a cell;
            // multiplying by columns over rows restores it. In the first case, 420 / 680 * 2
            // equals 420 / 340.
            double height = width * (double(sheet.Height()) / sheet.Width()) * (double(sheet.columns) / sheet.rows);
            // Offsets place the centre of the quad, not its corner. In the first case the centre
            // lies at x = -2.1 + 2.125 = 0.025 and y = 3.4 - 2.625 = 0.775.
            double centreX = p.offsetX * 0.0055234375 * 4 / g * n, centreY = p.offsetY * 0.0055234375 * 4 / g * n;
            EXPECT_NEAR(centreX - width / 2, c.left, 1e-9);
            EXPECT_NEAR(centreY + height / 2, c.top, 1e-9);
            EXPECT_NEAR(width, c.width / 80.0, 1e-9);
            EXPECT_NEAR(height, c.height / 80.0, 1e-9);
        }
    }
}

class BakeOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's
        // directories. Whatever an earlier process with the same id left behind is removed before
        // the test starts.
        root = fs::temp_directory_path() / ("gridhold-bake-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Bakes a few kinds that cover every kind of picture (wall variants, a character, a building).
    fs::path Bake(const std::string& name) {
        // Manifest, models and plan are loaded anew on each call, so two bakes in one test share
        // no objects and the comparison between them means something.
        Manifest manifest = Manifest::Load(std::string(GRIDHOLD_ART_DIR) + "/manifest.json");
        ModelLibrary models(GRIDHOLD_ART_DIR);
        BakePlan plan = PlanBake(manifest, models, {"Wall", "Builder", "Spikes"});
        fs::path out = root / name;
        // The ASSERT macros return without a value and can't be used in a function that returns a
        // path, so a failed bake is recorded and the caller goes on.
        EXPECT_TRUE(WriteBake(plan, manifest, out.string()));
        return out;
    }

    fs::path root;
};

TEST_F(BakeOutput, TwoBakesAreByteIdentical) {
    fs::path a = Bake("a"), b = Bake("b");
    std::vector<fs::path> files;
    // Paths are stored relative to the first bake so that the same name can be opened under both
    // directories.
    for (const auto& entry : fs::recursive_directory_iterator(a))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), a));
    ASSERT_GE(files.size(), 4u);  // at least a page, the catalogue and both ground textures
    // A file absent from the second bake reads as empty and so differs from any file with content.
    for (const fs::path& f : files) EXPECT_EQ(ReadBytes(a / f), ReadBytes(b / f)) << f;
}

TEST_F(BakeOutput, PagesAreBlockPagesOfOneSizeWithTheirWholeChain) {
    fs::path out = Bake("e");
    json doc = ReadJson((out / "SpriteCollection.json").string());
    for (const json& page : doc.at("pages")) {
        std::string why;
        std::optional<engine::PixelPage> file = engine::PixelPage::Decode(ReadBytes(out / page.at("file").get<std::string>()), why);
        // The checks below dereference the result, so a page that fails to decode must end the
        // test here, with the decoder's reason.
        ASSERT_TRUE(file) << why;
        EXPECT_EQ(file->format, engine::PixelFormat::Bc3);
        EXPECT_EQ(file->width(), page.at("width").get<int>());
        EXPECT_EQ(file->height(), page.at("height").get<int>());
        EXPECT_EQ(file->height(), doc["pages"][0]["height"].get<int>()) << "one texture array takes each level whole";
        EXPECT_EQ(file->levels.size(), static_cast<size_t>(engine::PixelPages::LevelCount(file->width(), file->height())));
    }
}

TEST_F(BakeOutput, PicturesLieInsideTheirPagesWithoutOverlap) {
    fs::path out = Bake("c");
    json doc = ReadJson((out / "SpriteCollection.json").string());
    const json& pages = doc.at("pages");
    const json& pictures = doc.at("pictures");
    for (const json& page : pages) {
        EXPECT_LE(page.at("width").get<int>(), 2048);
        EXPECT_LE(page.at("height").get<int>(), 2048);
        EXPECT_TRUE(fs::exists(out / page.at("file").get<std::string>()));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        const json& p = pictures[i];
        const json& page = pages.at(p.at("page").get<size_t>());
        int x = p["x"], y = p["y"], w = p["width"], h = p["height"];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, page["width"].get<int>()) << p["name"];
        EXPECT_LE(y + h, page["height"].get<int>()) << p["name"];
        // Starting at i + 1 visits each pair once and never compares a picture with itself. Pairs
        // on different pages can't overlap and are skipped.
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const json& q = pictures[j];
            if (q["page"] != p["page"]) continue;
            int qx = q["x"], qy = q["y"], qw = q["width"], qh = q["height"];
            // At least 8 pixels must separate two pictures along one axis. A picture at x = 0 that
            // is 100 wide allows a neighbour at x = 108, but one at 107 passes only if the two are
            // far enough apart vertically.
            bool apart = x + w + 8 <= qx || qx + qw + 8 <= x || y + h + 8 <= qy || qy + qh + 8 <= y;
            EXPECT_TRUE(apart) << p["name"] << " and " << q["name"];
        }
    }
    // The five directions of each sprite must have an entry with exactly eight fields.
    for (const json& sprite : doc.at("list"))
        for (const char* field : {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"})
            EXPECT_EQ(sprite.at(field).size(), 8u) << sprite["id"] << " " << field;
}

TEST_F(BakeOutput, EveryCellKeepsATransparentMargin) {
    fs::path out = Bake("d");
    json doc = ReadJson((out / "SpriteCollection.json").string());
    std::map<std::string, json> entries;
    // Maps a picture's name to an entry that shows it, to learn its grid. A name not found here
    // counts as a single cell, so only its outer border is checked.
    for (const json& sprite : doc["list"]) entries[sprite["bottomTexture"]["texture"]] = sprite["bottomTexture"];
    int checked = 0;
    for (const json& p : doc["pictures"]) {
        std::string name = p["name"];
        Image page = Image::LoadPixelPage((out / doc["pages"][p["page"].get<size_t>()]["file"].get<std::string>()).string());
        // Sheets are cut into their cells; thumbnails and effect pictures are single cells.
        int cols = entries.count(name) ? entries[name]["numberOfColumns"].get<int>() : 1;
        int rows = entries.count(name) ? entries[name]["numberOfRows"].get<int>() : 1;
        int cw = p["width"].get<int>() / cols, ch = p["height"].get<int>() / rows;
        for (int cell = 0; cell < cols * rows; ++cell) {
            // Cells are numbered row by row: in a sheet with 4 columns, cell 5 is column 1 of row
            // 1.
            int x0 = p["x"].get<int>() + (cell % cols) * cw, y0 = p["y"].get<int>() + (cell / cols) * ch;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    // Four clear pixels on each side leave at least eight between the drawings in
                    // neighbouring cells, which gives texture filtering room before it mixes one
                    // into the other.
                    bool border = x < 4 || y < 4 || x >= cw - 4 || y >= ch - 4;
                    if (border) {
                        // Stopping at the first stray pixel gives one clear message in place of
                        // one for each pixel on the border.
                        ASSERT_EQ(page.Get(x0 + x, y0 + y).a, 0.0) << name << " cell " << cell;
                    }
                }
        }
        ++checked;
    }
    // Without a minimum count, an empty picture list would pass without checking a single pixel.
    EXPECT_GE(checked, 12);  // sheets, thumbnails and the five effects
}

// The ordered JSON type matters here: the plain one sorts its keys, which would hide any change in
// their order.
TEST(CatalogueLinker, WritesOnlySpriteListsAndThumbnails) {
    ordered_json catalogue = ordered_json::parse(R"({"list": [
      {"id": 7666, "name": "Wall", "thumb": "", "gridSize": 1, "configuration": {"buildTime": 5},
       "idleSprites": [1], "walkSprites": [], "attackSprites": [], "destroyedSprites": []},
      {"id": 1234, "name": "Other", "thumb": "x", "gridSize": 2, "configuration": {},
       "idleSprites": [9], "walkSprites": [], "attackSprites": [], "destroyedSprites": []}]})");
    BakePlan plan;
    // The lists are idle, walk, attack and destroyed, in that order. The plan knows only item
    // 7666, so one of the two catalogue items is linked and the call returns 1.
    plan.items.push_back({7666, {260}, {}, {260}, {261}});
    EXPECT_EQ(LinkCatalogue(catalogue, plan), 1);
    const ordered_json& wall = catalogue["list"][0];
    EXPECT_EQ(wall["idleSprites"], ordered_json::array({260}));
    EXPECT_EQ(wall["attackSprites"], ordered_json::array({260}));
    EXPECT_EQ(wall["destroyedSprites"], ordered_json::array({261}));
    EXPECT_EQ(wall["thumb"], "thumb/7666");
    EXPECT_EQ(wall["configuration"]["buildTime"], 5);
    std::vector<std::string> keys;
    // Fields must keep their places, with none added or lost, so that linking rewrites values
    // without reshuffling the catalogue.
    for (auto& [key, value] : wall.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "thumb", "gridSize", "configuration", "idleSprites",
                                              "walkSprites", "attackSprites", "destroyedSprites"}));
    // Item 1234 has no entry in the plan and must keep both its old sprite list and its thumbnail.
    EXPECT_EQ(catalogue["list"][1]["idleSprites"], ordered_json::array({9}));
    EXPECT_EQ(catalogue["list"][1]["thumb"], "x");
}

}  // namespace
}  // namespace spritebaker
