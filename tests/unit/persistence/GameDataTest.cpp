// The placement records of the base file: the exact compact text, in-place updates and appends,
// the last-match rule, and a reader that takes any JSON of the right shape.
#include <gtest/gtest.h>

#include "persistence/GameData.h"

using namespace gridhold;

// Compares whole strings, so a changed key order, an added space or a left-out key fails here.
TEST(GameDataTest, WritesTheCompactFormWithKeysInDeclarationOrder) {
    GameData data;
    // A default-constructed document still writes both keys, with an empty list.
    EXPECT_EQ(data.ToJson(), R"({"sceneData":{"items":[]}})");
    // Each brace list is instanceId, itemId, posX, posZ, the same order the writer uses for its
    // keys.
    data.sceneData.items = {{1, 3635, 37, 19}, {86916, 5341, 42, 39}};
    EXPECT_EQ(data.ToJson(), R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19},)"
                             R"({"instanceId":86916,"itemId":5341,"posX":42,"posZ":39}]}})");
    // Zero, negative numbers and 2147483647, the largest 32-bit int, must be written out in full
    // as plain numbers. SceneData writes the inner object alone, without the sceneData wrapper.
    data.sceneData.items = {{-7, 0, -1, 2147483647}};
    EXPECT_EQ(data.sceneData.ToJson(), R"({"items":[{"instanceId":-7,"itemId":0,"posX":-1,"posZ":2147483647}]})");
}

TEST(GameDataTest, AddOrUpdateMovesAnExistingRecordInPlaceAndAppendsANewOne) {
    SceneData scene;
    scene.items = {{1, 3635, 37, 19}, {2, 5341, 4, 4}, {3, 7666, 9, 9}};
    // Id 2 is stored with itemId 5341, so the passed 9999 is dropped and just the position
    // changes, from (4, 4) to (10, 11). The record also keeps its index.
    scene.AddOrUpdateItem(2, 9999, 10, 11);  // the kind of a stored record never changes
    // No record has id 4, so this one goes to the end and here the passed itemId, 1712, is stored.
    scene.AddOrUpdateItem(4, 1712, 20, 21);
    EXPECT_EQ(scene.items, (std::vector<ItemData>{{1, 3635, 37, 19}, {2, 5341, 10, 11}, {3, 7666, 9, 9}, {4, 1712, 20, 21}}));
}

// Two records may share an instanceId. Lookup, update and removal must all pick the same one, the
// last, or a caller could read one record and change another.
TEST(GameDataTest, DuplicateInstanceIdsResolveToTheLastRecord) {
    SceneData scene;
    scene.items = {{5, 100, 1, 1}, {6, 200, 2, 2}, {5, 300, 3, 3}};
    ASSERT_NE(scene.GetItem(5), nullptr);
    EXPECT_EQ(scene.GetItem(5)->itemId, 300);
    // The update lands on index 2, which keeps its itemId 300 although 0 is passed; index 0 stays
    // as it was.
    scene.AddOrUpdateItem(5, 0, 8, 8);
    EXPECT_EQ(scene.items[0], (ItemData{5, 100, 1, 1}));
    EXPECT_EQ(scene.items[2], (ItemData{5, 300, 8, 8}));
    // Removes one record per call, not all that match: {5, 100, 1, 1} survives and would be what
    // the next lookup of id 5 finds.
    scene.RemoveItem(5);
    EXPECT_EQ(scene.items, (std::vector<ItemData>{{5, 100, 1, 1}, {6, 200, 2, 2}}));
    // Removing an unknown id changes nothing, and looking one up gives null.
    scene.RemoveItem(42);
    EXPECT_EQ(scene.items.size(), 2u);
    EXPECT_EQ(scene.GetItem(42), nullptr);
}

TEST(GameDataTest, ReadsAnyJsonOfThePlacementShape) {
    // A missing or null sceneData reads as an empty list, a missing or null number as 0. Keys may
    // come in any order and unknown ones are skipped. Fractions are cut towards zero: 12.7 gives
    // 12 and -0.5 gives 0.
    struct Case {
        const char* text;
        std::vector<ItemData> items;
    } cases[] = {
        {R"({"sceneData":{"items":[]}})", {}},
        {R"({})", {}},
        {R"({"sceneData":{}})", {}},
        {R"({"sceneData":null})", {}},
        {R"( { "extra" : [1,2], "sceneData" : { "items" : [ {"posZ":4,"itemId":2,"posX":3,"instanceId":1,"hp":9} ] } } )",
         {{1, 2, 3, 4}}},
        {R"({"sceneData":{"items":[{"instanceId":8}]}})", {{8, 0, 0, 0}}},
        {R"({"sceneData":{"items":[{"instanceId":8,"itemId":null,"posX":12.7,"posZ":-0.5}]}})", {{8, 0, 12, 0}}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto data = GameData::FromJson(c.text, error);
        ASSERT_TRUE(data) << c.text << ": " << error;
        EXPECT_EQ(data->sceneData.items, c.items) << c.text;
    }
}

TEST(GameDataTest, RefusesTextThatIsNotAPlacementDocument) {
    // 100000 nested arrays: a reader that calls itself for each bracket could run out of stack
    // here, so the text has to come back as an ordinary error.
    const std::string deep = R"({"sceneData":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Null passes for a number, but a string or a boolean does not. 99999999999 and 1e300 are
    // numbers too large for a 32-bit int and are refused, not wrapped or clamped.
    const std::string refused[] = {
        "", "{", "not json", R"({"sceneData":{"items":[]}}trailing)", "[]", "42",
        R"({"sceneData":[]})", R"({"sceneData":{"items":{}}})", R"({"sceneData":{"items":[7]}})",
        R"({"sceneData":{"items":[{"instanceId":"one"}]}})",
        R"({"sceneData":{"items":[{"instanceId":1,"posX":true}]}})",
        R"({"sceneData":{"items":[{"instanceId":99999999999}]}})",
        R"({"sceneData":{"items":[{"instanceId":1,"posX":1e300}]}})",
        deep,
    };
    for (const std::string& text : refused) {
        std::string error;
        EXPECT_FALSE(GameData::FromJson(text, error)) << text;
        // A refusal has two parts: no document, and a reason in error for the caller to report.
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The inner object is a document in its own right, with items at its root. Reading and writing it
// back gives the same text.
TEST(GameDataTest, ASceneDataDocumentReadsOnItsOwn) {
    std::string error;
    auto scene = SceneData::FromJson(R"({"items":[{"instanceId":2,"itemId":2496,"posX":22,"posZ":22}]})", error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->items, (std::vector<ItemData>{{2, 2496, 22, 22}}));
    EXPECT_EQ(scene->ToJson(), R"({"items":[{"instanceId":2,"itemId":2496,"posX":22,"posZ":22}]})");
}

// A base file that may hold more than what was read from it: the reader still reads it, and says
// why the file should be kept aside before anything is written over it.
struct DoubtCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* text;
    std::vector<ItemData> items;  // what is read
    const char* doubt;            // empty: the file is what was read
};
class GameDataDoubt : public ::testing::TestWithParam<DoubtCase> {};

TEST_P(GameDataDoubt, ReadsWhatItCanAndSaysWhatItMayHaveMissed) {
    std::string error, doubt;
    // This overload reports two separate things: error goes with a failed read, while doubt can be
    // filled although data was returned.
    auto data = GameData::FromJson(GetParam().text, error, doubt);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->sceneData.items, GetParam().items);
    EXPECT_EQ(doubt, GetParam().doubt);
}

// An empty list raises no doubt if it is all the file has, but an items list elsewhere, a null
// list or no list does. When a key repeats within one object the last value wins, so posX 4 then 5
// reads as 5, and the doubt names the key.
INSTANTIATE_TEST_SUITE_P(
    GameData, GameDataDoubt,
    ::testing::Values(
        DoubtCase{"plain_empty_village", R"( { "sceneData" : { "items" : [ ] } } )", {}, ""},
        DoubtCase{"village_with_extra_keys", R"({"v":2,"sceneData":{"items":[{"instanceId":1,"hp":3}],"x":0}})",
                  {{1, 0, 0, 0}}, ""},
        DoubtCase{"placements_under_SceneData", R"({"SceneData":{"items":[{"instanceId":1}]}})", {},
                  "it holds no placements under sceneData.items"},
        DoubtCase{"placements_under_Items", R"({"sceneData":{"Items":[{"instanceId":1}]}})", {},
                  "it holds no placements under sceneData.items"},
        DoubtCase{"placements_beside_the_list", R"({"sceneData":{"items":[]},"items":[{"instanceId":1}]})", {},
                  "it holds no placements under sceneData.items"},
        DoubtCase{"no_list_at_all", R"({})", {}, "it holds no placements under sceneData.items"},
        DoubtCase{"a_null_list", R"({"sceneData":{"items":null}})", {}, "it holds no placements under sceneData.items"},
        DoubtCase{"a_second_empty_sceneData", R"({"sceneData":{"items":[{"instanceId":1}]},"sceneData":{"items":[]}})",
                  {}, "the key \"sceneData\" appears twice in one object"},
        DoubtCase{"two_full_sceneData", R"({"sceneData":{"items":[{"instanceId":1}]},"sceneData":{"items":[{"instanceId":2}]}})",
                  {{2, 0, 0, 0}}, "the key \"sceneData\" appears twice in one object"},
        DoubtCase{"a_repeated_key_in_a_record", R"({"sceneData":{"items":[{"instanceId":1,"posX":4,"posX":5}]}})",
                  {{1, 0, 5, 0}}, "the key \"posX\" appears twice in one object"},
        DoubtCase{"the_same_key_in_two_records_is_no_repeat",
                  R"({"sceneData":{"items":[{"instanceId":1},{"instanceId":2}]}})", {{1, 0, 0, 0}, {2, 0, 0, 0}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });
