// The sprite catalogue: the direction table and its fallback, the material cache and its render
// queue rule, the editing operations, and loading the asset with its atlas pages and pictures.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "catalogue/SpriteCollection.h"
#include "catalogue/Sprites.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "unit/common/TempDir.h"

using namespace gridhold;
using Common::Direction;
using Common::RenderingLayer;
using Entry = SpriteCollection::TextureData SpriteCollection::SpriteData::*;

namespace {

// Exercises the sprite catalogue from single definitions up to whole asset files. The first tests
// build definitions in memory from small pictures on one shared page and check direction lookup,
// the material cache and the editing operations. The load tests write a catalogue into a temporary
// asset folder, call the loader and look at the registry and the captured log. Registry, materials
// and asset folder are shared by the whole process, so tests that replace them put them back or
// compare against a count taken beforehand.
const engine::Picture* TestPicture(const std::string& name) {
    // Static, so the page is built on the first call only and stays alive afterwards; a picture
    // refers to its page through a pointer.
    static engine::Texture page = [] {
        engine::Texture t;
        t.name = "test/sprites page";
        t.width = t.height = 256;
        return t;
    }();
    return engine::Pictures::Add(engine::Picture::InPage("test/" + name, page, 0, 0, 32, 32));
}

// A sprite whose entries named in `withPicture` have a picture of their own.
SpriteCollection::SpriteData SpriteWith(std::set<std::string> withPicture) {
    SpriteCollection::SpriteData sprite;
    const std::map<std::string, Entry> entries = {{"bottom", &SpriteCollection::SpriteData::bottomTexture},
                                                  {"bottomRight", &SpriteCollection::SpriteData::bottomRightTexture},
                                                  {"right", &SpriteCollection::SpriteData::rightTexture},
                                                  {"topRight", &SpriteCollection::SpriteData::topRightTexture},
                                                  {"top", &SpriteCollection::SpriteData::topTexture}};
    // The pointer to member picks the entry on this particular sprite. Entries not named keep a
    // null texture, which is what triggers the fallback, and a name outside the table is silently
    // ignored.
    for (const auto& [name, member] : entries)
        if (withPicture.contains(name)) (sprite.*member).texture = TestPicture(name);
    return sprite;
}

TEST(SpriteDataTest, EightDirectionsShareFivePicturesLeftOnesTheirMirrorImages) {
    const SpriteCollection::SpriteData sprite = SpriteWith({"bottom", "bottomRight", "right", "topRight", "top"});
    const std::pair<Direction, const SpriteCollection::TextureData*> table[] = {
        {Direction::BOTTOM, &sprite.bottomTexture},         {Direction::BOTTOM_RIGHT, &sprite.bottomRightTexture},
        {Direction::RIGHT, &sprite.rightTexture},           {Direction::TOP_RIGHT, &sprite.topRightTexture},
        {Direction::TOP, &sprite.topTexture},               {Direction::TOP_LEFT, &sprite.topRightTexture},
        {Direction::LEFT, &sprite.rightTexture},            {Direction::BOTTOM_LEFT, &sprite.bottomRightTexture},
    };
    // Addresses are compared, not contents, so LEFT has to return the very entry that RIGHT uses
    // and not an equal copy.
    for (const auto& [direction, entry] : table) EXPECT_EQ(&sprite.GetTextureData(direction), entry) << ToString(direction);
}

TEST(SpriteDataTest, AnEntryWithoutAPictureFallsBackToTheBottomOneEvenWithoutPicture) {
    struct Case {
        std::set<std::string> pictures;
        Direction direction;
        Entry expected;
    };
    // The mirror is resolved before the fallback: LEFT maps to the right entry, and only if that
    // has no picture does it become the bottom one. With only a top picture, TOP_RIGHT still
    // yields the empty bottom entry, not the neighbouring top one, so callers can receive an entry
    // whose texture is null.
    const Case cases[] = {
        {{"bottom", "right"}, Direction::LEFT, &SpriteCollection::SpriteData::rightTexture},
        {{"bottom"}, Direction::LEFT, &SpriteCollection::SpriteData::bottomTexture},
        {{}, Direction::BOTTOM, &SpriteCollection::SpriteData::bottomTexture},
        {{"top"}, Direction::TOP_RIGHT, &SpriteCollection::SpriteData::bottomTexture},
        {{"top"}, Direction::TOP, &SpriteCollection::SpriteData::topTexture},
    };
    for (const Case& c : cases) {
        SpriteCollection::SpriteData sprite = SpriteWith(c.pictures);
        EXPECT_EQ(&sprite.GetTextureData(c.direction), &(sprite.*c.expected)) << ToString(c.direction);
    }
}

TEST(SpriteDataTest, EntriesPointAtTheirOwnDefinitionAlsoInCopies) {
    SpriteCollection collection;
    for (int i = 0; i < 20; ++i) collection.AddNewSprite();  // the list grows and moves its definitions
    // A plain member-wise copy would leave each parent pointing into the first collection. Both
    // lists are checked, so growing and copying must each set the pointers again.
    SpriteCollection copy = collection;
    for (const SpriteCollection* c : {&collection, &copy})
        for (const SpriteCollection::SpriteData& s : c->list) {
            EXPECT_EQ(s.bottomTexture.parent, &s);
            EXPECT_EQ(s.topTexture.parent, &s);
            EXPECT_EQ(s.rightTexture.parent, &s);
        }
}

TEST(SpriteMaterialCacheTest, OneMaterialPerPictureAndTheLastRequestSetsItsQueue) {
    const engine::Picture* shared = TestPicture("shared");
    // The cache outlives a single test, so only the difference from this count says something
    // about the shared picture.
    std::size_t before = Sprites::materialCount();
    engine::Material* first = Sprites::GetTextureMaterial(shared, RenderingLayer::SHADOW, 2);
    // The queue is 3000 + 100 * layer + order: the shadow layer is 1 and the order 2, which gives
    // 3000 + 100 + 2 = 3102.
    EXPECT_EQ(first->renderQueue, 3102);
    // The picture alone is the cache key. Asking again with another layer changes the queue of the
    // one material, so whoever still holds the first pointer now sees 3200 as well.
    engine::Material* second = Sprites::GetTextureMaterial(shared, RenderingLayer::SPRITE, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->renderQueue, 3200);
    EXPECT_EQ(second->mainTexture, shared);
    EXPECT_EQ(Sprites::materialCount(), before + 1);

    struct Case {
        RenderingLayer layer;
        int order, queue;
    };
    const Case cases[] = {{RenderingLayer::GROUND, 0, 3000}, {RenderingLayer::GROUND, 7, 3007},
                          {RenderingLayer::SHADOW, 0, 3100}, {RenderingLayer::SPRITE, 3, 3203}};
    for (const Case& c : cases) {
        // Each case uses a picture of its own, named after its queue, so no case gets a material
        // that another one has already set.
        engine::Material* m = Sprites::GetTextureMaterial(TestPicture("queue" + std::to_string(c.queue)), c.layer, c.order);
        EXPECT_EQ(m->renderQueue, c.queue);
    }
    EXPECT_NE(Sprites::GetTextureMaterial(TestPicture("other"), RenderingLayer::SPRITE, 0), first);
}

TEST(SpriteMaterialCacheTest, NewMaterialsCopyTheRenderQuadMaterial) {
    engine::Material base("base", nullptr, 3000);
    // A half transparent colour differs from a plain white one, so the check below can tell a
    // copied base from a default material.
    base.color = {1, 1, 1, 0.5f};
    Sprites::SetRenderQuadMaterial(base);
    engine::Material* m = Sprites::GetTextureMaterial(TestPicture("copied"), RenderingLayer::SPRITE, 1);
    EXPECT_EQ(m->color, base.color);
    EXPECT_EQ(m->mainTexture, TestPicture("copied"));
    // The base material is shared state; without this reset, materials created by later tests
    // would be half transparent.
    Sprites::SetRenderQuadMaterial(engine::Material("RenderQuadMaterial", nullptr, 3000));
}

TEST(SpriteCollectionTest, EditingOperations) {
    engine::Random::InitState(5);
    SpriteCollection collection;
    std::set<int> ids;
    for (int i = 0; i < 50; ++i) {
        SpriteCollection::SpriteData* sprite = collection.AddNewSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_GE(sprite->id, 100);
        EXPECT_LE(sprite->id, 998);
        // The set's insert reports false for an id it already holds. There are 899 ids from 100 to
        // 998, so 50 sprites leave plenty free.
        EXPECT_TRUE(ids.insert(sprite->id).second) << "ids are unique";
        EXPECT_EQ(sprite->name, "New Sprite");
        EXPECT_EQ(sprite->gridSize, 4);
        EXPECT_EQ(sprite->topTexture.scale, 100);
        EXPECT_EQ(sprite->topTexture.texture, nullptr);
    }
    int firstId = collection.list.front().id, secondId = collection.list[1].id;
    EXPECT_EQ(collection.GetSprite(secondId), &collection.list[1]);
    // Position 1 is list[0], so the sprite that was second moves to the front.
    EXPECT_TRUE(collection.RemoveSprite(1)) << "a position counted from 1, not an id";
    EXPECT_EQ(collection.GetSprite(firstId), nullptr);
    EXPECT_EQ(collection.list.front().id, secondId);
    EXPECT_FALSE(collection.RemoveSprite(0));
    // After the removal 49 sprites are left, which makes 50 the first position past the end.
    EXPECT_FALSE(collection.RemoveSprite(50));

    SpriteCollection full;
    // Fills every id the generator may hand out, so the next request has to report failure with -1
    // and a null sprite instead of searching forever.
    for (int id = 100; id <= 998; ++id) full.list.emplace_back().id = id;
    EXPECT_EQ(full._GetUnusedId(), -1);
    EXPECT_EQ(full.AddNewSprite(), nullptr);
    // Position p holds id 99 + p, so id 500 sits at position 401. As the only free id, it is the
    // only possible answer whatever the random state.
    full.RemoveSprite(500 - 99);  // frees id 500
    EXPECT_EQ(full._GetUnusedId(), 500);
}

class SpritesLoadTest : public ::testing::Test {
protected:
    // The old folder is remembered before it is replaced, since TearDown needs it to go back.
    void SetUp() override {
        previousFolder = engine::Resources::assetFolder();
        engine::Resources::SetAssetFolder(assets.path());
    }
    // The folder has to be restored before the reload, or the loader would read the temporary
    // catalogue again.
    void TearDown() override {
        engine::Resources::SetAssetFolder(previousFolder);
        Sprites::LoadSprites();  // back to the shipped catalogue for the tests after this one
    }
    // An ASSERT leaves only the function it stands in, so after a failed write the calling test
    // still goes on with whatever the folder holds.
    void WriteCatalogue(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAllText(assets / "SpriteCollection.json", text)); }

    test::TempDir assets;
    std::string previousFolder;
};

// Read ahead (while the window is made), the catalogue is the next load's, once.
TEST_F(SpritesLoadTest, ACatalogueReadAheadIsTheNextLoadsOnly) {
    WriteCatalogue(R"({"list": [{"id": 401, "name": "ahead"}]})");
    Sprites::ReadAhead();
    Sprites::LoadSprites();
    ASSERT_NE(Sprites::GetSprite(401), nullptr);
    EXPECT_EQ(Sprites::GetSprite(401)->name, "ahead");
    // The file changes after the first load. If the read-ahead text were kept, the second load
    // would bring back 401; it must read the disk and replace the registry.
    WriteCatalogue(R"({"list": [{"id": 402, "name": "later"}]})");
    Sprites::LoadSprites();
    EXPECT_EQ(Sprites::GetSprite(401), nullptr);
    ASSERT_NE(Sprites::GetSprite(402), nullptr);

    WriteCatalogue("[1, 2");
    Sprites::ReadAhead();
    // The capture starts after ReadAhead, so the messages expected here have to come from
    // LoadSprites: a broken file found early is reported only when it is loaded.
    engine::LogCapture log;
    Sprites::LoadSprites();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteCollection is missing! please go to 'Windows/Item Editor'"));
    ASSERT_FALSE(log.lines().empty());
    // rfind with position 0 tests for a prefix. The reason has to be the first line logged, ahead
    // of the general message.
    EXPECT_EQ(log.lines()[0].text.rfind("SpriteCollection cannot be read: ", 0), 0u) << "with the parser's reason";
    EXPECT_EQ(Sprites::GetSprite(402), nullptr);
}

TEST_F(SpritesLoadTest, MissingCatalogueLogsAndLeavesTheRegistryEmpty) {
    engine::LogCapture log;
    Sprites::LoadSprites();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteCollection is missing! please go to 'Windows/Item Editor'"));
    EXPECT_EQ(Sprites::GetSprite(102), nullptr);
}

TEST_F(SpritesLoadTest, LoadsDefinitionsAndTheirPicturesFromTheAtlas) {
    // Neither page file is written to the folder. The load works from the sizes given here, which
    // is why the pages can stay deferred.
    WriteCatalogue(R"({
      "pages": [{"file": "fixture/page0.png", "width": 512, "height": 256},
                {"file": "fixture/page1.png", "width": 128, "height": 128}],
      "pictures": [{"name": "Fixture/idle", "page": 0, "x": 128, "y": 64, "width": 256, "height": 128},
                   {"name": "Fixture/walk", "page": 1, "x": 0, "y": 0, "width": 128, "height": 128}],
      "list": [
        {"id": 301, "name": "fixture idle", "gridSize": 2, "renderingLayer": 2, "renderingOrder": 1,
         "bottomTexture": {"texture": "Fixture/idle", "offsetX": 3.5, "offsetY": -2, "scale": 50,
                           "numberOfColumns": 2, "numberOfRows": 1, "framesCount": 2, "fps": 8},
         "rightTexture": {"texture": "Fixture/walk"},
         "topTexture": {"texture": "Fixture/none"}},
        {"id": 302, "name": "second"}
      ]})");
    engine::LogCapture log;
    Sprites::LoadSprites();
    const SpriteCollection::SpriteData* sprite = Sprites::GetSprite(301);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->gridSize, 2);
    EXPECT_EQ(sprite->renderingLayer, RenderingLayer::SPRITE);
    EXPECT_EQ(sprite->renderingOrder, 1);
    const SpriteCollection::TextureData& bottom = sprite->bottomTexture;
    EXPECT_EQ(bottom.parent, sprite);
    ASSERT_NE(bottom.texture, nullptr);
    EXPECT_EQ(bottom.texture->width, 256);
    EXPECT_EQ(bottom.texture->page->name, "fixture/page0.png");
    EXPECT_TRUE(bottom.texture->page->deferred) << "the page is read only when a window draws it";
    // The rectangle is divided by the page size: x runs from 128 / 512 = 0.25 to (128 + 256) / 512
    // = 0.75, and y from 64 / 256 = 0.25 to (64 + 128) / 256 = 0.75.
    EXPECT_EQ(bottom.texture->uvMin, (engine::Vector2{0.25f, 0.25f}));
    EXPECT_EQ(bottom.texture->uvMax, (engine::Vector2{0.75f, 0.75f}));
    EXPECT_FLOAT_EQ(bottom.offsetX, 3.5f);
    EXPECT_FLOAT_EQ(bottom.scale, 50);
    EXPECT_EQ(bottom.numberOfColumns, 2);
    EXPECT_EQ(bottom.framesCount, 2);
    EXPECT_EQ(bottom.fps, 8);
    EXPECT_EQ(sprite->rightTexture.texture->page->name, "fixture/page1.png");
    // An unknown picture name costs only that entry: the sprite stays in the registry, the error
    // names it, and TOP falls back to the bottom picture.
    EXPECT_EQ(sprite->topTexture.texture, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteCollection: sprite 301 names the unknown picture Fixture/none"));
    EXPECT_EQ(&sprite->GetTextureData(Direction::TOP), &sprite->bottomTexture);
    EXPECT_EQ(Sprites::GetSprite(302)->gridSize, 4) << "defaults for what the asset leaves out";
    EXPECT_EQ(Sprites::GetSprite(303), nullptr);

    // What the editor saves reads back the same.
    std::string error;
    auto again = SpriteCollection::FromJson(nlohmann::json::parse(R"({"list": [{"id": 1}]})"), error);
    ASSERT_TRUE(again);
    SpriteCollection original;
    original.list.push_back(*sprite);
    auto reread = SpriteCollection::FromJson(nlohmann::json::parse(original.ToJson().dump()), error);
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(reread->ToJson(), original.ToJson());
    // The same pointer, not just an equal name, shows that the saved name leads back to the
    // picture already registered.
    EXPECT_EQ(reread->list[0].bottomTexture.texture, bottom.texture);
}

TEST(SpriteCollectionTest, RefusesLayersAndOrdersOutsideTheirRenderQueues) {
    // A layer near 2^31 once overflowed 100 * layer when the render queue was computed.
    struct Case {
        const char* sprite;
        const char* error;  // empty when it is read
    } cases[] = {
        {R"({"id": 1, "renderingLayer": 2, "renderingOrder": 99})", ""},
        {R"({"id": 1, "renderingLayer": 0, "renderingOrder": -99})", ""},
        {R"({"id": 1, "renderingLayer": 2147483647})", "sprite 1 has the unknown rendering layer 2147483647"},
        {R"({"id": 1, "renderingLayer": 3})", "sprite 1 has the unknown rendering layer 3"},
        {R"({"id": 1, "renderingLayer": -1})", "sprite 1 has the unknown rendering layer -1"},
        {R"({"id": 1, "renderingOrder": 100})", "sprite 1 has the rendering order 100, outside -99..99"},
        {R"({"id": 1, "renderingOrder": -2147483648})", "sprite 1 has the rendering order -2147483648, outside -99..99"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto collection = SpriteCollection::FromJson(nlohmann::json::parse(std::string(R"({"list": [)") + c.sprite + "]}"), error);
        // A refused document must give both no collection and the exact reason, while an accepted
        // one must leave the error text untouched.
        EXPECT_EQ(collection.has_value(), *c.error == '\0') << c.sprite;
        EXPECT_EQ(error, c.error) << c.sprite;
    }
}

// Found by hand: the atlas's picture list was copied level by level until the stack ran out.
TEST_F(SpritesLoadTest, ACatalogueNestedFarTooDeepIsRefusedByItsDepth) {
    // The brackets are balanced, so the text is well-formed JSON and its depth is the reason for
    // the refusal. The limit has to act before anything walks the value recursively.
    WriteCatalogue(R"({"pages": [], "list": [], "pictures": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    engine::LogCapture log;
    Sprites::LoadSprites();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteCollection cannot be read: it is nested more than 32 levels deep"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteCollection is missing! please go to 'Windows/Item Editor'"));
}

TEST_F(SpritesLoadTest, ADocumentWithoutAListIsNoCatalogue) {
    // Valid JSON is not enough: the list is required, while pages and pictures may be left out, as
    // the read-ahead test does.
    WriteCatalogue(R"({"pages": [], "pictures": []})");
    engine::LogCapture log;
    Sprites::LoadSprites();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteCollection is missing! please go to 'Windows/Item Editor'"));
}

}  // namespace
