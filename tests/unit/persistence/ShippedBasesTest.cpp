// The ten shipped enemy bases and the default village: each a valid base document that the raid
// loader reads, every kind in the catalogue, every footprint inside the grid, no two overlapping.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalogue/Items.h"
#include "engine/Resources.h"
#include "persistence/DataBaseManager.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;

namespace {
// Cells run from 0 to 43 on both axes.
constexpr int kGrid = 44;
using namespace gridhold::test::item_ids;

// Checks one placement list as the game would build it; returns the count of each kind.
std::map<int, int> CheckLayout(const SceneData& scene, const std::string& name) {
    std::map<int, int> kinds;
    std::set<int> instanceIds;
    // Maps each covered cell to the instance that covered it first.
    std::map<std::pair<int, int>, int> cellOwner;
    for (const ItemData& p : scene.items) {
        SCOPED_TRACE(name + " instance " + std::to_string(p.instanceId));
        // Counted before the catalogue lookup, so unknown kinds are in the result too.
        ++kinds[p.itemId];
        EXPECT_TRUE(instanceIds.insert(p.instanceId).second) << "instance id used twice";
        const ItemsCollection::ItemData* definition = Items::GetItem(p.itemId);
        if (!definition) {
            ADD_FAILURE() << "item id " << p.itemId << " is not in the catalogue";
            // Without a definition there is no size, so the footprint checks are skipped for this
            // placement and the loop goes on to report the others.
            continue;
        }
        EXPECT_FALSE(definition->configuration.isCharacter);
        const int n = definition->gridSize;
        // The position is the footprint's lowest corner. A size 3 item at 41 covers 41 to 43 and
        // passes, as 41 + 3 = 44; at 42 it would leave the grid.
        EXPECT_TRUE(p.posX >= 0 && p.posZ >= 0 && p.posX + n <= kGrid && p.posZ + n <= kGrid)
            << "footprint at (" << p.posX << ", " << p.posZ << ") of size " << n << " leaves the grid";
        for (int x = p.posX; x < p.posX + n; ++x)
            for (int z = p.posZ; z < p.posZ + n; ++z) {
                // emplace leaves an existing entry alone, so on an overlap it->second is still the
                // earlier instance, which the message names.
                auto [it, fresh] = cellOwner.emplace(std::make_pair(x, z), p.instanceId);
                EXPECT_TRUE(fresh) << "cell (" << x << ", " << z << ") is also covered by instance " << it->second;
            }
    }
    return kinds;
}

class ShippedBasesTest : public ::testing::Test {
protected:
    // Runs before each test of the suite, so none depends on another having loaded the catalogue
    // that CheckLayout looks kinds up in.
    void SetUp() override {
        engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
        Items::LoadItems();
    }
};
}  // namespace

TEST_F(ShippedBasesTest, EveryEnemyBaseIsACompactBaseDocumentWithADefendedTownCentre) {
    for (int n = 0; n < 10; ++n) {
        const std::string name = "EnemyScenes/dbEnemy" + std::to_string(n);
        SCOPED_TRACE(name);
        auto text = engine::Resources::LoadText(name);
        // Has to stop the test, since text is dereferenced from here on.
        ASSERT_TRUE(text) << "missing";
        // The raid loader drops the 13 characters of {"sceneData": and the closing brace.
        ASSERT_EQ(text->substr(0, 13), R"({"sceneData":)");
        ASSERT_EQ(text->back(), '}');
        std::string error;
        // 14 is the 13 leading characters plus the final brace. For {"sceneData":{"items":[]}}, 26
        // characters long, this leaves the 12 of {"items":[]}.
        auto scene = SceneData::FromJson(text->substr(13, text->size() - 14), error);
        ASSERT_TRUE(scene) << error;
        // Wrapping the scene again and writing it must give back the file exactly, which also
        // shows up extra keys or spacing that the reader would skip.
        EXPECT_EQ(GameData{*scene}.ToJson(), *text) << "not in the compact form the base file uses";

        std::map<int, int> kinds = CheckLayout(*scene, name);
        // Indexing the map gives 0 for a kind that is absent, so a missing building fails the
        // comparison.
        EXPECT_EQ(kinds[kTownCenter], 1);
        EXPECT_GE(kinds[kWall], 1);
        EXPECT_GE(kinds[kCannon] + kinds[kTower], 1);
        EXPECT_GE(kinds[kGoldStorage] + kinds[kElixirStorage], 1);
    }
}

TEST_F(ShippedBasesTest, TheFirstEnemyBaseIsTheBuiltInOne) {
    auto text = engine::Resources::LoadText("EnemyScenes/dbEnemy0");
    ASSERT_TRUE(text);
    // The built-in text is the inner object alone, so the wrapper is added before comparing.
    EXPECT_EQ(*text, R"({"sceneData":)" + DataBaseManager::BuiltInEnemySceneData() + "}");
}

TEST_F(ShippedBasesTest, TheNineDesignedBasesAreAllDifferent) {
    std::set<std::string> layouts;
    // The set drops equal texts, so ten entries mean that no two files match, the built-in base
    // included.
    for (int n = 0; n < 10; ++n) layouts.insert(engine::Resources::LoadText("EnemyScenes/dbEnemy" + std::to_string(n)).value_or(""));
    EXPECT_EQ(layouts.size(), 10u);
}

TEST_F(ShippedBasesTest, TheDefaultVillageAndTheBuiltInBaseFitTheGrid) {
    // Holds addresses of the returned strings, so both functions must return references to strings
    // that outlive the loop.
    for (const std::string* text : {&DataBaseManager::DefaultSceneData(), &DataBaseManager::BuiltInEnemySceneData()}) {
        std::string error;
        auto scene = SceneData::FromJson(*text, error);
        ASSERT_TRUE(scene) << error;
        // The first 40 characters serve as a label in failure messages. The returned counts are
        // not used: these two layouts are checked for fit, not for which buildings they have.
        CheckLayout(*scene, text->substr(0, 40));
    }
}
