// The catalogue's editing operations and its JSON form: sprite lists per state, fresh ids, removal
// by position counted from 1, and a save that reads back unchanged, keys of a newer game's catalogue
// included. A gameplay number out of its range, a repeated key or a document nested far too deep
// is refused naming it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalogue/ItemsCollection.h"
#include "engine/Random.h"

using namespace gridhold;
using State = Common::State;

namespace {
// Each list gets a single id whose hundreds digit differs by state (101 idle, 201 walk, 301
// attack, 401 destroyed), so one look at the front id tells which list a call has reached. The
// other fields keep their defaults.
ItemsCollection::ItemData ItemWithSprites() {
    ItemsCollection::ItemData item;
    item.idleSprites = {101};
    item.walkSprites = {201};
    item.attackSprites = {301};
    item.destroyedSprites = {401};
    return item;
}
}  // namespace

TEST(ItemsCollectionTest, GetSpritesPicksTheListOfTheStateAndIdleForAnyOtherValue) {
    // The first four rows also pin the numeric order of the states, since the values are cast from
    // plain ints. 4, -1 and 99 name no state and must fall back to the idle list, front id 101.
    struct Case {
        int state;
        int firstSprite;
    } cases[] = {{0, 101}, {1, 201}, {2, 301}, {3, 401}, {4, 101}, {-1, 101}, {99, 101}};
    ItemsCollection::ItemData item = ItemWithSprites();
    for (const Case& c : cases) {
        EXPECT_EQ(item.GetSprites(static_cast<State>(c.state)).front(), c.firstSprite) << "state " << c.state;
    }
    // The live list, not a copy.
    item.GetSprites(State::WALK).push_back(202);
    EXPECT_EQ(item.walkSprites, (std::vector<int>{201, 202}));
}

TEST(ItemsCollectionTest, AddSpriteKeepsEachIdOnceAndRemoveSpriteIgnoresUnlistedIds) {
    ItemsCollection::ItemData item = ItemWithSprites();
    item.AddSprite(102, State::IDLE);
    item.AddSprite(102, State::IDLE);
    // 101 was in the list from the start, so the check for repeats must cover ids already there as
    // well as those added through AddSprite.
    item.AddSprite(101, State::IDLE);
    EXPECT_EQ(item.idleSprites, (std::vector<int>{101, 102}));
    item.AddSprite(102, State::DESTROYED);  // another state has its own list
    EXPECT_EQ(item.destroyedSprites, (std::vector<int>{401, 102}));

    item.RemoveSprite(999, State::IDLE);
    item.RemoveSprite(201, State::IDLE);  // listed for WALK, not for IDLE
    EXPECT_EQ(item.idleSprites, (std::vector<int>{101, 102}));
    EXPECT_EQ(item.walkSprites, (std::vector<int>{201}));
    item.RemoveSprite(101, State::IDLE);
    EXPECT_EQ(item.idleSprites, (std::vector<int>{102}));
}

TEST(ItemsCollectionTest, UnusedIdOnAnEmptyCatalogueIsTheFirstDrawFromTheRange) {
    for (std::uint64_t seed : {1u, 2u, 77u}) {
        // The generator is shared state, so seeding it a second time with the same value rewinds
        // it. The draw made by hand and the one inside _GetUnusedId then start from the same point
        // and must agree.
        engine::Random::InitState(seed);
        int expected = engine::Random::Range(1000, 9999);
        engine::Random::InitState(seed);
        EXPECT_EQ(ItemsCollection{}._GetUnusedId(), expected) << "seed " << seed;
    }
}

TEST(ItemsCollectionTest, UnusedIdFindsTheOnlyFreeIdAndGivesUpWhenNoneIsLeft) {
    ItemsCollection collection;
    // The ids 1000 to 9998 are 8999 in number, and all but one are taken here. A random draw would
    // hit the free one about once in 8999 tries, so a few blind retries would not be enough to
    // find 4321.
    for (int id = 1000; id <= 9998; ++id)
        if (id != 4321) collection.list.push_back({.id = id});
    engine::Random::InitState(5);
    EXPECT_EQ(collection._GetUnusedId(), 4321);

    collection.list.push_back({.id = 4321});
    EXPECT_EQ(collection._GetUnusedId(), -1);
    // With no id left, AddNewItem must return null and append nothing; the size below stays at
    // 9998 - 1000 + 1 = 8999.
    EXPECT_EQ(collection.AddNewItem(), nullptr);
    EXPECT_EQ(collection.list.size(), 8999u);
}

TEST(ItemsCollectionTest, AddNewItemAppendsADefaultDefinitionWithAFreshId) {
    ItemsCollection collection;
    collection.list.push_back({.id = 2496, .name = "Town Center"});
    engine::Random::InitState(3);
    ItemsCollection::ItemData* added = collection.AddNewItem();
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(collection.list.size(), 2u);
    // The pointer leads to the element inside the list, so edits made through it change the
    // catalogue itself.
    EXPECT_EQ(added, &collection.list.back());
    EXPECT_EQ(added->name, "New Item");
    EXPECT_GE(added->id, 1000);
    EXPECT_LE(added->id, 9998);
    EXPECT_NE(added->id, 2496);
    EXPECT_EQ(added->gridSize, 4);
    // A new item starts without health, and ItemsTest expects the registry to leave such a kind
    // out until its healthPoints is above 0.
    EXPECT_EQ(added->configuration.healthPoints, 0);
    EXPECT_FALSE(added->configuration.isCharacter);
    EXPECT_TRUE(added->idleSprites.empty());
}

TEST(ItemsCollectionTest, RemoveItemCountsPositionsFromOne) {
    struct Case {
        int index;
        bool removed;
        std::vector<int> left;
    } cases[] = {{1, true, {2, 3}}, {3, true, {1, 2}}, {2, true, {1, 3}}, {0, false, {1, 2, 3}},
                 {4, false, {1, 2, 3}}, {-1, false, {1, 2, 3}}};
    for (const Case& c : cases) {
        // The collection is rebuilt for each case, because a removal shifts the positions of the
        // items behind it. Index 1 takes id 1 and leaves {2, 3}; 0, 4 and -1 match no position and
        // must leave all three in place.
        ItemsCollection collection;
        for (int id : {1, 2, 3}) collection.list.push_back({.id = id});
        EXPECT_EQ(collection.RemoveItem(c.index), c.removed) << "index " << c.index;
        std::vector<int> left;
        for (const auto& item : collection.list) left.push_back(item.id);
        EXPECT_EQ(left, c.left) << "index " << c.index;
    }
}

TEST(ItemsCollectionTest, JsonKeepsEveryFieldInAFixedKeyOrder) {
    ItemsCollection collection;
    ItemsCollection::ItemData item = ItemWithSprites();
    item.id = 6704;
    item.name = "SwordMan";
    item.thumb = "thumb/6704";
    item.gridSize = 1;
    // 1.6 has no exact float form: 1.6f widened to a double would print as 1.600000023841858. The
    // expected text has plain 1.6, so the writer must shorten the value before it goes into the
    // JSON.
    item.configuration = {.buildTime = 10, .isCharacter = true, .speed = 1.6f, .attackRange = 1,
                          .healthPoints = 120, .hitPoints = 30, .product = ""};
    collection.list.push_back(item);

    std::string text = collection.ToJson().dump();
    // Comparing the whole text pins the key order, and shows that fields not set above, such as
    // defenceRange, are still written as 0.0.
    EXPECT_EQ(text,
              R"({"list":[{"id":6704,"name":"SwordMan","thumb":"thumb/6704","gridSize":1,"configuration":{)"
              R"("buildTime":10.0,"isCharacter":true,"speed":1.6,"attackRange":1.0,"defenceRange":0.0,)"
              R"("healthPoints":120.0,"hitPoints":30.0,"productionRate":0.0,"product":""},)"
              R"("idleSprites":[101],"walkSprites":[201],"attackSprites":[301],"destroyedSprites":[401]}]})");

    std::string error;
    auto back = ItemsCollection::FromJson(nlohmann::ordered_json::parse(text), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ToJson().dump(), text);
    EXPECT_FLOAT_EQ(back->list[0].configuration.speed, 1.6f);
}

TEST(ItemsCollectionTest, MissingFieldsTakeTheDefaultsAndWrongShapesAreRefused) {
    std::string error;
    auto minimal = ItemsCollection::FromJson(nlohmann::ordered_json::parse(R"({"list":[{"id":7}]})"), error);
    ASSERT_TRUE(minimal) << error;
    EXPECT_EQ(minimal->list[0].gridSize, 4);
    EXPECT_EQ(minimal->list[0].name, "");

    // Every text here is valid JSON, so the refusal has to come from FromJson and not from the
    // parser. 4294967296 is 2 to the power 32, which would wrap to 0 in a 32-bit int.
    const char* refused[] = {
        R"([])",
        R"({"items":[]})",
        R"({"list":{}})",
        R"({"list":[{"name":"no id"}]})",
        R"({"list":[3]})",
        R"({"list":[{"id":"seven"}]})",
        R"({"list":[{"id":7,"configuration":[]}]})",
        R"({"list":[{"id":7,"idleSprites":["a"]}]})",
        // Found by fuzzing: a float far beyond an int was cast to one (undefined behaviour).
        R"({"list":[{"id":3e23}]})",
        R"({"list":[{"id":7,"gridSize":-1e300}]})",
        R"({"list":[{"id":7,"walkSprites":[1,4294967296]}]})",
    };
    for (const char* text : refused) {
        // Cleared for each text, so a message left by the previous one cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(ItemsCollection::FromJson(nlohmann::ordered_json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

struct RefusedCatalogue {
    const char* name;
    std::string text;
    // Matched as a part of the message, so a row may give only its beginning, as NegativeSpeed
    // does.
    const char* error;
};

class RefusedCatalogueTest : public ::testing::TestWithParam<RefusedCatalogue> {};

// Goes through FromText because a parsed object holds each key once; a repeated key can be seen
// only while the text is being read.
TEST_P(RefusedCatalogueTest, NamesWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(ItemsCollection::FromText(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Takes the bare members without their braces, so a row can write the same key twice. The closing
// "}}]}" ends the configuration, the item, the list and the document.
std::string WithConfiguration(const std::string& configuration) {
    return R"({"list":[{"id":3265,"name":"Gold Mine","configuration":{)" + configuration + "}}]}";
}

// 3e38 still fits in a float, whose limit is about 3.4e38, so only the range check can refuse it,
// while 1e39 does not fit. The row names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, RefusedCatalogueTest,
    ::testing::Values(
        // Found by UBSan: a producer's units and a build's remaining seconds were cast to int.
        RefusedCatalogue{"ProductionRateBeyondAnyGame", WithConfiguration(R"("productionRate":3e38)"),
                         "item 3265: productionRate 3e+38 is out of range (0 to 1000000)"},
        RefusedCatalogue{"BuildTimeBeyondAnyGame", WithConfiguration(R"("buildTime":3e38)"),
                         "item 3265: buildTime 3e+38 is out of range (0 to 1000000)"},
        // Beyond a float: it read as infinity and was saved as null.
        RefusedCatalogue{"HealthBeyondAFloat", WithConfiguration(R"("healthPoints":1e39)"),
                         "item 3265: healthPoints 1e+39 is out of range (0 to 1000000)"},
        RefusedCatalogue{"NegativeSpeed", WithConfiguration(R"("speed":-1)"), "item 3265: speed -1 is out of range"},
        RefusedCatalogue{"RepeatedKey", WithConfiguration(R"("healthPoints":600,"healthPoints":6)"),
                         "the key \"healthPoints\" appears twice in /list/0/configuration"},
        RefusedCatalogue{"RepeatedTopKey", R"({"list":[],"list":[{"id":7}]})", "the key \"list\" appears twice in the document"},
        RefusedCatalogue{"NestedHundredThousandDeep",
                         R"({"list":[{"id":7,"tint":)" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
                         "it is nested more than 32 levels deep"}),
    [](const ::testing::TestParamInfo<RefusedCatalogue>& info) { return std::string(info.param.name); });

// A newer game's catalogue read and written by this one: what it does not know stays, after what it does.
TEST(ItemsCollectionTest, KeysThisGameDoesNotKnowAreWrittenBack) {
    // One unknown key sits at each level: editorNotes in the document, tint in the item and armour
    // in its configuration.
    const std::string text =
        R"({"list":[{"id":7,"name":"Fountain","tint":[1,0.5,0],"configuration":{"healthPoints":50,"armour":{"fire":2}}}],)"
        R"("editorNotes":"keep me"})";
    std::string error;
    auto collection = ItemsCollection::FromText(text, error);
    ASSERT_TRUE(collection) << error;
    const nlohmann::ordered_json written = collection->ToJson();
    EXPECT_EQ(written["editorNotes"], "keep me");
    EXPECT_EQ(written["list"][0]["tint"].dump(), "[1,0.5,0]");
    EXPECT_EQ(written["list"][0]["configuration"]["armour"].dump(), R"({"fire":2})");
    EXPECT_EQ(written["list"][0]["configuration"]["healthPoints"], 50.0);
    const std::string dumped = written.dump();
    EXPECT_LT(dumped.find("destroyedSprites"), dumped.find("tint")) << dumped;
    // The quotes matter: a bare product would match productionRate first, which comes earlier in
    // the configuration.
    EXPECT_LT(dumped.find("\"product\""), dumped.find("armour")) << dumped;
    auto again = ItemsCollection::FromText(dumped, error);
    ASSERT_TRUE(again) << error;
    // A second pass must give the same text, so unknown keys neither move nor pile up with
    // repeated saves.
    EXPECT_EQ(again->ToJson().dump(), dumped);
}
