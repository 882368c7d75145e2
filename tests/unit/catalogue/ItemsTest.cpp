// Loading the item registry from the "ItemsCollection" resource: look-ups by id, the missing-asset
// error, a second load that replaces the first, kinds without health left out, and a catalogue read
// ahead on a thread of its own.
#include <gtest/gtest.h>

#include "catalogue/Items.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "unit/common/TempDir.h"

using namespace gridhold;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// Points the asset folder at a temporary directory, writes a catalogue there and reloads, then
// checks what Items returns and what was logged. The registry and the asset folder are shared by
// the whole process, so each test loads its own text and the fixture puts the test assets back
// afterwards.
constexpr const char* kMissingError = "ItemsCollection is missing! please go to 'Windows/Item Editor'";

class ItemsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The folder must be switched back before the reload, because LoadItems reads from
        // whichever folder is set; the other order would load the temporary catalogue again.
        engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
        Items::LoadItems();
    }
    void LoadFrom(const std::string& catalogueText) {
        engine::Files::WriteAllText(folder / "ItemsCollection.json", catalogueText);
        engine::Resources::SetAssetFolder(folder.path());
        Items::LoadItems();
    }
    test::TempDir folder;
};
}  // namespace

TEST_F(ItemsTest, LooksDefinitionsUpByIdAndGivesNoneForUnknownIds) {
    LoadFrom(R"({"list":[{"id":3635,"name":"BuilderHut","gridSize":2,"configuration":{"healthPoints":400}},)"
             R"({"id":7666,"name":"Wall","gridSize":1,"configuration":{"healthPoints":300}}]})");
    ASSERT_NE(Items::GetItem(3635), nullptr);
    EXPECT_EQ(Items::GetItem(3635)->name, "BuilderHut");
    EXPECT_EQ(Items::GetItem(7666)->gridSize, 1);
    for (int unknown : {0, -1, 1000, 3636})
        EXPECT_EQ(Items::GetItem(unknown), nullptr) << unknown;
}

TEST_F(ItemsTest, ASecondLoadReplacesTheRegistry) {
    LoadFrom(R"({"list":[{"id":1111,"name":"Old","configuration":{"healthPoints":1}}]})");
    ASSERT_NE(Items::GetItem(1111), nullptr);
    LoadFrom(R"({"list":[{"id":2222,"name":"New","configuration":{"healthPoints":1}}]})");
    EXPECT_EQ(Items::GetItem(1111), nullptr);
    ASSERT_NE(Items::GetItem(2222), nullptr);
    EXPECT_EQ(Items::GetItem(2222)->name, "New");
}

TEST_F(ItemsTest, AMissingOrUnreadableCatalogueLogsTheErrorAndLeavesTheRegistryEmpty) {
    const char* broken[] = {nullptr, "{not json", R"({"list":[{"name":"no id"}]})", R"([1,2])"};
    for (const char* text : broken) {
        LoadFrom(R"({"list":[{"id":1111,"name":"Before","configuration":{"healthPoints":1}}]})");
        std::filesystem::remove(folder / "ItemsCollection.json");
        if (text) engine::Files::WriteAllText(folder / "ItemsCollection.json", text);
        LogCapture log;
        Items::LoadItems();
        EXPECT_TRUE(log.Contains(LogLevel::Error, kMissingError)) << (text ? text : "missing");
        EXPECT_EQ(Items::GetItem(1111), nullptr) << (text ? text : "missing");
    }
}

// The start reads the catalogue while the window is made: the next load takes it, once; a load
// after that reads the file as it is then, and one that cannot be read ahead is read and reported.
TEST_F(ItemsTest, ACatalogueReadAheadIsTheNextLoadsOnly) {
    engine::Resources::SetAssetFolder(folder.path());
    engine::Files::WriteAllText(folder / "ItemsCollection.json",
                                R"({"list":[{"id":1111,"name":"Ahead","configuration":{"healthPoints":1}}]})");
    Items::ReadAhead();
    Items::LoadItems();
    ASSERT_NE(Items::GetItem(1111), nullptr);
    EXPECT_EQ(Items::GetItem(1111)->name, "Ahead");
    LoadFrom(R"({"list":[{"id":2222,"name":"Later","configuration":{"healthPoints":1}}]})");
    EXPECT_EQ(Items::GetItem(1111), nullptr);
    ASSERT_NE(Items::GetItem(2222), nullptr);

    engine::Files::WriteAllText(folder / "ItemsCollection.json", "{not json");
    Items::ReadAhead();
    LogCapture log;
    Items::LoadItems();
    EXPECT_TRUE(log.Contains(LogLevel::Error, kMissingError));
    EXPECT_EQ(Items::GetItem(2222), nullptr);
}

TEST_F(ItemsTest, ADuplicateIdKeepsTheFirstDefinitionAndLogsTheAuthoringError) {
    LogCapture log;
    LoadFrom(R"({"list":[{"id":1111,"name":"First","configuration":{"healthPoints":1}},)"
             R"({"id":1111,"name":"Second","configuration":{"healthPoints":1}}]})");
    ASSERT_NE(Items::GetItem(1111), nullptr);
    EXPECT_EQ(Items::GetItem(1111)->name, "First");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ItemsCollection lists item id 1111 twice; the first definition is kept"));
}

// A building or troop that no hit can bring down: troops attacked it forever and a raid on it never
// ended. The kind is left out, the rest of the catalogue plays.
TEST_F(ItemsTest, AKindWithoutHealthIsLeftOutNamingIt) {
    LogCapture log;
    LoadFrom(R"({"list":[{"id":3265,"name":"Gold Mine","configuration":{"healthPoints":0}},)"
             R"({"id":6704,"name":"SwordMan","configuration":{"isCharacter":true,"speed":1.6}},)"
             R"({"id":7666,"name":"Wall","configuration":{"healthPoints":300}}]})");
    EXPECT_EQ(Items::GetItem(3265), nullptr);
    EXPECT_EQ(Items::GetItem(6704), nullptr);
    ASSERT_NE(Items::GetItem(7666), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ItemsCollection: item 3265 (Gold Mine) is left out: its healthPoints is 0, "
                                              "and a building or troop needs more than 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ItemsCollection: item 6704 (SwordMan) is left out: its healthPoints is 0, "
                                              "and a building or troop needs more than 0"));
}

TEST_F(ItemsTest, ARefusedCatalogueSaysWhy) {
    LogCapture log;
    LoadFrom(R"({"list":[{"id":3265,"configuration":{"productionRate":3e38}}]})");
    EXPECT_EQ(Items::GetItem(3265), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ItemsCollection cannot be read: item 3265: productionRate 3e+38 is out of range "
                                              "(0 to 1000000)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, kMissingError));
}
