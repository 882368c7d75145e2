// The base file on disk: created empty on a first start, the default village written on the first
// load, single-item updates and removals rewritten atomically, unreadable files (and folders) kept
// aside, a repaired file kept as it was read, and the enemy bases read from their resources with
// the built-in base as the fallback. Saves go where the player linked the base file before the start
// and follow no later link; a deleted data folder is made again; another village replaces the saved
// one without a moment without a whole base file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "unit/common/TempDir.h"

using namespace gridhold;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {
// Compared byte for byte with the file on disk, so it has to match the compact form the manager
// writes: no spaces and the same key order.
const std::string kEmptyVillage = R"({"sceneData":{"items":[]}})";

// What a folder holds, in name order: a temporary file left behind shows here.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // Lists direct entries only: a subfolder shows as its own name and its contents do not. The
    // iteration order is unspecified, so the names are sorted before they are compared with fixed
    // lists.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own data folder and world. The usual order is to write a base file (or leave
// it out), call Start(), act through the manager, and then compare the bytes on disk, not just the
// village in memory.
class DataBaseManagerTest : public ::testing::Test {
protected:
    // Has to run before Start(), because the manager already reads or creates the base file while
    // it is being created.
    void SetUp() override { engine::Files::SetPersistentDataPath(data.path()); }
    // The asset folder is static state that outlives the fixture. The enemy tests point it at
    // their own temporary folder, so it is put back here for whichever test runs next.
    void TearDown() override { engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR); }

    // Stands for one start of the game. Calling it again in the same test adds another manager on
    // the same data folder, which is how the loops below play several starts in a row.
    DataBaseManager& Start() {
        return *engine::GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    }
    // Call it before Start() when the manager should load this text. A fresh data folder has no
    // StreamingAssets yet, so the folder is made first.
    void WriteBaseFile(const std::string& text) {
        engine::Files::CreateDirectory(data / "StreamingAssets");
        engine::Files::WriteAllText(path(), text);
    }
    std::string path() const { return data / "StreamingAssets/db.json"; }
    std::string FileText() const { return engine::Files::ReadAllText(path()).value_or("<none>"); }

    // A live item of the given kind standing at a world position (only what the manager reads).
    BaseItemScript& Item(int instanceId, int itemId, Vector3 position) {
        // The item keeps only a raw pointer to its definition. The vector owns each one through a
        // unique_ptr, so when it grows the pointers move but the definitions stay at their
        // addresses.
        definitions.push_back(std::make_unique<ItemsCollection::ItemData>());
        definitions.back()->id = itemId;
        auto* item = engine::GameObject::Create("item")->AddComponent<BaseItemScript>();
        item->instanceId = instanceId;
        item->itemData = definitions.back().get();
        item->SetPosition(position);
        return *item;
    }

    // Declared before the world and so destroyed after it: the folder object outlives the world
    // whose managers save into it.
    test::TempDir data;
    engine::World world;
    std::vector<std::unique_ptr<ItemsCollection::ItemData>> definitions;
};
}  // namespace

// The two writes happen at different moments. Creation writes a village with no placements; the
// first GetScene() finds it empty, fills in the default and saves that.
TEST_F(DataBaseManagerTest, AFirstStartCreatesTheFolderAndAnEmptyVillageThenTheFirstLoadWritesTheDefault) {
    ASSERT_FALSE(std::filesystem::exists(data / "StreamingAssets"));
    DataBaseManager& database = Start();
    EXPECT_EQ(FileText(), kEmptyVillage);

    SceneData& village = database.GetScene();
    EXPECT_EQ(FileText(), R"({"sceneData":)" + DataBaseManager::DefaultSceneData() + "}");
    ASSERT_EQ(village.items.size(), 37u);
    // The fields are instance id, item id, posX and posZ in that order. The first, the eleventh
    // and the last record are sampled, so a shifted or shortened default shows up.
    EXPECT_EQ(village.items.front(), (ItemData{1, 3635, 37, 19}));
    EXPECT_EQ(village.items[10], (ItemData{58342, 1251, 30, 40}));
    EXPECT_EQ(village.items.back(), (ItemData{25391, 5341, 24, 40}));
    // Addresses are compared, not contents: the second call returns the same object, so a
    // reference obtained earlier still refers to the manager's village.
    EXPECT_EQ(&database.GetScene(), &village) << "the manager hands out its own village";
}

TEST_F(DataBaseManagerTest, AStoredVillageIsReadAtCreationAndNotRewrittenByLoading) {
    const std::string stored = R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":1,"posZ":2}]}})";
    WriteBaseFile(stored);
    DataBaseManager& database = Start();
    EXPECT_EQ(database.GetScene().items, (std::vector<ItemData>{{5, 7666, 1, 2}}));
    // The stored village has a placement, so GetScene() has no default to fill in and therefore no
    // reason to save.
    EXPECT_EQ(FileText(), stored);
}

TEST_F(DataBaseManagerTest, AVillageWithoutPlacementsGetsTheDefaultBackAndWritesIt) {
    WriteBaseFile(kEmptyVillage);
    DataBaseManager& database = Start();
    // Loops over a copy, because RemoveItem erases from the very list GetScene() returns and would
    // invalidate the iteration. The items stand at the origin whatever their record says: a
    // removal does not match on position.
    for (const ItemData& record : std::vector<ItemData>(database.GetScene().items))
        database.RemoveItem(Item(record.instanceId, record.itemId, {}));
    // The last removal saves the empty village as it is. The default comes back only with the
    // GetScene() call on the next line, which also writes it.
    EXPECT_EQ(FileText(), kEmptyVillage);
    EXPECT_EQ(database.GetScene().items.size(), 37u);
    EXPECT_EQ(FileText(), R"({"sceneData":)" + DataBaseManager::DefaultSceneData() + "}");
}

// Tells truncation from rounding down: -0.5 becomes 0 where floor would give -1, and -3.7 becomes
// -3 where floor would give -4. The height (5 in the third case) is not stored.
TEST_F(DataBaseManagerTest, UpdatesTruncatePositionsTowardZeroMoveInPlaceAndAppendNewItems) {
    WriteBaseFile(R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":37,"posZ":19},)"
                  R"({"instanceId":2,"itemId":5341,"posX":4,"posZ":4}]}})");
    DataBaseManager& database = Start();
    struct Case {
        Vector3 position;
        int posX, posZ;
    } cases[] = {{{12.7f, 0, 3.2f}, 12, 3}, {{-0.5f, 0, 0.99f}, 0, 0}, {{43.9f, 5, 43}, 43, 43}, {{7, 0, -3.7f}, 7, -3}};
    // Each pass makes a new item object with instance id 1, so the record is found by its id and
    // not by the object. It is rewritten where it stands, with the second record still behind it.
    for (const Case& c : cases) {
        database.UpdateItemData(Item(1, 3635, c.position));
        EXPECT_EQ(FileText(), R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":)" + std::to_string(c.posX) +
                                  R"(,"posZ":)" + std::to_string(c.posZ) +
                                  R"(},{"instanceId":2,"itemId":5341,"posX":4,"posZ":4}]}})");
    }
    // No record has the id 77777, so the same call appends one at the end: two records become
    // three.
    database.UpdateItemData(Item(77777, 1712, {20, 0, 21}));
    EXPECT_EQ(database.GetScene().items.back(), (ItemData{77777, 1712, 20, 21}));
    EXPECT_EQ(database.GetScene().items.size(), 3u);
}

TEST_F(DataBaseManagerTest, RemovingAnItemWithoutARecordStillRewritesTheFileUnchanged) {
    const std::string stored = R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":1,"posZ":2}]}})";
    WriteBaseFile(stored);
    DataBaseManager& database = Start();
    // With the file gone, its return proves that the removal wrote it. Had it stayed, an unchanged
    // text could not tell a rewrite from no write at all.
    std::filesystem::remove(path());
    database.RemoveItem(Item(6, 7666, {}));
    EXPECT_EQ(FileText(), stored);
    database.RemoveItem(Item(5, 7666, {}));
    EXPECT_EQ(FileText(), kEmptyVillage);
}

TEST_F(DataBaseManagerTest, AWriteThatDiesHalfwayLeavesTheOldFile) {
    const std::string stored = R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":1,"posZ":2}]}})";
    WriteBaseFile(stored);
    DataBaseManager& database = Start();
    // The new text goes to a temporary file that is then renamed over db.json; the simulated crash
    // falls between the two steps. The switch is static, so it is turned off before the file is
    // checked and later tests run.
    engine::Files::SimulateCrashBeforeRename(true);
    database.UpdateItemData(Item(5, 7666, {9, 0, 9}));
    engine::Files::SimulateCrashBeforeRename(false);
    EXPECT_EQ(FileText(), stored);
}

TEST_F(DataBaseManagerTest, ASaveOnAFullDiskLeavesTheOldBaseFileByteIdenticalAndLogsTheError) {
    const std::string stored = R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":1,"posZ":2}]}})";
    WriteBaseFile(stored);
    DataBaseManager& database = Start();
    // Only single digits change (1 and 2 become 9 and 9), so the new text is as long as the stored
    // one and half that length cannot hold it: the write fails partway.
    engine::Files::SimulateFullDisk(stored.size() / 2);
    LogCapture log;
    database.UpdateItemData(Item(5, 7666, {9, 0, 9}));
    engine::Files::SimulateFullDisk(std::nullopt);
    EXPECT_EQ(FileText(), stored);
    // The sole name left shows that the unfinished temporary file was removed and that a failed
    // save keeps nothing aside.
    EXPECT_EQ(Names(data / "StreamingAssets"), std::vector<std::string>{"db.json"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save the village to " + path() +
                                                  " (cannot write its temporary file: No space left on device);"
                                                  " it is kept in memory"));
}

TEST_F(DataBaseManagerTest, AnUnreadableBaseFileIsKeptAsideWithAnErrorBeforeAnythingOverwritesIt) {
    // Three ways to be unreadable: JSON cut off in the middle, valid JSON whose top level is an
    // array instead of an object, and a string where the instance id needs a number.
    const char* unreadable[] = {"{\"sceneData\":{\"items\":[{\"instanceId\":1", "[]",
                                R"({"sceneData":{"items":[{"instanceId":"x"}]}})"};
    int n = 0;
    for (const char* text : unreadable) {
        ++n;
        // Replaces the db.json left by the previous round. The files kept aside stay in the
        // folder, so the rounds must find the free numbers 1, 2 and 3 and never overwrite an
        // earlier one.
        WriteBaseFile(text);
        LogCapture log;
        DataBaseManager& database = Start();
        const std::string aside = path() + ".unreadable-" + std::to_string(n);
        EXPECT_EQ(engine::Files::ReadAllText(aside).value_or("<none>"), text);
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find("is kept as " + aside), std::string::npos) << log.lines()[0].text;
        // Checked before GetScene(), which would write the default village over the empty one.
        EXPECT_EQ(FileText(), kEmptyVillage);
        EXPECT_EQ(database.GetScene().items.size(), 37u) << "the village starts afresh";
    }
}

// A file the game reads with a required field missing is written back with what was read; the
// file as it was goes aside first, once, at the first save, with a line at start naming the record
// and the field. Keys the game does not know are no repair: they are written back.
namespace {
// One base file followed through a start and a save. The name becomes part of the test's name and
// has to be unique among the cases.
struct RepairedFileCase {
    const char* name;
    const char* stored;
    const char* saved;    // after a new tree (77777) is saved
    const char* problem;  // the error line at start, empty for none
};
class BaseFileRepairTest : public DataBaseManagerTest, public ::testing::WithParamInterface<RepairedFileCase> {};
}  // namespace

TEST_P(BaseFileRepairTest, KeepsTheFileAsReadAsideBeforeTheFirstSaveThatChangesIt) {
    const RepairedFileCase& c = GetParam();
    WriteBaseFile(c.stored);
    LogCapture log;
    DataBaseManager& database = Start();
    std::vector<std::string> errors;
    // Only error lines are gathered, so the info line about the copy kept aside cannot disturb the
    // comparison.
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    const std::string aside = path() + ".repaired-1";
    // Looks at the first character: an empty text ends right there and means that no repair is
    // expected.
    if (*c.problem)
        EXPECT_EQ(errors, (std::vector<std::string>{"The base file " + path() + ": " + c.problem +
                                                    "; the file is kept aside as it is before the first save that changes it"}));
    else
        EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(FileText(), c.stored) << "loading writes nothing";
    EXPECT_FALSE(std::filesystem::exists(aside)) << "nothing is kept aside before a save";

    database.UpdateItemData(Item(77777, 5341, {20, 0, 21}));
    EXPECT_EQ(FileText(), c.saved);
    if (*c.problem) {
        EXPECT_EQ(engine::Files::ReadAllText(aside).value_or("<none>"), c.stored);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "The base file " + path() + " as it was read is kept as " + aside));
    } else {
        EXPECT_FALSE(std::filesystem::exists(aside)) << "a file that needed no repair is not copied";
    }
    // The new position changes the file once more, but by now it holds what the game itself wrote,
    // so there is no second original to keep.
    database.UpdateItemData(Item(77777, 5341, {22, 0, 21}));
    EXPECT_FALSE(std::filesystem::exists(path() + ".repaired-2")) << "kept aside once";
}

// In the saved texts the known fields come first in a fixed order and unknown keys follow. With
// "posx":30 the required posX is missing and reads as 0, while posx itself is written back after
// posZ. A "v" that stood before sceneData moves behind it. Placements are counted from 1 in the
// error line. Different spacing or key order alone is no repair, so those cases expect no copy.
INSTANTIATE_TEST_SUITE_P(
    DataBaseManager, BaseFileRepairTest,
    ::testing::Values(
        RepairedFileCase{"a_misspelled_posX", R"({"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posx":30,"posZ":12}]}})",
                   R"({"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posX":0,"posZ":12,"posx":30},)"
                   R"({"instanceId":77777,"itemId":5341,"posX":20,"posZ":21}]}})",
                   "placement 1 (instance 5, item id 3635) has no posX; it reads as 0"},
        RepairedFileCase{"no_itemId", R"({"sceneData":{"items":[{"instanceId":5,"posX":3,"posZ":12}]},"v":1})",
                   R"({"sceneData":{"items":[{"instanceId":5,"itemId":0,"posX":3,"posZ":12},)"
                   R"({"instanceId":77777,"itemId":5341,"posX":20,"posZ":21}]},"v":1})",
                   "placement 1 (instance 5, item id 0) has no itemId; it reads as 0"},
        RepairedFileCase{"other_keys_everywhere", R"({"v":2,"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posX":3,"posZ":12,"level":2}],"w":[]}})",
                   R"({"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posX":3,"posZ":12,"level":2},)"
                   R"({"instanceId":77777,"itemId":5341,"posX":20,"posZ":21}],"w":[]},"v":2})",
                   ""},
        RepairedFileCase{"spaced_out", R"({ "sceneData" : { "items" : [ { "instanceId" : 5, "itemId" : 3635, "posX" : 3, "posZ" : 12 } ] } })",
                   R"({"sceneData":{"items":[{"instanceId":5,"itemId":3635,"posX":3,"posZ":12},)"
                   R"({"instanceId":77777,"itemId":5341,"posX":20,"posZ":21}]}})",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in the base file's place once made every start show the default village and every save fail.
TEST_F(DataBaseManagerTest, AFolderNamedLikeTheBaseFileIsKeptAsideAndTheVillageSavesAgain) {
    std::filesystem::create_directories(path());
    // A file inside the folder shows that the folder is moved aside whole, with its contents.
    engine::Files::WriteAllText(path() + "/inside.txt", "the player's");
    LogCapture log;
    DataBaseManager& database = Start();
    const std::string aside = path() + ".unreadable-1";
    EXPECT_EQ(engine::Files::ReadAllText(aside + "/inside.txt").value_or("<none>"), "the player's");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The base file " + path() +
                                                  " cannot be read (it is not a regular file); it is kept as " + aside +
                                                  " and the village starts afresh"));
    EXPECT_EQ(FileText(), kEmptyVillage);
    database.UpdateItemData(Item(5, 7666, {9, 0, 9}));
    // Only the new item is in the file: GetScene() was not called, so no default village was
    // filled in before this save.
    EXPECT_EQ(FileText(), R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":9,"posZ":9}]}})");
}

namespace {
// Adds a private asset folder, so that the tests decide what the enemy resources contain. The
// inherited TearDown points the resources back at the shared test assets.
class EnemySceneTest : public DataBaseManagerTest {
protected:
    // Every enemy resource holds the same text (or none), so whichever base is drawn reads it.
    void ShipEnemyBases(const std::optional<std::string>& text) {
        engine::Files::CreateDirectory(assets / "EnemyScenes");
        for (int n = 0; n < 10; ++n) {
            std::string file = assets / ("EnemyScenes/dbEnemy" + std::to_string(n) + ".json");
            // Without a text nothing is written, but files from an earlier call are not deleted
            // either: "missing" holds only as long as no text has been shipped in the same test.
            if (text) engine::Files::WriteAllText(file, *text);
        }
        engine::Resources::SetAssetFolder(assets.path());
    }
    test::TempDir assets;
};
}  // namespace

TEST_F(EnemySceneTest, ReadsTheResourceWithoutItsWrapperAndLogsTheTextAndLength) {
    ShipEnemyBases(R"({"sceneData":{"items":[{"instanceId":3,"itemId":2496,"posX":20,"posZ":20}]}})");
    DataBaseManager& database = Start();
    // Capturing begins after Start(), so the lines checked below come from loading the enemy base
    // alone.
    LogCapture log;
    SceneData enemy = database.GetEnemyScene();
    EXPECT_EQ(enemy.items, (std::vector<ItemData>{{3, 2496, 20, 20}}));
    // The logged text is the inner object, with the outer sceneData wrapper taken off; the length
    // is the number of placements, here 1.
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"(txt={"items":[{"instanceId":3,"itemId":2496,"posX":20,"posZ":20}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "length=1"));
    EXPECT_EQ(FileText(), kEmptyVillage) << "enemy bases are never written back";
}

// A well-formed base with no items is a valid answer and brings no fallback, unlike the "{}" in
// the next test, which has no sceneData at all.
TEST_F(EnemySceneTest, AnEmptyEnemyBaseHasNoPlacements) {
    ShipEnemyBases(kEmptyVillage);
    LogCapture log;
    EXPECT_TRUE(Start().GetEnemyScene().items.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "length=0"));
}

TEST_F(EnemySceneTest, AMissingOrBrokenResourceFallsBackToTheBuiltInBaseWithAnError) {
    std::string error;
    const auto builtIn = SceneData::FromJson(DataBaseManager::BuiltInEnemySceneData(), error);
    ASSERT_TRUE(builtIn) << error;
    // Guards the comparisons below: if the built-in base parsed to nothing, an empty result would
    // pass as a fallback.
    ASSERT_EQ(builtIn->items.size(), 44u);
    // The missing case has to stay first, because ShipEnemyBases does not delete files from
    // earlier rounds. The last text is valid JSON, but the space before its colon makes the
    // wrapper differ from the expected one, so it counts as broken too; the player's base file, by
    // contrast, may be spaced freely.
    const std::optional<std::string> broken[] = {std::nullopt, "", "{}", R"({"sceneData":{"items":[{"instanceId":)",
                                                 R"({"sceneData" : {"items":[]}})"};
    for (const auto& text : broken) {
        ShipEnemyBases(text);
        DataBaseManager& database = Start();
        LogCapture log;
        EXPECT_EQ(database.GetEnemyScene().items, builtIn->items) << text.value_or("missing");
        ASSERT_FALSE(log.lines().empty());
        // Only the last line has to be the error; the load may log other lines before it.
        EXPECT_EQ(log.lines().back().level, LogLevel::Error) << text.value_or("missing");
    }
}

TEST_F(EnemySceneTest, EachCallDrawsOneOfTheTenBasesAnew) {
    engine::Files::CreateDirectory(assets / "EnemyScenes");
    // Base n holds a single item whose instance id is n, so the id read back tells which of the
    // ten was drawn.
    for (int n = 0; n < 10; ++n)
        engine::Files::WriteAllText(assets / ("EnemyScenes/dbEnemy" + std::to_string(n) + ".json"),
                                    R"({"sceneData":{"items":[{"instanceId":)" + std::to_string(n) +
                                        R"(,"itemId":7666,"posX":0,"posZ":0}]}})");
    engine::Resources::SetAssetFolder(assets.path());
    DataBaseManager& database = Start();
    // The fixed seed makes the draws repeatable. With even draws, 200 calls miss a given base with
    // a chance of 0.9^200, under one in a billion.
    engine::Random::InitState(12);
    LogCapture quiet;
    std::set<int> drawn;
    for (int call = 0; call < 200; ++call) drawn.insert(database.GetEnemyScene().items.at(0).instanceId);
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

namespace {
// The village before and after the one move these tests make, UpdateItemData of item 5 to (9, 9).
// Comparing a file with the two tells whether the save reached it.
const std::string kStoredVillage = R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":1,"posZ":2}]}})";
const std::string kMovedVillage = R"({"sceneData":{"items":[{"instanceId":5,"itemId":7666,"posX":9,"posZ":9}]}})";

// How the base file stands when the game starts and what becomes of it while the game runs. The
// player's own link, there before the start, is written through to the file it led to then, for
// as long as it still leads there; a link that appears later is replaced by the village, and
// what it leads to is never touched.
struct BaseFileLink {
    const char* name;
    bool linkedAtStart;  // db.json -> cloud/village.json when the game starts
    // May be null when nothing happens to the link; it is then an empty function, which the test
    // checks for before calling.
    std::function<void(const std::string& baseFile, const test::TempDir& outside)> whileRunning;
    bool savedThroughTheLink;  // the move lands in cloud/village.json and the link stays
};

class BaseFileLinkTest : public DataBaseManagerTest, public ::testing::WithParamInterface<BaseFileLink> {
protected:
    // A folder apart from the data folder, so a link in db.json leads out of the place where the
    // game keeps its files.
    test::TempDir outside;
};

void LinkTo(const std::string& target, const std::string& baseFile) {
    // Creating a link fails where something already exists, so the old entry goes first. Removing
    // a link deletes the link itself and leaves the file it leads to alone.
    std::filesystem::remove(baseFile);
    std::filesystem::create_symlink(target, baseFile);
}
}  // namespace

TEST_P(BaseFileLinkTest, TheSaveGoesWhereThePlayerLinkedItAndFollowsNoLaterLink) {
    const BaseFileLink& c = GetParam();
    engine::Files::CreateDirectory(outside / "cloud");
    engine::Files::WriteAllText(outside / "notes.txt", "the player's own file");
    engine::Files::WriteAllText(outside / "cloud/village.json", kStoredVillage);
    WriteBaseFile(kStoredVillage);
    if (c.linkedAtStart) LinkTo(outside / "cloud/village.json", path());
    DataBaseManager& database = Start();
    // The linked and the plain file hold the same village, so each case starts from the same state
    // and differs only in where the save lands.
    ASSERT_EQ(database.GetScene().items, (std::vector<ItemData>{{5, 7666, 1, 2}}));
    if (c.whileRunning) c.whileRunning(path(), outside);
    database.UpdateItemData(Item(5, 7666, {9, 0, 9}));

    EXPECT_EQ(engine::Files::ReadAllText(outside / "notes.txt").value_or("<none>"), "the player's own file");
    // A save that followed the dangling link would show up here as new.json, and a leftover
    // temporary file would be listed too.
    EXPECT_EQ(Names(outside.path()), (std::vector<std::string>{"cloud", "notes.txt"}));
    // Asks about db.json itself, not its target: true while the link survives the save, false once
    // a regular file has taken its place.
    EXPECT_EQ(std::filesystem::is_symlink(path()), c.savedThroughTheLink);
    // Reads through the link if there is one, so the moved village must be found at db.json in
    // every case, wherever its bytes are.
    EXPECT_EQ(FileText(), kMovedVillage);
    EXPECT_EQ(engine::Files::ReadAllText(outside / "cloud/village.json").value_or("<none>"),
              c.savedThroughTheLink ? kMovedVillage : kStoredVillage);
}

// In LinkRepointedWhileRunning, for example, the link led to cloud/village.json at the start and
// to notes.txt at the save. It no longer leads where it did, so db.json becomes a regular file
// with the moved village, while notes.txt and cloud/village.json keep their old text.
INSTANTIATE_TEST_SUITE_P(
    DataBaseManager, BaseFileLinkTest,
    ::testing::Values(
        BaseFileLink{"LinkedBeforeTheStart", true, nullptr, true},
        BaseFileLink{"LinkSwappedInWhileRunning", false,
                     [](const std::string& base, const test::TempDir& out) { LinkTo(out / "notes.txt", base); }, false},
        BaseFileLink{"LinkRepointedWhileRunning", true,
                     [](const std::string& base, const test::TempDir& out) { LinkTo(out / "notes.txt", base); }, false},
        BaseFileLink{"LinkToNothingSwappedInWhileRunning", false,
                     [](const std::string& base, const test::TempDir& out) { LinkTo(out / "new.json", base); }, false},
        // The player took the link away and put a file there: that file is the village now.
        BaseFileLink{"LinkReplacedByAFileWhileRunning", true,
                     [](const std::string& base, const test::TempDir&) {
                         std::filesystem::remove(base);
                         engine::Files::WriteAllText(base, kStoredVillage);
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataBaseManagerTest, TheDataFolderDeletedWhileTheGameRunsIsRecreatedByTheNextSave) {
    WriteBaseFile(kStoredVillage);
    DataBaseManager& database = Start();
    // Takes away the data folder itself and not just StreamingAssets, so the save has to make both
    // levels again.
    std::filesystem::remove_all(data.path());
    LogCapture log;
    database.UpdateItemData(Item(5, 7666, {9, 0, 9}));
    EXPECT_EQ(FileText(), kMovedVillage);
    // The message after << is evaluated only when the check fails, and then there is a first line
    // to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(DataBaseManagerTest, ABaseFileTooLargeToReadSaysSoWithTheLimit) {
    WriteBaseFile(kStoredVillage);
    // 70u << 20 is 73,400,320 bytes, above the limit of 67,108,864 (64 << 20). The file began as a
    // valid village, and the error has to name its size as the reason.
    std::filesystem::resize_file(path(), 70u << 20);
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The base file " + path() +
                                                  " cannot be read (it is larger than 67108864 bytes); it is kept as " +
                                                  path() + ".unreadable-1 and the village starts afresh"));
}

namespace {
// --village FILE: the village in FILE replaces the saved one.
class ReplaceBaseFileTest : public DataBaseManagerTest {
protected:
    void SetUp() override {
        // ReplaceBaseFile is static and is not told where the base file is, so the persistent data
        // path has to be set before a test calls it.
        DataBaseManagerTest::SetUp();
        WriteBaseFile(kStoredVillage);
        engine::Files::WriteAllText(village, kMovedVillage);
    }
    void TearDown() override {
        // Also covers a test that stops early at a failed ASSERT, which would otherwise leave the
        // simulated full disk on for the tests after it.
        engine::Files::SimulateFullDisk(std::nullopt);
        DataBaseManagerTest::TearDown();
    }
    test::TempDir elsewhere;
    // Built from elsewhere, so it has to stay declared after it: members are initialized in the
    // order of their declaration.
    const std::string village = elsewhere / "village.json";
};
using ReplaceBaseFileDeathTest = ReplaceBaseFileTest;
}  // namespace

// A kill at the worst moment, just before the new village goes in, leaves the saved one whole in
// db.json: the next start loads it.
TEST_F(ReplaceBaseFileDeathTest, AKillJustBeforeTheNewVillageGoesInLeavesTheSavedOneWhole) {
    // The block runs in a child process. The hook ends it with code 0 at the moment of the rename;
    // code 1 would mean that ReplaceBaseFile returned without getting there. _Exit skips
    // destructors, so the child does not tear down the fixture whose files the parent checks next.
    EXPECT_EXIT(
        {
            engine::Files::SetBeforeRenameHook([] { std::_Exit(0); });
            std::string error;
            DataBaseManager::ReplaceBaseFile(village, error);
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(FileText(), kStoredVillage);
    EXPECT_EQ(Start().GetScene().items, (std::vector<ItemData>{{5, 7666, 1, 2}}));
}

TEST_F(ReplaceBaseFileTest, TheSavedVillageIsKeptAsideOnlyOnceTheNewOneIsIn) {
    std::string error;
    // Ten bytes are too few for the new village, so the replacement fails while it is being
    // written, before the saved one is touched.
    engine::Files::SimulateFullDisk(10);
    LogCapture log;
    EXPECT_FALSE(DataBaseManager::ReplaceBaseFile(village, error));
    EXPECT_EQ(FileText(), kStoredVillage);
    EXPECT_EQ(Names(data / "StreamingAssets"), std::vector<std::string>{"db.json"}) << "nothing kept for nothing";

    engine::Files::SimulateFullDisk(std::nullopt);
    ASSERT_TRUE(DataBaseManager::ReplaceBaseFile(village, error)) << error;
    EXPECT_EQ(FileText(), kMovedVillage);
    // The number is 1 although this is the second attempt: the failed one used up no name.
    EXPECT_EQ(engine::Files::ReadAllText(path() + ".replaced-1").value_or("<none>"), kStoredVillage);
    EXPECT_EQ(Names(data / "StreamingAssets"), (std::vector<std::string>{"db.json", "db.json.replaced-1"}));
}

namespace {
// A start that finds no base file but villages kept aside (each some hours old) names the newest.
struct KeptAside {
    const char* name;
    // The ages become modification times, and the choice of the newest rests on them, not on the
    // order in the list.
    std::vector<std::pair<std::string, int>> files;  // suffix of db.json, age in hours
    const char* newest;                              // none when nothing is said
};

class StartWithoutABaseFileTest : public DataBaseManagerTest, public ::testing::WithParamInterface<KeptAside> {};
}  // namespace

TEST_P(StartWithoutABaseFileTest, NamesTheNewestVillageKeptAside) {
    engine::Files::CreateDirectory(data / "StreamingAssets");
    // Taken once for the whole list, so the ages differ by exactly the hours given. Files written
    // moments apart would otherwise have nearly equal times.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& [suffix, hours] : GetParam().files) {
        engine::Files::WriteAllText(path() + suffix, kStoredVillage);
        std::filesystem::last_write_time(path() + suffix, now - std::chrono::hours(hours));
    }
    LogCapture log;
    Start();
    const char* newest = GetParam().newest;
    // With nothing to name, the start has to be silent, and the checks after this block need a log
    // line, so the case ends here.
    if (!newest) {
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        return;
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "There is no base file " + path() + ", but " + path() + newest +
                                       " was kept aside and may hold the village;"
                                       " it is left as it is and a new village starts");
}

// In TheNewestOfSeveral the ages are 5, 1 and 3 hours, so .unreadable-1 wins over the higher
// number of .replaced-2: neither the kind nor the number decides. OnlyUnreadableOnes lists the
// newest first, so taking the last entry would fail as well. In OtherNames, .replaced-x has no
// number after the dash and is passed over.
INSTANTIATE_TEST_SUITE_P(
    DataBaseManager, StartWithoutABaseFileTest,
    ::testing::Values(KeptAside{"NothingKeptAside", {}, nullptr},
                      KeptAside{"AReplacedVillage", {{".replaced-1", 5}}, ".replaced-1"},
                      KeptAside{"TheNewestOfSeveral", {{".replaced-1", 5}, {".unreadable-1", 1}, {".replaced-2", 3}},
                                ".unreadable-1"},
                      KeptAside{"OnlyUnreadableOnes", {{".unreadable-2", 1}, {".unreadable-1", 2}}, ".unreadable-2"},
                      // Not a village kept aside by the game: no word.
                      KeptAside{"OtherNames", {{".bak", 1}, {".replaced-x", 1}}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
