// The monkey run's rules catch what they are meant to: the headless game on the default village
// passes them, and each kind of damage done to its state breaks the rule that guards it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "MonkeyChecks.h"
#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"

namespace gridhold {
namespace {

// Each case boots a headless game in a data folder of its own and steps it until the village has
// items, with the monkey rules checked after every frame. One piece of damage is then done to the
// running scene, the grid or the base file, and the same MonkeyChecks object is asked again. No
// frame is stepped between the damage and that last question, so the game cannot react to the
// damage or overwrite it. A case passes when the report contains the expected part of the message.
struct Damage {
    const char* name;
    std::function<void(SceneManager&, const std::string& baseFile)> apply;
    const char* ruleBroken;  // part of the message of the rule that must catch it
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Takes the first registered item that is not a character and has ownedItem set. It throws instead
// of returning null, so the damage functions can use the reference directly and a village without
// buildings fails the test.
BaseItemScript& FirstBuilding(SceneManager& scene) {
    for (BaseItemScript* item : scene.GetItemInstances().Items())
        if (!item->isCharacter() && item->ownedItem) return *item;
    throw std::runtime_error("the village has no building");
}

class MonkeyChecksTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // The process id keeps test processes running side by side out of each other's folders;
        // whatever an earlier process with the same id left behind is removed first.
        _data = std::filesystem::temp_directory_path() / ("gridhold-monkey-checks-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_data);
        Options options;
        options.headless = true;
        options.dataDir = _data.string();
        // A fixed seed and a fixed frame time keep the start-up the same from run to run.
        options.seed = 5;
        options.fixedDt = 1.0f / 30.0f;
        options.policyAgreed = true;
        options.noAds = true;
        _app = std::make_unique<GameApp>(options, engine::CreateNullPlatform(), GRIDHOLD_TEST_ASSET_DIR);
        std::string error;
        ASSERT_TRUE(_app->Init(error)) << error;
        _checks = std::make_unique<monkey::MonkeyChecks>(baseFile());
        // 600 frames of 1/30 s give the village at most 20 seconds of game time. An empty string
        // from AfterFrame means no rule is broken, and a failed assertion here makes gtest skip
        // the test body.
        for (int frame = 0; frame < 600 && !VillageStands(); ++frame) {
            _app->StepFrame();
            ASSERT_EQ(_checks->AfterFrame(), "") << "frame " << frame;
        }
        ASSERT_TRUE(VillageStands());
    }
    void TearDown() override {
        // The game goes before its data folder is deleted, because it works with files in there.
        _app.reset();
        engine::Log::SetQuiet(false);
        std::filesystem::remove_all(_data);
    }

    // A scene with a pending switch or an empty registry does not count yet: damage must hit the
    // village that stays.
    static bool VillageStands() {
        const SceneManager* scene = SceneManager::instance.get();
        return scene && !scene->_switchPending && !scene->GetItemInstances().empty();
    }
    // The two parts are joined without a separator, so the constant has to start with one.
    std::string baseFile() const { return _data.string() + DataBaseManager::kGameDataFilePath; }

    std::filesystem::path _data;
    std::unique_ptr<GameApp> _app;
    std::unique_ptr<monkey::MonkeyChecks> _checks;
};

TEST_P(MonkeyChecksTest, TheRuleThatGuardsTheStateCatchesTheDamage) {
    SceneManager& scene = *SceneManager::instance.get();
    // Without this check a rule that was already broken could pass for one that caught the damage.
    EXPECT_EQ(_checks->AfterFrame(), "") << "the untouched village";
    GetParam().apply(scene, baseFile());
    const std::string broken = _checks->AfterFrame();
    EXPECT_NE(broken.find(GetParam().ruleBroken), std::string::npos) << "reported: " << broken;
}

// Messages with numbers rest on the default village: its gold capacity is 500, so one above it
// reads as 501 outside 0..500.
INSTANTIATE_TEST_SUITE_P(
    Damages, MonkeyChecksTest,
    ::testing::Values(
        Damage{"cell_claimed_by_nobody",
               [](SceneManager&, const std::string&) { GroundManager::instance.get()->instanceNodes[0] = 4242; },
               "grid cell 0,0 holds 4242"},
        Damage{"building_moved_without_its_cells",
               [](SceneManager& scene, const std::string&) {
                   BaseItemScript& item = FirstBuilding(scene);
                   // Only the position changes, by one cell in x; the grid still holds the item's
                   // old cells.
                   item.SetPosition(item.GetPosition() + engine::Vector3{1, 0, 0});
               },
               "the registry's footprints say"},
        Damage{"selection_left_the_registry",
               [](SceneManager& scene, const std::string&) {
                   BaseItemScript& item = FirstBuilding(scene);
                   scene.selectedItem = &item;
                   scene._itemInstances.Remove(item.instanceId, &item);
                   // Refreshing the grid clears the removed item's cells, so the dangling
                   // selection is reported and not a leftover cell.
                   GroundManager::instance.get()->UpdateAllNodes();
               },
               "which is no longer registered"},
        Damage{"gold_above_its_storage",
               [](SceneManager& scene, const std::string&) { scene.numberOfGoldInStorage = scene.goldStorageCapacity + 1; },
               "gold 501 is outside 0..500"},
        Damage{"elixir_below_nothing", [](SceneManager& scene, const std::string&) { scene.numberOfElixirInStorage = -1; },
               "elixir -1 is outside"},
        Damage{"more_troops_dropped_than_given",
               [](SceneManager& scene, const std::string&) { scene._archerExpended = scene._archerCount + 1; },
               "troops dropped"},
        Damage{"base_file_cut_short",
               [](SceneManager&, const std::string& file) {
                   // The text ends inside the first item, as a write that stopped early would
                   // leave it.
                   engine::Files::WriteAllText(file, R"({"sceneData":{"items":[{"instanceId":1,)");
               },
               "the base file does not parse"},
        Damage{"base_file_missing_a_building",
               [](SceneManager& scene, const std::string& file) {
                   auto text = engine::Files::ReadAllText(file);
                   std::string error;
                   GameData data = *GameData::FromJson(*text, error);
                   // The record leaves only the file; the building stays in the scene, so the two
                   // no longer agree.
                   data.sceneData.RemoveItem(FirstBuilding(scene).instanceId);
                   engine::Files::WriteAllText(file, data.ToJson());
               },
               "of the village is not in the base file"},
        Damage{"two_results_in_one_raid",
               [](SceneManager& scene, const std::string&) {
                   scene.gameMode = Common::GameMode::ATTACK;
                   // Both results are added between two checks, with the scene already in attack
                   // mode so that they count toward one raid.
                   scene._resultsShown += 2;
               },
               "showed 2 results"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gridhold
