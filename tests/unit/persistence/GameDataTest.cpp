// The placement records of the base file: the exact compact text, in-place updates and appends,
// the first-match rule, keys the game does not know written back, and a reader that takes any JSON of the right shape.
#include <gtest/gtest.h>

#include "persistence/GameData.h"

using namespace gridhold;

// Whole strings are compared, so key order, the absence of spaces and an empty list written as []
// all count. ItemData is filled in the order instanceId, itemId, posX, posZ.
TEST(GameDataTest, WritesTheCompactFormWithKeysInDeclarationOrder) {
    GameData data;
    EXPECT_EQ(data.ToJson(), R"({"sceneData":{"items":[]}})");
    data.sceneData.items = {{1, 3635, 37, 19}, {86916, 5341, 42, 39}};
    EXPECT_EQ(data.ToJson(), R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19},)"
                             R"({"instanceId":86916,"itemId":5341,"posX":42,"posZ":39}]}})");
    // Negative numbers and the largest 32-bit signed value come out digit for digit. This call
    // goes to the scene itself, so its text starts at "items" with no "sceneData" wrapper.
    data.sceneData.items = {{-7, 0, -1, 2147483647}};
    EXPECT_EQ(data.sceneData.ToJson(), R"({"items":[{"instanceId":-7,"itemId":0,"posX":-1,"posZ":2147483647}]})");
}

TEST(GameDataTest, AddOrUpdateMovesAnExistingRecordInPlaceAndAppendsANewOne) {
    SceneData scene;
    scene.items = {{1, 3635, 37, 19}, {2, 5341, 4, 4}, {3, 7666, 9, 9}};
    // Id 2 is found, so the 9999 is ignored: the record keeps 5341 and its second place in the
    // list, and its position goes from 4,4 to 10,11.
    scene.AddOrUpdateItem(2, 9999, 10, 11);  // the kind of a stored record never changes
    // Id 4 is not in the list, so here the passed kind 1712 is used and the record goes to the
    // end.
    scene.AddOrUpdateItem(4, 1712, 20, 21);
    EXPECT_EQ(scene.items, (std::vector<ItemData>{{1, 3635, 37, 19}, {2, 5341, 10, 11}, {3, 7666, 9, 9}, {4, 1712, 20, 21}}));
}

// The world places the first record of a repeated id and skips the rest, so a move or a removal
// of that item must land on the first record.
TEST(GameDataTest, DuplicateInstanceIdsResolveToTheFirstRecord) {
    SceneData scene;
    scene.items = {{5, 100, 1, 1}, {6, 200, 2, 2}, {5, 300, 3, 3}};
    // An assert rather than an expect, because the next line dereferences the pointer and a null
    // would crash the whole test program.
    ASSERT_NE(scene.GetItem(5), nullptr);
    EXPECT_EQ(scene.GetItem(5)->itemId, 100);
    // The 0 passed as the kind must not reach the record, which stays 100 while its position
    // becomes 8,8. The later record with the same id stays at 3,3.
    scene.AddOrUpdateItem(5, 0, 8, 8);
    EXPECT_EQ(scene.items[0], (ItemData{5, 100, 8, 8}));
    EXPECT_EQ(scene.items[2], (ItemData{5, 300, 3, 3}));
    // One call takes out one record: 5,100 goes and 5,300 stays, which makes the former duplicate
    // the record that id 5 now resolves to.
    scene.RemoveItem(5);
    EXPECT_EQ(scene.items, (std::vector<ItemData>{{6, 200, 2, 2}, {5, 300, 3, 3}}));
    // An unknown id is no error: removal leaves the list as it was, and the lookup below gives
    // null.
    scene.RemoveItem(42);
    EXPECT_EQ(scene.items.size(), 2u);
    EXPECT_EQ(scene.GetItem(42), nullptr);
}

// Absence is tolerated at each level: a missing or null sceneData, or a missing list, gives no
// items, and a missing or null number gives 0. Key order and spacing are free. Fractions are cut
// toward zero, so 12.7 reads as 12 and -0.5 as 0. A key outside the four, such as "hp":9, lands in
// the record's fifth member as raw JSON text without a surrounding comma.
TEST(GameDataTest, ReadsAnyJsonOfThePlacementShape) {
    struct Case {
        const char* text;
        std::vector<ItemData> items;
    } cases[] = {
        {R"({"sceneData":{"items":[]}})", {}},
        {R"({})", {}},
        {R"({"sceneData":{}})", {}},
        {R"({"sceneData":null})", {}},
        {R"( { "extra" : [1,2], "sceneData" : { "items" : [ {"posZ":4,"itemId":2,"posX":3,"instanceId":1,"hp":9} ] } } )",
         {{1, 2, 3, 4, R"("hp":9)"}}},
        {R"({"sceneData":{"items":[{"instanceId":8}]}})", {{8, 0, 0, 0}}},
        {R"({"sceneData":{"items":[{"instanceId":8,"itemId":null,"posX":12.7,"posZ":-0.5}]}})", {{8, 0, 12, 0}}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto data = GameData::FromJson(c.text, error);
        // The result is dereferenced next, so a failed read has to stop here. That ends the whole
        // test, and the message carries the text because the cases have no names.
        ASSERT_TRUE(data) << c.text << ": " << error;
        EXPECT_EQ(data->sceneData.items, c.items) << c.text;
    }
}

TEST(GameDataTest, RefusesTextThatIsNotAPlacementDocument) {
    // The brackets balance, so this is well-formed JSON nested 100000 deep. A reader that recursed
    // once per bracket could run out of stack on it; the test wants an ordinary refusal with an
    // error.
    const std::string deep = R"({"sceneData":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The list covers broken or trailing text, the wrong kind of value at the root, sceneData,
    // items and record levels, and bad numbers. Null reads as 0 elsewhere, but a string or true in
    // a number field is refused. So are 99999999999 and 1e300, which lie beyond 2147483647: a
    // fraction is cut, an oversized number is not clamped.
    const std::string refused[] = {
        "", "{", "not json", R"({"sceneData":{"items":[]}}trailing)", "[]", "42",
        R"({"sceneData":[]})", R"({"sceneData":{"items":{}}})", R"({"sceneData":{"items":[7]}})",
        R"({"sceneData":{"items":[{"instanceId":"one"}]}})",
        R"({"sceneData":{"items":[{"instanceId":1,"posX":true}]}})",
        R"({"sceneData":{"items":[{"instanceId":99999999999}]}})",
        R"({"sceneData":{"items":[{"instanceId":1,"posX":1e300}]}})",
        deep,
    };
    // Expects are used inside so that one wrongly accepted text does not hide the others. The
    // error string is new for each text, so a message from an earlier refusal cannot satisfy the
    // check.
    for (const std::string& text : refused) {
        std::string error;
        EXPECT_FALSE(GameData::FromJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Here the root object is the scene, with "items" at the top, and writing it gives back the same
// text.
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
    // Used as the suffix of the test's name, so it must be unique within the suite and hold just
    // letters, digits and underscores.
    const char* name;
    const char* text;
    std::vector<ItemData> items;  // what is read
    const char* doubt;            // empty: the file is what was read
};
// The fixture adds no state; it exists to carry the parameter.
class GameDataDoubt : public ::testing::TestWithParam<DoubtCase> {};

// A doubt is separate from an error: the read succeeds in all these cases, and the doubt is
// compared as a whole string, so a case without one also proves that none is raised.
TEST_P(GameDataDoubt, ReadsWhatItCanAndSaysWhatItMayHaveMissed) {
    std::string error, doubt;
    auto data = GameData::FromJson(GetParam().text, error, doubt);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->sceneData.items, GetParam().items);
    EXPECT_EQ(doubt, GetParam().doubt);
}

// An empty list at sceneData.items is a valid village and raises no doubt, but a missing or null
// list does, and so does an empty one with placements in an "items" beside sceneData. Keys are
// case-sensitive, so "SceneData" and "Items" do not count as the expected ones. For a repeated key
// the last value wins: posX 4 then 5 reads as 5, and a second sceneData replaces the first instead
// of merging with it. Repeats are judged within one object, so two records may both have
// instanceId.
INSTANTIATE_TEST_SUITE_P(
    GameData, GameDataDoubt,
    ::testing::Values(
        DoubtCase{"plain_empty_village", R"( { "sceneData" : { "items" : [ ] } } )", {}, ""},
        DoubtCase{"village_with_extra_keys", R"({"v":2,"sceneData":{"items":[{"instanceId":1,"hp":3}],"x":0}})",
                  {{1, 0, 0, 0, R"("hp":3)"}}, ""},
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

// A newer version of the game may have written keys this one does not know: they are written back
// as they were read (the record's after its own four, the document's after sceneData), and a file
// with none of them is written back byte for byte.
namespace {
struct OtherKeysCase {
    const char* name;
    const char* stored;
    // The exact text after one read and one write. It must also be stable, since the test reads it
    // again and expects the same text back.
    const char* written;
};
class GameDataOtherKeys : public ::testing::TestWithParam<OtherKeysCase> {};
}  // namespace

TEST_P(GameDataOtherKeys, AreWrittenBackAsRead) {
    std::string error;
    auto data = GameData::FromJson(GetParam().stored, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->ToJson(), GetParam().written);
    // The second read takes the written text, not the stored one, so keys that were duplicated,
    // dropped or reordered on a later save would show up here.
    auto again = GameData::FromJson(data->ToJson(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->ToJson(), GetParam().written) << "a second round changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    GameData, GameDataOtherKeys,
    ::testing::Values(
        OtherKeysCase{"a_plain_file_stays_byte_for_byte",
                      R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19}]}})",
                      R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19}]}})"},
        OtherKeysCase{"record_keys_follow_the_four_in_their_order",
                      R"({"sceneData":{"items":[{"level":3,"instanceId":1,"itemId":3635,"posX":37,"posZ":19,"hp":[1,{"a":null}]}]}})",
                      R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19,"level":3,"hp":[1,{"a":null}]}]}})"},
        OtherKeysCase{"a_misspelled_key_is_kept_beside_the_zero_it_leaves",
                      R"({"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posx":30,"posZ":12}]}})",
                      R"({"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posX":0,"posZ":12,"posx":30}]}})"},
        OtherKeysCase{"top_level_keys_follow_sceneData",
                      R"({"version":2,"sceneData":{"items":[{"instanceId":1,"itemId":5341,"posX":4,"posZ":4}]},"player":{"name":"H\u00fct \"1\""}})",
                      R"({"sceneData":{"items":[{"instanceId":1,"itemId":5341,"posX":4,"posZ":4}]},"version":2,"player":{"name":"Hüt \"1\""}})"},
        OtherKeysCase{"keys_beside_the_placement_list",
                      R"({"sceneData":{"layout":"west","items":[{"instanceId":1,"itemId":5341,"posX":4,"posZ":4}]}})",
                      R"({"sceneData":{"items":[{"instanceId":1,"itemId":5341,"posX":4,"posZ":4}],"layout":"west"}})"},
        OtherKeysCase{"spacing_is_not_kept", R"( { "sceneData" : { "items" : [ { "instanceId" : 1 , "itemId" : 5341 ,)"
                                             R"( "posX" : 4 , "posZ" : 4 , "note" : [ 1 , 2 ] } ] } } )",
                      R"({"sceneData":{"items":[{"instanceId":1,"itemId":5341,"posX":4,"posZ":4,"note":[1,2]}]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataTest, AMovedRecordKeepsItsOtherKeys) {
    std::string error;
    auto data = GameData::FromJson(R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19,"level":3}]}})",
                                   error);
    ASSERT_TRUE(data) << error;
    // The move changes the position in the existing record, 37,19 to 20,21. Replacing the record
    // with a new one built from these four arguments would lose "level".
    data->sceneData.AddOrUpdateItem(1, 3635, 20, 21);
    EXPECT_EQ(data->ToJson(), R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":21,"level":3}]}})");
}

// A required field that a record lacks, or that holds a number the game cannot keep, reads as
// what the game can use; the reader names the record and the field, as saving will write what was read.
namespace {
struct FieldRepairCase {
    const char* name;
    const char* records;  // the placement list's items
    // The expected messages in order, compared as whole strings; an empty list means that nothing
    // was changed on reading.
    std::vector<std::string> repairs;
};
class GameDataRepair : public ::testing::TestWithParam<FieldRepairCase> {};
}  // namespace

TEST_P(GameDataRepair, NamesTheRecordAndTheField) {
    std::string error;
    BaseFileNotes notes;
    // The records are wrapped here so that a case can list one or several, separated by commas.
    // The explicit std::string is needed because two C strings cannot be joined with +.
    auto data = GameData::FromJson(std::string(R"({"sceneData":{"items":[)") + GetParam().records + "]}}", error, notes);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(notes.repairs, GetParam().repairs);
    // A repaired field alone does not put the file as a whole in doubt; the two notes are kept
    // apart.
    EXPECT_EQ(notes.doubt, "");
}

// Placements are counted from 1, and the ids in a message are the values as read, so a missing
// itemId shows as item id 0. A record lacking two fields gives two messages, in the order of the
// fields. Null counts as missing. 12.7 is reported because it loses its fraction, while 4.0 is a
// whole number and passes silently, as does an unknown key such as "level". The lower-case "posx"
// is reported through the posX it leaves absent.
INSTANTIATE_TEST_SUITE_P(
    GameData, GameDataRepair,
    ::testing::Values(
        FieldRepairCase{"all_four_fields", R"({"instanceId":1,"itemId":3635,"posX":37,"posZ":19,"level":3})", {}},
        FieldRepairCase{"a_misspelled_posX", R"({"instanceId":1,"itemId":3635,"posX":1,"posZ":1},{"instanceId":5,"itemId":3635,"posx":30,"posZ":12})",
                   {"placement 2 (instance 5, item id 3635) has no posX; it reads as 0"}},
        FieldRepairCase{"no_instanceId", R"({"itemId":5341,"posX":4,"posZ":4})",
                   {"placement 1 (instance 0, item id 5341) has no instanceId; it reads as 0"}},
        FieldRepairCase{"no_itemId_nor_posZ", R"({"instanceId":7,"posX":4})",
                   {"placement 1 (instance 7, item id 0) has no itemId; it reads as 0",
                    "placement 1 (instance 7, item id 0) has no posZ; it reads as 0"}},
        FieldRepairCase{"a_null_field", R"({"instanceId":7,"itemId":5341,"posX":null,"posZ":4})",
                   {"placement 1 (instance 7, item id 5341) has no posX; it reads as 0"}},
        FieldRepairCase{"a_fraction", R"({"instanceId":7,"itemId":5341,"posX":12.7,"posZ":4.0})",
                   {"placement 1 (instance 7, item id 5341) has posX 12.7; it reads as 12"}}),
    [](const auto& info) { return std::string(info.param.name); });
