// Loading the item registry from the "ItemsCollection" resource: look-ups by id, the missing-asset
// error, and a second load that replaces the first.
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
    LoadFrom(R"({"list":[{"id":3635,"name":"BuilderHut","gridSize":2},{"id":7666,"name":"Wall","gridSize":1}]})");
    ASSERT_NE(Items::GetItem(3635), nullptr);
    EXPECT_EQ(Items::GetItem(3635)->name, "BuilderHut");
    EXPECT_EQ(Items::GetItem(7666)->gridSize, 1);
    for (int unknown : {0, -1, 1000, 3636})
        EXPECT_EQ(Items::GetItem(unknown), nullptr) << unknown;
}

TEST_F(ItemsTest, ASecondLoadReplacesTheRegistry) {
    LoadFrom(R"({"list":[{"id":1111,"name":"Old"}]})");
    ASSERT_NE(Items::GetItem(1111), nullptr);
    LoadFrom(R"({"list":[{"id":2222,"name":"New"}]})");
    EXPECT_EQ(Items::GetItem(1111), nullptr);
    ASSERT_NE(Items::GetItem(2222), nullptr);
    EXPECT_EQ(Items::GetItem(2222)->name, "New");
}

TEST_F(ItemsTest, AMissingOrUnreadableCatalogueLogsTheErrorAndLeavesTheRegistryEmpty) {
    const char* broken[] = {nullptr, "{not json", R"({"list":[{"name":"no id"}]})", R"([1,2])"};
    for (const char* text : broken) {
        // A good load first puts id 1111 in the registry, so its absence at the end shows that the
        // failed load emptied it. A null text leaves the file missing.
        LoadFrom(R"({"list":[{"id":1111,"name":"Before"}]})");
        std::filesystem::remove(folder / "ItemsCollection.json");
        if (text) engine::Files::WriteAllText(folder / "ItemsCollection.json", text);
        // The capture starts after the good load, so the error it finds comes from the failing
        // one.
        LogCapture log;
        Items::LoadItems();
        EXPECT_TRUE(log.Contains(LogLevel::Error, kMissingError)) << (text ? text : "missing");
        EXPECT_EQ(Items::GetItem(1111), nullptr) << (text ? text : "missing");
    }
}

TEST_F(ItemsTest, ADuplicateIdKeepsTheFirstDefinitionAndLogsTheAuthoringError) {
    // Set up before the load, since the duplicate is reported while loading.
    LogCapture log;
    LoadFrom(R"({"list":[{"id":1111,"name":"First"},{"id":1111,"name":"Second"}]})");
    ASSERT_NE(Items::GetItem(1111), nullptr);
    EXPECT_EQ(Items::GetItem(1111)->name, "First");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ItemsCollection lists item id 1111 twice; the first definition is kept"));
}
