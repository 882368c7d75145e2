/*
 * Drives the real main scene from a test on a clock that moves only when told to. StartGame sets
 * the engine's global folders, random stream and clock, then builds the world; the other steppers
 * all go through Frame. The accessors dereference singletons of the loaded scene, so they may be
 * called only after StartGame has succeeded.
 */
#include "unit/scene/MainSceneFixture.h"

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"

namespace gridhold::test {

void MainSceneFixture::StartGame(const std::optional<std::string>& baseFile, std::uint64_t seed) {
    engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
    engine::Files::SetPersistentDataPath(data.path());
    if (baseFile) {
        engine::Files::CreateDirectory(data / "StreamingAssets");
        // Written before the scene loads, because the village is built from this file during the
        // opening frames.
        engine::Files::WriteAllText(BaseFilePath(), *baseFile);
    }
    engine::Random::InitState(seed);
    engine::Time::Reset();
    world = std::make_unique<engine::World>();
    world->SetShowsInterface(showsInterface);
    RegisterGameScenes(*world);
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    ASSERT_TRUE(SceneManager::instance);
    ASSERT_TRUE(StepUntil([this] { return !scene().GetItemInstances().empty(); })) << "the village never came";
}

// The condition is tested before the first frame, so one that already holds steps nothing.
bool MainSceneFixture::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    const double end = engine::Time::timeAsDouble() + maxSeconds;
    while (!done()) {
        if (engine::Time::timeAsDouble() >= end) return false;
        Frame();
    }
    return true;
}

void MainSceneFixture::TearDown() { world.reset(); }

void MainSceneFixture::EmptyWorld() {
    scene().ClearScene();
    // Removed objects go at the end of a frame, so the maps are rebuilt only after one.
    Frame();
    ground().UpdateAllNodes();
}

void MainSceneFixture::Frame(float seconds) {
    engine::Time::BeginFrame(seconds);
    world->Step();
}

void MainSceneFixture::Advance(float seconds) {
    // The small tolerance keeps rounding from adding a frame: 2 seconds take 40 frames of 0.05.
    const double end = engine::Time::timeAsDouble() + seconds;
    while (engine::Time::timeAsDouble() + 1e-6 < end) Frame(0.05f);
}

SceneManager& MainSceneFixture::scene() const { return *SceneManager::instance; }
GroundManager& MainSceneFixture::ground() const { return *GroundManager::instance; }
DataBaseManager& MainSceneFixture::database() const { return *DataBaseManager::instance; }
std::string MainSceneFixture::BaseFilePath() const { return data / "StreamingAssets/db.json"; }

std::string MainSceneFixture::BaseFileText() const {
    return engine::Files::ReadAllText(BaseFilePath()).value_or("<no base file>");
}

BaseItemScript* MainSceneFixture::Place(int itemId, int x, int z, bool ownedItem) {
    return scene().AddItem(itemId, -1, x, z, true, ownedItem);
}

}  // namespace gridhold::test
