// The scene manager on the real main scene: the village built from the base file in order, troops
// at army camps, purchases and the builder rule, instance ids (kept, repeated, used up), the
// mended loading faults, raids, army camps, the grid display and effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"
#include "ui/UIManager.h"
#include "ui/UIScript.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// Writes the placements through the game's own serializer, so the result serves both as a base
// file to start from and as the exact text expected after a save.
std::string Village(const std::vector<ItemData>& items) {
    GameData data;
    data.sceneData.items = items;
    return data.ToJson();
}

// The helpers read the running scene and the window manager, so they are of use only after
// StartGame.
class SceneManagerTest : public test::MainSceneFixture {
protected:
    // Keeps the registry's own order, so comparing the result with a list checks the order of
    // creation as well as the ids.
    std::vector<int> RegistryIds() const {
        std::vector<int> ids;
        for (const auto& entry : scene().GetItemInstances()) ids.push_back(entry.instanceId);
        return ids;
    }
    int CountOf(int itemId) const {
        int count = 0;
        for (BaseItemScript* item : scene().GetAllItems()) count += item->itemData->id == itemId;
        return count;
    }
    // Counts repeats too: an expected 1 fails when the same window was opened twice.
    int WindowsNamed(const std::string& name) const {
        auto open = UIManager::instance->OpenWindowNames();
        return static_cast<int>(std::count(open.begin(), open.end(), name));
    }
};
}  // namespace

TEST_F(SceneManagerTest, AFirstStartBuildsTheDefaultVillageInFileOrderWithABuilderAfterEachHut) {
    StartGame();
    EXPECT_EQ(scene().gameMode, Common::GameMode::NORMAL);
    EXPECT_EQ(scene().numberOfGoldInStorage, 200);
    EXPECT_EQ(scene().numberOfElixirInStorage, 150);
    EXPECT_EQ(scene().numberOfDiamondsInStorage, 300);
    EXPECT_EQ(scene().goldStorageCapacity, 500);
    EXPECT_EQ(scene().elixirStorageCapacity, 500);

    std::string error;
    // The expected village is parsed from the text the game itself falls back on, so positions and
    // ids are not repeated here; only the total of 39 is fixed.
    auto village = SceneData::FromJson(DataBaseManager::DefaultSceneData(), error);
    ASSERT_TRUE(village);
    std::vector<BaseItemScript*> items = scene().GetAllItems();
    ASSERT_EQ(items.size(), 39u);
    // Runs through the world's items separately from the placements: a hut moves it on by two,
    // once for itself and once for its builder, and anything else by one.
    std::size_t next = 0;
    for (const ItemData& placement : village->items) {
        BaseItemScript* item = items.at(next++);
        EXPECT_EQ(item->instanceId, placement.instanceId);
        EXPECT_EQ(item->itemData->id, placement.itemId);
        EXPECT_EQ(item->GetPosition(), (Vector3{float(placement.posX), 0, float(placement.posZ)}));
        EXPECT_TRUE(item->ownedItem);
        if (placement.itemId != kBuilderHut) continue;
        BaseItemScript* builder = items.at(next++);
        EXPECT_EQ(builder->itemData->id, kBuilder);
        EXPECT_EQ(item->FirstConnectedItem(), builder);
        // No placement stores the builder, so its id is a fresh one from the range 10000 to 99998.
        EXPECT_GE(builder->instanceId, 10000);
        EXPECT_LE(builder->instanceId, 99998);
    }
    EXPECT_EQ(CountOf(kSwordMan) + CountOf(kArcher), 0) << "no army camp, no troops";
    EXPECT_EQ(WindowsNamed("GameOverlayWindow"), 1);
    // The map holds, for each covered cell, the instance id of the item standing there.
    EXPECT_EQ(ground().instanceNodes[GroundManager::Index(37, 19)], 1);
}

TEST_F(SceneManagerTest, TroopsWaitAtRandomArmyCampsEachDrawingItsOwn) {
    StartGame(Village({{1, kArmyCamp, 5, 5}, {2, kArmyCamp, 30, 30}, {3, kTree, 20, 20}}));
    std::map<std::pair<float, float>, int> atCamp;
    for (BaseItemScript* item : scene().GetAllItems()) {
        if (!item->isCharacter()) continue;
        EXPECT_TRUE(item->itemData->id == kSwordMan || item->itemData->id == kArcher);
        EXPECT_TRUE(item->ownedItem);
        BaseItemScript* camp = item->_randomWalkParentItem.get();
        ASSERT_NE(camp, nullptr);
        // Holds because StartGame stops at the first frame that has items, before a troop has
        // walked away from its camp.
        EXPECT_EQ(item->GetPosition(), camp->GetPosition());
        ++atCamp[{camp->GetPosition().x, camp->GetPosition().z}];
    }
    EXPECT_EQ(CountOf(kSwordMan), 10);
    EXPECT_EQ(CountOf(kArcher), 10);
    // The chance that all twenty draws pick the same one of two camps is 2 in 2^20, about one in
    // 524,288, and the fixed seed makes the outcome repeat on each run.
    ASSERT_EQ(atCamp.size(), 2u) << "twenty independent draws use both camps";
    EXPECT_EQ((atCamp[{5, 5}] + atCamp[{30, 30}]), 20);
    // Troops come after the stored placements, sword men first.
    std::vector<BaseItemScript*> items = scene().GetAllItems();
    // The three placements take indices 0 to 2, the ten sword men 3 to 12 and the archers start at
    // 13.
    EXPECT_EQ(items[3]->itemData->id, kSwordMan);
    EXPECT_EQ(items[13]->itemData->id, kArcher);
}

TEST_F(SceneManagerTest, StoredIdsAreKeptAndFreshIdsComeFromTheirRange) {
    // The stored ids include both ends of the fresh range, so the draws below must avoid ids taken
    // by the file as well as their own earlier ones.
    StartGame(Village({{1, kTree, 0, 0}, {10000, kTree, 1, 0}, {99998, kTree, 2, 0}}));
    EXPECT_EQ(RegistryIds(), (std::vector<int>{1, 10000, 99998}));
    for (int i = 0; i < 300; ++i) {
        BaseItemScript* item = scene().AddItem(kWall, true, true);
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->instanceId, 10000);
        EXPECT_LE(item->instanceId, 99998);
    }
    const std::vector<int> ids = RegistryIds();
    // The set drops duplicates, so 3 stored ids plus 300 walls give 303 only when no id was drawn
    // twice.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 303u);
}

TEST_F(SceneManagerTest, AFreshInstanceIdIsNeverOneAlreadyRegistered) {
    StartGame(Village({{1, kTree, 0, 0}}));
    engine::Random::InitState(31);
    // The upper bound is exclusive, which makes 99998 the last possible id. This is the same draw
    // the registry makes first after the same seeding.
    const int firstDraw = engine::Random::Range(10000, 99999);
    ASSERT_NE(scene().AddItem(kTree, firstDraw, 5, 5, true, true), nullptr);
    // Seeding again puts the random stream back at its start, so the registry is offered the id
    // just taken and has to go on to another one.
    engine::Random::InitState(31);
    EXPECT_NE(scene().AddItem(kTree, true, true)->instanceId, firstDraw);
}

// Walks the builder rule through both states: first every builder is busy, and the refusal must
// leave a log line, a window and an unchanged registry; then builders are freed one at a time and
// purchases go through.
TEST_F(SceneManagerTest, APurchaseNeedsAFreeBuilderOtherwiseNothingIsCreated) {
    StartGame();
    const std::size_t before = scene().GetItemInstances().size();
    std::vector<BaseItemScript*> builders;
    for (BaseItemScript* item : scene().GetAllItems())
        if (item->itemData->id == kBuilder) builders.push_back(item);
    ASSERT_EQ(builders.size(), 2u);
    // A builder counts as busy while buildingItem is set; which item it points to does not matter
    // here, so the last one will do.
    for (BaseItemScript* builder : builders) builder->buildingItem = scene().GetAllItems().back();

    LogCapture log;
    EXPECT_EQ(scene().GetFreeBuilder(), nullptr);
    EXPECT_EQ(scene().AddItem(kGoldMine, false, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "All builders are busy!"));
    EXPECT_EQ(WindowsNamed("BuildersBusyWindow"), 1);
    EXPECT_EQ(scene().GetItemInstances().size(), before);

    // The second builder is freed first to show that the search passes over a busy one. Freeing
    // the first as well then shows that the order of the huts decides, not who became free first.
    builders[1]->buildingItem = nullptr;
    EXPECT_EQ(scene().GetFreeBuilder(), builders[1]);
    builders[0]->buildingItem = nullptr;
    EXPECT_EQ(scene().GetFreeBuilder(), builders[0]) << "huts are asked in registry order";

    BaseItemScript* mine = scene().AddItem(kGoldMine, false, true);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(UIScript::Of(*mine)->progressShown());
    // The mine's own id is passed because its cells are already marked with it; with another id
    // its own footprint would count as blocked.
    EXPECT_TRUE(ground().IsPositionPlacable(mine->GetPosition(), 3, 3, mine->instanceId));
    // One cell in from the corner on both axes is the middle of the 3 x 3 footprint.
    EXPECT_EQ(ground().instanceNodes[GroundManager::Index(mine->GetPositionX() + 1, mine->GetPositionZ() + 1)],
              mine->instanceId);
    BaseItemScript* wall = scene().AddItem(kWall, false, true);  // builds at once, still needs a builder
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(UIScript::Of(*wall)->progressShown());
    // The same wall added as immediate is no purchase: it stands finished, without progress.
    EXPECT_FALSE(UIScript::Of(*scene().AddItem(kWall, true, true))->progressShown());
}

// With no hut there is no builder at all, and that gives the same answer as builders who are all
// busy.
TEST_F(SceneManagerTest, WithoutAnyHutEveryPurchaseIsRefused) {
    StartGame(Village({{1, kTree, 0, 0}}));
    LogCapture log;
    EXPECT_EQ(scene().AddItem(kTree, false, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "All builders are busy!"));
}

TEST_F(SceneManagerTest, APurchaseWithNoRoomLeftIsRefusedWithALogLine) {
    StartGame();
    // Marks each free cell (-1) as taken directly in the map, which fills the ground without
    // creating items. The builders stay free, so only the lack of room can refuse the purchase.
    for (int& cell : ground().instanceNodes)
        if (cell == -1) cell = 4242;
    LogCapture log;
    EXPECT_EQ(scene().AddItem(kGoldMine, false, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No free spot for a Gold Mine of 3 x 3 cells; the purchase is refused"));
}

TEST_F(SceneManagerTest, BrokenPlacementsAreSkippedWithAnErrorAndStayInTheBaseFile) {
    // The grid's cells run from 0 to 43 on both axes. A 3 x 3 mine at x = 42 needs 42, 43 and 44
    // and is refused, while a single wall cell at (43, 43) just fits.
    const std::string stored = Village({{1, kTree, 0, 0},
                                        {2, 4242, 5, 5},        // not in the catalogue
                                        {3, kGoldMine, 42, 10}, // reaches x = 44
                                        {4, kGoldMine, -1, 10},
                                        {5, kSwordMan, 50, 50}, // characters take no cells
                                        {6, kWall, 43, 43}});
    // The capture has to exist before the game starts, since the errors are logged while the
    // village loads.
    LogCapture log;
    StartGame(stored);
    EXPECT_EQ(RegistryIds(), (std::vector<int>{1, 5, 6}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skipped instance 2 (item id 4242): the catalogue has no such item"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Skipped instance 3 (item id 3265) at (42, 10): its footprint reaches outside the grid"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Skipped instance 4 (item id 3265) at (-1, 10): its footprint reaches outside the grid"));
    // Skipping a record only keeps it out of the world; loading must not rewrite the file without
    // it.
    EXPECT_EQ(BaseFileText(), stored);

    // An id passed in by a caller is refused when it is taken, not replaced; only repeated ids in
    // a loaded file are renamed.
    EXPECT_EQ(scene().AddItem(kWall, 1, 6, 6, true, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skipped instance 1 (item id 7666): that instance id is already in the world"));
    BaseItemScript* wall = scene().AddItem(kWall, 50000, 8, 8, true, true);
    // The wall has no record yet, so this update adds one: the 6 stored records, skipped ones
    // included, become 7. It also forces a save, which shows that the skipped records survive
    // being written again.
    database().UpdateItemData(*wall);
    EXPECT_EQ(database().GetScene().items.size(), 7u) << "the skipped records are kept";
    EXPECT_NE(BaseFileText().find(R"({"instanceId":2,"itemId":4242,"posX":5,"posZ":5})"), std::string::npos);
}

// Two records under one id once left the second out of the world, and the first item's move and
// removal then landed on the second's record. A repeated id is renamed as a stray one is.
TEST_F(SceneManagerTest, ARepeatedStoredIdIsRenamedSoEveryRecordStandsAndEachItemSavesItsOwnRecord) {
    // Id 1 stands at indices 0, 1 and 3, and id 7 at 2 and 4. The first of each keeps its id, so
    // the records at 1, 3 and 4 are the ones renamed.
    const std::string stored =
        Village({{1, kBuilderHut, 20, 20}, {1, kGoldMine, 26, 20}, {7, kTree, 5, 5}, {1, kTree, 6, 6}, {7, kWall, 8, 8}});
    LogCapture log;
    StartGame(stored);
    const std::vector<ItemData> records = database().GetScene().items;
    ASSERT_EQ(records.size(), 5u) << "every record is kept";
    EXPECT_EQ(records[0], (ItemData{1, kBuilderHut, 20, 20}));
    EXPECT_EQ(records[2], (ItemData{7, kTree, 5, 5}));
    std::set<int> ids;
    // Checks the link in both directions: each record's id finds an item, and that item has the
    // record's kind and place. Together with the count of distinct ids, this means no two records
    // share an item.
    for (const ItemData& record : records) {
        ids.insert(record.instanceId);
        BaseItemScript* item = scene().GetItemInstances().Find(record.instanceId);
        ASSERT_NE(item, nullptr) << "every record stands: " << record.instanceId;
        EXPECT_EQ(item->itemData->id, record.itemId);
        EXPECT_EQ(item->GetPosition(), (Vector3{float(record.posX), 0, float(record.posZ)}));
    }
    EXPECT_EQ(ids.size(), 5u);
    for (int renamed : {records[1].instanceId, records[3].instanceId, records[4].instanceId}) {
        EXPECT_GE(renamed, SceneManager::kFirstInstanceId);
        EXPECT_LE(renamed, SceneManager::kLastInstanceId);
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Skipped instance 1 (item id 3265): that instance id is already in the world"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "The placement instance 1 (item id 3265) repeats an earlier placement's id; "
                                             "it is given instance id " + std::to_string(records[1].instanceId)));
    EXPECT_EQ(BaseFileText(), Village(records)) << "the new ids are saved";
    // The text from before the renaming is kept beside the base file, so the change of ids can be
    // undone.
    EXPECT_EQ(engine::Files::ReadAllText(BaseFilePath() + ".repaired-1").value_or("<none>"), stored);

    BaseItemScript* hut = scene().GetItemInstances().Find(1);
    // Moves the item that kept the shared id. If a save matched the wrong record, the mine or the
    // tree would take the new position and the comparison of the whole file would fail.
    hut->SetPosition({23, 0, 20});
    database().UpdateItemData(*hut);
    std::vector<ItemData> expected = records;
    expected[0] = {1, kBuilderHut, 23, 20};
    EXPECT_EQ(BaseFileText(), Village(expected)) << "the hut's move is the hut's record";
    // The record and the object are removed by separate calls, with the record first, while the
    // item it is looked up from is still in the world.
    database().RemoveItem(*hut);
    scene().RemoveItem(hut);
    expected.erase(expected.begin());
    EXPECT_EQ(BaseFileText(), Village(expected)) << "the hut's removal takes only the hut's record";
    // The renamed ids were saved, so the later move and removal are ordinary saves and make no
    // second copy.
    EXPECT_FALSE(engine::Files::FileExists(BaseFilePath() + ".repaired-2"));
}

// A base file that holds every fresh id once made the hut's builder draw ids for ever.
TEST_F(SceneManagerTest, WithEveryFreshIdTakenNothingMoreIsAddedAndTheGameSaysSo) {
    std::vector<ItemData> records{{1, kBuilderHut, 20, 20}};
    // Covers the whole fresh range, 89,999 ids. An id stays taken although its item was skipped,
    // because its record is still in the file and a new item under that id would be saved over it.
    for (int id = SceneManager::kFirstInstanceId; id <= SceneManager::kLastInstanceId; ++id)
        records.push_back({id, 4242, 0, 0});  // not in the catalogue: skipped, but its id is the record's
    LogCapture log;
    StartGame(Village(records));
    // A hut whose builder gets no id is still added; only the builder is left out.
    EXPECT_EQ(RegistryIds(), (std::vector<int>{1})) << "the hut stands, without a builder";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No instance id is free for a new Builder; it is not added"));
    EXPECT_EQ(scene().AddItem(kWall, true, true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No instance id is free for a new Wall; it is not added"));
    EXPECT_EQ(scene().AddItem(kGoldMine, false, true), nullptr) << "nor a purchase";
    EXPECT_EQ(RegistryIds(), (std::vector<int>{1}));
    EXPECT_EQ(BaseFileText(), Village(records)) << "every record is kept";
}

// The same file as an enemy base once hung the raid at the first troop.
TEST_F(SceneManagerTest, ARaidOnABaseThatHoldsEveryFreshIdDropsNoTroopAndSaysSo) {
    std::vector<ItemData> records{{1, kGoldMine, 20, 20}};
    for (int id = SceneManager::kFirstInstanceId; id <= SceneManager::kLastInstanceId; ++id) records.push_back({id, 4242, 0, 0});
    // This is a static text that the raid builds instead of drawing a base at random, so it
    // outlives the scene and has to be emptied again by the test.
    SceneManager::raidBaseAtStart = Village(records);
    StartGame(Village({{1, kBuilderHut, 20, 20}}));
    LogCapture log;
    scene().EnterAttackMode();
    // The result is stored, not asserted at once: a failed ASSERT leaves the test immediately, and
    // the static raid base would then reach the tests that follow.
    const bool raiding = StepUntil([this] { return scene().gameMode == Common::GameMode::ATTACK && !scene()._switchPending; });
    SceneManager::raidBaseAtStart.clear();
    ASSERT_TRUE(raiding);
    EXPECT_EQ(scene().DeployTroop({5, 0, 5}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No instance id is free for a new SwordMan; it is not added"));
    // The count goes up only for a troop that was really created, so a refused drop costs the
    // player nothing.
    EXPECT_EQ(scene()._swordManExpended, 0) << "the troop is not spent";
    // This 1 is the enemy's gold mine; the home village's hut had the same id, but its world was
    // cleared for the raid.
    EXPECT_EQ(RegistryIds(), (std::vector<int>{1}));
}

// For the mine, 2147483646 + 3 is 2147483649, which wraps in 32 bits to -2147483647 and would pass
// a test for staying below the grid's end. The sword man shows that taking no cells does not
// excuse a character from the check at such distances, although one at (50, 50) is accepted.
TEST_F(SceneManagerTest, PlacementsNearTheIntegerLimitAreSkippedInsteadOfWrappingOntoTheGrid) {
    // pos + size once overflowed: a release build put the mine at x = 2^31.
    const std::string stored = Village({{1, kGoldMine, 2147483646, 10},
                                        {2, kWall, 10, 2147483647},
                                        {3, kSwordMan, 2147483647, -2147483648},
                                        {4, kTree, 43, 43}});
    LogCapture log;
    StartGame(stored);
    EXPECT_EQ(RegistryIds(), (std::vector<int>{4}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Skipped instance 1 (item id 3265) at (2147483646, 10): its footprint reaches outside the grid"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Skipped instance 3 (item id 6704) at (2147483647, -2147483648): its footprint reaches outside the grid"));
    EXPECT_EQ(BaseFileText(), stored);
    // A purchase at such a cell (--buy 3265@2147483647,0) is refused the same way.
    EXPECT_EQ(scene().AddItem(kGoldMine, -1, 2147483647, 0, false, true), nullptr);
}

TEST_F(SceneManagerTest, AnUnreadableBaseFileIsKeptAsideAndTheDefaultVillageTakesItsPlace) {
    LogCapture log;
    // The text breaks off inside the first record, so it cannot be parsed and no part of it may be
    // used.
    StartGame("{\"sceneData\":{\"items\":[{\"instanceId\":1,");
    EXPECT_EQ(engine::Files::ReadAllText(BaseFilePath() + ".unreadable-1").value_or(""),
              "{\"sceneData\":{\"items\":[{\"instanceId\":1,");
    // The default is written to the base file during the start, not only at the player's first
    // change.
    EXPECT_EQ(BaseFileText(), R"({"sceneData":)" + DataBaseManager::DefaultSceneData() + "}");
    EXPECT_EQ(scene().GetItemInstances().size(), 39u);
    bool logged = false;
    // Only the suffix is looked for, since the folder in front of it is a fresh one for each test.
    for (const auto& line : log.lines()) logged |= line.level == LogLevel::Error && line.text.find(".unreadable-1") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The saves go fail, fail, succeed, fail. The success in the middle ends the first run of
// failures, so two notices are due in all.
TEST_F(SceneManagerTest, AFailedSaveShowsTheNoticeOnceForEachRunOfFailuresAndLeavesTheFile) {
    const std::string stored = Village({{1, kBuilderHut, 20, 20}});
    StartGame(stored);
    BaseItemScript* hut = scene().GetItemInstances().Find(1);
    // The switch is global to the file layer and stays as it was last set, so it has to be off
    // again when the test ends.
    auto saveFails = [](bool fails) { engine::Files::SimulateCrashBeforeRename(fails); };

    saveFails(true);
    hut->SetPosition({23, 0, 20});
    database().UpdateItemData(*hut);
    EXPECT_EQ(WindowsNamed("SaveFailedWindow"), 1);
    // The first notice is closed so that a count of 0 after the second failure proves that none
    // was opened again; left open, it would hide the difference.
    UIManager::instance->CloseAllWindows();
    Frame();
    hut->SetPosition({24, 0, 20});
    database().UpdateItemData(*hut);
    EXPECT_EQ(WindowsNamed("SaveFailedWindow"), 0) << "one notice for the whole run of failures";
    EXPECT_EQ(BaseFileText(), stored);

    saveFails(false);
    // The hut has not moved since the failed save, yet its position reaches the file now: a
    // failure loses nothing for good as long as a later save succeeds.
    database().UpdateItemData(*hut);  // the next change tries again, and succeeds
    EXPECT_EQ(BaseFileText(), Village({{1, kBuilderHut, 24, 20}}));
    EXPECT_EQ(WindowsNamed("SaveFailedWindow"), 0);

    saveFails(true);
    database().RemoveItem(*hut);
    saveFails(false);
    EXPECT_EQ(WindowsNamed("SaveFailedWindow"), 1) << "a new run of failures, a new notice";
    // The removal never reached the disk, so the file still holds the hut as last saved, at x =
    // 24.
    EXPECT_EQ(BaseFileText(), Village({{1, kBuilderHut, 24, 20}}));
}

TEST_F(SceneManagerTest, ARemovedItemLeavesTheRegistryAtOnceAndTheSceneAtTheEndOfTheFrame) {
    StartGame();
    BaseItemScript* tree = scene().GetItemInstances().Find(86916);
    ASSERT_NE(tree, nullptr);
    // A handle turns false when its object is destroyed, so it can be asked after the frame, when
    // the raw pointer may no longer be used.
    engine::Handle<BaseItemScript> handle(tree);
    scene().RemoveItem(tree);
    EXPECT_EQ(scene().GetItemInstances().Find(86916), nullptr);
    // The object has to live until the frame ends, because code still running in that frame may
    // hold a pointer to it.
    EXPECT_TRUE(handle);
    Frame();
    EXPECT_FALSE(handle);
}

TEST_F(SceneManagerTest, ClearingTheWorldNeverTakesEntriesOfTheNewOne) {
    StartGame();
    BaseItemScript* hut = scene().GetItemInstances().Find(1);
    // Read before the clearing, since the hut and its builder may not be used once their world is
    // gone.
    const int builderId = hut->FirstConnectedItem()->instanceId;
    scene().ClearScene();
    EXPECT_TRUE(scene().GetItemInstances().empty());
    // The new world reuses the old ids before the old objects are gone.
    BaseItemScript* newBuilderId = scene().AddItem(kTree, builderId, 3, 3, true, true);
    BaseItemScript* newHutId = scene().AddItem(kTree, 1, 4, 4, true, true);
    // The old hut and builder are destroyed in this frame. If an item left the registry by its id
    // alone, their end would take out the two new trees.
    Frame();
    EXPECT_EQ(scene().GetItemInstances().Find(builderId), newBuilderId);
    EXPECT_EQ(scene().GetItemInstances().Find(1), newHutId);
    EXPECT_EQ(scene().GetItemInstances().size(), 2u);
}

TEST_F(SceneManagerTest, AVillageEmptiedByThePlayerComesBackAsTheDefaultOnTheNextLoad) {
    StartGame();
    // Characters are passed over because the builders have no records. Only the stored data is
    // emptied here; the items themselves stay in the world until it is cleared.
    for (BaseItemScript* item : scene().GetAllItems())
        if (!item->isCharacter()) database().RemoveItem(*item);
    EXPECT_EQ(BaseFileText(), R"({"sceneData":{"items":[]}})");
    // Without this the wait below would end at once on the items of the old village.
    scene().ClearScene();
    scene().EnterNormalMode();
    ASSERT_TRUE(StepUntil([this] { return !scene().GetItemInstances().empty(); }));
    EXPECT_EQ(scene().GetItemInstances().size(), 39u);
    EXPECT_EQ(BaseFileText(), R"({"sceneData":)" + DataBaseManager::DefaultSceneData() + "}");
}

TEST_F(SceneManagerTest, ARaidBuildsAnEnemyBaseOfTheOtherSideAndHomeRebuildsTheVillage) {
    StartGame();
    int towerUnits = 0;
    // Raids draw their base at random; go on until one with a tower has been checked.
    for (int raid = 0; raid < 20 && towerUnits == 0; ++raid) {
        // A leftover count from an earlier raid, to show that entering a new one sets it back to
        // 0.
        scene()._swordManExpended = 4;
        // Put back by hand so that the wait below cannot end at once on the mode left by the raid
        // before.
        scene().gameMode = Common::GameMode::NORMAL;
        scene().EnterAttackMode();
        ASSERT_TRUE(StepUntil([this] { return scene().gameMode == Common::GameMode::ATTACK; }));
        EXPECT_EQ(scene()._swordManExpended, 0);
        int watched = 0, units = 0;
        for (BaseItemScript* item : scene().GetAllItems()) {
            EXPECT_FALSE(item->ownedItem);
            EXPECT_NE(item->itemData->id, kBuilder) << "enemy huts get no builders";
            if (item->itemData->id == BaseItemScript::kTowerUnitItemId) {
                EXPECT_TRUE(item->OnItemDestroy.empty()) << "tower units are not watched";
                ++units;
            } else {
                watched += item->OnItemDestroy.size() == 1;
            }
        }
        // Each item other than a tower unit must have exactly one destroy listener: one with none
        // or two is missing from the sum, which then falls short of the registry's size.
        EXPECT_EQ(watched + units, static_cast<int>(scene().GetItemInstances().size()));
        towerUnits += units;
    }
    EXPECT_GT(towerUnits, 0);
    EXPECT_GE(WindowsNamed("AttackOverlayWindow"), 1);

    // Going home drops the raid's world and builds the stored village again, with the same 39
    // items as at the start.
    scene().EnterNormalMode();
    ASSERT_TRUE(StepUntil([this] { return scene().gameMode == Common::GameMode::NORMAL; }));
    EXPECT_EQ(scene().GetItemInstances().size(), 39u);
    EXPECT_EQ(scene().GetItemInstances().Find(1)->itemData->id, kBuilderHut);
}

TEST_F(SceneManagerTest, TheNearestArmyCampWinsTiesKeepTheEarlierAndASingleCampIsAlwaysTheAnswer) {
    StartGame(Village({{1, kTree, 0, 0}}));
    EXPECT_EQ(scene().GetNearestArmyCamp({0, 0, 0}), nullptr);
    BaseItemScript* first = Place(kArmyCamp, 10, 10);
    // A single camp is returned without comparing distances, so even a point about 14 million
    // units away gets it. With two camps the search starts from a limit of 999999, and the same
    // point gets none.
    EXPECT_EQ(scene().GetNearestArmyCamp({1e7f, 0, 1e7f}), first);
    BaseItemScript* second = Place(kArmyCamp, 30, 10);
    // The second camp is about 1.4 away and the first about 19.
    EXPECT_EQ(scene().GetNearestArmyCamp({29, 0, 11}), second);
    // Both camps are 10 away; a later one wins only when it is strictly nearer.
    EXPECT_EQ(scene().GetNearestArmyCamp({20, 0, 10}), first) << "equally far: the earlier camp";
    EXPECT_EQ(scene().GetNearestArmyCamp({1e7f, 0, 1e7f}), nullptr) << "nothing nearer than 999999";
    EXPECT_EQ(scene().GetArmyCamps(), (std::vector<BaseItemScript*>{first, second}));
}

TEST_F(SceneManagerTest, TheGridShowsForThreeSecondsAfterTheLatestCall) {
    StartGame();
    engine::GameObject* grid = scene().Grid.get();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->activeSelf());
    scene().ShowGrid();
    EXPECT_TRUE(grid->activeSelf());
    Advance(2);
    // The second call, at 2 seconds, restarts the three: at 4.5 the grid is still shown, although
    // the first call alone would have ended at 3, and at 5.1 it is gone.
    scene().ShowGrid();
    Advance(2.5f);
    EXPECT_TRUE(grid->activeSelf());
    Advance(0.6f);
    EXPECT_FALSE(grid->activeSelf());
    // The finished countdown is let go, so the next call starts with none running.
    EXPECT_FALSE(scene()._ShowGridEnumerator);
}

TEST_F(SceneManagerTest, AnEffectIsPlacedUnderTheParticlesContainerAndOutlivesAClearedWorld) {
    StartGame();
    // The template makes an empty object by name, so the test depends on no shipped effect.
    engine::Template effect{"Dust", [] { return engine::GameObject::Create("Dust"); }};
    engine::GameObject* dust = scene().ShowParticle(effect, {3, 1, 4});
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->transform().parent(), &scene().ParticlesContainer->transform());
    EXPECT_EQ(dust->transform().position(), (Vector3{3, 1, 4}));
    engine::Handle<engine::GameObject> handle(dust);
    scene().ClearScene();
    // Destruction waits for the end of a frame, so without this step the handle would hold even if
    // clearing had taken the effect too.
    Frame();
    EXPECT_TRUE(handle);
}
