// gridhold-tool items: each action edits the catalogue file through the catalogue's operations,
// keeps every other field (sprite lists and keys it does not know included), keeps the previous
// file as ItemsCollection.json.bak and saves a stable, diff-friendly text. A value the game cannot
// play and a file with a repeated key or a value out of range are refused, naming them.
#include <algorithm>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "ItemsCommand.h"
#include "Tool.h"
#include "engine/Files.h"

using namespace gridhold;
using namespace gridhold::tool;

namespace {
// The catalogue in the source tree, which is only read here. Tests that write work on a temporary
// copy of a small one.
const std::string kShippedCatalogue = std::string(GRIDHOLD_SOURCE_DIR) + "/assets/catalogue/ItemsCollection.json";

// Gives each test its own small catalogue file and runs the tool in-process through RunTool, so
// argument handling and exit status are tested along with the edit itself.
class ItemsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for the tests within one program.
        static int counter = 0;
        _folder = std::filesystem::temp_directory_path() /
                  ("gridhold-tool-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_folder);
        file = (_folder / "ItemsCollection.json").string();
        // Two items in compact text. The wall has a thumb and two sprite lists but no
        // configuration; the hut has only its size. The tests rely on these ids, on this order and
        // on sprites 120 and 130.
        engine::Files::WriteAllText(file, R"({"list":[)"
                                          R"({"id":7666,"name":"Wall","thumb":"thumb/7666","gridSize":1,)"
                                          R"("idleSprites":[120],"destroyedSprites":[130]},)"
                                          R"({"id":3635,"name":"BuilderHut","gridSize":2}]})");
    }
    // Removes the whole folder, so a .bak file left by an edit goes with it.
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // Runs one command line on the test's file and leaves its output in out and err. Both are
    // emptied first, so a check sees only the latest run.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        // The fixed seed goes before the command, where RunTool looks for its own, so that
        // anything drawn at random is the same in each run.
        args.insert(args.begin(), "--seed");
        args.insert(args.begin() + 1, "9");
        // Added to the end of each command line, malformed ones included, so no test can reach the
        // real catalogue by leaving the file out.
        args.push_back("--file");
        args.push_back(file);
        ToolIo io{out, err};
        return RunTool(std::move(args), io);
    }
    // Reads the file back as the tool would. It throws rather than asserts because a fatal gtest
    // assertion cannot be used in a function that returns a value.
    ItemsCollection Catalogue() {
        std::ostringstream ignored;
        auto collection = ReadCatalogueFile(file, ignored);
        if (!collection) throw std::runtime_error("the catalogue no longer reads");
        return *collection;
    }
    std::string Text() { return *engine::Files::ReadAllText(file); }
    // Empty when there is no .bak file, which is how the tests show that nothing was written.
    std::optional<std::string> Backup() { return engine::Files::ReadAllText(file + ".bak"); }

    std::string file;
    std::ostringstream out, err;

private:
    std::filesystem::path _folder;
};
}  // namespace

// Guards the text format: if reading and writing changed so much as a space, the first edit by a
// designer would show up as a change to the entire file.
TEST_F(ItemsCommandTest, SavingTheShippedCatalogueUnchangedReproducesItByteForByte) {
    std::string shipped = *engine::Files::ReadAllText(kShippedCatalogue);
    std::ostringstream err;
    auto collection = ReadCatalogueFile(kShippedCatalogue, err);
    ASSERT_TRUE(collection) << err.str();
    EXPECT_EQ(CatalogueText(*collection), shipped);
}

TEST_F(ItemsCommandTest, SetChangesOneFieldAndKeepsTheSpriteListsAndKeyOrder) {
    // 450.5 has an exact binary form, so the text can be compared below without rounding getting
    // in the way.
    ASSERT_EQ(Run({"items", "set", "7666", "healthPoints", "450.5"}), kOk) << err.str();
    ASSERT_EQ(Run({"items", "set", "7666", "name", "Stone Wall"}), kOk) << err.str();
    ItemsCollection c = Catalogue();
    // Both edits are looked for after the second run, which shows that it kept the first one's
    // value.
    EXPECT_EQ(c.list[0].name, "Stone Wall");
    EXPECT_FLOAT_EQ(c.list[0].configuration.healthPoints, 450.5f);
    EXPECT_EQ(c.list[0].idleSprites, (std::vector<int>{120}));
    EXPECT_EQ(c.list[0].destroyedSprites, (std::vector<int>{130}));
    EXPECT_EQ(c.list[0].thumb, "thumb/7666");
    EXPECT_EQ(c.list[1].name, "BuilderHut");

    std::string text = Text();
    // Writing what was just read gives the same text again, so a further save without changes
    // leaves no difference.
    EXPECT_EQ(text, CatalogueText(c));
    // The order of keys is compared by position. The wall started without a configuration, and the
    // new one has to be placed ahead of the sprite lists and not at the end.
    EXPECT_LT(text.find("\"thumb\""), text.find("\"gridSize\""));
    EXPECT_LT(text.find("\"configuration\""), text.find("\"idleSprites\""));
    EXPECT_NE(text.find("\"healthPoints\": 450.5"), std::string::npos) << text;
}

// Well-formed commands with a wrong field, value, id or state. They give kFailed, unlike the
// malformed ones in the next test, which give kUsage.
TEST_F(ItemsCommandTest, SetRefusesUnknownFieldsAndBadValuesWithoutTouchingTheFile) {
    std::string before = Text();
    // Covers a size below and above its range and one that is not whole, a speed that is negative,
    // a word or infinite, a flag that is not a boolean, an empty name, ids not in the file, an
    // unknown state, sprite 0 and an id that is no number.
    const std::vector<std::vector<std::string>> refused = {
        {"items", "set", "7666", "colour", "red"},      {"items", "set", "7666", "gridSize", "0"},
        {"items", "set", "7666", "gridSize", "45"},     {"items", "set", "7666", "gridSize", "2.5"},
        {"items", "set", "7666", "speed", "-1"},        {"items", "set", "7666", "speed", "fast"},
        {"items", "set", "7666", "speed", "inf"},       {"items", "set", "7666", "isCharacter", "yes"},
        {"items", "set", "7666", "name", ""},           {"items", "set", "1234", "speed", "1"},
        {"items", "remove", "1234"},                    {"items", "add-sprite", "7666", "running", "140"},
        {"items", "add-sprite", "7666", "idle", "0"},   {"items", "remove-sprite", "abc", "idle", "120"},
    };
    // The file is compared after each command and not just at the end, so a failure points at the
    // command that wrote.
    for (const auto& args : refused) {
        EXPECT_EQ(Run(args), kFailed) << args[1] << " " << args[3];
        EXPECT_FALSE(err.str().empty());
        EXPECT_EQ(Text(), before) << args[1] << " " << args[3];
    }
}

// Missing or surplus arguments and unknown actions. "spells" is no command at all; RunTool then
// prints the usage of all commands, so the text for items is found there too.
TEST_F(ItemsCommandTest, MalformedCommandLinesPrintTheUsage) {
    const std::vector<std::vector<std::string>> malformed = {
        {"items"}, {"items", "fly"}, {"items", "set", "7666", "name"}, {"items", "remove"},
        {"items", "list", "extra"}, {"items", "add", "a", "b"}, {"spells"},
    };
    std::string before = Text();
    for (const auto& args : malformed) {
        EXPECT_EQ(Run(args), kUsage) << args.back();
        EXPECT_NE(err.str().find("gridhold-tool items"), std::string::npos) << args.back();
    }
    EXPECT_EQ(Text(), before);
}

// Goes on from the add to the remove, so the removal is also tried on a file that the tool itself
// has written.
TEST_F(ItemsCommandTest, AddAppendsANewItemAndRemoveTakesItOutAgain) {
    ASSERT_EQ(Run({"items", "add", "Fountain"}), kOk) << err.str();
    ItemsCollection c = Catalogue();
    ASSERT_EQ(c.list.size(), 3u);
    const auto& added = c.list.back();
    EXPECT_EQ(added.name, "Fountain");
    // The id is chosen by the tool, so only its range is checked; the exact number is then read
    // back to compare the printed line.
    EXPECT_GE(added.id, 1000);
    EXPECT_LE(added.id, 9998);
    EXPECT_EQ(out.str(), "added " + std::to_string(added.id) + " Fountain\n");

    ASSERT_EQ(Run({"items", "remove", "7666"}), kOk) << err.str();
    c = Catalogue();
    ASSERT_EQ(c.list.size(), 2u);
    // The later items move up and keep their order once the first is gone.
    EXPECT_EQ(c.list[0].id, 3635);
    EXPECT_EQ(c.list[1].name, "Fountain");
}

// Adding a sprite that is listed, or removing one that is not, succeeds and changes nothing.
TEST_F(ItemsCommandTest, SpriteActionsAddOncePerStateAndRemoveOnlyWhatIsListed) {
    ASSERT_EQ(Run({"items", "add-sprite", "7666", "idle", "121"}), kOk) << err.str();
    // The same sprite a second time: the list must still hold 121 once.
    ASSERT_EQ(Run({"items", "add-sprite", "7666", "idle", "121"}), kOk) << err.str();
    // Sprite 120 is already in the idle list. The states are separate, so it may be in the walk
    // list as well.
    ASSERT_EQ(Run({"items", "add-sprite", "7666", "walk", "120"}), kOk) << err.str();
    // 120 is not among the destroyed sprites, so this must leave both that list and the idle list,
    // which has it, alone.
    ASSERT_EQ(Run({"items", "remove-sprite", "7666", "destroyed", "120"}), kOk) << err.str();
    ASSERT_EQ(Run({"items", "remove-sprite", "7666", "destroyed", "130"}), kOk) << err.str();
    ItemsCollection c = Catalogue();
    EXPECT_EQ(c.list[0].idleSprites, (std::vector<int>{120, 121}));
    EXPECT_EQ(c.list[0].walkSprites, (std::vector<int>{120}));
    EXPECT_TRUE(c.list[0].destroyedSprites.empty());
}

TEST_F(ItemsCommandTest, ListShowsEveryItemInOrderAndLeavesTheFileAlone) {
    std::string before = Text();
    ASSERT_EQ(Run({"items", "list"}), kOk) << err.str();
    std::string listing = out.str();
    // The wall comes first in the file although its id is the higher one, so a listing sorted by
    // id would fail here.
    EXPECT_LT(listing.find("7666"), listing.find("3635"));
    EXPECT_NE(listing.find("BuilderHut"), std::string::npos);
    // Comes from the hut's gridSize of 2.
    EXPECT_NE(listing.find("2x2"), std::string::npos);
    EXPECT_EQ(Text(), before) << "list must not rewrite the file";
}

// The text stops in the middle of the list. Saving after a failed read would replace what a
// designer could still repair by hand.
TEST_F(ItemsCommandTest, AnUnreadableCatalogueIsReportedAndLeftAsItWas) {
    engine::Files::WriteAllText(file, "{\"list\": [");
    EXPECT_EQ(Run({"items", "add"}), kFailed);
    EXPECT_NE(err.str().find("is not an item catalogue"), std::string::npos) << err.str();
    EXPECT_EQ(Text(), "{\"list\": [");
}

// One value that set must refuse. The name becomes part of the test's name, and error is a piece
// of the message that must appear.
struct RefusedValue {
    const char* name;
    const char* field;
    const char* value;
    const char* error;
};

class ItemsSetRefused : public ItemsCommandTest, public ::testing::WithParamInterface<RefusedValue> {};

// Runs once for each row below, each time on a fresh copy of the wall.
TEST_P(ItemsSetRefused, WithTheReasonAndWithoutTouchingTheFile) {
    const std::string before = Text();
    EXPECT_EQ(Run({"items", "set", "7666", GetParam().field, GetParam().value}), kFailed);
    // Looks for the text anywhere in the message, so a row may give just its beginning, as
    // LevelsNotJson does.
    EXPECT_NE(err.str().find(GetParam().error), std::string::npos) << err.str();
    EXPECT_EQ(Text(), before);
    // No backup may appear either: it would mean that saving had begun before the value was
    // refused.
    EXPECT_FALSE(Backup());
}

// 3e38 still fits in a float, so a test for infinity alone would let it through; the upper bound
// of 1000000 is what refuses it. The function at the end names each case after its row, and gtest
// accepts only letters, digits and underscores there, without repeats.
INSTANTIATE_TEST_SUITE_P(
    Values, ItemsSetRefused,
    ::testing::Values(
        // Found by hand: a troop hit a building without health forever (a stack overflow under ASan).
        RefusedValue{"NoHealth", "healthPoints", "0", "healthPoints needs a number above 0 (a building or troop that no hit can bring down never falls), not '0'"},
        // Found by UBSan: the game cast a producer's units and a build's remaining seconds to int.
        RefusedValue{"ProductionRateBeyondAnyGame", "productionRate", "3e38", "productionRate needs a number from 0 to 1000000, not '3e38'"},
        RefusedValue{"BuildTimeBeyondAnyGame", "buildTime", "3e38", "buildTime needs a number from 0 to 1000000, not '3e38'"},
        RefusedValue{"NegativeSpeed", "speed", "-1", "speed needs a number from 0 to 1000000, not '-1'"},
        RefusedValue{"PriceInWords", "price", "ten", "price needs a number from 0 to 1000000, not 'ten'"},
        RefusedValue{"UnknownResource", "priceResource", "wood", "priceResource needs gold or elixir, not 'wood'"},
        RefusedValue{"LevelWithoutHealth", "levels", R"([{"price":5,"healthPoints":0}])",
                     "levels needs a JSON list of up to 4 rows {\"price\":N,\"buildTime\":N,\"healthPoints\":N,\"figure\":N} for levels 2 to 5: a row of levels needs healthPoints above 0"},
        RefusedValue{"LevelsNotJson", "levels", "[{", "levels needs a JSON list of up to 4 rows"},
        RefusedValue{"NegativeCount", "countByTownCentre", "[1,-1]",
                     "countByTownCentre needs a JSON list of up to 5 whole numbers, one for each town centre level: countByTownCentre -1 is out of range"}),
    [](const ::testing::TestParamInfo<RefusedValue>& info) { return std::string(info.param.name); });

// Sets price, resource and level rows and then reads them back through the catalogue's own reader.
// The order of the steps matters, since a price is refused until its resource is set.
TEST_F(ItemsCommandTest, SetsTheProgressionNumbersThatTheGameThenReads) {
    EXPECT_EQ(Run({"items", "set", "7666", "price", "35"}), kFailed) << "a price needs its resource first";
    EXPECT_NE(err.str().find("price needs a priceResource (gold or elixir)"), std::string::npos) << err.str();
    ASSERT_EQ(Run({"items", "set", "7666", "priceResource", "gold"}), kOk) << err.str();
    ASSERT_EQ(Run({"items", "set", "7666", "price", "35"}), kOk) << err.str();
    ASSERT_EQ(Run({"items", "set", "7666", "levels", R"([{"price":70,"buildTime":5,"healthPoints":400,"figure":0}])"}), kOk)
        << err.str();
    // Parsed with ItemsCollection directly and not with the tool's file reader, so the saved text
    // has to stand on its own.
    std::string error;
    auto collection = ItemsCollection::FromText(Text(), error);
    ASSERT_TRUE(collection) << error;
    const ItemsCollection::ItemData& wall = *std::find_if(collection->list.begin(), collection->list.end(),
                                                          [](const auto& item) { return item.id == 7666; });
    EXPECT_EQ(wall.configuration.price, 35);
    EXPECT_EQ(wall.configuration.priceResource, "gold");
    // The row is in the order price, build time, health, figure, the same as the keys in the JSON
    // above.
    EXPECT_EQ(wall.configuration.levels, (std::vector<ItemsCollection::LevelRow>{{70, 5, 400, 0}}));
}

// Unknown keys sit at three depths: in an item, in its configuration and at the top of the file.
// Each could be lost on its own if saving wrote only the known fields.
TEST_F(ItemsCommandTest, KeysTheToolDoesNotKnowSurviveAnEdit) {
    engine::Files::WriteAllText(file, R"({"list":[{"id":7666,"name":"Wall","tint":"grey","configuration":{"healthPoints":300,"armour":4}}],)"
                                      R"("editorNotes":{"by":"level design"}})");
    ASSERT_EQ(Run({"items", "set", "7666", "name", "Stone Wall"}), kOk) << err.str();
    // Read as plain JSON, because the check should not depend on how the catalogue's own classes
    // hold keys they do not know.
    auto saved = nlohmann::ordered_json::parse(Text());
    EXPECT_EQ(saved["list"][0]["name"], "Stone Wall");
    EXPECT_EQ(saved["list"][0]["tint"], "grey");
    EXPECT_EQ(saved["list"][0]["configuration"]["armour"], 4);
    EXPECT_EQ(saved["editorNotes"]["by"], "level design");
}

// The backup is one step deep: after the second edit it holds the result of the first, and the
// original text is gone.
TEST_F(ItemsCommandTest, EveryWriteKeepsThePreviousCatalogueAsBak) {
    const std::string original = Text();
    ASSERT_EQ(Run({"items", "list"}), kOk) << err.str();
    EXPECT_FALSE(Backup()) << "list writes nothing";
    ASSERT_EQ(Run({"items", "set", "7666", "healthPoints", "450"}), kOk) << err.str();
    EXPECT_EQ(Backup(), original);
    // Taken between the two edits, as this is the text that the second one must put in the backup.
    const std::string afterFirst = Text();
    ASSERT_EQ(Run({"items", "set", "7666", "name", "Stone Wall"}), kOk) << err.str();
    EXPECT_EQ(Backup(), afterFirst);
    // Makes sure that the second edit really changed the file; otherwise the backup check above
    // would prove little.
    EXPECT_NE(Text(), afterFirst);
}

// One catalogue text that must not be loaded, with a piece of the message that has to name what is
// wrong in it.
struct RefusedFile {
    const char* name;
    const char* text;
    const char* error;
};

class ItemsFileRefused : public ItemsCommandTest, public ::testing::WithParamInterface<RefusedFile> {};

// The edit itself is valid, so a failure can come only from the file. A tool that loaded it anyway
// would write back a catalogue with data missing or altered.
TEST_P(ItemsFileRefused, NamingTheFaultAndLeavingTheFileAsItWas) {
    engine::Files::WriteAllText(file, GetParam().text);
    EXPECT_EQ(Run({"items", "set", "7666", "name", "Stone Wall"}), kFailed);
    EXPECT_NE(err.str().find(GetParam().error), std::string::npos) << err.str();
    // Compared with the row's own text, so that not even a tidied layout may be written.
    EXPECT_EQ(Text(), GetParam().text);
    EXPECT_FALSE(Backup());
}

// The first row has one key twice in the same item, and the message gives its place as a JSON
// pointer. The second has 1e39, above the largest float of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Files, ItemsFileRefused,
    ::testing::Values(
        // Found by hand: the first of the two was lost at the next save.
        RefusedFile{"RepeatedKey", R"({"list":[{"id":7666,"name":"Wall","name":"Stone"}]})",
                    "the key \"name\" appears twice in /list/0"},
        // Found by hand: read as infinity, saved as null.
        RefusedFile{"HealthBeyondAFloat", R"({"list":[{"id":7666,"configuration":{"healthPoints":1e39}}]})",
                    "item 7666: healthPoints 1e+39 is out of range (0 to 1000000)"}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });
